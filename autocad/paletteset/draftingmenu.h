// DraftingMenu: the floating drafting window, and the holder of feature tables and their tree
// that the feature tools dialogs work on.
//
// As a window: a small frame whose menu bar holds one popup per feature table (its groups as
// sub-menus, its features as items, a "Tear Off" item under a separator) followed by "&Tools",
// a tool bar, and a DraftingTree mirroring the table popups. Choosing a feature (menu item, or
// double click in the tree) names its table as current in the host-operations object and drafts
// it at once; the drafting command tracker is not armed. A group popup can be torn off into a
// window of its own (another DraftingMenu chained to this one; choosing its "Tear Off" item
// again or closing it gives the popup back), and "Menus Across" lays a table's groups out across
// the menu bar. Palettes On/Off switch to the drafting palettes and back.
//
// As a holder (no window, no host-operations object): the table names, the loaded tables, the
// tree and the lookups below; FillTreeFromTables fills the tree without a window.
//
// Command ids (32 bits): a feature item is its table's index + the feature's Id (Id below
// 0x100000; table i has the index 0x1000000 + i * 0x100000, so at most 240 tables can draft); a
// tear-off item is 0xF0000000 + table index + the group's Id (0 for the table popup). Tree rows
// carry their menu entry's command id; folders -1. Every other id is a window command.
//
// A family (a root window and the tear-off windows below it) keeps its tables, popup records
// and the last tear-off rectangle in its root. Tear-off windows are child windows of the window
// they were torn from and go with it; their objects are deleted with that window's object.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "autocad/paletteset/menuflex.h"
#include "autocad/tools/draftingindicators.h"
#include "autocad/tools/draftingtoolbar.h"
#include "autocad/tools/draftingtree.h"
#include "autocad/tools/featuretools.h"
#include "autocad/tools/toolsmenu.h"
#include "platform/mfc/afxcoll.h"
#include "platform/ui/framewnd.h"

class Feature;
class FeatureTable;
class ICommands;

class DraftingMenu : public CFrameWnd, public IDraftingTreeHandler, public ToolsMenu {
 public:
  static constexpr int kFirstTableIndex = 0x1000000;
  static constexpr int kTableIndexStep = 0x100000;
  static constexpr UINT kTableBits = 0xFF00000;
  static constexpr UINT kFeatureBits = 0xFFFFF;
  static constexpr UINT kTearOffBase = 0xF0000000;
  // The text that marks a tear-off item, and that the tree leaves out.
  static constexpr const wchar_t* kTearOffText = L"Tear Off";
  // Window style of the drafting windows.
  static constexpr DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

  // With `commands`, the window is the host-operations object's drafting window (its flag is
  // set until the window is destroyed); without, the object is a tear-off window or a holder.
  DraftingMenu(CString title, ICommands* commands);
  ~DraftingMenu() override;

  // The table index of the name list's position.
  static int TableIndexAt(int position) { return kFirstTableIndex + position * kTableIndexStep; }

  // Opens a root window: the frame from menu resource 4005 at `rect` (a child of `owner` when
  // given), the menus of the name list's tables, then the tree; the window is shown. False when
  // the frame cannot be created (nothing is left open).
  bool OpenRootWindow(const RECT& rect, CWnd* owner);
  // Creates the frame from menu resource 4005 (WM_CREATE makes the tool bar).
  BOOL CreateFrame(const CString& title, const RECT& rect, CWnd* owner);
  // Deletes the tables and popup records, clears the drafting-window flag, then destroys the
  // window.
  BOOL DestroyWindow() override;

  // Tables ------------------------------------------------------------------------------------
  // The names of the window's tables, in menu order.
  CStringList tableNames;
  // Replaces the name list.
  void SetTableNames(const std::vector<CString>& names) override;
  std::vector<CString> TableNameVector() const;
  // Loads (FeatureTable::Load) every table of the name list that is not loaded at its position's
  // index or was saved since it was loaded, and forgets loaded tables whose name left the list.
  // False when one failed to load (it is left out of the map; the others are kept).
  bool LoadTables() override;
  void TableSaved(const CString& name) override { savedSinceLoad_.insert(name); }
  // The root's table of that name; null when it is not loaded.
  FeatureTable* FindTable(const CString& name) const override;
  // The root's tables by name (for FeatureTools).
  FeatureTableMap Tables() const override;

  // Menus and tree -----------------------------------------------------------------------------
  // Builds the table popups in front of "&Tools" (loading the tables first unless firstOnly:
  // then only the first name's, already loaded table), their popup records, and fits the width.
  void BuildMenus(bool firstOnly);
  // Creates the tree below the tool bar; a root window fills it from its menu. 0 after "Tree
  // control failed to create!", else 1.
  int CreateTree(bool tearOff);
  // Fills the tree from the loaded tables without a window (a holder's tree): as the popups
  // would show them, tear-off items left out.
  void FillTreeFromTables() override;
  // Tears the popup of the group (0: the table's popup) off into a new window. False when the
  // popup has no tear-off item here or the window cannot be made.
  bool TearOffSubMenu(int groupId, FeatureTable& table);
  // Lays the groups of every table popup across the menu bar when "Menus &Across" is checked,
  // else back into their popups.
  void ApplyMenusAcross();

  // Lookups --------------------------------------------------------------------------------------
  // The feature of a tree row (null: the caret row) by its data; null for no row, data 0, or no
  // table of that index.
  Feature* GetFeatureByItem(HTREEITEM item) override;
  // The group of the caret row (a group row itself, a feature row's parent) in the table of its
  // root row's text; null when there is none.
  Feature* GetCaretGroupFeature() override;
  // The table named by the row's root text; null when it is not one of the window's tables.
  FeatureTable* GetTableOfItem(HTREEITEM item) override;
  // Inserts a row for the feature: first under `at` when `at` is a folder row, else after `at`
  // (null: the caret row). The row is bold and made visible. False without a row.
  bool InsertFeatureItem(Feature& feature, HTREEITEM at) override;
  // Selects the feature's row; with `post`, drafts it through a posted command. 1.
  int SelectFeatureItem(Feature& feature, bool post) override;

  // Indicators of the whole family ---------------------------------------------------------------
  void SetFilterIndicatorAll(UINT checkId) override;
  void SetPresentationAll(UINT checkId);
  // Both from the root's menu check and whether the Draft palette set exists.
  void SyncIndicators();

  // State -------------------------------------------------------------------------------------------
  DraftingMenu* Root();
  DraftingMenu* ParentWindow() const { return parent_; }
  const std::vector<DraftingMenu*>& TearOffWindows() const { return tearOffs_; }
  ICommands* Commands() const { return commands_; }
  const CString& Title() const { return title_; }
  DraftingTree& Tree() override { return tree_; }
  bool HasWindow() const override { return GetSafeHwnd() != nullptr; }
  void RunFeatureCommand(UINT id) override { OnCommand(static_cast<WPARAM>(id), 0); }
  void Redraw() override { Invalidate(); }
  DraftingToolBar& ToolBar() { return toolBar_; }
  // 1 before the window is created and after it is destroyed.
  int NotCreated() const { return notCreated_; }
  // True while a feature chosen here is being drafted (WM_CLOSE is ignored then).
  bool IsDrafting() const { return drafting_ != 0; }
  // Nonzero: greyed features are shown in the popups too.
  int showAll = 0;
  // On the root: the screen rectangle of the last tear-off window of the family.
  void SetLastTearOffRect(const RECT& rect) { Root()->lastTearOffRect_ = rect; }
  RECT LastTearOffRect() { return Root()->lastTearOffRect_; }

  // IDraftingTreeHandler
  bool OnItemSelected(const TVITEMW* item) override;
  bool IsItemGrayed(HTREEITEM) override { return false; }
  int GetItemImage(HTREEITEM item) override;
  // ToolsEventSource
  CWnd* GetToolBar() override { return toolBar_.GetSafeHwnd() != nullptr ? &toolBar_ : nullptr; }
  CMenu* GetMenu() override { return CFrameWnd::GetMenu(); }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

 protected:
  afx_msg LRESULT OnCreateWindow(WPARAM, LPARAM);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void BuildTablePopup(CMenu& menu, const CString& name, int id, FeatureTable& table);
  void CreatePopupRecord(CMenu& menuBar, const CString& name);
  void FitWidthToMenuBar();
  // Pictures of the row and its following siblings with everything below them (GetItemImage).
  void UpdateTreeImages(HTREEITEM item);
  // The name-list name of a loaded table; empty when it is not one of this window's.
  CString PopupNameOf(const FeatureTable& table);
  void RunWindowCommand(UINT id);
  void DraftFeature(UINT id, const CString& tableName, FeatureTable& table);
  void SelectInAllWindows(const TVITEMW& item);
  // The root's record of the popup; null when none.
  MenuFlex* FindRecord(const CMenu* popup);
  void DetachFromParent();
  void GiveBackPopup(MenuFlex& record);
  void ReleaseTearOff(DraftingMenu* window);
  void DeleteRetiredTearOffs();
  // This window and every tear-off window below it, depth first.
  std::vector<DraftingMenu*> Family();
  RECT TreeRect();

  std::map<CString, std::unique_ptr<FeatureTable>> tables_;
  std::set<CString> savedSinceLoad_;
  int notCreated_ = 0;
  DraftingTree tree_;
  BYTE drafting_ = 0;
  ICommands* commands_ = nullptr;
  CString title_;
  DraftingMenu* parent_ = nullptr;
  CMenu* parentPopup_ = nullptr;
  int parentPosition_ = -1;
  RECT lastTearOffRect_{};
  CommandPoster commandPoster_;
  std::vector<DraftingMenu*> tearOffs_;
  std::vector<std::unique_ptr<DraftingMenu>> ownedTearOffs_;
  std::vector<std::unique_ptr<DraftingMenu>> retiredTearOffs_;
  std::map<CString, std::unique_ptr<MenuFlex>> popupRecords_;
  DraftingToolBar toolBar_;
};

// Palettes On (40036) or Off (40037) for a drafting window: the window's radio mark and
// presentation button follow; on a family's root the drafting palettes are opened or closed.
void SwitchDraftingPresentation(UINT checkId, DraftingMenu& window);

// DraftingTree: the tree control in which feature tables, their groups and features are shown,
// used by the feature table editor and the tools dialogs. It knows nothing of features beyond
// its fill operations: what an item stands for is asked of the owner's IDraftingTreeHandler, and
// a double click on a row that is not a folder posts the row's data as a command through a
// CommandPoster.
//
// On top of the plain tree control it offers multi-selection with Ctrl and Shift (while
// multiSelect is set), copy and cut marks (drawn light red, cut rows ghosted), grey rows (the
// handler's IsItemGrayed) and element-class pictures taken from the open feature table editor
// (the look-up the editor installs when it opens, OpenEditorRowFeature). Rows are dragged
// between trees through each tree's drop target (CTreeDropTarget): Ctrl held copies, else
// moves, and the drop is carried out by the window holding the source tree as its own
// (IDraftingTreeDropOwner: the feature table editor) when the drag ends on that same tree; any
// other drop does nothing.
// Item data: the feature's Id (32 bits, zero-extended) for rows filled from a feature tree;
// 0 and -1 mark folder rows for the double click. No operation reports errors to the user; a
// missing handler or command target turns its callback into nothing. Main thread only.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "autocad/tools/toolhandlers.h"
#include "platform/mfc/afx.h"
#include "platform/ui/afxole.h"
#include "platform/ui/treectrl.h"

class CFeatureTree;
class CMenu;
class CFeatureTreeNode;
class Feature;
class FeatureTable;

// Holds one window (not owned) and posts commands to it.
class CommandPoster {
 public:
  int SetTarget(CWnd* window) {
    target_ = window;
    return 1;
  }
  CWnd* GetTarget() const { return target_; }
  // Posts WM_COMMAND (wParam = id, lParam 0) to the window held; 1.
  int PostCommand(UINT_PTR id) const;

 private:
  CWnd* target_ = nullptr;
};

// The owner's callbacks. The tree never deletes its handler.
class IDraftingTreeHandler {
 public:
  // A selection, an expansion or a double click on a folder row.
  virtual bool OnItemSelected(const TVITEMW* item) = 0;
  // True: the row is drawn with grey text.
  virtual bool IsItemGrayed(HTREEITEM item) = 0;
  virtual int GetItemImage(HTREEITEM) { return 0; }
  virtual int OnItemDropped(HTREEITEM, HTREEITEM, int) { return 0; }
  // Nonzero lets the tree delete the item.
  virtual int OnDeleteItem(HTREEITEM, bool) { return 0; }

 protected:
  ~IDraftingTreeHandler() = default;
};

// The source of the feature tools' events: the window that started the tools (the feature
// table editor) is told of identified features and keeps the tools' handler list.
class ToolsEventSource {
 public:
  // Select the row named featureName whose parent row is named parentText.
  virtual void OnFeatureIdentified(CString parentText, CString featureName, bool refresh) {}
  // The tools added the feature to their own copy of the table of that name: a window that
  // holds the table takes a copy as its current feature, so that its save writes it.
  virtual void OnFeatureAdded(const Feature& feature, const CString& tableName) {}
  // The window's tool bar, or null.
  virtual CWnd* GetToolBar() = 0;
  // The window's menu bar, or null.
  virtual CMenu* GetMenu() { return nullptr; }

  ToolHandlerList handlers;

 protected:
  ~ToolsEventSource() = default;
};

class DraftingTree;

// A window whose own tree takes drops of its rows: the feature table editor.
class IDraftingTreeDropOwner {
 public:
  virtual DraftingTree& Tree() = 0;
  // The drop of a row on another: mode 1 moves the source, 2 copies its subtree. False when
  // refused.
  virtual bool DropTreeItem(HTREEITEM source, HTREEITEM target, int mode) = 0;

 protected:
  ~IDraftingTreeDropOwner() = default;
};

// The window of the tree in which the last drag started; null before the first.
extern HWND DraftSourceTreeWindow;

// The drop target of a drafting tree. It offers copy while Ctrl is held, else move; over a tree
// the row under the point is drop-highlighted. The drop hands the source tree's caret row and
// the target's highlighted row to the DropTreeItem (move or copy) of the source tree's parent
// window when that is a drop owner whose own tree is the source and the drop ends on it;
// otherwise it does nothing. It always answers that the drop was taken.
class CTreeDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) override;
  void OnDragLeave(CWnd* window) override;
  BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT dropEffect, CPoint point) override;

 private:
  DraftingTree* targetTree_ = nullptr;  // the tree dragged over last
};

class DraftingTree : public CTreeCtrl {
 public:
  // Text colours of the custom draw.
  static constexpr COLORREF kGreyText = RGB(196, 196, 196);
  static constexpr COLORREF kMarkedText = RGB(255, 128, 128);
  // Picture indexes of the image list.
  static constexpr int kOpenFolderImage = 0;
  static constexpr int kClosedFolderImage = 8;
  // The private caret bit of the multi-selection state operations.
  static constexpr UINT kFocusBit = 1;

  DraftingTree() = default;

  void SetCommandTarget(CommandPoster* poster) { commandTarget_ = poster; }
  // A null handler leaves the present one.
  void SetHandler(IDraftingTreeHandler* handler) {
    if (handler != nullptr) handler_ = handler;
  }
  IDraftingTreeHandler* GetHandler() const { return handler_; }

  int multiSelect = 0;

  // Filling.
  void DeleteAllTreeItems();
  // One row per node of every table tree, in order; a node whose name contains `exclusion`
  // (case counting; an empty text is in every name) is left out with its subtree.
  void LoadFeatureTree(const CFeatureTree& tree, const CString& exclusion);
  HTREEITEM InsertFeatureNode(const CFeatureTreeNode& node, HTREEITEM parent, const CString& exclusion,
                              HTREEITEM insertAfter);
  // Copies every item of `source` with text, data, and expanded and selected states.
  void CopyItemsFrom(const DraftingTree& source);
  // Sets the command target, then one root row (data -1) per top-level sub-menu whose text does
  // not begin with "&", filled by FillFromSubMenu. 1.
  int FillFromMenu(CMenu* menu, const CString& exclusion, CommandPoster* poster);
  // One row per entry of the menu (data: its command id, -1 for a sub-menu, filled below it);
  // separators, empty texts and texts containing `exclusion` (case counting) are left out. 1.
  int FillFromSubMenu(CMenu* menu, HTREEITEM parent, const CString& exclusion);

  // Pictures.
  void CreateImageList();
  const CImageList* ImageList() const { return imageList_.get(); }
  void UpdateItemImages(HTREEITEM item);
  void UpdateItemImage(HTREEITEM item);
  // Items with children show the closed folder while collapsed; items without children that
  // are given picture 0 show the closed folder unless expanded.
  void SetTreeItemImage(HTREEITEM item, int image);

  // Finding (pre-order over `first`, its descendants and its following siblings; texts without
  // case; data all 64 bits).
  HTREEITEM FindItemByData(HTREEITEM first, LPARAM data) const;
  HTREEITEM FindItemByText(HTREEITEM first, const CString& text) const;
  HTREEITEM FindItemByTextAndParent(HTREEITEM first, const CString& text, const CString& parentText) const;
  int SelectItemByData(LPARAM data);
  // Selects the first row with the text under a parent with the parent text (in multi-select
  // mode as the only selected row) and makes it visible; 1.
  int FindAndSelect(const CString& itemText, const CString& parentText);
  // Mirrors a selection made in another tree holding the same items: every other row loses its
  // selection, and the matching row (same data, text and parent text, without case) takes the
  // source's expanded and selected states and is made visible.
  void ShowItem(const DraftingTree& sourceTree, const TVITEMW& source);
  HTREEITEM FindMatchingItem(HTREEITEM first, const DraftingTree& sourceTree, const TVITEMW& source) const;
  // The feature of the caret row, from the table of its top-level row's name: by Id, else the
  // folder or feature of its name.
  Feature* GetSelectedFeature(const std::map<CString, FeatureTable*>& tables) const;

  // Selection (multi-select mode; in single mode the control's own selection).
  HTREEITEM GetFirstSelectedItem() const;
  HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
  std::list<HTREEITEM> GetSelectedItems() const;
  int GetSelectedCount() const;
  void SelectAllVisible(bool select);
  void SelectAllVisibleExcept(bool select, HTREEITEM except);
  void SelectRange(HTREEITEM a, HTREEITEM b, bool clearOthers);
  // The state change with the focus bit (kFocusBit) for the caret; TVS_SELECTED changes go
  // through TVN_SELCHANGING (a veto returns FALSE) and TVN_SELCHANGED.
  BOOL SetItemStateEx(HTREEITEM item, UINT state, UINT mask);
  UINT GetItemStateEx(HTREEITEM item, UINT mask) const;
  // The next item in visible order (children of expanded items only); null at the end.
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;

  // Marks.
  void CopySelection();
  void CutSelection();
  void MarkItems(const std::vector<int>& ids, bool copy);
  bool IsMarked(HTREEITEM item) const;
  bool MarksAreCopy() const { return markIsCopy_ != 0; }
  // Whether the handle names an item of this tree (a deleted item's handle does not).
  bool HasItem(HTREEITEM item) const;
  // The marked items in marking order (cut or copy); some may have been deleted since.
  const std::vector<HTREEITEM>& MarkedItems() const { return markedItems_; }
  // Deletes the selected items the handler allows (none without a handler).
  void DeleteSelectedItems();
  // Empties the marks, then deletes the items of the ids the handler allows.
  void DeleteFeatureItems(const std::vector<int>& ids);

  // The item pre-paint of the custom draw: the text colour (CLR_DEFAULT for the default), and
  // the cut look given to or taken from the item.
  COLORREF PrepareItemDraw(HTREEITEM item);

  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;
  void userDrag(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, const nw::ui::DropPoint& drop) override;

 protected:
  afx_msg void OnItemExpanded(NMHDR* header, LRESULT* result);
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnBeginLabelEdit(NMHDR* header, LRESULT* result);
  afx_msg void OnEndLabelEdit(NMHDR* header, LRESULT* result);
  // Registers the drop target, highlights the dragged row and runs the drag.
  afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void DoubleClick(HTREEITEM item);
  void PreSelect(HTREEITEM item, bool left, nw::ui::Modifiers keys);
  // The end of a mouse press on an item in multi-select mode. The user's gesture decides how it
  // ends: a click (drop null) or a drag let go at `drop`; point is where the press began.
  void TrackClickOrDrag(HTREEITEM item, bool left, nw::ui::Modifiers keys, POINT point, const nw::ui::DropPoint* drop);
  void FinishClick(HTREEITEM item, bool left, nw::ui::Modifiers keys);
  void DeleteAllowed(const std::vector<HTREEITEM>& items);
  bool IsVisibleItem(HTREEITEM item) const;
  HTREEITEM FindMatching(HTREEITEM first, const std::function<bool(HTREEITEM)>& matches) const;
  void CopyChildren(const DraftingTree& source, HTREEITEM from, HTREEITEM to);

  CommandPoster* commandTarget_ = nullptr;
  IDraftingTreeHandler* handler_ = nullptr;
  HTREEITEM anchorItem_ = nullptr;
  std::vector<HTREEITEM> markedItems_;
  int markIsCopy_ = 0;
  // Declared between the marks and the image list: destroyed after the image list, before the marks.
  CTreeDropTarget dropTarget_;
  std::unique_ptr<CImageList> imageList_;
};

// The text of the item's top-level row (the item itself at the top); item null means the caret
// row; empty without an item. In feature trees, the table's name.
CString GetTreeItemRootText(const CTreeCtrl& tree, HTREEITEM item);

// The picture of a row by the element class of the open feature table editor's feature whose Id
// is the row's data; 0 without an editor window.
int GetFeatureTreeImage(const CTreeCtrl& tree, HTREEITEM item);
// The feature behind a tree row's data in the open feature table editor, null when there is
// none: the look-up the editor installs when it first opens; unset before, giving no feature.
std::function<Feature*(LPARAM data)>& OpenEditorRowFeature();

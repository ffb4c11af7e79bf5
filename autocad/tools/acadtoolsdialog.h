// AcadToolsDialog ("Normwright Tools", template 4017): works from drawing elements towards
// features. Its tree is a copy of a drafting menu's feature tree (each row's data is the handle
// of the menu row it copies); the "Locate Mode" list picks one of three modes:
// - 0 identify: "Select Object" ends the dialog so that the tools command picks one element;
//   shown again, the dialog finds the feature the element conforms to, selects it in the menu
//   and the tree and, with "Start Drafting on Identify", starts drafting it and closes;
// - 1 add: "Select Object" lets the command build a selection set; shown again, every element
//   that conforms to no feature becomes a new feature of the selected row's table, under the
//   menu's selected group;
// - 2 find: "&First" and "&Next" step through the elements of the current space that conform
//   to the selected row's feature, zooming to each and making it blink (timer 104, 500 ms).
// Messages are owned by the host's main window, titled "Normwright", with OK.
//
// The dialog makes a drafting menu of its own (no title, no host-operations object) through the
// tools services (none while they are unset), which SetDraftingMenu may replace;
// TakeOwnDraftingMenu hands it over to be kept beyond the dialog.
// It registers with the menu and the event source it is given and removes itself from both
// before it goes. Its position is kept in "QVS:AcadToolsDialog". Main thread only.
#pragma once

#include <memory>

#include "autocad/tools/draftingtree.h"
#include "autocad/tools/toolhandlers.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbid.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"

class AcDbEntity;
class AcadConformOptsDialog;
class ToolsMenu;
class Feature;
class ICommands;

class AcadToolsDialog : public CDialog, public IEventsHandler, public IDraftingTreeHandler {
 public:
  static constexpr UINT kTemplateId = 4017;
  static constexpr int kTree = 4146;
  static constexpr int kModeList = 4050;
  static constexpr int kAllowRanges = 4051;
  static constexpr int kStartDrafting = 4052;
  static constexpr int kSelectObject = 4147;
  static constexpr int kFirst = 4049;
  static constexpr int kNext = 3;
  static constexpr int kDisplay = 4;
  static constexpr UINT kModeMessage = 5074;
  static constexpr UINT_PTR kBlinkTimer = 104;
  static constexpr UINT kBlinkPeriodMs = 500;
  static constexpr const wchar_t* kSection = L"QVS:AcadToolsDialog";
  enum Mode { kIdentify = 0, kAdd = 1, kFind = 2 };

  explicit AcadToolsDialog(CWnd* parent = nullptr);
  ~AcadToolsDialog() override;
  AcadToolsDialog(const AcadToolsDialog&) = delete;
  AcadToolsDialog& operator=(const AcadToolsDialog&) = delete;

  // IEventsHandler: posts WM_CLOSE to the dialog; nonzero when it was posted.
  int Close() override;
  // IDraftingTreeHandler of the tool tree: the menu row a selected row copies is selected in
  // the menu's tree too, so that the menu's selection follows the user's.
  bool OnItemSelected(const TVITEMW* item) override;
  bool IsItemGrayed(HTREEITEM) override { return false; }

  // Uses the menu (not owned) and, when not null, registers with its handler list.
  void SetDraftingMenu(ToolsMenu* menu);
  // Leaves the menu's handler list and forgets the menu.
  void DetachDraftingMenu();
  ToolsMenu* GetDraftingMenu() const { return menu_; }
  // The menu the dialog made, while it is still the one in use; null otherwise. The dialog goes
  // on using it.
  std::unique_ptr<ToolsMenu> TakeOwnDraftingMenu();
  // Keeps the source (null allowed) and registers with its handler list.
  void SetEventSource(ToolsEventSource* source);
  void DetachEventSource();
  ToolsEventSource* GetEventSource() const { return eventSource_; }

  void SetMode(int mode) { mode_ = mode; }
  int GetMode() const { return mode_; }
  ICommands* commands = nullptr;  // not owned

  // The pick the tools command makes while the dialog is ended ("Select Object").
  bool PickRequested() const { return pickRequested_ != 0; }
  // The element picked in identify mode; null when the pick yielded none.
  void SetPickedObject(AcDbObjectId id) { pickedId_ = id; }
  // The selection set built in add mode (the dialog frees it after the add); null for none.
  void SetPickedSelection(const ads_name selection);

  // The element blinking now; null when none.
  AcDbObjectId BlinkingElement() const { return blinkingId_; }
  int keepFocus = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnModeChanged();
  afx_msg LRESULT OnModeMessage(WPARAM mode, LPARAM);
  afx_msg void OnSelectObject();
  afx_msg void OnAllowRanges();
  afx_msg void OnStartDrafting();
  afx_msg void OnDisplay();
  afx_msg void OnFirst();
  afx_msg void OnNext();
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnLeftButtonDown(WPARAM, LPARAM);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void CopyMenuTree();
  void CopyChildren(HTREEITEM from, HTREEITEM to);
  void ApplyMode();
  void ArrangeForMode();
  void HandleIdentifyPick();
  void HandleAddPick();
  // Adds the element as a new feature of the selected row's table; false (after the message)
  // when no row or no table is selected, which ends the add.
  bool AddElementAsFeature(const AcDbEntity& entity, bool& added);
  void ReselectToolItem(LPARAM data);
  HTREEITEM FindLastToolItemNamed(HTREEITEM item, const CString& name) const;
  void StartBlinking(AcDbObjectId id);
  void StopBlinking();
  void FreePickedSelection();

  CButton allowRanges_, next_, first_, display_, startDrafting_;
  CComboBox modeList_;
  CButton selectObject_;
  DraftingTree tree_;
  std::unique_ptr<ToolsMenu> ownMenu_;
  ToolsMenu* menu_ = nullptr;
  int pickRequested_ = 0;
  AcDbObjectId pickedId_;
  ads_name pickedSelection_{0, 0};
  AcDbObjectId blinkingId_;
  bool picking_ = false;
  bool blinking_ = false;
  bool highlighted_ = false;
  LPARAM reselectData_ = 0;
  int startDraftingOn_ = 0;
  int mode_ = kIdentify;
  ToolsEventSource* eventSource_ = nullptr;
  std::unique_ptr<AcadConformOptsDialog> displayOptions_;
};

// AcadSelectDisplayFilterDialog ("Select / Display Filter", template 4013): shows, hides,
// selects or deselects the elements of the current space that conform to the features chosen
// (the selected leaf rows) in a drafting menu's feature tree.
//
// "Apply" runs the chosen mode ("Display Chosen Features", "Hide Chosen Features", "Select
// Chosen Features", "Deselect Chosen Features"); "Select &All" makes every visible element the
// pickfirst selection; "Select &None" empties it. Closing (OK, Cancel, the close box) makes
// every element visible again and shows the filter as "Off" in the drafting windows and the
// event source's menu and tool bar; the window is only hidden and shown again by the next
// QVSTOOLSDISPLAYON. Every action runs with the plug-in's database reactor suspended. Nothing
// happens without a drafting menu. The window answers the host's keep-focus query: it keeps the
// focus after a click in it and gives it up after acting on the drawing. Its position is kept
// in "QVS:AcadToolsDisplay". Main thread only.
#pragma once

#include "autocad/tools/toolhandlers.h"
#include "platform/ui/combobox.h"
#include "platform/ui/dialog.h"

class ToolsMenu;
class ICommands;
class ToolsEventSource;

class AcadSelectDisplayFilterDialog : public CDialog, public IEventsHandler {
 public:
  static constexpr UINT kTemplateId = 4013;
  static constexpr int kModeList = 4046;
  static constexpr int kSelectAll = 4;
  static constexpr int kApply = 3;
  static constexpr int kSelectNone = 5;
  static constexpr const wchar_t* kSection = L"QVS:AcadToolsDisplay";

  explicit AcadSelectDisplayFilterDialog(CWnd* parent = nullptr);
  ~AcadSelectDisplayFilterDialog() override;
  AcadSelectDisplayFilterDialog(const AcadSelectDisplayFilterDialog&) = delete;
  AcadSelectDisplayFilterDialog& operator=(const AcadSelectDisplayFilterDialog&) = delete;

  // IEventsHandler: posts WM_CLOSE to the dialog; nonzero when it was posted.
  int Close() override;

  // Keep or forget the menu (not owned); the menu's handler list is not touched.
  void SetDraftingMenu(ToolsMenu* menu) { menu_ = menu; }
  void ReleaseDraftingMenu() { menu_ = nullptr; }
  ToolsMenu* GetDraftingMenu() const { return menu_; }
  // Keeps the source (null allowed) and registers with its handler list.
  void SetEventSource(ToolsEventSource* source);
  void DetachEventSource();
  ToolsEventSource* GetEventSource() const { return eventSource_; }

  ICommands* commands = nullptr;  // not owned
  int keepFocus = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 protected:
  afx_msg void OnShowWindow(BOOL show, UINT status);
  afx_msg void OnApply();
  afx_msg void OnSelectAll();
  afx_msg void OnSelectNone();
  afx_msg LRESULT OnLeftButtonDown(WPARAM, LPARAM);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // Every element visible again and the filter indicators "Off".
  void EndFilter();

  CComboBox modeList_;
  ToolsMenu* menu_ = nullptr;
  ToolsEventSource* eventSource_ = nullptr;
};

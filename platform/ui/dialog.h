// CDialog: a dialog made from its template, run modally (DoModal) or modeless (Create).
//
// DoModal creates the window and its controls from the template, calls OnInitDialog (whose
// base moves member values into the controls with UpdateData(FALSE)), shows the window,
// disables the owner, and runs a modal loop that takes driver steps until EndDialog. The
// window is then destroyed, the owner enabled again, and the EndDialog code returned (-1 when
// the window could not be made or went away without EndDialog). IDOK runs OnOK (UpdateData(TRUE),
// then EndDialog(IDOK) when the data are valid); IDCANCEL and closing the window run OnCancel.
// A modeless dialog (Create) lives until DestroyWindow; EndDialog only hides it. As on Windows,
// a dialog whose OnInitDialog returns TRUE gives the focus to its first visible, enabled tab-stop
// control: a modal one before it shows, a top-level modeless one when it is first shown (a child
// page leaves the focus to the dialog it stands in); the modeless one gives the focus back to the
// window it took it from when it is hidden or destroyed with the focus inside it, as Windows
// activates the window before it again. Shown again, a top-level modeless dialog takes the focus
// back to the control that had it when it was hidden (its first tab stop when that control is
// gone, hidden or disabled, or the focus was elsewhere), as Windows' dialog manager does when the
// window is activated again. A template's
// menu is loaded with the window and shown in its rendering. The template's font (its face at
// its point size, at 96 dots per inch) is the dialog's and every template control's (GetFont), and
// its base units convert the template's dialog units (MapDialogRect too).
// UpdateData runs DoDataExchange; a DDX/DDV failure (after its message box) makes it FALSE.
#pragma once

#include <string>

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);

  virtual INT_PTR DoModal();
  // Creates the dialog modeless from its template (the constructor's when none is given).
  BOOL Create(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
  BOOL CreateModeless(CWnd* parent = nullptr);
  BOOL DestroyWindow() override;
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  virtual void DoDataExchange(CDataExchange* dx) {}
  void GotoDlgCtrl(CWnd* control);
  void MapDialogRect(LPRECT rect) const;

  // The name the host keeps the dialog's position under, and whether it does: a persistent
  // dialog opens, at its base initialisation, where it was last left, and its position is stored
  // whenever it moves while visible.
  void SetDialogName(const wchar_t* name) { dialogName_ = name != nullptr ? name : L""; }
  void SetPersistency(BOOL persistent) { persistent_ = persistent != FALSE; }

  UINT templateId() const override { return template_ != nullptr ? template_->id : 0; }
  bool isModal() const override { return modal_; }
  // The template's menu while the window lives.
  CMenu* windowMenu() const override;
  const nw::ui::DialogTemplate* dialogTemplate() const { return template_; }

 protected:
  void defaultClose() override;
  void onShowChange(bool shown) override;
  afx_msg LRESULT OnMoved(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL createFromTemplate(CWnd* parent);
  void focusFirstTabStop();
  // The window the focus went back to, were it to leave this dialog now: the one it came from
  // while it is inside this dialog and that window still exists; null otherwise.
  HWND focusToGiveBack() const;
  // True for this dialog and the windows inside it.
  bool contains(const CWnd* window) const;

  const nw::ui::DialogTemplate* template_ = nullptr;
  CMenu menu_;
  CFont font_;
  nw::ui::DialogBaseUnits baseUnits_;
  CWnd* parentForCreate_ = nullptr;
  std::wstring dialogName_;
  bool persistent_ = false;
  bool modal_ = false;
  bool ended_ = false;
  bool focusOnShow_ = false;
  HWND focusBefore_ = nullptr;  // where the focus was when this modeless dialog took it
  HWND focusSaved_ = nullptr;   // the control inside it that had the focus when it was hidden
  int result_ = -1;
};

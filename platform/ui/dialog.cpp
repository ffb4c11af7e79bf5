#include "platform/ui/dialog.h"

#include "platform/ui/controlfactory.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogplacement.h"
#include "platform/ui/messageloop.h"

namespace nw::ui {

namespace {

// MulDiv: the product over the divisor rounded to the nearest, halves away from zero.
int mulDiv(int v, int by, int over) {
  const int product = v * by;
  return product >= 0 ? (product + over / 2) / over : -((-product + over / 2) / over);
}

}  // namespace

int fontPixelHeight(WORD pointSize) { return mulDiv(pointSize, 96, 72); }

DialogBaseUnits dialogBaseUnits(WORD pointSize) { return dialogBaseUnitsOfHeight(fontPixelHeight(pointSize)); }

DialogBaseUnits dialogBaseUnitsOfHeight(int pixelHeight) {
  constexpr DialogBaseUnits kShellDlg8;
  const int shellDlg8Height = fontPixelHeight(8);
  return {mulDiv(kShellDlg8.x, pixelHeight, shellDlg8Height), mulDiv(kShellDlg8.y, pixelHeight, shellDlg8Height)};
}

RECT dialogUnitsToPixels(short x, short y, short cx, short cy, DialogBaseUnits units) {
  auto px = [&](int v) { return static_cast<LONG>(mulDiv(v, units.x, 4)); };
  auto py = [&](int v) { return static_cast<LONG>(mulDiv(v, units.y, 8)); };
  return RECT{px(x), py(y), px(x + cx), py(y + cy)};
}

}  // namespace nw::ui

namespace {

// Destroys the modal window and enables the owner again, also when the loop ends by an
// exception (then a failure inside the destroy handlers is dropped: the first error counts).
class ModalScope {
 public:
  ModalScope(CDialog& dialog, CWnd* owner) : dialog_(dialog), owner_(owner) {
    if (owner_ != nullptr) ownerWasDisabled_ = owner_->EnableWindow(FALSE) != FALSE;
  }
  ~ModalScope() {
    try {
      dialog_.DestroyWindow();
    } catch (...) {
    }
    if (owner_ != nullptr && !ownerWasDisabled_) owner_->EnableWindow(TRUE);
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  CDialog& dialog_;
  CWnd* owner_;
  bool ownerWasDisabled_ = false;
};

}  // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_MOVE, &CDialog::OnMoved)
END_MESSAGE_MAP()

CDialog::CDialog(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent)
    : template_(&dialogTemplate), parentForCreate_(parent) {}

BOOL CDialog::createFromTemplate(CWnd* parent) {
  const nw::ui::DialogTemplate& t = *template_;
  baseUnits_ = nw::ui::dialogBaseUnits(t.pointSize);
  const RECT rect = nw::ui::dialogUnitsToPixels(t.x, t.y, t.cx, t.cy, baseUnits_);
  const std::wstring caption(t.caption);
  if (!CWnd::Create(L"#32770", caption.c_str(), t.style & ~WS_VISIBLE, rect, parent, 0)) return FALSE;
  menu_.DestroyMenu();
  if (t.menu != 0) menu_.LoadMenu(t.menu);
  const std::wstring face(t.font);
  font_.CreateFontW(-nw::ui::fontPixelHeight(t.pointSize), face.c_str());
  SetFont(&font_, FALSE);
  // As on Windows, the dialog hears its size before its controls exist.
  SendMessage(WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
  for (const nw::ui::ControlTemplate& c : t.controls) {
    std::unique_ptr<CWnd> control = nw::ui::makeControl(c.className);
    const std::wstring className(c.className);
    const std::wstring text(c.caption);
    const DWORD style = c.style | WS_CHILD | (c.hidden ? 0 : WS_VISIBLE);
    control->Create(className.c_str(), text.c_str(), style, nw::ui::dialogUnitsToPixels(c.x, c.y, c.cx, c.cy, baseUnits_),
                    this, static_cast<UINT>(c.id));
    control->ModifyStyleEx(0, c.exStyle);
    control->SetFont(&font_, FALSE);
    adoptChild(std::move(control));
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  if (template_ == nullptr || m_hWnd != nullptr) return -1;
  if (!createFromTemplate(parentForCreate_)) return -1;
  modal_ = true;
  ended_ = false;
  result_ = -1;
  CWnd* owner = parentForCreate_ != nullptr ? parentForCreate_->GetTopLevelParent() : nullptr;
  {
    ModalScope scope(*this, owner);
    if (OnInitDialog() && m_hWnd != nullptr && !ended_) focusFirstTabStop();
    if (m_hWnd != nullptr && !ended_) {
      ShowWindow(SW_SHOW);
      nw::ui::runModalLoop(*this, [this] { return ended_; });
    }
    if (m_hWnd != nullptr) DestroyWindow();
  }
  modal_ = false;
  return result_;
}

BOOL CDialog::Create(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent) {
  template_ = &dialogTemplate;
  parentForCreate_ = parent;
  return CreateModeless(parent);
}

BOOL CDialog::CreateModeless(CWnd* parent) {
  if (template_ == nullptr || m_hWnd != nullptr) return FALSE;
  parentForCreate_ = parent;
  if (!createFromTemplate(parent)) return FALSE;
  modal_ = false;
  ended_ = false;
  result_ = -1;
  focusOnShow_ = false;
  focusBefore_ = nullptr;
  focusSaved_ = nullptr;
  const BOOL defaultFocus = OnInitDialog();
  if (m_hWnd == nullptr) return FALSE;
  focusOnShow_ = defaultFocus != FALSE && (GetStyle() & WS_CHILD) == 0;
  if (focusOnShow_ && IsWindowVisible()) onShowChange(true);
  if (m_hWnd != nullptr && (template_->style & WS_VISIBLE) != 0) ShowWindow(SW_SHOW);
  return m_hWnd != nullptr ? TRUE : FALSE;
}

void CDialog::onShowChange(bool shown) {
  if (!shown) {
    if (!modal_ && (GetStyle() & WS_CHILD) == 0) {
      // Shown again, it takes the focus back to the control that had it, as Windows' dialog
      // manager does when the window is activated again.
      CWnd* focus = CWnd::GetFocus();
      if (contains(focus)) focusSaved_ = focus->GetSafeHwnd();
      focusOnShow_ = true;
    }
    if (const HWND back = focusToGiveBack()) CWnd::FromHandle(back)->SetFocus();
    return;
  }
  if (!focusOnShow_) return;
  focusOnShow_ = false;
  CWnd* before = CWnd::GetFocus();
  CWnd* saved = CWnd::FromHandle(focusSaved_);
  if (saved != nullptr && saved != this && contains(saved) && saved->IsWindowVisible() && saved->IsWindowEnabled())
    saved->SetFocus();
  else
    focusFirstTabStop();
  focusBefore_ = before != nullptr ? before->GetSafeHwnd() : nullptr;
}

bool CDialog::contains(const CWnd* window) const {
  for (; window != nullptr; window = window->GetParent())
    if (window == this) return true;
  return false;
}

HWND CDialog::focusToGiveBack() const {
  CWnd* back = CWnd::FromHandle(focusBefore_);
  return back != nullptr && !contains(back) && contains(CWnd::GetFocus()) ? focusBefore_ : nullptr;
}

BOOL CDialog::DestroyWindow() {
  const HWND back = focusToGiveBack();
  // A window may delete itself as it is destroyed: nothing of this object is touched after.
  const BOOL destroyed = CWnd::DestroyWindow();
  if (CWnd* window = CWnd::FromHandle(back)) window->SetFocus();
  return destroyed;
}

void CDialog::focusFirstTabStop() {
  for (CWnd* child : children()) {
    if ((child->GetStyle() & WS_TABSTOP) != 0 && (child->GetStyle() & WS_VISIBLE) != 0 && child->IsWindowEnabled()) {
      child->SetFocus();
      return;
    }
  }
}

CMenu* CDialog::windowMenu() const {
  return m_hWnd != nullptr && menu_.GetSafeHmenu() != nullptr ? const_cast<CMenu*>(&menu_) : nullptr;
}

void CDialog::EndDialog(int result) {
  result_ = result;
  ended_ = true;
  if (!modal_) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog() {
  RECT placement{};
  if (persistent_ && nw::ui::LoadDialogPlacement(dialogName_, placement)) MoveWindow(&placement, FALSE);
  UpdateData(FALSE);
  return TRUE;
}

LRESULT CDialog::OnMoved(WPARAM, LPARAM) {
  if (persistent_ && IsWindowVisible()) {
    RECT rect{};
    GetWindowRect(&rect);
    nw::ui::StoreDialogPlacement(dialogName_, rect);
  }
  return 0;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::defaultClose() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const CUserException&) {
    return FALSE;
  }
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control != nullptr) control->SetFocus();
}

void CDialog::MapDialogRect(LPRECT rect) const {
  *rect = nw::ui::dialogUnitsToPixels(static_cast<short>(rect->left), static_cast<short>(rect->top),
                                      static_cast<short>(rect->right - rect->left),
                                      static_cast<short>(rect->bottom - rect->top), baseUnits_);
}

#include "platform/ui/dialogpalette.h"

#include "platform/ui/aduipaletteset.h"

BEGIN_MESSAGE_MAP(CDialogPalette, CAdUiPalette)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDialogPalette::CDialogPalette(CDialog* dialog, UINT templateId, LPCTSTR name, BOOL owns)
    : dialog_(dialog), templateId_(templateId), initialName_(name != nullptr ? name : L""), owns_(owns != FALSE) {}

CDialogPalette::~CDialogPalette() {
  if (owns_) delete dialog_;
}

BOOL CDialogPalette::Create(DWORD style, LPCTSTR name, CAdUiPaletteSet* set, DWORD paletteStyle) {
  if (dialog_ == nullptr || dialog_->dialogTemplate() == nullptr || dialog_->dialogTemplate()->id != templateId_)
    return FALSE;
  if (!CAdUiPalette::Create(style, name != nullptr ? name : initialName_.c_str(), set, paletteStyle)) return FALSE;
  if (!dialog_->CreateModeless(this)) {
    DestroyWindow();
    return FALSE;
  }
  RECT client{};
  GetClientRect(&client);
  dialog_->MoveWindow(&client);
  dialog_->ShowWindow(SW_SHOW);
  return TRUE;
}

void CDialogPalette::OnSize(UINT, int cx, int cy) {
  if (dialog_ != nullptr && dialog_->IsWindow()) dialog_->MoveWindow(0, 0, cx, cy);
}

bool CDialogPalette::CanFrameworkTakeFocus() {
  const CAdUiPaletteSet* set = GetPaletteSet();
  return set != nullptr && set->IsFloating();
}

// CDialogPalette: a palette that hosts one dialog. When the palette is created, the dialog is
// created modeless from its own template as the palette's child; on every resize it is sized
// to the palette's client area. The palette deletes the dialog with itself only when it owns it.
// Its minimum size is 350 x 330; the host takes the focus into it only while its set floats.
#pragma once

#include "platform/ui/aduipalette.h"
#include "platform/ui/dialog.h"

class CDialogPalette : public CAdUiPalette {
 public:
  // `templateId` is the id of the dialog's template (the dialog was constructed with it).
  CDialogPalette(CDialog* dialog, UINT templateId, LPCTSTR name, BOOL owns);
  ~CDialogPalette() override;

  // Creates the palette (named as given to the constructor when `name` is null) and the dialog
  // inside it. FALSE when either cannot be made, or the dialog's template is not `templateId`.
  BOOL Create(DWORD style, LPCTSTR name, CAdUiPaletteSet* set, DWORD paletteStyle = 0) override;
  using CAdUiPalette::Create;

  // A page is never smaller than 350 x 330.
  void GetMinimumSize(CSize& size) override { size = CSize(350, 330); }
  // The host may give the page the focus only while its palette set floats.
  bool CanFrameworkTakeFocus() override;

  CDialog* dialog() const { return dialog_; }
  bool ownsDialog() const { return owns_; }

  afx_msg void OnSize(UINT type, int cx, int cy);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CDialog* dialog_;
  UINT templateId_;
  std::wstring initialName_;
  bool owns_;
};

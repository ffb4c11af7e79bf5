// CImportDWGFileOptionsDlg (template 5550): the drawing import's options — the drawing (chosen
// with "...", remembered as the dialog's "DictFileImportDir") and whether the per-layer "All
// Type" features check colour, linetype and weight (ByLayer) or not ("Turn Off"). OK needs a
// file; OK and the close box store the choices, which the import reads from `options`.
// AcadDefaultLineweightMsg (template 4775): the note that AutoCAD's DEFAULT lineweight is not
// supported, with "Do not show this message again".
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/dialog.h"

struct DrawingImportOptions {
  CString path;
  bool colourByLayer = false;
  bool linetypeByLayer = false;
  bool weightByLayer = false;
};

class CImportDWGFileOptionsDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5550;
  static constexpr int kPathEdit = 5561, kBrowseButton = 5562, kColourList = 5555, kLinetypeList = 5557;
  static constexpr int kWeightList = 5559;
  static constexpr const wchar_t* kDialogName = L"CImportDWGFileOptionsDlg";

  explicit CImportDWGFileOptionsDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnBrowseFile();

  DrawingImportOptions options;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void StoreChoices();
};

class AcadDefaultLineweightMsg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4775;
  static constexpr int kDoNotShowCheck = 4776;

  explicit AcadDefaultLineweightMsg(CWnd* parent = nullptr);
  void OnOK() override;

  bool doNotShowAgain = false;
};

// Whether the Weight list of the editor still shows the note; true at start, not stored.
bool& ShowDefaultLineweightNote();

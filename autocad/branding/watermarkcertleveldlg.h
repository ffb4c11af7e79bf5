// CAcadWatermarkCertLevelDlg (template 5321): asks for a watermark's new certification
// threshold, in percent. It opens on the record's current level; "Ok" takes the trimmed text,
// stays open on an empty one, refuses a text that is not wholly a number ("Invalid input!") or
// one outside 0 to 100 ("Input value must be in range 0-100%!"), and otherwise ends with IDOK and
// `level` set to the value as a fraction. Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"
#include "platform/ui/afxwin.h"

class CAcadWatermarkCertLevelDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 5321;
  static constexpr int kHeader = 5322, kLabel = 5323, kLevelEdit = 5324;

  // `currentLevel` is a fraction.
  explicit CAcadWatermarkCertLevelDlg(double currentLevel, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  double level;  // fraction; the current one until Ok accepts a new one

 protected:
  DECLARE_MESSAGE_MAP()
};

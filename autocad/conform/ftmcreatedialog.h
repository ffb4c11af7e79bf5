// AcadFTMTableDialog (template 4046, "Table"): asks for the name and description of a new
// feature table. In mode 1 (the Feature Table Manager's Create) the caption reads "Create a
// new Feature Table". OK copies both fields into the texts and closes with 1; nothing is checked
// here (the caller checks the name). Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"
#include "platform/ui/afxwin.h"

namespace nw::conform {

class AcadFTMTableDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4046;
  static constexpr int kNameEdit = 4130, kDescriptionEdit = 4131;
  static constexpr int kCreateMode = 1;

  explicit AcadFTMTableDialog(CWnd* parent = nullptr);

  CString name;
  CString description;
  int mode = 0;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
};

}  // namespace nw::conform

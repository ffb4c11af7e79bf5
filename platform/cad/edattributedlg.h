// The host's Edit Attributes dialog (template 6100), which -INSERT shows with ATTDIA 1: the
// block's name, then each attribute's prompt beside an edit box holding its value (the
// definition's default at first), eight to a page; Previous and Next turn the pages. OK takes
// the values as edited; Cancel keeps every default (the reference is placed already).
// Main thread only, inside a running command.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/afxwin.h"

namespace nw::ed {

struct AttributeField {
  std::wstring prompt;
  std::wstring value;
};

class CEditAttributesDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 6100;
  static constexpr int kBlockNameId = 6101;
  static constexpr int kFirstPromptId = 6110;  // 6110..6117
  static constexpr int kFirstValueId = 6120;   // 6120..6127
  static constexpr int kPreviousId = 6130;
  static constexpr int kNextId = 6131;
  static constexpr int kRowsPerPage = 8;

  CEditAttributesDlg(std::wstring blockName, std::vector<AttributeField> fields, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  // The values: as edited after OK, the defaults otherwise.
  const std::vector<AttributeField>& fields() const { return fields_; }

 protected:
  afx_msg void OnPrevious();
  afx_msg void OnNext();
  DECLARE_MESSAGE_MAP()

 private:
  void showPage();
  void keepPage();
  int pageCount() const;

  std::wstring blockName_;
  std::vector<AttributeField> fields_;
  std::vector<AttributeField> edited_;
  int page_ = 0;
};

}  // namespace nw::ed

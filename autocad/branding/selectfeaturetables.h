// CSelectFeatureTables (template 4092, "Select Feature Tables"): a modal multiple-choice list
// of feature-table names. The caller offers names (SetTables), runs it and, after OK, reads the
// chosen ones (GetSelectedTables) in the reverse of the list's alphabetical order, as each is
// put at the front. Cancel leaves the chosen list empty. Main thread only.
#pragma once

#include "platform/mfc/afxcoll.h"
#include "platform/ui/afxwin.h"

class CSelectFeatureTables : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4092;
  static constexpr int kTableList = 4188;
  static constexpr int kSelectAll = 4147, kDeselectAll = 4148;

  explicit CSelectFeatureTables(CWnd* parent = nullptr);

  // Replaces the offered names.
  void SetTables(const CStringList& names);
  const CStringList& GetSelectedTables() const { return chosen_; }

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnSelectAll();
  afx_msg void OnDeselectAll();
  DECLARE_MESSAGE_MAP()

 private:
  CListBox tableList_;
  CStringList offered_{10};
  CStringList chosen_{10};
};

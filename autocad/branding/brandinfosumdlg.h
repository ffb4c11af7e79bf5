// CBrandInfoSumDlg (template 4343, "Brand info"): a modal list of the brands of a folder's
// drawings. Each row the caller gives is [full path, data-source name or error text, table
// names joined by ","]; the list shows the file name, its folder and the brand text
// "<name>(<tables>)". Main thread only.
#pragma once

#include <array>
#include <vector>

#include "platform/mfc/afxstr.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

class CBrandInfoSumDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4343;
  static constexpr int kList = 4521;

  using Row = std::array<CString, 3>;

  explicit CBrandInfoSumDlg(CWnd* parent = nullptr);

  std::vector<Row> rows;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  // The "Brand info" column of a row: empty without a name, else the name followed by
  // "(" tables ")" when there are tables.
  static CString BrandText(const Row& row);

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl list_;
};

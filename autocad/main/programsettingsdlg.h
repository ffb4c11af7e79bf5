// The configuration viewer (template 216, "Settings"): read-only, it lists the registry's
// server and client folders and every key of the server's and the client's main configuration
// files with its value (the file DSNs' password key with its value starred); the comment above
// the selected key shows below the list. A file that does not load adds nothing, not even its
// heading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

// The look and comment of one row.
struct CListItem {
  std::wstring comment;
  COLORREF textColor = 0;
  COLORREF backColor = 0;
  int bold = 0;
};

// A report list whose rows are drawn in the colours and weight of their CListItem.
class CColorListCtrl : public CListCtrl {
 public:
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);

 protected:
  DECLARE_MESSAGE_MAP()
};

class CAcadProgramSettings : public CDialog {
 public:
  static constexpr UINT kTemplateId = 216;
  static constexpr int kListId = 4188;
  static constexpr int kCommentId = 4042;

  CAcadProgramSettings(std::wstring serverDir, std::wstring clientDir, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  CColorListCtrl list;
  // The row data, in row order.
  const std::vector<std::unique_ptr<CListItem>>& items() const { return items_; }

 protected:
  afx_msg void OnItemChanged(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void AddRow(const std::wstring& name, const std::wstring& value, CListItem item);
  void AddFile(const wchar_t* heading, const std::wstring& path);

  std::wstring serverDir_;
  std::wstring clientDir_;
  std::vector<std::unique_ptr<CListItem>> items_;
};

namespace nw::plugin {
// QVSDISPCONF: the viewer over the plug-in's folders, modal, without parent.
void CmdDisplayConfiguration();
}  // namespace nw::plugin

/*
 * Shows rows prepared by the caller in a modal report list. The caller must fill the public rows
 * before DoModal, because the list is built once, while the dialog initialises. Each path is split
 * into file name and folder, and BrandText joins the other two parts for the last column.
 */
#include "autocad/branding/brandinfosumdlg.h"

#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"

namespace {

constexpr nw::ui::ControlTemplate kControls[] = {
    {CBrandInfoSumDlg::kList, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 7, 7, 440,
     180},
    {IDCANCEL, L"Button", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 397, 193, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CBrandInfoSumDlg::kTemplateId, L"Brand info",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           454,
                                           214,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CBrandInfoSumDlg>);

}  // namespace

BEGIN_MESSAGE_MAP(CBrandInfoSumDlg, CDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CBrandInfoSumDlg::OnKeepFocus)
END_MESSAGE_MAP()

CBrandInfoSumDlg::CBrandInfoSumDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CBrandInfoSumDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kList, list_); }

CString CBrandInfoSumDlg::BrandText(const Row& row) {
  // An error text uses the same slot as a name and comes without tables, so it is shown by itself.
  // A name "Norms" with tables "Roads,Walls" gives "Norms(Roads,Walls)".
  if (row[1].IsEmpty()) return CString();
  CString text = row[1];
  if (!row[2].IsEmpty()) text += L"(" + row[2] + L")";
  return text;
}

BOOL CBrandInfoSumDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which binds list_; columns cannot be inserted before that.
  CDialog::OnInitDialog();
  list_.InsertColumn(0, L"File", LVCFMT_LEFT, 150);
  list_.InsertColumn(1, L"Path", LVCFMT_LEFT, 250);
  list_.InsertColumn(2, L"Brand info", LVCFMT_LEFT, 250);
  list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (const Row& row : rows) {
    const CString file = GetPathFileName(row[0]);
    const CString folder = GetPathFolderOrEmpty(row[0]);
    // Inserting at the current count appends, which keeps the caller's order. A failed insertion
    // or text ends the filling and leaves the rows added so far.
    const int item = list_.InsertItem(list_.GetItemCount(), file.GetString());
    if (item < 0 || !list_.SetItemText(item, 1, folder.GetString()) ||
        !list_.SetItemText(item, 2, BrandText(row).GetString()))
      break;
  }
  return TRUE;
}

LRESULT CBrandInfoSumDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

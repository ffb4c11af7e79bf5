#include "autocad/branding/selectfeaturetables.h"
#include "platform/ui/templateregistry.h"

namespace {

constexpr nw::ui::ControlTemplate kControls[] = {
    {CSelectFeatureTables::kTableList, L"ListBox", L"",
     LBS_SORT | LBS_EXTENDEDSEL | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 7, 150, 140},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 165, 7, 60, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 165, 25, 60, 14},
    {CSelectFeatureTables::kSelectAll, L"Button", L"Select All", BS_PUSHBUTTON | WS_TABSTOP, 165, 50, 60, 14},
    {CSelectFeatureTables::kDeselectAll, L"Button", L"Deselect All", BS_PUSHBUTTON | WS_TABSTOP, 165, 68, 60, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CSelectFeatureTables::kTemplateId, L"Select Feature Tables",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           232,
                                           154,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

}  // namespace

BEGIN_MESSAGE_MAP(CSelectFeatureTables, CDialog)
ON_BN_CLICKED(CSelectFeatureTables::kSelectAll, &CSelectFeatureTables::OnSelectAll)
ON_BN_CLICKED(CSelectFeatureTables::kDeselectAll, &CSelectFeatureTables::OnDeselectAll)
END_MESSAGE_MAP()

CSelectFeatureTables::CSelectFeatureTables(CWnd* parent) : CDialog(kTemplate, parent) {}

void CSelectFeatureTables::SetTables(const CStringList& names) {
  offered_.RemoveAll();
  for (POSITION at = names.GetHeadPosition(); at != nullptr;) offered_.AddTail(names.GetNext(at));
}

void CSelectFeatureTables::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, kTableList, tableList_); }

BOOL CSelectFeatureTables::OnInitDialog() {
  CDialog::OnInitDialog();
  for (POSITION at = offered_.GetHeadPosition(); at != nullptr;) tableList_.AddString(offered_.GetNext(at));
  return TRUE;
}

void CSelectFeatureTables::OnSelectAll() { tableList_.SelItemRange(TRUE, 0, tableList_.GetCount() - 1); }

void CSelectFeatureTables::OnDeselectAll() { tableList_.SelItemRange(FALSE, 0, tableList_.GetCount() - 1); }

void CSelectFeatureTables::OnOK() {
  chosen_.RemoveAll();
  for (int row = 0; row < tableList_.GetCount(); ++row) {
    if (tableList_.GetSel(row) <= 0) continue;
    std::wstring text;
    tableList_.GetText(row, text);
    chosen_.AddHead(CString(text.c_str()));
  }
  CDialog::OnOK();
}

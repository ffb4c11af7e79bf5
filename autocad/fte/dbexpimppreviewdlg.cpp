#include "autocad/fte/dbexpimppreviewdlg.h"

#include <filesystem>
#include <memory>

#include "autocad/common/controlfont.h"
#include "autocad/fte/featuretableinterchange.h"
#include "platform/ui/acui.h"
#include "platform/ui/combobox.h"
#include "platform/ui/commctrl.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/featuretable.h"
#include "platform/win/pathresolve.h"

namespace {

using Dialog = CDbExpImpPlusPreviewDlg;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
constexpr const wchar_t* kFilter = L"CSV File [*.csv]|*.csv||";
constexpr int kColumnWidth = 70;
constexpr COLORREF kListText = RGB(0, 128, 128);
constexpr COLORREF kMicroStationFeatureText = RGB(0, 50, 100);
constexpr COLORREF kPathText = RGB(0, 50, 100);
constexpr COLORREF kCleanStatusText = RGB(0, 100, 0);
constexpr COLORREF kFaultyStatusText = RGB(200, 0, 0);

constexpr nw::ui::ControlTemplate kControls[] = {
    {4451, WC_STATICW, L"Database name :", 0, 7, 7, 60, 8},
    {Dialog::kTableNameEdit, WC_EDITW, L"", kEditStyle, 70, 5, 100, 12},
    {4452, WC_STATICW, L"Data format :", 0, 7, 22, 60, 8},
    {Dialog::kFormatList, WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, 20, 100, 60},
    {4453, WC_STATICW, L"Database version :", 0, 7, 37, 60, 8},
    {Dialog::kVersionEdit, WC_EDITW, L"", kEditStyle, 70, 35, 100, 12},
    {Dialog::kValidationLabel, WC_STATICW, L"Data validation", 0, 7, 52, 60, 8},
    {Dialog::kValidationStatus, WC_STATICW, L"", 0, 70, 52, 150, 8},
    {Dialog::kDetailsButton, WC_BUTTONW, L"Details", BS_PUSHBUTTON | WS_TABSTOP, 225, 50, 40, 12},
    {Dialog::kExportByLabel, WC_STATICW, L"Export by :", 0, 180, 7, 60, 8},
    {Dialog::kExportByEdit, WC_EDITW, L"", kEditStyle, 245, 5, 100, 12},
    {Dialog::kExportOnLabel, WC_STATICW, L"Export on :", 0, 180, 22, 60, 8},
    {Dialog::kExportOnEdit, WC_EDITW, L"", kEditStyle, 245, 20, 100, 12},
    {Dialog::kLastActionLabel, WC_STATICW, L"Last Action :", 0, 180, 37, 60, 8},
    {Dialog::kLastActionEdit, WC_EDITW, L"", kEditStyle, 245, 35, 100, 12},
    {Dialog::kLastDateLabel, WC_STATICW, L"Last Action Date :", 0, 180, 52, 60, 8},
    {Dialog::kLastDateEdit, WC_EDITW, L"", kEditStyle, 245, 50, 100, 12},
    {Dialog::kTabs, WC_TABCONTROLW, L"", WS_TABSTOP, 7, 68, 340, 14},
    {Dialog::kPreviewList, WC_LISTVIEWW, L"", LVS_REPORT | WS_BORDER | WS_TABSTOP, 7, 84, 340, 120},
    {Dialog::kActionButton, WC_BUTTONW, L"&Import Data", BS_PUSHBUTTON | WS_TABSTOP, 7, 228, 60, 14},
    {Dialog::kPathLabel, WC_STATICW, L"File Path:", 0, 7, 212, 40, 8},
    {Dialog::kPathEdit, WC_EDITW, L"", kEditStyle, 50, 210, 275, 12},
    {Dialog::kBrowseButton, WC_BUTTONW, L"...", BS_PUSHBUTTON | WS_TABSTOP, 330, 210, 17, 12},
    {IDCANCEL, WC_BUTTONW, L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 297, 228, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"CSV Import Utility",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 354, 249,
                                           kControls};
// The import of an empty interchange, as the template gallery shows the window.
std::unique_ptr<CDialog> TypicalWindow() {
  static FeatureTableInterchange empty;
  auto dialog = std::make_unique<Dialog>(Dialog::kImport);
  dialog->interchange = &empty;
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

// A cell as the preview shows it: blanks, then the double quotes at both ends, removed.
CString ShownCell(CString cell) {
  cell.Trim();
  cell.Trim(L'"');
  return cell;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDbExpImpPlusPreviewDlg, CResizableDlg)
  ON_BN_CLICKED(CDbExpImpPlusPreviewDlg::kBrowseButton, &CDbExpImpPlusPreviewDlg::OnBrowse)
  ON_BN_CLICKED(CDbExpImpPlusPreviewDlg::kActionButton, &CDbExpImpPlusPreviewDlg::OnImportExport)
  ON_BN_CLICKED(CDbExpImpPlusPreviewDlg::kDetailsButton, &CDbExpImpPlusPreviewDlg::OnDetails)
  ON_CBN_SELCHANGE(CDbExpImpPlusPreviewDlg::kFormatList, &CDbExpImpPlusPreviewDlg::OnDataFormatChanged)
  ON_NOTIFY(TCN_SELCHANGE, CDbExpImpPlusPreviewDlg::kTabs, &CDbExpImpPlusPreviewDlg::OnTabChanged)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDbExpImpPlusPreviewDlg::CDbExpImpPlusPreviewDlg(int dialogMode, CWnd* parent)
    : CResizableDlg(kTemplate, parent), mode(dialogMode) {
  SetupAnchors();
}

void CDbExpImpPlusPreviewDlg::SetupAnchors() {
  AddAnchor(kTabs, kAnchorStretchHorizontal | kAnchorStretchVertical);
  AddAnchor(kPreviewList, kAnchorStretchHorizontal | kAnchorStretchVertical);
  AddAnchor(kActionButton, kAnchorKeepHorizontal | kAnchorBottom);
  AddAnchor(kPathLabel, kAnchorKeepHorizontal | kAnchorBottom);
  AddAnchor(kPathEdit, kAnchorStretchHorizontal | kAnchorBottom);
  AddAnchor(kBrowseButton, kAnchorRight | kAnchorBottom);
  AddAnchor(IDCANCEL, kAnchorRight | kAnchorBottom);
}

std::vector<std::pair<const wchar_t*, InterchangeTable*>> CDbExpImpPlusPreviewDlg::Sections() const {
  if (interchange == nullptr) return {};
  FeatureTableInterchange& i = *interchange;
  return {{L"Features", &i.features},         {L"Layers", &i.layers},
          {L"LineTypes", &i.lineTypes},       {L"TextStyles", &i.textStyles},
          {L"DimensionStyles", &i.dimensionStyles}, {L"MLeaderStyles", &i.mleaderStyles},
          {L"Colors", &i.colors}};
}

std::vector<std::pair<const wchar_t*, InterchangeTable*>> CDbLayersStylesPreviewDlg::Sections() const {
  std::vector<std::pair<const wchar_t*, InterchangeTable*>> sections = CDbExpImpPlusPreviewDlg::Sections();
  if (sections.size() < 7) return {};
  return {sections.begin() + 1, sections.begin() + 6};
}

void CDbExpImpPlusPreviewDlg::Show(int id, bool shown) {
  if (CWnd* control = GetDlgItem(id)) control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CDbExpImpPlusPreviewDlg::InitialiseCommon() {
  CResizableDlg::OnInitDialog();
  tabs_.SubclassDlgItem(kTabs, this);
  SetBoldFont(tabs_, tabsFont_);
  list_.SubclassDlgItem(kPreviewList, this);
  list_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  const auto sections = Sections();
  for (std::size_t i = 0; i < sections.size(); ++i) tabs_.InsertItem(static_cast<int>(i), sections[i].first);
  const wchar_t* label = mode == kExport ? L"Export Data" : L"Import Data";
  SetDlgItemText(kActionButton, label);
  SetWindowText(label);
  if (CWnd* action = GetDlgItem(kActionButton)) action->EnableWindow(FALSE);
  if (auto* formats = dynamic_cast<CComboBox*>(GetDlgItem(kFormatList))) {
    formats->AddString(L"Microstation");
    formats->AddString(L"AutoCAD");
  }
}

BOOL CDbExpImpPlusPreviewDlg::OnInitDialog() {
  InitialiseCommon();
  auto* formats = dynamic_cast<CComboBox*>(GetDlgItem(kFormatList));
  if (mode == kExport) {
    if (formats) formats->SetCurSel(kAutoCADFormat);
    FillHeaderFields();
    Show(kValidationLabel, false);
    Show(kValidationStatus, false);
  } else {
    if (formats) formats->EnableWindow(FALSE);
    for (int id : {kExportByLabel, kExportByEdit, kExportOnLabel, kExportOnEdit, kLastActionLabel, kLastActionEdit,
                   kLastDateLabel, kLastDateEdit})
      Show(id, false);
  }
  Show(kDetailsButton, false);
  tabs_.SetCurSel(0);
  FillPreviewList(false);
  return TRUE;
}

BOOL CDbLayersStylesPreviewDlg::OnInitDialog() {
  InitialiseCommon();
  Show(kActionButton, false);
  if (auto* formats = dynamic_cast<CComboBox*>(GetDlgItem(kFormatList))) formats->SetCurSel(kAutoCADFormat);
  FillHeaderFields();
  SetWindowText(L"Preview Layers, Lineteypes and Styles ...");
  for (int id : {kValidationLabel, kValidationStatus, kDetailsButton, kActionButton, kBrowseButton, kPathEdit, kPathLabel})
    Show(id, false);
  tabs_.SetCurSel(0);
  FillPreviewList(false);
  return TRUE;
}

void CDbExpImpPlusPreviewDlg::FillHeaderFields() {
  if (interchange == nullptr) return;
  SetDlgItemText(kTableNameEdit, interchange->tableName.GetString());
  std::vector<CString> info;
  FeatureTableInterchange::QueryVersionInfo(interchange->tableName, info);
  if (info.size() < 5) return;
  const std::pair<int, std::size_t> fields[] = {
      {kExportByEdit, 0}, {kExportOnEdit, 1}, {kVersionEdit, 2}, {kLastActionEdit, 3}, {kLastDateEdit, 4}};
  for (const auto& [id, index] : fields) SetDlgItemText(id, info[index].GetString());
}

void CDbExpImpPlusPreviewDlg::FillPreviewList(bool keepColumns) {
  if (interchange == nullptr) return;
  list_.DeleteAllItems();
  if (!keepColumns)
    while (list_.DeleteColumn(0)) {
    }
  const auto sections = Sections();
  const int tab = tabs_.GetCurSel();
  if (tab < 0 || tab >= static_cast<int>(sections.size())) return;
  const InterchangeTable& section = *sections[static_cast<std::size_t>(tab)].second;
  const auto* formats = dynamic_cast<const CComboBox*>(GetDlgItem(kFormatList));
  const bool microStation = formats != nullptr && formats->GetCurSel() == kMicroStationFormat;
  list_.textColor = microStation && &section == &interchange->features ? kMicroStationFeatureText : kListText;
  if (!keepColumns)
    for (std::size_t c = 0; c < section.columnNames.size(); ++c)
      list_.InsertColumn(static_cast<int>(c), section.columnNames[c].GetString(), LVCFMT_LEFT, kColumnWidth);
  for (std::size_t r = 0; r < section.rows.size(); ++r) {
    const InterchangeTable::Row& row = section.rows[r];
    const int item = list_.InsertItem(static_cast<int>(r), row.empty() ? L"" : ShownCell(row[0]).GetString());
    for (std::size_t c = 1; c < section.columnNames.size() && c < row.size(); ++c)
      list_.SetItemText(item, static_cast<int>(c), ShownCell(row[c]).GetString());
  }
}

HBRUSH CDbExpImpPlusPreviewDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  const HBRUSH brush = CResizableDlg::OnCtlColor(dc, control, kind);
  switch (control != nullptr ? control->GetDlgCtrlID() : 0) {
    case kValidationStatus: dc->SetTextColor(report.IsEmpty() ? kCleanStatusText : kFaultyStatusText); break;
    case kPathLabel:
    case kPathEdit: dc->SetTextColor(kPathText); break;
    default: break;
  }
  return brush;
}

void CDbExpImpPlusPreviewDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  FillPreviewList(false);
  *result = 0;
}

void CDbExpImpPlusPreviewDlg::OnDataFormatChanged() {
  if (interchange == nullptr) return;
  const auto* formats = dynamic_cast<const CComboBox*>(GetDlgItem(kFormatList));
  const bool microStation = formats != nullptr && formats->GetCurSel() == kMicroStationFormat;
  interchange->Load(interchange->tableName, microStation);
  FillPreviewList(true);
}

void CDbExpImpPlusPreviewDlg::OnBrowse() {
  const bool exporting = mode == kExport;
  CFileDialog dialog(exporting ? FALSE : TRUE, L"csv", L"", OFN_HIDEREADONLY, kFilter, this);
  if (exporting) dialog.m_ofn.lpstrTitle = L"Export Feature Table to CSV";
  if (dialog.DoModal() != IDOK) return;
  path = dialog.GetPathName().c_str();
  SetDlgItemText(kPathEdit, path.GetString());
  CWnd* action = GetDlgItem(kActionButton);
  if (exporting) {
    if (action) action->EnableWindow(TRUE);
    return;
  }
  if (action) action->EnableWindow(FALSE);
  if (ReadImportFile()) DryRun();
}

bool CDbExpImpPlusPreviewDlg::ReadImportFile() {
  CString text;
  CFileException error(CFileException::fileNotFound, -1, path.GetString());
  const bool read = ReadTextFile(path, text, &error);
  if (!read) error.ReportError();
  // A second file replaces everything the first one put there, and one that does not read leaves
  // nothing: the dialog never imports another file than the one it shows.
  interchange->errorText.Empty();
  interchange->errorCount = 0;
  for (InterchangeTable* table : {&interchange->features, &interchange->layers, &interchange->lineTypes,
                                  &interchange->textStyles, &interchange->dimensionStyles, &interchange->mleaderStyles,
                                  &interchange->colors})
    table->ClearRows();
  if (read) {
    interchange->Parse(text);
  } else {
    interchange->tableName.Empty();
    interchange->tableVersion.Empty();
    ShowValidation(false, error.ErrorText());
  }
  if (CWnd* action = GetDlgItem(kActionButton)) action->EnableWindow(read ? TRUE : FALSE);
  tabs_.SetCurSel(0);
  FillPreviewList(false);
  SetDlgItemText(kTableNameEdit, interchange->tableName.GetString());
  if (auto* formats = dynamic_cast<CComboBox*>(GetDlgItem(kFormatList)))
    formats->SetCurSel(interchange->parsedMicroStation ? kMicroStationFormat : kAutoCADFormat);
  SetDlgItemText(kVersionEdit, interchange->tableVersion.GetString());
  return read;
}

void CDbExpImpPlusPreviewDlg::DryRun() {
  if (interchange->importTarget == nullptr) return;
  // The standards written are the target table's, whatever table the file came from.
  const bool clean = interchange->Import(interchange->importTarget->GetName(), *interchange->importTarget,
                                         interchange->importParentId, interchange->parsedMicroStation, true);
  ShowValidation(clean, interchange->errorText);
}

void CDbExpImpPlusPreviewDlg::ShowValidation(bool clean, const CString& why) {
  Show(kDetailsButton, !clean);
  SetDlgItemText(kValidationStatus, clean ? L"All OK. Ready to import." : L"There are errors. Please see details.");
  if (CWnd* action = GetDlgItem(kActionButton)) action->EnableWindow(clean ? TRUE : FALSE);
  report = clean ? CString() : why;
  Invalidate();
}

void CDbExpImpPlusPreviewDlg::OnImportExport() {
  std::error_code error;
  if (mode == kExport && std::filesystem::exists(nw::pathFromWide(path.GetString()), error)) {
    CString question;
    question.Format(L"Output file '%s' already exists. Do you want to overwrite it?", path.GetString());
    if (MessageBoxW(GetSafeHwnd(), question.GetString(), L"Normwright", MB_YESNO) != IDYES) return;
  }
  EndDialog(IDOK);
}

void CDbExpImpPlusPreviewDlg::OnDetails() { MessageBoxW(nullptr, report.GetString(), L"", MB_OK | MB_ICONERROR); }

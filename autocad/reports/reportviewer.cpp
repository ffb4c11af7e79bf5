/*
 * Shows the results of one report file as a page: a report summary, a list of drawings and, for
 * the selected drawing, its summary, layouts and detail tabs. LoadResults reads the file into
 * reportSpec_ and results_, FillFileList turns each result into a row, and selecting a row makes
 * OnFileSelectionChanged rebuild the rest of the page. Row numbers of the drawing list are used
 * directly as indexes into results_, so both must keep the same order. A viewer can load its file
 * before its window exists; OnInitDialog then shows what was loaded. The export commands hand the
 * viewer to handlers registered in a shared set of hooks.
 */
#include "autocad/reports/reportviewer.h"

#include <algorithm>
#include <memory>

#include "autocad/common/commandfailure.h"
#include "autocad/main/pluginstate.h"
#include "autocad/reports/reportstatsumdlg.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/reports/viewersummaries.h"
#include "autocad/scan/batchcertifydialog.h"
#include "autocad/scan/resultfile.h"
#include "autocad/scan/resultlevels.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/cad/acedads.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"

namespace {

using Viewer = CReportViewer;

constexpr DWORD kListStyle = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
constexpr DWORD kSummaryStyle = ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Viewer::kOptionsButton, L"Button", L"Options", BS_PUSHBUTTON | WS_TABSTOP, 5, 3, 50, 14},
    {Viewer::kExcelButton, L"Button", L"Export To Excel", BS_PUSHBUTTON | WS_TABSTOP, 60, 3, 70, 14},
    {Viewer::kHtmlButton, L"Button", L"Export to HTML", BS_PUSHBUTTON | WS_TABSTOP, 135, 3, 70, 14},
    {Viewer::kReportSummary, RICHEDIT_CLASSW, L"", kSummaryStyle, 5, 20, 399, 40},
    {Viewer::kFileList, L"SysListView32", L"", kListStyle, 5, 65, 100, 213},
    {Viewer::kFileSummary, RICHEDIT_CLASSW, L"", kSummaryStyle, 110, 65, 294, 50},
    {-1, L"Static", L"FILE OVERVIEW", SS_LEFT, 110, 118, 100, 8},
    {Viewer::kOverviewList, L"SysListView32", L"", kListStyle, 110, 128, 294, 50},
    {-1, L"Static", L"FILE DETAILS", SS_LEFT, 110, 181, 100, 8},
    {Viewer::kDetailTabs, L"SysTabControl32", L"", WS_TABSTOP, 110, 191, 294, 14},
    {Viewer::kDetailList, L"SysListView32", L"", kListStyle, 110, 206, 294, 72},
};
// A child window without caption or border, made to sit inside a host. OnSize relies on this when
// it takes distances from the window's outer corner as client positions.
constexpr nw::ui::DialogTemplate kTemplate{Viewer::kTemplateId, L"", WS_CHILD, 0, 0, 409, 298, kControls};
// An empty page, as the viewer opens before a result file is read, for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto viewer = std::make_unique<Viewer>(nullptr);
  if (!viewer->CreateModeless()) return nullptr;
  return viewer;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

constexpr const wchar_t* kTitle = L"Normwright";
// The statistics dialog stores its export folder under the same name but in another section, so
// the two folders are remembered separately.
constexpr const wchar_t* kWorkPathSection = L"ReportViewerDlg";
constexpr const wchar_t* kWorkPathName = L"ReportViewerDlg.WorkPath";
constexpr int kFileSelectionFlags = 264;

constexpr COLORREF kFileListBackground = RGB(192, 192, 192);

// Icon resources of the image lists, by image index.
constexpr int kStatusIcons[] = {206, 209, 239};
// The position in the table is the image index, so a new entry in the middle would shift the icons
// of the classes behind it. 4077 stands twice because indexes 1 and 2 share one icon; dropping one
// of them would move all later ones.
constexpr int kElementClassIcons[] = {4076, 4077, 4077, 4081, 4078, 4050, 4079, 4901, 4900, 4902, 239};

const nw::plugin::PluginSettings& Settings() { return nw::plugin::Plugin().settings; }

CWnd* MainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

// The lists allow several selected rows. The highest index wins: with rows 2 and 5 selected the
// result is 5, and with none it is -1.
int LastSelectedRow(const CListCtrl& list) {
  int last = -1;
  POSITION at = list.GetFirstSelectedItemPosition();
  while (at != nullptr) last = std::max(last, list.GetNextSelectedItem(at));
  return last;
}

CString Number(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

void DeleteAllColumns(CListCtrl& list) {
  // From last to first, since deleting a column renumbers those behind it.
  for (int column = list.GetHeaderCtrl()->GetItemCount() - 1; column >= 0; --column) list.DeleteColumn(column);
}

// Zero and negative counts both give the conforming icon.
int ImageForCount(int count) { return count > 0 ? Viewer::kImageErrors : Viewer::kImageConforming; }

// A negative image leaves TCIF_IMAGE out of the mask, so the control ignores iImage and the tab
// gets no icon.
void InsertTab(CTabCtrl& tabs, const wchar_t* text, int image) {
  TCITEM item;
  item.mask = TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0);
  item.pszText = const_cast<LPWSTR>(text);
  item.iImage = image;
  tabs.InsertItem(tabs.GetItemCount(), &item);
}

}  // namespace

CRepToolBar::CRepToolBar() : enabled(true) {}

ReportViewerCommandHandlers& ReportViewerCommandHooks() {
  // A local static is created at the first call, so handlers can be registered during start-up
  // whatever the order in which other globals are built. All viewers share this one set.
  static ReportViewerCommandHandlers handlers;
  return handlers;
}

// The Excel and HTML buttons and their menu entries lead to the same handlers, so a change to one
// of these handlers affects both ways in.
BEGIN_MESSAGE_MAP(CReportViewer, CDialog)
  ON_BN_CLICKED(CReportViewer::kOptionsButton, &CReportViewer::OnOptions)
  ON_BN_CLICKED(CReportViewer::kExcelButton, &CReportViewer::OnExportToExcel)
  ON_BN_CLICKED(CReportViewer::kHtmlButton, &CReportViewer::OnExportToHtml)
  ON_COMMAND(CReportViewer::kOpenReport, &CReportViewer::OnOpenReport)
  ON_COMMAND(CReportViewer::kOpenReportInNewTab, &CReportViewer::OnOpenReportInNewTab)
  ON_COMMAND(CReportViewer::kOverallStatistics, &CReportViewer::OnOverallStatistics)
  ON_COMMAND(CReportViewer::kBatchCertifyInfo, &CReportViewer::OnBatchCertifyInfo)
  ON_COMMAND(CReportViewer::kExportToExcel, &CReportViewer::OnExportToExcel)
  ON_COMMAND(CReportViewer::kExportToCsv, &CReportViewer::OnExportToCsv)
  ON_COMMAND(CReportViewer::kExportClientStandard, &CReportViewer::OnExportClientStandard)
  ON_COMMAND(CReportViewer::kExportToHtml, &CReportViewer::OnExportToHtml)
  ON_NOTIFY(LVN_ITEMCHANGED, CReportViewer::kFileList, &CReportViewer::OnFileSelectionChanged)
  ON_NOTIFY(TCN_SELCHANGING, CReportViewer::kDetailTabs, &CReportViewer::OnDetailTabChanging)
  ON_NOTIFY(TCN_SELCHANGE, CReportViewer::kDetailTabs, &CReportViewer::OnDetailTabChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CReportViewer::kDetailList, &CReportViewer::OnDetailSelectionChanged)
  ON_NOTIFY(NM_DBLCLK, CReportViewer::kDetailList, &CReportViewer::OnDetailDoubleClick)
  ON_WM_SIZE()
  ON_MESSAGE(WM_SETCURSOR, &CReportViewer::OnSetCursor)
END_MESSAGE_MAP()

CReportViewer::CReportViewer(CWnd* parent) : CDialog(kTemplate, parent) {}

// Loads without a refresh, as there is no window yet; OnInitDialog fills the page later. A
// constructor cannot return the failure, so the caller has to ask loadSucceeded().
CReportViewer::CReportViewer(const CString& resultFilePath) : CDialog(kTemplate, MainWindow()) {
  LoadResults(resultFilePath, false);
}

CReportViewer::~CReportViewer() = default;

// Worked out from the template alone, so no viewer window has to exist.
CSize CReportViewer::TemplateSize() {
  const RECT size = nw::ui::dialogUnitsToPixels(0, 0, kTemplate.cx, kTemplate.cy);
  return CSize(size.right, size.bottom);
}

// Attaches the lists and the tabs only. The two rich edit summaries are attached in OnInitDialog.
void CReportViewer::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kFileList, fileList_);
  DDX_Control(dx, kOverviewList, overviewList_);
  DDX_Control(dx, kDetailTabs, detailTabs_);
  DDX_Control(dx, kDetailList, detailList_);
}

// On success results_ is replaced as a whole, so pointers from GetSelectedResult must not be kept
// across this call. On failure the old results stay, but loadSucceeded_ turns false and the
// remembered file path and element handle are already cleared.
bool CReportViewer::LoadResults(const CString& path, bool refresh) {
  currentFilePath_.Empty();
  currentElementHandle_.Empty();
  CReportSpec spec;
  std::vector<FileReportResult> results;
  CString error;
  // Read into fresh records: a file that fails leaves the page as it was.
  if (!ReadReportResultFile(path, spec, results, error)) {
    loadSucceeded_ = false;
    // Results that were not read fail the command, whatever the viewer still shows.
    NoteCommandRefusalInBox(GetSafeHwnd(), error, MB_OK | MB_ICONERROR);
    return false;
  }
  resultFilePath_ = path;
  reportSpec_ = std::move(spec);
  results_ = std::move(results);
  loadSucceeded_ = true;
  // Before the window exists there is nothing to refresh. ResetView has to come first, because
  // FillFileList only adds rows.
  if (refresh && GetSafeHwnd() != nullptr) {
    ResetView();
    FillFileList();
  }
  return true;
}

void CReportViewer::BuildImageLists() {
  statusImages_.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 2);
  tabImages_.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 2);
  // Both lists get the same icons in the same order, so an image index means the same in either.
  for (const int icon : kStatusIcons) {
    AddInstalledIcon(&statusImages_, icon);
    AddInstalledIcon(&tabImages_, icon);
  }
  elementClassImages_.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 8);
  for (const int icon : kElementClassIcons) AddInstalledIcon(&elementClassImages_, icon);
}

BOOL CReportViewer::OnInitDialog() {
  // The base call runs DoDataExchange, so the list and tab members can be used only after it.
  CDialog::OnInitDialog();
  reportSummary_.SubclassDlgItem(kReportSummary, this);
  fileSummary_.SubclassDlgItem(kFileSummary, this);
  CHARFORMAT summaryColour;
  summaryColour.dwMask = CFM_COLOR;
  summaryColour.crTextColor = kReportSummaryTextColour;
  reportSummary_.SetDefaultCharFormat(summaryColour);

  statusBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR);
  statusBar_.SetIndicators(kStatusPanes, static_cast<int>(std::size(kStatusPanes)));
  statusBar_.SetPaneInfo(0, kStatusPanes[0], SBPS_NORMAL, 100);
  statusBar_.SetPaneInfo(1, kStatusPanes[1], SBPS_NORMAL, 100);
  // The third pane stretches over the width that the other two leave.
  statusBar_.SetPaneInfo(2, kStatusPanes[2], SBPS_STRETCH, 100);
  statusBar_.SetPaneText(0, L"Report");
  statusBar_.SetPaneText(1, L"----");
  statusBar_.SetPaneText(2, L"****");
  RECT client{};
  GetClientRect(&client);
  // A strip of 20 pixels at the bottom edge: a client area of 400 by 600 puts the bar at y 580
  // with a width of 395. OnSize uses the same distances, so change them together.
  statusBar_.MoveWindow(0, client.bottom - 20, client.right - 5, 18);

  fileList_.EnableToolTips(TRUE);
  // The new style is added to the current one, so bits that are already set stay set.
  for (CListCtrl* list : {static_cast<CListCtrl*>(&fileList_), &overviewList_, &detailList_})
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  fileList_.InsertColumn(0, L"File name", LVCFMT_LEFT, 145);
  // OnFileSelectionChanged writes its figures by column number, so a column that moves here has to
  // move there too.
  const std::pair<const wchar_t*, int> overviewColumns[] = {{L"Layout name", 80},      {L"Features", 70},
                                                            {L"Conformed", 70},        {L"Conformed Percent", 70},
                                                            {L"Error Count", 70},      {L"Watermark Status", 90}};
  for (int column = 0; column < static_cast<int>(std::size(overviewColumns)); ++column)
    overviewList_.InsertColumn(column, overviewColumns[column].first, LVCFMT_LEFT, overviewColumns[column].second);

  BuildImageLists();
  detailList_.SetImageList(&elementClassImages_, LVSIL_SMALL);
  fileList_.SetImageList(&statusImages_, LVSIL_SMALL);
  overviewList_.SetImageList(&statusImages_, LVSIL_SMALL);
  fileList_.SetBkColor(kFileListBackground);
  // The list and the text behind its items have separate background colours; with only the first
  // set, file names would stand on patches of another colour.
  fileList_.SetTextBkColor(kFileListBackground);
  // Comes last because it selects the first row, and the handler of that selection writes to the
  // lists, tabs and file summary prepared above.
  FillFileList();
  return TRUE;
}

// Empties the controls only. The loaded results, the column headers and the two summaries stay as
// they are.
void CReportViewer::ResetView() {
  if (GetSafeHwnd() == nullptr) return;
  fileList_.DeleteAllItems();
  overviewList_.DeleteAllItems();
  detailList_.DeleteAllItems();
  detailTabs_.DeleteAllItems();
  UpdateData(FALSE);
}

void CReportViewer::StreamSummary(CRichEditCtrl& control, const CString& rtf) {
  if (control.GetSafeHwnd() == nullptr) return;
  try {
    SummaryStream stream;
    // The control reads the document as bytes, so the text is converted to UTF-8 and ended with a
    // zero byte.
    stream.bytes = nw::toUtf8(rtf.str());
    stream.bytes.push_back('\0');
    EDITSTREAM editStream;
    // The cookie is the address of a local object. That works because StreamIn returns only after
    // the control has finished calling the callback.
    editStream.dwCookie = reinterpret_cast<DWORD_PTR>(&stream);
    editStream.pfnCallback = &ReportRtfStreamCallback;
    // The document replaces the whole summary, not only the caret's place.
    control.SetSel(0, -1);
    control.StreamIn(SF_RTF | SFF_SELECTION, editStream);
  } catch (const std::exception&) {
    // The summary keeps what it showed.
  }
}

void CReportViewer::ShowReportSummary() {
  // Covers the building of the text as well, which happens before StreamSummary and its own
  // handler are entered. A failure leaves the old summary in place.
  try {
    StreamSummary(reportSummary_, BuildReportSummaryRtf(reportSpec_));
  } catch (const std::exception&) {
  }
}

void CReportViewer::ShowFileSummary(FileReportResult& result) {
  // Set outside the try block, so the current file is right even when its summary cannot be built.
  currentFilePath_ = result.filePath;
  try {
    StreamSummary(fileSummary_, BuildFileSummaryRtf(result, reportSpec_.database));
  } catch (const std::exception&) {
  }
}

// Adds a row for each result without clearing first, so the list has to be empty on entry: a new
// window, or one after ResetView.
void CReportViewer::FillFileList() {
  if (GetSafeHwnd() == nullptr) return;
  ShowReportSummary();
  const bool errorOnNoBranding = Settings().errorOnNoBranding;
  bool brandingProblem = false;
  for (int i = 0; i < static_cast<int>(results_.size()); ++i) {
    FileReportResult& result = results_[static_cast<std::size_t>(i)];
    const CString name = GetPathTitle(result.filePath);
    // The totals are brought up to date before the branding check and the choice of icon read the
    // result.
    result.ComputeTotals();
    // Only notes that a problem exists, so the user gets one message at the end however many
    // drawings have it.
    if (HasBrandingProblem(result, errorOnNoBranding)) brandingProblem = true;
    fileList_.InsertItem(i, name, FileListImage(result, errorOnNoBranding));
    fileList_.SetItemToolTipText(i, 0, name);
  }
  // Setting the state raises LVN_ITEMCHANGED, and OnFileSelectionChanged then fills the rest of
  // the page. With no results nothing is selected and that part stays empty.
  if (fileList_.GetItemCount() > 0) fileList_.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  detailList_.ShowWindow(SW_SHOW);
  UpdateData(FALSE);
  const int mode = Settings().brandingMissingErrorMessage;
  // Shown after the page is filled. A mode of 0 or less turns the message off, and so does an
  // empty message text.
  if (brandingProblem && mode > 0) {
    const CString message = BrandingMissingMessage(mode, Settings().brandingMissingCustomMessage.c_str());
    if (!message.IsEmpty()) ::MessageBox(adsw_acadMainWnd(), message, kTitle, MB_OK | MB_ICONERROR);
  }
}

int CReportViewer::GetSelectedFileIndex() const {
  return fileList_.GetSafeHwnd() != nullptr ? LastSelectedRow(fileList_) : -1;
}

int CReportViewer::GetSelectedDetailRow() const {
  return detailList_.GetSafeHwnd() != nullptr ? LastSelectedRow(detailList_) : -1;
}

// Returns a pointer into results_, or null when no valid row is selected. Row i stands for
// results_[i] as FillFileList inserted it; sorting the list control would break that link.
FileReportResult* CReportViewer::GetSelectedResult() {
  const int index = GetSelectedFileIndex();
  if (index < 0 || index >= static_cast<int>(results_.size())) return nullptr;
  return &results_[static_cast<std::size_t>(index)];
}

void CReportViewer::OnFileSelectionChanged(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  // The notification also comes when a row loses its selection. If no row is selected at that
  // moment, the page keeps what it shows.
  const int row = GetSelectedFileIndex();
  if (row < 0) return;
  FileReportResult* file = GetSelectedResult();
  // Read before the tabs are deleted, since the selection is lost with them. It is a position, not
  // a title: with at least one layout, tab 2 is Naming Conventions for a file with one layout, but
  // the second layout for a file with more.
  const int rememberedTab = detailTabs_.GetCurSel();
  overviewList_.DeleteAllItems();
  detailTabs_.DeleteAllItems();
  detailList_.DeleteAllItems();
  DeleteAllColumns(detailList_);
  if (file == nullptr) {
    detailList_.ShowWindow(SW_SHOW);
    return;
  }
  currentFilePath_ = file->filePath;
  file->ComputeTotals();
  if (!file->layouts.empty()) {
    const LayoutResult& first = file->layouts.front();
    // Negative counts stand for tables that could not be read. Without the cut at zero they would
    // hide real errors: -1, 2, 0 and 3 give 5, not 4.
    const int faulty = std::max(first.faultyLayerCount, 0) + std::max(first.faultyLinetypeCount, 0) +
                       std::max(first.faultyTextStyleCount, 0) + std::max(first.faultyDimStyleCount, 0);
    InsertTab(detailTabs_, L"Global Settings Errors", ImageForCount(faulty));
  }
  // As the global settings tab exists only when there are layouts, layout i has row i in the
  // overview and tab i + 1 in the details.
  for (int i = 0; i < static_cast<int>(file->layouts.size()); ++i) {
    const LayoutResult& layout = file->layouts[static_cast<std::size_t>(i)];
    const int image = ImageForCount(static_cast<int>(layout.elementErrors.size()));
    overviewList_.InsertItem(i, layout.name, image);
    overviewList_.SetItemText(i, 1, Number(layout.entityCount));
    overviewList_.SetItemText(i, 2, Number(layout.conformingCount));
    CString percent;
    percent.Format(L"%.2f", RoundDownToDecimals(layout.ConformedPercent(), 2));
    overviewList_.SetItemText(i, 3, percent);
    // Derived from the two totals, so 120 elements with 117 conforming show 3. The row's icon
    // depends on the recorded elementErrors instead.
    overviewList_.SetItemText(i, 4, Number(layout.entityCount - layout.conformingCount));
    overviewList_.SetItemText(i, 5, layout.watermarks.empty() ? L"No" : L"Yes");
    InsertTab(detailTabs_, layout.name, image);
  }
  // Without a file name convention in the settings there is nothing to judge, so the tab gets no
  // icon at all.
  InsertTab(detailTabs_, L"Naming Conventions",
            Settings().conventionFileName.empty() ? -1 : (file->fileNameOk ? kImageConforming : kImageErrors));
  InsertTab(detailTabs_, L"Normwright Statistics", -1);
  InsertTab(detailTabs_, L"AutoCAD Statistics", -1);
  InsertTab(detailTabs_, L"Feature Summary", -1);
  InsertTab(detailTabs_, L"Custom Commands", ImageForCount(file->CountFailedCustomCommands()));
  InsertTab(detailTabs_, L"Open Pline", -1);
  // The optional tabs come last, so their absence does not move the tabs before them.
  if (!file->blockInfo.empty()) InsertTab(detailTabs_, L"Blocks", -1);
  if (!file->sysVarChecks.empty()) InsertTab(detailTabs_, L"AutoCAD System Variables", -1);
  if (rememberedTab >= 0) detailTabs_.SetCurSel(rememberedTab);
  // SetCurSel sends no TCN_SELCHANGE, so the handler is called by hand, with null arguments.
  // Without this call the detail list would stay empty.
  OnDetailTabChanged(nullptr, nullptr);
  detailList_.ShowWindow(SW_SHOW);
  UpdateData(FALSE);
  if (GetDlgItem(kFileSummary) != nullptr) ShowFileSummary(*file);
}

// FALSE lets the tab change go ahead; TRUE would hold the current tab.
void CReportViewer::OnDetailTabChanging(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = FALSE;
}

// Returns an empty string when no file is chosen, which the callers take as a cancel. The last
// folder is replaced only after a real choice.
CString CReportViewer::SelectReportFile() {
  std::wstring folder;
  nw::ui::LoadDialogData(kWorkPathSection, kWorkPathName, folder);
  resbuf* chosen = nullptr;
  if (acedGetFileNavDialog(L"Select Report File", folder.empty() ? nullptr : folder.c_str(), L"ccr",
                           L"ReportSettings::ReportBrowse", kFileSelectionFlags, &chosen) != RTNORM)
    return CString();
  // The name has to be copied before acutRelRb frees the result list.
  const CString file = chosen && chosen->restype == RTSTR && chosen->resval.rstring ? chosen->resval.rstring : L"";
  acutRelRb(chosen);
  if (!file.IsEmpty()) nw::ui::StoreDialogData(kWorkPathSection, kWorkPathName, (GetPathFolder(file) + L"\\").str());
  return file;
}

void CReportViewer::OnOpenReport() {
  const CString file = SelectReportFile();
  if (!file.IsEmpty()) LoadResults(file, true);
}

void CReportViewer::OnOpenReportInNewTab() {
  const CString file = SelectReportFile();
  if (file.IsEmpty()) return;
  auto viewer = std::make_unique<CReportViewer>(file);
  // LoadResults has already shown the error, so the new viewer is simply dropped. A viewer that
  // loaded passes its ownership on to AddReportViewerPage.
  if (!viewer->loadSucceeded()) return;
  AddReportViewerPage(std::move(viewer), GetPathFileName(file));
}

void CReportViewer::OnOverallStatistics() {
  CReportStatSumDlg dialog(nullptr);
  // The totals are computed anew from the loaded results at each opening, and before DoModal,
  // because the dialog builds its summary as it opens.
  dialog.ComputeStatistics(results_);
  dialog.DoModal();
}

void CReportViewer::OnBatchCertifyInfo() {
  try {
    CReportBatchCertifyResultDlg dialog(nullptr);
    dialog.SetResults(CollectBatchCertifyResults(results_));
    const auto& totals = ReportViewerCommandHooks().certificationTotals;
    // The summary is set only when a handler for the totals is registered; the list of results is
    // shown either way.
    if (totals) dialog.SetSummary(totals(*this));
    dialog.DoModal();
  } catch (const std::exception&) {
  }
}

// Like the other three export commands, this does nothing while no handler is registered.
void CReportViewer::OnExportToExcel() {
  if (const auto& handler = ReportViewerCommandHooks().exportToExcel) handler(*this);
}

void CReportViewer::OnExportToCsv() {
  if (const auto& handler = ReportViewerCommandHooks().exportToCsv) handler(*this);
}

void CReportViewer::OnExportClientStandard() {
  if (const auto& handler = ReportViewerCommandHooks().exportClientStandard) handler(*this);
}

void CReportViewer::OnExportToHtml() {
  if (const auto& handler = ReportViewerCommandHooks().exportToHtml) handler(*this);
}

void CReportViewer::OnOptions() {
  try {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kOpenReport, L"Open new report...");
    menu.AppendMenu(MF_STRING, kOpenReportInNewTab, L"Open report in new tab...");
    menu.AppendMenu(MF_STRING, kOverallStatistics, L"Display overall statistics");
    menu.AppendMenu(MF_STRING, kBatchCertifyInfo, L"Display batch certify info");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kExportToExcel, L"Export to Excel");
    menu.AppendMenu(MF_STRING, kExportToCsv, L"Export to CSV");
    menu.AppendMenu(MF_STRING, kExportClientStandard, L"Export(JWD)");
    menu.AppendMenu(MF_STRING, kExportToHtml, L"Export to HTML");
    RECT button{};
    // The menu is placed in screen coordinates, which GetWindowRect returns. It opens one pixel
    // below the button.
    if (CWnd* options = GetDlgItem(kOptionsButton)) options->GetWindowRect(&button);
    // The viewer is the menu's owner, so a choice comes back as a command message through the
    // message map and not as a return value here.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom + 1, this);
  } catch (const std::exception&) {
  }
}

void CReportViewer::OnSize(UINT type, int, int) {
  // Size messages can arrive before the controls are attached; there is nothing to place then.
  // Minimising and maximising are ignored as well.
  if (type != SIZE_RESTORED || fileList_.GetSafeHwnd() == nullptr) return;
  RECT page{};
  GetWindowRect(&page);
  const int pageWidth = page.right - page.left;
  const int pageHeight = page.bottom - page.top;
  // Keeps the top left corner and moves only the edges with an inset of 0 or more; -1 leaves an
  // edge where it is. On a page of 800 by 600, insets of 5 and 20 put the edges at 795 and 580, so
  // a control at 220, 400 becomes 575 wide and 180 high.
  const auto place = [&](int id, int rightInset, int bottomInset) {
    CWnd* control = GetDlgItem(id);
    if (control == nullptr) return;
    RECT rect{};
    control->GetWindowRect(&rect);
    const int left = rect.left - page.left;
    const int top = rect.top - page.top;
    const int right = rightInset >= 0 ? pageWidth - rightInset : rect.right - page.left;
    const int bottom = bottomInset >= 0 ? pageHeight - bottomInset : rect.bottom - page.top;
    // A page too small for a control leaves it empty, never turned inside out.
    control->MoveWindow(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
  };
  place(kReportSummary, 8, -1);
  place(kFileSummary, 5, -1);
  place(kOverviewList, 5, -1);
  // Details and file list end 20 pixels above the bottom edge, which leaves the strip for the
  // status bar.
  place(kDetailList, 5, 20);
  place(kDetailTabs, 5, 20);
  place(kFileList, -1, 20);
  if (statusBar_.GetSafeHwnd() != nullptr) {
    RECT bar{};
    statusBar_.GetWindowRect(&bar);
    const int left = bar.left - page.left;
    statusBar_.MoveWindow(left, pageHeight - 20, std::max(pageWidth - 5 - left, 0), 18);
  }
}

CString CReportViewer::StatusTextForWindow(const CWnd* window) const {
  // The null test has to come first, as the switch below asks the window for its id.
  if (window == nullptr || window == this) return L"Report";
  switch (window->GetDlgCtrlID()) {
    case kExportToExcel:
      return L"Export";
    case kOpenReport:
      return L"Open Report";
    case kOpenReportInNewTab:
      return L"Open Report in New Tab";
    default:
      return L"Report";
  }
}

// Windows passes the handle of the window under the cursor. Returning FALSE says that no cursor
// was set here, so the usual choice of cursor goes on.
LRESULT CReportViewer::OnSetCursor(WPARAM window, LPARAM) {
  if (statusBar_.GetSafeHwnd() != nullptr)
    statusBar_.SetPaneText(0, StatusTextForWindow(CWnd::FromHandle(reinterpret_cast<HWND>(window))));
  return FALSE;
}

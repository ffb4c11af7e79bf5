/*
 * Presents a finished report on two tab pages: a grid of all drawings against all checks, and a
 * file list beside the checks of the selected drawing. Grid and file list store each drawing's
 * index in results.dwgfiles as item data, and this index links the selection across tabs, the path
 * label and ResultOf. A double click finds its CheckResult through ResultOf and passes it to
 * Inspect, which opens the details window. Positions in a drawing's result list match the grid
 * columns, shifted by one for the file name, and the rows of the check list. Section titles are
 * drawn by DrawSectionBand in the gap above the grid, so it has to run again whenever the page or
 * the size changes.
 */
#include "autocad/reports/customreportresultsdlg.h"

#include <algorithm>
#include <cwchar>
#include <exception>

#include "autocad/common/controlfont.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/reports/customreportinspectdlg.h"
#include "autocad/reports/customreportsettingsdlg.h"
#include "autocad/reports/reportfilepicker.h"
#include "autocad/scan/customreportfiles.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using Dlg = CCustomReportResultsDlg;

constexpr int kSaveFlags = 257;
constexpr const wchar_t* kResultsWorkPath = L"CustomReportResultsDlg.WorkPath";
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLightGrey = 0xC8C8C8;
constexpr COLORREF kPaleGrey = 0xF0F0F0;
constexpr COLORREF kHeaderGrey = 0x595959;
// A COLORREF keeps blue in its highest colour byte, so 0xC00000 is blue 192 with no red or green.
constexpr COLORREF kDarkBlue = 0xC00000;
constexpr COLORREF kGrey = 0x808080;
constexpr int kSelectedFileFrame = 5715, kSelectedFileLabel = 5711, kDoubleClickHint = 5764;
constexpr int kFileColumnWidth = 300;
constexpr int kCheckColumnWidth = 150;
// A section header keeps a grid column of its own, just a thin strip, so that check k is found in
// column k + 1 whether or not headers come before it.
constexpr int kSectionColumnWidth = 2;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
// LVS_SINGLESEL lets SelectedRow stand for the whole selection. LVS_SHOWSELALWAYS keeps the row
// marked while another control has the focus.
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// The grid starts at 112 while the two lists of the other page start at 96. The 16 units between
// are the room for the section band, whose height DrawSectionBand takes from these two tops.
constexpr nw::ui::ControlTemplate kControls[] = {
    {5759, L"Static", L"Results file :", SS_RIGHT, 7, 7, 70, 8},
    {Dlg::kResultsFile, L"Static", L"", SS_LEFT, 80, 7, 431, 8},
    {5707, L"Static", L"Report name :", SS_RIGHT, 7, 19, 70, 8},
    {Dlg::kReportName, L"Static", L"", SS_LEFT, 80, 19, 431, 8},
    {5709, L"Static", L"Report date :", SS_RIGHT, 7, 31, 70, 8},
    {Dlg::kReportDate, L"Static", L"", SS_LEFT, 80, 31, 431, 8},
    {5761, L"Static", L"Input settings :", SS_RIGHT, 7, 43, 70, 8},
    {Dlg::kInputSettings, L"Static", L"", SS_LEFT, 80, 43, 431, 8},
    {Dlg::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 7, 57, 504, 245},
    {kSelectedFileFrame, L"Button", L"", BS_GROUPBOX, 13, 72, 492, 20},
    {kSelectedFileLabel, L"Static", L"Selected file name :", SS_RIGHT, 19, 80, 80, 8},
    {Dlg::kSelectedFile, L"Static", L"", SS_CENTER, 102, 80, 396, 8},
    {Dlg::kFileList, L"SysListView32", L"", kList, 13, 96, 150, 200},
    {Dlg::kCheckList, L"SysListView32", L"", kList, 170, 96, 335, 200},
    {Dlg::kGrid, L"SysListView32", L"", kList, 13, 112, 492, 184},
    {kDoubleClickHint, L"Static", L"Double click on result for more information", SS_RIGHT, 250, 306, 261, 8},
    {Dlg::kNotLoadedFiles, L"Static", L"Not loaded files", SS_LEFT | SS_NOTIFY, 7, 323, 60, 8},
    {Dlg::kNotLoadedModules, L"Static", L"Not loaded modules", SS_LEFT | SS_NOTIFY, 70, 323, 70, 8},
    {Dlg::kExportToExcel, L"Button", L"Export To Excel", kPush, 336, 319, 65, 14},
    {Dlg::kSave, L"Button", L"Save", kPush, 406, 319, 50, 14},
    {IDOK, L"Button", L"Close", kPush, 461, 319, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"Custom report results",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT, 0, 0,
                                           518, 340, kControls, L"MS Shell Dlg", 8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<Dlg>);

// A missing control gives an all-zero rectangle.
RECT RectOf(const CWnd& dialog, int id) {
  RECT rect{};
  if (const CWnd* control = dialog.GetDlgItem(id)) control->GetWindowRect(&rect);
  return rect;
}

int WidthOf(const CWnd& window) {
  RECT client{};
  window.GetClientRect(&client);
  return client.right - client.left;
}

// The row the list has selected; -1 when none.
int SelectedRow(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

void Warn(const wchar_t* text) { MessageBoxW(nullptr, text, L"Normwright", MB_OK | MB_ICONWARNING); }

// "name (in folder)", as the labels show a file.
CString FileInFolder(const CString& path) {
  return GetPathFileName(path) + L" (in " + GetPathFolderOrEmpty(path) + L")";
}

// Changes only the rows whose state differs, because each change sends LVN_ITEMCHANGED, and the
// handlers rewrite the path label or refill the check list. A wanted row of -1 clears the
// selection.
void SelectOnly(CListCtrl& list, int wanted) {
  for (int row = 0; row < list.GetItemCount(); ++row) {
    const UINT state = row == wanted ? LVIS_SELECTED | LVIS_FOCUSED : 0;
    if (list.GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED) != state)
      list.SetItemState(row, state, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

// Row numbers and drawing indexes differ once a drawing was not loaded: with the second of three
// missing, row 1 carries index 2. Returns -1 when no row has the data.
int RowWithData(const CListCtrl& list, DWORD_PTR data) {
  for (int row = 0; row < list.GetItemCount(); ++row)
    if (list.GetItemData(row) == data) return row;
  return -1;
}

// The list's header subclassed as an owner-drawn grey header with white bold Arial texts.
std::unique_ptr<CHeaderCtrlEx> MakeHeader(CListCtrl& list) {
  // The list is given a plain pointer to the drawer, so the caller has to keep the returned object
  // for as long as the list draws with it. The columns must exist already, because the colour
  // lists take their length from the column count. Font sizes are in tenths of a point: 80 is 8
  // points.
  auto header = std::make_unique<CHeaderCtrlEx>(list);
  list.SetHeaderDrawer(header.get());
  header->horizontalFontSize = 80;
  header->fontWeight = 700;
  header->faceName = L"Arial";
  header->firstVerticalColumn = -1;
  header->backColours.assign(static_cast<std::size_t>(list.columnCount()), kHeaderGrey);
  header->textColours.assign(static_cast<std::size_t>(list.columnCount()), kWhite);
  return header;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomReportResultsDlg, CDialog)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_PAINT()
ON_NOTIFY(TCN_SELCHANGE, CCustomReportResultsDlg::kTabs, &CCustomReportResultsDlg::OnTabChanged)
ON_NOTIFY(LVN_ITEMCHANGED, CCustomReportResultsDlg::kFileList, &CCustomReportResultsDlg::OnFileItemChanged)
ON_NOTIFY(LVN_ITEMCHANGED, CCustomReportResultsDlg::kGrid, &CCustomReportResultsDlg::OnGridItemChanged)
ON_NOTIFY(NM_DBLCLK, CCustomReportResultsDlg::kCheckList, &CCustomReportResultsDlg::OnCheckDoubleClick)
ON_NOTIFY(NM_DBLCLK, CCustomReportResultsDlg::kGrid, &CCustomReportResultsDlg::OnGridDoubleClick)
ON_NOTIFY(CSplitterControl::kNotifyMoved, CCustomReportResultsDlg::kSplitter, &CCustomReportResultsDlg::OnSplitterMoved)
ON_BN_CLICKED(CCustomReportResultsDlg::kSave, &CCustomReportResultsDlg::OnSave)
ON_BN_CLICKED(CCustomReportResultsDlg::kExportToExcel, &CCustomReportResultsDlg::OnExportToXls)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CCustomReportResultsDlg::OnKeepFocus)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CCustomReportResultsDlg::CCustomReportResultsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// The splitter is not bound here, since the template has no control for it; OnInitDialog creates
// it.
void CCustomReportResultsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kGrid, grid_);
  DDX_Control(dx, kFileList, files_);
  DDX_Control(dx, kCheckList, checks_);
  DDX_Control(dx, kNotLoadedFiles, notLoadedFiles_);
  DDX_Control(dx, kNotLoadedModules, notLoadedModules_);
  DDX_Control(dx, kTabs, tabs_);
}

BOOL CCustomReportResultsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The results have to be in place before the window is created: the sections and the grid's
  // columns are taken from them once, during this call.
  sections_ = FindCheckSections(results.checks);
  const RECT checkList = RectOf(*this, kCheckList);
  // A bar five pixels wide, ending two pixels to the left of the check list.
  splitter_.Create(WS_CHILD | WS_VISIBLE, RECT{checkList.left - 7, checkList.top, checkList.left - 2, checkList.bottom},
                   this, kSplitter);
  // These three need the splitter's window. The range is set from the lists as the template placed
  // them, before ApplySplitterPosition moves their inner edges up to the bar.
  RecordLayout();
  UpdateSplitterRange();
  ApplySplitterPosition();

  // The selected file's label belongs to neither page, so it serves both.
  pages_.AddControl(kAllFilesPage, &grid_);
  for (CWnd* control : {static_cast<CWnd*>(&files_), static_cast<CWnd*>(&checks_), static_cast<CWnd*>(&splitter_)})
    pages_.AddControl(kDetailsPage, control);
  tabs_.InsertItem(0, kAllFilesPage);
  tabs_.InsertItem(1, kDetailsPage);
  // Selecting from code sends no TCN_SELCHANGE, so OnTabChanged does not run and the page is shown
  // by the next call.
  tabs_.SetCurSel(0);
  pages_.ShowPage(kAllFilesPage);
  SetBoldFont(tabs_, tabsFont_, nullptr, 2);

  SetBoldFont(*GetDlgItem(kReportName), reportNameFont_, nullptr, 2);
  SetBoldFont(*GetDlgItem(kResultsFile), resultsFileFont_, nullptr, 2);
  SetBoldFont(*GetDlgItem(kDoubleClickHint), hintFont_);
  SetDlgItemText(kReportName, results.reportname);
  SetDlgItemText(kReportDate, results.reportdate);
  ShowResultsFile();
  SetDlgItemText(kInputSettings, FileInFolder(results.inputsettings));
  notLoadedFiles_.SetNotifyParent(true);
  notLoadedModules_.SetNotifyParent(true);

  // Columns come before rows, because the fill writes cell texts into columns that must exist.
  SetUpLists();
  FillAllFilesGrid();
  FillFileList();
  if (grid_.GetItemCount() > 0) SelectOnly(grid_, 0);
  // Called directly as well, so the label is blank when the grid has no row to select.
  ShowSelectedPath(grid_);
  return TRUE;
}

// Starts from an empty record, because it runs again after each splitter move. The next resize
// then works from where the user left the lists, not from the template's positions.
void CCustomReportResultsDlg::RecordLayout() {
  layout_.Clear();
  for (const int id : {kResultsFile, kInputSettings, kTabs}) layout_.AddControl(*this, id, 7);
  for (const int id : {kGrid, kCheckList}) layout_.AddControl(*this, id, 15);
  layout_.AddControl(*this, kFileList, 11);
  layout_.AddControl(*this, kSplitter, 10);
  for (const int id : {kNotLoadedFiles, kNotLoadedModules}) layout_.AddControl(*this, id, 9);
  for (const int id : {static_cast<int>(IDOK), kSave, kDoubleClickHint, kExportToExcel}) layout_.AddControl(*this, id, 12);
}

void CCustomReportResultsDlg::UpdateSplitterRange() {
  if (splitter_.GetSafeHwnd() == nullptr) return;
  // Keeps the bar 10 pixels from the file list's left edge and 20 from the check list's right
  // edge, so neither list can be dragged away to nothing. With edges at 20 and 760 it may move
  // from 30 to 740.
  splitter_.SetRange(RectOf(*this, kFileList).left + 10, RectOf(*this, kCheckList).right - 20);
}

// Moves only the inner edges of the two lists. With the bar from 300 to 305, the file list ends at
// 299 and the check list starts at 306.
void CCustomReportResultsDlg::ApplySplitterPosition() {
  if (splitter_.GetSafeHwnd() == nullptr) return;
  RECT bar{};
  splitter_.GetWindowRect(&bar);
  RECT fileList = RectOf(*this, kFileList);
  fileList.right = bar.left - 1;
  files_.MoveWindow(&fileList);
  // Measured after the move, so the single column follows the list's new width.
  files_.SetColumnWidth(0, WidthOf(files_));
  RECT checkList = RectOf(*this, kCheckList);
  checkList.left = bar.right + 1;
  checks_.MoveWindow(&checkList);
  RecordLayout();
  Invalidate();
}

void CCustomReportResultsDlg::SetUpLists() {
  const auto fullRow = [](CListCtrl& list, DWORD more) {
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | more);
  };
  grid_.evenRowColor = grid_.oddRowColor = grid_.defaultBackColor = kWhite;
  fullRow(grid_, 0);
  grid_.InsertColumn(0, L"File name", LVCFMT_LEFT, kFileColumnWidth);
  // Section headers are given columns too, untitled ones, as their titles appear in the band above
  // the grid. Skipping them would shift all later checks away from their results.
  for (std::size_t i = 0; i < results.checks.size(); ++i) {
    const CheckDefinition& check = results.checks[i];
    const int format = i == 0 ? LVCFMT_LEFT : LVCFMT_CENTER;
    grid_.InsertColumn(static_cast<int>(i) + 1, check.sectionheader ? L"" : check.title.GetString(), format,
                       check.sectionheader ? kSectionColumnWidth : kCheckColumnWidth);
  }

  files_.evenRowColor = files_.oddRowColor = kLightGrey;
  files_.defaultBackColor = kPaleGrey;
  fullRow(files_, 0);
  // As wide as the list, as the splitter leaves it: wider, it would scroll sideways under names
  // that fit.
  files_.InsertColumn(0, L"File name", LVCFMT_LEFT, WidthOf(files_));

  checks_.evenRowColor = checks_.oddRowColor = checks_.defaultBackColor = kPaleGrey;
  fullRow(checks_, LVS_EX_GRIDLINES);
  // Whole-number thirds: a client width of 334 gives 335 / 3 = 111 for each column.
  const int third = (WidthOf(checks_) + 1) / 3;
  checks_.InsertColumn(0, L"Check title", LVCFMT_LEFT, third);
  checks_.InsertColumn(1, L"Result", LVCFMT_CENTER, third);
  checks_.InsertColumn(2, L"Comment", LVCFMT_CENTER, third);

  // Comes last because MakeHeader counts the columns inserted above. The members keep the drawers
  // alive for the lists.
  gridHeader_ = MakeHeader(grid_);
  gridHeader_->verticalFontSize = 70;
  gridHeader_->notifyWindow = GetSafeHwnd();
  filesHeader_ = MakeHeader(files_);
  checksHeader_ = MakeHeader(checks_);
}

// Takes entry k of a drawing's results as the result of check k, so both lists have to keep the
// same order, headers included.
void CCustomReportResultsDlg::FillAllFilesGrid() {
  grid_.DeleteAllItems();
  grid_.columnBackColors.clear();
  for (std::size_t i = 0; i < results.dwgfiles.size(); ++i) {
    const CString& path = results.dwgfiles[i];
    if (results.notloadedfile.contains(path)) continue;
    const int row = grid_.InsertItem(grid_.GetItemCount(), GetPathFileName(path));
    // The index into dwgfiles is stored, not the row, since drawings that were not loaded are
    // skipped.
    grid_.SetItemData(row, i);
    grid_.columnBackColors[0] = kWhite;
    const auto found = results.mapresult.find(path);
    // A loaded drawing without results keeps its row, showing just the file name.
    if (found == results.mapresult.end()) continue;
    for (std::size_t k = 0; k < found->second.size(); ++k) {
      const CheckResult& result = found->second[k];
      const int column = static_cast<int>(k) + 1;
      // Background colours belong to a column, not a cell, so each drawing with results sets the
      // same ones again.
      grid_.columnBackColors[column] = result.sectionheader ? kLightGrey : kWhite;
      if (!result.sectionheader) grid_.SetItemText(row, column, result.checksuccess ? result.result : L"Error");
    }
  }
}

// Uses the same filter and order as the grid, so a drawing selected on one page can be found on
// the other.
void CCustomReportResultsDlg::FillFileList() {
  files_.DeleteAllItems();
  for (std::size_t i = 0; i < results.dwgfiles.size(); ++i) {
    if (results.notloadedfile.contains(results.dwgfiles[i])) continue;
    const int row = files_.InsertItem(files_.GetItemCount(), GetPathFileName(results.dwgfiles[i]));
    files_.SetItemData(row, i);
  }
}

void CCustomReportResultsDlg::ShowFileChecks() {
  const int selected = SelectedRow(files_);
  // With nothing selected, the checks of the last drawing stay on show.
  if (selected < 0) return;
  checks_.DeleteAllItems();
  checks_.boldRows.clear();
  const std::size_t drawing = files_.GetItemData(selected);
  if (drawing >= results.dwgfiles.size()) return;
  const auto found = results.mapresult.find(results.dwgfiles[drawing]);
  // Stands for a loaded drawing the report has no entry for. A double click on this row opens
  // nothing, because ResultOf finds no entry either.
  if (found == results.mapresult.end()) {
    const int row = checks_.InsertItem(0, L"");
    checks_.SetItemText(row, 1, L"File results not available");
    checks_.boldRows[row] = 1;
    return;
  }
  // Each entry gets a row, section headers included, so the row number is the entry's position.
  // OnCheckDoubleClick relies on this.
  for (const CheckResult& result : found->second) {
    const int row = checks_.InsertItem(checks_.GetItemCount(), result.name);
    if (result.sectionheader) {
      checks_.boldRows[row] = 1;
    } else if (result.checksuccess) {
      checks_.SetItemText(row, 1, result.result);
      checks_.SetItemText(row, 2, result.comment);
    } else {
      checks_.SetItemText(row, 1, L"Error processing");
    }
  }
}

void CCustomReportResultsDlg::ShowResultsFile() {
  SetDlgItemText(kResultsFile,
                 results.outputresults.IsEmpty() ? CString(L"results not saved in file") : FileInFolder(results.outputresults));
  // Save is offered only while the report has no file of its own, and a successful save disables
  // it.
  if (CWnd* save = GetDlgItem(kSave)) save->EnableWindow(results.outputresults.IsEmpty());
}

void CCustomReportResultsDlg::ShowSelectedPath(const CListCtrl& list) {
  // Blanked first, so no old path remains when nothing is selected.
  SetDlgItemText(kSelectedFile, L"");
  const int selected = SelectedRow(list);
  if (selected < 0) return;
  const std::size_t drawing = list.GetItemData(selected);
  if (drawing < results.dwgfiles.size()) SetDlgItemText(kSelectedFile, results.dwgfiles[drawing]);
}

// Reads the name from the tab itself. Without a selected tab the result is empty and matches
// neither page name.
CString CCustomReportResultsDlg::SelectedPage() const {
  const int selected = tabs_.GetCurSel();
  return selected < 0 ? CString() : CString(tabs_.itemText(selected).substr(0, 256));
}

void CCustomReportResultsDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  try {
    // TCN_SELCHANGE arrives after the change, so this is the page being entered. The selection is
    // carried over from the page being left, by drawing index; if nothing was selected there, the
    // new page keeps its own.
    const CString page = SelectedPage();
    if (page.CompareNoCase(kAllFilesPage) == 0) {
      const int selected = SelectedRow(files_);
      if (selected >= 0) SelectOnly(grid_, RowWithData(grid_, files_.GetItemData(selected)));
    } else if (page.CompareNoCase(kDetailsPage) == 0) {
      const int selected = SelectedRow(grid_);
      if (selected >= 0) SelectOnly(files_, RowWithData(files_, grid_.GetItemData(selected)));
    }
    pages_.ShowPage(page);
    DrawSectionBand();
  } catch (const std::exception&) {
    // The page stays as it was.
  }
}

void CCustomReportResultsDlg::OnGridItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // The notification also comes when a row loses its selection. Only a row gaining selection or
  // focus updates the label.
  if ((change->uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) != 0) ShowSelectedPath(grid_);
}

void CCustomReportResultsDlg::OnFileItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Ignoring rows that lose their selection avoids refilling the check list for the drawing being
  // left.
  if ((change->uNewState & (LVIS_SELECTED | LVIS_FOCUSED)) == 0) return;
  try {
    ShowSelectedPath(files_);
    ShowFileChecks();
  } catch (const std::exception&) {
    // The details stay as they were.
  }
}

// Takes an index into dwgfiles, not a row, and a position in that drawing's results. Null when
// either is out of range or the drawing has no results. The pointer leads into results.mapresult,
// so it holds only while that entry is unchanged.
const CheckResult* CCustomReportResultsDlg::ResultOf(int drawing, int position) const {
  if (drawing < 0 || drawing >= static_cast<int>(results.dwgfiles.size()) || position < 0) return nullptr;
  const auto found = results.mapresult.find(results.dwgfiles[static_cast<std::size_t>(drawing)]);
  if (found == results.mapresult.end() || position >= static_cast<int>(found->second.size())) return nullptr;
  return &found->second[static_cast<std::size_t>(position)];
}

void CCustomReportResultsDlg::OnGridDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  try {
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    const int column = click->iSubItem;
    const int selected = SelectedRow(grid_);
    // Column 0 is the file name and has no result to show. A click in column 3 asks for position
    // 2.
    if (column < 1 || column > static_cast<int>(results.checks.size()) || selected < 0) return;
    const int drawing = static_cast<int>(grid_.GetItemData(selected));
    if (const CheckResult* found = ResultOf(drawing, column - 1)) Inspect(drawing, *found);
  } catch (const std::exception&) {
    // Nothing opens.
  }
}

void CCustomReportResultsDlg::OnCheckDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  try {
    const int row = SelectedRow(checks_);
    const int file = SelectedRow(files_);
    if (row < 0 || file < 0) return;
    const int drawing = static_cast<int>(files_.GetItemData(file));
    // No shift by one here: the check list has a row, not a column, for each position.
    if (const CheckResult* found = ResultOf(drawing, row)) Inspect(drawing, *found);
  } catch (const std::exception&) {
    // Nothing opens.
  }
}

// Headers are told apart first, so they get their own wording. For the others an empty xmlresult
// means there is nothing to inspect, even when the list shows a result or comment.
void CCustomReportResultsDlg::Inspect(int drawing, const CheckResult& result) {
  if (result.sectionheader) {
    Warn(L"No additional information for section header.");
    return;
  }
  if (result.xmlresult.IsEmpty()) {
    Warn(L"There is no additional information for this check.");
    return;
  }
  OpenCustomReportInspectDialog(results.dwgfiles[static_cast<std::size_t>(drawing)], result);
}

void CCustomReportResultsDlg::OnSave() {
  try {
    const CString start = CCustomReportSettingsDlg::WorkFolder(kResultsWorkPath, L"");
    const std::vector<CString> chosen = AskReportFiles(L"Save Custom Report Results", start, L"crr",
                                                       L"CustomReportResults::ReportSave", kSaveFlags);
    if (chosen.empty()) return;
    nw::ui::StoreDialogData(CCustomReportSettingsDlg::kDialogName, kResultsWorkPath, start.str());
    // Set before ToTaggedText runs, so the text is built from a report that already names its
    // file.
    results.outputresults = chosen.front();
    CString error;
    if (!WriteCustomReportFile(results.outputresults, results.ToTaggedText(), error)) {
      // Back to unsaved, as it was before: Save stays enabled and the label still says that no
      // file was written.
      results.outputresults.Empty();
      AfxMessageBox(error.GetString(), MB_OK | MB_ICONEXCLAMATION);
      MessageBoxW(adsw_acadMainWnd(), L"Cannot save file.", L"Normwright", MB_OK | MB_ICONERROR);
      nw::ed::commandProcessor().noteFailed(error.GetString());
      return;
    }
    ShowResultsFile();
  } catch (const std::exception&) {
    // The results stay unsaved.
  }
}

void CCustomReportResultsDlg::DrawSectionBand() {
  // The band keeps a list of drawing operations, so the old ones go first. On the details page
  // that is all that happens, and the band disappears.
  band_.clearOps();
  if (SelectedPage().CompareNoCase(kAllFilesPage) != 0 || !gridHeader_) return;
  const RECT grid = RectOf(*this, kGrid);
  // Both pages share the check list's top, and the grid starts lower. The difference is the band's
  // height; with no room, nothing is drawn.
  const int top = RectOf(*this, kCheckList).top;
  const int height = grid.top - top;
  const CHeaderCtrl* header = grid_.GetHeaderCtrl();
  RECT last{};
  if (height <= 0 || !header->GetItemRect(header->GetItemCount() - 1, &last)) return;
  const int bandWidth = last.right;
  SCROLLINFO scroll{};
  scroll.cbSize = sizeof(scroll);
  grid_.GetScrollInfo(SB_HORZ, &scroll, SIF_RANGE | SIF_POS);
  const int range = scroll.nMax - scroll.nMin;
  // Turns the scroll position into pixels: a band 1200 wide at position 150 of a range of 600 is
  // shifted by 300. Multiplying first keeps the fraction that whole-number division would lose. A
  // range of 0 means no scrolling.
  const int offset = range > 0 ? bandWidth * scroll.nPos / range : 0;
  // The band is laid on the dialog from one pixel inside the grid's left edge: band x lands at
  // grid.left + x - offset, clipped to the grid's width.
  const int left = grid.left + 1;
  const int right = grid.right;
  const auto place = [&](int x) { return grid.left + x - offset; };
  band_.FillSolidRect(RECT{left, top + 1, right, top + 1 + height},
                      gridHeader_->backColours.empty() ? CHeaderCtrlEx::kDefaultBackColour
                                                       : gridHeader_->backColours.front());
  CPen white(PS_SOLID, 1, kWhite);
  band_.SelectObject(&white);
  // The grid header's own font: its height is in tenths of a point.
  LOGFONTW look{};
  look.lfHeight = gridHeader_->horizontalFontSize;
  look.lfWeight = gridHeader_->fontWeight;
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
  // always ends in a null.
  std::wcsncpy(look.lfFaceName, gridHeader_->faceName.c_str(), LF_FACESIZE - 1);
  CFont font;
  font.CreatePointFontIndirect(&look);
  band_.SelectObject(&font);
  band_.SetTextColor(kWhite);
  band_.SetBkMode(TRANSPARENT);
  for (const CheckSection& section : sections_) {
    RECT first{}, end{};
    // Entries count checks and columns start with the file name, hence the shift by one. A section
    // of entries 0 to 4 covers columns 1 to 5.
    if (!header->GetItemRect(section.firstEntry + 1, &first) || !header->GetItemRect(section.lastEntry + 1, &end))
      continue;
    // The divider runs through the middle of the section's first column: for a column from 300 to
    // 302, x is 301. It is drawn only while that point is inside the grid's visible width.
    const int x = (first.left + first.right) / 2;
    if (place(x) >= left && place(x) < right) {
      band_.MoveTo(place(x), top + 1);
      band_.LineTo(place(x), top + 1 + height);
    }
    // The title is centred between the divider and the section's right edge, after clipping to the
    // visible part, so it moves as the section scrolls. A section wholly out of view gives an
    // empty box and is skipped.
    RECT box{std::max(place(x), left), top + 1, std::min(place(end.right), right), top + 1 + height};
    if (box.left < box.right)
      band_.DrawText(section.title.str(), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // The font is local to this function, so it must not stay selected once it is destroyed.
  band_.SelectStockObject(SYSTEM_FONT);
}

void CCustomReportResultsDlg::OnPaint() { DrawSectionBand(); }

// One line per entry, its name and the reason. "None" stands in for an empty list, so the box is
// never blank.
void CCustomReportResultsDlg::ShowNotLoaded(int link) {
  const bool files = link == kNotLoadedFiles;
  CString text;
  for (const auto& [name, reason] : files ? results.notloadedfile : results.notloadedmodule)
    text += name + L" : " + reason + L"\r\n";
  AcadMultiLinesDlg list(this);
  list.title = files ? L"Not loaded files" : L"Not loaded modules";
  list.text = text.IsEmpty() ? CString(L"None") : text;
  list.DoModal();
}

HBRUSH CCustomReportResultsDlg::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  // The base class prepares the colours and the brush first; only the text colour is replaced
  // afterwards.
  const HBRUSH brush = CDialog::OnCtlColor(dc, control, kind);
  switch (control != nullptr ? control->GetDlgCtrlID() : 0) {
    case kReportName:
    case kResultsFile:
    case kSelectedFileLabel:
    case kSelectedFile: dc->SetTextColor(kDarkBlue); break;
    case kSelectedFileFrame: dc->SetTextColor(kGrey); break;
    default: break;
  }
  return brush;
}

BOOL CCustomReportResultsDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Has no entry in the message map. A wParam naming one of the two "Not loaded" labels opens its
  // list; whatever the wParam, the band is drawn again.
  if (message == kBandMessage) {
    if (wParam == static_cast<WPARAM>(kNotLoadedFiles) || wParam == static_cast<WPARAM>(kNotLoadedModules))
      ShowNotLoaded(static_cast<int>(wParam));
    DrawSectionBand();
    *result = 0;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CCustomReportResultsDlg::OnSplitterMoved(NMHDR*, LRESULT* result) {
  *result = 0;
  try {
    // The notification's own data is not needed, because the new place is read from the splitter
    // window.
    ApplySplitterPosition();
  } catch (const std::exception&) {
    acutPrintf(L"\nException in CCustomReportResultsDlg's DefWindowProc");
  }
}

void CCustomReportResultsDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the window is still being created, before there is a splitter or a
  // recorded layout.
  if (splitter_.GetSafeHwnd() == nullptr) return;
  // The order matters: the layout moves the controls, the range is taken from their new edges, the
  // lists then follow the bar, and the band is measured from the grid's final place.
  layout_.Apply(*this, false);
  UpdateSplitterRange();
  ApplySplitterPosition();
  pages_.ShowPage(SelectedPage());
  DrawSectionBand();
}

// EndDialog, which the base class would call, only hides a modeless dialog, so Close, Escape and
// the title bar's button all destroy the window instead.
void CCustomReportResultsDlg::OnOK() { DestroyWindow(); }
void CCustomReportResultsDlg::OnCancel() { DestroyWindow(); }
void CCustomReportResultsDlg::OnClose() { DestroyWindow(); }

// TRUE asks AutoCAD not to take the focus back to the drawing while the user works here.
LRESULT CCustomReportResultsDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

#include "autocad/reports/blockattviewer.h"

#include <exception>
#include <memory>

#include "autocad/common/commandfailure.h"
#include "autocad/common/controlfont.h"
#include "autocad/reports/reportfilepicker.h"
#include "autocad/reports/reportservices.h"
#include "autocad/reports/reportviewerframe.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialogdata.h"
#include "platform/ui/dialogpalette.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using Dlg = BlockAttReportViewerDlg;

constexpr int kOpenFileFlags = 264;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlockNameColor = 192;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kShown = WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL;
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

constexpr nw::ui::ControlTemplate kControls[] = {
    {Dlg::kOptions, L"Button", L"Options", kPush, 7, 7, 50, 14},
    {Dlg::kExportToExcel, L"Button", L"Export To Excel", kPush, 62, 7, 70, 14},
    {Dlg::kReportGroup, L"Button", L"Report", BS_GROUPBOX, 7, 25, 395, 62},
    {5496, L"Static", L"Settings", SS_LEFT, 13, 38, 45, 8},
    {Dlg::kSettingsEdit, L"Edit", L"", kShown, 60, 36, 336, 12},
    {5498, L"Static", L"Output", SS_LEFT, 13, 52, 45, 8},
    {Dlg::kOutputEdit, L"Edit", L"", kShown, 60, 50, 336, 12},
    {5502, L"Static", L"Processed on", SS_LEFT, 13, 66, 45, 8},
    {Dlg::kDateEdit, L"Edit", L"", kShown, 60, 64, 336, 12},
    {5495, L"Static", L"File", SS_LEFT, 7, 94, 20, 8},
    {Dlg::kFileFilter, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 30, 92, 372, 100},
    {Dlg::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 7, 110, 395, 14},
    {Dlg::kAttributeList, L"SysListView32", L"", kList, 7, 126, 395, 152},
    {Dlg::kBlockCountList, L"SysListView32", L"", kList, 7, 126, 395, 152},
    {Dlg::kHint, L"Static", L"Double click to focust to element in drawing", SS_LEFT, 7, 283, 250, 8},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"", WS_CHILD | DS_CONTROL | DS_SETFONT, 0, 0, 409, 298,
                                           kControls, L"MS Shell Dlg", 8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<BlockAttReportViewerDlg>);

// The row the list reports as selected last; -1 when none.
int LastSelectedRow(const CListCtrl& list) {
  int row = -1;
  POSITION position = list.GetFirstSelectedItemPosition();
  while (position != nullptr) row = list.GetNextSelectedItem(position);
  return row;
}

CString CountText(int count) {
  CString text;
  text.Format(L"%d", count);
  return text;
}

}  // namespace

BlockCounts CountBlockReferences(const BlockAttReportData& data) {
  BlockCounts counts;
  for (const auto& [path, rows] : data.rowsPerFile) {
    std::map<CString, BlockCountRecord>& blocks = counts[path];
    for (const BlockRefAttData& row : rows) {
      auto [found, created] = blocks.try_emplace(row.blockName);
      BlockCountRecord& record = found->second;
      if (created) {
        record.fileName = row.fileName;
        record.blockName = row.blockName;
      }
      if (!record.handles.try_emplace(row.handle, row.layoutName).second) continue;
      if (row.layoutName.CompareNoCase(L"Model") == 0)
        ++record.modelSpaceCount;
      else
        ++record.paperSpaceCount;
    }
  }
  return counts;
}

BEGIN_MESSAGE_MAP(BlockAttReportViewerDlg, CDialog)
ON_WM_SIZE()
ON_NOTIFY(TCN_SELCHANGE, BlockAttReportViewerDlg::kTabs, &BlockAttReportViewerDlg::OnTabChanged)
ON_NOTIFY(NM_DBLCLK, BlockAttReportViewerDlg::kAttributeList, &BlockAttReportViewerDlg::OnAttributeDoubleClick)
ON_NOTIFY(NM_DBLCLK, BlockAttReportViewerDlg::kBlockCountList, &BlockAttReportViewerDlg::OnBlockCountDoubleClick)
ON_CBN_SELCHANGE(BlockAttReportViewerDlg::kFileFilter, &BlockAttReportViewerDlg::OnFilterChanged)
ON_BN_CLICKED(BlockAttReportViewerDlg::kOptions, &BlockAttReportViewerDlg::OnOptions)
ON_BN_CLICKED(BlockAttReportViewerDlg::kExportToExcel, &BlockAttReportViewerDlg::OnExportToExcel)
ON_COMMAND(BlockAttReportViewerDlg::kExportMenuItem, &BlockAttReportViewerDlg::OnExportToExcel)
ON_COMMAND(BlockAttReportViewerDlg::kOpenResults, &BlockAttReportViewerDlg::OnOpenResults)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &BlockAttReportViewerDlg::OnKeepFocus)
END_MESSAGE_MAP()

BlockAttReportViewerDlg::BlockAttReportViewerDlg() : CDialog(kTemplate, CWnd::FromHandle(adsw_acadMainWnd())) {}

void BlockAttReportViewerDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kAttributeList, attributeList_);
  DDX_Control(dx, kBlockCountList, blockCountList_);
  DDX_Control(dx, kTabs, tabs_);
  DDX_Control(dx, kFileFilter, fileFilter_);
}

BOOL BlockAttReportViewerDlg::OnInitDialog() {
  SetDialogName(kDialogName);
  CDialog::OnInitDialog();
  layout_.AddControl(*this, kAttributeList, 15);
  layout_.AddControl(*this, kBlockCountList, 15);
  for (const int id : {kFileFilter, kSettingsEdit, kOutputEdit, kDateEdit, kReportGroup})
    layout_.AddControl(*this, id, 7);
  layout_.AddControl(*this, kHint, 9);
  tabs_.InsertItem(0, L"Attributes Overview");
  tabs_.InsertItem(1, L"Block Count Overview");
  tabs_.SetCurSel(0);
  SetUpList(attributeList_, attributeFont_,
            {{L"File name", 240}, {L"Layout name", 120}, {L"Block Name", 140}, {L"Attribute Name", 140},
             {L"Attribute Text", 140}, {L"Handle", 100}},
            2);
  SetUpList(blockCountList_, blockCountFont_,
            {{L"File name", 240}, {L"Block Name", 140}, {L"Total Count", 140}, {L"Model Space Count", 140},
             {L"Paper Space Count", 140}},
            1);
  if (CWnd* hint = GetDlgItem(kHint)) SetFontHeight(*hint, hintFont_, -11);
  ShowReport();
  return TRUE;
}

void BlockAttReportViewerDlg::SetUpList(CColoredListCtrl& list, CFont& font,
                                         std::initializer_list<std::pair<const wchar_t*, int>> columns,
                                         int blockNameColumn) {
  SetFontHeight(list, font, -10);
  list.DeleteAllItems();
  while (list.columnCount() > 0) list.DeleteColumn(0);
  int index = 0;
  for (const auto& [heading, width] : columns) list.InsertColumn(index++, heading, LVCFMT_LEFT, width);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list.evenRowColor = kWhite;
  list.oddRowColor = kWhite;
  list.columnTextColors[blockNameColumn] = kBlockNameColor;
}

void BlockAttReportViewerDlg::ShowReport() {
  SetDlgItemText(kSettingsEdit, data.settings.settingsFileName);
  SetDlgItemText(kOutputEdit, data.settings.outputFileName);
  SetDlgItemText(kDateEdit, data.dateTime);
  BuildBlockCounts();
  FillFileFilter();
  FillAttributeList(L"");
  FillBlockCountList(L"");
  ShowSelectedList();
}

void BlockAttReportViewerDlg::BuildBlockCounts() { blockCounts_ = CountBlockReferences(data); }

void BlockAttReportViewerDlg::FillFileFilter() {
  fileFilter_.ResetContent();
  fileFilter_.AddString(L"*");
  for (const CString& path : data.settings.filesToProcess) fileFilter_.AddString(path);
  fileFilter_.SetCurSel(0);
}

CString BlockAttReportViewerDlg::FileFilterText() const {
  const int selected = fileFilter_.GetCurSel();
  if (selected <= 0) return kAllFilesText;
  std::wstring text;
  fileFilter_.GetLBText(selected, text);
  return CString(text);
}

int BlockAttReportViewerDlg::AddHeadingRow(CColoredListCtrl& list, const CString& path) {
  const int row = list.InsertItem(list.GetItemCount(), path);
  list.SetItemData(row, 0);
  list.boldRows[row] = 1;
  return row;
}

void BlockAttReportViewerDlg::FillAttributeList(const CString& filter) {
  attributeList_.DeleteAllItems();
  attributeList_.boldRows.clear();
  for (const auto& [path, rows] : data.rowsPerFile) {
    if (!filter.IsEmpty() && filter.CompareNoCase(path) != 0) continue;
    AddHeadingRow(attributeList_, path);
    CString previousLayout;
    for (const BlockRefAttData& row : rows) {
      const int index = attributeList_.InsertItem(attributeList_.GetItemCount(), L"");
      if (row.layoutName.CompareNoCase(previousLayout) != 0) attributeList_.SetItemText(index, 1, row.layoutName);
      previousLayout = row.layoutName;
      attributeList_.SetItemText(index, 2, row.blockName);
      attributeList_.SetItemText(index, 3, row.attributeName);
      attributeList_.SetItemText(index, 4, row.isMissing ? CString(kMissingText) : row.attributeValue);
      attributeList_.SetItemText(index, 5, row.handle);
      attributeList_.SetItemData(index, reinterpret_cast<DWORD_PTR>(&row));
    }
  }
}

void BlockAttReportViewerDlg::FillBlockCountList(const CString& filter) {
  blockCountList_.DeleteAllItems();
  blockCountList_.boldRows.clear();
  for (const auto& [path, blocks] : blockCounts_) {
    if (!filter.IsEmpty() && filter.CompareNoCase(path) != 0) continue;
    AddHeadingRow(blockCountList_, path);
    for (const auto& [name, record] : blocks) {
      const int index = blockCountList_.InsertItem(blockCountList_.GetItemCount(), L"");
      blockCountList_.SetItemText(index, 1, name);
      blockCountList_.SetItemText(index, 2, CountText(record.modelSpaceCount + record.paperSpaceCount));
      if (record.modelSpaceCount > 0) blockCountList_.SetItemText(index, 3, CountText(record.modelSpaceCount));
      if (record.paperSpaceCount > 0) blockCountList_.SetItemText(index, 4, CountText(record.paperSpaceCount));
      blockCountList_.SetItemData(index, reinterpret_cast<DWORD_PTR>(&record));
    }
  }
}

void BlockAttReportViewerDlg::ShowSelectedList() {
  const bool attributes = tabs_.GetCurSel() == 0;
  attributeList_.ShowWindow(attributes ? SW_SHOW : SW_HIDE);
  blockCountList_.ShowWindow(attributes ? SW_HIDE : SW_SHOW);
}

void BlockAttReportViewerDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, true);
  if (tabs_.GetSafeHwnd() != nullptr) ShowSelectedList();
}

void BlockAttReportViewerDlg::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowSelectedList();
  if (result != nullptr) *result = 0;
}

void BlockAttReportViewerDlg::OnFilterChanged() {
  const int selected = fileFilter_.GetCurSel();
  std::wstring filter;
  if (selected > 0) fileFilter_.GetLBText(selected, filter);
  FillAttributeList(CString(filter));
  FillBlockCountList(CString(filter));
}

void BlockAttReportViewerDlg::OnAttributeDoubleClick(NMHDR*, LRESULT* result) {
  try {
    const int row = LastSelectedRow(attributeList_);
    const auto* shown = row < 0 ? nullptr : reinterpret_cast<const BlockRefAttData*>(attributeList_.GetItemData(row));
    if (shown != nullptr) {
      ActivateDocumentByPath(shown->fileName);
      OpenObjectDisplay(shown->fileName, {{shown->layoutName, {shown->handle}}}, CString(), 0);
    }
  } catch (const std::exception&) {
    // The double click shows nothing.
  }
  if (result != nullptr) *result = 0;
}

void BlockAttReportViewerDlg::OnBlockCountDoubleClick(NMHDR*, LRESULT* result) {
  try {
    const int row = LastSelectedRow(blockCountList_);
    const auto* shown = row < 0 ? nullptr : reinterpret_cast<const BlockCountRecord*>(blockCountList_.GetItemData(row));
    if (shown != nullptr) {
      LayoutHandleMap objects;
      for (const auto& [handle, layout] : shown->handles) objects[layout].push_back(handle);
      OpenObjectDisplay(shown->fileName, std::move(objects), CString(), 0);
    }
  } catch (const std::exception&) {
    // The double click shows nothing.
  }
  if (result != nullptr) *result = 0;
}

void BlockAttReportViewerDlg::OnOptions() {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kOpenResults, L"Open existing results...");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kExportMenuItem, L"Export to Excel");
  RECT button{};
  if (CWnd* options = GetDlgItem(kOptions)) options->GetWindowRect(&button);
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom + 1, this);
}

void BlockAttReportViewerDlg::OnOpenResults() {
  try {
    BlockAttReportData read;
    if (!AskAndReadBlockAttOutput(kDialogName, read)) return;
    data = std::move(read);
    ShowReport();
  } catch (const std::exception&) {
    // The viewer keeps its report.
  }
}

LRESULT BlockAttReportViewerDlg::OnKeepFocus(WPARAM, LPARAM) { return TRUE; }

bool AskAndReadBlockAttOutput(const wchar_t* dialogName, BlockAttReportData& data) {
  std::wstring start;
  nw::ui::LoadDialogData(dialogName, Dlg::kWorkPathKey, start);
  const std::vector<CString> chosen = AskReportFiles(L"Select Report File", CString(start), L"attout",
                                                     L"ReportSettings::ReportBrowse", kOpenFileFlags);
  if (chosen.empty()) return false;
  const CString& path = chosen.front();
  nw::ui::StoreDialogData(dialogName, Dlg::kWorkPathKey, FolderOfFile(path).str());
  CString text;
  if (ReadTextFile(path, text) && data.ReadTaggedText(text.str())) return true;
  CString message;
  message.Format(L"Error reading file %s.", path.GetString());
  // The results asked for were not shown.
  NoteCommandRefusalInBox(nullptr, message, MB_OK | MB_ICONERROR);
  return false;
}

BlockAttReportViewerDlg* OpenBlockAttReportViewer(const BlockAttReportData& data) {
  auto viewer = std::make_unique<BlockAttReportViewerDlg>();
  viewer->data = data;
  CReportViewerFrame* frame = ShowReportViewerFrame();
  if (frame == nullptr) return nullptr;
  BlockAttReportViewerDlg* shown = viewer.get();
  auto palette = std::make_unique<CDialogPalette>(viewer.release(), BlockAttReportViewerDlg::kTemplateId,
                                                  GetPathFileName(data.settings.outputFileName).GetString(), TRUE);
  return frame->AddOwnedPalette(std::move(palette)) ? shown : nullptr;
}

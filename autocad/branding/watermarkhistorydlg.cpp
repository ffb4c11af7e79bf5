/*
 * Shows a watermark's certification records in a modal window with two tab pages, and opens a full
 * text view or a graph from them. The caller fills the title, size, entries and record before
 * DoModal, because OnInitDialog reads them once to build columns, rows, tabs and heading values.
 * Both lists take their rows from entries in the same order, so a row number is also an index into
 * entries, and the double click relies on that. Changing tabs shows one list and hides the other.
 * ShowGraph filters the entries by status, reverses them and passes them to the graph dialog.
 */
#include "autocad/branding/watermarkhistorydlg.h"

#include <cwchar>

#include "autocad/branding/watermarkgraphdlg.h"
#include "autocad/branding/watermarkinfodlg.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxxrefs.h"
#include "autocad/common/certhistory.h"
#include "autocad/common/controlfont.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/common/taggedtext.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"

namespace {

using History = CAcadWatermarkHistoryDlg;

// The two titles also serve as page keys: OnTabChange passes the selected tab's text to ShowPage,
// which compares it with kBasicPage.
constexpr wchar_t kBasicPage[] = L"Basic Information";
constexpr wchar_t kChecksumPage[] = L"Checksum History";
// The index follows from the order in which OnInitDialog fills images_: icon 206 becomes 0 and
// icon 209 becomes 1. Swapping them there would swap the marks in the lists.
constexpr int kModifiedImage = 1;

// Both lists occupy the same rectangle (7, 49, 323 by 139), so ShowPage has to keep one of them
// hidden. The labels 5331 to 5333 have no named constants, and OnInitDialog repeats their numbers
// when it adds them to the layout.
constexpr nw::ui::ControlTemplate kControls[] = {
    {5333, L"Static", L"File:", SS_RIGHT, 8, 6, 100, 8},
    {5332, L"Static", L"Layout:", SS_RIGHT, 8, 16, 100, 8},
    {5331, L"Static", L"Current Watermark Checksum:", SS_RIGHT, 8, 26, 100, 8},
    {History::kFileValue, L"Static", L"", SS_LEFT, 110, 6, 220, 8},
    {History::kLayoutValue, L"Static", L"", SS_LEFT, 110, 16, 220, 8},
    {History::kChecksumValue, L"Static", L"", SS_LEFT, 110, 26, 220, 8},
    {History::kTabs, L"SysTabControl32", L"", WS_TABSTOP, 7, 37, 304, 13},
    {History::kBasicList, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 7, 49, 323, 139},
    {History::kChecksumList, L"SysListView32", L"", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 7, 49, 323,
     139},
    {History::kHint, L"Static", L"Double click on list row to get full information", SS_RIGHT, 150, 192, 180, 8},
    {History::kCheckErrorGraph, L"Button", L"Check/Error Graph", WS_TABSTOP, 7, 206, 80, 14},
    {History::kConformanceGraph, L"Button", L"Conformance Graph", WS_TABSTOP, 92, 206, 80, 14},
    {IDCANCEL, L"Button", L"Cancel", WS_TABSTOP, 280, 206, 50, 14},
};
// WS_THICKFRAME lets the user drag the border, which is what brings size changes to OnSize.
// DS_SETFONT is needed for the font name and size at the end to take effect.
constexpr nw::ui::DialogTemplate kTemplate{History::kTemplateId,
                                           L"Dialog",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT,
                                           0,
                                           0,
                                           337,
                                           227,
                                           kControls,
                                           L"MS Shell Dlg",
                                           8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<History>);

struct Column {
  const wchar_t* title;
  int format;
  int width;
};
// The first three columns are the same as in kChecksumColumns, because FillLists writes them for
// both lists in one loop. The other eight take basicValues in order, from column 3 (ACAD) to
// column 10 (Locked), so a new column needs its value at the matching place there.
constexpr Column kBasicColumns[] = {
    {L"Verify Date", LVCFMT_LEFT, 120}, {L"Computer", LVCFMT_LEFT, 120}, {L"User", LVCFMT_LEFT, 70},
    {L"ACAD", LVCFMT_LEFT, 100},        {L"NWX", LVCFMT_LEFT, 70},       {L"Check", LVCFMT_RIGHT, 70},
    {L"Error", LVCFMT_RIGHT, 70},       {L"Certify", LVCFMT_RIGHT, 70},  {L"Conform", LVCFMT_RIGHT, 70},
    {L"Status", LVCFMT_LEFT, 90},       {L"Locked", LVCFMT_LEFT, 70},
};
// Columns 3 to 7 take the five checksum words in this order. FillLists writes status and lock
// state to the fixed columns 8 and 9, so inserting a column means moving those numbers too.
constexpr Column kChecksumColumns[] = {
    {L"Verify Date", LVCFMT_LEFT, 120}, {L"Computer", LVCFMT_LEFT, 120}, {L"User", LVCFMT_LEFT, 70},
    {L"Model", LVCFMT_CENTER, 100},     {L"Paper", LVCFMT_CENTER, 100},  {L"Gen Sett", LVCFMT_CENTER, 100},
    {L"Blocks", LVCFMT_CENTER, 100},    {L"xRefs", LVCFMT_CENTER, 100},  {L"Status", LVCFMT_LEFT, 90},
    {L"Locked", LVCFMT_LEFT, 70},
};

// Text without a number at its start gives 0 instead of an error, so an empty timestamp is treated
// as second 0.
std::int64_t Seconds(const CString& text) { return static_cast<std::int64_t>(std::wcstoll(text.GetString(), nullptr, 10)); }

CString TimeText(const CString& timestamp) {
  const std::int64_t seconds = Seconds(timestamp);
  CString text;
  FormatAscTime(text, &seconds);
  return text;
}

CString Number(const wchar_t* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString Integer(const wchar_t* format, long long value) {
  CString text;
  text.Format(format, value);
  return text;
}

// The argument is taken by value, so the caller's string keeps its case.
CString Lower(CString text) {
  text.MakeLower();
  return text;
}

// The cast is unchecked, so id must name a list view. A missing control comes back as null, which
// OnInitDialog tests before it uses the lists.
CListCtrl* List(CWnd& dialog, int id) { return static_cast<CListCtrl*>(dialog.GetDlgItem(id)); }

// Has to run before FillLists, because a report list does not accept text for a column that does
// not exist. Report view draws its icons from the small image list, hence LVSIL_SMALL.
void AddColumns(CListCtrl& list, CFont& font, const Column* columns, std::size_t count, CImageList& images) {
  SetFontHeight(list, font, -10, L"Sans Serif");
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list.SetImageList(&images, LVSIL_SMALL);
  for (std::size_t i = 0; i < count; ++i)
    list.InsertColumn(static_cast<int>(i), columns[i].title, columns[i].format, columns[i].width);
}

// Pads the label on the left to 30 characters, so "Errors" gets 24 spaces and the colons line up
// in a fixed-width font. A longer label is printed whole and pushes its colon to the right.
CString Line(const wchar_t* label, const CString& value) {
  CString text;
  text.Format(L"%30s:%s\r\n", label, value.GetString());
  return text;
}

CString Line(const wchar_t* label, int value) {
  CString text;
  text.Format(L"%30s:%d\r\n", label, value);
  return text;
}

// Expects a fraction, not a percentage: 0.98765 becomes 98.765, is cut to 98.76 and prints as
// 98.76%. Formatting alone would round, and 0.99996 would read 100.00% although the level is below
// 1.
CString PercentLine(const wchar_t* label, double fraction) {
  CString text;
  text.Format(L"%30s:%5.2f%%\r\n", label, RoundDownToDecimals(fraction * 100.0, 2));
  return text;
}

}  // namespace

// Both lists send double clicks to one handler, which need not ask for the sender because row n
// stands for entries[n] in either list.
BEGIN_MESSAGE_MAP(CAcadWatermarkHistoryDlg, CDialog)
ON_BN_CLICKED(CAcadWatermarkHistoryDlg::kCheckErrorGraph, &CAcadWatermarkHistoryDlg::OnCheckErrorGraph)
ON_BN_CLICKED(CAcadWatermarkHistoryDlg::kConformanceGraph, &CAcadWatermarkHistoryDlg::OnConformanceGraph)
ON_NOTIFY(NM_DBLCLK, CAcadWatermarkHistoryDlg::kBasicList, &CAcadWatermarkHistoryDlg::OnRowDoubleClick)
ON_NOTIFY(NM_DBLCLK, CAcadWatermarkHistoryDlg::kChecksumList, &CAcadWatermarkHistoryDlg::OnRowDoubleClick)
ON_NOTIFY(TCN_SELCHANGE, CAcadWatermarkHistoryDlg::kTabs, &CAcadWatermarkHistoryDlg::OnTabChange)
ON_WM_SIZE()
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadWatermarkHistoryDlg::OnKeepFocus)
END_MESSAGE_MAP()

CAcadWatermarkHistoryDlg::CAcadWatermarkHistoryDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

// The order matters: columns, rows, layout, tabs, and the size last, when the layout already has
// its controls. If a list is missing, setup stops early, which also keeps FillLists from using a
// null pointer. Returning TRUE lets Windows set the initial focus.
BOOL CAcadWatermarkHistoryDlg::OnInitDialog() {
  SetPersistency(FALSE);
  CDialog::OnInitDialog();
  SetWindowText(title.GetString());
  // A matching checksum's conforming mark and a modified file's not-conforming one.
  images_.Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 2);
  for (const int icon : {206, 209}) AddInstalledIcon(&images_, icon);
  CListCtrl* basic = List(*this, kBasicList);
  CListCtrl* checksums = List(*this, kChecksumList);
  if (basic == nullptr || checksums == nullptr) return TRUE;
  AddColumns(*basic, basicFont_, kBasicColumns, std::size(kBasicColumns), images_);
  AddColumns(*checksums, checksumsFont_, kChecksumColumns, std::size(kChecksumColumns), images_);
  FillLists();

  for (int id : {kBasicList, kChecksumList}) layout_.AddControl(*this, id, 1 | 2 | 4 | 8);
  for (int id : {static_cast<int>(IDCANCEL), kHint}) layout_.AddControl(*this, id, 4 | 8);
  layout_.AddControl(*this, kTabs, 1 | 2);
  for (int id : {kCheckErrorGraph, kConformanceGraph}) layout_.AddControl(*this, id, 1 | 8);
  for (int id : {5331, 5332, 5333}) layout_.AddControl(*this, id, 1 | 0x20);
  for (int id : {kFileValue, kLayoutValue, kChecksumValue}) layout_.AddControl(*this, id, 0x10 | 4);

  if (auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs))) {
    tabs->InsertItem(0, kBasicPage);
    tabs->InsertItem(1, kChecksumPage);
    tabs->SetCurSel(0);
  }
  // SetCurSel sends no TCN_SELCHANGE, so OnTabChange does not run for the first page and it has to
  // be shown directly. Without this call neither list would be hidden.
  ShowPage(kBasicPage);

  CString file, layoutName;
  file.Format(L"'%s'", GetPathFileName(AcadGfxGetWorkingDatabaseFileName()).GetString());
  layoutName.Format(L"'%s'",
                    AcadGfxGetCurrentLayoutName(acdbHostApplicationServices()->workingDatabase()).GetString());
  // This is the checksum in the watermark's own record, while the rows show the file checksum
  // found at each verification.
  const ChecksumWords& words = record.checksum;
  CString checksum;
  checksum.Format(L"%u, %u, %u, %u, %u", words[0], words[1], words[2], words[3], words[4]);
  if (CWnd* item = GetDlgItem(kFileValue)) item->SetWindowText(file.GetString());
  if (CWnd* item = GetDlgItem(kLayoutValue)) item->SetWindowText(layoutName.GetString());
  if (CWnd* item = GetDlgItem(kChecksumValue)) item->SetWindowText(checksum.GetString());

  const bool sized = width != 0 && height != 0;
  // A change of size sends WM_SIZE, so OnSize may already arrange the controls here. The explicit
  // Apply below covers the case where the size stays the same.
  MoveWindow(100, 100, sized ? width : 500, sized ? height : 400);
  ShowWindow(SW_SHOW);
  layout_.Apply(*this, false);
  return TRUE;
}

// Clears both lists first, so a second call does not double the rows. The lists have no sort
// style, so row i stays entries[i]; sorting them would need another way for OnRowDoubleClick to
// find its record. Both controls must exist, as the pointers are not tested here.
void CAcadWatermarkHistoryDlg::FillLists() {
  CListCtrl* basic = List(*this, kBasicList);
  CListCtrl* checksums = List(*this, kChecksumList);
  basic->DeleteAllItems();
  checksums->DeleteAllItems();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CertHistoryRecord& entry = entries[i];
    const int row = static_cast<int>(i);
    const CString when = TimeText(entry.timestamp);
    const CString state = Lower(WatermarkStateText(entry.status));
    const CString locked = entry.dynlockedstatus != 0 ? L"yes" : L"no";
    for (CListCtrl* list : {basic, checksums}) {
      // The row must be inserted before its other columns can be set. A row inserted without an
      // image index shows image 0, the conforming mark.
      if (entry.status != 0)
        list->InsertItem(row, when.GetString(), kModifiedImage);
      else
        list->InsertItem(row, when.GetString());
      list->SetItemText(row, 1, entry.computername.GetString());
      list->SetItemText(row, 2, entry.username.GetString());
    }
    // The values follow kBasicColumns from ACAD on. Both levels are stored as fractions, so 0.5 is
    // shown as 50.00%.
    const CString basicValues[] = {entry.acadversion,
                                   entry.normwrightversion,
                                   Integer(L"%d", entry.checked),
                                   Integer(L"%d", entry.errors),
                                   Number(L"%5.2f%%", RoundDownToDecimals(entry.certlevel * 100.0, 2)),
                                   Number(L"%5.2f%%", RoundDownToDecimals(entry.conformancelevel * 100.0, 2)),
                                   state,
                                   locked};
    for (std::size_t c = 0; c < std::size(basicValues); ++c)
      basic->SetItemText(row, static_cast<int>(c) + 3, basicValues[c].GetString());
    // Word 0 goes to column 3 (Model) and word 4 to column 7 (xRefs). A sixth word would land in
    // the Status column and be overwritten just below.
    for (std::size_t w = 0; w < entry.filechecksum.size(); ++w)
      checksums->SetItemText(row, static_cast<int>(w) + 3, Integer(L"%u", entry.filechecksum[w]).GetString());
    checksums->SetItemText(row, 8, state.GetString());
    checksums->SetItemText(row, 9, locked.GetString());
  }
}

// The comparison is by content, since name is a std::wstring. A name other than kBasicPage selects
// the checksum page.
void CAcadWatermarkHistoryDlg::ShowPage(const std::wstring& name) {
  const bool basic = name == kBasicPage;
  if (CWnd* list = GetDlgItem(kBasicList)) list->ShowWindow(basic ? SW_SHOW : SW_HIDE);
  if (CWnd* list = GetDlgItem(kChecksumList)) list->ShowWindow(basic ? SW_HIDE : SW_SHOW);
}

// The page is found by the tab's text and not its index, so the tabs could change places without a
// change here. With no tab selected GetCurSel gives -1 and the visible page stays.
void CAcadWatermarkHistoryDlg::OnTabChange(NMHDR*, LRESULT* result) {
  *result = 0;
  const auto* tabs = static_cast<CTabCtrl*>(GetDlgItem(kTabs));
  if (tabs == nullptr || tabs->GetCurSel() < 0) return;
  ShowPage(tabs->itemText(tabs->GetCurSel()).substr(0, 256));
}

void CAcadWatermarkHistoryDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, false);
}

void CAcadWatermarkHistoryDlg::OnRowDoubleClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int row = reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem;
  // A double click outside the rows gives iItem -1. It has to be rejected before the cast to an
  // unsigned index, which would turn it into a huge number.
  if (row < 0 || row >= static_cast<int>(entries.size())) return;
  AcadMultiLineRichEditDlg details(CWnd::FromHandle(adsw_acadMainWnd()));
  details.title = L"Normwright";
  details.text = EntryDetails(entries[static_cast<std::size_t>(row)]);
  details.width = 450;
  details.height = 700;
  details.DoModal();
}

// Builds CRLF lines in sections parted by a rule of 65 equal signs: figures, exclusions, the
// checksum table and, where recorded, the xrefs. It reads nothing but the entry, so it works
// without a window.
CString CAcadWatermarkHistoryDlg::EntryDetails(const CertHistoryRecord& entry) {
  const CString rule = CString(std::wstring(65, L'=').c_str()) + L"\r\n";
  const std::wstring criteria = entry.excludecriteria.str();
  const std::wstring excluded = entry.excludedelements.str();
  auto tagged = [](const std::wstring& text, const wchar_t* tag) { return CString(GetTaggedValue(text, tag).c_str()); };
  CString text = Line(L"Verify Date", TimeText(entry.timestamp)) + Line(L"Computer Name", entry.computername) +
                 Line(L"User Name", entry.username) + Line(L"AutoCAD version", entry.acadversion) +
                 Line(L"Normwright version", entry.normwrightversion) + Line(L"Checked Items", entry.checked) +
                 Line(L"Errors", entry.errors) + PercentLine(L"Conformance Level", entry.conformancelevel) +
                 PercentLine(L"Certification Level", entry.certlevel) +
                 Line(L"Watermark status", entry.status != 0 ? L"Modified" : L"Ok") +
                 Line(L"Locked", entry.dynlockedstatus < 1 ? L"no" : L"yes") + rule +
                 Line(L"Exclude Layer Criteria", tagged(criteria, L"<ChecksumExcludeLayer>")) +
                 Line(L"Exclude Block Criteria", tagged(criteria, L"<ChecksumExcludeBlock>")) +
                 Line(L"Exclude xRef Criteria", tagged(criteria, L"<ChecksumExcludeXref>")) +
                 Line(L"Layers Excluded", tagged(excluded, L"<ChecksumLayersExcluded>")) +
                 Line(L"Blocks Excluded", tagged(excluded, L"<ChecksumBlocksExcluded>")) +
                 Line(L"xRefs Excluded", tagged(excluded, L"<ChecksumXrefsExcluded>")) +
                 Line(L"Excluded from checksum", entry.checksumexcludecount) + rule;
  CString heading;
  // The widths match the rows below: 10 for the file word, then 11 for the comma and the 10 places
  // of the watermark word. A 32-bit word has at most 10 digits (4294967295), so the columns stay
  // aligned.
  heading.Format(L"%30s:%10s%11s\r\n", L"CHECKSUM", L"FILE", L"WATERMARK");
  text += heading;
  // The labels follow the word order of both checksum arrays and columns 3 to 7 of
  // kChecksumColumns. Changing one order alone would put labels beside the wrong values.
  const wchar_t* parts[] = {L"Model Checksum", L"Paper Checksum", L"General Settings Checksum", L"Blocks Checksum",
                            L"xRefs Checksum"};
  for (std::size_t w = 0; w < 5; ++w) {
    CString line;
    line.Format(L"%30s:%10u,%10u\r\n", parts[w], entry.filechecksum[w], entry.checksum[w]);
    text += line;
  }
  if (entry.xrefinfofile.IsEmpty()) return text;
  text += rule;
  const std::vector<std::wstring> nodes = GetTaggedValues(entry.xrefinfofile.str(), L"xRefNode");
  if (!nodes.empty()) text += L"Following xRefs were included in file at the verfication time:\r\n";
  for (const std::wstring& node : nodes) {
    // The node's content is wrapped in its xRefNode tag again before it is parsed. A node that
    // yields no name is skipped.
    const XrefInfo xref = ParseXrefInfo(MakeTaggedValue(L"xRefNode", node).c_str());
    if (xref.name.IsEmpty()) continue;
    CString lines;
    lines.Format(L"%20s:%s\r\n%20s:%s\r\n%20s:%s\r\n%20s:%s\r\n", L"Name", xref.name.GetString(), L"Path",
                 xref.path.GetString(), L"Full path", xref.fullPath.GetString(), L"Last modified date",
                 xref.lastModTime.GetString());
    CString sums;
    sums.Format(L"%20s:%u,%u,%u,%u,%u\r\n\r\n", L"Checksum", xref.checksum[0], xref.checksum[1], xref.checksum[2],
                xref.checksum[3], xref.checksum[4]);
    text += lines + sums;
  }
  return text;
}

// Entries with status 0 become points and the others are just counted. Four entries with one
// modified give a message about 1 excluded point and then a graph of 3. Two entries with one
// modified leave a single point, so the function ends after the message.
void CAcadWatermarkHistoryDlg::ShowGraph(int mode) {
  std::vector<CertificationHistoryPoint> points;
  int excluded = 0;
  for (const CertHistoryRecord& entry : entries) {
    if (entry.status != 0) {
      ++excluded;
      continue;
    }
    CertificationHistoryPoint point;
    point.verifiedAt = Seconds(entry.timestamp);
    point.userName = entry.username;
    point.computerName = entry.computername;
    point.checkedCount = entry.checked;
    point.errorCount = entry.errors;
    point.conformanceLevel = entry.conformancelevel;
    point.certificationLevel = entry.certlevel;
    // The entries run from newest to oldest. Inserting at the front turns c, b, a into a, b, c, so
    // the graph receives the oldest point first.
    points.insert(points.begin(), point);
  }
  const bool tooFew = points.size() < 2;
  CString message;
  if (excluded > 0 || tooFew) {
    message.Format(L"There are %d points that are excluded from graph because\r\n", excluded);
    message += L"watermark status was not 'ok' at the time of verification.\r\n";
  }
  if (tooFew)
    message += L"There are not enough(at least 2) records with valid watermark status.\r\nGraph can not be displayed.\r\n";
  if (!message.IsEmpty()) MessageBoxW(nullptr, message.GetString(), L"Normwright", MB_OK | MB_ICONINFORMATION);
  if (tooFew) return;
  CWatermarkHistoryGraphDlg graph(nullptr);
  // The points must not be read after this move, which is why their number was tested above.
  graph.points = std::move(points);
  graph.displayMode = mode;
  graph.DoModal();
}

// The batch results window and the global-settings error dialog.
#include "autocad/batch/batchresultsdialog.h"

#include <exception>

#include "autocad/common/controlfont.h"
#include "autocad/common/messagedialogs.h"
#include "autocad/symbology/elementclassicon.h"
#include "platform/ui/acui.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/templateregistry.h"

namespace {

constexpr DWORD kReportList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
constexpr DWORD kFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;

constexpr nw::ui::ControlTemplate kResultsControls[] = {
    {CBatchConformResultsDialog::kTotals, L"Edit", L"", ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER, 7, 10,
     436, 81},
    {CBatchConformResultsDialog::kList, L"SysListView32", L"", kReportList, 7, 95, 436, 165},
    {IDCANCEL, L"Button", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 350, 270, 93, 16},
};
constexpr nw::ui::DialogTemplate kResultsTemplate{CBatchConformResultsDialog::kTemplateId,
                                                  L"Batch Conform Results",
                                                  kFrame,
                                                  0,
                                                  0,
                                                  450,
                                                  298,
                                                  kResultsControls,
                                                  L"MS Shell Dlg",
                                                  8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kResultsTemplate, nw::ui::windowAsOpened<CBatchConformResultsDialog>);

constexpr nw::ui::ControlTemplate kErrorControls[] = {
    {CBatchConformGlobSettErrorDialog::kList, L"SysListView32", L"", kReportList, 7, 10, 436, 250},
    {CBatchConformGlobSettErrorDialog::kHint, L"Static", L"Double click to see file details", SS_LEFT, 10, 265, 175, 7},
    {IDCANCEL, L"Button", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, 350, 270, 93, 16},
};
constexpr nw::ui::DialogTemplate kErrorTemplate{CBatchConformGlobSettErrorDialog::kTemplateId,
                                                L"Batch Conform Global Settings Errors",
                                                kFrame,
                                                0,
                                                0,
                                                450,
                                                298,
                                                kErrorControls,
                                                L"MS Shell Dlg",
                                                8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kErrorTemplate, nw::ui::windowAsOpened<CBatchConformGlobSettErrorDialog>);

constexpr int kStretchWidth = 0x07;
constexpr int kStretchBoth = 0x0F;
constexpr int kFollowCorner = 0x0C;
constexpr int kKeepBottomMargin = 0x09;

constexpr wchar_t kBullet[] = L"\u2022";

CString CountText(int count) {
  CString text;
  if (count >= 1) text.Format(L"%d", count);
  return text;
}

CString SaveFormatName(int version) {
  switch (version) {
    case 25: return L"2004 dwg file";
    case 27: return L"2007 dwg file";
    case 29: return L"2010 dwg file";
    case 31: return L"2013 dwg file";
    default: return L"";
  }
}

std::vector<std::unique_ptr<CBatchConformResultsDialog>>& KeptResults() {
  static std::vector<std::unique_ptr<CBatchConformResultsDialog>> windows;
  return windows;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBatchConformResultsDialog, CDialog)
  ON_WM_SIZE()
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CBatchConformResultsDialog::OnKeepFocus)
END_MESSAGE_MAP()

CBatchConformResultsDialog::CBatchConformResultsDialog() : CDialog(kResultsTemplate, nullptr) {}

int CBatchConformResultsDialog::SumResults(int kind) const {
  int total = 0;
  for (const BatchFileResult& result : results) {
    switch (kind) {
      case kSumElementsFixed: total += result.elementsFixed; break;
      case kSumElementsFailed: total += result.elementsFailed; break;
      case kSumLayersRemapped: total += result.layersRemapped; break;
      case kSumLayoutsCertified: total += result.layoutsCertified; break;
      case kSumResults: total += 1; break;
      case kSumBranded: total += result.branded; break;
      case kSumExceptions: total += result.exception != 0 ? 1 : 0; break;
      case kSumLayersFixed: total += result.layersFixed; break;
      case kSumLinetypesFixed: total += result.linetypesFixed; break;
      case kSumTextStylesFixed: total += result.textStylesFixed; break;
      case kSumDimStylesFixed: total += result.dimStylesFixed; break;
      case kSumMleaderStylesFixed: total += result.mleaderStylesFixed; break;
      default: return 0;
    }
  }
  return total;
}

CString CBatchConformResultsDialog::TotalsText() const {
  struct Pair {
    int leftKind;
    const wchar_t* leftLabel;
    int rightKind;
    const wchar_t* rightLabel;
  };
  const Pair pairs[] = {
      {kSumResults, L"files processed", kSumLayersFixed, L"fixed layers"},
      {kSumBranded, L"files branded", kSumLinetypesFixed, L"fixed linetypes"},
      {kSumLayersRemapped, L"remapped layers", kSumTextStylesFixed, L"fixed text styles"},
      {kSumElementsFixed, L"fixed objects", kSumDimStylesFixed, L"fixed dimension styles"},
      {kSumElementsFailed, L"invalid(faulty) objects", kSumMleaderStylesFixed, L"fixed mleader styles"},
  };
  CString text;
  for (const Pair& pair : pairs) {
    CString line;
    line.Format(L"%-3d %-40s %-3d %-40s\r\n", SumResults(pair.leftKind), pair.leftLabel, SumResults(pair.rightKind),
                pair.rightLabel);
    text += line;
  }
  CString line;
  line.Format(L"%-3d %-40s\r\n", SumResults(kSumLayoutsCertified), L"watermarks placed");
  text += line;
  line.Format(L"%-3d %-40s\r\n", SumResults(kSumExceptions), L"exceptions during processing");
  text += line;
  return text;
}

BOOL CBatchConformResultsDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  try {
    // The totals are padded into columns, so they are shown in a fixed-pitch face.
    totalsFont_.CreateFontW(-11, L"Courier New");
    if (CWnd* totals = GetDlgItem(kTotals)) totals->SetFont(&totalsFont_);
    SetDlgItemText(kTotals, TotalsText().GetString());
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
    if (list != nullptr) {
      SetFontHeight(*list, listFont_, -10);
      list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
      const std::pair<const wchar_t*, int> columns[] = {
          {L"File Name", 200},       {L"Branded", 70},          {L"Watermark", 70},        {L"Remap Layers", 100},
          {L"Fixed Objects", 100},   {L"Invalid Objects", 100}, {L"Exceptions", 70},       {L"Fixed Layers", 100},
          {L"Fixed Linetypes", 100}, {L"Fixed TxtStyles", 100}, {L"Fixed DimStyles", 100}, {L"Fixed Mleader Styles", 100},
          {L"File Save Format", 100}};
      int column = 0;
      for (const auto& [heading, width] : columns) {
        list->InsertColumn(column, heading, column == 0 ? LVCFMT_LEFT : LVCFMT_CENTER, width);
        ++column;
      }
      int row = 0;
      for (const BatchFileResult& result : results) {
        list->InsertItem(row, result.file.GetString());
        list->SetItemText(row, 1, result.branded >= 1 ? kBullet : L"");
        list->SetItemText(row, 2, result.layoutsCertified > 0 ? CountText(result.layoutsCertified).GetString()
                                                              : result.whyNotCertified.GetString());
        list->SetItemText(row, 3, CountText(result.layersRemapped).GetString());
        list->SetItemText(row, 4, CountText(result.elementsFixed).GetString());
        list->SetItemText(row, 5, CountText(result.elementsFailed).GetString());
        list->SetItemText(row, 6, result.exception != 0 ? kBullet : L"");
        list->SetItemText(row, 7, CountText(result.layersFixed).GetString());
        list->SetItemText(row, 8, CountText(result.linetypesFixed).GetString());
        list->SetItemText(row, 9, CountText(result.textStylesFixed).GetString());
        list->SetItemText(row, 10, CountText(result.dimStylesFixed).GetString());
        list->SetItemText(row, 11, CountText(result.mleaderStylesFixed).GetString());
        // What was written: an open document is left to its user to save, in a format of theirs.
        list->SetItemText(row, 12, saveInChosenFormat == 0      ? L""
                                   : result.savedVersion != 0 ? SaveFormatName(result.savedVersion).GetString()
                                                              : L"not saved by the run");
        ++row;
      }
    }
    layout_.AddControl(*this, kTotals, kStretchWidth);
    layout_.AddControl(*this, kList, kStretchBoth);
    layout_.AddControl(*this, IDCANCEL, kFollowCorner);
  } catch (const std::exception&) {
  }
  return TRUE;
}

void CBatchConformResultsDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, false);
}

void OpenBatchConformResults(std::unique_ptr<CBatchConformResultsDialog> dialog) {
  ReleaseClosedBatchResults();
  if (!dialog->Create(kResultsTemplate, nullptr)) return;
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->UpdateWindow();
  KeptResults().push_back(std::move(dialog));
}

const std::vector<std::unique_ptr<CBatchConformResultsDialog>>& BatchResultsWindows() { return KeptResults(); }

void ReleaseClosedBatchResults() {
  std::erase_if(KeptResults(), [](const auto& window) { return window->GetSafeHwnd() == nullptr; });
}

void ReleaseBatchResults() {
  for (const auto& window : KeptResults())
    if (window->GetSafeHwnd() != nullptr) window->DestroyWindow();
  KeptResults().clear();
}

BEGIN_MESSAGE_MAP(CBatchConformGlobSettErrorDialog, CDialog)
  ON_WM_SIZE()
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CBatchConformGlobSettErrorDialog::OnKeepFocus)
  ON_NOTIFY(NM_DBLCLK, kList, &CBatchConformGlobSettErrorDialog::OnListDoubleClick)
END_MESSAGE_MAP()

CBatchConformGlobSettErrorDialog::CBatchConformGlobSettErrorDialog(CWnd* parent) : CDialog(kErrorTemplate, parent) {}

BOOL CBatchConformGlobSettErrorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  try {
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
    if (list != nullptr) {
      SetFontHeight(*list, listFont_, -10);
      list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
      list->InsertColumn(0, L"File Name", LVCFMT_LEFT, 250);
      int column = 1;
      for (const wchar_t* heading : {L"Faulty Layers", L"Faulty Linetypes", L"Faulty TxtStyles", L"Faulty DimStyles"})
        list->InsertColumn(column++, heading, LVCFMT_CENTER, 120);
      list->InsertColumn(column, L"Faulty Mleader Styles", LVCFMT_CENTER, 150);
      // Icons 206 (no faulty setting) and 209 (some); 239 follows them.
      icons_.Create(16, 16, ILC_COLOR8 | ILC_MASK, 2, 2);
      for (const int icon : {206, 209, 239}) AddInstalledIcon(&icons_, icon);
      list->SetImageList(&icons_, LVSIL_SMALL);
      int row = 0;
      for (const GlobalSettingsErrorSummary& entry : entries) {
        const int counts[] = {entry.faultyLayerCount, entry.faultyLinetypeCount, entry.faultyTextStyleCount,
                              entry.faultyDimStyleCount, entry.faultyMleaderStyleCount};
        int sum = 0;
        for (int count : counts) sum += count;
        list->InsertItem(row, entry.filePath.GetString(), sum > 0 ? 1 : 0);
        for (int kind = 0; kind < 5; ++kind) {
          CString text;
          if (counts[kind] > 0) text.Format(L"%d", counts[kind]);
          list->SetItemText(row, kind + 1, text.GetString());
        }
        ++row;
      }
    }
    layout_.AddControl(*this, kList, kStretchBoth);
    layout_.AddControl(*this, IDCANCEL, kFollowCorner);
    layout_.AddControl(*this, kHint, kKeepBottomMargin);
    if (CWnd* hint = GetDlgItem(kHint)) SetFontHeight(*hint, hintFont_, -11);
  } catch (const std::exception&) {
  }
  return TRUE;
}

void CBatchConformGlobSettErrorDialog::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, false);
}

CString CBatchConformGlobSettErrorDialog::DetailsText(const GlobalSettingsErrorSummary& entry,
                                                      std::vector<std::pair<int, int>>& headings) {
  // Rich-edit positions count a CR LF pair as one character.
  auto position = [](const CString& text) {
    int pairs = 0;
    for (int at = text.Find(L"\r\n"); at >= 0; at = text.Find(L"\r\n", at + 2)) ++pairs;
    return text.GetLength() - pairs;
  };
  struct Section {
    int count;
    const std::vector<CString>* names;
    const wchar_t* heading;
  };
  const Section sections[] = {
      {entry.faultyLayerCount, &entry.faultyLayers, L"Faulty Layers : \r\n"},
      {entry.faultyLinetypeCount, &entry.faultyLinetypes, L"Faulty Line Types : \r\n"},
      {entry.faultyTextStyleCount, &entry.faultyTextStyles, L"Faulty Text Styles : \r\n"},
      {entry.faultyDimStyleCount, &entry.faultyDimStyles, L"Faulty Dimension Styles : \r\n"},
      {entry.faultyMleaderStyleCount, &entry.faultyMleaderStyles, L"Faulty MLeader Styles : \r\n"},
  };
  headings.clear();
  CString text = entry.filePath + L"\r\n\r\n";
  for (const Section& section : sections) {
    if (section.count <= 0) continue;
    const int start = position(text);
    text += section.heading;
    headings.emplace_back(start, position(text));
    for (const CString& name : *section.names) text += L"\t" + name + L"\r\n";
    text += L"\r\n";
  }
  return text;
}

void CBatchConformGlobSettErrorDialog::OnListDoubleClick(NMHDR*, LRESULT* result) {
  if (result != nullptr) *result = 0;
  try {
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
    if (list == nullptr) return;
    POSITION position = list->GetFirstSelectedItemPosition();
    const int row = position != nullptr ? list->GetNextSelectedItem(position) : -1;
    if (row < 0 || row >= static_cast<int>(entries.size())) return;
    std::vector<std::pair<int, int>> headings;
    AcadMultiLineRichEditDlg details(this);
    details.text = DetailsText(entries[static_cast<std::size_t>(row)], headings);
    for (const auto& [start, end] : headings) details.runs.push_back(MakeBoldTextRun(start, end, false));
    details.title = L"Normwright";
    details.DoModal();
  } catch (const std::exception&) {
  }
}

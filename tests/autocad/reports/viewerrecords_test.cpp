// What the report viewer computes from the loaded results without a window: the display orders,
// the overall statistics, the tooltip keys, the global-settings detail text, the RTF summaries
// (read back through the rich edit control's RTF reader) and their chunked stream.
#include <gtest/gtest.h>

#include <optional>

#include "autocad/reports/reportstatistics.h"
#include "autocad/reports/resultorders.h"
#include "autocad/reports/tooltiplistctrl.h"
#include "autocad/reports/viewernavigation.h"
#include "autocad/reports/viewersummaries.h"
#include "platform/ui/richedit.h"
#include "platform/win/codepage.h"

namespace {

// Checks the viewer's calculations on hand-made results, from plain data up to formatted text.
// Small builders such as Entry(), OkDrawing() and SummaryDrawing() make the input, and each test
// changes the few fields it is about. The order and statistics tests compare rows and sums
// directly. The summary tests turn the RTF back into text or format runs and look at what a user
// would see, not at the RTF codes. The last test follows the bytes through the stream callback
// into a real rich edit control.
FeatureSummaryEntry Entry(bool matched, int count, const wchar_t* name) {
  FeatureSummaryEntry entry;
  entry.matched = matched ? 1 : 0;
  entry.elementCount = count;
  entry.featureName = name;
  return entry;
}

std::vector<CString> Names(const std::vector<FeatureSummaryEntry>& entries) {
  std::vector<CString> names;
  for (const auto& entry : entries) names.push_back(entry.featureName);
  return names;
}

TEST(ResultOrders, FeatureSummaryPutsMatchedFirstThenLargerCounts) {
  struct Case {
    std::vector<FeatureSummaryEntry> entries;
    std::vector<CString> expected;
  } cases[] = {
      {{Entry(false, 5, L"u5"), Entry(true, 2, L"m2"), Entry(true, 7, L"m7")}, {L"m7", L"m2", L"u5"}},
      // Equal entries: the later one comes first, as the viewer's swap leaves them.
      {{Entry(true, 3, L"first"), Entry(true, 3, L"second"), Entry(true, 5, L"m5")}, {L"m5", L"second", L"first"}},
      {{Entry(false, 100, L"u100"), Entry(true, 1, L"m1")}, {L"m1", L"u100"}},
  };
  // The cases are taken by plain reference because the sort works in place. In the second one the
  // first entry changes places with m5, which puts it behind its equal.
  for (auto& c : cases) {
    SortFeatureSummaryEntries(c.entries);
    EXPECT_EQ(Names(c.entries), c.expected);
  }
}

TEST(ResultOrders, BlocksBySizeAndSystemVariablesFailedFirst) {
  std::map<CString, BlockStatRecord> blocks;
  for (const auto& [name, size] : std::vector<std::pair<const wchar_t*, int>>{{L"A", 10}, {L"B", 4096}, {L"C", 1025}})
  {
    BlockStatRecord block;
    block.name = name;
    block.blockSize = size;
    blocks[name] = block;
  }
  // The map hands the blocks over as A, B, C, so the result B, C, A can only come from the sizes.
  const std::vector<BlockStatRecord> rows = GetBlockStatsBySize(blocks);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, L"B");
  EXPECT_EQ(rows[1].name, L"C");
  EXPECT_EQ(rows[2].name, L"A");
  // 4096 bytes are exactly 4 KB and stay 4, while 1025 become 2 and 10 become 1. The exact
  // multiple shows that the size is rounded up and not simply raised by one.
  EXPECT_EQ(BlockSizeInKilobytes(rows[0]), 4);
  EXPECT_EQ(BlockSizeInKilobytes(rows[1]), 2) << "rounded up";
  EXPECT_EQ(BlockSizeInKilobytes(rows[2]), 1);

  std::vector<SysVarCheckResult> checks(4);
  const std::pair<const wchar_t*, bool> values[] = {{L"b", true}, {L"Z", false}, {L"a", true}, {L"A", false}};
  for (std::size_t i = 0; i < checks.size(); ++i) {
    checks[i].variableName = values[i].first;
    checks[i].checkResult = values[i].second;
  }
  // The failed Z and A come out as A, Z, and after them the passed b and a as a, b.
  SortSysVarCheckResults(checks);
  std::vector<CString> order;
  for (const auto& check : checks) order.push_back(check.variableName);
  EXPECT_EQ(order, (std::vector<CString>{L"A", L"Z", L"a", L"b"})) << "failed first, ordinal names";
}

// `conformed` must not be above `elements`. The second layout has the same fixed numbers in each
// drawing, 10 elements that all conform, so each good drawing adds 10 to both totals beyond its
// arguments.
FileReportResult OkDrawing(int layers, int elements, int conformed) {
  FileReportResult result;
  LayoutResult model;
  model.name = L"Model";
  model.faultyLayerCount = layers;
  model.faultyLinetypeCount = 1;
  model.faultyTextStyleCount = -1;  // unreadable: adds nothing
  model.entityCount = elements;
  model.conformingCount = conformed;
  LayoutResult sheet;
  sheet.name = L"Sheet";
  sheet.faultyLayerCount = 50;  // only the first layout's settings count
  sheet.entityCount = 10;
  sheet.conformingCount = 10;
  result.layouts = {model, sheet};
  // The numeric classes are given out of order, 3 before 0, so that the order of the statistics
  // rows can be told from the order of the input.
  result.ncadClassCounts = {{3, 2}, {0, 1}};
  result.acadClassCounts = {{L"AcDbLine", 4}, {L"AcDbText", 2}};
  return result;
}

TEST(ReportStatistics, SumsOkDrawingsAndCountsFailuresByStatus) {
  FileReportResult missing;
  missing.status = 3;
  // The failed drawing carries real layouts with figures of its own, so adding it by mistake would
  // change the totals.
  missing.layouts = OkDrawing(9, 9, 9).layouts;  // a failed drawing adds nothing
  FileReportResult unbranded;
  unbranded.status = 5;
  FileReportResult notFound;
  notFound.status = 1;
  FileReportResult second = OkDrawing(1, 5, 5);
  // Replaces the class counts so that the two drawings share no class, and gives two classes the
  // same count to bring out the order of ties.
  second.acadClassCounts = {{L"AcDbCircle", 6}, {L"AcDbArc", 6}};
  ReportStatistics statistics;
  // All five drawings count as files, but only the first and last are summed. Of the others,
  // status 3 goes to the missing standards, 5 to the missing branding, and 1 to the rest.
  FillReportStatistics(statistics, {OkDrawing(2, 20, 15), missing, unbranded, notFound, second});
  EXPECT_EQ(statistics.files, 5u);
  EXPECT_EQ(statistics.standardMissingErrors, 1u);
  EXPECT_EQ(statistics.noBrandingErrors, 1u);
  EXPECT_EQ(statistics.otherErrors, 1u);
  // Elements come to 45 and conformed ones to 40, with both layouts of the two good drawings
  // included. This differs from the settings below, where the second layout is left out.
  EXPECT_EQ(statistics.elements, 20 + 10 + 5 + 10);
  EXPECT_EQ(statistics.conformed, 15u + 10 + 5 + 10);
  ASSERT_EQ(statistics.globalSettings.size(), 4u);
  EXPECT_EQ(statistics.globalSettings[0].name, L"Faulty Layers");
  // The layers are 2 + 1 = 3 and the line types 1 + 1 = 2. The -1 of the text styles must not
  // lower anything, so that row stays 0 and the total is 3 + 2 = 5.
  EXPECT_EQ(statistics.globalSettings[0].count, 3);
  EXPECT_EQ(statistics.globalSettings[1].count, 2);
  EXPECT_EQ(statistics.globalSettings[2].count, 0);
  EXPECT_EQ(statistics.globalSettings[3].name, L"Faulty Dim. Styles");
  EXPECT_EQ(statistics.globalSettingsErrors, 5u);
  ASSERT_EQ(statistics.elementClasses.size(), 2u);
  // These rows follow the class number and not the count: class 0 with 1 + 1 = 2 comes before
  // class 3 with 2 + 2 = 4.
  EXPECT_EQ(statistics.elementClasses[0].name, L"Block");
  EXPECT_EQ(statistics.elementClasses[0].count, 2);
  EXPECT_EQ(statistics.elementClasses[1].count, 4);
  std::vector<std::pair<CString, int>> acad;
  for (const auto& row : statistics.acadClasses) acad.emplace_back(row.name, row.count);
  // Highest count first; equal counts by name, descending.
  const std::vector<std::pair<CString, int>> expected{
      {L"AcDbCircle", 6}, {L"AcDbArc", 6}, {L"AcDbLine", 4}, {L"AcDbText", 2}};
  EXPECT_EQ(acad, expected);
}

TEST(ReportStatistics, AllFailedGivesZeroTotalsAndFourEmptySettingsRows) {
  FileReportResult failed;
  failed.status = 2;
  ReportStatistics statistics;
  FillReportStatistics(statistics, {failed, failed});
  EXPECT_EQ(statistics.elements, 0);
  EXPECT_EQ(statistics.conformed, 0u);
  EXPECT_EQ(statistics.otherErrors, 2u);
  EXPECT_TRUE(statistics.acadClasses.empty());
  EXPECT_TRUE(statistics.elementClasses.empty());
  ASSERT_EQ(statistics.globalSettings.size(), 4u);
  for (const auto& row : statistics.globalSettings) EXPECT_EQ(row.count, 0);
  // With no elements the percentage would be zero divided by zero, so it has to be given as 0
  // without dividing.
  EXPECT_EQ(statistics.ConformedPercent(), 0.0);
}

TEST(ToolTipListCtrl, KeysAndRowDeletionKeepTextsWithTheirCells) {
  // The key is the row times 100 plus the column: 2 * 100 + 3 = 203. Row 1, column 2 and row 0,
  // column 102 both give 102 and would share one text, so the keys are distinct only for columns
  // below 100.
  EXPECT_EQ(CToolTipListCtrl::ToolTipKey(2, 3), L"203");
  EXPECT_EQ(CToolTipListCtrl::ToolTipKey(1, 2), CToolTipListCtrl::ToolTipKey(0, 102)) << "beyond 100 columns";
  CToolTipListCtrl list;
  ASSERT_TRUE(list.Create(LVS_REPORT, RECT{0, 0, 200, 200}, nullptr, 1));
  list.InsertColumn(0, L"File");
  for (int row = 0; row < 3; ++row) list.InsertItem(row, L"x");
  list.SetItemToolTipText(0, 0, L"zero");
  list.SetItemToolTipText(1, 0, L"one");
  list.SetItemToolTipText(2, 0, L"two");
  EXPECT_EQ(list.GetItemToolTipText(4, 0), L"") << "a cell that never got a text";
  // The texts are kept by row number, so deleting a row has to move the later ones too. "two" goes
  // from key 200 to key 100, and its old place must be left empty.
  ASSERT_TRUE(list.DeleteItem(1));
  EXPECT_EQ(list.GetItemToolTipText(0, 0), L"zero");
  EXPECT_EQ(list.GetItemToolTipText(1, 0), L"two") << "later rows move up";
  EXPECT_EQ(list.GetItemToolTipText(2, 0), L"");
  // A row that doesn't exist is refused.
  EXPECT_FALSE(list.DeleteItem(7));
  ASSERT_TRUE(list.DeleteAllItems());
  // Rows added after a full clear would otherwise take over the texts of the old ones.
  EXPECT_EQ(list.GetItemToolTipText(0, 0), L"");
}

TEST(GlobalSettingsDetails, CountsNamesAndTheSingularForm) {
  FileReportResult result;
  EXPECT_EQ(BuildGlobalSettingsErrorDetails(result),
            L"There are no faulty layers.\r\nThere are no faulty line types.\r\nThere are no faulty text styles.\r\n"
            L"There are no faulty dimension styles.\r\nThere are no faulty mleader styles.\r\n")
      << "a drawing without layouts has no faulty items";
  LayoutResult first;
  // The three counts give three different results. One faulty layer without names gets the "There
  // is" form and the line about no additional information. Two line types are listed by name with
  // an empty line after them. The negative text style count leaves its sentence out altogether,
  // whereas zero, as for the dimension styles, is reported as none.
  first.faultyLayerCount = 1;
  first.faultyLinetypeCount = 2;
  first.faultyLinetypes = {L"DASH", L"DOT"};
  first.faultyTextStyleCount = -1;
  result.layouts = {first};
  EXPECT_EQ(BuildGlobalSettingsErrorDetails(result),
            L"There is 1 faulty layer(s).\r\n\tThere is no additional information.\r\n"
            L"There are 2 faulty line type(s).\r\n\tDASH\r\n\tDOT\r\n\r\n"
            L"There are no faulty dimension styles.\r\nThere are no faulty mleader styles.\r\n");
}

FileReportResult SummaryDrawing() {
  FileReportResult result;
  // Backslash and braces are control characters in RTF. Unless the builder escapes them, the
  // reader takes them as codes and groups and the path comes out changed.
  result.filePath = L"C:\\jobs\\Plan {A}.dwg";
  result.dataSource = L"Scan standard";
  result.featureTablesUsed = {L"Walls", L"Doors"};
  LayoutResult model;
  model.name = L"Model";
  model.entityCount = 8;
  model.conformingCount = 6;
  result.layouts = {model};
  return result;
}

// Takes the way back from RTF to the visible text, so the tests don't depend on which codes the
// builder chose.
std::wstring Shown(const CString& rtf) { return RtfDocumentText(nw::toUtf8(rtf.str())); }

TEST(ViewerSummaries, ReportSummaryShowsNamesWithTheirBackslashes) {
  CReportSpec spec;
  spec.reportName = L"C:\\reports\\Weekly.rpt";
  spec.summaryFile = L"C:\\out\\Weekly.csv";
  spec.scanTypes = {0, 1};
  const std::wstring text = Shown(BuildReportSummaryRtf(spec));
  // The title is the report's file name without directory and extension, and the scan types 0 and
  // 1 appear by name.
  EXPECT_EQ(text, L"Weekly\r\n(C:\\reports\\Weekly.rpt)\r\nReport output : \tC:\\out\\Weekly.csv\r\nScan types:\t"
                  L"Block, Linear\t\t\t\r\n\r\n\r\n");
}

TEST(ViewerSummaries, FileSummaryByStatusAndBranding) {
  FileReportResult scanned = SummaryDrawing();
  // An unbranded drawing shows the standard and feature tables stored in its own result, not the
  // viewer's standard passed in as second argument. The share is 6 of 8, or 75.00%.
  std::wstring text = Shown(BuildFileSummaryRtf(scanned, L"Viewer standard"));
  EXPECT_NE(text.find(L"C:\\jobs\\Plan {A}.dwg\r\n\r\n"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"Features\t\t\t8\t"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"Conformed\t\t6(75.00%)"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"Standard \t\t\t Scan standard\r\nFeature table\t \tWalls, Doors"), std::wstring::npos)
      << text;

  FileReportResult branded = SummaryDrawing();
  // Once the drawing is branded, the name and tables of the brand take the place of those in the
  // result.
  branded.branded = true;
  branded.brandInfo.dataSourceName = L"Brand \u00DF";
  branded.brandInfo.featureTables = {L"T1"};
  text = Shown(BuildFileSummaryRtf(branded, L"Viewer standard"));
  EXPECT_NE(text.find(L"Brand \u00DF\r\nFeature table\t \tT1"), std::wstring::npos) << "non-ASCII survives: " << text;

  FileReportResult notFound = SummaryDrawing();
  notFound.status = 1;
  text = Shown(BuildFileSummaryRtf(notFound, L"Viewer standard"));
  EXPECT_NE(text.find(L"(file not found)"), std::wstring::npos);
  // The result still holds a standard and two tables, yet both places stay blank because a file
  // that was not found has not been checked against them.
  EXPECT_NE(text.find(L"Standard \t\t\t \r\nFeature table\t \t"), std::wstring::npos) << text;

  FileReportResult noStandard = SummaryDrawing();
  noStandard.status = 3;
  text = Shown(BuildFileSummaryRtf(noStandard, L"Viewer standard"));
  // Here the second argument is used after all: the message names the viewer's standard, not the
  // "Scan standard" stored in the result.
  EXPECT_NE(text.find(L"Standard\tFailed to connect to database 'Viewer standard'"), std::wstring::npos) << text;

  FileReportResult educational = SummaryDrawing();
  educational.educationalVersion = true;
  EXPECT_NE(Shown(BuildFileSummaryRtf(educational, L"")).find(L"(educational)"), std::wstring::npos);
}

// The file summary as the rich edit shows it: the drawing's path bold and larger, a missing
// file's status bold in red, the conformed count dark blue, the labels plain in the smaller size.
TEST(ViewerSummaries, FileSummaryKeepsItsBoldSizesAndColours) {
  FileReportResult notFound = SummaryDrawing();
  notFound.status = 1;
  const RtfDocument document = ReadRtfDocument(nw::toUtf8(BuildFileSummaryRtf(notFound, L"").str()));
  // The format of the character `skip` characters into the first `piece`.
  const auto formatOf = [&](const std::wstring& piece, std::size_t skip) {
    const std::size_t at = document.text.find(piece);
    // The lambda returns a value, so it can't use ASSERT; a missing piece is reported here and the
    // format checks still run.
    EXPECT_NE(at, std::wstring::npos) << piece;
    // The runs count positions as the control does. The index into the text is therefore converted
    // by measuring everything before the character, not used as it is.
    const long position = static_cast<long>(CRichEditCtrl::controlLength(document.text.substr(0, at + skip)));
    CHARFORMAT format;
    // A run includes its start and excludes its end, so a character on the border belongs to the
    // run that begins there.
    for (const CRichEditCtrl::Run& run : document.runs)
      if (position >= run.start && position < run.end) format = run.format;
    return format;
  };
  struct Case {
    std::wstring piece;
    // The count has no fixed wording of its own to search for, so it is reached through its label:
    // "Conformed" has 9 characters and two tabs follow, which makes 11 the offset of the first
    // digit.
    std::size_t skip;
    bool bold;
    std::optional<COLORREF> colour;  // none: the control's own
    // A twip is a twentieth of a point, so 180 is 9 point and 160 is 8 point.
    LONG twips;
  } cases[] = {
      {L"C:\\jobs", 0, true, std::nullopt, 180},
      {L"(file not found)", 0, true, RGB(255, 0, 0), 180},
      {L"Features", 0, false, std::nullopt, 160},
      {L"Conformed\t\t", 11, false, RGB(0, 77, 187), 160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    const CHARFORMAT format = formatOf(c.piece, c.skip);
    // The mask tells which members of the format mean anything. Without this bit, a cleared bold
    // effect would mean "not stated" and not "plain".
    EXPECT_NE(format.dwMask & CFM_BOLD, 0u);
    EXPECT_EQ((format.dwEffects & CFE_BOLD) != 0, c.bold);
    // A text in the control's own colour has no colour bit at all, so the colour value is compared
    // only when one is expected.
    EXPECT_EQ((format.dwMask & CFM_COLOR) != 0, c.colour.has_value());
    if (c.colour) {
      EXPECT_EQ(format.crTextColor, *c.colour);
    }
    EXPECT_EQ(format.yHeight, c.twips);
  }
}

TEST(ViewerSummaries, FileListImagesAndBrandingMessages) {
  // Image 0 stands for a conforming drawing, 1 for one with faults or a branding problem, and 2
  // for one that failed. The branding problem is decided first: status 1 gives image 2 when
  // branding is not required but 1 when it is, as the third and last cases show.
  struct Case {
    int status;
    bool branded, conforming, errorOnNoBranding;
    int image;
    bool problem;
  } cases[] = {
      {0, false, true, false, 0, false},  // unbranded, branding not required
      {0, false, false, false, 1, false},
      {1, false, true, false, 2, false},
      {2, false, false, false, 2, false},
      {4, true, true, false, 1, true},   // branded, cannot log in to its standard
      {0, true, true, false, 0, false},
      {0, false, true, true, 1, true},   // branding required
      {1, false, false, true, 1, true},
  };
  for (const Case& c : cases) {
    FileReportResult result;
    result.status = c.status;
    result.branded = c.branded;
    result.conforming = c.conforming;
    EXPECT_EQ(FileListImage(result, c.errorOnNoBranding), c.image) << c.status << c.branded;
    EXPECT_EQ(HasBrandingProblem(result, c.errorOnNoBranding), c.problem) << c.status << c.branded;
  }
  // The first argument picks the message: 1 and 2 give built-in texts, 3 gives the caller's own
  // text as it is, even when empty, and 0 and 4 give none.
  EXPECT_NE(BrandingMissingMessage(1, L"").Find(L"Branding is a requirement with this standard."), -1);
  EXPECT_EQ(BrandingMissingMessage(2, L"").Right(13), L"and try again") << "no full stop";
  EXPECT_EQ(BrandingMissingMessage(3, L"Brand it"), L"Brand it");
  EXPECT_EQ(BrandingMissingMessage(3, L""), L"");
  EXPECT_EQ(BrandingMissingMessage(0, L"x"), L"");
  EXPECT_EQ(BrandingMissingMessage(4, L"x"), L"");
}

TEST(ViewerSummaries, StreamHandsLongSummariesOverInChunks) {
  // The stream holds 9001 bytes with the closing zero byte. The buffer has room for 8192, so the
  // pieces of 4096 show the callback's own limit; 9001 - 8192 leaves 809 for the third call.
  SummaryStream stream;
  stream.bytes = std::string(9000, 'a');
  stream.bytes.push_back('\0');
  std::vector<LONG> chunks;
  BYTE buffer[8192];
  for (;;) {
    // Starts at a value that is no valid length, so an untouched count would show up in the list
    // of chunks.
    LONG transferred = -1;
    EXPECT_EQ(ReportRtfStreamCallback(reinterpret_cast<DWORD_PTR>(&stream), buffer, sizeof(buffer), &transferred), 0u);
    chunks.push_back(transferred);
    // A transfer of zero bytes is how the callback says that the data has ended, and the return
    // value 0 means no error. The control stops reading on the same sign.
    if (transferred == 0) break;
  }
  EXPECT_EQ(chunks, (std::vector<LONG>{4096, 4096, 809, 0}));
  // The stream keeps its position between calls and now stands at the end, so it has to be set
  // back before it can give bytes again.
  stream.offset = 0;
  LONG small = 0;
  ReportRtfStreamCallback(reinterpret_cast<DWORD_PTR>(&stream), buffer, 10, &small);
  EXPECT_EQ(small, 10) << "never more than the control asks for";

  CRichEditCtrl control;
  ASSERT_TRUE(control.Create(ES_MULTILINE, RECT{0, 0, 100, 100}, nullptr, 2));
  CString body = kSummaryRtfHead;
  // The space after \pard ends the code; without it the letters would be read as part of its name.
  // The last brace closes the group that the head opens.
  body += CString(L"\\pard ") + CString(std::wstring(6000, L'b').c_str()) + L"\\par}";
  SummaryStream whole;
  whole.bytes = nw::toUtf8(body.str());
  whole.bytes.push_back('\0');
  EDITSTREAM edit;
  // The cookie is a bare pointer to `whole`, which must stay alive until StreamIn returns, as the
  // callback reads from it and moves its offset.
  edit.dwCookie = reinterpret_cast<DWORD_PTR>(&whole);
  edit.pfnCallback = &ReportRtfStreamCallback;
  control.StreamIn(SF_RTF, edit);
  // The 6000 letters and one paragraph end make 6001; the zero byte after the closing brace adds
  // nothing to the text.
  EXPECT_EQ(control.GetTextLength(), 6001) << "a summary over 4096 bytes is shown whole";
}

}  // namespace

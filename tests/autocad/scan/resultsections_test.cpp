// The result sections text: writing, reading back and reading texts of earlier archives.
#include <gtest/gtest.h>

#include "autocad/scan/resultrecords.h"

namespace {

// The order matters to the tests that search for neighbouring sections as one string, such as the
// Acad counters directly followed by the Ncad ones.
CString AllSections(const FileReportResult& r) {
  return r.WriteAcadStatCounters() + r.WriteNcadStatCounters() + r.WriteFeatureSummary() + r.WriteCustomCommands() +
         r.WriteFileNameCheck() + r.WriteLayerNameChecks() + r.WriteExtraSettings() + r.WriteXvtChecks() +
         r.WriteBatchCertifyInfo() + r.WriteEducationalFlag() + r.WriteLastSaveUser() + r.WriteOpenPolylines() +
         r.WriteBlockInfo() + r.WriteSysVarChecks() + r.WriteUnsupportedEntities();
}

// Every reader, in the archive reader's order; true when all say so.
bool ReadAll(FileReportResult& r, const CString& text) {
  bool ok = r.ReadAcadStatCounters(text);
  // The reader stands to the left of && so that it runs even when an earlier one failed. With ok
  // first, one failure would skip the remaining readers and leave their fields unread.
  ok = r.ReadNcadStatCounters(text) && ok;
  ok = r.ReadFeatureSummary(text) && ok;
  ok = r.ReadCustomCommands(text) && ok;
  ok = r.ReadFileNameCheck(text) && ok;
  ok = r.ReadLayerNameChecks(text) && ok;
  ok = r.ReadXvtChecks(text) && ok;
  ok = r.ReadBatchCertifyInfo(text) && ok;
  ok = r.ReadEducationalFlag(text) && ok;
  // The last saved user has no say in the overall result.
  r.ReadLastSaveUser(text);
  ok = r.ReadOpenPolylines(text) && ok;
  ok = r.ReadBlockInfo(text) && ok;
  ok = r.ReadSysVarChecks(text) && ok;
  return r.ReadUnsupportedEntities(text) && ok;
}

// A result without data still writes its counter, certify and settings elements, and the readers
// must accept that text as complete.
TEST(ResultSections, EmptyResult) {
  const FileReportResult empty;
  const CString text = AllSections(empty);
  // With no handles the handle section is left out altogether, unlike the counters, whose empty
  // tags are written. ReadAll returning true below shows that its absence is no read error.
  EXPECT_EQ(text.Find(L"AcadTypeCntHandleData"), -1);
  EXPECT_GE(text.Find(L"<AcadStatCounters></AcadStatCounters><NcadStatCounters></NcadStatCounters>"), 0);
  EXPECT_GE(text.Find(L"<filebatchcertifyinfo></filebatchcertifyinfo>\r\n<educationalversion>0</educationalversion>"
                      L"\r\n<lastsavedfileuser></lastsavedfileuser>\r\n"),
            0);
  EXPECT_GE(text.Find(L"<ExtraSettings><NoBrandError>0</NoBrandError><NoDrawingScaleError>0</NoDrawingScaleError>"
                      L"</ExtraSettings>"),
            0);
  FileReportResult read;
  EXPECT_TRUE(ReadAll(read, text));
  EXPECT_TRUE(read.acadClassCounts.empty());
  EXPECT_TRUE(read.featureSummaries.empty());
  EXPECT_FALSE(read.educationalVersion);
}

TEST(ResultSections, RoundTripWithValuesThatLookLikeMarkup) {
  FileReportResult r;
  // The second class name holds markup characters, so names must be escaped when written and
  // restored when read.
  r.acadClassCounts = {{L"AcDbLine", 3}, {L"AcDb<Odd>&", 1}};
  r.acadClassHandles = {{L"AcDbLine", {AcDbHandle(0x1A), AcDbHandle(0x1B), AcDbHandle(0x1C)}}};
  // Class -9999 has a count but no handles, so the two maps need not have the same keys, and
  // negative class numbers must survive as text.
  r.ncadClassCounts = {{-9999, 2}, {1, 3}};
  r.ncadClassHandles = {{1, {AcDbHandle(0x1A)}}};
  FeatureSummaryEntry entry;
  // The description contains its own closing tag. Written unescaped, it would end at "Level " when
  // read back.
  entry.fileName = L"a,b.dwg", entry.description = L"Level </SymbologyDescription> x", entry.elementCount = 2;
  entry.handles = {L"1A", L"1B"}, entry.matched = 1, entry.featureId = 17, entry.featureName = L"Wall & Door";
  entry.featureTable = L"T", entry.dataSource = L"D";
  // A default entry must come back as an entry of its own, with feature id -1, rather than being
  // dropped as empty.
  r.featureSummaries = {entry, FeatureSummaryEntry()};
  r.customCommands = {{L"check", L"pass </CommandResult><CommandResult>fail"}};
  r.fileNameViolation = L"x.dwg", r.fileNameConvention = L"*-*.dwg";
  // The first layer name contains the semicolon that separates names in the list. Reading must
  // give back two names, not three.
  r.layerNameViolations = {L"a;b", L"c"}, r.layerNameConvention = L"L*";
  r.xvtChecks = {{L"t", L"r"}};
  BatchCertifyInfo info;
  info.status = L"CERTIFIED", info.fileName = L"f", info.layoutName = L"Model", info.userName = L"u";
  // The conformance level comes back as 0.98, because the third decimal is cut; rounding would
  // give 0.99. Hence the round trip is exact only for values with at most two decimals.
  info.actionTime = 1700000000, info.conformanceLevel = 0.98765, info.certifyLevel = 1.0;
  info.globalSettingsErrors = 1, info.layoutErrors = 2, info.previousWatermarks = 3, info.dataSource = L"D";
  info.dataTables = {L"T1", L"T2"};
  r.batchCertifyInfos = {{L"Model", info}};
  r.educationalVersion = true;
  r.lastSavedUser = L"<jane>";
  r.openPolylines = {{L"2F", {L"Walls", L"Model"}}};
  BlockStatRecord block;
  block.name = L"B", block.blockSize = 120, block.referenceCount = 2, block.nestingDepth = 1, block.nestingPath = L"B,C";
  r.blockInfo = {{L"B", block}};
  SysVarCheckResult check;
  // The operator itself begins with a markup character, so it is one more value that has to be
  // escaped.
  check.variableName = L"LUPREC", check.compareCriteria = L"<=", check.checkResult = true;
  r.sysVarChecks = {check};
  r.unsupportedClassCounts = {{L"AcDbProxyEntity", 4}};

  FileReportResult read;
  ASSERT_TRUE(ReadAll(read, AllSections(r)));
  EXPECT_EQ(read.acadClassCounts, r.acadClassCounts);
  EXPECT_EQ(read.acadClassHandles, r.acadClassHandles);
  EXPECT_EQ(read.ncadClassCounts, r.ncadClassCounts);
  EXPECT_EQ(read.ncadClassHandles, r.ncadClassHandles);
  // The size is asserted, not just expected, since the lines below index the entries and must not
  // run on a shorter list.
  ASSERT_EQ(read.featureSummaries.size(), 2u);
  EXPECT_EQ(read.featureSummaries[0].description, entry.description);
  EXPECT_EQ(read.featureSummaries[0].fileName, entry.fileName);
  EXPECT_EQ(read.featureSummaries[0].handles, entry.handles);
  EXPECT_EQ(read.featureSummaries[0].featureName, entry.featureName);
  EXPECT_EQ(read.featureSummaries[0].featureId, 17);
  EXPECT_EQ(read.featureSummaries[0].matched, 1);
  EXPECT_EQ(read.featureSummaries[1].featureId, -1);
  ASSERT_EQ(read.customCommands.size(), 1u);
  EXPECT_EQ(read.customCommands[0].result, r.customCommands[0].result);
  EXPECT_EQ(read.fileNameViolation, r.fileNameViolation);
  EXPECT_EQ(read.fileNameConvention, r.fileNameConvention);
  EXPECT_EQ(read.layerNameViolations, r.layerNameViolations);
  EXPECT_EQ(read.layerNameConvention, r.layerNameConvention);
  EXPECT_EQ(read.xvtChecks[0].result, CString(L"r"));
  const BatchCertifyInfo& back = read.batchCertifyInfos.at(L"Model");
  EXPECT_EQ(back.actionTime, info.actionTime);
  EXPECT_DOUBLE_EQ(back.conformanceLevel, 0.98);  // written with two decimals, cut
  EXPECT_EQ(back.previousWatermarks, 3);
  EXPECT_EQ(back.dataTables, info.dataTables);
  EXPECT_TRUE(read.educationalVersion);
  EXPECT_EQ(read.lastSavedUser, r.lastSavedUser);
  EXPECT_EQ(read.openPolylines.at(L"2F").layer, CString(L"Walls"));
  EXPECT_EQ(read.blockInfo.at(L"B"), block);
  ASSERT_EQ(read.sysVarChecks.size(), 1u);
  EXPECT_EQ(read.sysVarChecks[0].compareCriteria, CString(L"<="));
  EXPECT_TRUE(read.sysVarChecks[0].checkResult);
  EXPECT_EQ(read.unsupportedClassCounts, r.unsupportedClassCounts);
  EXPECT_FALSE(read.noBrandError);  // the extra settings are not read back
}

TEST(ResultSections, ClassHandleListsAsHexTexts) {
  FileReportResult r;
  r.acadClassCounts = {{L"AcDbLine", 2}};
  // The second handle needs more than 32 bits, so a reader or writer going through a 32-bit
  // integer would lose its upper digits.
  r.acadClassHandles = {{L"AcDbLine", {AcDbHandle(0x1A), AcDbHandle(0xFFFFFFFF12)}}};
  // The exact text is pinned down, including where line breaks stand: none after the counters, one
  // after each handle element. Handles are upper-case hex without leading zeros, joined by commas.
  EXPECT_EQ(r.WriteAcadStatCounters().str(),
            std::wstring(L"<AcadStatCounters>AcDbLine=2;</AcadStatCounters><AcadTypeCntHandleData><AcadTypeCntHandle>"
                         L"<AcadTypeName>AcDbLine</AcadTypeName>\r\n<Handle>1A,FFFFFFFF12</Handle>\r\n"
                         L"</AcadTypeCntHandle>\r\n</AcadTypeCntHandleData>\r\n"));

  // A piece that is no handle is left out and the section reports it; hex reads without case.
  struct Case {
    const wchar_t* handles;
    // False means that something was left out, not that nothing was read: "1A,stale,,2B" still
    // yields 1A and 2B. An entirely empty list counts as fully read.
    bool allRead;
    std::vector<AcDbHandle> read;
  } cases[] = {
      {L"1A,FFFFFFFF12", true, {AcDbHandle(0x1A), AcDbHandle(0xFFFFFFFF12)}},
      {L"", true, {}},
      {L"1a", true, {AcDbHandle(0x1A)}},
      {L"1A,stale,,2B", false, {AcDbHandle(0x1A), AcDbHandle(0x2B)}},
  };
  for (const Case& c : cases) {
    const CString text = CString(L"<NcadStatCounters>1=1;</NcadStatCounters><NcadTypeCntHandleData><NcadTypeCntHandle>"
                                 L"<NcadTypeName>1</NcadTypeName><Handle>") +
                         c.handles + L"</Handle></NcadTypeCntHandle></NcadTypeCntHandleData>";
    FileReportResult read;
    EXPECT_EQ(read.ReadNcadStatCounters(text), c.allRead) << c.handles;
    // Indexing creates an empty list if the class has none, so the row with empty handles passes
    // whether or not the reader stored an entry for it.
    EXPECT_EQ(read.ncadClassHandles[1], c.read) << c.handles;
  }
}

TEST(ResultSections, ReadingEarlierTexts) {
  struct Case {
    CString text;
    // A semicolon ends each count. Spaces around name and number are trimmed, a last piece without
    // its semicolon is dropped silently, and a piece without a name is skipped. A value that is no
    // number stops the reading there: AcDbLine stays, AcDbText after it is lost, and the reader
    // returns false.
    bool countsRead;
    std::map<CString, int> counts;
  } cases[] = {
      {L"<AcadStatCounters> AcDbLine = 3 ;AcDbArc=1;</AcadStatCounters>", true, {{L"AcDbLine", 3}, {L"AcDbArc", 1}}},
      {L"<AcadStatCounters>AcDbLine=3;AcDbArc=1</AcadStatCounters>", true, {{L"AcDbLine", 3}}},
      {L"<AcadStatCounters>AcDbLine=3;AcDbArc=x;AcDbText=1;</AcadStatCounters>", false, {{L"AcDbLine", 3}}},
      {L"<AcadStatCounters>=3;;AcDbLine=3;</AcadStatCounters>", true, {{L"AcDbLine", 3}}},
      {L"<AcadStatCounters>AcDbLine=3;", false, {{L"Kept", 1}}},
  };
  for (const Case& c : cases) {
    FileReportResult r;
    // The seeded entry shows when the old counts are replaced. Even a partly read section clears
    // them; only the section without its closing tag leaves them as they were.
    r.acadClassCounts = {{L"Kept", 1}};
    EXPECT_EQ(r.ReadAcadStatCounters(c.text), c.countsRead) << c.text.str().size();
    EXPECT_EQ(r.acadClassCounts, c.counts) << c.text.str().size();
  }

  FileReportResult r;
  r.ReadLayerNameChecks(L"<NameConventionLayerName>a;b;</NameConventionLayerName>");
  // Here the semicolon separates and does not terminate, so the trailing one produces a third,
  // empty name, unlike in the counters above.
  EXPECT_EQ(r.layerNameViolations, (std::vector<CString>{L"a", L"b", L""}));
  r.ReadBatchCertifyInfo(
      L"<filebatchcertifyinfo><batchcertifywminfo><layoutname></layoutname></batchcertifywminfo>\r\n"
      L"<batchcertifywminfo><layoutname>L1</layoutname><conformancelevel> 0.50</conformancelevel>"
      L"<certifylevel>1.00</certifylevel><globalsettingserrors>2</globalsettingserrors><layouterrors>x</layouterrors>"
      L"<previouswatermarks>1</previouswatermarks><datasource>D</datasource></batchcertifywminfo>\r\n"
      L"</filebatchcertifyinfo>");
  // The block with an empty layout name is dropped, since the layout name is the key of the map.
  ASSERT_EQ(r.batchCertifyInfos.size(), 1u);
  // A number that cannot be read becomes 0 and does not disturb its neighbours: the data source
  // after it is still taken, as is the level with a leading space.
  EXPECT_EQ(r.batchCertifyInfos.at(L"L1").layoutErrors, 0);
  EXPECT_EQ(r.batchCertifyInfos.at(L"L1").dataSource, CString(L"D"));
  EXPECT_DOUBLE_EQ(r.batchCertifyInfos.at(L"L1").conformanceLevel, 0.5);

  r.layouts.resize(1);
  r.layouts[0].name = L"Layout1";
  // Names match without regard to case. The result points into the layouts vector, so it holds
  // only until that vector reallocates; an unknown name gives null.
  EXPECT_EQ(r.FindLayout(L"LAYOUT1"), &r.layouts[0]);
  EXPECT_EQ(r.FindLayout(L"Layout2"), nullptr);
}

}  // namespace

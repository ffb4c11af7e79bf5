// The block attribute report's records: their tagged texts, the files on disk and the list of
// open reports.
#include <gtest/gtest.h>

#include <string>

#include "autocad/reports/blockattopenreports.h"
#include "autocad/reports/blockattrecords.h"
#include "qvslib/src/base/filepaths.h"
#include "tests/support/testenv.h"

namespace {

BlockAttDef Definition(const wchar_t* block, const wchar_t* attribute, bool on, std::vector<CString> files) {
  BlockAttDef definition;
  definition.blockName = block;
  definition.attributeName = attribute;
  definition.doProcess = on;
  definition.attributeFiles = std::move(files);
  return definition;
}

BlockRefAttData Row(const wchar_t* file, const wchar_t* layout, const wchar_t* handle, const wchar_t* value,
                    bool missing) {
  return BlockRefAttData{file, layout, handle, L"DOOR", L"NUMBER", value, missing};
}

BlockAttReportData SampleData() {
  BlockAttReportData data;
  data.settings.settingsFileName = L"/r/doors.attrpt";
  data.settings.filesToProcess = {L"/d/a.dxf", L"/d/B.dxf"};
  data.settings.definitions = {Definition(L"DOOR", L"NUMBER", true, {L"/d/a.dxf", L"/d/B.dxf"}),
                               Definition(L"WINDOW", L"TYPE", false, {L"/d/B.dxf"})};
  data.settings.outputFileName = L"/r/doors.attout";
  data.rowsPerFile[L"/d/a.dxf"] = {Row(L"/d/a.dxf", L"Model", L"2A", L"D<1>", false),
                                   Row(L"/d/a.dxf", L"A-101", L"2B", L"", true)};
  data.rowsPerFile[L"/d/B.dxf"] = {};
  data.errorFiles = {L"/d/B.dxf", L"/d/B.dxf"};
  data.dateTime = L"Sun Dec 27 12:00:00 2026\n";
  return data;
}

void ExpectSameResults(const BlockAttReportData& read, const BlockAttReportData& written) {
  EXPECT_EQ(read.settings.ToTaggedText(), written.settings.ToTaggedText());
  ASSERT_EQ(read.rowsPerFile.size(), written.rowsPerFile.size());
  for (const auto& [path, rows] : written.rowsPerFile) {
    ASSERT_EQ(read.rowsPerFile.count(path), 1u) << path.GetString();
    const std::vector<BlockRefAttData>& back = read.rowsPerFile.at(path);
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(back[i].ToTaggedText(), rows[i].ToTaggedText()) << i;
  }
  EXPECT_EQ(read.errorFiles, written.errorFiles);
}

}  // namespace

TEST(BlockAttRecords, SettingsTextHasTheFileLayout) {
  BlockAttReportSetting settings;
  settings.settingsFileName = L"s.attrpt";
  settings.filesToProcess = {L"a.dxf"};
  settings.definitions = {Definition(L"DOOR", L"NUMBER", true, {L"a.dxf"})};
  settings.outputFileName = L"s.attout";
  EXPECT_EQ(settings.ToTaggedText(),
            L"<BlockAttReportSetting><SettingsFileName>s.attrpt</SettingsFileName>\r\n"
            L"<FilesToProcess><File>a.dxf</File>\r\n</FilesToProcess>\r\n"
            L"<BlockAttributes><BlockAttDef><BlockName>DOOR</BlockName>\r\n<AttributeName>NUMBER</AttributeName>\r\n"
            L"<DoProcess>1</DoProcess>\r\n<AttributeFiles><AttFile>a.dxf</AttFile>\r\n</AttributeFiles>\r\n"
            L"</BlockAttDef>\r\n</BlockAttributes>\r\n"
            L"<OutputFileName>s.attout</OutputFileName>\r\n</BlockAttReportSetting>\r\n");

  const BlockRefAttData row = Row(L"a.dxf", L"Model", L"1F", L"D1", false);
  EXPECT_EQ(row.ToTaggedText(),
            L"<BlockRefAttData><AttFileName>a.dxf</AttFileName>\r\n<AttLayoutName>Model</AttLayoutName>\r\n"
            L"<AttBlockName>DOOR</AttBlockName>\r\n<AttributeName>NUMBER</AttributeName>\r\n"
            L"<AttributeValue>D1</AttributeValue>\r\n<BlockRefHadle>1F</BlockRefHadle>\r\n"
            L"<AttIsMissing>false</AttIsMissing>\r\n</BlockRefAttData>\r\n");

  BlockAttReportSetting empty;
  EXPECT_NE(empty.ToTaggedText().find(L"<FilesToProcess></FilesToProcess>\r\n"), std::wstring::npos);
  BlockAttReportSetting back;
  back.filesToProcess = {L"stale"};
  back.ReadTaggedText(empty.ToTaggedText());
  EXPECT_TRUE(back.filesToProcess.empty());
}

TEST(BlockAttRecords, OutputFileRoundTripsThroughTheDisk) {
  nwtest::TempDir dir;
  const BlockAttReportData written = SampleData();
  const CString path((dir / "doors.attout").wstring());
  CString error;
  ASSERT_TRUE(WriteBlockAttTextFile(path, written.ToTaggedText(), error)) << error.GetString();

  // Text mode: every element's CR LF reaches the disk as CR CR LF, the date's LF as CR LF.
  const std::string bytes = nwtest::readText(dir / "doors.attout");
  EXPECT_EQ(bytes.rfind("<InputReportSettings><BlockAttReportSetting><SettingsFileName>", 0), 0u);
  EXPECT_NE(bytes.find("</SettingsFileName>\r\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<DateTime>Sun Dec 27 12:00:00 2026\r\n</DateTime>\r\r\n"), std::string::npos);

  CString text;
  ASSERT_TRUE(ReadTextFile(path, text));
  BlockAttReportData read;
  ASSERT_TRUE(read.ReadTaggedText(text.str()));
  ExpectSameResults(read, written);
  EXPECT_EQ(read.dateTime, CString(L"Sun Dec 27 12:00:00 2026\r\n"));

  const CString settingsPath((dir / "doors.attrpt").wstring());
  ASSERT_TRUE(WriteBlockAttTextFile(settingsPath, written.settings.ToTaggedText(), error));
  ASSERT_TRUE(ReadTextFile(settingsPath, text));
  BlockAttReportSetting settings;
  settings.ReadTaggedText(text.str());
  EXPECT_EQ(settings.ToTaggedText(), written.settings.ToTaggedText());
}

TEST(BlockAttRecords, FailedWriteIsReported) {
  nwtest::TempDir dir;
  CString error;
  EXPECT_FALSE(WriteBlockAttTextFile(CString((dir / "missing" / "x.attrpt").wstring()), L"x", error));
  EXPECT_FALSE(error.IsEmpty());
}

TEST(BlockAttRecords, ReadersSearchTheWholeTextAndToleratePoorElements) {
  // No root element, wrapper elements missing, an empty File between two others.
  BlockAttReportSetting settings;
  settings.ReadTaggedText(L"<SettingsFileName>x.attrpt</SettingsFileName>\r\n<File>a</File>\r\n<File></File>\r\n"
                          L"<File>b</File>\r\n<BlockAttDef><BlockName>B</BlockName><AttributeName>T</AttributeName>"
                          L"<DoProcess>true</DoProcess><AttFile>a</AttFile></BlockAttDef>\r\n"
                          L"<BlockAttDef><BlockName>C</BlockName><DoProcess>1</DoProcess></BlockAttDef>\r\n");
  EXPECT_EQ(settings.settingsFileName, CString(L"x.attrpt"));
  EXPECT_TRUE(settings.outputFileName.IsEmpty());
  EXPECT_EQ(settings.filesToProcess, (std::vector<CString>{L"a", L"b"}));
  ASSERT_EQ(settings.definitions.size(), 2u);
  EXPECT_FALSE(settings.definitions[0].doProcess);  // only "1" means on
  EXPECT_EQ(settings.definitions[0].attributeFiles, std::vector<CString>{L"a"});
  EXPECT_TRUE(settings.definitions[1].doProcess);
  EXPECT_TRUE(settings.definitions[1].attributeName.IsEmpty());

  struct MissingCase {
    const wchar_t* text;
    bool missing;
  };
  for (const MissingCase& c : {MissingCase{L"true", true}, MissingCase{L"TRUE", true}, MissingCase{L"1", false},
                               MissingCase{L"", false}}) {
    BlockRefAttData row;
    EXPECT_TRUE(row.ReadTaggedText(std::wstring(L"<AttIsMissing>") + c.text + L"</AttIsMissing>"));
    EXPECT_EQ(row.isMissing, c.missing) << c.text;
  }

  // A value holding its own closing tag, or another "<", reads back whole.
  BlockRefAttData row;
  row.attributeValue = L"a</AttributeValue>b";
  row.layoutName = L"<x>";
  BlockRefAttData back;
  back.ReadTaggedText(row.ToTaggedText());
  EXPECT_EQ(back.attributeValue, CString(L"a</AttributeValue>b"));
  EXPECT_EQ(back.layoutName, CString(L"<x>"));
}

TEST(BlockAttRecords, OutputReaderKeepsWhatItCannotPlace) {
  BlockAttReportData data = SampleData();
  // Without settings nothing is read; the results are emptied, settings and date stay.
  EXPECT_FALSE(data.ReadTaggedText(L"<InputReportSettings></InputReportSettings>\r\n<DateTime>x</DateTime>"));
  EXPECT_TRUE(data.rowsPerFile.empty());
  EXPECT_TRUE(data.errorFiles.empty());
  EXPECT_EQ(data.settings.settingsFileName, CString(L"/r/doors.attrpt"));
  EXPECT_EQ(data.dateTime, CString(L"Sun Dec 27 12:00:00 2026\n"));

  // A file element without a name loses its rows; one without rows keeps an empty entry.
  ASSERT_TRUE(data.ReadTaggedText(
      L"<InputReportSettings><SettingsFileName>s</SettingsFileName></InputReportSettings>\r\n"
      L"<AttributeData><FileAttData><FileName></FileName>\r\n" + Row(L"a", L"Model", L"1", L"v", false).ToTaggedText() +
      L"</FileAttData>\r\n<FileAttData><FileName>b</FileName>\r\n</FileAttData>\r\n</AttributeData>\r\n"
      L"<ErrorData><ErrorFile>b</ErrorFile>\r\n</ErrorData>\r\n"));
  EXPECT_EQ(data.rowsPerFile.size(), 1u);
  EXPECT_TRUE(data.rowsPerFile.at(L"b").empty());
  EXPECT_EQ(data.errorFiles, std::vector<CString>{L"b"});
  EXPECT_TRUE(data.dateTime.IsEmpty());
}

TEST(BlockAttRecords, AttributeFilesIgnoreCase) {
  BlockAttDef definition;
  definition.AddAttFile(L"/d/A.dxf");
  definition.AddAttFile(L"/d/a.DXF");
  definition.AddAttFile(L"/d/b.dxf");
  EXPECT_EQ(definition.attributeFiles, (std::vector<CString>{L"/d/A.dxf", L"/d/b.dxf"}));
  definition.RemoveAttFile(L"/D/B.DXF");
  definition.RemoveAttFile(L"/d/none.dxf");
  EXPECT_EQ(definition.attributeFiles, std::vector<CString>{L"/d/A.dxf"});
}

TEST(BlockAttRecords, CurrentReportNeedsAValidIndex) {
  ReleaseBlockAttReports();
  EXPECT_EQ(GetCurrentBlockAttReport(), nullptr);
  OpenBlockAttReports().reports.resize(2);
  for (const int index : {-1, 2, 5}) {
    OpenBlockAttReports().current = index;
    EXPECT_EQ(GetCurrentBlockAttReport(), nullptr) << index;
  }
  OpenBlockAttReports().current = 1;
  EXPECT_EQ(GetCurrentBlockAttReport(), &OpenBlockAttReports().reports[1]);
  ReleaseBlockAttReports();
  EXPECT_EQ(OpenBlockAttReports().current, -1);
  EXPECT_TRUE(OpenBlockAttReports().reports.empty());
}

// The report result file: drawing and brand records in the archive form, and whole files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autocad/scan/reportspecarchive.h"
#include "autocad/scan/resultfile.h"
#include "platform/win/filewrite.h"
#include "tests/autocad/scan/archivefixture.h"
#include "tests/support/testenv.h"

namespace {

using archivefixture::ArchiveFile;

// Checks the report result format at two levels. The record tests pass single records through
// ArchiveFile, so they can look at exact bytes and give the readers hand-built or cut data. The
// WholeFile tests work on files in a temporary directory, written either in one call or through
// ReportResultFileWriter, which takes Add for each record, then StampLayoutTimes, then Commit.
// Both levels share Sample(), a filled record whose layouts come from Layout(), and
// ExpectSameRecord(), which compares it with what was read back.
LayoutResult Layout(const wchar_t* name, bool model) {
  LayoutResult layout;
  layout.name = name;
  layout.isModelSpace = model;
  layout.entityCount = 12;
  layout.conformingCount = 10;
  layout.faultyLayerCount = 1;
  layout.faultyLayers = {L"A-WALL"};
  layout.time = 1700000000;
  ElementError error;
  error.SetHandle(L"1F");
  error.layer = L"A-WALL";
  error.SetPoint(L"1.000", L"");
  layout.elementErrors = {error};
  return layout;
}

// The fields hold values unlike those of an empty record, so one that the reader drops or takes
// from the wrong place shows up in ExpectSameRecord. The path has a non-ASCII letter, which a
// narrowing conversion on the way would damage.
FileReportResult Sample() {
  FileReportResult r;
  r.filePath = L"/drawings/Plan ß.dxf";
  r.dataSource = L"Demo";
  r.status = 6;
  r.branded = true;
  r.brandInfo.dataSourceName = L"Brand";
  r.brandInfo.drawingScale = 0.02;
  r.brandInfo.featureTables = {L"T1", L"T2"};
  r.brandInfo.allowedScales = {0.01, 0.02, 0.05};
  r.featureTablesUsed = {L"Arch", L"Struct"};
  r.acadClassCounts = {{L"AcDbLine", 4}};
  r.customCommands = {{L"walls", L"No"}};
  r.lastSavedUser = L"drafter";
  r.openPolylines = {{L"2A", {L"WALLS", L"Model"}}};
  SysVarCheckResult check;
  check.variableName = L"LUNITS";
  check.checkResult = true;
  r.sysVarChecks = {check};
  r.unsupportedClassCounts = {{L"AcDbProxyEntity", 3}, {L"AcDbSurface", 1}};
  // One model space and one paper layout, so the flag is checked both ways. The comma in the
  // second name must come back as part of the name, not as a separator.
  r.layouts = {Layout(L"Model", true), Layout(L"Sheet, 1", false)};
  return r;
}

// Both records must have their layouts from Layout(), because the loop expects exactly one element
// error with the handle 1F in each. A record without layouts passes the loop untouched.
void ExpectSameRecord(const FileReportResult& read, const FileReportResult& r) {
  EXPECT_EQ(read.filePath, r.filePath);
  EXPECT_EQ(read.dataSource, r.dataSource);
  EXPECT_EQ(read.status, r.status);
  EXPECT_EQ(read.branded, r.branded);
  EXPECT_FALSE(read.reserved);
  EXPECT_EQ(read.brandInfo, r.brandInfo);
  EXPECT_EQ(read.featureTablesUsed, r.featureTablesUsed);
  EXPECT_EQ(read.acadClassCounts, r.acadClassCounts);
  // An ASSERT leaves only this helper, and the calling test goes on. It is needed here and for the
  // layouts because the lines after it index into the read list.
  ASSERT_EQ(read.customCommands.size(), r.customCommands.size());
  if (!r.customCommands.empty()) {
    EXPECT_EQ(read.customCommands[0].result, r.customCommands[0].result);
  }
  EXPECT_EQ(read.lastSavedUser, r.lastSavedUser);
  EXPECT_EQ(read.openPolylines.size(), r.openPolylines.size());
  EXPECT_EQ(read.sysVarChecks.size(), r.sysVarChecks.size());
  EXPECT_EQ(read.unsupportedClassCounts, r.unsupportedClassCounts);
  ASSERT_EQ(read.layouts.size(), r.layouts.size());
  for (std::size_t i = 0; i < r.layouts.size(); ++i) {
    EXPECT_EQ(read.layouts[i].name, r.layouts[i].name);
    EXPECT_EQ(read.layouts[i].isModelSpace, r.layouts[i].isModelSpace);
    EXPECT_EQ(read.layouts[i].entityCount, r.layouts[i].entityCount);
    EXPECT_EQ(read.layouts[i].faultyLayers, r.layouts[i].faultyLayers);
    EXPECT_EQ(read.layouts[i].time, r.layouts[i].time);
    ASSERT_EQ(read.layouts[i].elementErrors.size(), 1u);
    EXPECT_EQ(read.layouts[i].elementErrors[0].Handle(), CString(L"1F"));
  }
}

TEST(ResultFileRecords, DrawingRecordRoundTripsWithLongTexts) {
  // The lengths sit on the edges of the archive's string form. Up to 254 characters the length is
  // one byte; from 255 it is 0xFF and two bytes; from 65534 it is 0xFF, 0xFFFF and four bytes,
  // since the two-byte value 0xFFFE is taken by the marker. So 65534 ends in FE FF 00 00, low byte
  // first. The expected strings are built with a size because they contain zero bytes.
  struct Case {
    int length;
    std::string prefix;  // the length prefix after the 0xFF 0xFFFE marker
  } cases[] = {
      {0, std::string("\x00", 1)},
      {254, std::string("\xFE", 1)},
      {255, std::string("\xFF\xFF\x00", 3)},
      {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
  };
  for (const Case& c : cases) {
    FileReportResult r = Sample();
    // The path is the first item of the record, which is why its prefix can be checked at the very
    // start of the bytes.
    r.filePath = CString(L'p', c.length);
    // The euro sign is one UTF-16 unit but three bytes in UTF-8. A length counted in the wrong
    // unit would make every later field start at the wrong place.
    r.featureTablesUsed.push_back(CString(L'\x20AC', c.length));
    r.layouts[1].faultyLayers.push_back(CString(L'n', c.length));
    ArchiveFile file;
    const std::string bytes = file.Store([&](CArchive& a) { WriteFileReportResult(a, r); });
    ASSERT_GE(bytes.size(), 3 + c.prefix.size());
    EXPECT_EQ(bytes.substr(0, 3 + c.prefix.size()), std::string("\xFF\xFE\xFF", 3) + c.prefix) << c.length;
    FileReportResult read;
    file.Load([&](CArchive& a) { ReadFileReportResult(a, read); });
    ExpectSameRecord(read, r);
  }
}

TEST(ResultFileRecords, CountsAndOlderRecords) {
  FileReportResult r;
  r.featureTablesUsed = {L"A", L"B"};
  ArchiveFile file;
  const std::string bytes = file.Store([&](CArchive& a) { WriteFileReportResult(a, r); });
  // Two empty texts, the status, two flags and an empty brand record come before the count.
  const std::size_t at = 4 + 4 + 4 + 2 + (4 + 8 + 4 + 4);
  // The offset comes to 34: an empty text takes 4 bytes (three for the marker, one for the length
  // 0), the status 4, the flags 1 each, and the brand record 20 for its empty name, its scale and
  // two zero counts. The count is copied out because that position need not be aligned for an int.
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data() + at, 4);
  EXPECT_EQ(count, 3);  // the names and the statistics text

  // A record without names and statistics (k = 0) and without layouts.
  file.Store([](CArchive& a) {
    a << CString(L"/d/old.dwg") << CString(L"DS") << 2 << false << false;
    WriteBrandInfoRecord(a, BrandInfo{});
    a << 0 << 0;
  });
  FileReportResult old;
  file.Load([&](CArchive& a) { ReadFileReportResult(a, old); });
  EXPECT_EQ(old.filePath, CString(L"/d/old.dwg"));
  EXPECT_EQ(old.status, 2);
  EXPECT_TRUE(old.featureTablesUsed.empty());
  EXPECT_TRUE(old.customCommands.empty());
  EXPECT_TRUE(old.layouts.empty());

  // A truncated record is an archive error.
  file.SetBytes(bytes.substr(0, bytes.size() - 3));
  FileReportResult cut;
  EXPECT_THROW(file.Load([&](CArchive& a) { ReadFileReportResult(a, cut); }), CArchiveException);
}

// The reader adds to the lists it is given and doesn't clear them, so a caller that wants only the
// stored brand must pass an empty BrandInfo.
TEST(ResultFileRecords, BrandReaderAppends) {
  BrandInfo brand;
  brand.featureTables = {L"T"};
  brand.allowedScales = {2.0};
  ArchiveFile file;
  file.Store([&](CArchive& a) { WriteBrandInfoRecord(a, brand); });
  BrandInfo read;
  read.featureTables = {L"before"};
  file.Load([&](CArchive& a) { ReadBrandInfoRecord(a, read); });
  EXPECT_EQ(read.featureTables, (std::vector<CString>{L"before", L"T"}));
  EXPECT_EQ(read.allowedScales, (std::vector<double>{2.0}));
}

// Only a ".csv" at the very end is replaced, whatever its case. The same letters inside a
// directory name stay, and any other name, even a bare "csv" without the dot, gets ".ccr" added.
TEST(ResultFilePath, FromTheOutputPath) {
  struct Case {
    const wchar_t *output, *result;
  } cases[] = {
      {L"/r/report.csv", L"/r/report.ccr"},
      {L"/r/REPORT.CSV", L"/r/REPORT.ccr"},
      {L"/r/a.csv.d/report.csv", L"/r/a.csv.d/report.ccr"},
      {L"/r/report.html", L"/r/report.html.ccr"},
      {L"csv", L"csv.ccr"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultFilePath(c.output), CString(c.result)) << c.output;
}

class WholeFile : public ::testing::Test {
 protected:
  // The write faults are shared by the whole process. Without the reset, a fault left by one test
  // could strike a later one.
  void TearDown() override { nw::WriteFaults::reset(); }
  nwtest::TempDir dir_;
};

TEST_F(WholeFile, WritesAndReadsEveryDrawing) {
  CReportSpec spec;
  spec.reportName = L"/r/walls.rpt";
  spec.featureTables = {L"Arch"};
  spec.scanTypes = {0, 3};
  // A record with little more than a path and a status stands after the full one, so the first
  // record must be read to its exact end for the second to come out right.
  FileReportResult second;
  second.filePath = L"/d/missing.dxf";
  second.status = 1;
  const CString path((dir_ / "walls.ccr").wstring());
  CString error;
  ASSERT_TRUE(WriteReportResultFile(path, spec, {Sample(), second}, error)) << error.GetString();

  CReportSpec readSpec;
  std::vector<FileReportResult> results;
  ASSERT_TRUE(ReadReportResultFile(path, readSpec, results, error)) << error.GetString();
  EXPECT_EQ(readSpec.reportName, spec.reportName);
  EXPECT_EQ(readSpec.scanTypes, spec.scanTypes);
  ASSERT_EQ(results.size(), 2u);
  ExpectSameRecord(results[0], Sample());
  EXPECT_EQ(results[1].status, 1);

  // A short file reports the file and keeps what was read.
  const std::string bytes = nwtest::readText(dir_ / "walls.ccr");
  // Ten bytes less cuts into the second record only. The first is already complete by then, so one
  // result remains although the call returns false.
  nwtest::writeText(dir_ / "short.ccr", bytes.substr(0, bytes.size() - 10));
  results.clear();
  EXPECT_FALSE(ReadReportResultFile(CString((dir_ / "short.ccr").wstring()), readSpec, results, error));
  EXPECT_GE(error.Find(L"short.ccr"), 0) << error.GetString();
  EXPECT_EQ(results.size(), 1u);
  EXPECT_FALSE(ReadReportResultFile(CString((dir_ / "none.ccr").wstring()), readSpec, results, error));

  // A corrupt count runs into the end of the data instead of reading on.
  ArchiveFile corrupt;
  nwtest::writeText(dir_ / "corrupt.ccr", corrupt.Store([&](CArchive& a) {
    WriteReportSpecArchive(a, spec);
    // The count claims 2147483647 records and none follow. The reader must fail on the missing
    // data, not set aside room for that many records first.
    a << 0x7FFFFFFF;
  }));
  results.clear();
  EXPECT_FALSE(ReadReportResultFile(CString((dir_ / "corrupt.ccr").wstring()), readSpec, results, error));
  EXPECT_TRUE(results.empty());
}

// Written record by record as a run finds them, with the times and the count put in at the end,
// the file holds the bytes of the specification, count and records archived in one go.
TEST_F(WholeFile, WrittenAsTheRunGoesItHoldsTheBytesOfAWholeWrite) {
  CReportSpec spec;
  spec.reportName = L"/r/walls.rpt";
  // The records go in with zero times, as in a run that doesn't know its end time yet. The one
  // without layouts stands between two that have them, so the places to stamp are not evenly
  // spaced.
  FileReportResult unstamped = Sample(), none;
  for (LayoutResult& layout : unstamped.layouts) layout.time = 0;
  none.filePath = L"/d/none.dxf";
  const std::vector<FileReportResult> found = {unstamped, none, unstamped};
  constexpr std::int64_t kStamp = 1800000000;
  ArchiveFile whole;
  const std::string expected = whole.Store([&](CArchive& a) {
    WriteReportSpecArchive(a, spec);
    a << static_cast<int>(found.size());
    // Each record is taken by value, so stamping the copy leaves `found` with the zero times that
    // the writer is given below.
    for (FileReportResult result : found) {
      for (LayoutResult& layout : result.layouts) layout.time = kStamp;
      WriteFileReportResult(a, result);
    }
  });
  const CString path((dir_ / "walls.ccr").wstring());
  ReportResultFileWriter writer(path, spec);
  for (const FileReportResult& result : found) {
    writer.Add(result);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "walls.ccr")) << "nothing is at the path before the end";
  }
  writer.StampLayoutTimes(kStamp);
  CString error;
  ASSERT_TRUE(writer.Commit(error)) << error.GetString();
  EXPECT_EQ(nwtest::readText(dir_ / "walls.ccr"), expected);
}

// A record that cannot be written fails the file: the rest are not written, the previous file
// stays, and the end names the file and the cause.
TEST_F(WholeFile, ARecordThatFailsKeepsThePreviousFile) {
  const CString path((dir_ / "r.ccr").wstring());
  CString error;
  ASSERT_TRUE(WriteReportResultFile(path, CReportSpec{}, {Sample()}, error));
  const std::string before = nwtest::readText(dir_ / "r.ccr");
  ReportResultFileWriter writer(path, CReportSpec{});
  writer.Add(Sample());
  // The fault is set after one record has been added, so it strikes a file already begun. Add
  // returns nothing to check here; the failure is kept and comes out of Commit, even though
  // another Add and the stamping follow it.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  writer.Add(Sample());
  writer.Add(Sample());
  writer.StampLayoutTimes(1800000000);
  EXPECT_FALSE(writer.Commit(error));
  EXPECT_GE(error.Find(L"r.ccr"), 0) << error.GetString();
  EXPECT_GE(error.Find(L"No space left on device"), 0) << error.GetString();
  EXPECT_EQ(nwtest::readText(dir_ / "r.ccr"), before);
  // The old file must be the only name in the directory, so the unfinished one has been removed as
  // well.
  EXPECT_EQ(nwtest::namesIn(dir_.path()), std::vector<std::string>{"r.ccr"});
}

TEST_F(WholeFile, FailedWriteKeepsThePreviousFile) {
  const CString path((dir_ / "r.ccr").wstring());
  CString error;
  ASSERT_TRUE(WriteReportResultFile(path, CReportSpec{}, {Sample()}, error));
  const std::string before = nwtest::readText(dir_ / "r.ccr");
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  // Even a file with no records has its specification and a zero count to write, so the fault has
  // something to strike.
  EXPECT_FALSE(WriteReportResultFile(path, CReportSpec{}, {}, error));
  EXPECT_GE(error.Find(L"r.ccr"), 0) << error.GetString();
  EXPECT_EQ(nwtest::readText(dir_ / "r.ccr"), before);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "r.ccr.part"));
}

}  // namespace

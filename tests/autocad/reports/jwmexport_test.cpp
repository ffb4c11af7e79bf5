// The client-standard export "Files with error(s)": row placement read back with openpyxl, the
// failure reasons, and the command with its mode dialog.
#include <gtest/gtest.h>

#include "autocad/reports/jwmexport.h"
#include "autocad/reports/reportexports.h"
#include "autocad/reports/reportviewer.h"
#include "autocad/scan/resultfile.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/reports/exportfixture.h"
#include "tests/support/testenv.h"

namespace {

using exportfixture::Drawing;
using exportfixture::Error;
using exportfixture::Failed;
using exportfixture::Has;
using exportfixture::Narrow;
using exportfixture::Spec;
using exportfixture::TextCell;
using exportfixture::Wide;
using exportfixture::XlsxDump;

constexpr const char* kSheet = "Files with error(s)!";

FileReportResult WithErrors(const wchar_t* path, int count) {
  FileReportResult result = Drawing(path);
  result.layouts.front().elementErrors.clear();
  for (int i = 0; i < count; ++i) {
    CString handle;
    handle.Format(L"A%d", i);
    result.layouts.front().elementErrors.push_back(Error(handle.GetString()));
  }
  return result;
}

TEST(JwmExport, FileBlocksFollowTheRowCounter) {
  FileReportResult conforming = Drawing(L"/d/clean.dwg");
  conforming.layouts.front().elementErrors.clear();
  conforming.layouts.front().faultyMleaderStyleCount = 3;  // not one of the four counts
  FileReportResult errors = WithErrors(L"/d/errors.dwg", 8);
  errors.layouts.front().faultyLayerCount = 1;
  FileReportResult branded = WithErrors(L"/d/branded.dwg", 1);
  branded.branded = true;
  branded.brandInfo.dataSourceName = L"Demo";
  std::vector<FileReportResult> results = {conforming, errors, Failed(L"/d/nobrand.dwg", 5),
                                           Failed(L"standard.dwg", 3), Failed(L"/d/lost.dwg", 1), branded};
  nwtest::TempDir dir;
  ASSERT_TRUE(ExportFilesWithErrors(Spec(), results, Wide(dir / "jwd.xlsx"), 0));
  const std::vector<std::string> dump = XlsxDump(dir / "jwd.xlsx");
  for (const auto& [cell, value] : std::vector<std::pair<std::string, std::string>>{
           {"A1", "Files with error(s)"}, {"A4", "Files"}, {"B4", "checked with"}, {"C4", "Demo(Walls, Doors)"},
           {"A7", "File name : errors.dwg in folder /d"}, {"B8", "Branded with"}, {"C8", "not branded"},
           {"B9", "Number of faulty layers"}, {"A11", "Model, total errors 8"}, {"A12", "Handle"},
           {"A13", "A0"}, {"B13", "(1.000, 2.000)"}, {"A17", "A4"}, {"A20", "File name : nobrand.dwg in folder /d"},
           {"C21", "No branding error."}, {"A24", "File name : standard.dwg in folder "},
           {"C25", "Can not find standard "}, {"C29", "Unknown error"}, {"C33", "Demo()"}, {"A37", "A0"}})
    EXPECT_TRUE(Has(dump, TextCell(kSheet + cell, value))) << cell << " " << value;
  EXPECT_TRUE(Has(dump, std::string("cell\t") + kSheet + "C9\tn\t1"));
  EXPECT_FALSE(Has(dump, TextCell(kSheet + std::string("A18"), "A5"))) << "five examples at most";
  EXPECT_TRUE(Has(dump, std::string("merge\t") + kSheet + "A1:C2"));
  for (const std::string& line : dump) EXPECT_EQ(line.find("clean.dwg"), std::string::npos);
}

TEST(JwmExport, CommandAsksForTheModeWhenTheFirstDrawingHasFeatureSummaries) {
  nwtest::TempDir dir;
  FileReportResult result = WithErrors(L"/d/a.dwg", 3);
  FeatureSummaryEntry entry;
  entry.handles = {L"a1", L"A2"};
  result.featureSummaries = {entry};
  LayoutResult unsampled = exportfixture::Layout(L"Paper", 1, 0);
  unsampled.elementErrors = {Error(L"77")};
  result.layouts.push_back(unsampled);
  std::vector<FileReportResult> results = {result, Failed(L"/d/b.dwg", 6)};
  const std::filesystem::path archive = dir / "run.ccr";
  CString error;
  ASSERT_TRUE(WriteReportResultFile(Wide(archive), Spec(), results, error)) << Narrow(error);
  CReportViewer viewer(Wide(archive));
  ASSERT_TRUE(viewer.loadSucceeded());
  InstallReportExportCommands();
  const std::filesystem::path book = dir / "jwd.xlsx";
  {
    nw::ui::ScriptedDriver driver{"file \"" + book.string() + "\"", "window 4944", "click IDCANCEL"};
    nw::ui::ScopedUiDriver installed(driver);
    viewer.OnExportClientStandard();
    driver.finish();
  }
  EXPECT_FALSE(std::filesystem::exists(book));
  nw::ui::ScriptedDriver driver{"file \"" + book.string() + "\"", "window 4944", "click 5061", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  viewer.OnExportClientStandard();
  driver.finish();
  const std::vector<std::string> dump = XlsxDump(book);
  // Model: rows 10 (title), 11 (header), 12 (the one sample); Paper: 14, 15 and no sample.
  for (const auto& [cell, value] : std::vector<std::pair<std::string, std::string>>{
           {"A10", "Model, total errors 3"}, {"A12", "A1(2)"}, {"A14", "Paper, total errors 1"}, {"A15", "Handle"},
           {"A18", "File name : b.dwg in folder /d"}, {"C19", "No drawing scale error."}})
    EXPECT_TRUE(Has(dump, TextCell(kSheet + cell, value))) << cell << " " << value;
}

}  // namespace

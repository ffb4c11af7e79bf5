// The custom report's settings and results files: texts, UTF-16 files on disk, round trips.
#include <gtest/gtest.h>

#include <string>

#include "autocad/scan/customchecks.h"
#include "autocad/scan/customreportfiles.h"
#include "platform/ui/scripteddriver.h"
#include "tests/support/testenv.h"

namespace {

// Tests the stored forms of a custom report: the tagged text, the UTF-16 file around it and the
// parsers that read it back. Sample fills the lists, checks, results and failure maps that a
// stored report has to carry, and the tests send it through ToTaggedText and LoadFromXml and
// compare both ends. The settings text is a separate format with its own builder and reader,
// tested here without a file.
CustomReportResults Sample() {
  CustomReportResults results;
  results.reportname = L"Walls";
  results.reportdate = L"12/27/2026 12:00";
  results.inputsettings = L"/r/walls.crs";
  results.outputresults = L"/r/walls.crr";
  results.dwgfiles = {L"/d/a.dxf", L"/d/b.dxf"};
  CheckDefinition header;
  header.title = L"Section";
  header.sectionheader = header.loaded = true;
  CheckDefinition check;
  check.title = L"Layers";
  check.modulename = L"/m/checks.lsp";
  check.functionname = L"chk";
  check.arglist = L"3 \"x\"";
  check.type = L"LSP";
  check.loaded = true;
  results.checks = {header, check};
  CheckResult passed;
  passed.name = L"Layers";
  passed.result = L"pass";
  passed.checksuccess = true;
  // Gives one comment, two handles and a table of two rows, which the round trip must bring back.
  passed.ParseDetails(L"<comment>ok</comment><handle>1A,2B</handle><datatable>h1,h2;v1,v2</datatable>");
  results.mapresult[L"/d/a.dxf"] = {passed};
  // An entry without results is not the same as no entry, and it must survive the reading.
  results.mapresult[L"/d/b.dxf"] = {};
  results.notloadedfile[L"/d/c.dxf"] = L"Cannot open file";
  results.notloadedmodule[L"/m/x.dvb"] = L"Error loading module.";
  return results;
}

}  // namespace

TEST(CustomReportFiles, ResultsRoundTripThroughAUtf16File) {
  nwtest::TempDir dir;
  const CustomReportResults written = Sample();
  const CString path((dir / "walls.crr").wstring());
  CString error;
  ASSERT_TRUE(WriteCustomReportFile(path, written.ToTaggedText(), error)) << error.GetString();
  const std::string bytes = nwtest::readText(dir / "walls.crr");
  ASSERT_GE(bytes.size(), 4u);
  // Two characters of two bytes, low byte first. The length 4 is spelled out because the literal
  // holds zero bytes and would otherwise end after "<".
  EXPECT_EQ(bytes.substr(0, 4), std::string("<\0r\0", 4));  // UTF-16LE, no mark

  std::wstring text;
  ASSERT_TRUE(ReadCustomReportFile(path, text));
  CustomReportResults read;
  ASSERT_TRUE(read.LoadFromXml(text));
  // Equal texts cover the fields not compared below; the member checks after it catch what both
  // texts might lack.
  EXPECT_EQ(read.ToTaggedText(), written.ToTaggedText());
  EXPECT_EQ(read.dwgfiles, written.dwgfiles);
  ASSERT_EQ(read.checks.size(), 2u);
  EXPECT_TRUE(read.checks[0].sectionheader);
  EXPECT_EQ(read.checks[1].arglist, CString(L"3 \"x\""));
  // at() throws on a missing key, where operator[] would quietly add an empty entry.
  const CheckResult& result = read.mapresult.at(L"/d/a.dxf").at(0);
  EXPECT_TRUE(result.checksuccess);
  EXPECT_EQ(result.comment, CString(L"ok"));
  EXPECT_EQ(result.handles, (std::vector<CString>{L"1A", L"2B"}));
  EXPECT_EQ(result.datatable.size(), 2u);
  EXPECT_TRUE(read.mapresult.at(L"/d/b.dxf").empty());
  EXPECT_EQ(read.notloadedfile, written.notloadedfile);
  EXPECT_EQ(read.notloadedmodule, written.notloadedmodule);
}

TEST(CustomReportFiles, ReaderEdgeCases) {
  // A byte-order mark is skipped and a zero character ends the text.
  nwtest::TempDir dir;
  // The first 8 bytes are the mark and "<f>"; the next 4 are a zero character and one more "<"
  // that must not reach the text.
  nwtest::writeText(dir / "marked.crs", std::string("\xFF\xFE<\0f\0>\0", 8) + std::string("\0\0<\0", 4));
  std::wstring text;
  ASSERT_TRUE(ReadCustomReportFile(CString((dir / "marked.crs").wstring()), text));
  EXPECT_EQ(text, L"<f>");
  EXPECT_FALSE(ReadCustomReportFile(CString((dir / "none.crs").wstring()), text));

  // No results: the message, and the header texts read so far stay.
  CustomReportResults results = Sample();
  nw::ui::ScriptedDriver driver({"msgbox ok \"Error reading result file\""});
  {
    // LoadFromXml shows its message box itself, so a driver has to be installed to answer it.
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_FALSE(results.LoadFromXml(L"<reportname>R</reportname>\r\n<dwgfiles></dwgfiles>\r\n"));
  }
  driver.finish();
  EXPECT_EQ(results.reportname, CString(L"R"));
  EXPECT_TRUE(results.dwgfiles.empty());  // an empty list stays empty
  // Sample had two entries here, so a failed load drops the old results instead of leaving them
  // under the new name.
  EXPECT_TRUE(results.mapresult.empty());

  // A path holding "," (or "&") reads back whole; the plain list of an earlier file still
  // reads as its paths.
  CustomReportResults comma = Sample();
  // Split at commas, these three paths would come back as four.
  comma.dwgfiles = {L"/d/a,b.dxf", L"/d/c&d.dxf", L"/d/e.dxf"};
  CustomReportResults back;
  ASSERT_TRUE(back.LoadFromXml(comma.ToTaggedText()));
  EXPECT_EQ(back.dwgfiles, comma.dwgfiles);
  std::wstring earlier = Sample().ToTaggedText();
  const std::size_t list = earlier.find(L"<dwgfiles>") + std::wstring(L"<dwgfiles>").size();
  // The replaced range runs from just behind the opening tag up to the closing tag, so both tags
  // stay in place.
  earlier.replace(list, earlier.find(L"</dwgfiles>") - list, L"/d/a.dxf,/d/b.dxf");
  ASSERT_TRUE(back.LoadFromXml(earlier));
  // The same object held three paths from the load before, so loading replaces the list.
  EXPECT_EQ(back.dwgfiles, (std::vector<CString>{L"/d/a.dxf", L"/d/b.dxf"}));
}

TEST(CustomReportFiles, SettingsText) {
  const std::wstring text = BuildCustomReportSettingsText({L"/d/a.dxf", L"/d/b.dxf"}, L"/m/checks.ini");
  EXPECT_EQ(text, L"<customreportsettings><dwgfiles><file>/d/a.dxf</file>\r\n<file>/d/b.dxf</file>\r\n</dwgfiles>\r\n"
                  L"<checkdefinitionfile>/m/checks.ini</checkdefinitionfile>\r\n</customreportsettings>\r\n");
  std::vector<CString> drawings{L"stale"};
  CString checks;
  // Only the inner elements are looked for; an empty "file" is passed over.
  ReadCustomReportSettingsText(L"<file>/d/a.dxf</file><file></file><file>/d/c.dxf</file>"
                               L"<checkdefinitionfile>/m/c.ini</checkdefinitionfile>",
                               drawings, checks);
  // The stale entry is gone: the reader replaces the caller's list and does not append to it.
  EXPECT_EQ(drawings, (std::vector<CString>{L"/d/a.dxf", L"/d/c.dxf"}));
  EXPECT_EQ(checks, CString(L"/m/c.ini"));
}

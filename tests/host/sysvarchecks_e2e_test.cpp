// The system-variable checks of a report run, driven through nwhost from the default set-up: a
// check list written by hand is run over a drawing, and the results are read from the run's
// result archive in list order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autocad/scan/reportspec.h"
#include "platform/win/pathresolve.h"
#include "tests/host/demoreport.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

struct Check {
  std::string name, type, operation, compareTo, importance = "3";
};

struct Outcome {
  std::string value, result, error;
};

// A text as the check list holds it: "&", "<", ">", "'" and '"' as character references (only
// "<" and ">" in an operation).
std::string Stored(const std::string& text, bool operation = false) {
  std::string stored;
  for (char c : text) {
    if (c == '<') stored += "&#60;";
    else if (c == '>') stored += "&#62;";
    else if (operation) stored += c;
    else if (c == '&') stored += "&#38;";
    else if (c == '\'') stored += "&#39;";
    else if (c == '"') stored += "&#34;";
    else stored += c;
  }
  return stored;
}

// The check list file as the editor writes it.
std::string CheckList(const std::vector<Check>& checks) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<AutoCADSystemVariableCheck>\r\n";
  for (const Check& check : checks)
    text += "\t<AcadCheckRecord>\r\n\t\t<VariableName>" + Stored(check.name) + "</VariableName>\r\n\t\t<VariableType>" +
            check.type + "</VariableType>\r\n\t\t<CompareOperation>" + Stored(check.operation, true) +
            "</CompareOperation>\r\n\t\t<CompareTo>" + Stored(check.compareTo) + "</CompareTo>\r\n\t\t<Importance>" +
            check.importance + "</Importance>\r\n\t</AcadCheckRecord>\r\n";
  return text + "</AutoCADSystemVariableCheck>\r\n";
}

// The text between <tag> and </tag> in `text`; empty when missing.
std::string Leaf(const std::wstring& text, const std::wstring& tag) {
  const std::wstring open = L"<" + tag + L">", close = L"</" + tag + L">";
  const std::size_t at = text.find(open);
  if (at == std::wstring::npos) return {};
  const std::size_t end = text.find(close, at);
  std::string narrow;
  for (wchar_t c : text.substr(at + open.size(), end - at - open.size())) narrow += static_cast<char>(c);
  return narrow;
}

// The system-variable results of the archive in their order.
std::vector<Outcome> ArchivedOutcomes(const fs::path& archive) {
  std::vector<Outcome> outcomes;
  for (const std::wstring& record : demoreport::ArchivedElements(archive, L"SysVarCheckResult"))
    outcomes.push_back({Leaf(record, L"SysVarValue"), Leaf(record, L"CheckResult"), Leaf(record, L"ErrorMsg")});
  return outcomes;
}

// The demo user's silent report over `drawing` with the checks of `list`; the archive's path.
fs::path RunChecks(const nwtest::DefaultSetup& setup, const fs::path& drawing, const fs::path& list) {
  CReportSpec spec;
  spec.database = L"Standards";
  spec.featureTables = {L"Demo"};
  spec.summaryFile = CString((setup / "out/report.csv").wstring().c_str());
  spec.files[CString(nw::wideFromPath(drawing).c_str())] = {};
  spec.checkSysVars = true;
  spec.sysVarList = CString(nw::wideFromPath(list).c_str());
  const fs::path rpt = setup / "out/report.rpt";
  EXPECT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return setup / "out/report.ccr";
}

// A drawing whose header, as other programs write it, lacks the variables it has no use for, is
// checked as the CAD program reads it: each missing variable at its initial value. A variable
// the header holds keeps the drawing's value; a name no program knows, and a point, still fail.
TEST(SysVarChecksE2E, AVariableTheHeaderLacksIsCheckedAtItsInitialValue) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/sparse.dxf";
  const auto made = setup.python("sparse.py",
                                 "import sys, ezdxf\n"
                                 "doc = ezdxf.new('R2018')\n"
                                 "doc.modelspace().add_line((0, 0), (1, 1))\n"
                                 "for name in ('$PSLTSCALE', '$MIRRTEXT', '$DIMASSOC', '$XCLIPFRAME', '$PSTYLEMODE',\n"
                                 "             '$DIMDEC', '$QTEXTMODE', '$ATTMODE', '$VISRETAIN', '$MSLTSCALE', '$PLINEGEN',\n"
                                 "             '$ORTHOMODE', '$LIMCHECK', '$REGENMODE', '$SPLFRAME', '$PLINEWID', '$FILLETRAD',\n"
                                 "             '$PSVPSCALE', '$ELEVATION', '$THICKNESS', '$MAXACTVP', '$SURFTAB1', '$SURFTAB2',\n"
                                 "             '$SPLINESEGS', '$SPLINETYPE'):\n"
                                 "    if name in doc.header: del doc.header[name]\n"
                                 "doc.header['$FILLMODE'] = 0\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  struct Case {
    Check check;
    Outcome expected;
  };
  const std::vector<Case> cases = {
      {{"PSLTSCALE", "INT", "=", "1"}, {"1", "1", ""}},
      {{"psltscale", "int", ">=", "1"}, {"1", "1", ""}},
      {{"MIRRTEXT", "INT", "=", "0"}, {"0", "1", ""}},
      {{"DIMASSOC", "INT", "=", "2"}, {"2", "1", ""}},
      {{"XCLIPFRAME", "INT", "<", "2"}, {"2", "0", ""}},
      {{"PSTYLEMODE", "INT", "=", "1"}, {"1", "1", ""}},
      {{"DIMDEC", "INT", "<=", "4"}, {"4", "1", ""}},
      {{"QTEXTMODE", "INT", "=", "0"}, {"0", "1", ""}},
      {{"ATTMODE", "INT", "=", "1"}, {"1", "1", ""}},
      {{"VISRETAIN", "INT", "=", "1"}, {"1", "1", ""}},
      {{"MSLTSCALE", "INT", "=", "1"}, {"1", "1", ""}},
      {{"PLINEGEN", "INT", "=", "0"}, {"0", "1", ""}},
      {{"ORTHOMODE", "INT", "=", "0"}, {"0", "1", ""}},
      {{"LIMCHECK", "INT", "=", "0"}, {"0", "1", ""}},
      {{"REGENMODE", "INT", "=", "1"}, {"1", "1", ""}},
      {{"SPLFRAME", "INT", "=", "0"}, {"0", "1", ""}},
      {{"PLINEWID", "REAL", "<=", "0"}, {"0.000000", "1", ""}},
      {{"FILLETRAD", "REAL", "<=", "0"}, {"0.000000", "1", ""}},
      {{"PSVPSCALE", "REAL", "<=", "0"}, {"0.000000", "1", ""}},
      {{"ELEVATION", "REAL", "<=", "0"}, {"0.000000", "1", ""}},
      {{"THICKNESS", "REAL", "<=", "0"}, {"0.000000", "1", ""}},
      {{"MAXACTVP", "INT", "=", "64"}, {"64", "1", ""}},
      {{"SURFTAB1", "INT", "=", "6"}, {"6", "1", ""}},
      {{"SURFTAB2", "INT", "=", "6"}, {"6", "1", ""}},
      {{"SPLINESEGS", "INT", "=", "8"}, {"8", "1", ""}},
      {{"SPLINETYPE", "INT", "=", "6"}, {"6", "1", ""}},
      {{"FILLMODE", "INT", "=", "1"}, {"0", "0", ""}},
      {{"LTSCALE", "REAL", "<=", "1.5"}, {"1.000000", "1", ""}},
      {{"TEXTSTYLE", "STRING", "=", "Stand*"}, {"Standard", "1", ""}},
      {{"NOSUCHVARIABLE", "INT", "=", "1"}, {"", "0", "Invalid system variable name"}},
      {{"INSBASE", "STRING", "=", "*"}, {"", "0", "Not supported type of system variable"}},
  };
  const fs::path list = setup / "in/checks.xml";
  std::vector<Check> checks;
  for (const Case& c : cases) checks.push_back(c.check);
  nwtest::writeText(list, CheckList(checks));
  const std::vector<Outcome> outcomes = ArchivedOutcomes(RunChecks(setup, drawing, list));
  ASSERT_EQ(outcomes.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].check.name);
    EXPECT_EQ(outcomes[i].value, cases[i].expected.value);
    EXPECT_EQ(outcomes[i].result, cases[i].expected.result);
    EXPECT_EQ(outcomes[i].error, cases[i].expected.error);
  }
}

// A check of a list made elsewhere that lacks its compare value is checked against nothing,
// and fails saying so: it took the value of the check before it, so "LUNITS >" ran as
// "LUNITS > 1" and passed, a check the list never held.
TEST(SysVarChecksE2E, ACheckLackingItsCompareValueFailsAndTakesNoneFromTheCheckBefore) {
  const nwtest::DefaultSetup setup;
  const fs::path list = setup / "in/checks.xml";
  nwtest::writeText(list, "<?xml version=\"1.0\"?>\r\n<AutoCADSystemVariableCheck>\r\n"
                          "<AcadCheckRecord><VariableName>LTSCALE</VariableName><VariableType>REAL</VariableType>"
                          "<CompareOperation>=</CompareOperation><CompareTo>1</CompareTo><Importance>3</Importance>"
                          "</AcadCheckRecord>\r\n"
                          "<AcadCheckRecord><VariableName>LUNITS</VariableName><VariableType>INT</VariableType>"
                          "<CompareOperation>&#62;</CompareOperation></AcadCheckRecord>\r\n"
                          "</AutoCADSystemVariableCheck>\r\n");
  const fs::path archive = RunChecks(setup, setup.newDrawing("plan.dxf"), list);
  const std::vector<Outcome> outcomes = ArchivedOutcomes(archive);
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0].result, "1");
  EXPECT_EQ(outcomes[1].value, "2");
  EXPECT_EQ(outcomes[1].result, "0");
  EXPECT_EQ(outcomes[1].error, "Invalid \"compareto\" type(int)");
  const std::vector<std::wstring> records = demoreport::ArchivedElements(archive, L"SysVarCheckResult");
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Leaf(records[1], L"CompareToValue"), "");
  EXPECT_EQ(Leaf(records[1], L"Importance"), "0");
}

// The check list edited from the report settings and saved over itself: a compare value an
// integer check could never read (beyond 32 bits) is refused as the check would fail on it in
// every drawing; then the added, edited and deleted entries are all that change, the others
// (lower case, a name twice, texts with references) are written back as they were read.
TEST(SysVarChecksE2E, AnEditedListChangesOnlyTheEntriesEdited) {
  const nwtest::DefaultSetup setup;
  const fs::path list = setup / "in/checks.xml", rpt = setup / "in/weekly.rpt";
  const Check scale{"ltscale", "REAL", "<=", "1.5e0", "3"}, units{"LUNITS", "INT", "=", "2", "2"},
      unitsAgain{"LUNITS", "INT", ">", "+1", "1"}, style{"TEXTSTYLE", "STRING", "=", "A&B,\"x'*", "1"};
  nwtest::writeText(list, CheckList({scale, units, unitsAgain, style}));
  CReportSpec spec;
  spec.database = L"Standards";
  spec.featureTables = {L"Demo"};
  spec.summaryFile = CString((setup / "out/weekly.csv").wstring().c_str());
  spec.checkSysVars = true;
  spec.sysVarList = CString(nw::wideFromPath(list).c_str());
  ASSERT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
      setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" + rpt.string() +
          "\"\nclick 5378\nwindow 5384\n"
          "click 4208\nset 5391 \"USERI1\"\nselect 5392 \"INT\"\nset 5394 \"99999999999\"\nselect 5393 \"<\"\n"
          "select 5395 \"Low\"\nclick 5396\nmsgbox ok \"Enter valid integer Compare Value!\"\n"
          "set 5394 \"-32768\"\nclick 5396\n"
          "select 5387 1\nclick 5389\nset 5394 \"3\"\nclick 5396\n"
          "select 5387 3\nclick 4723\n"
          "click IDOK\nfile \"" + list.string() + "\"\nmsgbox yes \"already exists\"\nwindow 5464\nclose\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  Check edited = units;
  edited.compareTo = "3";
  EXPECT_EQ(nwtest::readText(list), CheckList({scale, edited, unitsAgain, {"USERI1", "INT", "<", "-32768", "1"}}));
}

// A check list in a folder whose name is not UTF-8 (bytes of another code page) is read by the
// run, as its drawings are, also after the report settings saved the report again.
TEST(SysVarChecksE2E, ACheckListInAFolderNamedInAnotherCodePageIsRead) {
  const nwtest::DefaultSetup setup;
  const fs::path folder = setup / "in/\xe9t\xe9";
  fs::create_directories(folder);
  const fs::path list = folder / "checks.xml", rpt = setup / "in/latin.rpt", drawing = setup.newDrawing("plan.dxf");
  nwtest::writeText(list, CheckList({{"LTSCALE", "REAL", ">", "0"}}));
  ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                              {rpt.string(), (setup / "out/report.csv").string(), "Standards", "Demo", drawing.string()})
                .exitCode,
            0);
  // write_spec.py keeps the bytes of a name as they are; the check list's path goes in beside them.
  std::string text = nwtest::readText(rpt);
  const std::string off = "checksysvar=\"0\" sysvarlist=\"\"";
  ASSERT_NE(text.find(off), std::string::npos) << text;
  const std::string written =
      text.replace(text.find(off), off.size(), "checksysvar=\"1\" sysvarlist=\"" + list.string() + "\"");
  nwtest::writeText(rpt, written);
  for (const std::string& before : {std::string(), std::string("QVSSIMPLEREPORTEDIT")}) {
    SCOPED_TRACE(before.empty() ? "as written" : "saved by the report settings");
    if (!before.empty()) {
      const auto saved = setup.host({"-c", "QVSDBCONNECT", "-c", before},
                                    setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                        rpt.string() + "\"\ncheck 4148\nclick 4179\nclose\n");
      ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
      ASSERT_NE(nwtest::readText(rpt), written) << "the report was not saved again";
    }
    fs::remove(setup / "out/report.ccr");
    const auto run =
        setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<Outcome> outcomes = ArchivedOutcomes(setup / "out/report.ccr");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].result, "1");
  }
}

}  // namespace

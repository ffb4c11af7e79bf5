// A report run whose results, a report specification or its system-variable check list saved,
// the report viewer whose exports, and the block attribute report whose settings, output or Excel
// export meet a full disk or a file-size limit, driven through nwhost from the default set-up: the run fails (exit status 1),
// the command line names each file that was not written with the real cause, and no empty, cut
// or temporary file is left in the output folder; a file written before stays as it was. The
// viewer's Excel options, the report files dialog's folder memory and the report settings
// palette's layout, which a full disk cannot take, keep what they held.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

using nwtest::namesIn;

TEST(ReportWritesE2E, AResultThatCannotBeWrittenFailsTheRunNamingFileAndCause) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  // A first run fills the per-user caches, so the faults below meet the report's own files.
  const auto first = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string csv = (setup / "out/report.csv").string(), ccr = (setup / "out/report.ccr").string();
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
    SCOPED_TRACE(c.name);
    fs::remove(csv);
    fs::remove(ccr);
    const auto run = demoreport::ReportOver(setup, {drawing}, {}, "", c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QVSREPORTEXECSILENT"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(ccr));
    EXPECT_NE(run.out.find("The report result file was not written: Cannot write the report results " + ccr),
              std::string::npos) << run.out;
    EXPECT_NE(run.out.find("The report summary was not written: Cannot write the report summary " + csv + ": " + c.cause),
              std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Disk full"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(csv)) << "no empty or cut summary";
    for (const std::string& name : namesIn(setup / "out")) {
      EXPECT_EQ(name.find(".part"), std::string::npos) << name;
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
  }
}

// The text summary of the interactive report (QVSSIMPLEREPORT) run again over the summary of a
// first run, meeting a full disk or a file-size limit, or aimed into a folder that is not there:
// its box says so, the run fails naming the file and the cause, and the first run's summary
// stays byte for byte.
TEST(ReportWritesE2E, ATextSummaryThatCannotBeWrittenKeepsThePreviousAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto specOver = [&](const fs::path& summary, const std::string& name) {
    CReportSpec spec;
    spec.database = L"Standards";
    spec.featureTables = {L"Demo"};
    spec.scanTypes = {0, 1, 3, 6, 7, 8, 9};
    spec.summaryFile = CString(summary.wstring().c_str());
    spec.files[CString(drawing.wstring().c_str())] = {};
    const fs::path rpt = setup / "out" / name;
    EXPECT_TRUE(spec.SaveToXml(CString(rpt.wstring().c_str())));
    return rpt;
  };
  const fs::path summary = setup / "out/summary.csv", elsewhere = setup / "out/no such folder/summary.csv";
  const fs::path rpt = specOver(summary, "here.rpt"), elsewhereRpt = specOver(elsewhere, "elsewhere.rpt");
  const auto report = [&](const fs::path& spec, const std::string& answers, const nwtest::HostConditions& conditions) {
    return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORT\n" + spec.string(), drawing.string()},
                      setup.loginAnswers() + answers, conditions);
  };
  const auto first = report(rpt, "", {});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string previous = nwtest::readText(summary);
  ASSERT_NE(previous.find("REPORT FOR FILE :," + drawing.string()), std::string::npos) << previous;

  struct Case {
    const char* name;
    const fs::path& spec;
    const fs::path& target;
    nwtest::HostConditions conditions;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"full disk", rpt, summary, {{"NW_TEST_DISK_FREE=0"}}, "No space left on device"},
      {"file-size limit", rpt, summary, {{}, 100}, "File too large"},
      {"missing folder", elsewhereRpt, elsewhere, {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = report(c.spec, "msgbox ok \"Can't open output file '" + c.target.string() + "'\"\n", c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"QVSSIMPLEREPORT"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Cannot write the report summary " + c.target.string() + ": " + c.cause), std::string::npos)
        << run.err;
    EXPECT_EQ(nwtest::readText(summary), previous);
    EXPECT_FALSE(fs::exists(elsewhere.parent_path()));
    for (const std::string& name : namesIn(setup / "out")) {
      EXPECT_EQ(name.find(".part"), std::string::npos) << name;
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
  }
}

// The viewer's exports of a report's results to a disk that is full, past a file-size limit, or
// over an earlier export made read-only (which each replaced, ending as done): each names the
// file it could not write and the cause, leaves the file that was there as it was (and none
// where there was none), and fails the command, so the run exits 1.
TEST(ReportWritesE2E, AViewersExportThatCannotBeWrittenFailsNamingFileAndCause) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto report = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(report.exitCode, 0) << report.out << report.err;
  const std::string viewer = setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                             (setup / "out/report.ccr").string() + "\"\nwindow 205\n";
  // The steps of each export to `target`: `replace` answers the question on an earlier file,
  // `refusal` the message box that names the file the export could not write, `options` the box
  // of the Excel options file when the disk cannot take it either.
  struct Export {
    const char* name;
    const char* file;
    std::string (*steps)(const std::string& target, const std::string& replace, const std::string& refusal,
                         const std::string& options);
  };
  const std::vector<Export> exports = {
      {"HTML", "review.html",
       [](const std::string& t, const std::string& replace, const std::string& refusal, const std::string&) {
         return "click 5382\nfile \"" + t + "\"\n" + replace + refusal;
       }},
      {"CSV", "review.csv",
       [](const std::string& t, const std::string& replace, const std::string& refusal, const std::string&) {
         return "click 5380\nmenu \"Export to CSV\"\nfile \"" + t + "\"\n" + replace + refusal;
       }},
      {"Excel", "review.xlsx",
       [](const std::string& t, const std::string& replace, const std::string& refusal, const std::string& options) {
         return "click 5383\nwindow 238\nclick 5173\nfile \"" + t + "\"\n" + replace + "click IDOK\n" + options +
                refusal;
       }},
      {"files with errors", "errors.xls",
       [](const std::string& t, const std::string& replace, const std::string& refusal, const std::string&) {
         return "click 5380\nmenu \"Export(JWD)\"\nfile \"" + t + "\"\n" + replace + "click IDOK\n" + refusal;
       }},
      {"statistics", "statistics.xlsx",
       [](const std::string& t, const std::string& replace, const std::string& refusal, const std::string&) {
         return "click 5380\nmenu \"Display overall statistics\"\nwindow 4340\nclick 4344\nfile \"" + t + "\"\n" +
                replace + refusal + "close\n";
       }},
  };
  const fs::path folder = setup / "exports";
  fs::create_directories(folder);
  const std::string previous = "the previous export\n";
  // A full disk meets an export over an earlier file, a file-size limit one to a new file; the
  // disk's faults also meet the Excel options file.
  struct Fault {
    bool existed;
    nwtest::HostConditions conditions;
    const char* cause;
    bool readOnly = false;
  };
  const std::vector<Fault> faults = {{true, {{"NW_TEST_DISK_FREE=0"}}, "No space left on device"},
                                     {false, {{}, 100}, "File too large"},
                                     {true, {}, "the file is read-only", true}};
  for (const Export& e : exports) {
    for (const Fault& f : faults) {
      const bool existed = f.existed;
      SCOPED_TRACE(std::string(e.name) + (existed ? " over an earlier file" : " to a new file") + ": " + f.cause);
      const fs::path target = folder / e.file;
      fs::remove(target);
      if (existed) nwtest::writeText(target, previous);
      if (f.readOnly) fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                  viewer + e.steps(target.string(), existed ? "msgbox yes \"replace\"\n" : "",
                                                   "msgbox ok \"" + target.string() + "\"\n",
                                                   f.readOnly ? "" : "msgbox ok \"XlsConfigDlg.xml\"\n"),
                                  f.conditions);
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find(target.string()), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(f.cause), std::string::npos) << run.err;
      if (existed)
        EXPECT_EQ(nwtest::readText(target), previous);
      else
        EXPECT_FALSE(fs::exists(target)) << "no empty or cut export";
      EXPECT_EQ(namesIn(folder).size(), existed ? 1u : 0u) << "nothing left beside it";
      if (f.readOnly) fs::remove(target);
    }
  }
}

// The viewer's Excel export with an option changed, on a full disk: the options file keeps the
// options an earlier export saved (instead of being emptied, which turns every section off), a
// box says it could not be written, and the export then fails as on any full disk.
TEST(ReportWritesE2E, ExcelExportOptionsTheDiskCannotTakeKeepTheOptionsSavedBefore) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto report = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(report.exitCode, 0) << report.out << report.err;
  const fs::path options = setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/DialogData/XlsConfigDlg.xml";
  const fs::path workbook = setup / "out/review.xlsx";
  // The export with the options `unchecked` turned off.
  const auto exportWithout = [&](const std::string& unchecked, const std::string& boxes,
                                 const nwtest::HostConditions& conditions) {
    return setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                      setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                          (setup / "out/report.ccr").string() + "\"\nwindow 205\nclick 5383\nwindow 238\n" + unchecked +
                          "click 5173\nfile \"" + workbook.string() + "\"\n" +
                          (fs::exists(workbook) ? "msgbox yes \"replace\"\n" : "") + "click IDOK\n" + boxes,
                      conditions);
  };
  const auto first = exportWithout("uncheck 5276\n", "", {});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string saved = nwtest::readText(options);
  ASSERT_NE(saved.find("<bExportGlobSettError>FALSE</bExportGlobSettError>"), std::string::npos) << saved;
  const auto full = exportWithout("uncheck 5276\nuncheck 5277\n",
                                  "msgbox ok \"XlsConfigDlg.xml\"\nmsgbox ok \"" + workbook.string() + "\"\n",
                                  {{"NW_TEST_DISK_FREE=0"}});
  EXPECT_EQ(full.exitCode, 1) << full.out << full.err;
  EXPECT_NE(full.out.find("XlsConfigDlg.xml\": No space left on device"), std::string::npos) << full.out;
  EXPECT_EQ(nwtest::readText(options), saved);
}

// The report settings' files dialog remembers the folder of the drawing added last. Adding one from another folder
// on a full disk keeps the folder remembered before (instead of an emptied memory), a box says the
// memory was not written, and the drawing is added all the same.
TEST(ReportWritesE2E, AFolderMemoryTheDiskCannotTakeKeepsTheFolderRememberedBefore) {
  const nwtest::DefaultSetup setup;
  const auto colors = setup.corpusCopy("colors.dxf");
  const auto other = setup / "out/other/text.dxf";
  fs::create_directories(other.parent_path());
  fs::copy_file(setup.corpusCopy("text.dxf"), other);
  // A new report `name` in out/, its files dialog adding `drawing`.
  const auto add = [&](const std::string& name, const fs::path& drawing, const std::string& boxes,
                       const nwtest::HostConditions& conditions) {
    return setup.host({colors.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                      setup.loginAnswers() + "window 5464\nselect 4162 \"New...\"\nfile \"" + (setup / "out" / name).string() +
                          "\"\nclick 5480\nwindow 5481\nclick 4208\nfile \"" +
                          drawing.string() + "\"\n" + boxes + "window 5481\nshow\nclose\n",
                      conditions);
  };
  const auto first = add("first.rpt", colors, "", {});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  fs::path memory;
  for (const auto& entry : fs::recursive_directory_iterator(setup.work()))
    if (entry.path().filename() == "reportfilesplus_addfile.txt") memory = entry.path();
  ASSERT_FALSE(memory.empty());
  const std::string remembered = nwtest::readText(memory);
  ASSERT_EQ(remembered, colors.parent_path().string());
  const auto full = add("second.rpt", other, "msgbox ok \"No space left on device\"\n",
                        {{"NW_TEST_DISK_FREE=0"}});
  EXPECT_EQ(full.exitCode, 0) << full.out << full.err;
  EXPECT_NE(full.out.find(other.string()), std::string::npos) << "the drawing is listed:\n" << full.out;
  EXPECT_EQ(nwtest::readText(memory), remembered);
}

// The block attribute report's Save and Run meet a full disk or a file-size limit: each says so in
// its box as before, the settings and output files are not left cut or empty, and the run fails
// naming the file and the cause.
TEST(ReportWritesE2E, ABlockAttributeReportThatCannotBeWrittenFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path folder = setup / "out/attributes", settings = folder / "doors.attrpt";
  fs::create_directories(folder);
  struct Step {
    const char* name;
    std::string steps;
    fs::path file;
  };
  const std::vector<Step> steps = {
      {"save", "click 4179\nmsgbox ok \"cannot be opened for writing\"\n", settings},
      {"run",
       "click 5480\nwindow 5481\nclick 4208\nfile \"" + drawing.string() +
           "\"\nclose\nwindow 5488\nclick 4181\nmsgbox ok\n",
       folder / "doors.attout"},
  };
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
    for (const Step& step : steps) {
      SCOPED_TRACE(std::string(c.name) + " " + step.name);
      fs::remove_all(folder);
      fs::create_directories(folder);
      const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                                  setup.loginAnswers() + "window 5488\nselect 4162 0\nfile \"" + settings.string() +
                                      "\"\n" + step.steps + "close\n",
                                  c.conditions);
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in colors.dxf: "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(step.file.string()), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
      EXPECT_TRUE(namesIn(folder).empty()) << "nothing cut or temporary is left";
    }
  }
}

// The block attribute viewer's Excel export under a file-size limit: one the template cannot be
// copied under, and one it can but the filled workbook cannot be saved under. Each fails the run
// naming why; the export without a limit passes and is larger than both limits.
TEST(ReportWritesE2E, ABlockAttributeExportThatCannotBeWrittenFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path folder = setup / "out/attributes";
  const fs::path workbook = setup / "home/data/Normwright/temp.xlsx";
  const auto templateSize = fs::file_size(setup / "client/samples/attributereporttemplate.xlsx");
  struct Case {
    const char* name;
    std::uintmax_t limit;  // 0: none
    std::string steps;     // after the export button
    std::string line;      // the failure, or empty
  };
  const std::vector<Case> cases = {
      {"no limit", 0, "", ""},
      {"template not copied", templateSize - 1, "msgbox ok \"Could not copy to roamable folder.\"\n",
       "Could not copy to roamable folder."},
      {"workbook not saved", templateSize + 100, "", "Can not save file: cannot write \"" + workbook.string() + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::remove(workbook);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
                                setup.loginAnswers() + "window 5488\nselect 4162 0\nfile \"" +
                                    (folder / "doors.attrpt").string() + "\"\nclick 5480\nwindow 5481\nclick 4208\nfile \"" +
                                    drawing.string() + "\"\nclose\nwindow 5488\nclick 5490\nclick 4181\nwindow 5492\n"
                                    "click 5501\n" + c.steps,
                                {{}, c.limit});
    if (c.line.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
      EXPECT_GT(fs::file_size(workbook), templateSize + 100) << "the filled workbook is above both limits";
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
      EXPECT_NE(run.err.find("nwhost: command \"(idle)\": " + c.line), std::string::npos) << run.err;
    }
  }
}

// A report specification over the drawing, as its author wrote it (tabs, one element a line).
std::string WeeklyReport(const nwtest::DefaultSetup& setup, const fs::path& drawing) {
  return "<?xml version=\"1.0\"?>\n<normwright-report>\n\t<version>7.7</version>\n\t<standard>\n"
         "\t\t<branding useForStandard=\"no\" skipIfNotPresent=\"no\"/>\n\t\t<database type=\"name\">Standards</database>\n"
         "\t\t<feature-tables><table name=\"Demo\"/></feature-tables>\n\t</standard>\n\t<files>\n\t\t<file path=\"" +
         drawing.string() + "\"/>\n\t</files>\n\t<results>\n\t\t<summaryfile>" + (setup / "out/weekly.ccr").string() +
         "</summaryfile>\n\t</results>\n\t<ScanType codes=\"0,1\"/>\n</normwright-report>\n";
}

// An edited report specification whose Save meets a full disk or a file-size limit: the file
// stays byte for byte, the box says so as before, the edit stays unsaved (choosing another report
// still asks to save it), and the run fails naming the file.
TEST(ReportWritesE2E, AReportSpecificationThatCannotBeSavedStaysEditedAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path rpt = setup / "out/weekly.rpt";
  const std::string written = WeeklyReport(setup, drawing);
  const fs::path other = setup / "out/daily.rpt";
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
    SCOPED_TRACE(c.name);
    nwtest::writeText(rpt, written);
    nwtest::writeText(other, written);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    other.string() + "\"\nselect 4162 \"Open...\"\nfile \"" + rpt.string() +
                                    "\"\ncheck 4148\nclick 4179\nmsgbox ok \"Failed to save report.\"\n"
                                    "select 4162 \"" + other.string() + "\"\n"
                                    "msgbox no \"save changes to the current report\"\nclose\n",
                                c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("The report specification " + rpt.string() + " could not be written."), std::string::npos)
        << run.err;
    EXPECT_EQ(nwtest::readText(rpt), written);
    EXPECT_EQ(namesIn(setup / "out"), (std::vector<std::string>{"daily.rpt", "weekly.rpt"}));
  }
}

// The reports' own files made read-only after a first run wrote them: a run again over the
// result file, a Save of the report specification, the block attribute report's output, the
// custom report's saved results and a Save of the system-variable check list over itself each
// replaced the file and ended as done. Each refuses it now, as on Windows, where the attribute
// stops every user: the run fails naming the file, which stays byte for byte with its mode.
TEST(ReportWritesE2E, TheReportsOwnFilesMadeReadOnlyAreNotWrittenOver) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path rpt = setup / "out/weekly.rpt", other = setup / "out/daily.rpt";
  const fs::path attributes = setup / "out/attributes", attout = attributes / "doors.attout";
  const fs::path checks = setup / "in/checks.ini", crr = setup / "out/checks.crr";
  fs::create_directories(attributes);
  nwtest::writeText(setup / "in/checks.lsp", "(defun c:nwecho ( / ) (setvar \"USERS3\" \"Echo\") (princ))\n");
  nwtest::writeText(checks, "[general]\nReportName=Checks\n[customcheckdef]\nEcho;" + (setup / "in/checks.lsp").string() +
                                ";nwecho;\n");
  const std::string customRun = setup.loginAnswers() + "window 5735\nclick 5739\nwindow 5481\nclick 4208\nfile \"" +
                                drawing.string() + "\"\nclose\nwindow 5735\nclick 5742\nfile \"" + checks.string() +
                                "\"\nclick 5736\nmsgbox ok \"You must save report settings file\"\nfile \"";
  struct Case {
    const char* name;
    fs::path file;
    std::vector<std::string> args;
    // The answers of the first run, which writes the file, and of the second, over it read-only.
    std::string first, second;
    std::string named;  // what the failed run says
  };
  const std::string blockAtt = setup.loginAnswers() + "window 5488\nselect 4162 0\nfile \"" +
                               (attributes / "doors.attrpt").string() + "\"\nclick 5480\nwindow 5481\nclick 4208\nfile \"" +
                               drawing.string() + "\"\nclose\nwindow 5488\nclick 4181\n";
  const std::string weekly = setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                             other.string() + "\"\nselect 4162 \"Open...\"\nfile \"" + rpt.string() +
                             "\"\ncheck 4148\nclick 4179\n";
  const fs::path list = setup / "in/checks.xml";
  // The check list's editor adding a check of that value and saving the list as `list`.
  const auto listEdit = [&](const std::string& value) {
    return setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" + rpt.string() +
           "\"\nclick 5378\nwindow 5384\nclick 4208\nset 5391 \"DIMSCALE\"\nselect 5392 \"INT\"\nset 5394 \"" + value +
           "\"\nselect 5393 \"<=\"\nselect 5395 \"Medium\"\nclick 5396\nclick IDOK\nfile \"" + list.string() + "\"\n";
  };
  const std::vector<Case> cases = {
      {"report results", setup / "out/report.ccr", {}, "", "", "Cannot write the report results"},
      {"report specification", rpt, {"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, weekly + "close\n",
       weekly + "msgbox ok \"Failed to save report.\"\nselect 4162 \"" + other.string() +
           "\"\nmsgbox no \"save changes to the current report\"\nclose\n",
       "The report specification " + rpt.string() + " could not be written."},
      {"block attribute output", attout, {"-c", "QVSDBCONNECT", "-c", "QVSATTRIBUTEREPORT"},
       blockAtt + "window 5492\nclose\nwindow 5488\nclose\n", blockAtt + "msgbox ok\nclose\n", "the file is read-only"},
      {"custom report results", crr, {"-c", "QVSDBCONNECT", "-c", "QVSCUSTOMREPORT"},
       customRun + (setup / "out/first.crs").string() + "\"\nwindow 5700\nclick 5757\nfile \"" + crr.string() + "\"\n",
       customRun + (setup / "out/second.crs").string() + "\"\nwindow 5700\nclick 5757\nfile \"" + crr.string() +
           "\"\nmsgbox yes \"replace\"\nmsgbox ok \"cannot write\"\nmsgbox ok \"Cannot save file.\"\nclose\n",
       "the file is read-only"},
      {"system variable check list", list, {"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
       listEdit("12") + "window 5464\nclose\n",
       listEdit("24") + "msgbox yes \"already exists\"\nmsgbox ok \"Can not write the file\"\nclose\nwindow 5464\nclose\n",
       "Can not write the file \"" + list.string() + "\"."},
  };
  nwtest::writeText(rpt, WeeklyReport(setup, drawing));
  nwtest::writeText(other, WeeklyReport(setup, drawing));
  const auto run = [&](const Case& c, const std::string& answers) {
    return c.args.empty() ? demoreport::ReportOver(setup, {drawing})
                          : setup.host(c.args, answers);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.first.empty() || c.args.empty()) {
      const auto first = run(c, c.first);
      ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    }
    ASSERT_TRUE(fs::exists(c.file));
    fs::permissions(c.file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = nwtest::readText(c.file);
    const auto second = run(c, c.second);
    EXPECT_EQ(second.exitCode, 1) << second.out << second.err;
    EXPECT_NE((second.out + second.err).find(c.named), std::string::npos) << second.out << second.err;
    EXPECT_NE(second.err.find(c.file.string()), std::string::npos) << second.err;
    EXPECT_TRUE(nwtest::readText(c.file) == before) << "the file was written over";
    EXPECT_EQ(fs::status(c.file).permissions() & fs::perms::owner_write, fs::perms::none);
  }
}

// The system-variable check list edited from the report settings and saved while the disk is
// full or a file-size limit holds: the box says the file cannot be written as before, no file is
// left, and the run fails naming it.
TEST(ReportWritesE2E, ASystemVariableCheckListThatCannotBeSavedFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path rpt = setup / "out/weekly.rpt", list = setup / "out/checks.xml";
  nwtest::writeText(rpt, WeeklyReport(setup, drawing));
  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" + rpt.string() +
                                    "\"\nclick 5378\nwindow 5384\nclick 4208\nset 5391 \"DIMSCALE\"\nselect 5392 \"INT\"\n"
                                    "set 5394 \"12\"\nselect 5393 \"<=\"\nselect 5395 \"Medium\"\nclick 5396\nclick IDOK\n"
                                    "file \"" + list.string() + "\"\nmsgbox ok \"Can not write the file\"\nclose\n"
                                    "window 5464\nclose\n",
                                c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("Can not write the file \"" + list.string() + "\"."), std::string::npos) << run.err;
    EXPECT_EQ(namesIn(setup / "out"), std::vector<std::string>{"weekly.rpt"});
  }
}

// The check list editor opened on a file that is no list (cut short, not XML) says it cannot read
// it, where it showed an empty list (or the checks before the cut) as if that were the file; the
// file stays as it was.
TEST(ReportWritesE2E, TheCheckListEditorSaysSoOfAFileThatIsNoList) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const fs::path rpt = setup / "out/weekly.rpt", list = setup / "out/checks.xml";
  nwtest::writeText(rpt, WeeklyReport(setup, drawing));
  for (const std::string& text :
       {std::string("LTSCALE INT = 1\n"),
        std::string("<?xml version=\"1.0\"?>\n<AutoCADSystemVariableCheck>\n<AcadCheckRecord><VariableName>LTSCALE"
                    "</VariableName><VariableType>REAL</VariableType><CompareOperation>=</CompareOperation>"
                    "<CompareTo>1</CompareTo><Importance>3</Importance></AcadCheckRecord>\n<AcadCheckRecord>")}) {
    SCOPED_TRACE(text);
    nwtest::writeText(list, text);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                                setup.loginAnswers("admin") + "window 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\nset 5377 \"" + list.string() + "\"\nclick 5378\n"
                                    "msgbox ok \"Cannot read the system variable check list " + list.string() +
                                    ".\"\nwindow 5384\nshow\nclick IDCANCEL\nwindow 5464\nclose\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("5387 SysListView32 0 rows"), std::string::npos) << run.out;
    EXPECT_EQ(nwtest::readText(list), text);
  }
}

// Closing the report settings palette (the set, not the stand-alone dialog) saves its layout. A
// save that meets a full disk or a file-size limit keeps the layout file saved before, byte for
// byte, and the command line says which file was not written and why.
TEST(ReportWritesE2E, APaletteLayoutTheDiskCannotTakeKeepsTheLayoutSavedBefore) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_REPORTSETTINGS_NEWVERSION=0\n");
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto openAndClose = [&](const nwtest::HostConditions& conditions) {
    return setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"}, setup.loginAnswers(),
                      conditions);
  };
  const auto first = openAndClose({});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const fs::path layout = setup / "home/data/Normwright/NormwrightReportPaletteSet.xml";
  const std::string saved = nwtest::readText(layout);
  // A docked size below the smallest one restored is put right when loaded, so the layout to save differs.
  const std::string::size_type width = saved.find("Width=\"", saved.find("<DockInfo"));
  ASSERT_NE(width, std::string::npos) << saved;
  std::string narrow = saved;
  narrow.replace(width, narrow.find('"', width + 7) - width + 1, "Width=\"9\"");
  for (const nwtest::WriteFault& fault : nwtest::writeFaults(16)) {
    SCOPED_TRACE(fault.name);
    nwtest::writeText(layout, narrow);
    const auto failed = openAndClose(fault.conditions);
    EXPECT_NE(failed.out.find("NormwrightReportPaletteSet.xml\": " + fault.cause), std::string::npos) << failed.out;
    EXPECT_EQ(nwtest::readText(layout), narrow);
    EXPECT_EQ(namesIn(layout.parent_path()), std::vector<std::string>{"NormwrightReportPaletteSet.xml"});
  }
}

// Closing the report viewer saves its layout in the same way: a save that meets a full disk or a
// file-size limit keeps the layout file saved before, byte for byte, and says so.
TEST(ReportWritesE2E, AViewerLayoutTheDiskCannotTakeKeepsTheLayoutSavedBefore) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto run = demoreport::ReportOver(setup, {drawing});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto viewAndClose = [&](const nwtest::HostConditions& conditions) {
    return setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT"},
                      setup.loginAnswers() + "window 5464\nclick 5465\nmenu \"Open Output File...\"\nfile \"" +
                          (setup / "out/report.ccr").string() + "\"\nwindow 205\nclose\nwindow 5464\nclose\n",
                      conditions);
  };
  const auto first = viewAndClose({});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const fs::path layout = setup / "home/data/Normwright/NormwrightReportViewerFrameSet.xml";
  // A comment the layout does not keep, so the layout to save differs from the file.
  const std::string commented = nwtest::readText(layout) + "<!-- kept -->\n";
  for (const nwtest::WriteFault& fault : nwtest::writeFaults(16)) {
    SCOPED_TRACE(fault.name);
    nwtest::writeText(layout, commented);
    const auto failed = viewAndClose(fault.conditions);
    EXPECT_NE(failed.out.find("NormwrightReportViewerFrameSet.xml\": " + fault.cause), std::string::npos) << failed.out;
    EXPECT_EQ(nwtest::readText(layout), commented);
  }
}

}  // namespace

// The custom report run over drawings on disk, with AutoLISP checks run by the host's LISP.
#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/common/acadgfxhost.h"
#include "autocad/scan/customreportrun.h"
#include "autocad/scan/reportchecksettings.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/lisp/lispengine.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

CString Text(const fs::path& path) { return CString(path.wstring()); }

// The module counts its loads; CHKA answers with its arguments and tagged details, CHKB leaves
// USERS4 alone.
constexpr const char* kModule =
    "(setq module-loads (1+ (if module-loads module-loads 0)))\n"
    "(defun C:CHKA (n s) (setvar \"USERS3\" (strcat \"pass \" (itoa n) s))"
    " (setvar \"USERS4\" \"<comment>ok</comment><handle>1A,2B</handle>\"))\n"
    "(defun C:CHKB () (setvar \"USERS3\" \"fail\"))\n";

// Each test starts with two real drawings, an AutoLISP module, a .dvb file that holds plain text
// and a text file, all in its own folder. The document manager and the check settings are shared
// by the whole process, so TearDown puts both back.
class CustomReportRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.dxf", "b.dxf"}) {
      AcDbDatabase database(true);
      ASSERT_EQ(database.saveAs((dir_ / name).wstring().c_str()), Acad::eOk);
    }
    nwtest::writeText(dir_ / "checks.lsp", kModule);
    nwtest::writeText(dir_ / "macros.dvb", "binary");
    nwtest::writeText(dir_ / "other.txt", "");
    GetReportCheckSettings().clientFolder = Text(dir_ / "Client");
  }
  void TearDown() override {
    acDocManager->closeAll();
    GetReportCheckSettings() = ReportCheckSettings{};
  }

  // The type follows from the extension, compared case-sensitively: checks.lsp gives LSP,
  // macros.dvb gives VBA, and other.txt gives an empty type, which the run must report as not
  // loaded. The file need not exist, as missing.dll shows.
  CheckDefinition Check(const wchar_t* title, const fs::path& module, const wchar_t* function,
                        const wchar_t* args) const {
    CheckDefinition check;
    check.title = title;
    check.modulename = Text(module);
    check.functionname = function;
    check.arglist = args;
    const std::wstring ext = module.extension().wstring();
    check.type = ext == L".lsp" ? L"LSP" : ext == L".dvb" ? L"VBA" : ext == L".dll" ? L"NET" : L"";
    return check;
  }
  CheckDefinition Header(const wchar_t* title) const {
    CheckDefinition header;
    header.title = title;
    header.loaded = header.sectionheader = true;
    return header;
  }

  nwtest::TempDir dir_;
};

TEST_F(CustomReportRun, RunsLispChecksOnEveryDrawing) {
  // a.dxf is open before the run and b.dxf is not, so the test can tell whether the run closes
  // just the drawings it opened itself.
  ASSERT_EQ(acDocManager->appContextOpenDocument(Text(dir_ / "a.dxf")), Acad::eOk);
  ASSERT_TRUE(SetSysVarByCommand(L"TRUSTEDPATHS", L"/Srv/Mixed Case"));
  CustomReportResults results;
  // The order matters: the expectations below index the result rows by position in this list. The
  // Breakout arguments would turn the call into (C:chkb ) (setq injected 1), two expressions whose
  // parentheses still balance in number; the last entry tries the same through the function name.
  results.checks = {
      Header(L"Walls"),
      Check(L"A", dir_ / "checks.lsp", L"chka", L"3 \"x\""),
      Check(L"B", dir_ / "checks.lsp", L"chkb", L""),
      Check(L"Macro", dir_ / "macros.dvb", L"m", L""),
      Check(L"Net", dir_ / "missing.dll", L"cmd", L"x"),
      Check(L"Other", dir_ / "other.txt", L"f", L""),
      Check(L"Breakout", dir_ / "checks.lsp", L"chkb", L") (setq injected 1"),
      Check(L"Bad name", dir_ / "checks.lsp", L"chkb (setq injected 2)", L""),
  };
  const CString a = Text(dir_ / "a.dxf"), b = Text(dir_ / "b.dxf"), missing = Text(dir_ / "none.dxf");
  // b is listed twice, yet results are keyed by path: the two drawings that open give two entries,
  // and b must end with one row per check, not two.
  results.dwgfiles = {a, b, missing, b};
  RunCustomReportChecks(&results);

  // Four checks name checks.lsp and two drawings are checked, but the module must load once per
  // run.
  EXPECT_EQ(nw::lisp::engine().symbolValue(L"MODULE-LOADS").integer, 1);
  EXPECT_EQ(results.reportdate.GetLength(), 16) << results.reportdate.GetString();
  EXPECT_EQ(results.notloadedfile, (std::map<CString, CString>{{missing, L"Cannot open file"}}));
  // The size is tested before the lookups by operator[], which would add an empty entry for a path
  // the map does not hold.
  ASSERT_EQ(results.mapresult.size(), 2u);
  EXPECT_EQ(acDocManager->documentCount(), 1);  // b was opened and closed again, a stays
  EXPECT_EQ(CString(acDocManager->curDocument()->fileName()), a);

  const std::vector<CheckResult>& onA = results.mapresult[a];
  ASSERT_EQ(onA.size(), results.checks.size());
  EXPECT_TRUE(onA[0].sectionheader);
  EXPECT_EQ(onA[0].result, CString(L'-', 71));
  EXPECT_TRUE(onA[1].checksuccess);
  EXPECT_EQ(onA[1].name, CString(L"A"));
  EXPECT_EQ(onA[1].result, CString(L"pass 3x"));
  EXPECT_EQ(onA[1].comment, CString(L"ok"));
  EXPECT_EQ(onA[1].handles, (std::vector<CString>{L"1A", L"2B"}));
  EXPECT_EQ(onA[2].result, CString(L"fail"));
  EXPECT_TRUE(onA[2].xmlresult.IsEmpty());  // USERS4 was emptied before the check
  // Rows of Macro, Net and Other: a check whose module did not load still gets its row, so
  // positions stay aligned with the checks.
  for (int i : {3, 4, 5}) {
    EXPECT_FALSE(onA[i].checksuccess) << i;
    EXPECT_EQ(onA[i].comment, CString(L"Not loaded")) << i;
  }
  // Here the module did load; it is the call itself that cannot be run.
  for (int i : {6, 7}) {
    EXPECT_FALSE(onA[i].checksuccess) << i;
    EXPECT_EQ(onA[i].comment, CString(L"Error : cannot run lisp function.")) << i;
  }
  EXPECT_TRUE(nw::lisp::engine().symbolValue(L"INJECTED").isNil());
  EXPECT_EQ(results.mapresult[b].size(), results.checks.size());

  EXPECT_EQ(results.notloadedmodule.size(), 3u);
  EXPECT_EQ(results.notloadedmodule[Text(dir_ / "missing.dll")], CString(L"Error loading module.File does not exist"));
  EXPECT_EQ(results.notloadedmodule[Text(dir_ / "macros.dvb")].Find(L"Error loading module. cannot load module"), 0);
  EXPECT_EQ(results.notloadedmodule[Text(dir_ / "other.txt")], CString(L"Error loading module."));
  EXPECT_FALSE(results.checks[3].loaded);
  EXPECT_TRUE(results.checks[1].loaded);

  // The samples folder was added once to the trusted paths, every path in its own case.
  const CString trusted = AcadGfxGetSysVarText(nullptr, L"TRUSTEDPATHS");
  EXPECT_EQ(trusted, CString(L"/Srv/Mixed Case;") + Text(dir_ / "Client" / "samples" / "..."));
  RunCustomReportChecks(&results);
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"TRUSTEDPATHS"), trusted);
  EXPECT_EQ(nw::lisp::engine().symbolValue(L"MODULE-LOADS").integer, 2);  // loaded again in a second run
}

TEST_F(CustomReportRun, CallTextAndSysVarQuoting) {
  CString call;
  ASSERT_TRUE(BuildLispCheckCall(L"chk", L"", call));
  EXPECT_EQ(call, CString(L"(C:chk ) "));
  // The parenthesis inside the quoted string does not count, so this text is balanced. The refused
  // calls below leave a string or a list open, or have a name that is empty or holds a quote.
  ASSERT_TRUE(BuildLispCheckCall(L"chk", L"\"a)\" (list 1 2)", call));
  EXPECT_EQ(call, CString(L"(C:chk \"a)\" (list 1 2)) "));
  EXPECT_FALSE(BuildLispCheckCall(L"chk", L"\"open", call));
  EXPECT_FALSE(BuildLispCheckCall(L"chk", L"(", call));
  EXPECT_FALSE(BuildLispCheckCall(L"", L"", call));
  EXPECT_FALSE(BuildLispCheckCall(L"a\"b", L"", call));

  ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
  // The value holds a backslash, quotes and an expression, and must come back unchanged. A quote
  // taken as the end of the string would let setq run and give INJECTED a value.
  const CString value = L"C:\\x\" (setq injected 3) \"";
  EXPECT_TRUE(SetSysVarByCommand(L"USERS4", value));
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"USERS4"), value);
  EXPECT_TRUE(nw::lisp::engine().symbolValue(L"INJECTED").isNil());
}

TEST_F(CustomReportRun, NullRecordAndNoDocument) {
  RunCustomReportChecks(nullptr);
  EXPECT_FALSE(SetSysVarByCommand(L"USERS3", L"x"));  // no document to send it to
  // Starts as true so that the false expected below has to come from the call.
  bool wasOpen = true;
  EXPECT_EQ(OpenDrawingForCheck(Text(dir_ / "none.dxf"), wasOpen), nullptr);
  EXPECT_FALSE(wasOpen);
}

}  // namespace

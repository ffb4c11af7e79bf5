// Custom report commands: their definitions, the session's selection, loading their LISP file
// and which results count as failed.
#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/scan/customcommands.h"
#include "autocad/scan/reportchecksettings.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/lisp/lispengine.h"
#include "tests/support/testenv.h"

namespace {

// Settings and selection are shared by the whole process, so both are put back after each test;
// otherwise one test's definitions would be seen by the next.
class CustomCommands : public ::testing::Test {
 protected:
  void TearDown() override {
    GetReportCheckSettings() = ReportCheckSettings{};
    SetSelectedCustomCommands({});
  }
};

std::vector<CString> Names(const std::vector<CustomCommandDefinition>& definitions) {
  std::vector<CString> names;
  for (const CustomCommandDefinition& d : definitions) names.push_back(d.name);
  return names;
}

// Definitions are parted by semicolons and their fields by commas. An entry with two or four
// fields, like B or D, is dropped without a message, and an empty entry between two semicolons is
// skipped. A type that is not a number also drops the entry, but prints the syntax error.
TEST_F(CustomCommands, DefinitionsFromTheSettingsText) {
  struct Case {
    const wchar_t* text;
    std::vector<CString> names;
    bool syntaxError;
  } cases[] = {
      {L"A,(a),0;B,(b)", {L"A"}, false},
      {L"A,(a),x", {}, true},
      {L" A , (a 1) , 3 ;C,(c),1;;D,(d),2,extra", {L"A", L"C"}, false},
      {L"", {}, false},
  };
  for (const Case& c : cases) {
    GetReportCheckSettings().customCommandDefinitions = c.text;
    std::vector<CustomCommandDefinition> definitions;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ReadCustomCommandDefinitions(definitions, false));
    // The message goes to standard output, and gtest allows one capture at a time, so it must be
    // ended here before the next case starts its own.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Names(definitions), c.names) << c.text;
    EXPECT_EQ(printed.find("Error in Report Custom Command syntax(type).") != std::string::npos, c.syntaxError)
        << c.text << ": " << printed;
  }
  GetReportCheckSettings().customCommandDefinitions = L" A , (a 1) , 3 ";
  std::vector<CustomCommandDefinition> definitions;
  ReadCustomCommandDefinitions(definitions, false);
  ASSERT_EQ(definitions.size(), 1u);
  // Blanks around a field are trimmed while the one inside the expression stays, as LISP needs it
  // between function and argument.
  EXPECT_EQ(definitions[0].command, CString(L"(a 1)"));
  EXPECT_EQ(definitions[0].resultType, 3);
}

// Loading the names selects every defined command. An explicit selection then replaces that,
// matches names without regard to case, and limits the definitions when they are read with true.
TEST_F(CustomCommands, Selection) {
  GetReportCheckSettings().customCommandDefinitions = L"Walls,(w),0;Doors,(d),1;Roof,(r),2";
  LoadCustomCommandNames();
  EXPECT_EQ(GetSelectedCustomCommands(), (std::vector<CString>{L"Walls", L"Doors", L"Roof"}));

  SetSelectedCustomCommands({L"roof", L"WALLS"});
  EXPECT_TRUE(IsSelectedCustomCommand(L"Walls"));
  EXPECT_FALSE(IsSelectedCustomCommand(L"Doors"));
  std::vector<CustomCommandDefinition> selected;
  ReadCustomCommandDefinitions(selected, true);
  EXPECT_EQ(Names(selected), (std::vector<CString>{L"Walls", L"Roof"}));  // the settings' order
}

// A result fails when it begins with "fail" in any case, equals "no" in any case, is empty, or is
// the incompatible-type message. "Not failed" and "None" show that neither word counts when it is
// merely contained.
TEST_F(CustomCommands, FailedResults) {
  struct Case {
    const wchar_t* result;
    bool failed;
  } cases[] = {
      {L"fail", true},           {L"FAILED: 3 walls", true}, {L"", true},       {L"No", true},
      {L"no", true},             {L"Yes", false},            {L"12", false},    {L"Not failed", false},
      {L"Incompatible return type from function.", true},    {L"None", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFailedCustomCommandResult(c.result), c.failed) << c.result;

  FileReportResult result;
  result.customCommands = {{L"a", L"Yes"}, {L"b", L"No"}, {L"c", L""}, {L"d", L"failed"}, {L"e", L"3"}};
  // The failures are b with "No", c with an empty result and d with "failed"; a number such as 3
  // passes.
  EXPECT_EQ(result.CountFailedCustomCommands(), 3);
}

// A folder name holding a quote and a backslash reaches vl-load-all as it stands.
TEST_F(CustomCommands, LoadLispFileWithAwkwardPath) {
  nwtest::TempDir dir;
  const std::filesystem::path folder = dir / "a \"quoted\" folder";
  std::filesystem::create_directories(folder);
  nwtest::writeText(folder / "checks.lsp", "(setq custom-file-loaded 42)\n");
  // AutoLISP symbols belong to a document, so one must be open before a file can be loaded and its
  // symbol read.
  ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
  EXPECT_TRUE(LoadLispFileAll(CString((folder / "checks.lsp").wstring())));
  // The file writes the symbol in lower case; the LISP reader folds names to upper case, hence the
  // spelling here.
  EXPECT_EQ(nw::lisp::engine().symbolValue(L"CUSTOM-FILE-LOADED").integer, 42);
  EXPECT_FALSE(LoadLispFileAll(CString((dir / "missing.lsp").wstring())));
  // A path that tries to close the string and run its own expression is just a missing file.
  EXPECT_FALSE(LoadLispFileAll(L"x\") (setq injected 1) (princ \""));
  EXPECT_NE(nw::lisp::engine().symbolValue(L"INJECTED").integer, 1);
  acDocManager->closeAll();
}

}  // namespace

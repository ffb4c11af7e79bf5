// The system-variable check list file and its editor dialog.
#include <gtest/gtest.h>

#include "autocad/scan/sysvarcheckdialog.h"
#include "autocad/scan/sysvarchecklist.h"
#include "platform/ui/scripteddriver.h"
#include "tests/support/testenv.h"

namespace {

// Exercises the XML check list from both ends: first the file functions that write and read it,
// then the dialog that edits it, with a scripted driver answering its windows and message boxes.
// The dialog tests start from a one-row list written by the fixture and judge the outcome by
// reading files back, so they depend on the round trip proved by the first test. Paths pass
// through wide strings on the way to the functions under test.
CString PathText(const std::filesystem::path& path) { return CString(path.wstring()); }

TEST(SysVarCheckList, FileForm) {
  nwtest::TempDir dir;
  // The second record carries all five characters that XML markup reserves, spread over its name,
  // operation and compare value, so one write covers every escape.
  const std::vector<AcadCheckRecord> checks = {
      {L"LUPREC", L"INT", L"<=", L"4", L"2"},
      {L"A&B", L"STRING", L">", L"it's \"x\" <y>", L"0"},
  };
  ASSERT_TRUE(WriteCheckListFile(PathText(dir / "c.xml"), checks));
  const std::string text = nwtest::readText(dir / "c.xml");
  EXPECT_NE(text.find("encoding=\"UTF-8\""), std::string::npos) << text;
  EXPECT_NE(text.find("<AutoCADSystemVariableCheck>"), std::string::npos) << text;
  // Markup characters are expected as decimal character references, so "<=" is written as
  // "&#60;=". A writer that used named entities would still give valid XML but would fail here.
  EXPECT_NE(text.find("<CompareOperation>&#60;=</CompareOperation>"), std::string::npos) << text;
  EXPECT_NE(text.find("<VariableName>A&#38;B</VariableName>"), std::string::npos) << text;
  EXPECT_NE(text.find("<CompareTo>it&#39;s &#34;x&#34; &#60;y&#62;</CompareTo>"), std::string::npos) << text;
  std::vector<AcadCheckRecord> read;
  ASSERT_TRUE(ReadCheckListFile(PathText(dir / "c.xml"), read));
  EXPECT_EQ(read, checks);

  // Any element name for a check; a missing child reads as empty, not as the check before's.
  nwtest::writeText(dir / "d.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AutoCADSystemVariableCheck>"
                    "<Check><VariableName>V</VariableName><VariableType>REAL</VariableType>"
                    "<CompareOperation>=</CompareOperation><CompareTo>1.5</CompareTo><Importance>7</Importance></Check>"
                    "<Other><VariableName>W</VariableName></Other></AutoCADSystemVariableCheck>");
  // The vector still holds the two records of the first file. The exact comparison below therefore
  // also proves that a read replaces the old contents instead of adding to them.
  ASSERT_TRUE(ReadCheckListFile(PathText(dir / "d.xml"), read));
  EXPECT_EQ(read, (std::vector<AcadCheckRecord>{{L"V", L"REAL", L"=", L"1.5", L"7"}, {L"W", L"", L"", L"", L"0"}}));
  // The first check without Importance has none ("0", as written back), not an empty text.
  nwtest::writeText(dir / "e.xml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><AutoCADSystemVariableCheck>"
                    "<Check><VariableName>V</VariableName></Check></AutoCADSystemVariableCheck>");
  ASSERT_TRUE(ReadCheckListFile(PathText(dir / "e.xml"), read));
  EXPECT_EQ(read, (std::vector<AcadCheckRecord>{{L"V", L"", L"", L"", L"0"}}));
  // A file that does not exist and an empty path both return false; neither counts as an empty
  // list.
  EXPECT_FALSE(ReadCheckListFile(PathText(dir / "none.xml"), read));
  EXPECT_FALSE(ReadCheckListFile(L"", read));
}

// Both predicates take leading blanks and a sign but refuse a trailing blank, an empty text and a
// lone point. Integer texts must also fit 32 bits: 2147483647 passes both, while 2147483648 is one
// too large and passes as a real only.
TEST(SysVarCheckList, NumberTexts) {
  struct Case {
    const wchar_t* text;
    bool integer;
    bool real;
  } cases[] = {
      {L"12", true, true},   {L"+12", true, true},  {L"-3", true, true},   {L"  7", true, true},
      {L"12a", false, false}, {L"", false, false},  {L"1.5", false, true}, {L"1e3", false, true},
      {L"-2.5E-2", false, true}, {L"abc", false, false}, {L"1 ", false, false}, {L".", false, false},
      // An integer check reads 32 bits.
      {L"2147483647", true, true}, {L"-2147483648", true, true}, {L"2147483648", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsIntegerText(c.text), c.integer) << c.text;
    EXPECT_EQ(IsRealText(c.text), c.real) << c.text;
  }
}

class CheckDialog : public ::testing::Test {
 protected:
  // Each dialog test gets its own list with one LUPREC row, in a temporary folder of its own.
  void SetUp() override {
    ASSERT_TRUE(WriteCheckListFile(PathText(dir_ / "list.xml"), {{L"LUPREC", L"INT", L"=", L"4", L"1"}}));
  }
  // The driver is installed before DoModal, because the modal loop does not return until the
  // script has closed the dialog. It is finished only after that, when the script has had its
  // chance to run.
  INT_PTR Run(AcadSystemVariableCheckDialog& dialog, nw::ui::ScriptedDriver& driver) {
    nw::ui::ScopedUiDriver installed(driver);
    const INT_PTR result = dialog.DoModal();
    driver.finish();
    return result;
  }
  nwtest::TempDir dir_;
};

TEST_F(CheckDialog, AddConfirmAndSave) {
  const std::string saved = (dir_ / "saved.xml").string();
  // Each click on 5396 before the last is refused with one message, and the script then mends just
  // that field. The order shows which check comes first: compare value, its integer form,
  // operation, importance. A name of "[new]" is refused even when the other fields are filled in.
  nw::ui::ScriptedDriver driver{
      "window 5384",
      "click 4208",
      "set 5391 \"  DIMSCALE \"",
      "click 5396",
      "msgbox ok \"Enter Compare Value!\"",
      "set 5394 \"12a\"",
      "select 5392 \"INT\"",
      "click 5396",
      "msgbox ok \"Enter valid integer Compare Value!\"",
      "set 5394 \"+12\"",
      "click 5396",
      "msgbox ok \"Select Operation!\"",
      "select 5393 \"<=\"",
      "click 5396",
      "msgbox ok \"Select Importance!\"",
      "select 5395 \"Medium\"",
      "set 5391 \"[new]\"",
      "click 5396",
      "msgbox ok \"reserved word\"",
      "set 5391 \"DIMSCALE\"",
      "click 5396",
      "click IDOK",
      "file \"" + saved + "\"",
  };
  AcadSystemVariableCheckDialog dialog;
  dialog.SetPath(PathText(dir_ / "list.xml"));
  EXPECT_EQ(Run(dialog, driver), IDOK);
  // The path picked in the file dialog replaces the one that was loaded, so the caller can find
  // the saved list through GetPath.
  EXPECT_EQ(dialog.GetPath(), PathText(dir_ / "saved.xml"));
  std::vector<AcadCheckRecord> read;
  ASSERT_TRUE(ReadCheckListFile(dialog.GetPath(), read));
  // "Medium" is stored as "2", and "+12" stays as typed instead of being normalised to "12". The
  // loaded row keeps its place before the new one.
  EXPECT_EQ(read, (std::vector<AcadCheckRecord>{{L"LUPREC", L"INT", L"=", L"4", L"1"},
                                                {L"DIMSCALE", L"INT", L"<=", L"+12", L"2"}}));
}

// With both rows gone, IDOK brings a message and leaves the dialog open, so the script can go on
// to add a row. Saving into a folder that does not exist fails in the same way: the dialog
// survives and has to be cancelled.
TEST_F(CheckDialog, DiscardDeleteAndAFailedSave) {
  nw::ui::ScriptedDriver driver{
      "window 5384",
      "click 4208",
      "click 5397",  // the new row goes
      "select 5387 0",
      "click 4723",  // the loaded row goes
      "click IDOK",
      "msgbox ok \"Select existing XML file or enter new variables.\"",
      "click 4208",
      "set 5391 \"X\"",
      "set 5394 \"v\"",
      "select 5392 \"STRING\"",
      "select 5393 \"=\"",
      "select 5395 \"High\"",
      "click 5396",
      "click IDOK",
      "file \"" + (dir_ / "missing" / "x.xml").string() + "\"",
      "msgbox ok \"Can not write the file\"",
      "click IDCANCEL",
  };
  AcadSystemVariableCheckDialog dialog;
  dialog.SetPath(PathText(dir_ / "list.xml"));
  EXPECT_EQ(Run(dialog, driver), IDCANCEL);
  std::vector<AcadCheckRecord> read;
  ASSERT_TRUE(ReadCheckListFile(PathText(dir_ / "list.xml"), read));
  EXPECT_EQ(read.size(), 1u);  // the file was not written
}

}  // namespace

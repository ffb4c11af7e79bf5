// The Excel export options: the options file and the dialog that edits them.
#include <gtest/gtest.h>

#include "autocad/reports/xlsexportoptions.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/reports/exportfixture.h"
#include "tests/support/testenv.h"

namespace {

using exportfixture::Wide;

// Runs the export options through a round trip between the options object in memory, the tagged
// text file and the dialog that edits them. The current options and the last export file name are
// global state, so the fixture puts both back to their defaults and deletes the options file
// before a test starts. The tests then either write a file and call Load(), or drive the modal
// dialog with a script and look at the file it saved.
class XlsOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    CurrentXlsExportOptions() = XlsExportOptions{};
    LastXlsExportFile().Empty();
    // A missing file is no error to remove(); the error_code overload also keeps other failures
    // from throwing out of SetUp.
    std::error_code ignored;
    std::filesystem::remove(OptionsFile(), ignored);
  }
  static std::filesystem::path OptionsFile() {
    return std::filesystem::path(XlsExportOptions::FilePath().GetString());
  }
};

TEST_F(XlsOptions, OnlyTrueInAnyCaseTurnsAFlagOn) {
  // The flags start at 1, so a 0 below was written by Load(): "1" and "yes" turn a flag off just
  // as a missing tag does.
  nwtest::writeText(OptionsFile(),
                    "<Data>\r\n<bExportSheetHeader>True</bExportSheetHeader>\r\n"
                    "<bExportGlobSettError>1</bExportGlobSettError>\r\n<bExportFileOverview>yes</bExportFileOverview>\r\n"
                    "<bExportModelErrors>tRUE</bExportModelErrors>\r\n</Data>\r\n");
  XlsExportOptions& options = CurrentXlsExportOptions();
  options.Load();
  EXPECT_EQ(options.bExportSheetHeader, 1);
  EXPECT_EQ(options.bExportGlobSettError, 0);
  EXPECT_EQ(options.bExportFileOverview, 0);
  EXPECT_EQ(options.bExportModelErrors, 1);
  EXPECT_EQ(options.bExportAuxCommands, 0) << "a missing tag is off";
  // Read once per process: later edits of the file change nothing.
  std::filesystem::remove(OptionsFile());
  options.Load();
  EXPECT_EQ(options.bExportSheetHeader, 1);
}

TEST_F(XlsOptions, MissingFileKeepsEveryFlagOn) {
  XlsExportOptions& options = CurrentXlsExportOptions();
  options.Load();
  for (int i = 0; i < XlsExportOptions::kFlagCount; ++i) EXPECT_EQ(options.Flag(i), 1) << XlsExportOptions::Tag(i);
}

TEST_F(XlsOptions, DialogNeedsAFileAndSavesTheChoice) {
  nwtest::TempDir dir;
  const std::filesystem::path book = dir / "book.xlsx";
  {
    // OK without a file name brings up the message and leaves the dialog open, so the script still
    // has to click Cancel before DoModal() returns.
    nw::ui::ScriptedDriver driver{"window 238", "click IDOK", "msgbox ok \"Missing output file specification.\"",
                                  "click IDCANCEL"};
    nw::ui::ScopedUiDriver installed(driver);
    CXlsExpConfDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    driver.finish();
  }
  EXPECT_FALSE(std::filesystem::exists(OptionsFile())) << "Cancel saves nothing";
  // Cleared before the dialog opens, yet the saved file must say TRUE for this flag: what is saved
  // does not come from this value.
  CurrentXlsExportOptions().bExportAuxCommands = 0;
  // Unchecking 5276 gives the FALSE expected for bExportGlobSettError; the click on 5173 asks for
  // a file, which the next step answers.
  nw::ui::ScriptedDriver driver{"window 238", "uncheck 5276", "click 5173",
                                "file \"" + book.string() + "\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  CXlsExpConfDlg dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.outputFile, Wide(book));
  EXPECT_EQ(LastXlsExportFile(), Wide(book));
  const std::string text = nwtest::readText(OptionsFile());
  // rfind() with position 0 can match just at the start, so a result of 0 means that the text
  // begins this way.
  EXPECT_EQ(text.rfind("<Data>\r\n<bExportSheetHeader>TRUE</bExportSheetHeader>\r\n"
                       "<bExportGlobSettError>FALSE</bExportGlobSettError>\r\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("<bExportAuxCommands>TRUE</bExportAuxCommands>\r\n</Data>\r\n"), std::string::npos)
      << "the hidden XVT box stays on";
  // The two Data lines take 2 of the 13 line ends, which leaves 11 lines for the flags.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
}

}  // namespace

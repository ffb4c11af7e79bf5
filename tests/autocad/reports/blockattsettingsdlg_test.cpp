// The block attribute report settings dialog, scripted: a report made, its drawings chosen,
// ticked, saved and run; reports opened again; the refusals; the definitions kept in line with
// the drawings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "autocad/reports/blockattopenreports.h"
#include "autocad/reports/blockattsettingsdlg.h"
#include "autocad/reports/reportviewerframe.h"
#include "platform/cad/acdocman.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/base/filepaths.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

class BlockAttSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseBlockAttReports();
    const nwtest::RunResult made =
        nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/blockattdrawings.py", {dir_.path().string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    a_ = CString((dir_ / "a.dxf").wstring());
    b_ = CString((dir_ / "b.dxf").wstring());
  }
  void TearDown() override {
    ReleaseBlockAttReportSettingsDialogs();
    DestroyReportViewerFrame();
    ReleaseBlockAttReports();
    acDocManager->closeAll();
  }

  // Runs the steps against the open windows until nothing is left to do.
  static void Drive(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    {
      nw::ui::ScopedUiDriver installed(driver);
      nw::ui::runIdleUntilQuiet();
    }
    driver.finish();
  }

  BlockAttReportSetting ReadSettings(const fs::path& path) const {
    CString text;
    EXPECT_TRUE(ReadTextFile(CString(path.wstring()), text)) << path;
    BlockAttReportSetting settings;
    settings.ReadTaggedText(text.str());
    return settings;
  }

  nwtest::TempDir dir_;
  CString a_, b_;
};

std::wstring TextOf(CWnd& dialog, int id) {
  std::wstring text;
  dialog.GetDlgItemText(id, text);
  return text;
}

}  // namespace

TEST_F(BlockAttSettings, NewReportChosenTickedSavedAndRun) {
  BlockAttReportSettingsDlg dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  dialog.ShowWindow(SW_SHOW);
  // The extension in other letters still gives a separate output file.
  Drive({"window 5488", "select 4162 0", "file " + Quoted(dir_ / "doors.ATTRPT"), "click 5480", "window 5481",
         "click 4208", "file " + Quoted(dir_ / "a.dxf") + " " + Quoted(dir_ / "b.dxf"), "close", "window 5488",
         "click 5490", "uncheck 5489 2", "click 4179", "click 4181"});

  EXPECT_EQ(TextOf(dialog, BlockAttReportSettingsDlg::kFileCount), L"2 file(s) selected");
  EXPECT_EQ(TextOf(dialog, BlockAttReportSettingsDlg::kOutputEdit), (dir_ / "doors.attout").wstring());
  // GROUP defines no attribute; b.dxf no block.
  const BlockAttReportSetting saved = ReadSettings(dir_ / "doors.ATTRPT");
  EXPECT_EQ(saved.filesToProcess, (std::vector<CString>{a_, b_}));
  ASSERT_EQ(saved.definitions.size(), 3u);
  const std::pair<const wchar_t*, const wchar_t*> pairs[] = {{L"DOOR", L"NUMBER"}, {L"DOOR", L"WIDTH"},
                                                             {L"WINDOW", L"TYPE"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(saved.definitions[i].blockName, CString(pairs[i].first)) << i;
    EXPECT_EQ(saved.definitions[i].attributeName, CString(pairs[i].second)) << i;
    EXPECT_EQ(saved.definitions[i].doProcess, i < 2) << i;
    EXPECT_EQ(saved.definitions[i].attributeFiles, std::vector<CString>{a_}) << i;
  }

  CString text;
  ASSERT_TRUE(ReadTextFile(CString((dir_ / "doors.attout").wstring()), text));
  BlockAttReportData output;
  ASSERT_TRUE(output.ReadTaggedText(text.str()));
  EXPECT_EQ(output.rowsPerFile.at(a_).size(), 6u);  // d1, d2 and d3, NUMBER and WIDTH each
  EXPECT_TRUE(output.rowsPerFile.at(b_).empty());
  EXPECT_NE(CurrentReportViewerFrame(), nullptr);
}

TEST_F(BlockAttSettings, OpenedReportsStayOpenAndRefuseDuplicates) {
  BlockAttReportSetting stored;
  stored.settingsFileName = L"/elsewhere/x.attrpt";
  stored.filesToProcess = {a_};
  BlockAttDef door;
  door.blockName = L"DOOR";
  door.attributeName = L"NUMBER";
  door.doProcess = true;
  door.attributeFiles = {a_};
  stored.definitions = {door};
  stored.outputFileName = CString((dir_ / "other.attout").wstring());
  CString error;
  const CString path((dir_ / "other.attrpt").wstring());
  ASSERT_TRUE(WriteBlockAttTextFile(path, stored.ToTaggedText(), error));
  // The same name in other letters (a file of its own here) is the report already open.
  nwtest::writeText(dir_ / "OTHER.attrpt", "");

  auto first = std::make_unique<BlockAttReportSettingsDlg>();
  ASSERT_TRUE(first->CreateModeless(nullptr));
  first->ShowWindow(SW_SHOW);
  Drive({"window 5488", "click 4181", "msgbox ok \"Active report settings not defined.\"", "click 5480",
         "msgbox ok \"You have to open or create report first.\"", "click 4147",
         "msgbox ok \"You have to open or create report first.\"", "select 4162 1",
         "file " + Quoted(dir_ / "other.attrpt"), "select 4162 1", "file " + Quoted(dir_ / "OTHER.attrpt"),
         "select 4162 0", "file " + Quoted(dir_ / "other.attrpt"), "msgbox yes", "msgbox ok \"Cannot create the report file '\"",
         "click 4179"});
  ASSERT_EQ(OpenBlockAttReports().reports.size(), 1u);
  // The report is known by the file it was read from, and Save went back to that file.
  EXPECT_EQ(OpenBlockAttReports().reports[0].settingsFileName, path);
  EXPECT_EQ(ReadSettings(dir_ / "other.attrpt").settingsFileName, path);
  EXPECT_EQ(TextOf(*first, BlockAttReportSettingsDlg::kFileCount), L"1 file(s) selected");

  // The options menu's report mode closes the window.
  Drive({"window 5488", "click 5465", "menu 5473"});
  EXPECT_EQ(first->GetSafeHwnd(), nullptr);

  // A dialog opened later lists the report; Run without choosing runs the current one.
  BlockAttReportSettingsDlg second;
  ASSERT_TRUE(second.CreateModeless(nullptr));
  second.ShowWindow(SW_SHOW);
  Drive({"window 5488", "click 4181"});
  CString text;
  ASSERT_TRUE(ReadTextFile(CString((dir_ / "other.attout").wstring()), text));
  BlockAttReportData output;
  ASSERT_TRUE(output.ReadTaggedText(text.str()));
  EXPECT_EQ(output.rowsPerFile.at(a_).size(), 3u);
}

TEST_F(BlockAttSettings, DefinitionsFollowTheDrawings) {
  const CString other((dir_ / "x.dxf").wstring());
  BlockAttReportSetting stored;
  stored.filesToProcess = {other};
  BlockAttDef door;
  door.blockName = L"door";
  door.attributeName = L"number";
  door.attributeFiles = {other};
  stored.definitions = {door};
  CString error;
  const CString path((dir_ / "s.attrpt").wstring());
  ASSERT_TRUE(WriteBlockAttTextFile(path, stored.ToTaggedText(), error));
  BlockAttReportSettingsDlg dialog;
  ASSERT_TRUE(dialog.CreateModeless(nullptr));
  dialog.OpenReport(path);
  ASSERT_EQ(dialog.definitions().size(), 1u);

  // A pair matching a definition in other letters joins it; the others are new, unticked.
  dialog.UpdateDefinitionsForFiles({other, a_});
  const std::vector<BlockAttDef>& definitions = dialog.definitions();
  ASSERT_EQ(definitions.size(), 3u);
  EXPECT_EQ(definitions[0].blockName, CString(L"door"));
  EXPECT_EQ(definitions[0].attributeFiles, (std::vector<CString>{other, a_}));
  EXPECT_EQ(definitions[1].attributeName, CString(L"WIDTH"));
  EXPECT_FALSE(definitions[1].doProcess);
  EXPECT_EQ(definitions[2].blockName, CString(L"WINDOW"));

  // Drawings taken away leave every definition; definitions without drawings go.
  dialog.UpdateDefinitionsForFiles({b_});
  EXPECT_TRUE(dialog.definitions().empty());
  dialog.DestroyWindow();
}

TEST_F(BlockAttSettings, CommandOpensANewModelessDialogEachTime) {
  CmdAttributeReport();
  CmdAttributeReport();
  // Both windows answer; the first step finds the later one on top.
  Drive({"window 5488", "click 4181", "msgbox ok \"Active report settings not defined.\"", "close", "window 5488",
         "close"});
  ReleaseBlockAttReportSettingsDialogs();
}

// The block commands driven through their prompts: the insertion texts sent with stored and
// default scale and angle, loading and picking library blocks, the default lineweight and the
// checksum commands' reports.
#include "autocad/main/blockcommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/common/commandline.h"
#include "autocad/main/pluginstate.h"
#include "autocad/symbology/blockchecksum.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/registry.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/support/testenv.h"

namespace {

using namespace nw::plugin;
using blocktest::Wide;
namespace fs = std::filesystem;

// Every expected insertion text starts with this. The empty string stands where -insert asks for
// the block name, so the insert takes the drawing's INSNAME, which NameBlock sets.
constexpr const wchar_t* kPrefix = L"(command \"-insert\" \"\"";

// Each test works on a new document and goes through the command functions themselves: NameBlock
// chooses the block, Run answers the prompts of the setters, and Insert returns the text that
// results from the stored state.
class BlockCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    drawing = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing);
    // The command state, the library path cache and the registry key are not part of the document,
    // so a new document alone would not keep one test's values from reaching the next.
    GetBlockCommandState() = BlockCommandState{};
    ResetBlockLibraryPathCache();
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Normwright\\Host\\Dialogs\\Normwright::AcadSelectBlockDlg");
  }
  void TearDown() override {
    acDocManager->closeAll();
    // Tests write the default scale and angle into the plugin settings; replacing the whole state
    // drops them.
    Plugin() = PluginState{};
    GetBlockCommandState() = BlockCommandState{};
    ResetBlockLibraryPathCache();
  }

  // Runs the commands with the prompt answers; the texts they sent to the command line.
  std::vector<CString> Run(std::initializer_list<std::string> answers, std::initializer_list<void (*)()> commands) {
    // Declared before the host, whose callback holds a reference to it, so it is destroyed after
    // the host.
    std::vector<CString> sent;
    ScopedCommandLineHost host({[&sent](AcApDocument*, const CString& text) {
                                  sent.push_back(text);
                                  return Acad::eOk;
                                },
                                [](const CString&) {}});
    nw::ui::ScriptedDriver driver(answers);
    nw::ui::ScopedUiDriver installed(driver);
    // The commands share one list of answers and take from it in turn, so the order of the replies
    // must follow the order of the prompts across all the commands.
    for (void (*command)() : commands) command();
    driver.finish();
    return sent;
  }
  static std::string Prompt(const std::string& reply) { return "prompt \"" + reply + "\""; }

  // The insertion text QVSINSERT sends (after its escape).
  CString Insert() {
    // The command's one prompt gets an empty reply, which keeps the block named before.
    const std::vector<CString> sent = Run({Prompt("")}, {CmdInsert});
    EXPECT_EQ(sent.size(), 2u);
    // EXPECT_EQ does not end the function, so this return keeps the indexing below in range. The
    // empty string then fails the caller's comparison too, since an expected text is never empty.
    if (sent.size() != 2) return CString();
    EXPECT_EQ(sent[0], CString(L"\x1B"));
    return sent[1];
  }
  // Adds a block to the drawing and makes it the one to insert. The uniform flag decides how a
  // stored scale is sent: as one "s" factor, or as separate "x", "y" and "z" factors. The ASSERT
  // macros need a void function and leave only this one, not the test that called it.
  void NameBlock(const wchar_t* name, bool uniform) {
    const AcDbObjectId block = blocktest::AddLineBlock(*drawing, name);
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    record->setBlockScaling(uniform);
    // Closed before the command runs, because a record open for write cannot be opened by others.
    record->close();
    Run({Prompt(CStringA(name).GetString())}, {CmdInsName});
    ASSERT_EQ(AcadGfxGetSysVarText(nullptr, L"INSNAME"), CString(name));
  }
  // The options follow the prefix without a space: an angle of 45 gives (command "-insert" """r"
  // "45.000000") and a newline. Empty options give the bare command.
  static CString Text(const wchar_t* options) { return CString(kPrefix) + options + L")\n"; }

  // Belongs to the current document, so it is valid only until TearDown closes the documents.
  AcDbDatabase* drawing = nullptr;
  nwtest::TempDir dir;
};

// A missing factor repeats the one before it, so "2 3" gives z 3, and a fourth number is ignored.
// Reading is lenient: "1.5x" counts as 1.5 and "abc" as 0, which z then repeats. An empty reply
// stores no scale.
TEST_F(BlockCommands, ScaleRepliesGiveTheFactorsOfTheNextInsertOnly) {
  const struct {
    const char* reply;
    bool uniform;
    const wchar_t* options;
  } cases[] = {
      {"2", true, L"\"s\" \"2.000000\""},
      {"2", false, L"\"x\" \"2.000000\" \"y\" \"2.000000\" \"z\" \"2.000000\""},
      {"2 3", false, L"\"x\" \"2.000000\" \"y\" \"3.000000\" \"z\" \"3.000000\""},
      {"1 2 3 4", false, L"\"x\" \"1.000000\" \"y\" \"2.000000\" \"z\" \"3.000000\""},
      {"1.5x abc", false, L"\"x\" \"1.500000\" \"y\" \"0.000000\" \"z\" \"0.000000\""},
      {"", false, L""},
  };
  // Gives each case its own block, B0 to B5, as all cases share one drawing.
  int block = 0;
  for (const auto& c : cases) {
    const CString name = CString(L"B") + CString(std::to_wstring(block++).c_str());
    NameBlock(name, c.uniform);
    Run({Prompt(c.reply)}, {CmdSetScale});
    EXPECT_EQ(Insert(), Text(c.options)) << c.reply;
    // The first insert used up the stored scale, and the default scale is empty here, so no
    // options remain.
    EXPECT_EQ(Insert(), Text(L"")) << "used once: " << c.reply;
  }
}

// Unlike CmdSetScale, the commands for one axis refuse trailing text: " 4 " is accepted, "3x" is
// not. A refused or cancelled reply drops the whole stored scale, including the 2 set just before,
// so all three axes take the default 1.5.
TEST_F(BlockCommands, SingleFactorsAreStrictAndAFailedOneFallsBackToTheDefaultScale) {
  NameBlock(L"B", false);
  Plugin().settings.blockInsertDefaultScale = L"1.5";
  Run({Prompt("2"), Prompt(" 4 "), Prompt("5")}, {CmdSetScale, CmdSetScaleY, CmdSetScaleZ});
  EXPECT_EQ(Insert(), Text(L"\"x\" \"2.000000\" \"y\" \"4.000000\" \"z\" \"5.000000\""));
  Run({Prompt("2"), Prompt("3x")}, {CmdSetScale, CmdSetScaleX});
  EXPECT_EQ(Insert(), Text(L"\"x\" \"1.500000\" \"y\" \"1.500000\" \"z\" \"1.500000\""));
  Run({Prompt("2"), "prompt cancel"}, {CmdSetScale, CmdSetScaleZ});
  EXPECT_EQ(Insert(), Text(L"\"x\" \"1.500000\" \"y\" \"1.500000\" \"z\" \"1.500000\""));
}

TEST_F(BlockCommands, AngleIsUsedOnceThenTheDefaultAngle) {
  NameBlock(L"B", false);
  EXPECT_EQ(Insert(), Text(L"")) << "no stored scale or angle, empty defaults";
  Plugin().settings.blockInsertDefaultAngle = L"90";
  Run({Prompt("45")}, {CmdSetAngle});
  EXPECT_EQ(Insert(), Text(L"\"r\" \"45.000000\""));
  EXPECT_EQ(Insert(), Text(L"\"r\" \"90.000000\""));
  Plugin().settings.blockInsertDefaultAngle = L"ninety";
  // The cancelled second prompt clears the 45 stored by the first. The default is no number
  // either, so the insert sends no "r" option at all.
  Run({Prompt("45"), "prompt cancel"}, {CmdSetAngle, CmdSetAngle});
  EXPECT_EQ(Insert(), Text(L""));
}

TEST_F(BlockCommands, SecondInsertAlwaysRotatesByZeroAndKeepsTheStoredScale) {
  NameBlock(L"B", true);
  Plugin().settings.blockInsertDefaultAngle = L"90";
  // Only CmdInsert2 sends texts; the two setters just store their values, hence two texts for
  // three commands.
  const std::vector<CString> sent = Run({Prompt("3"), Prompt("45"), Prompt("")}, {CmdSetScale, CmdSetAngle, CmdInsert2});
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], CString(L"\x1B"));
  // Neither the stored 45 nor the default 90 is used, and the stored scale is left out of the
  // text.
  EXPECT_EQ(sent[1], Text(L"\"r\" \"0.000000\""));
  EXPECT_EQ(Insert(), Text(L"\"s\" \"3.000000\"\"r\" \"90.000000\"")) << "the angle was cleared, the scale kept";
}

TEST_F(BlockCommands, LoadingWithoutANameOnlyRemembersTheLibraryForThePicker) {
  const CString pipes = Wide(blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"}));
  Run({Prompt(CStringA(pipes).GetString())}, {CmdLoadBlockFromLibrary});
  // With no block name given before, the command stores the path and copies nothing, so VALVE is
  // still absent from the drawing.
  EXPECT_EQ(GetBlockCommandState().lastLibrary, pipes);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(drawing->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(table->has(L"VALVE"));
  table->close();

  // An empty library reply opens the picker on the remembered library; OK inserts the block.
  Run({Prompt(""), "window 4082", "select 4161 1", "click IDOK"}, {CmdSelectBlock});
  ASSERT_EQ(drawing->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(table->has(L"VALVE"));
  table->close();
  // Picking a block also makes it the INSNAME, so a later insert needs no name.
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"INSNAME"), CString(L"VALVE"));
}

TEST_F(BlockCommands, LoadingAfterANameCopiesThatBlockOnce) {
  const CString pipes = Wide(blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE", L"PUMP"}));
  Run({Prompt("VALVE"), Prompt(CStringA(pipes).GetString())}, {CmdInsName, CmdLoadBlockFromLibrary});
  // The name is cleared once its block is copied, so a later load does not start from it again.
  EXPECT_TRUE(GetBlockCommandState().pendingBlockName.IsEmpty());
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(drawing->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(table->has(L"VALVE"));
  // PUMP is in the same library, which shows that only the named block is copied.
  EXPECT_FALSE(table->has(L"PUMP"));
  table->close();
}

TEST_F(BlockCommands, DefaultLineweightRepliesAreHandedToTheDrawing) {
  const struct {
    const char* reply;
    int weight;
  } cases[] = {
      {"bylayer", -1}, {"BYBLOCK", -2}, {"0.35", 35}, {"0.25 mm", 25}, {"2.11", 211}, {"0.09", 9},
  };
  for (const auto& c : cases) {
    // Reset before each case, so a refused reply shows as 50 and not as the weight of the case
    // before.
    drawing->setCelweight(AcDb::kLnWt050);
    Run({Prompt(c.reply)}, {CmdSetDefaultWeight});
    EXPECT_EQ(drawing->celweight(), c.weight) << c.reply;
  }
  // A value that is no lineweight is refused by the drawing, as is a cancelled prompt.
  drawing->setCelweight(AcDb::kLnWt050);
  Run({Prompt("7"), "prompt cancel"}, {CmdSetDefaultWeight, CmdSetDefaultWeight});
  EXPECT_EQ(drawing->celweight(), AcDb::kLnWt050);
}

TEST_F(BlockCommands, ChecksumCommandsReportWhatTheyCannotUse) {
  const CString pipes = Wide(blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"}));
  const std::string library = CStringA(pipes).GetString();
  // The checksum commands report on standard output, not through the texts Run collects, so the
  // capture has to start before they run.
  testing::internal::CaptureStdout();
  Run({Prompt((dir / "nowhere.dxf").string()), Prompt(library), Prompt("ELBOW"), Prompt(library), Prompt("VALVE"),
       Prompt((dir / "nowhere.dxf").string()), Prompt(""), Prompt("Site"), Prompt(""), "prompt cancel"},
      {CmdBlockHash, CmdBlockHash, CmdBlockHash, CmdLibBlockHash, CmdFtBlockHash, CmdFtBlockHash, CmdBlockHash});
  const std::string printed = testing::internal::GetCapturedStdout();
  std::size_t libraryErrors = 0;
  for (std::size_t at = printed.find("Error : Invalid library name"); at != std::string::npos;
       at = printed.find("Error : Invalid library name", at + 1))
    ++libraryErrors;
  EXPECT_EQ(libraryErrors, 3u) << printed;
  EXPECT_NE(printed.find("Error : Invalid block name"), std::string::npos) << printed;
  // The expected checksum is computed apart from the commands, from the library read into a second
  // database. It is built without default contents, as readDwgFile needs, and belongs to no
  // document.
  AcDbDatabase database(false, true);
  ASSERT_EQ(database.readDwgFile(pipes), Acad::eOk);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* valve = nullptr;
  ASSERT_EQ(table->getAt(L"VALVE", valve, AcDb::kForRead), Acad::eOk);
  // The table can be closed once the record is open; the record itself stays open until its
  // checksum is computed.
  table->close();
  const BlockChecksum digest = ComputeBlockChecksum(valve, &database);
  valve->close();
  CString line;
  line.Format(L"\nchecksum(hash) = %lX, %lX, %lX, %lX, %lX \n", digest[0], digest[1], digest[2], digest[3], digest[4]);
  EXPECT_NE(printed.find(CStringA(line).GetString()), std::string::npos) << printed;
  EXPECT_NE(printed.find("Error : Invalid file name"), std::string::npos) << printed;
}

}  // namespace

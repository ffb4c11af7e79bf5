// The conversion run: tables cut at heading rows, fill-down, the dictionary and log files, exit
// codes, and the program on workbooks made with openpyxl.
#include <gtest/gtest.h>

#include "tests/support/testenv.h"
#include "tools/dictfile/dictionaryfile.h"
#include "tools/sheetpull/conversion.h"

namespace {

namespace fs = std::filesystem;
using namespace nw::sheetpull;

const char kSheet[] =
    "Standard features,,,,,,,\r\n"
    "Feature,Type of Feature,Level Name,Color,Weight,Style (LC),Cell Name,Textstyle Name\r\n"
    "Orphan,Linear,L,1,0,0,,\r\n"
    "Roads,,,,,,,\r\n"
    "Main road,Linear,Roads,3,2,0,,\r\n"
    "Side road,,,,1,,,\r\n"
    ",,,,,,,\r\n"
    "Labels,,,,,,,\r\n"
    "Label,Text,Txt,2,0,0,,Std\r\n"
    "Note,Polygon,,,,,,\r\n"
    "Last,Linear,End,1,0,0,,";  // no line break after the last line

class ConversionTest : public ::testing::Test {
 protected:
  fs::path path(const std::string& name) const { return folder_ / name; }
  int convert(const std::string& sheet, const std::string& output) {
    nwtest::writeText(path("sheet.csv"), sheet);
    std::FILE* messages = std::tmpfile();
    const int result = ConvertTableToDictionary(path("sheet.csv").string(), output, messages);
    std::fclose(messages);
    return result;
  }
  nwtest::TempDir folder_;
};

TEST_F(ConversionTest, GoldenRun) {
  ASSERT_EQ(convert(kSheet, ""), kConverted);
  EXPECT_EQ(nwtest::readText(path("sheet_out.csv")),
            "# Feature,Type of Feature,Keyin,\r\n"
            "Roads,,,\r\n"
            "Main road,3,lv=Roads;co=3;wt=2;lc=0;place smartline;,\r\n"
            "Side road,3,lv=Roads;co=3;wt=1;lc=0;place smartline;,\r\n"
            "Labels,,,\r\n"
            "Label,17,lv=Txt;co=2;wt=0;lc=0;textstyle active Std;place dialogtext icon;,\r\n"
            "Note,6,place shape icon;,\r\n"
            "Last,3,lv=End;co=1;wt=0;lc=0;place smartline;,\r\n");
  const std::string log = nwtest::readText(path("sheet_out.log"));
  EXPECT_EQ(log.rfind("\r\nLog of " + path("sheet_out").string() + "\r\n\r\nfeature Roads\r\nfeature Labels\r\n", 0), 0u);
  EXPECT_NE(log.find("!!! Line Note,Polygon,,,,,,, -> linear feature with no level\r\n"), std::string::npos);

  // The dictionary reads back in the shared layout, its columns under the report's names.
  nw::dict::DictionaryEntry entry;
  entry.filePath = path("sheet_out.csv").string();
  ASSERT_TRUE(nw::dict::ReadDictionaryFile(entry, {',', '"', '#', true, nullptr}));
  EXPECT_EQ(nw::dict::GetCellValue(entry, 1, "Key-in", '"'), "lv=Roads;co=3;wt=2;lc=0;place smartline;");
  EXPECT_EQ(nw::dict::GetCellValue(entry, 1, "Name", '"'), "Main road");
}

TEST_F(ConversionTest, OutputNamesAndExitCodes) {
  ASSERT_EQ(convert(kSheet, path("dict.log").string()), kConverted);
  EXPECT_NE(nwtest::readText(path("dict.log")).find("Log of "), std::string::npos);
  EXPECT_NE(nwtest::readText(path("dict_out.csv")).find("Main road,3,"), std::string::npos);

  EXPECT_EQ(convert("Title\nFeature,Type of Feature\n\nX,Linear\n", path("a.csv").string()), kRowWithoutFields);
  EXPECT_EQ(convert(kSheet, path("no/such/out.csv").string()), kOutputNotCreated);
  std::FILE* messages = std::tmpfile();
  EXPECT_EQ(ConvertTableToDictionary(path("missing.csv").string(), "", messages), kInputUnreadable);
  std::fclose(messages);
  EXPECT_FALSE(fs::exists(path("missing_out.csv")));

  // A sheet without heading rows says what it lacks and leaves the dictionary as it was.
  nwtest::writeText(path("kept.csv"), "kept");
  for (const char* sheet : {"Title\nFeature,Type of Feature\nX,Linear\n", "Feature,Type of Feature\n", ""}) {
    EXPECT_EQ(convert(sheet, path("kept.csv").string()), kNoFeatureTable) << sheet;
    EXPECT_EQ(nwtest::readText(path("kept.csv")), "kept");
    EXPECT_NE(nwtest::readText(path("kept.log")).find("The sheet holds no feature table: a sheet starts with a title row, then a header row"),
              std::string::npos);
  }
}

// The dictionary of the workbook ProgramTest::makeWorkbook writes.
const char kWorkbookDictionary[] =
    "# Feature,Type of Feature,Keyin,\r\n"
    "Roads,,,\r\n"
    "\"Main, road\",3,lv=Roads;co=3;wt=2;lc=0;place smartline;,\r\n"
    "Side,3,lv=Roads;co=3;wt=1.5;lc=0;place smartline;,\r\n";

class ProgramTest : public ConversionTest {
 protected:
  // A workbook whose active sheet (the second) holds one feature table, made with openpyxl.
  void makeWorkbook(const fs::path& workbook) {
    const auto script = path("make.py");
    nwtest::writeText(script,
                      "import sys, openpyxl\n"
                      "wb = openpyxl.Workbook()\n"
                      "wb.active.title = 'Notes'\n"
                      "ws = wb.create_sheet('Features')\n"
                      "for row in [['Title'], ['Feature', 'Type of Feature', 'Level Name', 'Color', 'Weight', 'Style (LC)'],\n"
                      "            ['Roads'], ['Main, road', 'Linear', 'Roads', 3, 2, 0], ['Side', None, None, None, 1.5]]:\n"
                      "    ws.append(row)\n"
                      "wb.active = 1\n"
                      "wb.save(sys.argv[1])\n");
    ASSERT_EQ(nwtest::runPython(script, {workbook.string()}).exitCode, 0);
  }
  const fs::path program_ = nwtest::binDir() / "sheetpull";
};

TEST_F(ProgramTest, ProgramConvertsWorkbooks) {
  makeWorkbook(path("Sheet.XLSX"));
  const auto run = nwtest::runProgram(program_, {path("Sheet.XLSX").string(), path("dict.csv").string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(nwtest::readText(path("dict.csv")), kWorkbookDictionary);
  EXPECT_EQ(nwtest::namesIn(folder_.path()), (std::vector<std::string>{"Sheet.XLSX", "dict.csv", "dict.log", "make.py"}));

  nwtest::writeText(path("broken.xls"), "not a workbook");
  EXPECT_EQ(nwtest::runProgram(program_, {path("broken.xls").string(), path("out.csv").string()}).exitCode, 3);
  EXPECT_FALSE(fs::exists(path("out.csv")));
  const struct {
    std::vector<std::string> args;
    int exitCode;
  } calls[] = {{{}, 0}, {{"--help"}, 0}, {{"-h"}, 0}, {{path("Sheet.XLSX").string()}, 2}, {{"-o", "x", "y"}, 2}};
  for (const auto& call : calls) {
    const auto result = nwtest::runProgram(program_, call.args);
    EXPECT_EQ(result.exitCode, call.exitCode) << call.args.size();
    EXPECT_NE((call.exitCode == 0 ? result.out : result.err).find("usage: sheetpull INPUT OUTPUT"), std::string::npos);
  }
  // A workbook without the rows a feature sheet holds: the run says which, and fails.
  const auto script = path("make.py");
  nwtest::writeText(script, "import sys, openpyxl\nwb = openpyxl.Workbook()\nwb.active.append(['Just', 'values'])\nwb.save(sys.argv[1])\n");
  ASSERT_EQ(nwtest::runPython(script, {path("Plain.xlsx").string()}).exitCode, 0);
  const auto plain = nwtest::runProgram(program_, {path("Plain.xlsx").string(), path("plain.csv").string()});
  EXPECT_EQ(plain.exitCode, 5);
  EXPECT_NE(plain.out.find("The sheet holds no feature table: a sheet starts with a title row"), std::string::npos) << plain.out;
  // A failed run makes no dictionary, not even an empty one.
  EXPECT_FALSE(fs::exists(path("plain.csv")));
}

// A workbook's text copy never takes the place of a file of the user's, and a workbook
// converted without an output name gives the dictionary named after the workbook.
TEST_F(ProgramTest, TheWorkbooksTextCopyLeavesTheUsersFiles) {
  makeWorkbook(path("Sheet.xlsx"));
  for (const char* name : {"dict_tmp.csv", "Sheet_tmp.csv", "_tmp.csv", "_tmp_out.csv"}) nwtest::writeText(path(name), "mine");
  ASSERT_EQ(nwtest::runProgram(program_, {path("Sheet.xlsx").string(), path("dict.csv").string()}).exitCode, 0);
  EXPECT_EQ(nwtest::readText(path("dict.csv")), kWorkbookDictionary);
  const auto unnamed = nwtest::runProgram(program_, {path("Sheet.xlsx").string(), ""});
  ASSERT_EQ(unnamed.exitCode, 0) << unnamed.out;
  EXPECT_EQ(nwtest::readText(path("Sheet_out.csv")), kWorkbookDictionary);
  for (const char* name : {"dict_tmp.csv", "Sheet_tmp.csv", "_tmp.csv", "_tmp_out.csv"})
    EXPECT_EQ(nwtest::readText(path(name)), "mine") << name;
  EXPECT_EQ(nwtest::namesIn(folder_.path()),
            (std::vector<std::string>{"Sheet.xlsx", "Sheet_out.csv", "Sheet_out.log", "Sheet_tmp.csv", "_tmp.csv",
                                      "_tmp_out.csv", "dict.csv", "dict.log", "dict_tmp.csv", "make.py"}));
}

// The log names what a row lacks: a text feature without a text style is logged as such, once,
// and not as a feature without a line style name.
TEST_F(ProgramTest, TheLogNamesWhatATextFeatureLacks) {
  nwtest::writeText(path("sheet.csv"), "Title\r\nFeature,Type of Feature,Level Name,Color,Weight,Style (LC),Textstyle Name\r\n"
                                       "Labels\r\nLabel,Text,Txt,2,0,0,\r\n");
  ASSERT_EQ(nwtest::runProgram(program_, {path("sheet.csv").string(), path("dict.csv").string()}).exitCode, 0);
  const std::string log = nwtest::readText(path("dict.log"));
  EXPECT_NE(log.find("!!! Line Label,Text,Txt,2,0,0,, -> text feature with no textstyle\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("linestyle"), std::string::npos) << log;
}

// A dictionary that cannot be written whole (a file-size limit cuts it, while its log of one
// feature fits) leaves the dictionary that was there, and the run fails.
TEST_F(ProgramTest, ADictionaryThatCannotBeWrittenLeavesTheOldOne) {
  const std::string old = "# Feature,Type of Feature,Keyin,\r\nOld,,,\r\n";
  nwtest::writeText(path("sheet.csv"),
                    "Standard features,,,,,,,\r\n"
                    "Feature,Type of Feature,Level Name,Color,Weight,Style (LC),Cell Name,Textstyle Name\r\n"
                    "Roads,,,,,,,\r\nMain road,Linear,Roads,3,2,0,,\r\nSide road,Linear,Roads,3,1,0,,\r\n"
                    "Track,Linear,Roads,4,1,0,,\r\nPath,Linear,Roads,5,0,0,,\r\n");
  nwtest::writeText(path("dict.csv"), old);
  // SIGXFSZ is ignored (an ignored signal stays ignored across exec), so the write fails.
  const auto run = nwtest::runProgram("/bin/bash", {"-c", "trap '' XFSZ; exec prlimit --fsize=150 \"$0\" \"$@\"",
                                                    program_.string(), path("sheet.csv").string(), path("dict.csv").string()});
  EXPECT_EQ(run.exitCode, 4) << run.out;
  EXPECT_NE(run.out.find("Could not create " + path("dict.csv").string() + ": File too large"), std::string::npos) << run.out;
  EXPECT_EQ(nwtest::readText(path("dict.csv")), old);
}

// An input that cannot be read (3) and an output that cannot be created (4) are named on
// stderr with the reason.
TEST_F(ProgramTest, FailuresToReadOrCreateNameTheFileAndTheReason) {
  nwtest::writeText(path("sheet.csv"), kSheet);
  nwtest::writeText(path("broken.xls"), "not a workbook");
  nwtest::writeText(path("broken.xlsx"), "not a workbook");
  const struct {
    std::string input, output;
    int exitCode;
    std::string line;
  } calls[] = {
      {path("missing.csv").string(), path("out.csv").string(), 3,
       "Could not read " + path("missing.csv").string() + ": No such file or directory. Exit...\n"},
      {path("missing.xlsx").string(), path("out.csv").string(), 3,
       "Could not read " + path("missing.xlsx").string() + ": No such file or directory. Exit...\n"},
      {path("broken.xls").string(), path("out.csv").string(), 3,
       "Could not read " + path("broken.xls").string() + ": it is not a workbook that can be read. Exit...\n"},
      {path("broken.xlsx").string(), path("out.csv").string(), 3,
       "Could not read " + path("broken.xlsx").string() + ": it is not a workbook that can be read. Exit...\n"},
      {path("sheet.csv").string(), path("no/such/out.csv").string(), 4,
       "Could not create " + path("no/such/out.csv").string() + ": No such file or directory. Exit...\n"},
      {path("folder.csv").string(), path("out.csv").string(), 3,
       "Could not read " + path("folder.csv").string() + ": it is a folder, not a regular file. Exit...\n"},
      {path("sheet.csv").string(), path("folder.csv").string(), 4,
       "Could not create " + path("folder.csv").string() + ": it is a folder, not a regular file. Exit...\n"},
  };
  fs::create_directory(path("folder.csv"));
  for (const auto& call : calls) {
    const auto run = nwtest::runProgram(program_, {call.input, call.output});
    EXPECT_EQ(run.exitCode, call.exitCode) << call.input;
    EXPECT_EQ(run.err, call.line) << call.input;
    EXPECT_FALSE(fs::exists(path("out.csv")));
  }
}

// A log that cannot be created (its name is a folder's) or written whole (a file-size limit the
// dictionary fits in but not the log of its twelve doubtful rows) fails the run naming it, and
// the dictionary stays as it was.
TEST_F(ProgramTest, ALogThatCannotBeKeptFailsTheRun) {
  const std::string old = "# Feature,Type of Feature,Keyin,\r\nOld,,,\r\n";
  std::string sheet = "Standard features,,,,,,,\r\n"
                      "Feature,Type of Feature,Level Name,Color,Weight,Style (LC),Cell Name,Textstyle Name\r\n"
                      "Notes,,,,,,,\r\n";
  for (int i = 0; i < 12; ++i) sheet += "Note " + std::to_string(i) + ",Polygon,,,,,,\r\n";
  nwtest::writeText(path("sheet.csv"), sheet);
  fs::create_directory(path("folder.log"));
  const std::string limited = "trap '' XFSZ; exec prlimit --fsize=500 \"$0\" \"$@\"";
  const struct {
    const char* name;
    std::string output;
    std::vector<std::string> call;
    std::string line;
  } cases[] = {
      {"a folder", path("folder.csv").string(), {},
       "Could not create " + path("folder.log").string() + ": it is a folder, not a regular file. Exit...\n"},
      {"a file-size limit", path("limited.csv").string(), {"-c", limited},
       "Could not write " + path("limited.log").string() + ": File too large. Exit...\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nwtest::writeText(c.output, old);
    std::vector<std::string> args = c.call;
    args.insert(args.end(), {program_.string(), path("sheet.csv").string(), c.output});
    const auto run = c.call.empty() ? nwtest::runProgram(program_, {path("sheet.csv").string(), c.output})
                                    : nwtest::runProgram("/bin/bash", args);
    EXPECT_EQ(run.exitCode, 4) << run.out << run.err;
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(nwtest::readText(c.output), old);
  }
}

// An output that is the input itself, under any spelling or through a link, or whose log would be
// the input, is refused before anything is written: the sheet stays byte for byte.
TEST_F(ProgramTest, AnOutputThatIsTheInputIsRefused) {
  makeWorkbook(path("Sheet.xlsx"));
  const std::string sheet = nwtest::readText(path("Sheet.xlsx"));
  nwtest::writeText(path("sheet.csv"), kSheet);
  nwtest::writeText(path("notes.log"), kSheet);
  fs::create_directory(path("sub"));
  fs::create_hard_link(path("sheet.csv"), path("hard.csv"));
  fs::create_symlink(path("sheet.csv"), path("soft.csv"));
  const struct {
    std::string input, output;
  } calls[] = {
      {path("sheet.csv").string(), path("sheet.csv").string()},
      {path("sheet.csv").string(), (folder_.path() / "sub" / ".." / "." / "sheet.csv").string()},
      {path("sheet.csv").string(), path("hard.csv").string()},
      {path("sheet.csv").string(), path("soft.csv").string()},
      {path("soft.csv").string(), path("sheet.csv").string()},
      {path("notes.log").string(), path("notes.csv").string()},  // the log would be the sheet
      {path("Sheet.xlsx").string(), path("Sheet.xlsx").string()},
  };
  for (const auto& call : calls) {
    const auto run = nwtest::runProgram(program_, {call.input, call.output});
    EXPECT_EQ(run.exitCode, 4) << call.input << " " << call.output;
    EXPECT_NE(run.err.find("is the input " + call.input), std::string::npos) << run.err;
    EXPECT_EQ(nwtest::readText(path("sheet.csv")), kSheet);
    EXPECT_EQ(nwtest::readText(path("notes.log")), kSheet);
    EXPECT_EQ(nwtest::readText(path("Sheet.xlsx")), sheet);
  }
  EXPECT_EQ(nwtest::namesIn(folder_.path()),
            (std::vector<std::string>{"Sheet.xlsx", "hard.csv", "make.py", "notes.log", "sheet.csv", "soft.csv", "sub"}));
}

}  // namespace

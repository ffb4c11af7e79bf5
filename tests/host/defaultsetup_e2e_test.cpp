// The embedded default set-up as ./run.sh leaves it: the demo user logs in through nwhost and
// the quick check of a corpus drawing runs against the demo standard; the administrator logs in;
// the users file and the login files are private; what the system writes stays in the work
// folder; preparing again changes nothing, and a database the script did not make is left alone;
// a drawing of many symbologies is checked, an insert is undone and redone, a big drawing saves
// whole after a move and an insert, a drawing inserted into a copy of itself saves its model space
// as the source has it, an inserted drawing keeps every value of its entities, blocks and records,
// a run that changes no setting writes none, and folders and drawings named like the plug-in's
// start-up switches change nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// Every file under a folder: its content and permissions.
std::map<fs::path, std::pair<std::string, fs::perms>> Files(const fs::path& folder) {
  std::map<fs::path, std::pair<std::string, fs::perms>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), folder)] = {nwtest::readText(entry.path()), entry.status().permissions()};
  return files;
}

std::string Tables(const fs::path& database) {
  return nwtest::runProgram("/usr/bin/sqlite3", {database.string(), "SELECT name FROM sqlite_master ORDER BY name;"}).out;
}

// A drawing of `count` blocks, each referenced in model space, made in in/blocks.dxf; its path.
fs::path ReferencedBlocks(const nwtest::DefaultSetup& setup, int count) {
  const auto blocks = setup / "in/blocks.dxf";
  const auto made =
      nwtest::runPython(nwtest::sourceDir() / "bench/make_blocks_dxf.py", {blocks.string(), std::to_string(count), "--referenced"});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  return blocks;
}

TEST(DefaultSetup, DemoUserQuickChecksACorpusDrawing) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                 setup.loginAnswers() + "window 4337\nclick IDOK\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

// The plug-in's start-up switches ("silent", "nonormwright", "/d <folder>") are words of the
// command line, which also holds every path: folders named like them change nothing.
TEST(DefaultSetup, FoldersNamedLikeStartUpSwitchesChangeNothing) {
  const nwtest::DefaultSetup setup;
  const auto folder = setup / "in/silent/nonormwright";
  fs::create_directories(folder);
  const auto drawing = folder / "colors.dxf";
  fs::copy_file(nwtest::corpusDir() / "colors.dxf", drawing);
  fs::permissions(drawing, fs::perms::owner_write, fs::perm_options::add);
  const auto saved = setup / "out/d";  // "…/out/d -c …" once read as the switch "/d -c …"
  const auto result = setup.host({"--save-as", saved.string(), "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                 setup.loginAnswers() + "window 4337\nclick IDOK\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_TRUE(fs::is_regular_file(saved / "colors.dxf"));
}

// A drawing given by its bare name from its own folder, named like a switch ("silent.dxf" once
// started silent mode, so the login became a command-line prompt).
TEST(DefaultSetup, ADrawingNamedLikeAStartUpSwitchChecksAsAnyOther) {
  const nwtest::DefaultSetup setup;
  fs::rename(setup.corpusCopy("colors.dxf"), setup / "in/silent.dxf");
  const auto answers = setup / "answers-bare-name.txt";
  nwtest::writeText(answers, setup.loginAnswers() + "window 4337\nclick IDOK\n");
  // bash enters the drawing's folder, then runs nwhost with the drawing's name alone.
  const auto result = nwtest::runProgram(
      "/bin/bash",
      {"-c", "cd \"$1\" && shift && exec \"$0\" \"$@\"", (nwtest::binDir() / "nwhost").string(), (setup / "in").string(),
       "--answers", answers.string(), "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", "silent.dxf"},
      setup.environment());
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

TEST(DefaultSetup, AQuickCheckWithNoDrawingOpenSaysSoAndFails) {
  const nwtest::DefaultSetup setup;
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK"},
                                 setup.loginAnswers() + "msgbox ok \"There is no active drawing.\"\n");
  EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
  EXPECT_NE(result.err.find("command \"QVSQUICKCHECK\": There is no active drawing."), std::string::npos) << result.err;
}

// A drawing with the variety of real ones (about 670 distinct symbologies over 3,000 entities,
// none in the demo standard): the quick check counts every entity unmatched and the inquiry of
// unmatched elements walks them all to the last one's symbology. The window to read is left open:
// the rendering of what is open when the answers run out is what the user sees.
TEST(DefaultSetup, QuickCheckOfADrawingOfManySymbologies) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/varied.dxf";
  const auto made = nwtest::runPython(nwtest::sourceDir() / "bench/make_large_dxf.py", {drawing.string(), "3000", "--varied"});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const std::vector<std::string> args = {"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()};
  const auto check = setup.host(args, setup.loginAnswers());
  for (const char* shown : {"0 of 3000 conforming feature.", "Overall conformance to standard: 0%"})
    EXPECT_NE(check.out.find(shown), std::string::npos) << shown << "\n" << check.out;
  const auto inquiry = setup.host(args, setup.loginAnswers() + "window 4337\nclick 4675\nwindow 213\nclick 4623\n");
  for (const char* shown : {"4626 Static \"Total elements : 3000\"", "4627 Edit \"3000\" (read-only)",
                            "active level c-Equip-06;active color 7;active style ByLevel;active weight ByLevel;"
                            "textstyle active Standard;active font txt;active txheight 1;wordprocessor place text icon;"})
    EXPECT_NE(inquiry.out.find(shown), std::string::npos) << shown << "\n" << inquiry.out;
}

// -INSERT of a drawing of many blocks, each referenced, as the logged-in user: every block comes
// along (the cloned records found by name as they arrive), and the saved drawing holds them all
// and the inserted block's references to them (read with ezdxf).
TEST(DefaultSetup, InsertingADrawingOfManyBlocksBringsEveryBlockAlong) {
  const nwtest::DefaultSetup setup;
  const auto blocks = ReferencedBlocks(setup, 600);
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto saved = setup / "out";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "-INSERT SITE=" + blocks.string() + " 0,0 1  0", "--save-as",
                               saved.string(), drawing.string()},
                              setup.loginAnswers());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string count =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "names = {b.name for b in doc.blocks}\n"
      "site = doc.blocks.get('SITE')\n"
      "print(sum(f'BLK{i}' in names for i in range(600)), len(site.query('INSERT')),\n"
      "      len(doc.modelspace().query('INSERT[name==\"SITE\"]')))\n";
  const auto read = nwtest::runProgram("/usr/bin/python3", {"-c", count, (saved / "colors.dxf").string()});
  EXPECT_EQ(read.out, "600 600 1\n") << read.err;
}

// -INSERT of a drawing into a drawing that has its block, layer, linetype and style names already
// (a copy of itself): the saved drawing (read with ezdxf) holds the inserted block with the
// source's model space in its order, each entity's kind, layer and xdata as the source has them,
// each block reference and dimension naming a block of the entities its source's names (anonymous
// blocks renamed), and ezdxf's audit finds no error.
TEST(DefaultSetup, AnInsertedDrawingSavesItsModelSpaceAsTheSourceHasIt) {
  const nwtest::DefaultSetup setup;
  const std::string shapes =
      "import sys, ezdxf\n"
      "def shape(e, doc):\n"
      "    kind = e.dxftype()\n"
      "    named = {'INSERT': 'name', 'DIMENSION': 'geometry'}.get(kind)\n"
      "    block = doc.blocks.get(e.dxf.get(named)) if named else None\n"
      "    return (kind, e.dxf.layer, str(e.xdata.data) if e.xdata else '',\n"
      "            [x.dxftype() for x in block] if block is not None else None)\n"
      "source, doc = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])\n"
      "site = doc.blocks.get('SITE')\n"
      "same = site is not None and [shape(e, source) for e in source.modelspace()] == [shape(e, doc) for e in site]\n"
      "print(same, len(site) if site is not None else 0, len(doc.audit().errors))\n";
  for (const std::string name : {"dimension_in_block.dxf", "multi_insert_with_attribs.dxf", "3_us_main.dxf"}) {
    SCOPED_TRACE(name);
    const auto source = nwtest::corpusDir() / name;
    const auto drawing = setup.corpusCopy(name);
    const auto saved = setup / ("out-" + name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "-INSERT SITE=" + source.string() + " 0,0 1  0", "--save-as",
                                 saved.string(), drawing.string()},
                                setup.loginAnswers());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto read = nwtest::runProgram("/usr/bin/python3", {"-c", shapes, source.string(), (saved / name).string()});
    EXPECT_EQ(read.out.substr(0, 5), "True ") << read.out << read.err;
    EXPECT_EQ(read.out.substr(read.out.size() - 3), " 0\n") << read.out << read.err;
  }
}

// -INSERT of a drawing keeps every value of what it copies: the saved drawing's inserted block
// holds the source's model space in its order, each entity with all its DXF values, extended
// data, attributes and vertices, each block it names with its entities compared the same way,
// and the layers, linetypes and styles they name as the target had them, or as the source has
// them where the target had none (read with ezdxf, tests/checks/dxf_inserted.py); the audit
// finds no error, and the inserted drawing's file is as it was. For a drawing of many blocks (enough that the insert prepares its copies on
// several threads) into another drawing and into itself, and for corpus drawings of block
// references with attributes, dimensions, hatches, xdata, fonts and uncommon entities inserted
// into copies of themselves (every name taken, anonymous blocks renamed), and the uncommon
// entities (a large radial dimension, whose picture block must come along) into another drawing.
TEST(DefaultSetup, AnInsertedDrawingKeepsEveryValueOfItsEntitiesBlocksAndRecords) {
  const nwtest::DefaultSetup setup;
  const auto blocks = ReferencedBlocks(setup, 1500);
  struct Case {
    fs::path source;
    std::string into;  // the corpus drawing inserted into; empty: a copy of the source
  };
  std::vector<Case> cases = {{blocks, "colors.dxf"}, {blocks, ""}, {nwtest::corpusDir() / "uncommon.dxf", "colors.dxf"}};
  for (const char* name : {"multi_insert_with_attribs.dxf", "dimension_in_block.dxf", "hatches_1.dxf", "uncommon.dxf",
                           "text_fonts.dxf", "wipeout_door.dxf"})
    cases.push_back({nwtest::corpusDir() / name, ""});
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.source.filename().string() + " into " + (c.into.empty() ? "itself" : c.into));
    const auto folder = setup / ("case" + std::to_string(i));
    fs::create_directories(folder);
    const auto target = folder / "target.dxf";
    fs::copy_file(c.into.empty() ? c.source : nwtest::corpusDir() / c.into, target);
    const auto saved = folder / "out";
    const std::string sourceText = nwtest::readText(c.source);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "-INSERT SITE=" + c.source.string() + " 0,0 1  0", "--save-as",
                                 saved.string(), target.string()},
                                setup.loginAnswers());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(nwtest::readText(c.source) == sourceText) << "the inserted drawing's file changed";
    const auto compared = nwtest::dxfInserted(c.source, saved / "target.dxf", "SITE", target);
    EXPECT_EQ(compared.exitCode, 0) << compared.out << compared.err;
    EXPECT_EQ(compared.out.substr(0, 5), "same ") << compared.out;
  }
}

// UNDO right after an -INSERT takes back the whole command: the saved drawing holds neither the
// inserted blocks nor the reference, and the drawing's own entities are all still there.
TEST(DefaultSetup, UndoTakesBackAWholeInsert) {
  const nwtest::DefaultSetup setup;
  const auto blocks = ReferencedBlocks(setup, 20);
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto saved = setup / "out";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "-INSERT SITE=" + blocks.string() + " 0,0 1  0", "-c", "UNDO 1",
                               "--save-as", saved.string(), drawing.string()},
                              setup.loginAnswers());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string count =
      "import sys, ezdxf\n"
      "names = lambda d: {b.name for b in d.blocks}\n"
      "before, after = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])\n"
      "print(len(names(after) - names(before)), len(after.modelspace()) == len(before.modelspace()))\n";
  const auto read = nwtest::runProgram("/usr/bin/python3", {"-c", count, drawing.string(), (saved / "colors.dxf").string()});
  EXPECT_EQ(read.out, "0 True\n") << read.err << run.out;
}

// REDO after that UNDO gives the insert back exactly: the saved drawing is byte for byte the one
// the insert alone saves (the same blocks, reference and handles), and holds the inserted blocks.
TEST(DefaultSetup, RedoAfterUndoGivesBackTheInsertExactly) {
  const nwtest::DefaultSetup setup;
  const auto blocks = ReferencedBlocks(setup, 20);
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::string insert = "-INSERT SITE=" + blocks.string() + " 0,0 1  0";
  std::map<std::string, std::string> saved;  // the commands after the insert -> the saved drawing
  for (const std::vector<std::string>& after : {std::vector<std::string>{}, {"-c", "UNDO 1", "-c", "REDO"}}) {
    const auto folder = setup / ("out" + std::to_string(saved.size()));
    std::vector<std::string> args = {"-c", "QVSDBCONNECT", "-c", insert};
    args.insert(args.end(), after.begin(), after.end());
    args.insert(args.end(), {"--save-as", folder.string(), drawing.string()});
    const auto run = setup.host(args, setup.loginAnswers());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    saved[after.empty() ? "insert" : "redo"] = nwtest::readText(folder / "colors.dxf");
  }
  EXPECT_TRUE(saved.at("redo") == saved.at("insert")) << "the redone insert saves otherwise than the insert";
  const std::string count =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "names = {b.name for b in doc.blocks}\n"
      "print(sum(f'BLK{i}' in names for i in range(20)), len(doc.modelspace().query('INSERT[name==\"SITE\"]')))\n";
  const auto read = nwtest::runProgram("/usr/bin/python3", {"-c", count, (setup / "out1/colors.dxf").string()});
  EXPECT_EQ(read.out, "20 1\n") << read.err;
}

// A drawing big enough that its save is made in pieces side by side: two entities far apart are
// moved and blocks are inserted, and the saved drawing (read with ezdxf) holds every entity of
// the original in its order with its kind, layer, colour and point, the two moved ones shifted,
// and the inserted blocks after them.
TEST(DefaultSetup, ABigDrawingSavesWholeAfterAMoveAndAnInsert) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup / "in/big.dxf";
  const auto blocks = setup / "in/blocks.dxf";
  for (const auto& [script, args] :
       {std::pair{"bench/make_large_dxf.py", std::vector<std::string>{drawing.string(), "30000"}},
        std::pair{"bench/make_blocks_dxf.py", std::vector<std::string>{blocks.string(), "50", "--referenced"}}}) {
    const auto made = nwtest::runPython(nwtest::sourceDir() / script, args);
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  }
  const std::string pick =
      "import sys, ezdxf\n"
      "msp = list(ezdxf.readfile(sys.argv[1]).modelspace())\n"
      "print(msp[1000].dxf.handle, msp[25001].dxf.handle)\n";
  const auto handles = nwtest::runProgram("/usr/bin/python3", {"-c", pick, drawing.string()});
  const std::string first = handles.out.substr(0, handles.out.find(' '));
  const std::string second = handles.out.substr(first.size() + 1, handles.out.size() - first.size() - 2);
  ASSERT_FALSE(first.empty() || second.empty()) << handles.out << handles.err;
  const auto saved = setup / "out";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "MOVE #" + first + " #" + second + "  0,0 5,0", "-c",
                               "-INSERT SITE=" + blocks.string() + " 0,0 1  0", "--save-as", saved.string(), drawing.string()},
                              setup.loginAnswers());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string compare =
      "import sys, ezdxf\n"
      "def point(e):\n"
      "    if e.dxftype() == 'LWPOLYLINE': return tuple(e.get_points()[0][:2])\n"
      "    for name in ('start', 'center', 'insert'):\n"
      "        if e.dxf.hasattr(name): return tuple(e.dxf.get(name))[:2]\n"
      "before = list(ezdxf.readfile(sys.argv[1]).modelspace())\n"
      "doc = ezdxf.readfile(sys.argv[2])\n"
      "order = [e.dxf.handle for e in doc.modelspace()]\n"
      "after = {e.dxf.handle: e for e in doc.modelspace()}\n"
      "moved = set(sys.argv[3:])\n"
      "same = shifted = 0\n"
      "for e in before:\n"
      "    a = after.get(e.dxf.handle)\n"
      "    if a is None or (a.dxftype(), a.dxf.layer, a.dxf.color) != (e.dxftype(), e.dxf.layer, e.dxf.color): continue\n"
      "    x, y = point(e)\n"
      "    if e.dxf.handle in moved: shifted += point(a) == (x + 5, y)\n"
      "    else: same += point(a) == (x, y)\n"
      "site = doc.blocks.get('SITE')\n"
      "in_order = order[:len(before)] == [e.dxf.handle for e in before]\n"
      "print(same, shifted, in_order, len(after) - len(before), len(site.query('INSERT')))\n";
  const auto read =
      nwtest::runProgram("/usr/bin/python3", {"-c", compare, drawing.string(), (saved / "big.dxf").string(), first, second});
  EXPECT_EQ(read.out, "29998 2 True 1 50\n") << read.err;
}

TEST(DefaultSetup, ARunThatChangesNoSettingWritesNoSettingsFile) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const std::vector<std::string> args = {"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()};
  const std::string answers = setup.loginAnswers() + "window 4337\nclick IDOK\n";
  const auto first = setup.host(args, answers);
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  // Stamps well in the past, so that any write shows whatever the clock's granularity; and the
  // files' inodes, as a copy that keeps its source's stamp (the server files' cache) is still a
  // new file.
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto inode = [](const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : ino_t{0};
  };
  std::map<fs::path, ino_t> files;
  for (const char* folder : {"registry", "client", "server", "home"})
    for (const auto& entry : fs::recursive_directory_iterator(setup / folder))
      if (entry.is_regular_file()) {
        fs::last_write_time(entry.path(), anHourAgo);
        files[entry.path()] = inode(entry.path());
      }
  const auto second = setup.host(args, answers);
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  for (const auto& [file, before] : files) {
    if (!fs::exists(file)) continue;
    EXPECT_EQ(fs::last_write_time(file), anHourAgo) << file;
    EXPECT_EQ(inode(file), before) << file;
  }
}

TEST(DefaultSetup, AdministratorLogsInAndSecretsArePrivate) {
  const nwtest::DefaultSetup setup;
  const auto result = setup.host({"-c", "QVSDBCONNECT"}, setup.loginAnswers("admin"));
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  namespace fs = std::filesystem;
  for (const fs::path& secret : {setup / "server/users/normwright.pwl", setup / "registry/user/demo-login",
                                 setup / "registry/user/admin-login"}) {
    const auto others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(secret).permissions() & others, fs::perms::none) << secret;
  }
}

// The files of the test process's own home and settings (its temporary folders left out, the
// work folder among them) that are new or changed since `before`.
std::vector<fs::path> WrittenOutsideTheWorkFolder(const std::map<fs::path, std::pair<std::string, fs::perms>>& before) {
  std::vector<fs::path> written;
  for (const auto& [path, file] : Files(nwtest::sandboxDir())) {
    const auto old = before.find(path);
    if (*path.begin() != "tmp" && (old == before.end() || old->second != file)) written.push_back(path);
  }
  return written;
}

TEST(DefaultSetup, WhatTheSystemWritesStaysInTheWorkFolder) {
  const nwtest::DefaultSetup setup;
  const auto before = Files(nwtest::sandboxDir());
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                 setup.loginAnswers() + "window 4337\nclick IDOK\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_EQ(WrittenOutsideTheWorkFolder(before), std::vector<fs::path>{}) << "the test's own home and settings";
  bool cached = false;
  for (const auto& [path, file] : Files(setup / "home")) cached = cached || path.string().find("/Cache/") != std::string::npos;
  EXPECT_TRUE(cached) << "the standards cache is the set-up's own";
}

TEST(DefaultSetup, PreparingAgainChangesNothingAndLeavesAnotherDatabaseAlone) {
  const nwtest::DefaultSetup setup;
  const auto prepared = Files(setup.work());
  ASSERT_EQ(setup.prepareAgain().exitCode, 0);
  EXPECT_EQ(Files(setup.work()), prepared);

  // A database the script did not make (the organisation's own standard in its place).
  const fs::path database = setup / "server/standards.db";
  fs::remove(database);
  ASSERT_EQ(nwtest::runProgram("/usr/bin/sqlite3", {database.string(), "CREATE TABLE Table_Site (Id INT);"}).exitCode, 0);
  const std::string own = nwtest::readText(database);
  const auto result = setup.prepareAgain();
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(Tables(database), "Table_Site\n") << "no demo table added";
  EXPECT_EQ(nwtest::readText(database), own);
}

}  // namespace

// A feature's block loaded from its block library (QVSINSNAME, then QVSLOADBLOCKFROMLIBRARY),
// driven through nwhost from the default set-up: the block copied into the drawing keeps the
// library's texts as they are stored, brings the records its entities name (text styles, blocks
// of its inserts), and the saved drawing reads back, with ezdxf and with nwhost.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// The block named as its library file is the library's whole model space. text.dxf's texts
// hold line breaks (stored as "^J") and paragraph codes ("\P"), which the copy must not turn
// into raw line breaks in the saved file.
TEST(LibraryBlocksE2E, ABlockLoadedFromItsLibraryKeepsTheLibrarysTexts) {
  const nwtest::DefaultSetup setup;
  const fs::path library = setup / "in/library/text.dxf";
  fs::create_directories(library.parent_path());
  fs::copy_file(setup.corpusCopy("text.dxf"), library);
  const fs::path drawing = setup.newDrawing("plan.dxf"), out = setup / "out";
  const auto loaded = setup.host({"-c", "QVSINSNAME\ntext\n", "-c", "QVSLOADBLOCKFROMLIBRARY\n" + library.string() + "\n",
                                  "--save-as", out.string(), drawing.string()});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.out << loaded.err;

  const auto libraryTexts = nwtest::dxfTexts(library);
  ASSERT_EQ(libraryTexts.exitCode, 0) << libraryTexts.err;
  ASSERT_NE(libraryTexts.out.find("MTEXT \"Xxp^JXxp^JXxp\""), std::string::npos) << libraryTexts.out;
  // The library audits clean, so the drawing it was copied into must too: a style or block
  // definition left behind shows as an undefined record.
  const auto libraryAudit = nwtest::dxfAudit(library);
  ASSERT_EQ(libraryAudit.exitCode, 0) << libraryAudit.out << libraryAudit.err;
  const auto savedAudit = nwtest::dxfAudit(out / "plan.dxf");
  EXPECT_EQ(savedAudit.exitCode, 0) << savedAudit.out << savedAudit.err;
  const auto blockTexts = nwtest::dxfTexts(out / "plan.dxf", "text");
  ASSERT_EQ(blockTexts.exitCode, 0) << blockTexts.out << blockTexts.err;
  EXPECT_EQ(blockTexts.out, libraryTexts.out);

  const auto reopened = setup.host({"--summary", (out / "plan.dxf").string()});
  EXPECT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
}

// A library block whose nested block (IMPELLER) the drawing defines otherwise: the drawing's PUMP
// differs from the library's only through it. After the user's Yes to overwriting, PUMP is the
// library's with its nested block, so loading it again asks nothing; the drawing's own layer of
// the same name keeps its colour.
TEST(LibraryBlocksE2E, ABlockReplacedFromItsLibraryTakesTheLibrarysNestedBlocksAlong) {
  const nwtest::DefaultSetup setup;
  const fs::path library = setup / "in/library/pumps.dxf", script = setup / "make.py";
  fs::create_directories(library.parent_path());
  const fs::path drawing = setup.newDrawing("plan.dxf");
  // sys.argv[1]: the library, sys.argv[2]: the drawing, whose IMPELLER is a line and PUMPS layer red.
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "def pump(doc, impeller, color):\n"
                            "    doc.layers.add('PUMPS', color=color)\n"
                            "    impeller(doc.blocks.new('IMPELLER'))\n"
                            "    block = doc.blocks.new('PUMP')\n"
                            "    block.add_line((0, 0), (2, 0), dxfattribs={'layer': 'PUMPS'})\n"
                            "    block.add_blockref('IMPELLER', (1, 0))\n"
                            "library = ezdxf.new('R2018')\n"
                            "pump(library, lambda b: b.add_circle((0, 0), 1), 4)\n"
                            "library.saveas(sys.argv[1])\n"
                            "plan = ezdxf.readfile(sys.argv[2])\n"
                            "pump(plan, lambda b: b.add_line((0, 0), (1, 1)), 1)\n"
                            "plan.saveas(sys.argv[2])\n");
  const auto made = nwtest::runPython(script, {library.string(), drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const std::vector<std::string> load{"-c", "QVSINSNAME\nPUMP\n", "-c",
                                      "QVSLOADBLOCKFROMLIBRARY\n" + library.string() + "\n"};

  std::vector<std::string> args = load;
  args.insert(args.end(), {"--save-as", (setup / "out").string(), drawing.string()});
  const auto replaced = setup.host(args, "msgbox yes \"is already defined in the current drawing\"\n");
  ASSERT_EQ(replaced.exitCode, 0) << replaced.out << replaced.err;
  const fs::path saved = setup / "out/plan.dxf";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "for name in ('PUMP', 'IMPELLER'):\n"
                            "    print(name, [e.dxftype() for e in doc.blocks.get(name)])\n"
                            "print('PUMPS', doc.layers.get('PUMPS').dxf.color)\n");
  const auto read = nwtest::runPython(script, {saved.string()});
  EXPECT_EQ(read.out, "PUMP ['LINE', 'INSERT']\nIMPELLER ['CIRCLE']\nPUMPS 1\n") << read.err;
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out;

  // No answer is left: a second question would end the run.
  args = load;
  args.push_back(saved.string());
  const auto again = setup.host(args);
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
}

// in/valves.dxf: a valve drafted from the demo library.
fs::path DraftedValve(const nwtest::DefaultSetup& setup) {
  const fs::path drawing = setup.newDrawing("valves.dxf");
  const auto drafted = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "--save-as",
                                   (setup / "in").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\n"
                                                                "click IDOK 6\nprompt \"30,30\"\n");
  EXPECT_EQ(drafted.exitCode, 0) << drafted.out << drafted.err;
  return drawing;
}

// A library at `path` whose VALVE is a circle, not the demo library's.
void OtherValveLibrary(const nwtest::DefaultSetup& setup, const fs::path& path) {
  fs::create_directories(path.parent_path());
  const fs::path script = setup / "make.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.new('R2018')\n"
                            "doc.blocks.new('VALVE').add_circle((0, 0), 1)\ndoc.saveas(sys.argv[1])\n");
  const auto made = nwtest::runPython(script, {path.string()});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
}

// The Valves feature checks its block definition against `library` (it attached `before`).
void CheckValvesAgainst(const nwtest::DefaultSetup& setup, const std::string& before, const fs::path& library) {
  setup.standardsSql("UPDATE Table_Demo SET Special_Flags = Special_Flags | 1024, UserKeyin1 = replace(UserKeyin1, "
                     "'attach library " + before + ";', 'attach library " + library.string() +
                     ";') WHERE Feature = 'Valves';");
}

// The demo user's quick check: "N of M conforming feature."
std::string QuickCheckFigures(const nwtest::DefaultSetup& setup, const fs::path& drawing) {
  const auto check = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                setup.loginAnswers() + "window 4337\nclick IDOK\n");
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  const std::size_t end = check.out.find(" conforming feature.");
  const std::size_t start = check.out.rfind('\n', end);
  return end == std::string::npos || start == std::string::npos ? check.out : check.out.substr(start + 1, end - start - 1);
}

// Two block libraries whose paths read alike once "/" and "_" are made one (in/libs/pipes_v2.dxf,
// in/libs/pipes/v2.dxf) share the name of their checksum cache file. A valve drafted from the
// demo library, whose feature checks the block definition, is checked against the first (another
// VALVE: faulty), then against the second (a copy of the demo library): it conforms, as it does
// with no cache at all, instead of being compared with the first library's checksums.
TEST(LibraryBlocksE2E, ABlockIsComparedWithItsOwnLibraryWhenTwoLibrariesShareACacheFileName) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = DraftedValve(setup);
  const fs::path other = setup / "in/libs/pipes_v2.dxf", own = setup / "in/libs/pipes/v2.dxf";
  OtherValveLibrary(setup, other);
  fs::create_directories(own.parent_path());
  fs::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", own);
  if (HasFailure()) return;
  CheckValvesAgainst(setup, "DemoBlocks", other);
  EXPECT_EQ(QuickCheckFigures(setup, drawing), "0 of 1");
  CheckValvesAgainst(setup, other.string(), own);
  EXPECT_EQ(QuickCheckFigures(setup, drawing), "1 of 1");
}

// A library replaced by renaming another file onto it, one written before the library's checksums
// were cached (a move keeps the file's date): the valve is compared with the new library's VALVE,
// not with the checksums of the library it replaced.
TEST(LibraryBlocksE2E, ALibraryReplacedByAnOlderFileIsComparedAnew) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = DraftedValve(setup);
  const fs::path library = setup / "in/libs/pipes.dxf", replacement = setup / "in/libs/pipes-new.dxf";
  OtherValveLibrary(setup, replacement);
  fs::last_write_time(replacement, fs::last_write_time(replacement) - std::chrono::hours(1));
  fs::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", library);
  if (HasFailure()) return;
  CheckValvesAgainst(setup, "DemoBlocks", library);
  EXPECT_EQ(QuickCheckFigures(setup, drawing), "1 of 1");
  fs::rename(replacement, library);
  EXPECT_EQ(QuickCheckFigures(setup, drawing), "0 of 1");
}

// The checksum cache file of `library` (in the client's BlockLibCache folder); empty when none.
fs::path CacheFileOf(const nwtest::DefaultSetup& setup, const fs::path& library) {
  const std::string title = library.stem().string() + ".ini";
  for (const auto& entry : fs::recursive_directory_iterator(setup.work()))
    if (entry.path().parent_path().filename() == "BlockLibCache" && entry.path().filename().string().ends_with(title))
      return entry.path();
  return {};
}

// A cache file damaged while it keeps its library's date (cut short inside the VALVE entry, a
// checksum word that is no number): the valve is compared with the library, as with no cache,
// and the cache file is made whole again.
TEST(LibraryBlocksE2E, ADamagedChecksumCacheFileIsMadeAgainFromTheLibrary) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = DraftedValve(setup);
  const fs::path library = setup / "in/libs/pipes.dxf";
  fs::create_directories(library.parent_path());
  fs::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", library);
  if (HasFailure()) return;
  CheckValvesAgainst(setup, "DemoBlocks", library);
  ASSERT_EQ(QuickCheckFigures(setup, drawing), "1 of 1");
  const fs::path cache = CacheFileOf(setup, library);
  ASSERT_FALSE(cache.empty());
  const std::string whole = nwtest::readText(cache);
  // The checksums, without the time the file was made.
  const auto checksums = [](const std::string& text) { return text.substr(std::min(text.find("<Data>"), text.size())); };
  const std::size_t valve = whole.find("<BlockName>VALVE</BlockName>");
  ASSERT_NE(valve, std::string::npos) << whole;
  const std::size_t word = whole.find("<BlockHash>", valve) + std::string("<BlockHash>").size();
  const struct {
    const char* name;
    std::string text;
  } damages[] = {
      {"cut short", whole.substr(0, valve + 15)},
      {"word no number", whole.substr(0, word) + "x" + whole.substr(word + 1)},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.name);
    nwtest::writeText(cache, damage.text);
    fs::last_write_time(cache, fs::last_write_time(library));
    EXPECT_EQ(QuickCheckFigures(setup, drawing), "1 of 1");
    EXPECT_EQ(checksums(nwtest::readText(cache)), checksums(whole));
  }
}

// A drawing whose valve block is named "valve", the library's "VALVE" (block names know no case):
// the definitions are the same, so the valve conforms, cached checksums or not; against another
// library's VALVE it does not.
TEST(LibraryBlocksE2E, ABlockNamedInOtherLettersThanItsLibrarysIsComparedWithIt) {
  const nwtest::DefaultSetup setup;
  const fs::path drafted = DraftedValve(setup);
  const fs::path drawing = setup / "in/lower.dxf";
  const fs::path script = setup / "lower.py";
  nwtest::writeText(script, "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                            "doc.blocks.rename_block('VALVE', 'valve')\n"
                            "for insert in doc.modelspace().query('INSERT[name==\"VALVE\"]'):\n"
                            "    insert.dxf.name = 'valve'\n"
                            "doc.saveas(sys.argv[2])\n");
  const auto lowered = nwtest::runPython(script, {drafted.string(), drawing.string()});
  ASSERT_EQ(lowered.exitCode, 0) << lowered.out << lowered.err;
  const fs::path library = setup / "in/libs/pipes.dxf";
  fs::create_directories(library.parent_path());
  fs::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", library);
  CheckValvesAgainst(setup, "DemoBlocks", library);
  EXPECT_EQ(QuickCheckFigures(setup, drawing), "1 of 1");
  EXPECT_EQ(QuickCheckFigures(setup, drawing), "1 of 1");
  // Another library's VALVE still differs.
  const fs::path other = setup / "in/libs/other.dxf";
  OtherValveLibrary(setup, other);
  CheckValvesAgainst(setup, library.string(), other);
  EXPECT_EQ(QuickCheckFigures(setup, drawing), "0 of 1");
}

// The drafting palette's picture of the Valves row, the library's VALVE: the palette as first shown
// (a PNG of the window), with the pictures cached in the client's folder or not.
std::string PaletteSnapshot(const nwtest::DefaultSetup& setup, const fs::path& drawing, const std::string& name) {
  const fs::path snapshots = setup / "out" / name;
  const auto shown = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "--snapshots",
                                 snapshots.string()},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nshow\n");
  EXPECT_EQ(shown.exitCode, 0) << shown.out << shown.err;
  for (const auto& entry : fs::directory_iterator(snapshots))
    if (entry.path().filename().string().ends_with("-0-shown.png")) return nwtest::readText(entry.path());
  ADD_FAILURE() << "no picture of the palette in " << snapshots;
  return {};
}

// A library replaced by renaming an older file onto it: the palette draws the new library's VALVE
// (a circle), as it does with no cached pictures at all, not the picture cached of the old one.
TEST(LibraryBlocksE2E, ThePalettePicturesALibraryReplacedByAnOlderFileAnew) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("plan.dxf");
  const fs::path library = setup / "in/libs/pipes.dxf", replacement = setup / "in/libs/pipes-new.dxf";
  OtherValveLibrary(setup, replacement);
  fs::last_write_time(replacement, fs::last_write_time(replacement) - std::chrono::hours(1));
  fs::copy_file(nwtest::binDir() / "Support/DemoBlocks.dxf", library);
  if (HasFailure()) return;
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = replace(UserKeyin1, 'attach library DemoBlocks;', "
                     "'attach library " + library.string() + ";') WHERE Feature = 'Valves';");
  const std::string before = PaletteSnapshot(setup, drawing, "before");
  fs::rename(replacement, library);
  const std::string after = PaletteSnapshot(setup, drawing, "after");
  fs::remove_all(setup / "home/data/Kelnor Software/Normwright Client/AutoCAD/PreviewCache");
  const std::string uncached = PaletteSnapshot(setup, drawing, "uncached");
  EXPECT_NE(before, uncached) << "the two libraries' VALVE look alike";
  EXPECT_TRUE(after == uncached) << "the old library's picture is shown";
}

}  // namespace

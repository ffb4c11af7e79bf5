// Batch conform as the administrator drives it from the default set-up: a drawing layer
// remapped to a layer of the standard, Fix Layers and Styles, then Process; the results
// window's counts, LIST's new layer, and the saved drawing read back with ezdxf. A run over a
// report's drawings saves those it changed where they are, certifies them and keeps each one's
// backup (a later run keeps the backup of the drawing before the first), and leaves a drawing
// it did not change with its file, date and backup; one it certified but cannot save fails the
// run and stays as it was, as does one whose backup its user made read-only; a report's Run Batch Certify
// leaves the save of a drawing open in the host to its user; a user without the right to
// certify is refused once, before any drawing is touched; the drawings a report names by a
// wildcard pattern are certified as those it names by path; one certified while the
// certification block library cannot be read keeps its marker cell or its certificate; a drawing
// marked in two spaces keeps both certificates valid, run after run. The
// mappings saved in a file again over an earlier one stay as they were when the write fails. A
// drawing the run cannot save keeps its layer mappings and counts nothing fixed; a report that
// does not read, names a standard that cannot be reached or a mappings file without a standard
// fails the run and stays as it was; a drawing it lists that is not there or does not read fails
// it with the reason, as does a read-only drawing, which stays as it is. A mappings file that cannot
// be applied, or holds an item whose symbology does not read, stops the automatic conform and
// fails the run; one that maps a layer twice in other
// letters applies the later mapping; a save of the mappings keeps the loaded file's mappings
// these drawings did not take (and never replaces a read-only file), and its loading names the
// mappings whose feature is gone; a scan
// the user cancels conforms nothing on its own; an element
// mapped to a feature that does not take its type is not changed and not counted fixed; a
// mapped symbology number that is no finite number does not reach the drawing; elements
// deleted leave no group or draw order naming them, and those of a drawing the run cannot open
// stay in the dialog, as do those of a drawing saved over since the scan, which is not conformed;
// deleting and certifying in one run places a watermark that verifies; a click
// or a double click (its zoom preview) on the selected group, or a key that moves nothing, keeps it
// selected for Map. A save in the 2004 format keeps a drawing's texts in its own code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/demoreport.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// The demo table's layer standard (WALLS in red among others) gains layer 0 with a description.
constexpr const char* kLayerZeroStandard =
    "INSERT INTO Layers_Demo VALUES('0',0,'Layer zero',0,7,-3,'Continuous',0,0,'',0,0,1,0,0,1,'');";

// The Batch Conform dialog over the current drawing: the table selection, then the dialog.
std::string openBatchConform(const nwtest::DefaultSetup& setup) {
  return setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 218\n";
}

// RED is remapped to the standard's WALLS: the layer item, the right panel's layer list, Map.
constexpr const char* kRemapRedToWalls =
    "select 1000 \"RED (14)\"\nclick 4956\nclick 4956\nselect 4044 \"WALLS\"\nclick 4208\n";

struct Saved {
  std::map<std::string, std::string> entities;  // handle -> "HANDLE TYPE layer=…"
  std::map<std::string, std::string> layers;    // name -> "layer NAME color=… …"
};

Saved readSaved(const std::filesystem::path& file) {
  const nwtest::RunResult run = nwtest::dxfEntities(file);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  Saved saved;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first == "layer")
      saved.layers[second] = line;
    else
      saved.entities[first] = line;
  }
  return saved;
}

TEST(BatchConformE2E, ProcessRemapsALayerEverywhereAndFixesTheStandardLayers) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql(kLayerZeroStandard);
  const auto drawing = setup.corpusCopy("colors.dxf");
  const Saved before = readSaved(drawing);
  std::string onRed;  // an entity on RED, which LIST shows after the run
  for (const auto& [handle, line] : before.entities)
    if (line.find("layer=RED") != std::string::npos) onRed = handle;
  const std::string answers = openBatchConform(setup) + kRemapRedToWalls +
                              "check 4721\nclick IDOK\n"
                              "window 5515\nshow\nclick IDCANCEL\n"
                              "pick " + onRed + "\n";
  const auto result = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c",
                                  "QVSBATCHCONFORM\ncurrentdwg", "-c", "LIST", drawing.string()},
                                 answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Layer: \"WALLS\""), std::string::npos) << result.out;
  // The results window as shown: one file, RED remapped, and layer 0 fixed (it only got the
  // standard's description) in the totals and in the file's row.
  const std::string shown = result.out.substr(0, result.out.find("IDCANCEL Button \"Close\""));
  for (const char* text : {"1   files processed                          1   fixed layers",
                           "1   remapped layers", "colors.dxf\" | \"\" | \"\" | \"1\" | \"\" | \"\" | \"\" | \"1\" | \"\""})
    EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
  const Saved after = readSaved(setup / "out" / "colors.dxf");
  EXPECT_EQ(after.layers.count("RED"), 0u);
  ASSERT_EQ(after.layers.count("WALLS"), 1u);
  EXPECT_NE(after.layers.at("WALLS").find("color=1 "), std::string::npos) << after.layers.at("WALLS");
  EXPECT_NE(after.layers.at("0").find("description=Layer zero"), std::string::npos) << after.layers.at("0");
  int moved = 0;
  for (const auto& [handle, line] : before.entities) {
    std::string expected = line;
    if (const auto at = expected.find("layer=RED"); at != std::string::npos) {
      expected.replace(at, 9, "layer=WALLS");
      ++moved;
    }
    EXPECT_EQ(after.entities.at(handle), expected);
  }
  EXPECT_EQ(moved, 14);
}

// Fix Layers and Styles over a drawing from the host's metric template, which holds no
// multileader style dictionary (it has no multileader styles), against the default standard,
// which has no multileader style table yet: there is nothing to fix and nothing went wrong; the
// run ends as done, with no error box, and the drawing is saved with its layer fixed.
TEST(BatchConformE2E, FixingTheStylesOfADrawingWithoutMultileaderStylesIsNoError) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql(std::string(kLayerZeroStandard) + "DROP TABLE IF EXISTS Mleaderstyles_Demo;");
  const auto drawing = setup.newDrawing("plan.dxf");
  const auto result = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c",
                                  "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                 openBatchConform(setup) + "check 4721\nclick IDOK\nmsgbox ok \"Batch Conform : Done !!!\"\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
  const Saved saved = readSaved(setup / "out/plan.dxf");
  ASSERT_EQ(saved.layers.count("0"), 1u);
  EXPECT_NE(saved.layers.at("0").find("description=Layer zero"), std::string::npos) << saved.layers.at("0");
}

// A remap into a layer the drawing has moves everything on the old layer: the references with
// attributes in model space, paper space and a block definition take their attributes and
// SEQENDs along, so the old layer goes.
TEST(BatchConformE2E, ARemapMovesTheAttributesAndSequenceEndsOfReferences) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/refs.dxf";
  const fs::path script = nwtest::sourceDir() / "tests/checks/attributed_refs_dxf.py";
  const auto written = nwtest::runPython(script, {"write", drawing.string(), "OLDWALLS", "WALLS"});
  ASSERT_EQ(written.exitCode, 0) << written.out << written.err;
  const std::string answers = openBatchConform(setup) +
                              "select 1000 \"OLDWALLS (3)\"\nclick 4956\nclick 4956\nselect 4044 \"WALLS\"\n"
                              "click 4208\nclick IDOK\nwindow 5515\nshow\nclick IDCANCEL\n";
  const auto result = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c",
                                  "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                 answers);
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const auto left = nwtest::runPython(script, {"users", (setup / "out/refs.dxf").string(), "OLDWALLS"});
  ASSERT_EQ(left.exitCode, 0) << left.err;
  EXPECT_EQ(left.out, "") << "left on OLDWALLS";
  const auto moved = nwtest::runPython(script, {"users", (setup / "out/refs.dxf").string(), "WALLS"});
  for (const char* kind : {"*Model_Space ATTRIB", "*Model_Space SEQEND", "*Paper_Space ATTRIB", "*Paper_Space SEQEND",
                           "FRAME ATTRIB", "FRAME SEQEND", "*Model_Space LINE"})
    EXPECT_NE(moved.out.find(kind), std::string::npos) << kind << " on WALLS\n" << moved.out;
}

// Layer names are compared without case: elements on "Green" and on "GREEN" are on one layer, so
// the per-layer view shows one item for it, holding the groups of both spellings.
TEST(BatchConformE2E, PerLayerViewGivesOneItemPerLayerIgnoringCase) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  std::string text;
  {
    std::ifstream in(drawing, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t at = text.find("ENTITIES");
  for (const char* layer : {"Green", "GREEN"}) {
    at = text.find("\n  8\nRED\n", at);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, std::string("\n  8\n") + layer + "\n");
  }
  std::ofstream(drawing, std::ios::binary | std::ios::trunc) << text;
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                 openBatchConform(setup) + "show\nclick IDCANCEL\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string tree = result.out.substr(result.out.find("1000 SysTreeView32"));
  EXPECT_NE(tree.find("+ \"GREEN (2)\" (2 children)"), std::string::npos) << tree;
  EXPECT_EQ(tree.find("Green ("), std::string::npos) << tree;
  EXPECT_NE(tree.find("+ \"RED (12)\""), std::string::npos) << tree;
}

// Certify alone is work to do, also over the current drawing, whose specification names it
// "CURRENTDWG" rather than by its path (which once ended in "Error code 274.").
TEST(BatchConformE2E, CertifyAloneProcessesTheCurrentDrawing) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                 openBatchConform(setup) + "check 4722\nclick IDOK\nwindow 5515\nclick IDCANCEL\n");
  EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

// A new drawing in in/ of one line on layer 0, which the demo standard's "Lines on 0" accepts.
fs::path ConformingDrawing(const nwtest::DefaultSetup& setup, const std::string& name) {
  const fs::path drawing = setup.newDrawing(name);
  const auto made = setup.host({drawing.string(), "-c", "LINE 0,0 10,0", "--save-as", (setup / "in").string()},
                               "prompt \"\"\n");
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  return drawing;
}

// Batch conform over the drawings of a report (in/batch.rpt, written here) with the options
// given as steps of the Batch Conform dialog; the run's output, with the results window shown.
// When elements are left to conform the dialog stays open and says nothing at the end.
// `afterRun` answers what the run shows before its results, `afterResults` what follows them; the
// host runs under `conditions`.
// Writes the report in/batch.rpt over the drawings (its output out/batch.csv); the steps that
// open it in the report settings window (5464).
std::string WriteBatchReport(const nwtest::DefaultSetup& setup, const std::vector<fs::path>& drawings) {
  std::vector<std::string> specArgs{(setup / "in/batch.rpt").string(), (setup / "out/batch.csv").string(),
                                    "Standards", "Demo"};
  for (const fs::path& drawing : drawings) specArgs.push_back(drawing.string());
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py", specArgs);
  EXPECT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  return "window 5464\nselect 4162 \"Open...\"\nfile \"" + (setup / "in/batch.rpt").string() + "\"\n";
}

nwtest::RunResult BatchConformReport(const nwtest::DefaultSetup& setup, const std::vector<fs::path>& drawings,
                                     const std::string& options, bool allConformed = true,
                                     const std::string& afterRun = "", const nwtest::HostConditions& conditions = {},
                                     const std::string& afterResults = "") {
  const std::string openReport = WriteBatchReport(setup, drawings);
  const std::string answers = setup.loginAnswers("admin") +
                              "prompt \"\"\n" + openReport + "click 4181\n"
                              "window 218\n" + options + "click IDOK\n" + afterRun +
                              (allConformed ? "msgbox ok \"Batch Conform : Done !!!\"\n" : "") +
                              "window 5515\nshow\nclick IDCANCEL\n" + afterResults;
  // The reports need an open drawing; it is not one of the report's.
  return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()}, answers,
                    conditions);
}

// A conforming drawing in in/ with a marker cell (the administrator's watermark Add, in model
// space), which a passing certification fills.
void MarkDrawing(const nwtest::DefaultSetup& setup, const fs::path& marked) {
  const auto marking = setup.host({marked.string(), "-c", "QVSDBCONNECT", "-c", "_watermark", "--save-as",
                                   (setup / "in").string()},
                                  setup.loginAnswers("admin") +
                                      "prompt \"Add\"\nprompt \"200,20\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  EXPECT_EQ(marking.exitCode, 0) << marking.out << marking.err;
}

fs::path MarkedDrawing(const nwtest::DefaultSetup& setup, const std::string& name) {
  const fs::path marked = ConformingDrawing(setup, name);
  MarkDrawing(setup, marked);
  return marked;
}

// The backup a run leaves is the drawing as it was before the run, also when the certification
// saves the drawing a second time, and also in a chosen save format (which a drawing in another
// format is saved in though the run fixed nothing in it).
TEST(BatchConformE2E, TheBackupOfARunIsTheDrawingBeforeTheRun) {
  for (const char* options : {"check 4721\ncheck 4722\n", "check 4722\ncheck 5513\nselect 5514 \"2004 dwg format\"\n",
                              "check 5513\nselect 5514 \"2007 dwg format\"\n"}) {
    SCOPED_TRACE(options);
    const nwtest::DefaultSetup setup;
    setup.standardsSql(kLayerZeroStandard);
    const fs::path drawing = MarkedDrawing(setup, "plan.dxf");
    const std::string before = nwtest::readText(drawing);
    const auto run = BatchConformReport(setup, {drawing}, options);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_TRUE(fs::exists(setup / "in/plan.bak")) << run.out;
    EXPECT_TRUE(nwtest::readText(setup / "in/plan.bak") == before) << "the backup is not the drawing before the run";
    EXPECT_FALSE(nwtest::readText(drawing) == before) << "the run did not save the drawing";
  }
}

// A run saves only the drawings it changed: over a drawing it remaps a layer and fixes styles in
// and one that conforms, the conforming one keeps its file and gets no backup; a second run that
// fixes layers and styles and certifies finds nothing to change or certify, keeps both files and
// their dates, and the first drawing's backup is still the drawing as it was before the first run.
TEST(BatchConformE2E, ADrawingTheRunDoesNotChangeKeepsItsFileDateAndBackup) {
  const nwtest::DefaultSetup setup;
  const fs::path fixed = setup.corpusCopy("colors.dxf"), conforming = ConformingDrawing(setup, "plan.dxf");
  const std::string fixedBefore = nwtest::readText(fixed), conformingBefore = nwtest::readText(conforming);
  const fs::path fixedBackup = setup / "in/colors.bak", conformingBackup = setup / "in/plan.bak";
  const auto first = BatchConformReport(setup, {fixed, conforming}, std::string(kRemapRedToWalls) + "check 4721\n", false, "", {},
                                        "window 218\nclose\n");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const Saved remapped = readSaved(fixed);
  EXPECT_EQ(remapped.layers.count("RED"), 0u);
  EXPECT_EQ(remapped.layers.count("WALLS"), 1u);
  ASSERT_TRUE(fs::exists(fixedBackup));
  EXPECT_TRUE(nwtest::readText(fixedBackup) == fixedBefore) << "the backup is not the drawing before the run";
  EXPECT_TRUE(nwtest::readText(conforming) == conformingBefore) << "the conforming drawing was rewritten";
  EXPECT_FALSE(fs::exists(conformingBackup)) << "the conforming drawing got a backup";

  const std::string fixedAfterFirst = nwtest::readText(fixed);
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const fs::path& file : {fixed, fixedBackup, conforming}) fs::last_write_time(file, anHourAgo);
  const auto second = BatchConformReport(setup, {fixed, conforming}, "check 4721\ncheck 4722\n", false, "", {}, "window 218\nclose\n");
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  EXPECT_TRUE(nwtest::readText(fixedBackup) == fixedBefore) << "the second run replaced the original's backup";
  EXPECT_TRUE(nwtest::readText(fixed) == fixedAfterFirst) << "the second run rewrote the conformed drawing";
  EXPECT_TRUE(nwtest::readText(conforming) == conformingBefore);
  EXPECT_FALSE(fs::exists(conformingBackup));
  for (const fs::path& file : {fixed, fixedBackup, conforming}) EXPECT_EQ(fs::last_write_time(file), anHourAgo) << file;
}

// The File Save Format column says what the run wrote: the chosen format for a drawing it saved,
// and that the current drawing, which is its user's to save, was not saved by the run.
TEST(BatchConformE2E, TheResultsNameTheFormatTheRunWrote) {
  const nwtest::DefaultSetup setup;
  const fs::path listed = ConformingDrawing(setup, "plan.dxf");
  const auto saved = BatchConformReport(setup, {listed}, "check 5513\nselect 5514 \"2004 dwg format\"\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  EXPECT_NE(saved.out.find("plan.dxf\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | \"\" | "
                           "\"2004 dwg file\""),
            std::string::npos)
      << saved.out;
  EXPECT_NE(nwtest::readText(listed).find("$ACADVER\n  1\nAC1018\n"), std::string::npos) << "written in format 2004";

  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto current = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c",
                                   "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                  openBatchConform(setup) + kRemapRedToWalls +
                                      "check 5513\nselect 5514 \"2004 dwg format\"\nclick IDOK\n"
                                      "window 5515\nshow\nclick IDCANCEL\n");
  ASSERT_EQ(current.exitCode, 0) << current.out << current.err;
  EXPECT_EQ(current.out.find("2004 dwg file"), std::string::npos) << current.out;
  EXPECT_NE(current.out.find("\"not saved by the run\""), std::string::npos) << current.out;
}

// A run that saves in the 2004 format, one before R2007 whose texts are 8-bit, writes a Cyrillic
// or Japanese drawing in its own code page: its layer, texts and XDATA strings read back with
// ezdxf as they were, under the code page it had.
TEST(BatchConformE2E, ASaveIn2004FormatKeepsTheDrawingsCodePageTexts) {
  const nwtest::DefaultSetup setup;
  for (const std::string codec : {"cp1251", "cp932"}) {
    SCOPED_TRACE(codec);
    const fs::path drawing = setup / ("in/" + codec + ".dxf");
    ASSERT_EQ(nwtest::runPython(nwtest::checkScript("codepage_dxf.py"), {drawing.string(), codec}).exitCode, 0);
    const auto before = nwtest::runPython(nwtest::checkScript("codepage_dxf.py"), {"--show", drawing.string()});
    const auto run = BatchConformReport(setup, {drawing}, "check 5513\nselect 5514 \"2004 dwg format\"\n", false);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    ASSERT_NE(nwtest::readText(drawing).find("$ACADVER\n  1\nAC1018\n"), std::string::npos) << "written in format 2004";
    const auto after = nwtest::runPython(nwtest::checkScript("codepage_dxf.py"), {"--show", drawing.string()});
    EXPECT_EQ(after.out, before.out) << after.err;
  }
}

// A passing drawing is certified at its marker cell; where no layout gets a watermark, the
// drawing's row says why.
TEST(BatchConformE2E, CertifyPlacesTheWatermarkOfAPassingDrawingAndSaysWhyNoneElsewhere) {
  const nwtest::DefaultSetup setup;
  const fs::path marked = MarkedDrawing(setup, "marked.dxf");
  const fs::path unmarked = ConformingDrawing(setup, "unmarked.dxf");
  const fs::path failing = setup.corpusCopy("colors.dxf");
  const auto run = BatchConformReport(setup, {marked, unmarked, failing}, "check 4722\n", false);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const std::string row : {"0   exceptions", "1   watermarks placed", "marked.dxf\" | \"\" | \"1\" |",
                                "unmarked.dxf\" | \"\" | \"no marker cell\" |",
                                "colors.dxf\" | \"\" | \"below the certification thresholds\" |"})
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
  EXPECT_NE(nwtest::readText(marked).find("CERTIFIED001"), std::string::npos);
  // The certificate names the standard's table with its version, as a certification by hand does.
  const auto watermarks = nwtest::dxfWatermarks(marked);
  for (const char* shown : {"watermark block=CERTIFIED001 insert=200,20 scale=1 rotation=0 user=admin tables=Demo v1.0 ",
                            "text Feature tables:\\PDemo v1.0\n"})
    EXPECT_NE(watermarks.out.find(shown), std::string::npos) << shown << watermarks.out << watermarks.err;
  const auto verified = setup.host({marked.string(), "-c", "_watermark VErify"});
  EXPECT_NE(verified.out.find("Watermark Cheksum OK."), std::string::npos) << verified.out;
  EXPECT_EQ(nwtest::dxfWatermarks(unmarked).out.find("watermark "), std::string::npos);
}

// Certifying while the certification block library cannot be read: the run says it cannot
// import the block, the drawing's row that its certification failed, and the run fails naming
// the drawing (it ended as done, exit 0), which keeps what held the place, its marker cell at
// the first certification and its certificate (which still verifies) at the next. With the
// library back, a run certifies it, and the next replaces the certificate, its block keeping its
// number.
TEST(BatchConformE2E, ACertifyThatCannotImportTheBlockKeepsTheMarkerOrTheEarlierWatermark) {
  const nwtest::DefaultSetup setup;
  const fs::path marked = MarkedDrawing(setup, "marked.dxf");
  const fs::path library = setup / "server/blocks/Certification.dxf", aside = setup / "server/Certification.dxf";
  const std::string failed = "Can not certify drawing :" + marked.string() + ".";
  const auto certify = [&](bool libraryThere) {
    if (!libraryThere) fs::rename(library, aside);
    const auto run = BatchConformReport(setup, {marked}, "check 4722\n", true,
                                        libraryThere ? "" : "msgbox ok \"Can not import certification block.\"\n"
                                                            "msgbox ok \"" + failed + "\"\n");
    if (!libraryThere) fs::rename(aside, library);
    EXPECT_EQ(run.exitCode, libraryThere ? 0 : 1) << run.out << run.err;
    if (!libraryThere) {
      EXPECT_NE(run.err.find("Batch Conform : Error during processing: " + failed), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find(libraryThere ? "marked.dxf\" | \"\" | \"1\" |" : "marked.dxf\" | \"\" | \"certification failed\" |"),
              std::string::npos)
        << run.out;
    return nwtest::dxfWatermarks(marked).out;
  };

  EXPECT_EQ(certify(false), "");
  EXPECT_NE(nwtest::dxfEntities(marked).out.find(" ZOVOZEDEDADA "), std::string::npos) << "the marker cell is kept";

  const std::string certified = certify(true);
  ASSERT_EQ(certified.rfind("watermark block=CERTIFIED001 insert=200,20 ", 0), 0u) << certified;
  EXPECT_EQ(certify(false), certified);
  const auto verified = setup.host({marked.string(), "-c", "_watermark VErify"});
  EXPECT_NE(verified.out.find("Watermark Cheksum OK."), std::string::npos) << verified.out;

  const std::string recertified = certify(true);
  EXPECT_EQ(recertified.rfind("watermark block=CERTIFIED001 insert=200,20 ", 0), 0u) << recertified;
  EXPECT_EQ(recertified.find("watermark ", 1), std::string::npos) << recertified;
  EXPECT_EQ(nwtest::readText(marked).find("CERTIFIED002"), std::string::npos);
}

// A drawing with a marker cell in the model space and one in Layout1 gets a certificate in each,
// and each verifies after the run, also after a second run, which certifies both spaces again:
// one space's certification is no change to the other's certificate.
TEST(BatchConformE2E, CertifyOfTwoMarkedSpacesLeavesBothCertificatesValid) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/sheet.dxf";
  const auto made = setup.python("make_sheet.py",
                                 "import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (10, 0))\n"
                                 "d.layouts.get('Layout1').add_line((0, 0), (5, 0))\n"
                                 "d.layouts.set_active_layout('Layout1')\nd.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const std::string marker = "prompt \"200,20\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n";
  const auto marking = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Add", "-c", "SETVAR",
                                   "-c", "_watermark Add", "--save-as", (setup / "in").string()},
                                  setup.loginAnswers("admin") + marker + "prompt \"TILEMODE\"\nprompt \"0\"\n" +
                                      marker);
  ASSERT_EQ(marking.exitCode, 0) << marking.out << marking.err;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    const auto run = BatchConformReport(setup, {drawing}, "check 4722\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("sheet.dxf\" | \"\" | \"2\" |"), std::string::npos) << run.out;
    const std::string watermarks = nwtest::dxfWatermarks(drawing).out;
    const auto second = watermarks.find("watermark block=", 1);
    EXPECT_EQ(watermarks.rfind("watermark block=", 0), 0u) << watermarks;
    EXPECT_TRUE(second != std::string::npos && watermarks.find("watermark block=", second + 1) == std::string::npos)
        << "one watermark in each space\n" << watermarks;
    const auto verified = setup.host({drawing.string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    EXPECT_EQ(verified.out.find("Watermark Cheksum failed."), std::string::npos) << verified.out;
  }
}

// A report may name its drawings by a wildcard pattern: each drawing it finds is certified as one
// named by its path is, instead of failing with "Error code 274.".
TEST(BatchConformE2E, CertifyTakesTheDrawingsAReportNamesByAPattern) {
  const nwtest::DefaultSetup setup;
  const std::vector<fs::path> marked = {MarkedDrawing(setup, "marked1.dxf"), MarkedDrawing(setup, "marked2.dxf")};
  const auto run = BatchConformReport(setup, {setup / "in/marked*.dxf"}, "check 4722\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("Error code"), std::string::npos) << run.out;
  for (const fs::path& drawing : marked) {
    SCOPED_TRACE(drawing.string());
    EXPECT_NE(run.out.find(drawing.filename().string() + "\" | \"\" | \"1\" |"), std::string::npos) << run.out;
    const auto verified = setup.host({drawing.string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    EXPECT_NE(verified.out.find("Watermark Cheksum OK."), std::string::npos) << verified.out;
  }
}

// The border sheets are the drawings the configuration lists by file name (any case, any
// separator, a folder allowed): those are never certified. A drawing whose name is only the
// end of a listed one, as marked.dxf of title_marked.dxf, is no border sheet and is certified.
TEST(BatchConformE2E, CertifySkipsTheListedBorderSheetsOnly) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) +
                                "_NORMWRIGHT_BORDERSHEETS=TITLE_MARKED.DXF, frames/Sheet.dxf;A0-frame.dxf\n");
  const struct {
    const char* name;
    const char* row;  // the drawing's row in the results window, from its name to the watermarks
  } cases[] = {{"marked.dxf", "marked.dxf\" | \"\" | \"1\" |"},
               {"frame.dxf", "frame.dxf\" | \"\" | \"1\" |"},
               {"sheet.dxf", "sheet.dxf\" | \"\" | \"listed border sheet\" |"},
               {"a0-FRAME.dxf", "a0-FRAME.dxf\" | \"\" | \"listed border sheet\" |"}};
  std::vector<fs::path> drawings;
  for (const auto& c : cases) drawings.push_back(MarkedDrawing(setup, c.name));
  const auto run = BatchConformReport(setup, drawings, "check 4722\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const auto& c : cases) EXPECT_NE(run.out.find(c.row), std::string::npos) << c.row << "\n" << run.out;
}

// A report (in/batch.rpt, written here) over the drawings, opened in the report settings window
// and run with Run Batch Certify; its totals box must say `certified` ("Number of files
// certified a of b"), and the Batch Certify window is shown. The host runs under `conditions`.
nwtest::RunResult ReportBatchCertify(const nwtest::DefaultSetup& setup, const std::vector<fs::path>& drawings,
                                     const std::string& certified, const nwtest::HostConditions& conditions = {}) {
  const std::string openReport = WriteBatchReport(setup, drawings);
  return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSSIMPLEREPORTEDIT", setup.newDrawing("open.dxf").string()},
                    setup.loginAnswers("admin") + openReport + "click 5465\nmenu \"Run Batch Ceritfy...\"\n" +
                        "msgbox ok \"" + certified + "\"\nwindow 5249\nshow\nclick IDCANCEL\n",
                    conditions);
}

// A report that lists a drawing twice, by two spellings of its path, run by batch conform or by
// its Run Batch Certify: the backup is still the drawing before the run, not the drawing as the
// run's first save of it wrote it.
TEST(BatchConformE2E, ADrawingListedUnderTwoSpellingsKeepsTheBackupOfTheDrawingBeforeTheRun) {
  using Run = std::function<nwtest::RunResult(const nwtest::DefaultSetup&, const std::vector<fs::path>&)>;
  const std::vector<std::pair<const char*, Run>> runs = {
      {"batch conform",
       [](const nwtest::DefaultSetup& setup, const std::vector<fs::path>& drawings) {
         return BatchConformReport(setup, drawings, "check 4722\n");
       }},
      {"Run Batch Certify",
       [](const nwtest::DefaultSetup& setup, const std::vector<fs::path>& drawings) {
         return ReportBatchCertify(setup, drawings, "Number of files certified 1 of 2");
       }},
  };
  for (const auto& [name, run] : runs) {
    SCOPED_TRACE(name);
    const nwtest::DefaultSetup setup;
    const fs::path drawing = MarkedDrawing(setup, "plan.dxf");
    const std::string before = nwtest::readText(drawing);
    const auto result = run(setup, {drawing, setup / "in/./plan.dxf"});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_NE(nwtest::readText(drawing).find("CERTIFIED"), std::string::npos) << "the run did not save the drawing";
    EXPECT_TRUE(nwtest::readText(setup / "in/plan.bak") == before) << "the backup is not the drawing before the run";
  }
}

// A report's Run Batch Certify saves back the drawings it certified, each with its backup, and
// leaves every other drawing of the report as it was: no rewrite and no backup.
TEST(BatchConformE2E, AReportsBatchCertifySavesOnlyTheDrawingsItCertified) {
  const nwtest::DefaultSetup setup;
  const fs::path marked = MarkedDrawing(setup, "marked.dxf");
  const fs::path unmarked = ConformingDrawing(setup, "unmarked.dxf");
  const fs::path failing = setup.corpusCopy("colors.dxf");
  const std::string unmarkedBefore = nwtest::readText(unmarked), failingBefore = nwtest::readText(failing);
  const auto run = ReportBatchCertify(setup, {marked, unmarked, failing}, "Number of files certified 1 of 3");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(nwtest::readText(marked).find("CERTIFIED001"), std::string::npos) << "the certified drawing was saved";
  EXPECT_TRUE(fs::exists(setup / "in/marked.bak"));
  for (const auto& [drawing, before] : {std::pair{unmarked, unmarkedBefore}, std::pair{failing, failingBefore}}) {
    EXPECT_TRUE(nwtest::readText(drawing) == before) << drawing << " was rewritten";
    EXPECT_FALSE(fs::exists(fs::path(drawing).replace_extension(".bak"))) << drawing;
  }
}

// A report's Run Batch Certify over a drawing a batch conform run fixed: the certified drawing
// is saved, and its backup is still the drawing before the batch conform run, not the conformed
// drawing the run wrote.
TEST(BatchConformE2E, AReportsBatchCertifyAfterABatchRunKeepsThatRunsBackup) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql(kLayerZeroStandard);
  const fs::path marked = MarkedDrawing(setup, "marked.dxf"), backup = setup / "in/marked.bak";
  const std::string original = nwtest::readText(marked);
  const auto conformed = BatchConformReport(setup, {marked}, "check 4721\n");
  ASSERT_EQ(conformed.exitCode, 0) << conformed.out << conformed.err;
  ASSERT_TRUE(nwtest::readText(backup) == original) << "the backup is not the drawing before the run";
  const auto certified = ReportBatchCertify(setup, {marked}, "Number of files certified 1 of 1");
  ASSERT_EQ(certified.exitCode, 0) << certified.out << certified.err;
  EXPECT_NE(nwtest::readText(marked).find("CERTIFIED001"), std::string::npos) << "the certified drawing was not saved";
  EXPECT_TRUE(nwtest::readText(backup) == original) << "the certification replaced the backup with the conformed drawing";
}

// A certification level with a fraction against a layout's conformance: a layout exactly at the
// level (999 of 1,000 elements conforming against 99.9 %) is certified, one just below it is not.
TEST(BatchConformE2E, ALayoutExactlyAtAFractionalCertificationLevelIsCertified) {
  const struct {
    const char* copies;  // copies of the drawing's conforming line, beside one faulty line
    const char* certified;
    const char* status;
  } cases[] = {{"998", "Number of files certified 1 of 1", "CERTIFIED"},
               {"997", "Number of files certified 0 of 1", "CONFORMANCE LEVEL TOO LOW"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copies);
    const nwtest::DefaultSetup setup;
    const auto config = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CERTPERCENT_VALUES=99.9\n");
    const fs::path drawing = ConformingDrawing(setup, "plan.dxf");
    const auto copied = nwtest::runPython(nwtest::checkScript("copied_lines_dxf.py"), {drawing.string(), c.copies});
    ASSERT_EQ(copied.exitCode, 0) << copied.out << copied.err;
    MarkDrawing(setup, drawing);
    const auto run = ReportBatchCertify(setup, {drawing}, c.certified);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.status), std::string::npos) << run.out;
  }
}

// A certification level that is no finite number ("nan", "inf") is refused as any other level
// that is no number: the setting says so and is left empty, so a conforming drawing is
// certified, where no layout could reach such a level and every one was too low.
TEST(BatchConformE2E, ACertificationLevelThatIsNoFiniteNumberIsRefused) {
  for (const char* level : {"nan", "inf"}) {
    SCOPED_TRACE(level);
    const nwtest::DefaultSetup setup;
    const auto config = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CERTPERCENT_VALUES=" + level + "\n");
    const fs::path drawing = ConformingDrawing(setup, "plan.dxf");
    MarkDrawing(setup, drawing);
    const auto run = ReportBatchCertify(setup, {drawing}, "Number of files certified 1 of 1");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Normwright : error processing certification points string."), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("CERTIFIED"), std::string::npos) << run.out;
  }
}

// The batch certification's figures of a layout just below 100 %: its summary's whole-number
// average and its results list's level with two decimals show the level reached, rounded down,
// never 100 % (999 of 1,000 read 99 % and 99.90 %; 20,000 of 20,001 read 99.99 %); the result
// archive stored 1.00 for both.
TEST(BatchConformE2E, TheBatchCertifyFiguresNeverClaimALevelNotReached) {
  const struct {
    const char* copies;  // copies of the drawing's conforming line, beside one faulty line
    const char* level;   // the certification level, reached
    const char* shown;   // the layout's conformance level in the results list
  } cases[] = {{"998", "99.9", "99.90%"}, {"19999", "99.99", "99.99%"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.copies);
    const nwtest::DefaultSetup setup;
    const auto config = setup / "server/config/AutoCAD.cfg";
    nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_CERTPERCENT_VALUES=" + c.level + "\n");
    const fs::path drawing = ConformingDrawing(setup, "plan.dxf");
    const auto copied = nwtest::runPython(nwtest::checkScript("copied_lines_dxf.py"), {drawing.string(), c.copies});
    ASSERT_EQ(copied.exitCode, 0) << copied.out << copied.err;
    MarkDrawing(setup, drawing);
    const auto run = ReportBatchCertify(setup, {drawing}, "Average conformance to standard    99%");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("100.00%"), std::string::npos) << run.out;
    // The result archive keeps the level as a fraction with two decimals, cut as well.
    const auto infos = demoreport::ArchivedElements(setup / "out/batch.ccr", L"batchcertifywminfo");
    const auto model = std::find_if(infos.begin(), infos.end(), [](const std::wstring& info) {
      return info.find(L"<layoutname>Model</layoutname>") != std::wstring::npos;
    });
    ASSERT_NE(model, infos.end());
    EXPECT_NE(model->find(L"<conformancelevel> 0.99</conformancelevel>"), std::wstring::npos)
        << std::string(model->begin(), model->end());
  }
}

// A report's Run Batch Certify over a drawing open in the host with an edit not yet saved
// certifies it in the open drawing and leaves its save to the user, as batch conform leaves an
// open drawing: the file keeps its bytes and gets no backup, the run says so naming the drawing,
// and the user's save then writes the edit with the certificate.
TEST(BatchConformE2E, AReportsBatchCertifyLeavesTheSaveOfAnOpenDrawingToItsUser) {
  const nwtest::DefaultSetup setup;
  const fs::path marked = MarkedDrawing(setup, "marked.dxf");
  const std::string before = nwtest::readText(marked);
  const std::string openReport = WriteBatchReport(setup, {marked});
  const auto run = setup.host({marked.string(), "-c", "LINE 500,500 600,600", "-c", "QVSDBCONNECT", "-c",
                               "QVSSIMPLEREPORTEDIT", "--save-as", (setup / "out").string()},
                              "prompt \"\"\n" + setup.loginAnswers("admin") + openReport +
                                  "click 5465\nmenu \"Run Batch Ceritfy...\"\n"
                                  "msgbox ok \"Number of files certified 1 of 1\"\nwindow 5249\nclick IDCANCEL\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(nwtest::readText(marked) == before) << "the open drawing was written behind its user";
  EXPECT_FALSE(fs::exists(setup / "in/marked.bak"));
  EXPECT_NE(run.out.find("Drawing " + marked.string() + " is open: certified in the open drawing, not saved."),
            std::string::npos)
      << run.out;
  const fs::path saved = setup / "out/marked.dxf";
  EXPECT_NE(nwtest::dxfWatermarks(saved).out.find("watermark block=CERTIFIED001"), std::string::npos);
  const auto lines = [](const Saved& drawing) {
    return std::count_if(drawing.entities.begin(), drawing.entities.end(),
                         [](const auto& entity) { return entity.second.find(" LINE ") != std::string::npos; });
  };
  EXPECT_EQ(lines(readSaved(saved)), lines(readSaved(marked)) + 1) << "the user's edit is not in the saved drawing";
}

// A report's Run Batch Certify whose certified drawing cannot be saved (past a file-size limit
// that the smaller report results stay within, read-only, which a save would otherwise replace,
// as its folder lets it, or over a backup its user made read-only): the run fails naming the
// drawing and why, the drawing stays byte for byte, with no backup or the user's as it was, and
// the totals and the Batch Certify window count it as not certified.
TEST(BatchConformE2E, AReportsBatchCertifyThatCannotSaveTheDrawingFailsTheRunAndKeepsIt) {
  struct Case {
    const char* name;
    nwtest::HostConditions conditions;
    const char* reason;  // after the path: the end of the reason given
    bool readOnlyBackup;
  };
  const Case cases[] = {{"past a file-size limit", {{}, 10000}, "File too large).", false},
                        {"read-only", {}, " (the file is read-only).", false},
                        {"read-only backup", {}, ".bak: the backup is read-only; the drawing was not written).", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path marked = MarkedDrawing(setup, "marked.dxf"), backup = setup / "in/marked.bak";
    const std::string before = nwtest::readText(marked);
    ASSERT_GT(before.size(), 3000u);
    const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    if (std::string(c.name) == "read-only") fs::permissions(marked, readOnly);
    if (c.readOnlyBackup) {
      nwtest::writeText(backup, "kept\n");
      fs::permissions(backup, readOnly);
    }
    const auto run = ReportBatchCertify(setup, {marked}, "Number of files certified 0 of 1", c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::size_t said =
        run.err.find("nwhost: command \"(idle)\" in open.dxf: Can not save certified drawing " + marked.string() + " (");
    ASSERT_NE(said, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason, said), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\"Model\" | \"ERROR DURING CERTIFICATION\""), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
    EXPECT_TRUE(nwtest::readText(marked) == before) << "the drawing changed";
    if (c.readOnlyBackup)
      EXPECT_EQ(nwtest::readText(backup), "kept\n");
    else
      EXPECT_FALSE(fs::exists(backup));
  }
}

// A user without the 'Certify' privilege (the demo user) who starts a batch certification, a
// report's Run Batch Certify or a batch conform with "Certify drawings", is refused once, before
// the run: one box, the run fails with its one line, and no drawing is changed or backed up.
TEST(BatchConformE2E, BatchCertifyWithoutThePrivilegeIsRefusedOnceBeforeTheRun) {
  const nwtest::DefaultSetup setup;
  const std::vector<fs::path> drawings = {MarkedDrawing(setup, "first.dxf"), MarkedDrawing(setup, "second.dxf")};
  std::vector<std::string> before;
  for (const fs::path& drawing : drawings) before.push_back(nwtest::readText(drawing));
  const std::string openReport = WriteBatchReport(setup, drawings);
  const std::string refusal = "msgbox ok \"You do not currently have the required 'Certify' privilege.\"\n";
  const struct {
    const char* name;
    const char* command;
    std::string answers;
  } cases[] = {
      {"Run Batch Certify", "QVSSIMPLEREPORTEDIT", openReport + "click 5465\nmenu \"Run Batch Ceritfy...\"\n" + refusal},
      {"batch conform", "QVSBATCHCONFORM",
       "prompt \"\"\n" + openReport + "click 4181\nwindow 218\ncheck 4722\nclick IDOK\n" + refusal +
           "window 218\nclose\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", c.command, setup.newDrawing("open.dxf").string()},
                                setup.loginAnswers("demo") + c.answers);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("in open.dxf: You do not currently have the required 'Certify' privilege."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "one line\n" << run.err;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
      EXPECT_TRUE(nwtest::readText(drawings[i]) == before[i]) << drawings[i] << " changed";
      EXPECT_FALSE(fs::exists(fs::path(drawings[i]).replace_extension(".bak"))) << drawings[i];
    }
  }
}

// A report that lists, beside a drawing that is there, one that is not there, does not read (a
// damaged DXF) or is read-only: the run's box and its failure give the reason the drawing did
// not open, the read-only drawing stays byte for byte with no backup, instead of being replaced
// by the conformed one, and the drawing that is there is still conformed and saved.
TEST(BatchConformE2E, ADrawingTheReportListsThatDoesNotOpenIsNamedWithTheReason) {
  struct Case {
    const char* name;
    const char* contents;  // of the drawing; none: not there, or a read-only copy of the other
    const char* said;      // before its path
    const char* reason;    // after it
  };
  const std::vector<Case> cases = {
      {"not there", nullptr, "Can not find drawing :", "."},
      {"damaged", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n", "Can not open drawing :",
       " (other.dxf line 7: the file ends after group code 8)."},
      {"read-only", nullptr, "Can not open file for writing :", " (the file is read-only)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    setup.standardsSql(kLayerZeroStandard);
    const fs::path drawing = ConformingDrawing(setup, "plan.dxf"), other = setup / "in/other.dxf";
    const bool readOnly = std::string(c.name) == "read-only";
    if (c.contents) nwtest::writeText(other, c.contents);
    if (readOnly) {
      fs::copy_file(drawing, other);
      fs::permissions(other, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string before = nwtest::readText(drawing);
    const std::string line = c.said + other.string() + c.reason;
    const auto run =
        BatchConformReport(setup, {drawing, other}, "check 4721\ncheck 4722\n", true, "msgbox ok \"" + line + "\"\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("Batch Conform : Error during processing: " + line), std::string::npos) << run.err;
    if (!readOnly) {
      EXPECT_EQ(run.err.find("for writing"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(nwtest::readText(drawing) == before) << "the drawing that is there was not saved";
    if (readOnly) {
      EXPECT_TRUE(nwtest::readText(other) == before) << "the read-only drawing was written";
      EXPECT_FALSE(fs::exists(setup / "in/other.bak"));
    }
  }
}

// A drawing of the run that cannot be saved (past a file-size limit): the run's box names it and
// why, the drawing stays byte for byte, and the run fails naming it, though the dialog, with nothing
// left to conform, still closes with its closing box.
TEST(BatchConformE2E, ADrawingTheRunCannotSaveFailsTheRunAndStaysAsItWas) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql(kLayerZeroStandard);
  const fs::path drawing = ConformingDrawing(setup, "plan.dxf");
  const std::string before = nwtest::readText(drawing);
  ASSERT_GT(before.size(), 3000u);
  const std::string line = "Can not save file :" + drawing.string() + " (cannot write ";
  const auto run = BatchConformReport(setup, {drawing}, "check 4721\ncheck 4722\n", true,
                                      "msgbox ok \"" + line + "\"\n", {{}, 3000});
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in open.dxf: Batch Conform : Error during processing"),
            std::string::npos) << run.err;
  EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("File too large)."), std::string::npos) << "the reason\n" << run.err;
  EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the drawing changed";
}

// A run that remaps a layer and fixes the styles of a drawing it then cannot save (past a
// file-size limit): the results count no remapped layer for it, since none reached the file, and
// the dialog keeps the layer mapping and shows the drawing's layer under its own name, so the
// next Process remaps it again, instead of taking the layer for renamed.
TEST(BatchConformE2E, ADrawingTheRunCannotSaveKeepsItsLayerMappingAndCountsNoRemap) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const std::string before = nwtest::readText(drawing);
  ASSERT_GT(before.size(), 100000u);
  const std::string line = "Can not save file :" + drawing.string() + " (cannot write ";
  const auto run = BatchConformReport(setup, {drawing}, std::string(kRemapRedToWalls) + "check 4721\n", false,
                                      "msgbox ok \"" + line + "\"\n", {{}, 100000}, "window 218\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the drawing changed";
  const std::size_t results = run.out.find("window 5515");
  const std::size_t dialog = run.out.find("window 218", results);
  ASSERT_NE(dialog, std::string::npos) << run.out;
  const std::string shown = run.out.substr(results, dialog - results), after = run.out.substr(dialog);
  EXPECT_NE(shown.find("0   remapped layers"), std::string::npos) << shown;
  EXPECT_NE(shown.find("colors.dxf\" | \"\" | \"\" | \"\" | "), std::string::npos) << shown;
  EXPECT_NE(after.find("\"RED (14)\""), std::string::npos) << after;
  EXPECT_EQ(after.find("\"WALLS (14)\""), std::string::npos) << after;
  EXPECT_NE(after.find("4743 Edit \"1\""), std::string::npos) << "the remapped layers counter\n" << after;
}

// A drawing whose backup its user made read-only, to keep that copy: the run does not replace
// the backup with the drawing as it is now. The drawing's save is refused whole, the run's box
// and its failure say why, drawing and backup stay byte for byte, and the dialog keeps the
// layer mapped for another run; before, the backup was replaced and the run ended as done.
TEST(BatchConformE2E, AReadOnlyBackupIsNotReplaced) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), backup = setup / "in/colors.bak";
  const std::string before = nwtest::readText(drawing), kept = nwtest::readText(nwtest::corpusDir() / "text.dxf");
  nwtest::writeText(backup, kept);
  fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string line = "Can not save file :" + drawing.string() + " (" + backup.string() +
                           ": the backup is read-only; the drawing was not written).";
  const auto run = BatchConformReport(setup, {drawing}, kRemapRedToWalls, false, "msgbox ok \"" + line + "\"\n", {},
                                      "window 218\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Batch Conform : Error during processing: " + line), std::string::npos) << run.err;
  EXPECT_TRUE(nwtest::readText(backup) == kept) << "the read-only backup was replaced";
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the drawing changed";
  EXPECT_NE(run.out.find("\"RED (14)\"", run.out.find("window 218", run.out.find("window 5515"))), std::string::npos)
      << run.out;
}

// A drawing that needs no change but is certified, whose certified copy cannot be saved (past a
// file-size limit, or over a backup its user made read-only): the watermark never reaches the
// file, so the run's box names the drawing and why, the run fails, and drawing and backup stay
// byte for byte; before, the results said "not saved" while the run ended as done, exit 0.
TEST(BatchConformE2E, ACertifiedDrawingTheRunCannotSaveFailsTheRun) {
  struct Case {
    const char* name;
    nwtest::HostConditions conditions;
    bool readOnlyBackup;
    const char* reason;  // the end of the reason given
  };
  const Case cases[] = {{"past a file-size limit", {{}, 10000}, false, "File too large)."},
                        {"read-only backup", {}, true, ": the backup is read-only; the drawing was not written)."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path marked = MarkedDrawing(setup, "marked.dxf"), backup = setup / "in/marked.bak";
    const std::string before = nwtest::readText(marked);
    ASSERT_LT(before.size(), 10000u);
    if (c.readOnlyBackup) {
      nwtest::writeText(backup, "the user's kept copy\n");
      fs::permissions(backup, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const std::string line = "Can not save certified drawing " + marked.string() + " (";
    const auto run = BatchConformReport(setup, {marked}, "check 4722\n", true, "msgbox ok \"" + line + "\"\n",
                                        c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::size_t said = run.err.find("Batch Conform : Error during processing: " + line);
    ASSERT_NE(said, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.reason, said), std::string::npos) << run.err;
    EXPECT_TRUE(nwtest::readText(marked) == before) << "the drawing changed";
    if (c.readOnlyBackup)
      EXPECT_EQ(nwtest::readText(backup), "the user's kept copy\n");
    else
      EXPECT_FALSE(fs::exists(backup));
  }
}

// Batch conform over a report whose standard names a data source that is not there: the box
// says it cannot switch to it, Batch Conform does not open, and the run fails naming it, instead
// of ending as a finished run.
TEST(BatchConformE2E, AReportWhoseStandardCannotBeReachedFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/nowhere.rpt";
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                      {rpt.string(), (setup / "out/nowhere.csv").string(), "Nowhere", "Demo",
                                       drawing.string()});
  ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
                              setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
                                  rpt.string() + "\"\nclick 4181\nmsgbox ok \"Can not switch to standard :Nowhere\"\n"
                                  "close\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in open.dxf: Can not switch to standard :Nowhere"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.out.find("window 218"), std::string::npos) << run.out;
}

// The user logs out (the login window's Logout) while Batch Conform is open, then clicks Process:
// the box says it cannot switch to the standard, and the run fails naming it with nothing saved,
// as a report's refusal does, instead of ending as a finished run.
TEST(BatchConformE2E, ProcessThatCannotSwitchToTheStandardFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const std::string answers = openBatchConform(setup) + kRemapRedToWalls +
                              // Logout asks for a new login at once, which the user cancels.
                              "window 4000\nclick 5374\nwindow 4000\nclick 4\nwindow 218\nclick IDOK\n"
                              "msgbox ok \"Can not switch to standard :Standards\"\nclose\n";
  const auto run = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c",
                               "QVSBATCHCONFORM\ncurrentdwg", "-c", "QVSDBCONNECT", drawing.string()},
                              answers);
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in colors.dxf: Can not switch to standard :Standards"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(setup / "out/colors.dxf")) << "a failed run saves nothing";
}

// Batch conform over a report with "Use Mappings Settings File" and "Conform automatically",
// whose mapping file is not there: the box names the file, Process does not run without the
// mappings, and the run fails naming it, instead of conforming without them as a finished run.
TEST(BatchConformE2E, AMappingFileThatCannotBeOpenedStopsTheAutomaticConformAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/mapped.rpt";
  const fs::path mappings = setup / "in/mappings.nwxmap";
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                      {rpt.string(), mappings.string(), "Standards", "Demo", drawing.string()});
  ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  const std::string before = nwtest::readText(drawing);
  const std::string refusal = "Can not open file :" + mappings.string();
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
                              setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
                                  rpt.string() + "\"\ncheck 4310\ncheck 5525\nclick 4181\nmsgbox ok \"" + refusal +
                                  "\"\nwindow 218\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in open.dxf: " + refusal), std::string::npos) << run.err;
  EXPECT_TRUE(nwtest::readText(drawing) == before) << "the drawing changed";
  EXPECT_FALSE(fs::exists(setup / "in/colors.bak"));
}

// The same over a mappings file that is there but cannot be applied: one cut short (it ends
// before its mappings do) and one made for another standard. The box names the file and why,
// Process does not run, and the run fails, instead of conforming silently without the mappings
// and with the options the refused file holds (here Fix Layers and Styles).
TEST(BatchConformE2E, AMappingFileThatCannotBeAppliedStopsTheAutomaticConformAndFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/mapped.rpt";
  const fs::path mappings = setup / "in/mappings.nwxmap";
  const auto saved = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                openBatchConform(setup) + kRemapRedToWalls +
                                    "check 4721\nclick 5523\nmenu \"Save Mappings In File...\"\nfile \"" +
                                    mappings.string() + "\"\nclose\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  const std::string whole = nwtest::readText(mappings);
  ASSERT_NE(whole.find("<FixLayersAndStyles>ON</FixLayersAndStyles>"), std::string::npos) << whole;
  std::string elsewhere = whole;
  elsewhere.replace(elsewhere.find("<DataSource>Standards<"), 22, "<DataSource>Elsewhere<");
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                      {rpt.string(), mappings.string(), "Standards", "Demo", drawing.string()});
  ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  const std::string before = nwtest::readText(drawing);
  const std::pair<std::string, std::string> cases[] = {
      {whole.substr(0, whole.find("<SymMapping>")), "the file ends before its mappings do"},
      {elsewhere, "Datasources not matching!!!"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(why);
    nwtest::writeText(mappings, text);
    const std::string refusal = "Can not apply the mappings of file :" + mappings.string() + " (" + why + ")";
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
                                setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\ncheck 4310\ncheck 5525\nclick 4181\nmsgbox ok \"" + refusal +
                                    "\"\nwindow 218\nshow\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in open.dxf: " + refusal), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("4721 Button [ ] \"Fix Layers and Styles\""), std::string::npos)
        << "the refused file's options were taken\n" << run.out;
    EXPECT_TRUE(nwtest::readText(drawing) == before) << "the drawing changed";
    EXPECT_FALSE(fs::exists(setup / "in/colors.bak"));
  }
}

// A mappings file for the demo standard whose layer mapping holds `items` (drawing layer, standard layer).
std::string LayerMappingsFile(const std::vector<std::pair<std::string, std::string>>& items) {
  std::string text = "<BatchConformMappings>\r\n<Header>\r\n<NWXVersion>8.30.07</NWXVersion>\r\n<DbInfo>\r\n"
                     "<DataSource>Standards</DataSource>\r\n<FeatureTable>\r\n<FeatureTableName>Demo</FeatureTableName>\r\n"
                     "<FeatureTableVersion>1.0</FeatureTableVersion>\r\n</FeatureTable>\r\n</DbInfo>\r\n</Header>\r\n"
                     "<LayerMapping>\r\n";
  for (const auto& [from, to] : items)
    text += "<LayerMappingItem>\r\n<DwgLayer>" + from + "</DwgLayer>\r\n<DbDataSrc>Standards</DbDataSrc>\r\n"
            "<DbFeatureTable>Demo</DbFeatureTable>\r\n<DbLayer>" + to + "</DbLayer>\r\n</LayerMappingItem>\r\n";
  return text + "</LayerMapping>\r\n<SymMapping>\r\n</SymMapping>\r\n<LayerToFeatureMapping>\r\n"
                "</LayerToFeatureMapping>\r\n</BatchConformMappings>\r\n";
}

// Batch Conform over colors.dxf with a report naming the given mappings file, run with the
// given answers: RED is remapped to target in every entity and nothing else changes, and Batch
// Conform shows the layer under its new name.
void ExpectMappingsFileRemapsRed(const std::string& mappingsText, const std::string& runs, const std::string& target) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/mapped.rpt";
  const fs::path mappings = setup / "in/mappings.nwxmap";
  nwtest::writeText(mappings, mappingsText);
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                      {rpt.string(), mappings.string(), "Standards", "Demo", drawing.string()});
  ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  const Saved before = readSaved(drawing);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
                              setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
                                  rpt.string() + "\"\ncheck 4310\n" + runs +
                                  "window 5515\nshow\nclick IDCANCEL\nwindow 218\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("1   remapped layers"), std::string::npos) << run.out;
  const Saved after = readSaved(drawing);
  EXPECT_EQ(after.layers.count("RED"), 0u);
  ASSERT_EQ(after.layers.count(target), 1u);
  for (const auto& [handle, line] : before.entities) {
    std::string expected = line;
    if (const auto at = expected.find("layer=RED"); at != std::string::npos) expected.replace(at, 9, "layer=" + target);
    EXPECT_EQ(after.entities.at(handle), expected);
  }
  const std::string dialog = run.out.substr(run.out.rfind("window 218"));
  EXPECT_NE(dialog.find("\"" + target + " (14)\""), std::string::npos) << dialog;
}

// A mappings file that maps one drawing layer twice, in other letter cases (RED and red), as
// a hand-edited or merged file may, or once as red, which the user then maps again in the
// dialog: the later mapping is the one applied, whichever comes first, and Batch Conform then
// shows the layer under the name the drawing has, instead of one mapping renaming the layer in
// the drawing while the other renamed it in the dialog.
TEST(BatchConformE2E, TheLaterOfTwoMappingsOfOneLayerIsTheOneApplied) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> items;
    std::string run;  // the answers that run the report and Process: automatically, or after a remap
    std::string target;
  };
  const Case cases[] = {
      {{{"red", "BOUNDARY"}, {"RED", "WALLS"}}, "check 5525\nclick 4181\n", "WALLS"},
      {{{"RED", "WALLS"}, {"red", "BOUNDARY"}}, "check 5525\nclick 4181\n", "BOUNDARY"},
      {{{"red", "BOUNDARY"}}, std::string("click 4181\nwindow 218\n") + kRemapRedToWalls + "click IDOK\n", "WALLS"},
  };
  for (const auto& [items, runs, target] : cases) {
    SCOPED_TRACE(target + " " + runs);
    ExpectMappingsFileRemapsRed(LayerMappingsFile(items), runs, target);
  }
}

// A mappings file a text editor saved again, with a UTF-8 byte-order mark or as UTF-16, is
// applied as the file it was: the run remaps RED, instead of refusing the file as one that
// holds no mappings.
TEST(BatchConformE2E, AMappingsFileAnEditorSavedAgainIsApplied) {
  for (const nwtest::EditorSavedForm& form : nwtest::kEditorSavedForms) {
    SCOPED_TRACE(form.name);
    ExpectMappingsFileRemapsRed(form.saved(LayerMappingsFile({{"RED", "WALLS"}})), "check 5525\nclick 4181\n", "WALLS");
  }
}

// A mappings file with a layer remap (RED to WALLS) beside an item whose symbology does not read
// (its XML cut short, as a damaged or hand-edited file may hold it): a symbology mapping or a
// layer to feature association. Loaded for "Conform automatically" or from the Options menu, the
// box names the file and the item, none of the file is applied and the run fails, instead of
// conforming the drawing with the rest of the file as though the user's mapping were there.
TEST(BatchConformE2E, AMappingItemWhoseSymbologyDoesNotReadRefusesTheWholeFile) {
  const std::string cut = "&lt;SymRoot>\r\n&lt;iFeatureType>4&lt;/iFeatureType>\r\n";
  const std::string symMapping = "<SymMappingItem>\r\n<DwgSym>" + cut +
                                 "</DwgSym>\r\n<DbDataSrc>Standards</DbDataSrc>\r\n<DbFeatureTable>Demo</DbFeatureTable>\r\n"
                                 "<DbFeatureId>1</DbFeatureId>\r\n<DbFeatureName>Notes</DbFeatureName>\r\n"
                                 "<DbFeatureSymAux></DbFeatureSymAux>\r\n<DbSym></DbSym>\r\n</SymMappingItem>\r\n";
  const std::string association = "<LayerToFeatureMappingItem>\r\n<DwgLayerName>RED</DwgLayerName>\r\n"
                                  "<DbDataSrc>Standards</DbDataSrc>\r\n<DbFeatureTable>Demo</DbFeatureTable>\r\n"
                                  "<DbFeatureName>Notes</DbFeatureName>\r\n<DbFeatureId>1</DbFeatureId>\r\n"
                                  "<DbFeatureType>4</DbFeatureType>\r\n<DbFeatureSym>" + cut +
                                  "</DbFeatureSym>\r\n<DbFeatureSymAux></DbFeatureSymAux>\r\n</LayerToFeatureMappingItem>\r\n";
  std::string withSymMapping = LayerMappingsFile({{"RED", "WALLS"}});
  withSymMapping.insert(withSymMapping.find("</SymMapping>"), symMapping);
  std::string withAssociation = LayerMappingsFile({{"RED", "WALLS"}});
  withAssociation.insert(withAssociation.find("</LayerToFeatureMapping>"), association);
  const std::pair<std::string, std::string> cases[] = {
      {withSymMapping, "symbology mapping 1 (to Notes) does not read"},
      {withAssociation, "layer to feature association 1 (RED to Notes) does not read"},
  };
  for (const auto& [text, why] : cases) {
    SCOPED_TRACE(why);
    const nwtest::DefaultSetup setup;
    const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/mapped.rpt";
    const fs::path mappings = setup / "in/mappings.nwxmap";
    nwtest::writeText(mappings, text);
    const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                        {rpt.string(), mappings.string(), "Standards", "Demo", drawing.string()});
    ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
    const std::string before = nwtest::readText(drawing);
    const std::string refusal = "Can not apply the mappings of file :" + mappings.string() + " (" + why + ")";
    const auto automatic =
        setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
                   setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
                       rpt.string() + "\"\ncheck 4310\ncheck 5525\nclick 4181\nmsgbox ok \"" + refusal +
                       "\"\nwindow 218\nclose\n");
    EXPECT_EQ(automatic.exitCode, 1) << automatic.out << automatic.err;
    EXPECT_NE(automatic.err.find(refusal), std::string::npos) << automatic.err;
    // From the menu, then Process: the file's layer remap did not come in either.
    const auto loaded = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                   openBatchConform(setup) + "click 5523\nmenu \"Load Mappings From File...\"\nfile \"" +
                                       mappings.string() + "\"\nmsgbox ok \"" + refusal + "\"\nwindow 218\nclick IDOK\n" +
                                       "msgbox ok \"Nothing (no mappings) to process !\"\nclose\n");
    EXPECT_EQ(loaded.exitCode, 1) << loaded.out << loaded.err;
    EXPECT_NE(loaded.err.find(refusal), std::string::npos) << loaded.err;
    EXPECT_TRUE(nwtest::readText(drawing) == before) << "the drawing was conformed with the rest of the file";
    const Saved after = readSaved(drawing);
    EXPECT_EQ(after.layers.count("RED"), 1u);
    EXPECT_EQ(after.layers.count("WALLS"), 0u);
    EXPECT_FALSE(fs::exists(setup / "in/colors.bak"));
    EXPECT_TRUE(nwtest::readText(mappings) == text) << "the mappings file changed";
  }
}

// Batch conform over a report of two drawings with its mappings file and "Conform automatically",
// whose scan the user cancels in the progress window, in the first drawing or in the second:
// nothing is conformed on its own — neither the drawing scanned before the cancel (its mapped
// layer RED) nor any other, and no "Batch Conform : Done !!!" over a run that did nothing asked —
// and Batch Conform shows what the scan found before the cancel for the user to decide.
TEST(BatchConformE2E, ACancelledScanConformsNothingAutomatically) {
  const std::pair<const char*, const char*> cases[] = {{"2", nullptr}, {"30", "\"RED (14)\""}};
  for (const auto& [step, shown] : cases) {
    SCOPED_TRACE(step);
    const nwtest::DefaultSetup setup;
    const fs::path first = setup.corpusCopy("colors.dxf"), second = setup.corpusCopy("text.dxf");
    const fs::path rpt = setup / "in/mapped.rpt", mappings = setup / "in/mappings.nwxmap";
    nwtest::writeText(mappings, LayerMappingsFile({{"RED", "WALLS"}}));
    const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                        {rpt.string(), mappings.string(), "Standards", "Demo", first.string(),
                                         second.string()});
    ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
    const std::string firstBefore = nwtest::readText(first), secondBefore = nwtest::readText(second);
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
                                setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
                                    rpt.string() + "\"\ncheck 4310\ncheck 5525\nclick 4181\ncancel " + step +
                                    "\nwindow 218\nshow\nclose\n");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("Batch Conform : Done"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("window 5515"), std::string::npos) << run.out;
    EXPECT_TRUE(nwtest::readText(first) == firstBefore) << "the drawing scanned before the cancel was conformed";
    EXPECT_TRUE(nwtest::readText(second) == secondBefore) << "the drawing the cancel fell in was conformed";
    EXPECT_EQ(nwtest::namesIn(setup / "in"), (std::vector<std::string>{"colors.dxf", "mapped.rpt", "mappings.nwxmap",
                                                                     "open.dxf", "text.dxf"}));
    if (shown) {
      EXPECT_NE(run.out.find(shown), std::string::npos) << run.out;
    }
  }
}

// Mappings saved over the file they were loaded from, in a drawing that lacks a symbology the
// file maps (a NOTES text mapped to the feature Notes in another drawing): the file keeps that
// mapping byte for byte beside the layer remap the user added, instead of losing it because no
// group of these drawings took it; loaded again in the drawing that has the text, it maps it.
TEST(BatchConformE2E, MappingsSavedAgainKeepTheFilesMappingsTheDrawingsDidNotTake) {
  const nwtest::DefaultSetup setup;
  const fs::path notes = setup / "in/notes.dxf", mappings = setup / "out/site.nwxmap";
  ASSERT_EQ(setup.python("notes.py",
                         "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('NOTES')\n"
                         "doc.styles.add('NOTES', font='txt.shx')\n"
                         "doc.modelspace().add_text('Note', height=1, dxfattribs={'layer': 'NOTES', "
                         "'color': 5, 'style': 'NOTES'})\ndoc.saveas(sys.argv[1])\n",
                         {notes.string()})
                .err,
            "");
  const std::string group = "Text: Object type: Text, Layer: NOTES,Color: 5, Weight: ByLayer, Style: BYLAYER (1)";
  const std::string save = "click 5523\nmenu \"Save Mappings In File...\"\nfile \"" + mappings.string() + "\"\n";
  const std::string load = "click 5523\nmenu \"Load Mappings From File...\"\nfile \"" + mappings.string() + "\"\n";
  const auto first = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", notes.string()},
                                openBatchConform(setup) + "click 5526\nmenu 5534\nselect 1000 \"" + group +
                                    "\"\nselect 4044 \"Notes\"\nclick 4208\n" + save + "close\n");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string earlier = nwtest::readText(mappings);
  const std::size_t itemStart = earlier.find("<SymMappingItem>"), itemEnd = earlier.find("</SymMapping>");
  ASSERT_NE(itemStart, std::string::npos) << earlier;
  const std::string item = earlier.substr(itemStart, itemEnd - itemStart);

  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto second = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                                 openBatchConform(setup) + load + "window 4087\nclick IDOK\nwindow 218\n" +
                                     kRemapRedToWalls + save + "msgbox yes \"Overwrite existing file ?\"\nclose\n");
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  const std::string rewritten = nwtest::readText(mappings);
  EXPECT_NE(rewritten.find("<SymMapping>\r\n" + item + "</SymMapping>"), std::string::npos)
      << "the file's mapping of the NOTES text was lost\n" << rewritten;
  EXPECT_NE(rewritten.find("<DwgLayer>RED</DwgLayer>"), std::string::npos) << rewritten;

  const auto third = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", notes.string()},
                                openBatchConform(setup) + load + "window 4087\nshow\nclick IDOK\nwindow 218\nclose\n");
  ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
  EXPECT_NE(third.out.find("Symbology mappings\\t1\\r\\nElement mappings\\t\\t1"), std::string::npos) << third.out;
}

// A mappings file whose target symbology holds a number that is no finite number (its linetype
// scale "nan", as a hand edit or another program may leave it): the polyline mapped to
// Boundaries is conformed with the linetype scale the feature gives, instead of taking the NaN
// into the drawing.
TEST(BatchConformE2E, AMappedSymbologyNumberThatIsNoFiniteNumberIsNotAppliedToTheDrawing) {
  const nwtest::DefaultSetup setup;
  const fs::path plan = setup / "in/edge.dxf", mappings = setup / "out/site.nwxmap";
  ASSERT_EQ(setup.python("edge.py",
                         "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('EDGE')\n"
                         "doc.modelspace().add_lwpolyline([(0, 0), (10, 0), (10, 5)], dxfattribs={'layer': 'EDGE', "
                         "'color': 3, 'ltscale': 3})\ndoc.saveas(sys.argv[1])\n",
                         {plan.string()})
                .err,
            "");
  const std::string group = "Polyline: Object type: Linear, Layer: EDGE,Color: 3, Weight: ByLayer, Style: BYLAYER, Linetype "
                            "scale: 3.000 (1)";
  const auto saved = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", plan.string()},
                                openBatchConform(setup) + "click 5526\nmenu 5534\nselect 1000 \"" + group +
                                    "\"\nselect 4044 \"Boundaries\"\nclick 4208\nclick 5523\nmenu \"Save Mappings In "
                                    "File...\"\nfile \"" + mappings.string() + "\"\nclose\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  // The target's own symbology: the drawing's, as the mapping holds it (its XML escaped inside
  // the element), with its linetype scale "nan".
  std::string text = nwtest::readText(mappings);
  const std::size_t drawingStart = text.find("<DwgSym>"), drawingEnd = text.find("</DwgSym>");
  const std::size_t target = text.find("<DbSym></DbSym>");
  ASSERT_TRUE(drawingEnd != std::string::npos && target != std::string::npos) << text;
  std::string symbology = text.substr(drawingStart + 8, drawingEnd - drawingStart - 8);
  const std::string open = "&lt;dUDLScale>";
  const std::size_t scale = symbology.find(open), end = symbology.find("&lt;/dUDLScale>", scale);
  ASSERT_NE(end, std::string::npos) << symbology;
  symbology.replace(scale + open.size(), end - scale - open.size(), "nan");
  text.replace(target, 15, "<DbSym>" + symbology + "</DbSym>");
  nwtest::writeText(mappings, text);

  const auto run = setup.host({"--save-as", (setup / "out").string(), "-c", "QVSDBCONNECT", "-c",
                               "QVSBATCHCONFORM\ncurrentdwg", plan.string()},
                              openBatchConform(setup) + "click 5523\nmenu \"Load Mappings From File...\"\nfile \"" +
                                  mappings.string() + "\"\nwindow 4087\nclick IDOK\nwindow 218\nclick IDOK\n"
                                  "msgbox ok \"Batch Conform : Done !!!\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const Saved after = readSaved(setup / "out/edge.dxf");
  ASSERT_EQ(after.entities.size(), 1u);
  const std::string& line = after.entities.begin()->second;
  EXPECT_NE(line.find(" ltscale=2 "), std::string::npos) << line;
}

// Process over a group of polylines and a circle mapped to Walls, a feature that takes lines
// only (its match types), beside a text mapped to Notes: the three elements are named as not
// conformed, stay as they were, count as invalid and stay in the dialog for another mapping, and
// the run fails, instead of taking the feature's layer, colour and linetype, counting as fixed
// and being found faulty again by the next scan; the text is conformed, and nothing else changes.
TEST(BatchConformE2E, AnElementTheMappedFeatureDoesNotTakeIsNotCountedFixed) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const Saved before = readSaved(drawing);
  const std::string polylines = "Polyline: Object type: Linear, Layer: RED,Color: ByLayer, Weight: ByLayer, Style: BYLAYER (3)";
  const std::string mapping = "click 5526\nmenu 5534\nselect 1000 \"" + polylines +
                              "\"\nselect 4044 \"Walls\"\nclick 4208\nselect 1000 \"Text: Object type: Text, Layer: "
                              "BLUE,Color: 30, Weight: ByLayer, Style: BYLAYER (1)\"\nselect 4044 \"Notes\"\nclick 4208\n";
  const auto line = [&drawing](const char* handle) {
    return "Can not conform element in " + drawing.string() + ", handle = " + handle +
           ": feature Walls does not take its element type.";
  };
  // The box names the three; the failure's text, cut after a few lines, the first two.
  const auto run = BatchConformReport(setup, {drawing}, mapping, false, "msgbox ok \"" + line("343") + "\"\n", {},
                                      "window 218\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  for (const char* handle : {"31E", "34A"}) EXPECT_NE(run.err.find(line(handle)), std::string::npos) << run.err;
  const std::size_t results = run.out.find("window 5515"), dialog = run.out.find("window 218", results);
  ASSERT_NE(dialog, std::string::npos) << run.out;
  const std::string shown = run.out.substr(results, dialog - results);
  EXPECT_NE(shown.find("1   fixed objects"), std::string::npos) << shown;
  EXPECT_NE(shown.find("3   invalid"), std::string::npos) << shown;
  EXPECT_NE(run.out.find("\"" + polylines + "\"", dialog), std::string::npos) << run.out.substr(dialog);
  const Saved after = readSaved(drawing);
  for (const auto& [handle, line] : before.entities) {
    if (handle == "242") {
      EXPECT_NE(after.entities.at(handle).find("layer=NOTES"), std::string::npos) << after.entities.at(handle);
    } else {
      EXPECT_EQ(after.entities.at(handle), line);
    }
  }
}

// A mappings file whose symbology mapping names a feature its table no longer holds (Gone, id
// 99, in Demo): loading it says so by name beside the counts, instead of dropping the mapping
// without a word.
TEST(BatchConformE2E, LoadingMappingsNamesTheFeaturesThatAreGone) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), mappings = setup / "in/gone.nwxmap";
  std::string text = LayerMappingsFile({});
  text.replace(text.find("<SymMapping>\r\n") + 14, 0,
               "<SymMappingItem>\r\n<DwgSym></DwgSym>\r\n<DbDataSrc>Standards</DbDataSrc>\r\n<DbFeatureTable>Demo"
               "</DbFeatureTable>\r\n<DbFeatureId>99</DbFeatureId>\r\n<DbFeatureName>Gone</DbFeatureName>\r\n"
               "<DbFeatureSymAux></DbFeatureSymAux>\r\n<DbSym></DbSym>\r\n</SymMappingItem>\r\n");
  nwtest::writeText(mappings, text);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                              openBatchConform(setup) + "click 5523\nmenu \"Load Mappings From File...\"\nfile \"" +
                                  mappings.string() + "\"\nwindow 4087\nshow\nclick IDOK\nwindow 218\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Symbology mappings\\t0\\r\\nElement mappings\\t\\t0\\r\\n\\r\\nFollowing mappings name "
                         "features that are no longer in their feature tables : \\r\\nDemo: Gone (99)\\r\\n"),
            std::string::npos)
      << run.out;
}

// A report typed at "Input .rpt file :" that is not there or does not read: its box says it is
// invalid, as before, and the command fails naming it, instead of ending as a finished run that
// conformed nothing.
TEST(BatchConformE2E, AReportThatDoesNotReadFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path missing = setup / "in/missing.rpt", damaged = setup / "in/damaged.rpt";
  nwtest::writeText(damaged, "<normwright-report><files>\n");
  for (const fs::path& rpt : {missing, damaged}) {
    SCOPED_TRACE(rpt.filename().string());
    const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\n" + rpt.string(),
                                 setup.newDrawing("open.dxf").string()},
                                setup.loginAnswers("admin") + "msgbox ok \"Invalid report file.\"\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"QVSBATCHCONFORM"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Invalid report file. " + rpt.string()), std::string::npos) << run.err;
  }
}

// In the report settings' batch conform mode, a mappings file chosen that names no standard (an
// empty file): the box says so and the report keeps its standard and tables, its file byte for
// byte, instead of being saved at once with no standard and no tables.
TEST(BatchConformE2E, AMappingsFileThatNamesNoStandardLeavesTheReportAsItWas) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), rpt = setup / "in/site.rpt", mappings = setup / "in/empty.nwxmap";
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                      {rpt.string(), (setup / "out/site.csv").string(), "Standards", "Demo",
                                       drawing.string()});
  ASSERT_EQ(spec.exitCode, 0) << spec.out << spec.err;
  nwtest::writeText(mappings, "");
  const std::string written = nwtest::readText(rpt);
  const std::string refusal = "The mappings file " + mappings.string() + " names no standard.";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", setup.newDrawing("open.dxf").string()},
                              setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
                                  rpt.string() + "\"\ncheck 4310\nclick 4147\nfile \"" + mappings.string() +
                                  "\"\nmsgbox ok \"" + refusal + "\"\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in open.dxf: " + refusal), std::string::npos) << run.err;
  EXPECT_TRUE(nwtest::readText(rpt) == written) << nwtest::readText(rpt);
  EXPECT_NE(run.out.find("4173 ListBox 1 rows"), std::string::npos) << run.out;
}

// Save Mappings In File over the file of an earlier save, on a full disk or past a file-size
// limit: a box and the run's failure name the file and the cause, and the earlier mappings stay
// byte for byte, with nothing beside them.
TEST(BatchConformE2E, MappingsSavedOverAnEarlierFileKeepItWhenTheWriteFails) {
  const nwtest::DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const fs::path mappings = setup / "out/site.nwxmap";
  const auto save = [&](const std::string& overwrite, const std::string& refusal,
                        const nwtest::HostConditions& conditions) {
    return setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                      openBatchConform(setup) + kRemapRedToWalls + "click 5523\nmenu \"Save Mappings In File...\"\n" +
                          "file \"" + mappings.string() + "\"\n" + overwrite + refusal + "close\n",
                      conditions);
  };
  const auto first = save("", "", {});
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  const std::string earlier = nwtest::readText(mappings);
  ASSERT_NE(earlier.find("<DwgLayer>RED</DwgLayer>\r\n<DbDataSrc>Standards</DbDataSrc>"), std::string::npos) << earlier;

  for (const nwtest::WriteFault& c : nwtest::writeFaults(100)) {
    SCOPED_TRACE(c.name);
    const std::string line = "Cannot write the mappings file " + mappings.string() + ": " + c.cause;
    const auto run = save("msgbox yes \"Overwrite existing file ?\"\n", "msgbox ok \"" + line + "\"\n", c.conditions);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("nwhost: command \"(idle)\" in colors.dxf: " + line), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("left unused"), std::string::npos) << run.err;
    EXPECT_EQ(nwtest::readText(mappings), earlier);
    EXPECT_EQ(nwtest::namesIn(setup / "out"), std::vector<std::string>{"site.nwxmap"});
  }
}

// Mappings saved over an earlier mappings file its user made read-only, after "Overwrite
// existing file ?" is answered Yes: the file is not replaced (the read-only mark stops the write,
// as it does on Windows), the box says why and the command fails; before, the file was replaced
// and the run ended as done.
TEST(BatchConformE2E, MappingsSavedOverAReadOnlyFileLeaveItAsItWas) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), mappings = setup / "in/kept.nwxmap";
  const std::string kept = LayerMappingsFile({{"RED", "BOUNDARY"}});
  nwtest::writeText(mappings, kept);
  fs::permissions(mappings, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string refusal = "Cannot write the mappings file " + mappings.string() + ": the file is read-only";
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", drawing.string()},
                              openBatchConform(setup) + kRemapRedToWalls +
                                  "click 5523\nmenu \"Save Mappings In File...\"\nfile \"" + mappings.string() +
                                  "\"\nmsgbox yes \"Overwrite existing file ?\"\nmsgbox ok \"" + refusal +
                                  "\"\nwindow 218\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
  EXPECT_TRUE(nwtest::readText(mappings) == kept) << "the read-only mappings file was replaced";
}

}  // namespace

// A drawing in in/ given by hand the drawing scale 50 and the allowed scale 25, on a brand then
// removed again; its scale object as saved.
fs::path ScaledBrandedDrawing(const nwtest::DefaultSetup& setup, const std::string& name, std::string& scaleObject) {
  const fs::path drawing = ConformingDrawing(setup, name);
  setup.giveDrawingScale(drawing);
  scaleObject = nwtest::dxfNamedObject(drawing, "KnDrawingScale").out;
  EXPECT_EQ(scaleObject.rfind("KnDrawingScale 40=50 ", 0), 0u) << scaleObject;
  EXPECT_NE(scaleObject.find("25"), std::string::npos) << scaleObject;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnBranding").out, "no KnBranding in the named-objects dictionary\n");
  return drawing;
}

// A batch conform run over a drawing given the drawing scale 50 (allowed 25) and then one with no
// drawing scale of its own: the second drawing's text, mapped to the standard's "Notes" (height
// 2.5), is fixed at the scale the run began with, not at the first drawing's scale; and after a
// run over the first drawing alone, the drawing worked on keeps its own scale.
TEST(BatchConformE2E, ADrawingWithoutADrawingScaleIsFixedAtTheScaleTheRunBeganWith) {
  const nwtest::DefaultSetup setup;
  std::string scale;
  const fs::path scaled = ScaledBrandedDrawing(setup, "a-scaled.dxf", scale);
  const fs::path plain = setup / "in/b-plain.dxf";
  const fs::path script = setup / "note.py";
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "if sys.argv[1] == 'write':\n"
                            "    doc = ezdxf.new('R2018')\n    doc.layers.add('NOTES')\n"
                            "    doc.styles.add('NOTES', font='txt.shx')\n"
                            "    doc.modelspace().add_text('Note', height=1, dxfattribs={'layer': 'NOTES', 'color': 5, "
                            "'style': 'NOTES'})\n"
                            "    doc.saveas(sys.argv[2])\n"
                            "else:\n"
                            "    for text in ezdxf.readfile(sys.argv[2]).modelspace().query('TEXT'):\n"
                            "        print('text height', round(text.dxf.height, 3))\n");
  ASSERT_EQ(nwtest::runPython(script, {"write", plain.string()}).exitCode, 0);
  const std::string group = "Text: Object type: Text, Layer: NOTES,Color: 5, Weight: ByLayer, Style: BYLAYER (1)";
  const auto run = BatchConformReport(setup, {scaled, plain},
                                      "click 5526\nmenu 5534\nselect 1000 \"" + group +
                                          "\"\nselect 4044 \"Notes\"\nclick 4208\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::runPython(script, {"read", plain.string()}).out, "text height 2.5\n");

  // The drawing worked on, which has no scale of its own, is checked at its scale after a run
  // that fixed the drawing at the scale 50: its "Notes" text of height 2.5 conforms.
  const auto spec = nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                                      {(setup / "in/scaled.rpt").string(), (setup / "out/scaled.csv").string(),
                                       "Standards", "Demo", scaled.string()});
  ASSERT_EQ(spec.exitCode, 0) << spec.err;
  const auto checked = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", "-c", "QVSQUICKCHECK", plain.string()},
      setup.loginAnswers("admin") + "prompt \"\"\nwindow 5464\nselect 4162 \"Open...\"\nfile \"" +
          (setup / "in/scaled.rpt").string() + "\"\nclick 4181\nwindow 218\ncheck 4748\nclick IDOK\n"
          "msgbox ok \"Batch Conform : Done !!!\"\nwindow 5515\nclick IDCANCEL\n"
          "window 4003\nclick IDOK\nwindow 4337\nshow\nclick IDOK\n");
  ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
  EXPECT_NE(checked.out.find("1 of 1 conforming feature"), std::string::npos) << checked.out;
}

// A standard may spell a shape font's file name in capitals, as older standards do: a text fixed
// to the "Notes" feature (text style NOTES) whose font is "ROMANS.SHX" gets a style of its own for
// that font, "NOTES - ROMANS", whose font file is that file, not a TrueType typeface of that name;
// the style made for the feature's font is the feature's style to the check, so the text conforms.
TEST(BatchConformE2E, AShapeFontNamedInCapitalsIsGivenAsTheStylesFontFile) {
  const nwtest::DefaultSetup setup;
  setup.standardsSql("UPDATE Table_Demo SET UserKeyin1 = replace(UserKeyin1, 'active txheight 2.5', "
                     "'active txheight 2.5;active font ROMANS.SHX') WHERE Feature = 'Notes';");
  const fs::path drawing = setup / "in/notes.dxf";
  const std::string made = setup.python("notes.py",
                                        "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('NOTES')\n"
                                        "doc.styles.add('NOTES', font='txt.shx')\n"
                                        "doc.modelspace().add_text('Note', height=2.5, dxfattribs={'layer': 'NOTES', "
                                        "'color': 5, 'style': 'NOTES'})\ndoc.saveas(sys.argv[1])\n",
                                        {drawing.string()}).err;
  ASSERT_EQ(made, "");
  const std::string group = "Text: Object type: Text, Layer: NOTES,Color: 5, Weight: ByLayer, Style: BYLAYER (1)";
  const auto run = BatchConformReport(setup, {drawing},
                                      "click 5526\nmenu 5534\nselect 1000 \"" + group +
                                          "\"\nselect 4044 \"Notes\"\nclick 4208\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto font = setup.python("text_font.py",
                                 "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                 "for text in doc.modelspace().query('TEXT'):\n"
                                 "    style = doc.styles.get(text.dxf.style)\n"
                                 "    print(text.dxf.style, 'file', style.dxf.font, 'typeface',\n"
                                 "          style.get_extended_font_data()[0] if style.has_extended_font_data else None)\n",
                                 {drawing.string()});
  EXPECT_EQ(font.out, "NOTES - ROMANS file ROMANS.SHX typeface None\n") << font.err;
  const auto checked = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                  setup.loginAnswers() + "window 4337\nclick IDOK\n");
  EXPECT_NE(checked.out.find("1 of 1 conforming feature"), std::string::npos) << checked.out << checked.err;
}

// The plug-in's objects a saved drawing holds, by class: brands and drawing-scale objects.
std::string PluginObjects(const nwtest::DefaultSetup& setup, const fs::path& drawing) {
  return setup.python("count_objects.py",
                      "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                      "kinds = [o.dxftype() for o in doc.objects]\n"
                      "print(kinds.count('VAVIREDUVIVAVO'), 'brand,', kinds.count('RIRIRIVAZUDUZIVIZU'), 'scale')\n",
                      {drawing.string()}).out;
}

// Branding a drawing again, removing its brand or deleting its allowed scales replaces the
// plug-in's object in the drawing: the earlier one is not left behind in the saved file.
TEST(BatchConformE2E, ReplacingOrRemovingABrandOrAScaleLeavesNoEarlierObjectInTheDrawing) {
  const nwtest::DefaultSetup setup;
  std::string scale;
  // Branded, the brand replaced by Apply, then removed.
  const fs::path drawing = ScaledBrandedDrawing(setup, "plan.dxf", scale);
  EXPECT_EQ(PluginObjects(setup, drawing), "0 brand, 1 scale\n");
  const auto branded = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg",
                                   "--save-as", (setup / "in").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick 4510\nclick IDCANCEL\n");
  ASSERT_EQ(branded.exitCode, 0) << branded.out << branded.err;
  EXPECT_EQ(PluginObjects(setup, drawing), "1 brand, 1 scale\n");
  const auto unscaled = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                                    (setup / "in").string()},
                                   setup.loginAnswers("admin") + "window 4008\nclick 4041\nclose\n");
  ASSERT_EQ(unscaled.exitCode, 0) << unscaled.out << unscaled.err;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out.rfind("KnDrawingScale 40=50 90=0", 0), 0u);
  EXPECT_EQ(PluginObjects(setup, drawing), "1 brand, 1 scale\n");
}

// Branding a drawing with a standard, in a batch conform run, from the Feature Table Manager, by
// Draft's "Automatically Brand" or with the Brand Drawing File window's Brand button, names that
// standard and keeps the drawing's own drawing scale and allowed scales as they were.
TEST(BatchConformE2E, BrandingKeepsTheDrawingsScaleAndAllowedScales) {
  const std::map<std::string, std::function<nwtest::RunResult(const nwtest::DefaultSetup&, const fs::path&)>> flows{
      {"batch conform", [](const nwtest::DefaultSetup& setup, const fs::path& drawing) {
         return BatchConformReport(setup, {drawing}, "check 4748\n");
       }},
      {"feature table manager", [](const nwtest::DefaultSetup& setup, const fs::path& drawing) {
         return setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", "--save-as",
                            (setup / "in").string()},
                           setup.loginAnswers("admin") + "window 4003\nclick 4510\nclick IDCANCEL\n");
       }},
      {"brand drawing file window", [](const nwtest::DefaultSetup& setup, const fs::path& drawing) {
         return setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                            (setup / "in").string()},
                           setup.loginAnswers("admin") +
                               "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nshow\nclick IDOK\n");
       }},
      {"draft, automatically brand", [](const nwtest::DefaultSetup& setup, const fs::path& drawing) {
         return setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT", "--save-as",
                            (setup / "in").string()},
                           setup.loginAnswers("admin") + "window 4003\ncheck 4148\nclick IDOK\n");
       }},
  };
  for (const auto& [flow, brand] : flows) {
    SCOPED_TRACE(flow);
    const nwtest::DefaultSetup setup;
    std::string scaleBefore;
    const fs::path drawing = ScaledBrandedDrawing(setup, "plan.dxf", scaleBefore);
    const auto run = brand(setup, drawing);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnBranding").out, "KnBrand 1=Standards 90=1 1=Demo\n");
    EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, scaleBefore);
  }
}

namespace {

// A report listing two drawings whose names differ only in case conforms both: each is written
// in the chosen format and keeps its own backup.
TEST(BatchConformE2E, DrawingsWhoseNamesDifferOnlyInCaseAreEachProcessed) {
  const nwtest::DefaultSetup setup;
  const std::vector<fs::path> drawings = {ConformingDrawing(setup, "plan.dxf"), ConformingDrawing(setup, "Plan.dxf")};
  const auto run = BatchConformReport(setup, drawings, "check 5513\nselect 5514 \"2004 dwg format\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  for (const fs::path& drawing : drawings) {
    EXPECT_NE(nwtest::readText(drawing).find("$ACADVER\n  1\nAC1018\n"), std::string::npos) << drawing;
    EXPECT_TRUE(fs::exists(fs::path(drawing).replace_extension(".bak"))) << drawing;
  }
}

}  // namespace

namespace {

// A second run that changes a drawing the first run conformed (it remaps another layer) leaves
// the backup the first run made, the drawing before any run, instead of replacing it with the
// first run's output; a drawing its user saved after a run is backed up as the user saved it.
TEST(BatchConformE2E, ASecondRunKeepsTheBackupOfTheDrawingBeforeTheFirst) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf"), backup = setup / "in/colors.bak";
  const std::string original = nwtest::readText(drawing);
  const auto first = BatchConformReport(setup, {drawing}, kRemapRedToWalls, false, "", {}, "window 218\nclose\n");
  ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
  ASSERT_TRUE(nwtest::readText(backup) == original) << "the backup is not the drawing before the run";
  const std::string conformed = nwtest::readText(drawing);
  const auto second = BatchConformReport(
      setup, {drawing}, "select 1000 \"BLUE (14)\"\nclick 4956\nclick 4956\nselect 4044 \"BOUNDARY\"\nclick 4208\n", false, "", {},
      "window 218\nclose\n");
  ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
  const Saved remapped = readSaved(drawing);
  EXPECT_EQ(remapped.layers.count("BLUE"), 0u) << "the second run did not remap BLUE";
  EXPECT_TRUE(nwtest::readText(backup) == original) << "the second run replaced the backup with the conformed drawing";

  // The user draws a line and saves: the next run's backup is the drawing as the user saved it.
  const auto edited = setup.host({drawing.string(), "-c", "LINE 0,0 10,0", "--save-as", (setup / "in").string()},
                                 "prompt \"\"\n");
  ASSERT_EQ(edited.exitCode, 0) << edited.out << edited.err;
  const std::string saved = nwtest::readText(drawing);
  const auto third = BatchConformReport(setup, {drawing}, "check 4748\n", false, "", {}, "window 218\nclose\n");
  ASSERT_EQ(third.exitCode, 0) << third.out << third.err;
  EXPECT_FALSE(nwtest::readText(drawing) == saved) << "the third run did not brand the drawing";
  EXPECT_TRUE(nwtest::readText(backup) == saved) << "the backup is not the drawing the user saved";
}

}  // namespace

namespace {

// Elements deleted by a run leave nothing naming them in the saved drawing: the group that held a
// line keeps its circle only, the draw-order table lists the entities that are left, and no
// pointer of the drawing names a handle it no longer holds.
TEST(BatchConformE2E, DeletedElementsLeaveNoGroupOrDrawOrderNamingThem) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/grouped.dxf";
  const auto made = setup.python(
      "grouped.py",
      "import sys, ezdxf\ndoc = ezdxf.new('R2018')\nmsp = doc.modelspace()\ndoc.layers.add('JUNK', color=3)\n"
      "line = msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'JUNK'})\n"
      "msp.add_line((0, 5), (10, 5), dxfattribs={'layer': 'JUNK'})\n"
      "circle = msp.add_circle((5, 5), 2)\n"
      "doc.groups.new('PAIR').extend([line, circle])\n"
      "msp.set_redraw_order({line.dxf.handle: 'FF', circle.dxf.handle: '10'})\n"
      "print(line.dxf.handle, circle.dxf.handle)\ndoc.saveas(sys.argv[1])\n",
      {drawing.string()});
  ASSERT_EQ(made.err, "");
  std::istringstream handles(made.out);
  std::string line, circle;
  handles >> line >> circle;
  const auto run = BatchConformReport(
      setup, {drawing},
      "click 5526\nmenu 5534\nselect 1000 \"Line: Object type: Linear, Layer: JUNK,Color: ByLayer, Weight: ByLayer, "
      "Style: BYLAYER (2)\"\nclick 4723\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto saved = setup.python(
      "references.py",
      "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
      "lines = open(sys.argv[1]).read().split('\\n')\n"
      "pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]\n"
      "held = {v for c, v in pairs if c in ('5', '105')}\n"
      "for c, v in pairs:\n"
      "    if c in ('330', '331', '340', '350', '360') and v != '0' and v not in held: print('dangling', c, v)\n"
      "print('group', *[e.dxf.handle for e in doc.groups.get('PAIR')])\n"
      "print('entities', *[e.dxftype() for e in doc.modelspace()])\n",
      {drawing.string()});
  ASSERT_EQ(saved.err, "");
  EXPECT_EQ(saved.out, "group " + circle + "\nentities CIRCLE\n");
}

// A deleted dimension takes its anonymous block with it when the drawing is saved, as the CAD
// program drops such a block; a dimension's block still named elsewhere stays: that of the
// dimension left, and those of deleted dimensions that an insert in another block names, a
// line's extended data points at or an entry of a dictionary points at. Nothing of the saved file points at
// what is gone, and ezdxf's strict audit is clean.
TEST(BatchConformE2E, ADeletedDimensionLeavesNoBlockOfItsOwnBehind) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/dimensioned.dxf";
  const auto made = setup.python(
      "dimensioned.py",
      "import sys, ezdxf\ndoc = ezdxf.new('R2018', setup=True)\nmsp = doc.modelspace()\ndoc.layers.add('JUNK', color=3)\n"
      "gone = msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(10, 0), dxfattribs={'layer': 'JUNK'})\ngone.render()\n"
      "kept = msp.add_linear_dim(base=(0, 13), p1=(0, 10), p2=(10, 10))\nkept.render()\n"
      "def junk(y):\n"
      "    made = msp.add_linear_dim(base=(0, y + 3), p1=(0, y), p2=(10, y), dxfattribs={'layer': 'JUNK'})\n"
      "    made.render()\n    return doc.blocks.get(made.dimension.dxf.geometry)\n"
      "held = junk(30)\ndoc.blocks.new('HOLDER').add_blockref(held.name, (0, 0))\n"
      "xdata = junk(40)\ndoc.appids.add('KEEPER')\n"
      "msp.add_line((0, 20), (1, 20)).set_xdata('KEEPER', [(1005, xdata.block_record.dxf.handle)])\n"
      "listed = junk(50)\n"
      "keeper = doc.objects.add_dictionary(owner=doc.rootdict.dxf.handle)\ndoc.rootdict['KEEPER'] = keeper\n"
      "record = doc.objects.add_xrecord(owner=keeper.dxf.handle)\nrecord.reset([(340, listed.block_record.dxf.handle)])\n"
      "keeper['HELD'] = record\n"
      "print(gone.dimension.dxf.geometry, kept.dimension.dxf.geometry, held.name, xdata.name, listed.name)\n"
      "doc.saveas(sys.argv[1])\n",
      {drawing.string()});
  ASSERT_EQ(made.err, "");
  std::istringstream names(made.out);
  std::string gone, kept;
  std::vector<std::string> stay(3);
  names >> gone >> kept >> stay[0] >> stay[1] >> stay[2];
  stay.push_back(kept);
  std::sort(stay.begin(), stay.end());
  const auto run = BatchConformReport(
      setup, {drawing},
      "click 5526\nmenu 5534\nselect 1000 \"Dimension: Object type: Dimension, Layer: JUNK,Color: ByLayer, "
      "Weight: ByLayer, Style: BYLAYER (4)\"\nclick 4723\n",
      false, "", {}, "window 218\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto saved = setup.python(
      "blocks.py",
      "import sys, ezdxf\nfrom ezdxf.audit import Auditor\ndoc = ezdxf.readfile(sys.argv[1])\n"
      "lines = open(sys.argv[1]).read().split('\\n')\n"
      "pairs = [(lines[i].strip(), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]\n"
      "held = {v for c, v in pairs if c in ('5', '105')}\n"
      "for c, v in pairs:\n"
      "    if c in ('330', '331', '340', '350', '360') and v != '0' and v not in held: print('dangling', c, v)\n"
      "print('dimensions', *[e.dxf.geometry for e in doc.modelspace().query('DIMENSION')])\n"
      "print('blocks', *sorted(b.name for b in doc.blocks if b.name.startswith('*D')))\n"
      "print('records', *sorted(r.dxf.name for r in doc.block_records if r.dxf.name.startswith('*D')))\n"
      "a = doc.audit()\nprint('audit', len(a.errors), len(a.fixes))\n",
      {drawing.string()});
  ASSERT_EQ(saved.err, "");
  std::string staying;
  for (const std::string& name : stay) staying += " " + name;
  EXPECT_EQ(saved.out, "dimensions " + kept + "\nblocks" + staying + "\nrecords" + staying + "\naudit 0 0\n") << gone;
}

// The elements of a drawing the run cannot open for writing were not applied: Batch Conform
// keeps them for another run, instead of dropping them as if they were done.
TEST(BatchConformE2E, TheElementsOfADrawingTheRunCannotOpenStayInTheDialog) {
  const nwtest::DefaultSetup setup;
  const fs::path open = setup.corpusCopy("colors.dxf"), locked = setup / "in/locked.dxf";
  fs::copy_file(open, locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string group = "Text: Object type: Text, Layer: BLUE,Color: 30, Weight: ByLayer, Style: BYLAYER";
  const auto run = BatchConformReport(setup, {open, locked}, "click 5526\nmenu 5534\nselect 1000 \"" + group + " (2)\"\nclick 4723\n",
                                      false, "msgbox ok \"Can not open file for writing :" + locked.string() + "\"\n", {},
                                      "window 218\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  const std::size_t dialog = run.out.find("window 218", run.out.find("window 5515"));
  ASSERT_NE(dialog, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"" + group + " (1)\"", dialog), std::string::npos) << run.out.substr(dialog);
}

}  // namespace

// A drawing replaced on disk while Batch Conform was open: here the user put the blue texts on
// WALLS by hand, in a copy, and saved it under the drawing's name. The scan's handles name those
// texts still, but they are no longer what the user chose to delete, and in another drawing the
// same handles name other entities; so the run does not apply its targets to a drawing that
// changed since it was scanned. It says so and fails, the drawing stays as the user saved it, and
// its elements stay in the dialog; before, the run erased the texts the user had fixed and
// ended as done.
TEST(BatchConformE2E, ADrawingChangedSinceTheScanIsNotConformed) {
  const nwtest::DefaultSetup setup;
  const fs::path scanned = setup.corpusCopy("colors.dxf"), revised = setup / "in/revised.dxf";
  const auto made = setup.python("revise.py",
                                 "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                                 "doc.layers.add('WALLS')\n"
                                 "for text in doc.modelspace().query('MTEXT[layer==\"BLUE\"]'): text.dxf.layer = 'WALLS'\n"
                                 "doc.saveas(sys.argv[2])\n",
                                 {scanned.string(), revised.string()});
  ASSERT_EQ(made.err, "");
  const std::string openReport = WriteBatchReport(setup, {scanned});
  const std::string group = "Text: Object type: Text, Layer: BLUE,Color: ByLayer, Weight: ByLayer, Style: BYLAYER (3)";
  const std::string line = "Can not conform file :" + scanned.string() + " (the drawing changed since it was scanned).";
  const auto run = setup.host(
      {"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM", "-c", "SAVE", revised.string()},
      setup.loginAnswers("admin") + "prompt \"\"\n" + openReport + "click 4181\nwindow 218\n" +
          // SAVE, typed while Batch Conform is open: the revised copy under the scanned drawing's name.
          "file \"" + scanned.string() + "\"\nmsgbox yes\n" +
          "window 218\nclick 5526\nmenu 5534\nselect 1000 \"" + group + "\"\nclick 4723\nclick IDOK\n"
          "msgbox ok \"" + line + "\"\nwindow 5515\nshow\nclick IDCANCEL\nwindow 218\nshow\nclose\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("Batch Conform : Error during processing: " + line), std::string::npos) << run.err;
  const Saved expected = readSaved(revised), saved = readSaved(scanned);
  EXPECT_EQ(saved.entities, expected.entities) << "entities of the drawing saved since the scan were changed";
  EXPECT_FALSE(fs::exists(setup / "in/colors.bak")) << "the run saved the drawing";
  const std::size_t dialog = run.out.find("window 218", run.out.find("window 5515"));
  ASSERT_NE(dialog, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"" + group + "\"", dialog), std::string::npos) << run.out.substr(dialog);
}

// Two Process runs in one Batch Conform window over a drawing read from disk: the first remaps
// RED and saves the drawing, the second deletes the blue texts in it, since the first run's own
// save keeps every handle the scan found (a guard for the check above).
TEST(BatchConformE2E, ASecondProcessConformsTheDrawingTheFirstSaved) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const std::string group = "Text: Object type: Text, Layer: BLUE,Color: ByLayer, Weight: ByLayer, Style: BYLAYER (3)";
  const auto run = BatchConformReport(setup, {drawing}, kRemapRedToWalls, false, "", {},
                                      "window 218\nclick 5526\nmenu 5534\nselect 1000 \"" + group +
                                          "\"\nclick 4723\nclick IDOK\nwindow 218\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const Saved saved = readSaved(drawing);
  EXPECT_EQ(saved.layers.count("RED"), 0u);
  for (const char* handle : {"23B", "303", "30B"}) EXPECT_EQ(saved.entities.count(handle), 0u) << handle;
}

// Deleting elements and certifying in one run: the certification scans the drawing as the run
// saved it, so the watermark placed verifies and the deleted lines are gone from the file.
TEST(BatchConformE2E, CertifyingWithDeletesPlacesAWatermarkThatVerifies) {
  const nwtest::DefaultSetup setup;
  const fs::path marked = MarkedDrawing(setup, "marked.dxf");
  const auto junk = setup.python("junk.py",
                                 "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\ndoc.layers.add('JUNK', color=3)\n"
                                 "for y in (5, 6):\n"
                                 "    doc.modelspace().add_line((0, y), (10, y), dxfattribs={'layer': 'JUNK'})\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {marked.string()});
  ASSERT_EQ(junk.err, "");
  const auto run = BatchConformReport(
      setup, {marked},
      "click 5526\nmenu 5534\nselect 1000 \"Line: Object type: Linear, Layer: JUNK,Color: ByLayer, Weight: ByLayer, "
      "Style: BYLAYER (2)\"\nclick 4723\ncheck 4722\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("1   watermarks placed"), std::string::npos) << run.out;
  const auto saved = setup.python("saved.py",
                                  "import sys, ezdxf\nmsp = ezdxf.readfile(sys.argv[1]).modelspace()\n"
                                  "print(len(msp.query('LINE[layer==\"JUNK\"]')), len(msp.query('LINE')))\n",
                                  {marked.string()});
  EXPECT_EQ(saved.out, "0 1\n") << saved.err;
  EXPECT_NE(nwtest::dxfWatermarks(marked).out.find("watermark block=CERTIFIED001 "), std::string::npos);
  const auto verified = setup.host({marked.string(), "-c", "_watermark VErify"});
  EXPECT_NE(verified.out.find("Watermark Cheksum OK."), std::string::npos) << verified.out << run.out;
}

// A click on the group already selected, a double click on it for its zoom preview, or a key
// pressed in the tree that moves nothing keeps it selected, so Map maps it and Process conforms
// its lines (where nothing was left selected and Map said "Invalid multiple selection").
TEST(BatchConformE2E, ClickingOrTypingOnTheSelectedGroupKeepsItSelectedForMap) {
  constexpr const char* kGroup =
      "\"Line: Object type: Linear, Layer: WALLS,Color: 7, Weight: ByLayer, Style: BYLAYER (2)\"";
  const struct {
    const char* name;
    std::string steps;  // on the selected group
  } cases[] = {
      {"click", std::string("click 1000 ") + kGroup + "\n"},
      {"double click and its zoom preview", std::string("dblclick 1000 ") + kGroup + "\nwindow 219\nshow\nclose\nwindow 218\n"},
      {"a key that moves nothing", "key 1000 DOWN\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const nwtest::DefaultSetup setup;
    const fs::path drawing = setup / "in/walls.dxf";
    const auto made = setup.python("walls.py",
                                   "import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('WALLS', color=1)\n"
                                   "for y in (0, 1):\n"
                                   "    doc.modelspace().add_line((0, y), (10, y), dxfattribs={'layer': 'WALLS', 'color': 7})\n"
                                   "doc.saveas(sys.argv[1])\n",
                                   {drawing.string()});
    ASSERT_EQ(made.err, "");
    const auto run = setup.host(
        {"-c", "QVSDBCONNECT", "-c", "QVSBATCHCONFORM\ncurrentdwg", "--save-as", (setup / "out").string(),
         drawing.string()},
        openBatchConform(setup) + "click 5526\nmenu 5534\nselect 1000 " + kGroup + "\nselect 4044 \"Walls\"\n" + c.steps +
            "click 4208\nclick IDOK\nmsgbox ok \"Done\"\nwindow 5515\nclick IDCANCEL\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto saved = setup.python("saved.py",
                                    "import sys, ezdxf\n"
                                    "print([l.dxf.color for l in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')])\n",
                                    {(setup / "out/walls.dxf").string()});
    EXPECT_EQ(saved.out, "[1, 1]\n") << saved.err;
  }
}

// Batch conform of the current drawing as the administrator drives it from the default set-up:
// a drawing layer remapped to a layer of the standard, Fix Layers and Styles, then Process; the
// results window's counts, LIST's new layer, and the saved drawing read back with ezdxf.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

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

}  // namespace

// Driving the windows headless through nwhost from the default set-up, as a person would: the
// interactive conform to its end with menu commands and undo (no barrier commands), a modeless
// window in --interactive fed from a pseudo-terminal, the transcript of a quick check, and a
// snapshot of the Conform dialog's preview.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <algorithm>
#include <functional>
#include <map>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/bitmap.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"
#include "tests/support/hostterminal.h"

namespace {

namespace fs = std::filesystem;
using nwtest::DefaultSetup;
using nwtest::RunResult;
using nwtest::hostOnTerminal;

// Whether the PNG holds the picture somewhere with its top left inside the rectangle: every
// pixel of the picture that is not white (the image lists' mask colour) at its place.
bool pngHoldsPicture(const fs::path& png, int x0, int y0, int x1, int y1, const std::vector<COLORREF>& pixels, int side) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  bool found = false;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const auto at = [&](int x, int y) {
      return reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x] & 0xFFFFFF;
    };
    for (int y = std::max(y0, 0); y < std::min(y1, height - side + 1) && !found; ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width - side + 1) && !found; ++x) {
        bool all = true;
        for (int i = 0; i < side * side && all; ++i) {
          const COLORREF c = pixels[static_cast<std::size_t>(i)];
          const std::uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
          all = rgb == 0xFFFFFF || at(x + i % side, y + i / side) == rgb;
        }
        found = all;
      }
  }
  cairo_surface_destroy(image);
  return found;
}

// Whether the PNG has a pixel of that colour (0xRRGGBB, not white) inside the rectangle.
bool pngHasColour(const fs::path& png, int x0, int y0, int x1, int y1, std::uint32_t rgb) {
  return pngHoldsPicture(png, x0, y0, x1, y1, {RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)}, 1);
}

}  // namespace

namespace {

std::string repeat(const std::string& steps, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += steps;
  return all;
}

TEST(Driving, InteractiveConformRunsToItsEndWithMenuDeletesAndUndoWithoutBarriers) {
  const DefaultSetup setup;
  const auto drawing = setup.corpusCopy("wipeout_door.dxf");
  const auto out = setup / "out/conformed";
  // Start, Delete from the menu and Undo it, then Delete All from the menu and Next through every
  // group: each step waits for the analysis, the queued undo and its idle message.
  const auto result = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSCONFORM", "--save-as", out.string(), drawing.string()},
                                 setup.loginAnswers() + "window 4012\nclick 3\ncommand 40057\nclick 4443\n" +
                                     repeat("command 40058\nclick 4\n", 4) + "show\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("End of Drawing File."), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("136 were deleted"), std::string::npos) << result.out;
  // The undone deletion is back; everything Delete All took is gone from the saved drawing.
  const RunResult compared = nwtest::dxfCompare(drawing, out / "wipeout_door.dxf");
  std::size_t missing = 0;
  for (std::size_t at = compared.out.find("is missing from the saved file"); at != std::string::npos;
       at = compared.out.find("is missing from the saved file", at + 1))
    ++missing;
  EXPECT_EQ(missing, 136u) << compared.out;
}

TEST(Driving, AModelessWindowInInteractiveIsShownAndTakesStepsFromTheTerminal) {
  const DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto snapshots = setup / "out/snapshots";
  const RunResult result = hostOnTerminal(
      setup, {"--interactive", "--snapshots", snapshots.string(), "-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
      setup.loginAnswers() + "window 4012\nclick 3\nclose\n");
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_NE(result.out.find("window 4012 \"Conform to'Demo'\""), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Unmatched Linear feature"), std::string::npos) << "Start ran in the open window\n" << result.out;
  EXPECT_NE(result.out.find("snapshot: " + (snapshots / "0009-4012-after.png").string()), std::string::npos) << result.out;

  // The user may also end the input while the window is open: the run ends, nothing fails.
  const RunResult ended = hostOnTerminal(setup, {"--interactive", "-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                         setup.loginAnswers());
  EXPECT_EQ(ended.exitCode, 0) << ended.out;
  EXPECT_NE(ended.out.find("window 4012 \"Conform to'Demo'\""), std::string::npos) << ended.out;
}

TEST(Driving, TheTranscriptKeepsTheQuickCheckResultsWithTheirControlIds) {
  const DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto transcript = setup / "out/transcript.txt";
  const auto result = setup.host({"--transcript", transcript.string(), "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK", drawing.string()},
                                 setup.loginAnswers() + "window 4337\nclick IDOK\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const std::string text = nwtest::readText(transcript);
  EXPECT_NE(text.find("window 4337"), std::string::npos) << text;
  EXPECT_NE(text.find("> click IDOK"), std::string::npos) << text;
  EXPECT_NE(text.find("  IDOK Button"), std::string::npos) << "control ids are shown\n" << text;
  // The results window's texts: the figures and the global settings of the model space.
  EXPECT_NE(text.find("4675 Static \"QuickCheck to 'Demo': \\n0 of 28 conforming feature.\\nOverall conformance to "
                      "standard: 0%\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Model space report"), std::string::npos) << text;
  EXPECT_EQ(text.find(nwtest::readText(setup / "registry/user/demo-login").substr(5, 10)), std::string::npos)
      << "the password is not written\n" << text;
  EXPECT_NE(text.find("set 4001 \"***"), std::string::npos) << text;
}

// A line the answers cannot parse is named with its reason, but its quoted texts are not shown:
// the parser cannot tell a password from another text there (a typo in the verb, a word too
// many), and the error goes to the standard error output and the logs that keep it.
TEST(Driving, ALineThatDoesNotParseNeverShowsItsTexts) {
  const DefaultSetup setup;
  const struct {
    std::string line, shown;
  } cases[] = {
      {"set 4001 \"Second-Secret-7\" x", ":3: unexpected 'x': set 4001 \"...\" x"},
      {"sett 4001 \"Second-Secret-7\"", ":3: unknown step 'sett': sett 4001 \"...\""},
      {"set 4001 \"Second-Secret-7\" \"again\"", ":3: unexpected further text: set 4001 \"...\" \"...\""},
      {"set 4001 \"Second-Secret-7", ":3: unterminated quoted text: set 4001 \"..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto result = setup.host({"-c", "QVSDBCONNECT"}, "window 4000\nset 4000 \"demo\"\n" + c.line + "\n");
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(c.shown), std::string::npos) << result.err;
    for (const std::string& seen : {result.out, result.err}) EXPECT_EQ(seen.find("Second-Secret"), std::string::npos) << seen;
  }
}

// A refused set step is shown starred where it may hold a password: typed into a password edit,
// or aimed at a control that closed (the login dialog closes before its box says the password
// was wrong). A plain field's text stays readable.
TEST(Driving, ARefusedSetStepNeverShowsAPassword) {
  const DefaultSetup setup;
  const struct {
    std::string answers, shown, hidden;
  } cases[] = {
      {DefaultSetup::loginAnswers("demo", "wrong-pass") + "set 4001 \"Second-Secret-7\"\n", "set 4001 \"" + std::string(15, '*') + "\"",
       "Second-Secret-7"},
      {"window 4000\nset 4212 \"plain words\"\n", "set 4212 \"plain words\"", "\"**"},
  };
  for (const auto& c : cases) {
    const auto transcript = setup / "out/refused.txt";
    const auto result = setup.host({"--transcript", transcript.string(), "-c", "QVSDBCONNECT"}, c.answers);
    EXPECT_EQ(result.exitCode, 1) << result.out << result.err;
    const std::string text = nwtest::readText(transcript);
    EXPECT_NE(result.err.find(c.shown), std::string::npos) << result.err;
    EXPECT_NE(text.find("> " + c.shown + "\n  refused: "), std::string::npos) << text;
    for (const std::string& seen : {result.out, result.err, text}) EXPECT_EQ(seen.find(c.hidden), std::string::npos) << seen;
  }
}

TEST(Driving, ASnapshotOfTheConformDialogShowsTheEntityInItsPreview) {
  const DefaultSetup setup;
  const auto drawing = setup.corpusCopy("colors.dxf");
  const auto snapshots = setup / "out/snapshots";
  // The first unmatched element is a blue line (layer BLUE, colour by layer); Show Preview
  // draws it in the preview area.
  const auto result = setup.host({"--snapshots", snapshots.string(), "-c", "QVSDBCONNECT", "-c", "QVSCONFORM", drawing.string()},
                                 setup.loginAnswers() + "window 4012\nclick 3\ncommand 40078\nclose\n");
  ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
  const fs::path before = snapshots / "0008-4012-after.png", preview = snapshots / "0009-4012-after.png";
  ASSERT_TRUE(fs::exists(preview));
  constexpr std::uint32_t kBlue = 0x0000FF;
  // (The window's link is drawn in that blue too, below the preview.)
  EXPECT_FALSE(pngHasColour(before, 0, 370, 200, 470, kBlue)) << "no preview before Show Preview";
  EXPECT_TRUE(pngHasColour(preview, 0, 370, 200, 470, kBlue)) << "the entity's colour in the existing-feature picture";
}

// The pictures of list rows and tree items are in the snapshots: a palette row's type picture
// (the line type's blue) and a feature's icon in the feature table editor's tree, pixel for
// pixel as the installed icon file has it.
TEST(Driving, SnapshotsShowThePicturesOfPaletteRowsAndFeatureIcons) {
  const DefaultSetup setup;
  const auto snapshots = setup / "out/snapshots";
  const auto palette = setup.host({"--snapshots", (snapshots / "palette").string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAFT",
                                   setup.corpusCopy("colors.dxf").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow \"Normwright Draft\"\nclose\n");
  ASSERT_EQ(palette.exitCode, 0) << palette.out << palette.err;
  constexpr std::uint32_t kLineTypeBlue = 0x2040C0;
  EXPECT_TRUE(pngHasColour(snapshots / "palette/0010-0-shown.png", 0, 0, 4000, 4000, kLineTypeBlue));

  const auto editor = setup.host({"--snapshots", (snapshots / "editor").string(), "-c", "QVSDBCONNECT", "-c", "QVSFTETABLEEDIT"},
                                 setup.loginAnswers("admin") + "window 4003\nclick IDOK\nwindow 4020\nclose\n");
  ASSERT_EQ(editor.exitCode, 0) << editor.out << editor.err;
  // The linear features' icon, drawn beside "Lines on 0" and "Walls" in the tree (top left).
  const HBITMAP icon = LoadImageW(nullptr, (nwtest::binDir() / "Icons/4077.bmp").wstring().c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  std::vector<COLORREF> pixels;
  ASSERT_TRUE(nw::ui::bitmapPixels(icon, pixels));
  DeleteObject(icon);
  ASSERT_EQ(pixels.size(), 256u);
  EXPECT_TRUE(pngHoldsPicture(snapshots / "editor/0010-4020-shown.png", 0, 40, 200, 200, pixels, 16));
}

}  // namespace

namespace {

// An example of docs/driving.md: its heading, the files it shows before its command line (a
// block whose opening fence names the file: "```lisp in/checks.lsp"), the nwhost command line
// and its answers file.
struct GuideExample {
  std::string title;
  std::vector<std::pair<std::string, std::string>> files;  // path in the work folder, text
  std::vector<std::string> args;
  std::string answers;
};

std::vector<GuideExample> guideExamples() {
  std::istringstream guide(nwtest::readText(nwtest::sourceDir() / "docs/driving.md"));
  std::vector<GuideExample> examples;
  std::string line, title;
  std::vector<std::pair<std::string, std::string>> files;
  bool inAnswers = false, inFile = false;
  while (std::getline(guide, line)) {
    if (line.rfind("### ", 0) == 0) {
      title = line.substr(4);
    } else if (line.rfind("nwhost ", 0) == 0) {
      examples.push_back({title, std::move(files), {}, {}});
      files.clear();
      std::istringstream words(line.substr(7));
      for (std::string word; words >> word;) examples.back().args.push_back(word);
    } else if (line == "```answers") {
      inAnswers = !examples.empty();
    } else if (line == "```") {
      inAnswers = inFile = false;
    } else if (line.rfind("```", 0) == 0 && line.find(' ') != std::string::npos) {
      files.emplace_back(line.substr(line.find(' ') + 1), "");
      inFile = true;
    } else if (inFile) {
      files.back().second += line + "\n";
    } else if (inAnswers) {
      examples.back().answers += line + "\n";
    }
  }
  return examples;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// Lines of a check script's output that contain `part`.
std::vector<std::string> linesWith(const std::string& out, const std::string& part) {
  std::vector<std::string> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(part) != std::string::npos) found.push_back(line);
  return found;
}

// What an example needs before it runs and what a user gets from it.
struct GuideOutcome {
  std::function<void(const DefaultSetup&)> prepare;
  std::function<void(const DefaultSetup&, const RunResult&)> check;
};

std::map<std::string, GuideOutcome> guideOutcomes() {
  std::map<std::string, GuideOutcome> outcomes;
  outcomes["Quick check"].check = [](const DefaultSetup&, const RunResult& run) {
    EXPECT_NE(run.out.find("0 of 28 conforming feature."), std::string::npos) << run.out;
  };
  outcomes["Interactive conform with delete, delete all and undo"].check = [](const DefaultSetup& setup, const RunResult& run) {
    EXPECT_NE(run.out.find("End of Drawing File."), std::string::npos) << run.out;
    const RunResult compared = nwtest::dxfCompare(setup / "in/wipeout_door.dxf", setup / "out/conformed/wipeout_door.dxf");
    EXPECT_EQ(linesWith(compared.out, "is missing from the saved file").size(), 136u) << compared.out;
  };
  outcomes["Conform with the preview and its snapshot"].check = [](const DefaultSetup& setup, const RunResult&) {
    EXPECT_TRUE(fs::exists(setup / "out/snapshots/0009-4012-after.png"));
  };
  // The report is written, the viewer shows its drawing, and its Excel export holds the figures.
  outcomes["A report and its viewer"].check = [](const DefaultSetup& setup, const RunResult& run) {
    EXPECT_TRUE(fs::exists(setup / "out/demo.ccr"));
    EXPECT_NE(run.out.find("window 205"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("      * 0 \"colors\""), std::string::npos) << "the viewer lists the drawing\n" << run.out;
    // Opened again from the saved results: the viewer names them.
    EXPECT_NE(run.out.find("Report output : \t" + (setup / "out/demo.ccr").string(), run.out.rfind("window 205")),
              std::string::npos) << run.out;
    const RunResult workbook = nwtest::xlsxDump(setup / "out/demo.xlsx");
    ASSERT_EQ(workbook.exitCode, 0) << workbook.err;
    EXPECT_NE(workbook.out.find("\"B9\": \"" + (setup / "in/colors.dxf").string() + "\""), std::string::npos) << workbook.out;
    EXPECT_NE(workbook.out.find("\"A6\": \"Features\",\n    \"B6\": \"28\""), std::string::npos) << workbook.out;
  };
  // Verified; the saved drawing carries the watermark.
  outcomes["Certify and verify"].check = [](const DefaultSetup& setup, const RunResult& run) {
    EXPECT_NE(run.out.find("Watermark Cheksum OK."), std::string::npos) << run.out;
    const RunResult saved = nwtest::dxfWatermarks(setup / "out/certified/MODEL.dxf");
    EXPECT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    EXPECT_FALSE(linesWith(saved.out, "watermark block=").empty()) << saved.out;
  };
  // RED is gone: its 14 entities are on WALLS in the saved drawing.
  outcomes["Batch conform"].check = [](const DefaultSetup& setup, const RunResult&) {
    const RunResult saved = nwtest::dxfEntities(setup / "out/batch/colors.dxf");
    ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
    EXPECT_TRUE(linesWith(saved.out, "layer=RED").empty()) << saved.out;
    EXPECT_TRUE(linesWith(saved.out, "layer RED ").empty()) << saved.out;
    EXPECT_EQ(linesWith(saved.out, "layer=WALLS").size(), 14u) << saved.out;
  };
  // The typed report was loaded and run: Batch Conform lists its drawing's layers and errors.
  outcomes["Batch conform over a report"].check = [](const DefaultSetup&, const RunResult& run) {
    const std::string shown = run.out.substr(std::min(run.out.size(), run.out.find("window 218 \"Batch Conform\"")));
    for (const char* part : {"\"RED (14)\"", "\"BLUE (14)\"", "4718 Edit \"28\""})
      EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << run.out;
  };
  outcomes["Brand"].check = [](const DefaultSetup& setup, const RunResult&) {
    const fs::path saved = setup / "out/branded/colors.dxf";
    EXPECT_EQ(nwtest::dxfNamedObject(saved, "KnBranding").out, "KnBrand 1=Standards 90=1 1=Demo\n");
    EXPECT_EQ(nwtest::dxfNamedObject(saved, "KnDrawingScale").out, "KnDrawingScale 40=50 90=0\n");
  };
  // Drawing two's green circle replaces drawing one's blue one in the merged drawing.
  outcomes["Compare and merge"].prepare = [](const DefaultSetup& setup) {
    const RunResult made = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_recolour_first.py",
                                             {(setup / "in/colors.dxf").string(), (setup / "in/colors-changed.dxf").string(), "3"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
  };
  outcomes["Compare and merge"].check = [](const DefaultSetup& setup, const RunResult&) {
    const RunResult before = nwtest::dxfEntities(setup / "in/colors.dxf");
    const RunResult merged = nwtest::dxfEntities(setup / "out/merged.dxf");
    ASSERT_EQ(merged.exitCode, 0) << merged.out << merged.err;
    EXPECT_TRUE(linesWith(before.out, "CIRCLE layer=BLUE color=3 ").empty());
    EXPECT_EQ(linesWith(merged.out, "CIRCLE layer=BLUE color=3 ").size(), 1u) << merged.out;
    EXPECT_EQ(linesWith(merged.out, " CIRCLE ").size(), linesWith(before.out, " CIRCLE ").size());
  };
  // One more line on WALLS, from 0,0 to 10,0; the Layer Filter palette was shown.
  outcomes["Drafting a feature and the Layer Filter palette"].check = [](const DefaultSetup& setup, const RunResult& run) {
    EXPECT_NE(run.out.find("window 0 \"Layer Filter\""), std::string::npos) << run.out;
    const RunResult before = nwtest::dxfEntities(setup / "in/colors.dxf");
    const RunResult drafted = nwtest::dxfEntities(setup / "out/drafted/colors.dxf");
    ASSERT_EQ(drafted.exitCode, 0) << drafted.out << drafted.err;
    EXPECT_EQ(linesWith(drafted.out, " LINE layer=WALLS ").size(), linesWith(before.out, " LINE layer=WALLS ").size() + 1)
        << drafted.out;
  };
  outcomes["Custom checks that read the drawing"].prepare = [](const DefaultSetup& setup) {
    setup.corpusCopy("colors.dxf");
    setup.corpusCopy("text.dxf");
  };
  // colors.dxf has no lines on layer 0 and names every font; text.dxf's lines on 0 are those
  // ezdxf finds, stepped through in the inspect window, and its Standard style names no font.
  outcomes["Custom checks that read the drawing"].check = [](const DefaultSetup& setup, const RunResult& run) {
    EXPECT_EQ(run.out.find("; error"), std::string::npos) << run.out;
    const std::string handles = nwtest::runProgram("/usr/bin/python3",
        {"-c", "import sys, ezdxf\n"
               "print(','.join(e.dxf.handle for e in ezdxf.readfile(sys.argv[1]).modelspace() "
               "if e.dxftype() == 'LINE' and e.dxf.layer == '0'), end='')", (setup / "in/text.dxf").string()}).out;
    ASSERT_FALSE(handles.empty());
    const std::string lines = std::to_string(std::count(handles.begin(), handles.end(), ',') + 1);
    const std::string shown = run.out.substr(std::min(run.out.size(), run.out.find("window 5700 \"Custom report results\"")));
    for (const std::string& part : std::vector<std::string>{
             "columns: \"File name\" | \"\" | \"Lines on layer 0\" | \"Styles without a font\"",
             // The selected first row in the list's own selection colours, every cell of it.
             "0 \"colors.dxf\" | \"\" | \"No lines on 0\" | \"Every style names its font\" {colour #4A4A4A background #C8C8FF}",
             "1 \"text.dxf\" {",
             "\"" + lines + " lines on 0\" {", "\"1 styles without a font\" {", "5723 Static \"text.dxf\"",
             "5743 Static \"Total entities : " + lines + "\"", "5744 Static \"Entity " + lines + " of " + lines + "\""})
      EXPECT_NE(shown.find(part), std::string::npos) << part << "\n" << shown;
    const RunResult workbook = nwtest::xlsxDump(setup / "out/drawing.xlsm");
    ASSERT_EQ(workbook.exitCode, 0) << workbook.err;
    const std::size_t details = workbook.out.find("\"name\": \"Details\"");
    ASSERT_NE(details, std::string::npos) << workbook.out;
    const std::string summary = workbook.out.substr(0, details), perDrawing = workbook.out.substr(details);
    for (const std::string& cell : std::vector<std::string>{
             "\"B7\": \"Lines on layer 0\"", "\"C7\": \"Styles without a font\"", "\"A8\": \"colors.dxf\"",
             "\"B8\": \"No lines on 0\"", "\"C8\": \"Every style names its font\"", "\"A9\": \"text.dxf\"",
             "\"B9\": \"" + lines + " lines on 0\"", "\"C9\": \"1 styles without a font\""})
      EXPECT_NE(summary.find(cell), std::string::npos) << cell << "\n" << summary;
    for (const std::string& cell : std::vector<std::string>{
             "\"B9\": \"<comment>Lines belong on their own layers</comment><handle>" + handles + "</handle>\"",
             "\"C9\": \"<datatable>Style;Standard</datatable>\""})
      EXPECT_NE(perDrawing.find(cell), std::string::npos) << cell << "\n" << perDrawing;
  };
  // The stored key-ins draft Walls in the new colour.
  outcomes["The feature table editor"].check = [](const DefaultSetup& setup, const RunResult&) {
    EXPECT_EQ(setup.standardsSql("SELECT instr(UserKeyin1, 'active color 3;') > 0 FROM Table_Demo WHERE Feature = 'Walls';"),
              "1\n");
  };
  return outcomes;
}

TEST(Driving, EveryWorkedExampleOfTheGuideRuns) {
  const std::vector<GuideExample> examples = guideExamples();
  ASSERT_FALSE(examples.empty());
  const std::map<std::string, GuideOutcome> outcomes = guideOutcomes();
  for (const GuideExample& example : examples) {
    SCOPED_TRACE(example.title);
    const auto outcome = outcomes.find(example.title);
    if (outcome == outcomes.end()) {
      ADD_FAILURE() << "no check for what this example does";
      continue;
    }
    const DefaultSetup setup;
    std::vector<std::string> args;
    for (std::size_t i = 0; i < example.args.size(); ++i) {
      const std::string& arg = example.args[i];
      if (arg == "--answers") {
        ++i;  // the test writes the answers file
      } else if (arg.rfind("in/", 0) == 0) {
        args.push_back(setup.corpusCopy(arg.substr(3)).string());
      } else if (arg.rfind("out/", 0) == 0) {
        args.push_back((setup / arg).string());
      } else {
        args.push_back(arg);
      }
    }
    // The files' folders relative to the work folder, as the user's run finds them there.
    for (auto [path, text] : example.files) {
      replaceAll(text, "=in\n", "=" + (setup / "in").string() + "\n");
      nwtest::writeText(setup / path, text);
    }
    if (outcome->second.prepare) outcome->second.prepare(setup);
    // "<login>" stands for the demo user's login answers, "<login admin>" for the administrator's;
    // the guide's paths are relative to the work folder the user runs in.
    std::string answers = example.answers;
    replaceAll(answers, "<login admin>\n", setup.loginAnswers("admin"));
    replaceAll(answers, "<login>\n", setup.loginAnswers());
    replaceAll(answers, "\"in/", "\"" + (setup / "in/").string());
    replaceAll(answers, "\"out/", "\"" + (setup / "out/").string());
    const RunResult result = setup.host(args, answers);
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    outcome->second.check(setup, result);
  }
}

}  // namespace

// Drawing brands as the administrator sees them from the default set-up: the brand information
// of a folder (QVSBRANDINFO) lists each drawing's brand as its file holds it, also for the drawing
// open in front of the user; the drawing-scale window and the brand window store only allowed,
// typed and primary scales that are scales, and both write back the scales they show rounded as
// they were, and the checks match a drawing against the allowed scales as stored, not as shown;
// the drawing-scale window opens with its first control's description.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// A branded drawing and an unbranded one in in/; the branded one is open while the folder is
// listed, which only reads it.
TEST(BrandingE2E, BrandInfoListsTheBrandOfTheOpenDrawingToo) {
  const nwtest::DefaultSetup setup;
  const fs::path branded = setup.corpusCopy("colors.dxf");
  setup.corpusCopy("text.dxf");
  const auto brand = setup.host({branded.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                                 branded.parent_path().string()},
                                setup.loginAnswers("admin") + "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\n"
                                                              "click IDOK\n");
  ASSERT_EQ(brand.exitCode, 0) << brand.out << brand.err;

  const std::string folder = branded.parent_path().string();
  const auto listed = setup.host({branded.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRANDINFO"},
                                 setup.loginAnswers("admin") + "folder \"" + folder + "\"\nwindow 4343\nshow\n"
                                                               "click IDCANCEL\n");
  ASSERT_EQ(listed.exitCode, 0) << listed.out << listed.err;
  EXPECT_NE(listed.out.find("\"colors.dxf\" | \"" + folder + "\" | \"Standards(Demo)\""), std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("\"text.dxf\" | \"" + folder + "\" | \"\""), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("Error accessing file."), std::string::npos) << listed.out;
}

// Allowed scales typed in the drawing-scale window with an item that is no scale ("abc", which
// was stored as a scale of 0, or "inf", which was stored as a number no reader takes, so the
// saved drawing did not open again) are refused with a message and not stored; a list of
// scales typed then is stored, with the drawing's scale 1 that the window adds to it.
TEST(BrandingE2E, AllowedScalesWithAnItemThatIsNoScaleAreRefusedAndNotStored) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  for (const char* allowed : {"10,abc,20", "10, inf"}) {
    SCOPED_TRACE(allowed);
    const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                                 drawing.parent_path().string()},
                                setup.loginAnswers("admin") + "window 4008\ncheck 4038\nset 4039 \"" + allowed +
                                    "\"\nclick 4040\nmsgbox ok \"Invalid input for allowed scales\"\nclose\n");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out,
              "no KnDrawingScale in the named-objects dictionary\n");
  }

  const auto again = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                                 drawing.parent_path().string()},
                                setup.loginAnswers("admin") + "window 4008\ncheck 4038\nset 4039 \"10, 20\"\n"
                                                              "click 4040\nclose\n");
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=0 90=3 40=1 40=10 40=20\n");
}


// Where the configuration lets users type the drawing scale, a typed scale that is no finite
// number ("inf") is refused as any other that is no scale, and nothing is stored: it was stored,
// and the saved drawing did not open again. A typed 50 is stored, and the drawing opens.
TEST(BrandingE2E, ATypedDrawingScaleThatIsNoFiniteNumberIsRefused) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_DRAWINGSCALE_USE_DEFAULT=2\n");
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto refused = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                                   drawing.parent_path().string()},
                                  setup.loginAnswers("admin") + "window 4008\nset 4660 \"inf\"\nclick 4043\n"
                                                                "msgbox ok \"Invalid input for active scale\"\nclose\n");
  ASSERT_EQ(refused.exitCode, 0) << refused.out << refused.err;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "no KnDrawingScale in the named-objects dictionary\n");

  const auto saved = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                                 drawing.parent_path().string()},
                                setup.loginAnswers("admin") + "window 4008\nset 4660 \"50\"\nclick 4043\nclose\n");
  ASSERT_EQ(saved.exitCode, 0) << saved.out << saved.err;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=50 90=0\n");
  const auto reopened = setup.host({drawing.string(), "-c", "REDRAW"});
  EXPECT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
}


// A brand's primary scale typed as "inf" is refused as any other that is no scale: the field
// says so and goes back to 1.000, and the brand is placed with scale 1 (it was placed with a
// number no reader takes, so the saved drawing did not open again).
TEST(BrandingE2E, ABrandsScaleThatIsNoFiniteNumberIsRefused) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                               drawing.parent_path().string()},
                              setup.loginAnswers("admin") +
                                  "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nset 4175 \"inf\"\nclick IDOK\n"
                                  "msgbox ok \"Scale must be a number greater than 0.\"\n"
                                  "msgbox ok \"Replace the brand on the current drawing file.\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=1 90=0\n");
  const auto reopened = setup.host({drawing.string(), "-c", "REDRAW"});
  EXPECT_EQ(reopened.exitCode, 0) << reopened.out << reopened.err;
}

// A brand whose scales the window shows rounded ("%.3f" shows 0.0004 as 0.000): an OK that only
// adds the allowed scales 0.0004 and 2 keeps the primary scale 0.0004 and stores both allowed
// ones, where it wrote the primary scale as 1 and dropped the allowed 0.0004 it had listed.
TEST(BrandingE2E, ABrandsScalesShownRoundedKeepTheirValues) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto placed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                                  drawing.parent_path().string()},
                                 setup.loginAnswers("admin") +
                                     "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nset 4175 \"0.0004\"\n"
                                     "click IDOK\nmsgbox ok \"Replace the brand on the current drawing file.\"\n");
  ASSERT_EQ(placed.exitCode, 0) << placed.out << placed.err;
  ASSERT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=0.0004 90=0\n");
  const auto edited = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                                  drawing.parent_path().string()},
                                 setup.loginAnswers("admin") +
                                     "window 4091\nset 4197 \"0.0004\"\nclick 4154\nset 4197 \"2\"\nclick 4154\n"
                                     "show\nclick IDOK\n"
                                     "msgbox ok \"Replace the brand on the current drawing file.\"\n");
  ASSERT_EQ(edited.exitCode, 0) << edited.out << edited.err;
  EXPECT_NE(edited.out.find("4175 Edit \"0.000\""), std::string::npos) << edited.out;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=0.0004 90=2 40=2 40=0.0004\n");
}

// A drawing whose brand allows 0.12345 and 0.0004: the drawing-scale window shows them rounded
// ("0.123,0.000") and an edit that adds 10 to the list stores the two as they were, with the
// drawing's scale 2 the window adds, where the save was refused as no scale ("0.000") and would
// have stored 0.123.
TEST(BrandingE2E, TheDrawingScaleWindowKeepsTheAllowedScalesItShowsRounded) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto placed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                                  drawing.parent_path().string()},
                                 setup.loginAnswers("admin") +
                                     "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nset 4175 \"2\"\n"
                                     "set 4197 \"0.12345\"\nclick 4154\nset 4197 \"0.0004\"\nclick 4154\nclick IDOK\n"
                                     "msgbox ok \"Replace the brand on the current drawing file.\"\n");
  ASSERT_EQ(placed.exitCode, 0) << placed.out << placed.err;
  ASSERT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=2 90=2 40=0.12345 40=0.0004\n");
  const auto edited = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                                  drawing.parent_path().string()},
                                 setup.loginAnswers("admin") +
                                     "window 4008\nshow\nuncheck 4038\ncheck 4038\n"
                                     "set 4039 \"0.123,0.000, 10\"\nclick 4040\nshow\nclose\n");
  ASSERT_EQ(edited.exitCode, 0) << edited.out << edited.err;
  EXPECT_NE(edited.out.find("4039 Edit \"0.123,0.000\""), std::string::npos) << edited.out;
  EXPECT_NE(edited.out.find("4039 Edit \"0.000, 0.123, 2.000, 10.000\""), std::string::npos) << edited.out;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out,
            "KnDrawingScale 40=2 90=4 40=0.0004 40=0.12345 40=2 40=10\n");
}

// The drawing-scale window opens, as a Windows modeless dialog is shown, with the focus on its
// first tab stop, Apply Scale, so its focus description stands in 4042 from the start (the box
// was empty until the user moved the focus); moving the focus on changes it as before.
TEST(BrandingE2E, TheDrawingScaleWindowOpensWithItsFirstControlsDescription) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE"},
                              setup.loginAnswers("admin") + "window 4008\nshow\ncheck 4038\nshow\nclose\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto descriptions = [&run] {
    std::vector<std::string> shown;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
      if (line.find(" 4042 ") != std::string::npos) shown.push_back(line);
    return shown;
  }();
  ASSERT_EQ(descriptions.size(), 2u) << run.out;
  EXPECT_NE(descriptions[0].find("\"Applies the current drawing scale to all scaleable elements (i.e. text, blocks and "
                                 "custom linestyles).\""),
            std::string::npos)
      << descriptions[0];
  EXPECT_NE(descriptions[1].find("\"Applies the current allowable scale to all scaleable elements"), std::string::npos)
      << descriptions[1];
}

// A drawing branded with the primary scale 2 and the allowed scale 0.12345 (shown "0.123"):
// the quick check matches its text of the demo standard's "Notes" against 0.12345 as stored, so a
// text 0.12345 times the standard's height and linetype scale conforms, and one at 0.123 does
// not; the check matched against "0.123", the other way round.
TEST(BrandingE2E, TheChecksMatchTheAllowedScalesAsStored) {
  const struct {
    const char* height;
    const char* linetypeScale;
    const char* found;
  } cases[] = {{"0.308625", "0.12345", "1 of 1 conforming feature"}, {"0.3075", "0.123", "0 of 1 conforming feature"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.linetypeScale);
    const nwtest::DefaultSetup setup;
    const fs::path drawing = setup / "in/note.dxf";
    fs::create_directories(drawing.parent_path());
    const auto made = setup.python("make_note.py",
                                   std::string("import sys, ezdxf\ndoc = ezdxf.new('R2018')\ndoc.layers.add('NOTES')\n"
                                               "doc.styles.add('NOTES', font='txt.shx')\n"
                                               "doc.modelspace().add_text('Note', height=") +
                                       c.height + ", dxfattribs={'layer': 'NOTES', 'color': 5, 'style': 'NOTES', "
                                                  "'ltscale': " + c.linetypeScale + "})\ndoc.saveas(sys.argv[1])\n",
                                   {drawing.string()});
    ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
    const auto placed = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSBRAND", "--save-as",
                                    drawing.parent_path().string()},
                                   setup.loginAnswers("admin") +
                                       "window 4091\nclick 4191\nmsgbox yes \"Place a brand\"\nset 4175 \"2\"\n"
                                       "set 4197 \"0.12345\"\nclick 4154\nclick IDOK\n"
                                       "msgbox ok \"Replace the brand on the current drawing file.\"\n");
    ASSERT_EQ(placed.exitCode, 0) << placed.out << placed.err;
    ASSERT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=2 90=1 40=0.12345\n");
    const auto checked = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSQUICKCHECK"},
                                    setup.loginAnswers() + "window 4337\nshow\nclick IDOK\n");
    ASSERT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    EXPECT_NE(checked.out.find(c.found), std::string::npos) << checked.out;
  }
}

}  // namespace

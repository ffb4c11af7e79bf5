// Drawing brands as the administrator sees them from the default set-up: the brand information
// of a folder (QVSBRANDINFO) lists each drawing's brand as its file holds it, also for the drawing
// open in front of the user; the drawing-scale window stores only allowed scales that are scales.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

// Allowed scales typed in the drawing-scale window with an item that is no scale ("abc") are
// refused with a message and not stored (they were stored with a scale of 0 for it); a list of
// scales typed then is stored, with the drawing's scale 1 that the window adds to it.
TEST(BrandingE2E, AllowedScalesWithAnItemThatIsNoScaleAreRefusedAndNotStored) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                               drawing.parent_path().string()},
                              setup.loginAnswers("admin") + "window 4008\ncheck 4038\nset 4039 \"10,abc,20\"\n"
                                                            "click 4040\nmsgbox ok \"Invalid input for allowed scales\"\n"
                                                            "close\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "no KnDrawingScale in the named-objects dictionary\n");

  const auto again = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "QVSDRAWINGSCALE", "--save-as",
                                 drawing.parent_path().string()},
                                setup.loginAnswers("admin") + "window 4008\ncheck 4038\nset 4039 \"10, 20\"\n"
                                                              "click 4040\nclose\n");
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(nwtest::dxfNamedObject(drawing, "KnDrawingScale").out, "KnDrawingScale 40=0 90=3 40=1 40=10 40=20\n");
}

}  // namespace

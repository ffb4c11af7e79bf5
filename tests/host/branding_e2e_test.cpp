// Drawing brands as the administrator sees them from the default set-up: the brand information
// of a folder (QVSBRANDINFO) lists each drawing's brand as its file holds it, also for the drawing
// open in front of the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace

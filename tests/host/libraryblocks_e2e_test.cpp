// A feature's block loaded from its block library (QVSINSNAME, then QVSLOADBLOCKFROMLIBRARY),
// driven through nwhost from the default set-up: the block copied into the drawing keeps the
// library's texts as they are stored, brings the records its entities name (text styles, blocks
// of its inserts), and the saved drawing reads back, with ezdxf and with nwhost.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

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

}  // namespace

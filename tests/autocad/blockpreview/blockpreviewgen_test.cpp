// The live block picture: the viewing direction, fitting the view, the whole-drawing entry.
#include "autocad/blockpreview/blockpreviewgen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/afxwin.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/support/testenv.h"

namespace {

// Checks the choice of the viewing direction on plain boxes, then draws blocks of a small library
// into a window and inspects the camera and the pixels. Each box starts at the origin, so its far
// corner is also its size: (0, 3, 2) is thinnest in X and is seen from minus X. When extents tie,
// plan view wins if Z is among the smallest, and otherwise X goes before Y. The directions are
// exact axis vectors, which is why they are compared without a tolerance.
TEST(BlockViewDirection, LooksAlongTheSmallestExtent) {
  const struct {
    const char* what;
    AcGePoint3d max;
    AcGeVector3d direction;
  } cases[] = {
      {"flat in XY: plan view", {4, 2, 0}, {0, 0, 1}},
      {"flat in YZ: from minus X", {0, 3, 2}, {-1, 0, 0}},
      {"flat in XZ: from plus Y", {3, 0, 2}, {0, 1, 0}},
      {"a cube (ties): plan view", {1, 1, 1}, {0, 0, 1}},
      {"a line along X: plan view", {5, 0, 0}, {0, 0, 1}},
      {"a vertical line: from minus X", {0, 0, 5}, {-1, 0, 0}},
      {"a point: plan view", {0, 0, 0}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    const AcGeVector3d d = BlockViewDirection(AcDbExtents(AcGePoint3d(0, 0, 0), c.max));
    EXPECT_TRUE(d.x == c.direction.x && d.y == c.direction.y && d.z == c.direction.z) << c.what;
  }
}

// Takes the corner pixel as the background and counts the pixels that differ from it. This holds
// only while nothing is drawn in that corner.
int DrawnPixels(const nw::render::RgbImage& picture) {
  const std::uint32_t background = picture.pixel(0, 0);
  return static_cast<int>(std::count_if(picture.pixels().begin(), picture.pixels().end(),
                                        [&](std::uint32_t p) { return p != background; }));
}

TEST(AcadBlockPreviewGenerator, ShowsABlockFittedAndTheWholeDrawingForTheLibrarysTitle) {
  nwtest::TempDir dir;
  const auto file = blocktest::WriteLibrary(dir / "Pipes.dxf", {L"VALVE"});
  AcDbDatabase library(false, true);
  ASSERT_EQ(library.readDwgFile(file.wstring().c_str()), Acad::eOk);
  CStatic window;
  ASSERT_TRUE(window.Create(L"", WS_VISIBLE, RECT{0, 0, 72, 72}, nullptr, 4171));
  AcadBlockPreviewGenerator preview;
  // A missing window or a missing database is refused before anything is shown.
  EXPECT_FALSE(preview.ShowBlock(nullptr, &library, L"VALVE"));
  EXPECT_FALSE(preview.ShowBlock(window.GetSafeHwnd(), nullptr, L"VALVE"));

  ASSERT_TRUE(preview.ShowBlock(window.GetSafeHwnd(), &library, L"VALVE"));
  ASSERT_NE(preview.Camera(), nullptr);
  // The line runs from 0 to 1, so its middle is 0.5.
  EXPECT_NEAR(preview.Camera()->target.x, 0.5, 1e-9) << "centred on the one-unit line";
  EXPECT_EQ(preview.Picture().width(), 72);
  EXPECT_GT(DrawnPixels(preview.Picture()), 0);

  // The library's own name shows its model space (the circle of radius 2), twice in a row.
  for (int shown = 0; shown < 2; ++shown) {
    ASSERT_TRUE(preview.ShowBlock(window.GetSafeHwnd(), &library, L"pipes"));
    // The circle of radius 2 is 4 wide, and the view is fitted to exactly that. The second pass
    // shows that repeating the request does not shift or scale the view. The title matches in any
    // case.
    EXPECT_NEAR(preview.Camera()->fieldWidth, 4, 1e-6);
  }

  // A missing block leaves the view empty.
  ASSERT_TRUE(preview.ShowBlock(window.GetSafeHwnd(), &library, L"MISSING"));
  EXPECT_EQ(DrawnPixels(preview.Picture()), 0);
  // Called while the window still exists; afterwards there is no camera, so a pointer obtained
  // earlier must not be used.
  preview.ReleaseGraphics();
  EXPECT_EQ(preview.Camera(), nullptr);
  window.DestroyWindow();
}

}  // namespace

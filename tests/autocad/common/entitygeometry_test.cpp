// Entity geometry (extents, centres, corners, window fits, block records by name) and bitmaps
// loaded from files (scaled pictures, cursors).
#include <gtest/gtest.h>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/scaledbitmaps.h"
#include "platform/cad/render/bmpfile.h"
#include "platform/cad/render/pngfile.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/render/testdrawing.h"
#include "tests/support/testenv.h"

namespace {

// Decodes the path strictly as UTF-8. A path that does not decode becomes an empty string, which
// the bitmap loader refuses instead of opening a wrongly spelled file.
CString text(const std::filesystem::path& path) { return CString(nw::fromUtf8Strict(path.string()).value_or(L"")); }

TEST(EntityGeometry, ExtentsCentreAndCorners) {
  nwtest::TestDrawing drawing;
  AcGePoint3d lo, hi, centre;
  AcDbPoint point(AcGePoint3d(2, 3, 0));
  EXPECT_EQ(AcadGfxGetEntityExtents(&point, lo, hi), 0);  // a point has no area
  // The corner variant accepts the very point the extents function has just refused, so the two
  // cannot be swapped where a point may turn up.
  EXPECT_EQ(GetEntityExtentCorners(&point, lo, hi), 1);
  AcDbLine vertical(AcGePoint3d(1, 0, 0), AcGePoint3d(1, 10, 4));
  // Zero width along x alone does not get an entity refused: this line still spans 10 in y and 4
  // in z, and its centre lies halfway, at y 5 and z 2.
  ASSERT_EQ(AcadGfxGetEntityExtents(&vertical, lo, hi), 1);
  EXPECT_EQ(hi, AcGePoint3d(1, 10, 4));
  ASSERT_EQ(AcadGfxGetEntityCenter(&vertical, centre), 1);
  EXPECT_EQ(centre, AcGePoint3d(1, 5, 2));
  EXPECT_EQ(AcadGfxGetEntityCenter(&point, centre), 0);
  // An ellipse, which the database has no extents for, measures as drawn.
  AcDbEllipse ellipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5);
  // The major axis of 4 lies along x and the ratio 0.5 makes the minor one 2, so the box runs from
  // -4 to 4 in x and from -2 to 2 in y.
  ASSERT_EQ(AcadGfxGetEntityExtents(&ellipse, lo, hi), 1);
  EXPECT_NEAR(lo.x, -4, 1e-9);
  EXPECT_NEAR(hi.y, 2, 1e-6);

  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 2, 8));
  // The 7 is a marker: the line's own middle height would be 4, so finding 7 afterwards proves
  // that the call writes x and y only.
  AcGePoint3d mid(0, 0, 7);
  EXPECT_EQ(GetLineMidpoint(&line, mid), 1);
  EXPECT_EQ(mid, AcGePoint3d(2, 1, 7));  // z stays

  // One vertex is enough for a box, which then has equal corners. With no vertex there is nothing
  // to measure and the call returns 0.
  AcDbPolyline single;
  single.addVertexAt(0, AcGePoint2d(3, 4));
  ASSERT_EQ(GetPolylineBounds(&single, lo, hi), 1);
  EXPECT_EQ(lo, hi);
  EXPECT_EQ(lo.x, 3);
  AcDbPolyline none;
  EXPECT_EQ(GetPolylineBounds(&none, lo, hi), 0);

  AcDbText label(AcGePoint3d(1, 2, 0), L"ABCD", AcDbObjectId::kNull, 2.5);
  label.setWidthFactor(0.8);
  AcGePoint3d position, upper;
  // The width is reckoned per character as height times width factor: 2.5 * 0.8 * 4 = 8, so the
  // upper corner is at x 9. Its y is the position's 2 plus the height 2.5.
  ASSERT_EQ(GetTextCorners(&label, position, upper), 1);
  EXPECT_DOUBLE_EQ(upper.x, 1 + 2.5 * 0.8 * 4);
  EXPECT_DOUBLE_EQ(upper.y, 4.5);

  AcDbMText note;
  note.setLocation(AcGePoint3d(0, 10, 0));
  note.setContents(L"one");
  note.setTextHeight(1);
  note.setWidth(6);
  AcGePoint3d first, second;
  // The first corner is the location itself and the second lies at the set width of 6. The text
  // hangs down from its location, hence a second y below 10.
  ASSERT_EQ(GetMTextCorners(&note, first, second), 1);
  EXPECT_EQ(first, AcGePoint3d(0, 10, 0));
  EXPECT_NEAR(second.x, 6, 1e-9);
  EXPECT_LT(second.y, 10);
}

TEST(EntityGeometry, BlockRecordsByNameAndReferenceExtents) {
  nwtest::TestDrawing drawing;
  AcDbObjectId block = drawing.addBlock(L"Door", {new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 1, 0))});
  // The lookup ignores case and hands back an open record, here for reading, so the caller has to
  // close it. An unknown name or a null database gives null, with nothing to close.
  AcDbBlockTableRecord* record = AcadGfxOpenBlockRecord(drawing.database(), L"DOOR");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->objectId(), block);
  EXPECT_TRUE(record->isReadEnabled());
  record->close();
  EXPECT_FALSE(AcadGfxOpenBlockRecord(drawing.database(), L"Window"));
  EXPECT_FALSE(AcadGfxOpenBlockRecord(nullptr, L"Door"));

  auto* placed = new AcDbBlockReference(AcGePoint3d(10, 10, 0), block);
  // The block's line reaches (2, 1); scaled by 3 and placed at (10, 10), its far corner lands at
  // 10 + 6 = 16 and 10 + 3 = 13.
  placed->setScaleFactors(AcGeScale3d(3));
  AcDbObjectId referenceId = drawing.add(placed);
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, referenceId, AcDb::kForRead), Acad::eOk);
  AcGePoint3d lo, hi;
  EXPECT_EQ(GetBlockReferenceExtentCorners(reference, lo, hi), 1);
  reference->close();
  EXPECT_NEAR(hi.x, 16, 1e-9);
  EXPECT_NEAR(hi.y, 13, 1e-9);
}

TEST(WindowFits, ViewportAndViewRecord) {
  AcDbViewport viewport;
  viewport.setWidth(10);
  viewport.setHeight(10);
  // The window is 10 wide and has no height. In a square viewport that width calls for a height of
  // 10, which the factor of 1 doubles to 20.
  ASSERT_EQ(ZoomViewportToWindow(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), 1, &viewport, 0), 1);
  EXPECT_DOUBLE_EQ(viewport.viewHeight(), 20);
  EXPECT_EQ(viewport.viewCenter(), AcGePoint2d(5, 0));
  // A negative factor counts as 1; a minimum height wins over a flat window.
  ASSERT_EQ(ZoomViewportToWindow(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), -3, &viewport, 50), 1);
  EXPECT_DOUBLE_EQ(viewport.viewHeight(), 50);

  AcDbViewTableRecord view;
  view.setWidth(20);
  view.setHeight(10);
  // The view keeps its 2 to 1 shape. Here the window's height of 3 decides and the width becomes
  // 6; for the 40 by 3 window below the width decides and the height becomes 20.
  ASSERT_EQ(ZoomViewRecordToWindow(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 3, 0), 0, &view, 1), 1);
  EXPECT_DOUBLE_EQ(view.height(), 3);
  EXPECT_DOUBLE_EQ(view.width(), 6);
  EXPECT_EQ(view.centerPoint(), AcGePoint2d(2, 1.5));
  ASSERT_EQ(ZoomViewRecordToWindow(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 3, 0), 0, &view, 1), 1);
  EXPECT_DOUBLE_EQ(view.width(), 40);
  EXPECT_DOUBLE_EQ(view.height(), 20);
}

TEST(ZoomToEntity, GivesTheGrownWindow) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 4, 0));
  AcGePoint3d window[2];
  // The window grows about the line's centre (5, 2): factor 2 turns 10 by 4 into 20 by 8, so x is
  // 5 plus or minus 10 and y is 2 plus or minus 4.
  ASSERT_EQ(AcadGfxZoomToEntity(&line, 2, window), 1);
  EXPECT_EQ(window[0], AcGePoint3d(-5, -2, 0));
  EXPECT_EQ(window[1], AcGePoint3d(15, 6, 0));
  AcDbPoint point(AcGePoint3d(1, 1, 0));
  EXPECT_EQ(AcadGfxZoomToEntity(&point, 2, nullptr), 0);
}

TEST(ScaledBitmaps, LoadAtOwnOrWantedSize) {
  nwtest::TempDir dir;
  nw::render::RgbImage picture(4, 2, 0xFF0000FFu);
  ASSERT_TRUE(nw::render::writeBmp(picture, dir / "Icon.bmp"));
  ASSERT_TRUE(nw::render::writePng(picture, dir / "icon.png"));
  auto own = LoadScaledBitmap(text(dir / "Icon.bmp"), 0, 0);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->pixels(), picture.pixels());
  auto stretched = LoadScaledBitmap(text(dir / "icon.bmp"), 8, 6);  // found without case
  ASSERT_TRUE(stretched);
  EXPECT_EQ(stretched->width(), 8);
  // The last pixel of the 8 by 6 result shows that the stretched picture reaches the far corner.
  EXPECT_EQ(stretched->pixel(7, 5), 0xFF0000FFu);
  auto png = LoadScaledBitmap(text(dir / "icon.png"), 4, 2);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->pixels(), picture.pixels());
  EXPECT_FALSE(LoadScaledBitmap(text(dir / "missing.bmp"), 0, 0));
  EXPECT_FALSE(LoadScaledBitmap(L"", 0, 0));
  // This file exists but cannot be decoded, which has to end like an absent file: with an empty
  // result.
  nwtest::writeText(dir / "junk.bmp", "not a picture");
  EXPECT_FALSE(LoadScaledBitmap(text(dir / "junk.bmp"), 0, 0));
}

TEST(ScaledBitmaps, CursorWithCrossHair) {
  nwtest::TempDir dir;
  nw::render::RgbImage dark(32, 32, 0xFF000000u);
  dark.setPixel(20, 20, 0xFF00FF00u);
  ASSERT_TRUE(nw::render::writeBmp(dark, dir / "dark.bmp"));
  auto cursor = CreateCursorFromBitmapFile(text(dir / "dark.bmp"));
  ASSERT_TRUE(cursor);
  // The cross is centred on the hot spot (3, 3). Its arms reach 3 pixels to each tested side, so
  // (3, 0) and (6, 3) are white while (7, 3) already shows the background.
  EXPECT_EQ(cursor->hotSpotX, 3);
  EXPECT_EQ(cursor->hotSpotY, 3);
  EXPECT_EQ(cursor->image.pixel(3, 0), 0xFFFFFFFFu);   // the cross, opaque white
  EXPECT_EQ(cursor->image.pixel(6, 3), 0xFFFFFFFFu);
  EXPECT_EQ(cursor->image.pixel(7, 3) >> 24, 0u);       // the background colour is transparent
  EXPECT_EQ(cursor->image.pixel(20, 20), 0xFF00FF00u);  // other colours stay opaque

  nw::render::RgbImage light(32, 32, 0xFFFFFFFFu);
  ASSERT_TRUE(nw::render::writeBmp(light, dir / "light.bmp"));
  auto pale = CreateCursorFromBitmapFile(text(dir / "light.bmp"));
  ASSERT_TRUE(pale);
  EXPECT_EQ(pale->image.pixel(3, 3) >> 24, 0u);  // a white background hides the white cross
  EXPECT_FALSE(CreateCursorFromBitmapFile(text(dir / "none.bmp")));
}

}  // namespace

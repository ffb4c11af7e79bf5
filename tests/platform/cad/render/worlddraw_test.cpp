// Application entities drawing through subWorldDraw: their base class's look plus their own
// marks, in the sub-entity traits they set, placed as the block that holds them is.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/cad/acgi.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/render/offscreenview.h"
#include "tests/platform/cad/recordfixture.h"
#include "tests/platform/cad/render/pixelcheck.h"
#include "tests/platform/cad/render/testdrawing.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// A red line from (10,10) to (90,10) that adds a green mark straight up from its start, then
// one in its own colour index ByLayer (its layer "BLUE" is blue) from its end.
class MarkedLine : public AcDbLine {
 public:
  explicit MarkedLine(AcDbObjectId blueLayer) : AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(90, 10, 0)), blueLayer_(blueLayer) {
    setColorIndex(1);
  }

 protected:
  Adesk::Boolean subWorldDraw(AcGiWorldDraw* mode) const override {
    const Adesk::Boolean drawn = AcDbLine::subWorldDraw(mode);
    EXPECT_EQ(mode->subEntityTraits().color(), 1);  // the traits start as the entity's own
    mode->subEntityTraits().setColor(3);
    const AcGePoint3d up[] = {AcGePoint3d(10, 10, 0), AcGePoint3d(10, 50, 0)};
    mode->geometry().polyline(2, up);
    mode->subEntityTraits().setColor(256);
    mode->subEntityTraits().setLayer(blueLayer_);
    const AcGePoint3d end[] = {AcGePoint3d(90, 10, 0), AcGePoint3d(90, 50, 0)};
    mode->geometry().polyline(2, end);
    return drawn;
  }

 private:
  AcDbObjectId blueLayer_;
};

nw::render::RgbImage picture(AcDbObjectId id) {
  nw::render::OffscreenView view(200, 200);
  nw::render::ViewCamera camera;
  camera.target = AcGePoint3d(100, 100, 0);
  camera.position = camera.target + AcGeVector3d(0, 0, 1);
  camera.fieldWidth = camera.fieldHeight = 200;
  view.setCamera(camera);
  view.add(id);
  nw::render::RgbImage image(200, 200);
  EXPECT_TRUE(view.snapshot(image));
  return image;
}

// Pixel rows grow downward: world y = 200 - row.
void expectColumn(const nw::render::RgbImage& image, std::uint32_t rgb, double x, double fromY, double toY) {
  const nwtest::PixelBox box = nwtest::boxWhere(image, [rgb](std::uint32_t p) { return p == rgb; });
  ASSERT_FALSE(box.empty) << std::hex << rgb;
  EXPECT_NEAR(box.minX, x, 2);
  EXPECT_NEAR(box.maxX, x, 2);
  EXPECT_NEAR(box.maxY, 200 - fromY, 2);
  EXPECT_NEAR(box.minY, 200 - toY, 2);
}

TEST(WorldDraw, AnApplicationEntityAddsItsMarksToItsBaseLook) {
  nwtest::TestDrawing drawing;
  const AcDbObjectId blue = addLayer(*drawing.database(), L"BLUE", 5);
  const AcDbObjectId id = drawing.add(new MarkedLine(blue));
  const nw::render::RgbImage image = picture(id);
  const nwtest::PixelBox red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  EXPECT_NEAR(red.minX, 10, 2);
  EXPECT_NEAR(red.maxX, 90, 2);
  EXPECT_NEAR(red.minY, 190, 2);
  expectColumn(image, kGreen, 10, 10, 50);
  expectColumn(image, kBlue, 90, 10, 50);
}

TEST(WorldDraw, MarksInsideABlockArePlacedAsTheReferenceShowsThem) {
  nwtest::TestDrawing drawing;
  const AcDbObjectId blue = addLayer(*drawing.database(), L"BLUE", 5);
  const AcDbObjectId block = drawing.addBlock(L"MARKED", {new MarkedLine(blue)});
  const AcDbObjectId reference = drawing.add(new AcDbBlockReference(AcGePoint3d(50, 100, 0), block));
  const nw::render::RgbImage image = picture(reference);
  expectColumn(image, kGreen, 60, 110, 150);
  expectColumn(image, kBlue, 140, 110, 150);
}

}  // namespace

// The off-screen renderer: picture files, cameras, and decoded-pixel checks that line work,
// fills and text land where the entities are, in their colours and lineweights.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbdimblock.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/render/bmpfile.h"
#include "platform/cad/render/offscreenview.h"
#include "platform/cad/render/pngfile.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/render/pixelcheck.h"
#include "tests/platform/cad/render/testdrawing.h"
#include "tests/support/testenv.h"

namespace {

using nw::render::OffscreenView;
using nw::render::RgbImage;
using nw::render::ViewCamera;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;

std::filesystem::path scriptPath(const char* name) { return nwtest::sourceDir() / "tests/platform/cad/render" / name; }

// A plan camera over the world rectangle, exactly filling an image of the same aspect.
ViewCamera planCamera(double minX, double minY, double maxX, double maxY) {
  ViewCamera camera;
  camera.target = AcGePoint3d((minX + maxX) / 2, (minY + maxY) / 2, 0);
  camera.position = camera.target + AcGeVector3d(0, 0, 1);
  camera.fieldWidth = maxX - minX;
  camera.fieldHeight = maxY - minY;
  return camera;
}

using Drawing = nwtest::TestDrawing;

RgbImage snapshot(const std::vector<AcDbObjectId>& ids, const ViewCamera& camera, int width, int height,
                  std::uint32_t background = kBlack) {
  OffscreenView view(width, height);
  view.setBackground(background);
  view.setCamera(camera);
  for (AcDbObjectId id : ids) view.add(id);
  RgbImage image(width, height);
  EXPECT_TRUE(view.snapshot(image));
  return image;
}

TEST(PictureFiles, BmpRoundTripsAndDecodesIndependently) {
  RgbImage image(5, 3, 0xFF102030u);  // odd width: rows are padded
  image.setPixel(0, 0, 0xFFFF0000u);
  image.setPixel(4, 2, 0xFF00FF00u);
  image.setPixel(2, 1, 0xFF0000FFu);
  nwtest::TempDir dir;
  ASSERT_TRUE(nw::render::writeBmp(image, dir / "a.bmp"));
  auto back = nw::render::readBmp(dir / "a.bmp");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), image.pixels());
  auto run = nwtest::runPython(scriptPath("read_bmp.py"), {(dir / "a.bmp").string(), "0,0", "4,2", "2,1", "1,1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "5 3\nFF0000\n00FF00\n0000FF\n102030\n");

  std::string bytes = nw::render::encodeBmp(image);
  EXPECT_FALSE(nw::render::decodeBmp(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(nw::render::decodeBmp("GIF89a"));
  EXPECT_FALSE(nw::render::writeBmp(RgbImage(), dir / "empty.bmp"));
}

TEST(PictureFiles, PngRoundTripsThroughCairo) {
  RgbImage image(7, 4, 0xFFFFFFFFu);
  image.setPixel(6, 3, 0xFF123456u);
  nwtest::TempDir dir;
  ASSERT_TRUE(nw::render::writePng(image, dir / "a.png"));
  auto back = nw::render::readPng(dir / "a.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), image.pixels());
  EXPECT_FALSE(nw::render::readPng(dir / "missing.png"));
}

TEST(ViewCameraTest, PlanAndIsometricBases) {
  auto plan = nw::render::viewBasisOf(AcGeVector3d(0, 0, 1));
  EXPECT_TRUE(plan.right.isEqualTo(AcGeVector3d(1, 0, 0)));
  EXPECT_TRUE(plan.up.isEqualTo(AcGeVector3d(0, 1, 0)));
  auto iso = nw::render::viewBasisOf(AcGeVector3d(1, 1, 1));
  EXPECT_NEAR(iso.direction.length(), 1, 1e-12);
  EXPECT_NEAR(iso.right.dotProduct(iso.direction), 0, 1e-12);
  EXPECT_NEAR(iso.up.z, std::sqrt(2.0 / 3.0), 1e-12);  // z stays up on the picture

  nw::render::PixelMapping mapping(planCamera(0, 0, 100, 50), 200, 100);
  AcGePoint2d corner = mapping.toPixel(AcGePoint3d(0, 50, 0));
  EXPECT_NEAR(corner.x, 0, 1e-9);
  EXPECT_NEAR(corner.y, 0, 1e-9);
  EXPECT_NEAR(mapping.unitsPerPixel(), 0.5, 1e-12);
}

TEST(Renderer, LineWorkLandsInColourAndWeight) {
  Drawing drawing;
  auto* thin = new AcDbLine(AcGePoint3d(10, 10, 0), AcGePoint3d(90, 10, 0));
  thin->setColorIndex(1);
  auto* heavy = new AcDbLine(AcGePoint3d(10, 30, 0), AcGePoint3d(90, 30, 0));
  heavy->setColorIndex(3);
  heavy->setLineWeight(AcDb::kLnWt100);
  auto* circle = new AcDbCircle(AcGePoint3d(50, 70, 0), AcGeVector3d(0, 0, 1), 20);
  circle->setColorIndex(5);
  AcDbObjectId thinId = drawing.add(thin), heavyId = drawing.add(heavy), circleId = drawing.add(circle);
  ViewCamera camera = planCamera(0, 0, 100, 100);
  nw::render::PixelMapping mapping(camera, 200, 200);

  RgbImage image = snapshot({thinId, heavyId, circleId}, camera, 200, 200);
  // Line work is drawn without smoothing, so pixels hold the entities' exact colours.
  auto red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  auto green = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kGreen; });
  auto blue = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kBlue; });
  EXPECT_TRUE(nwtest::boxesAgree(red, nwtest::boxOfExtents(mapping, 10, 10, 90, 10), 2));
  EXPECT_TRUE(nwtest::boxesAgree(blue, nwtest::boxOfExtents(mapping, 30, 50, 70, 90), 2));
  EXPECT_LE(red.height(), 1);  // the default weight is one pixel
  EXPECT_GE(green.height(), 3);  // 1.00 mm is four pixels
  EXPECT_LE(green.height(), 5);

  // The same entities on a white background: index 7 draws black there, white on black.
  auto* plain = new AcDbLine(AcGePoint3d(10, 50, 0), AcGePoint3d(90, 50, 0));
  plain->setColorIndex(7);
  AcDbObjectId plainId = drawing.add(plain);
  EXPECT_GT(nwtest::countWhere(snapshot({plainId}, camera, 200, 200, kWhite), [](auto p) { return p == kBlack; }), 100);
  EXPECT_GT(nwtest::countWhere(snapshot({plainId}, camera, 200, 200, kBlack), [](auto p) { return p == kWhite; }), 100);
}

TEST(Renderer, LinetypeDashesAndTheirScale) {
  Drawing drawing;
  {
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(acdbOpenObject(table, drawing.database()->linetypeTableId(), AcDb::kForWrite), Acad::eOk);
    auto* dashed = new AcDbLinetypeTableRecord;
    dashed->setName(L"DASHED2");
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 2);
    dashed->setDashLengthAt(1, -1);
    dashed->setPatternLength(3);
    ASSERT_EQ(table->add(dashed), Acad::eOk);
    dashed->close();
    table->close();
  }
  auto* coarse = new AcDbLine(AcGePoint3d(5, 50, 0), AcGePoint3d(95, 50, 0));
  coarse->setLinetype(L"DASHED2");
  auto* fine = new AcDbLine(AcGePoint3d(5, 20, 0), AcGePoint3d(95, 20, 0));
  fine->setLinetype(L"DASHED2");
  fine->setLinetypeScale(0.1);
  AcDbObjectId coarseId = drawing.add(coarse), fineId = drawing.add(fine);
  ViewCamera camera = planCamera(0, 0, 100, 100);
  // Dashes along the line: runs of white in the rows next to it (a one-pixel line on a pixel
  // border lands in one of them).
  auto runsAlong = [](const RgbImage& image, int row) {
    int most = 0;
    for (int y : {row - 1, row}) {
      int runs = 0;
      for (int x = 1; x < image.width(); ++x)
        runs += (image.pixel(x, y) & 0xFFFFFF) == kWhite && (image.pixel(x - 1, y) & 0xFFFFFF) != kWhite;
      most = std::max(most, runs);
    }
    return most;
  };
  RgbImage image = snapshot({coarseId, fineId}, camera, 200, 200);
  EXPECT_NEAR(runsAlong(image, 100), 30, 1);  // 90 units of 2-on 1-off
  EXPECT_EQ(runsAlong(image, 160), 1);        // a pattern finer than three pixels draws whole
}

// A linetype whose gaps carry a text draws the text along the line at each repeat, upright to
// the line and lifted by its offset.
TEST(Renderer, LinetypeTextsRideAlongTheLine) {
  Drawing drawing;
  {
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(acdbOpenObject(table, drawing.database()->linetypeTableId(), AcDb::kForWrite), Acad::eOk);
    auto* gas = new AcDbLinetypeTableRecord;
    gas->setName(L"GAS2");
    gas->setNumDashes(3);
    gas->setDashLengthAt(0, 20);
    gas->setDashLengthAt(1, -12);
    gas->setDashLengthAt(2, -3);
    gas->setPatternLength(35);
    ASSERT_EQ(gas->setTextAt(1, L"GAS"), Acad::eOk);
    ASSERT_EQ(gas->setShapeStyleAt(1, drawing.database()->textstyle()), Acad::eOk);
    ASSERT_EQ(gas->setShapeScaleAt(1, 6), Acad::eOk);
    ASSERT_EQ(gas->setShapeOffsetAt(1, AcGeVector2d(1, -3)), Acad::eOk);
    ASSERT_EQ(table->add(gas), Acad::eOk);
    gas->close();
    table->close();
  }
  auto* horizontal = new AcDbLine(AcGePoint3d(0, 50, 0), AcGePoint3d(105, 50, 0));
  horizontal->setLinetype(L"GAS2");
  horizontal->setColorIndex(1);
  const AcDbObjectId id = drawing.add(horizontal);
  RgbImage image = snapshot({id}, planCamera(0, 0, 105, 105), 210, 210);
  // The line lies on pixel row 110; the words (cap height 6, lowered by 3) span 3 units above
  // and below it. Text cores keep the pure colour.
  auto red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  EXPECT_NEAR(red.minY, 110 - 6, 2);
  EXPECT_NEAR(red.maxY, 110 + 6, 2);
  int wordColumns = 0;
  for (int x = 0; x < 210; ++x) {
    bool off = false;
    for (int y = 103; y < 108; ++y) off = off || (image.pixel(x, y) & 0xFFFFFF) == kRed;
    wordColumns += off ? 1 : 0;
  }
  EXPECT_GT(wordColumns, 20);  // two and a half words' strokes, not the dash between them
  EXPECT_LT(wordColumns, 80);
}

TEST(Renderer, PolylineWidthsBulgesAndSolidHatchFill) {
  Drawing drawing;
  auto* wide = new AcDbPolyline;
  wide->addVertexAt(0, AcGePoint2d(10, 80), 0, 6, 6);
  wide->addVertexAt(1, AcGePoint2d(90, 80), 0, 6, 6);
  wide->setColorIndex(1);
  auto* arc = new AcDbPolyline;  // clockwise from (10,40) to (50,40): a half circle over the top
  arc->addVertexAt(0, AcGePoint2d(10, 40), -1);
  arc->addVertexAt(1, AcGePoint2d(50, 40));
  arc->setColorIndex(3);
  AcDbObjectId wideId = drawing.add(wide), arcId = drawing.add(arc);
  ViewCamera camera = planCamera(0, 0, 100, 100);
  nw::render::PixelMapping mapping(camera, 200, 200);
  RgbImage image = snapshot({wideId, arcId}, camera, 200, 200);
  auto band = nwtest::boxWhere(image, [](auto p) { return p == kRed; });
  EXPECT_TRUE(nwtest::boxesAgree(band, nwtest::boxOfExtents(mapping, 10, 77, 90, 83), 2));
  auto bulge = nwtest::boxWhere(image, [](auto p) { return p == kGreen; });
  EXPECT_TRUE(nwtest::boxesAgree(bulge, nwtest::boxOfExtents(mapping, 10, 40, 50, 60), 2));
}

TEST(Renderer, TextIsPlacedRotatedAndScaled) {
  Drawing drawing;
  auto* flat = new AcDbText(AcGePoint3d(10, 10, 0), L"HELLO", AcDbObjectId::kNull, 10, 0);
  auto* upright = new AcDbText(AcGePoint3d(90, 20, 0), L"HELLO", AcDbObjectId::kNull, 10, M_PI / 2);
  AcDbObjectId flatId = drawing.add(flat), uprightId = drawing.add(upright);
  ViewCamera camera = planCamera(0, 0, 100, 100);
  nw::render::PixelMapping mapping(camera, 400, 400);
  auto box = nwtest::boxOfNonBackground(snapshot({flatId}, camera, 400, 400), kBlack);
  ASSERT_FALSE(box.empty);
  // Capital letters stand on the baseline and reach the text height.
  AcGePoint2d baseline = mapping.toPixel(AcGePoint3d(10, 10, 0)), top = mapping.toPixel(AcGePoint3d(10, 20, 0));
  EXPECT_NEAR(box.maxY, baseline.y, 2);
  EXPECT_NEAR(box.minY, top.y, 2);
  // The first letter starts after its side bearing (a tenth of the font size).
  EXPECT_GE(box.minX, baseline.x);
  EXPECT_LE(box.minX, baseline.x + 8);
  EXPECT_GT(box.width(), 3 * box.height());  // five letters of about 0.7 height each

  auto turned = nwtest::boxOfNonBackground(snapshot({uprightId}, camera, 400, 400), kBlack);
  EXPECT_GT(turned.height(), 3 * turned.width());
  AcGePoint2d anchor = mapping.toPixel(AcGePoint3d(90, 20, 0));
  EXPECT_LE(turned.maxY, anchor.y);  // the text runs upwards from its position
  EXPECT_GE(turned.maxY, anchor.y - 8);
  EXPECT_NEAR(turned.maxX, anchor.x, 2);   // letters stand left of the rotated baseline
}

TEST(Renderer, BlockReferencesNestWithByBlockColourAndAttributes) {
  Drawing drawing;
  auto* square = new AcDbPolyline;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) square->addVertexAt(square->numVerts(), AcGePoint2d(x, y));
  square->setClosed(true);
  AcCmColor byBlock;
  byBlock.setColorMethod(AcCm::kByBlock);
  square->setColor(byBlock);
  AcDbObjectId inner = drawing.addBlock(L"INNER", {square});
  auto* nested = new AcDbBlockReference(AcGePoint3d(5, 5, 0), inner);
  nested->setColor(byBlock);
  AcDbObjectId outer = drawing.addBlock(L"OUTER", {nested});
  auto* reference = new AcDbBlockReference(AcGePoint3d(20, 30, 0), outer);
  reference->setScaleFactors(AcGeScale3d(2, 2, 1));
  reference->setColorIndex(1);
  AcDbObjectId referenceId = drawing.add(reference);
  {
    AcDbBlockReference* open = nullptr;
    ASSERT_EQ(acdbOpenObject(open, referenceId, AcDb::kForWrite), Acad::eOk);
    auto* attribute = new AcDbAttribute;
    attribute->setPosition(AcGePoint3d(20, 80, 0));
    attribute->setHeight(5);
    attribute->setTextString(L"TAG");
    attribute->setTag(L"T");
    attribute->setColorIndex(5);
    ASSERT_EQ(open->appendAttribute(attribute), Acad::eOk);
    attribute->close();
    open->close();
  }
  ViewCamera camera = planCamera(0, 0, 100, 100);
  nw::render::PixelMapping mapping(camera, 200, 200);
  RgbImage image = snapshot({referenceId}, camera, 200, 200);
  // The square lands at 20 + 2 * (5..15), 30 + 2 * (5..15), red through two ByBlock levels.
  EXPECT_TRUE(nwtest::boxesAgree(nwtest::boxWhere(image, [](auto p) { return p == kRed; }),
                                 nwtest::boxOfExtents(mapping, 30, 40, 50, 60), 2));
  auto attribute = nwtest::boxWhere(image, [](auto p) { return (p & 0xFF) > 128 && (p >> 16) < 100; });
  ASSERT_FALSE(attribute.empty);
  EXPECT_NEAR(attribute.maxY, mapping.toPixel(AcGePoint3d(20, 80, 0)).y, 2);

  AcDbExtents extents = nw::render::drawnExtents(referenceId);
  EXPECT_NEAR(extents.minPoint().x, 20, 1e-9);  // the attribute's left edge
  EXPECT_NEAR(extents.maxPoint().y, 85, 0.5);
}

TEST(Renderer, ABlocksDrawOrderDecidesWhatCovers) {
  Drawing drawing;
  auto square = [](double x, int colour) {
    auto* solid = new AcDbSolid(AcGePoint3d(x, 0, 0), AcGePoint3d(x + 10, 0, 0), AcGePoint3d(x, 10, 0), AcGePoint3d(x + 10, 10, 0));
    solid->setColorIndex(static_cast<Adesk::UInt16>(colour));
    return solid;
  };
  AcDbObjectId first = drawing.add(square(0, 1));
  drawing.add(square(5, 3));
  ViewCamera camera = planCamera(0, 0, 15, 10);
  auto middle = [&] { return snapshot({drawing.database()->modelSpaceId()}, camera, 150, 100).pixel(75, 50) & 0xFFFFFF; };
  EXPECT_EQ(middle(), kGreen);  // drawn later, on top
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, drawing.database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId tableId;
  ASSERT_EQ(space->getSortentsTable(tableId, true), Acad::eOk);
  space->close();
  AcDbSortentsTable* table = nullptr;
  ASSERT_EQ(acdbOpenObject(table, tableId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(table->moveToTop({first}), Acad::eOk);
  table->close();
  EXPECT_EQ(middle(), kRed);
}

TEST(Renderer, AnUnreadableDrawableFailsTheSnapshot) {
  Drawing drawing;
  AcDbObjectId id = drawing.add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  AcDbEntity* held = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(held, id, AcDb::kForWrite), Acad::eOk);
  OffscreenView view(10, 10);
  view.add(id);
  RgbImage image(10, 10);
  EXPECT_FALSE(view.snapshot(image));
  held->close();
  EXPECT_TRUE(view.snapshot(image));
  RgbImage wrongSize(11, 10);
  EXPECT_FALSE(view.snapshot(wrongSize));
}

// Each model-space entity of a drawing, drawn alone, lands where ezdxf says it is; the whole
// space drawn as one object covers them all.
void checkEntitiesLandWhereEzdxfSays(const std::filesystem::path& file, double lineTolerance, double textTolerance) {
  auto run = nwtest::runPython(scriptPath("entity_extents.py"), {file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto database = std::make_unique<AcDbDatabase>(false, true);
  ASSERT_EQ(database->readDwgFile(file.wstring().c_str()), Acad::eOk) << database->nwLastError();

  struct Reference {
    std::string type;
    double minX, minY, maxX, maxY;
  };
  std::map<std::string, Reference> references;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  std::istringstream lines(run.out);
  std::string handle;
  Reference r;
  while (lines >> handle >> r.type >> r.minX >> r.minY >> r.maxX >> r.maxY) {
    references[handle] = r;
    minX = std::min(minX, r.minX), minY = std::min(minY, r.minY), maxX = std::max(maxX, r.maxX), maxY = std::max(maxY, r.maxY);
  }
  ASSERT_FALSE(references.empty());
  const int size = 800;
  double side = std::max(maxX - minX, maxY - minY) * 1.1;
  ViewCamera camera = planCamera((minX + maxX - side) / 2, (minY + maxY - side) / 2, (minX + maxX + side) / 2,
                                 (minY + maxY + side) / 2);
  nw::render::PixelMapping mapping(camera, size, size);

  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  auto ids = space->nwEntityIds();
  space->close();
  int checked = 0;
  for (AcDbObjectId id : ids) {
    auto found = references.find(nw::toUtf8(id.handle().text()));
    if (found == references.end()) continue;
    const Reference& ref = found->second;
    // Texts are measured by two different font models (ezdxf estimates glyph widths), so their
    // boxes may differ in length by a fraction of their size; placement and height agree.
    bool isText = ref.type == "TEXT" || ref.type == "MTEXT" || ref.type == "INSERT";
    auto actual = nwtest::boxOfNonBackground(snapshot({id}, camera, size, size), kBlack);
    auto expected = nwtest::boxOfExtents(mapping, ref.minX, ref.minY, ref.maxX, ref.maxY);
    double tolerance = isText ? std::max(textTolerance, 0.2 * std::max(expected.width(), expected.height())) : lineTolerance;
    EXPECT_TRUE(nwtest::boxesAgree(actual, expected, tolerance))
        << file.filename() << " " << found->first << " " << ref.type << ": drawn " << actual.minX << "," << actual.minY
        << " - " << actual.maxX << "," << actual.maxY << ", expected " << expected.minX << "," << expected.minY << " - "
        << expected.maxX << "," << expected.maxY;
    ++checked;
  }
  EXPECT_EQ(checked, static_cast<int>(references.size()));

  auto whole = nwtest::boxOfNonBackground(snapshot({database->modelSpaceId()}, camera, size, size), kBlack);
  EXPECT_TRUE(nwtest::boxesAgree(whole, nwtest::boxOfExtents(mapping, minX, minY, maxX, maxY), textTolerance * 2));
}

struct CorpusCase {
  const char* file;
  double lineTolerance;  // pixels, for geometry
  double textTolerance;  // for texts, whose fonts differ between the two measurers
};

class CorpusPictures : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusPictures, EntitiesLandWhereTheirExtentsAre) {
  checkEntitiesLandWhereEzdxfSays(nwtest::corpusDir() / GetParam().file, GetParam().lineTolerance, GetParam().textTolerance);
}

TEST(Renderer, PatternAndEdgeBoundaryHatches) {
  nwtest::TempDir dir;
  auto made = nwtest::runPython(scriptPath("make_hatches.py"), {(dir / "hatches.dxf").string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  checkEntitiesLandWhereEzdxfSays(dir / "hatches.dxf", 3, 6);

  // The pattern hatch is lines at 45 degrees, not a fill: along a row, red and black alternate.
  auto database = std::make_unique<AcDbDatabase>(false, true);
  ASSERT_EQ(database->readDwgFile((dir / "hatches.dxf").wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId pattern = space->nwEntityIds().front();
  space->close();
  RgbImage image = snapshot({pattern}, planCamera(0, 0, 10, 10), 100, 100);
  double covered = nwtest::countWhere(image, [](auto p) { return p == kRed; }) / 10000.0;
  EXPECT_GT(covered, 0.05);
  EXPECT_LT(covered, 0.5);
  int changes = 0;
  for (int x = 1; x < 100; ++x) changes += (image.pixel(x, 50) == image.pixel(x - 1, 50)) ? 0 : 1;
  // ANSI31 at scale 0.5: lines 1.5875 apart, so 2.245 apart along a row: 4 or 5 lines crossed.
  EXPECT_GE(changes, 8);
  EXPECT_LE(changes, 10);
}

// Multileaders draw their lines, arrowheads and content; a block content lands at its position.
TEST(Renderer, MultileaderLinesArrowsAndContent) {
  Drawing drawing;
  auto* square = new AcDbPolyline;
  square->addVertexAt(0, AcGePoint2d(-2, -2));
  square->addVertexAt(1, AcGePoint2d(2, -2));
  square->addVertexAt(2, AcGePoint2d(2, 2));
  square->addVertexAt(3, AcGePoint2d(-2, 2));
  square->setClosed(true);
  square->setColorIndex(3);
  const AcDbObjectId tag = drawing.addBlock(L"TAG", {square});
  auto* leader = new AcDbMLeader;
  leader->setColorIndex(1);
  int line = 0;
  ASSERT_EQ(leader->addLeaderLine(AcGePoint3d(10, 10, 0), line), Acad::eOk);
  ASSERT_EQ(leader->addLastVertex(line, AcGePoint3d(60, 60, 0)), Acad::eOk);
  ASSERT_EQ(leader->setArrowSize(10), Acad::eOk);
  ASSERT_EQ(leader->setEnableDogleg(false), Acad::eOk);
  ASSERT_EQ(leader->setBlockContentId(tag), Acad::eOk);
  ASSERT_EQ(leader->setBlockPosition(AcGePoint3d(80, 80, 0)), Acad::eOk);
  const AcDbObjectId id = drawing.add(leader);
  ViewCamera camera = planCamera(0, 0, 100, 100);
  nw::render::PixelMapping mapping(camera, 200, 200);
  RgbImage image = snapshot({id}, camera, 200, 200);
  auto red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  EXPECT_TRUE(nwtest::boxesAgree(red, nwtest::boxOfExtents(mapping, 10, 10, 60, 60), 2));
  // The arrowhead is a filled triangle, far more pixels at the tip than a line has.
  int tip = 0;
  for (int y = 158; y < 183; ++y)
    for (int x = 18; x < 42; ++x) tip += (image.pixel(x, y) & 0xFFFFFF) == kRed ? 1 : 0;
  EXPECT_GT(tip, 45);  // a one-pixel line crosses this corner in about 24 pixels
  auto green = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kGreen; });
  EXPECT_TRUE(nwtest::boxesAgree(green, nwtest::boxOfExtents(mapping, 78, 78, 82, 82), 2));
}

// Solid primitives draw their wire; rays and xlines cross the whole view from their base; a
// point shows as a pixel.
// An arc-length dimension is drawn through its picture block, in the dimension's colour.
TEST(Renderer, ArcDimensionIsDrawnThroughItsBlock) {
  Drawing drawing;
  AcDbDatabase& db = *drawing.database();
  const AcGePoint3d center(0, 0, 0), first(10, 0, 0), second(0, 10, 0);
  const AcGePoint3d arcPoint(12 * std::sqrt(0.5), 12 * std::sqrt(0.5), 0);
  auto* dimension = new AcDbArcDimension(center, first, second, arcPoint);
  ASSERT_EQ(dimension->nwSetDimensionBlock(
                nw::cad::makeArcLengthDimensionBlock(db, db.dimstyle(), center, first, second, arcPoint, 0, L"15.71")),
            Acad::eOk);
  dimension->setColorIndex(1);
  const AcDbObjectId id = drawing.add(dimension);
  ViewCamera camera = planCamera(-4, -4, 16, 16);
  nw::render::PixelMapping mapping(camera, 200, 200);
  RgbImage image = snapshot({id}, camera, 200, 200);
  // The extension lines run from the arc's ends out to the dimension arc, just past it.
  auto red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  EXPECT_TRUE(nwtest::boxesAgree(red, nwtest::boxOfExtents(mapping, 0, 0, 12.18, 12.18), 3));
  const AcGePoint2d middle = mapping.toPixel(arcPoint);
  const int x = static_cast<int>(std::lround(middle.x)), y = static_cast<int>(std::lround(middle.y));
  int onArc = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) onArc += (image.pixel(x + dx, y + dy) & 0xFFFFFF) == kRed ? 1 : 0;
  EXPECT_GT(onArc, 0);
}

TEST(Renderer, SolidWireAndInfiniteLines) {
  Drawing drawing;
  auto* box = new AcDb3dSolid;
  ASSERT_EQ(box->createBox(40, 20, 10), Acad::eOk);
  box->setColorIndex(1);
  auto* ray = new AcDbRay;
  ray->setBasePoint(AcGePoint3d(0, 30, 0));
  ray->setUnitDir(AcGeVector3d(1, 0, 0));
  ray->setColorIndex(3);
  auto* xline = new AcDbXline;
  xline->setBasePoint(AcGePoint3d(0, -30, 0));
  xline->setUnitDir(AcGeVector3d(2, 0, 0));
  xline->setColorIndex(5);
  auto* point = new AcDbPoint(AcGePoint3d(-40, 40, 0));
  point->setColorIndex(2);
  const AcDbObjectId boxId = drawing.add(box), rayId = drawing.add(ray), xlineId = drawing.add(xline), pointId = drawing.add(point);
  ViewCamera camera = planCamera(-50, -50, 50, 50);
  nw::render::PixelMapping mapping(camera, 200, 200);
  RgbImage image = snapshot({boxId, rayId, xlineId, pointId}, camera, 200, 200);
  // A point of the default weight is one whole pixel, wherever its centre falls.
  EXPECT_EQ(nwtest::countWhere(image, [](std::uint32_t p) { return p == 0xFFFF00; }), 1);
  auto red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  EXPECT_TRUE(nwtest::boxesAgree(red, nwtest::boxOfExtents(mapping, -20, -10, 20, 10), 2));
  auto green = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kGreen; });
  EXPECT_TRUE(nwtest::boxesAgree(green, nwtest::boxOfExtents(mapping, 0, 30, 50, 30), 2));
  auto blue = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kBlue; });
  EXPECT_TRUE(nwtest::boxesAgree(blue, nwtest::boxOfExtents(mapping, -50, -30, 50, -30), 2));
  // Measured, a ray is its base point: fitting a view to it does not run off to infinity.
  const AcDbExtents rayExtents = nw::render::drawnExtents(rayId);
  EXPECT_EQ(rayExtents.maxPoint(), AcGePoint3d(0, 30, 0));
}

// A layout's viewport frames the model seen through it at its scale, clipped to the frame,
// without the layers frozen in it.
TEST(Renderer, ViewportShowsTheModelClippedToItsFrame) {
  Drawing drawing;
  AcDbDatabase& db = *drawing.database();
  auto* inside = new AcDbCircle(AcGePoint3d(100, 100, 0), AcGeVector3d(0, 0, 1), 50);
  inside->setColorIndex(1);
  auto* outside = new AcDbLine(AcGePoint3d(-1000, 500, 0), AcGePoint3d(1000, 500, 0));
  outside->setColorIndex(3);
  AcDbObjectId hiddenLayer;
  {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(L"HIDDEN HERE");
    ASSERT_EQ(layers->add(hiddenLayer, layer), Acad::eOk);
    layer->close();
    layers->close();
  }
  auto* frozen = new AcDbCircle(AcGePoint3d(100, 100, 0), AcGeVector3d(0, 0, 1), 20);
  frozen->setLayer(hiddenLayer);
  frozen->setColorIndex(2);
  drawing.add(inside);
  drawing.add(outside);
  drawing.add(frozen);
  AcDbBlockTableRecord* paper = nullptr;
  ASSERT_EQ(acdbOpenObject(paper, db.paperSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* viewport = new AcDbViewport;
  viewport->setCenterPoint(AcGePoint3d(50, 50, 0));
  viewport->setWidth(60);
  viewport->setHeight(60);
  viewport->setViewCenter(AcGePoint2d(100, 100));
  viewport->setViewHeight(300);  // 1:5
  viewport->setColorIndex(5);
  ASSERT_EQ(paper->appendAcDbEntity(viewport), Acad::eOk);
  ASSERT_EQ(viewport->freezeLayersInViewport(AcDbObjectIdArray{hiddenLayer}), Acad::eOk);
  viewport->close();
  paper->close();
  ViewCamera camera = planCamera(0, 0, 100, 100);
  nw::render::PixelMapping mapping(camera, 200, 200);
  RgbImage image = snapshot({db.paperSpaceId()}, camera, 200, 200);
  auto red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  EXPECT_TRUE(nwtest::boxesAgree(red, nwtest::boxOfExtents(mapping, 40, 40, 60, 60), 2));
  auto blue = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kBlue; });
  EXPECT_TRUE(nwtest::boxesAgree(blue, nwtest::boxOfExtents(mapping, 20, 20, 80, 80), 2));
  // The model line lies 80 paper units above the view's centre: outside the frame. The
  // yellow circle's layer is frozen in this viewport.
  EXPECT_EQ(nwtest::countWhere(image, [](std::uint32_t p) { return p == kGreen; }), 0);
  EXPECT_EQ(nwtest::countWhere(image, [](std::uint32_t p) { return p == 0xFFFF00; }), 0);
  EXPECT_GT(nwtest::countWhere(snapshot({db.modelSpaceId()}, planCamera(50, 50, 150, 150), 200, 200),
                               [](std::uint32_t p) { return p == 0xFFFF00; }),
            50);  // drawn in the model itself
}

// The corpus layout: each viewport leaves out the layer frozen in it (red Layer1, green Layer2).
TEST(Renderer, CorpusViewportsLeaveOutTheirFrozenLayers) {
  auto database = std::make_unique<AcDbDatabase>(false, true);
  const std::filesystem::path file = nwtest::corpusDir() / "viewport_frozen_layers.dxf";
  ASSERT_EQ(database->readDwgFile(file.wstring().c_str()), Acad::eOk);
  struct Case {
    const wchar_t* handle;
    bool red, green;
  } cases[] = {{L"B1", true, true}, {L"B8", false, true}, {L"BB", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(nw::toUtf8(c.handle));
    AcDbObjectId id;
    ASSERT_EQ(database->getAcDbObjectId(id, false, AcDbHandle(c.handle)), Acad::eOk);
    const AcDbExtents frame = nw::render::drawnExtents(id);
    ASSERT_FALSE(frame.isEmpty());
    const RgbImage image = snapshot({database->paperSpaceId()},
                                    planCamera(frame.minPoint().x, frame.minPoint().y, frame.maxPoint().x, frame.maxPoint().y), 300, 200);
    EXPECT_EQ(nwtest::countWhere(image, [](std::uint32_t p) { return p == kRed; }) > 0, c.red);
    EXPECT_EQ(nwtest::countWhere(image, [](std::uint32_t p) { return p == kGreen; }) > 0, c.green);
  }
}

// A wipeout hides what is drawn under it with the background; the corpus door keeps its
// frame lines outside the masked area.
TEST(Renderer, WipeoutMasksWhatLiesUnder) {
  auto database = std::make_unique<AcDbDatabase>(false, true);
  const std::filesystem::path file = nwtest::corpusDir() / "wipeout_door.dxf";
  ASSERT_EQ(database->readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId wipeoutId;
  for (AcDbObjectId id : space->nwEntityIds()) {
    AcDbWipeout* wipeout = nullptr;
    if (acdbOpenObject(wipeout, id, AcDb::kForRead) != Acad::eOk) continue;
    wipeoutId = id;
    wipeout->close();
  }
  space->close();
  ASSERT_FALSE(wipeoutId.isNull());
  const AcDbExtents area = nw::render::drawnExtents(wipeoutId);
  ASSERT_FALSE(area.isEmpty());
  const AcGePoint3d lo = area.minPoint(), hi = area.maxPoint();
  // A red fill under the wipeout: only its part outside the mask stays red.
  Drawing under;
  auto* hatchLine = new AcDbLine(AcGePoint3d(lo.x, (lo.y + hi.y) / 2, 0), AcGePoint3d(hi.x, (lo.y + hi.y) / 2, 0));
  hatchLine->setColorIndex(1);
  const AcDbObjectId lineId = under.add(hatchLine);
  ViewCamera camera = planCamera(lo.x, lo.y, hi.x, hi.y);
  const RgbImage bare = snapshot({lineId}, camera, 100, 100);
  EXPECT_GT(nwtest::countWhere(bare, [](std::uint32_t p) { return p == kRed; }), 50);
  const RgbImage masked = snapshot({lineId, wipeoutId}, camera, 100, 100);
  EXPECT_LT(nwtest::countWhere(masked, [](std::uint32_t p) { return p == kRed; }), 10);
  // The drawing shows wipeout frames: the masked area is outlined.
  EXPECT_GT(nwtest::countWhere(masked, [](std::uint32_t p) { return p != kBlack && p != kRed; }), 100);
}

// Inline codes of multiline text: a coloured group keeps its colour, a relative height makes
// its line taller, and an underline runs under its text.
TEST(Renderer, MultilineTextInlineColourHeightAndUnderline) {
  Drawing drawing;
  auto* text = new AcDbMText;
  text->setContents(L"{\\C1;RED} x\\P{\\H3x;\\C3;TALL}\\P{\\L\\C5;LINE}");
  text->setLocation(AcGePoint3d(10, 90, 0));
  text->setTextHeight(5);
  text->setColorIndex(7);
  const AcDbObjectId id = drawing.add(text);
  ViewCamera camera = planCamera(0, 0, 100, 100);
  nw::render::PixelMapping mapping(camera, 200, 200);
  RgbImage image = snapshot({id}, camera, 200, 200);
  // Text is smoothed: look for the pure colours its glyph cores keep.
  auto red = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kRed; });
  auto green = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kGreen; });
  auto blue = nwtest::boxWhere(image, [](std::uint32_t p) { return p == kBlue; });
  ASSERT_FALSE(red.empty);
  ASSERT_FALSE(green.empty);
  ASSERT_FALSE(blue.empty);
  EXPECT_NEAR(red.height(), 10, 2);     // 5 units at two pixels a unit
  EXPECT_NEAR(green.height(), 30, 3);   // three times as high
  EXPECT_GT(green.minY, red.maxY);       // the second line stands below the first
  EXPECT_GT(blue.minY, green.maxY);
  // The underline spans the whole word in one pixel row below it.
  int underline = 0;
  for (int x = 0; x < 200; ++x) underline += (image.pixel(x, static_cast<int>(blue.maxY)) & 0xFFFFFF) == kBlue ? 1 : 0;
  EXPECT_GT(underline, 0.8 * blue.width());
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusPictures,
                         ::testing::Values(CorpusCase{"colors.dxf", 3, 6}, CorpusCase{"text_alignments.dxf", 3, 6},
                                           CorpusCase{"hatches_1.dxf", 3, 6},
                                           CorpusCase{"clockwise_arcs_hatch.dxf", 3, 6}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST(Renderer, HatchesFillTheirBoundaries) {
  auto database = std::make_unique<AcDbDatabase>(false, true);
  std::filesystem::path file = nwtest::corpusDir() / "hatches_1.dxf";
  ASSERT_EQ(database->readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  auto ids = space->nwEntityIds();
  space->close();
  int solid = 0, patterned = 0;
  for (AcDbObjectId id : ids) {
    AcDbHatch* hatch = nullptr;
    if (acdbOpenObject(hatch, id, AcDb::kForRead) != Acad::eOk) continue;
    bool isSolid = hatch->isSolidFill();
    hatch->close();
    AcDbExtents extents = nw::render::drawnExtents(id);
    ASSERT_FALSE(extents.isEmpty());
    auto camera = nw::render::fitCamera(extents, AcGeVector3d::kZAxis, 1.0);
    RgbImage image = snapshot({id}, camera, 100, 100);
    // A solid fill covers most of its box; pattern lines cover part of it, not none.
    double covered = nwtest::countWhere(image, [](auto p) { return p != kBlack; }) / 10000.0;
    if (isSolid) {
      ++solid;
      EXPECT_GT(covered, 0.3) << nw::toUtf8(id.handle().text());
    } else {
      ++patterned;
      EXPECT_GT(covered, 0.02) << nw::toUtf8(id.handle().text());
      EXPECT_LT(covered, 0.9) << nw::toUtf8(id.handle().text());
    }
  }
  EXPECT_GT(solid + patterned, 0);
}

}  // namespace

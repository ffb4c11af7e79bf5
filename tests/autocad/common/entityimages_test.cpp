// Entity images: view setups, the pictures of elements, groups, layouts and blocks (decoded
// and checked where things land), their file names, and failures that must not pass as
// success.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "autocad/common/acadgfximages.h"
#include "autocad/common/commandline.h"
#include "autocad/common/spacevisibilityscope.h"
#include "platform/cad/render/bmpfile.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "tests/platform/cad/render/pixelcheck.h"
#include "tests/platform/cad/render/testdrawing.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using nw::render::RgbImage;

// Colours without an alpha byte. They are compared for exact equality, so a blended shade counts
// as neither red nor green.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlack = 0x000000;

CString text(const fs::path& path) { return CString(nw::fromUtf8Strict(path.string()).value_or(L"")); }
// The handle's text form is what a request takes to name an element, and it also becomes part of
// the picture's file name.
CString handleOf(AcDbObjectId id) { return CString(id.handle().text()); }

bool hasColour(const RgbImage& image, std::uint32_t rgb) {
  return nwtest::countWhere(image, [&](std::uint32_t p) { return p == rgb; }) > 0;
}

// A red circle at the origin with a green line beside it, in model space.
struct Scene {
  nwtest::TestDrawing drawing;
  AcDbObjectId circle, line;
  // The circle spans -5 to 5 in both directions, and the line stands clear of it at x 8. Later
  // checks rely on these sizes: the circle is 10 across, and both together are 13 wide and 10
  // high.
  Scene() {
    auto* c = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5);
    c->setColorIndex(1);
    circle = drawing.add(c);
    auto* l = new AcDbLine(AcGePoint3d(8, -5, 0), AcGePoint3d(8, 5, 0));
    l->setColorIndex(3);
    line = drawing.add(l);
  }
};

// The folder needs its trailing slash because file names are appended to it as they are. Pictures
// are square, so one pixel scale holds for both directions.
FeaturePreviewRequest requestFor(const nwtest::TempDir& dir, int side = 60) {
  FeaturePreviewRequest request;
  request.imageFolder = text(dir.path()) + L"/";
  request.drawingFileName = L"a.dxf";
  request.width = side;
  request.height = side;
  return request;
}

// Prints of the command line, kept for the test.
struct PrintedLines {
  std::vector<CString> lines;
  // The second callback captures this, so the object has to stay where it was built. lines is
  // declared before host and thus outlives it, which keeps the callback's target valid until the
  // host is gone.
  ScopedCommandLineHost host{{[](AcApDocument*, const CString&) { return Acad::eOk; },
                              [this](const CString& line) { lines.push_back(line); }}};
};

TEST(ImageViewSetups, ZoomStepsShareTheCameraAndScaleTheField) {
  AcDbExtents extents(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 4, 0));
  auto setups = ImageViewSetupsForExtents(extents, {1.0, 2.0}, AcGeVector3d::kZAxis);
  ASSERT_EQ(setups.size(), 2u);
  EXPECT_EQ(setups[0].target, AcGePoint3d(5, 2, 0));
  // The camera stands one unit from the target, along the view direction: (5, 2, 0) plus (0, 0,
  // 1). Zoom steps change only the field, not this position.
  EXPECT_EQ(setups[0].position, AcGePoint3d(5, 2, 1));
  EXPECT_TRUE(setups[0].up.isEqualTo(AcGeVector3d(0, 1, 0)));
  EXPECT_DOUBLE_EQ(setups[0].fieldWidth, 10);
  EXPECT_DOUBLE_EQ(setups[0].fieldHeight, 10);  // square: the larger size
  EXPECT_DOUBLE_EQ(setups[1].fieldWidth, 20);
  EXPECT_EQ(setups[1].position, setups[0].position);
  EXPECT_EQ(setups[1].up, setups[0].up);

  // Extents without size would give an empty field, so a tiny one of 2e-11 takes its place. It is
  // scaled like other fields: zoom 5 gives 1e-10.
  AcDbExtents point(AcGePoint3d(3, 3, 0), AcGePoint3d(3, 3, 0));
  auto tiny = ImageViewSetupsForExtents(point, {1.0, 5.0}, AcGeVector3d::kZAxis);
  EXPECT_DOUBLE_EQ(tiny[0].fieldWidth, 2e-11);
  EXPECT_DOUBLE_EQ(tiny[1].fieldHeight, 1e-10);

  // The direction passed in has length sqrt(3), yet the camera must still be one unit away, so
  // each component of the offset comes to about 0.577.
  auto iso = ImageViewSetupsForExtents(extents, {1.0}, AcGeVector3d(1, 1, 1));
  AcGeVector3d look = iso[0].position - iso[0].target;
  EXPECT_NEAR(look.x, 1 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(look.z, 1 / std::sqrt(3.0), 1e-12);
}

TEST(EntityImages, ElementInItsSurroundingsBeforeAndAfter) {
  Scene scene;
  nwtest::TempDir dir;
  FeaturePreviewRequest request = requestFor(dir);
  request.elementHandle = handleOf(scene.circle);
  std::vector<ImageViewSetup> setups;
  // setups goes in empty and comes back with one entry per zoom step. The same setup serves the
  // picture with the element and the one without, which makes the pair comparable.
  ASSERT_EQ(AcadGfxGetEntityImages(scene.drawing.database(), request, {2.0, 4.0}, setups), 1);
  ASSERT_EQ(setups.size(), 2u);
  // File names are built from the drawing's file name and the element's handle. The suffix then
  // tells the kind of picture and the index of the zoom step, counted from 0.
  const CString stem = request.imageFolder + L"a.dxf_" + request.elementHandle;
  ASSERT_EQ(request.entityImagePaths.size(), 2u);
  EXPECT_EQ(request.entityImagePaths[0], stem + L"_EntityZoom0.bmp");
  EXPECT_EQ(request.backgroundImagePaths[1], stem + L"_NoEntityZoom1.bmp");
  EXPECT_EQ(request.lastEntityImagePath, stem + L"_EntityZoom1.bmp");
  for (int n = 0; n < 2; ++n) {
    auto entity = nw::render::readBmp(request.entityImagePaths[n].str());
    auto background = nw::render::readBmp(request.backgroundImagePaths[n].str());
    ASSERT_TRUE(entity && background);
    EXPECT_EQ(entity->width(), 60);
    EXPECT_TRUE(hasColour(*entity, kRed) && hasColour(*entity, kGreen));
    // The background picture leaves out the element alone: the red circle is gone while its green
    // neighbour is still drawn.
    EXPECT_FALSE(hasColour(*background, kRed));
    EXPECT_TRUE(hasColour(*background, kGreen));
    // The element is framed: its circle is centred in the picture.
    auto red = nwtest::boxWhere(*entity, [](auto p) { return p == kRed; });
    EXPECT_NEAR((red.minX + red.maxX) / 2, 30, 1.5);
    // At the first step 60 pixels show 20 units, so the circle's 10 units take 30 pixels. At the
    // second step they show 40 units and the circle takes 15.
    EXPECT_NEAR(red.width(), 60.0 / (2 << n), 2);  // a field of 20 or 40 for a circle of 10
  }

  // An empty zoom list renders exactly the setups given, and leaves them as they were.
  auto before = nw::render::readBmp(request.entityImagePaths[0].str());
  // A copy goes into the call, so that the original setups remain for comparison afterwards.
  std::vector<ImageViewSetup> kept = setups;
  FeaturePreviewRequest again = requestFor(dir);
  again.imageFolder = request.imageFolder;
  // Another drawing name gives other file names, so the second run does not overwrite the first
  // run's pictures in the shared folder.
  again.drawingFileName = L"b.dxf";
  again.elementHandle = request.elementHandle;
  ASSERT_EQ(AcadGfxGetEntityImages(scene.drawing.database(), again, {}, kept), 1);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].fieldWidth, setups[1].fieldWidth);
  // Equal setups must give equal pictures, pixel for pixel, whether they were computed from a zoom
  // list or passed in ready made.
  EXPECT_EQ(nw::render::readBmp(again.entityImagePaths[0].str())->pixels(), before->pixels());
}

TEST(EntityImages, PointLikeElementDrawsAtTheCentreOfATinyField) {
  Scene scene;
  AcDbObjectId point = scene.drawing.add(new AcDbPoint(AcGePoint3d(100, 100, 0)));
  nwtest::TempDir dir;
  // An odd side gives the picture a true middle pixel, number 10 of 0 to 20, against which the
  // centre can be checked.
  FeaturePreviewRequest request = requestFor(dir, 21);
  request.handles = {handleOf(point)};
  std::vector<ImageViewSetup> setups;
  ASSERT_EQ(AcadGfxGetDetachedEntityImages(scene.drawing.database(), request, {1.0, 2.0}, setups, false), 1);
  // The point has no size, so the base field of 2e-11 applies, doubled by the second zoom step.
  EXPECT_DOUBLE_EQ(setups[1].fieldWidth, 4e-11);
  auto image = nw::render::readBmp(request.lastEntityImagePath.str());
  ASSERT_TRUE(image);
  // Detached pictures hold only the listed elements, so whatever differs from the black background
  // here must be the point.
  auto drawn = nwtest::boxOfNonBackground(*image, kBlack);
  ASSERT_FALSE(drawn.empty);
  EXPECT_NEAR((drawn.minX + drawn.maxX) / 2, 10, 1);
  EXPECT_LE(drawn.width(), 2);
}

TEST(EntityImages, UnknownHandleGivesZeroAndWritesNothing) {
  Scene scene;
  nwtest::TempDir dir;
  FeaturePreviewRequest request = requestFor(dir);
  request.elementHandle = L"FFFFF";
  std::vector<ImageViewSetup> setups;
  EXPECT_EQ(AcadGfxGetEntityImages(scene.drawing.database(), request, {1.0}, setups), 0);
  // One good handle does not save the group: a single unknown one makes the whole call return 0,
  // before any picture has been written.
  request.handles = {handleOf(scene.circle), L"FFFFF"};
  EXPECT_EQ(AcadGfxGetDetachedEntityImages(scene.drawing.database(), request, {1.0}, setups, false), 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
  // The entities opened on the way were closed again.
  AcDbEntity* entity = nullptr;
  // Opening for write fails while somebody else still has the entity open, so success here proves
  // that the failed calls left no open circle behind.
  ASSERT_EQ(acdbOpenAcDbEntity(entity, scene.circle, AcDb::kForWrite), Acad::eOk);
  entity->close();
}

TEST(EntityImages, FailedPicturesAreNotCountedAsSuccess) {
  Scene scene;
  nwtest::TempDir dir;
  FeaturePreviewRequest request = requestFor(dir);
  request.elementHandle = handleOf(scene.circle);
  // This is exactly the name that the run below would give its background picture, so the old
  // content could pass for a new result if it were left in place.
  const fs::path stale = dir / ("a.dxf_" + nw::toUtf8(request.elementHandle.str()) + "_NoEntityZoom0.bmp");
  nwtest::writeText(stale, "an old picture");
  std::vector<ImageViewSetup> setups;
  {
    // A surrounding entity held open for write cannot be drawn: both pictures fail.
    AcDbEntity* held = nullptr;
    // An entity open for write cannot be opened by the renderer. The line is merely a neighbour of
    // the requested circle, yet it belongs to both pictures and so spoils both.
    ASSERT_EQ(acdbOpenAcDbEntity(held, scene.line, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(AcadGfxGetEntityImages(scene.drawing.database(), request, {3.0}, setups), 0);
    // The line has to be closed before the next run, which needs to read it again.
    held->close();
  }
  EXPECT_FALSE(fs::exists(stale));  // no stale picture carries the name
  // The failed picture still has its path in the request, so a listed path alone does not mean
  // that there is a file; the return value decides.
  EXPECT_FALSE(fs::exists(request.entityImagePaths.at(0).str()));

  // A picture file that cannot be written fails the run as well.
  FeaturePreviewRequest second = requestFor(dir);
  second.elementHandle = request.elementHandle;
  // Makes the first write fail as if the disk were full. The fault has to be reset before the
  // repeat, which then succeeds with the same request and shows that the failure leaves nothing
  // behind.
  nw::WriteFaults::failWriteAt(1, ENOSPC);
  EXPECT_EQ(AcadGfxGetEntityImages(scene.drawing.database(), second, {3.0}, setups), 0);
  nw::WriteFaults::reset();
  EXPECT_EQ(AcadGfxGetEntityImages(scene.drawing.database(), second, {3.0}, setups), 1);
}

TEST(EntityImages, DetachedGroupPictures) {
  Scene scene;
  nwtest::TempDir dir;
  PrintedLines printed;
  FeaturePreviewRequest request = requestFor(dir);
  request.handles = {handleOf(scene.line), handleOf(scene.circle)};
  std::vector<ImageViewSetup> setups;
  ASSERT_EQ(AcadGfxGetDetachedEntityImages(scene.drawing.database(), request, {1.0}, setups, false), 1);
  // A group's picture is named after the first handle in the list, here the line's, with GRP
  // added. The order of the handles therefore matters for the name.
  EXPECT_EQ(request.lastEntityImagePath, request.imageFolder + L"a.dxf_" + handleOf(scene.line) + L"GRP_EntityZoom0.bmp");
  auto image = nw::render::readBmp(request.lastEntityImagePath.str());
  ASSERT_TRUE(image);
  // Both elements alone, together filling the field (the circle's left to the line).
  auto drawn = nwtest::boxOfNonBackground(*image, kBlack);
  EXPECT_NEAR(drawn.minX, 0, 1.5);
  EXPECT_NEAR(drawn.maxX, 59, 1.5);
  EXPECT_FALSE(request.backgroundImage);

  // Isometric: the camera looks along (1, 1, 1).
  ASSERT_EQ(AcadGfxGetDetachedEntityImages(scene.drawing.database(), request, {1.0}, setups, true), 1);
  AcGeVector3d look = (setups[0].position - setups[0].target).normal();
  EXPECT_TRUE(look.isEqualTo(AcGeVector3d(1, 1, 1).normal(), 1e-12));

  // Without a drawing file name the picture goes to the fixed output path.
  request.drawingFileName.Empty();
  request.fixedOutputPath = text(dir / "fixed.bmp");
  ASSERT_EQ(AcadGfxGetDetachedEntityImages(scene.drawing.database(), request, {1.0}, setups, false), 1);
  EXPECT_TRUE(nw::render::readBmp(dir / "fixed.bmp"));
  // The reported path is still put together from the name parts, with nothing in front of the
  // underscore, although the picture was read from the fixed path above.
  EXPECT_EQ(request.lastEntityImagePath, request.imageFolder + L"_" + handleOf(scene.line) + L"GRP_EntityZoom0.bmp");
  EXPECT_TRUE(printed.lines.empty());
}

TEST(EntityImages, LayoutPicturesByNameWithoutCase) {
  Scene scene;
  nwtest::TempDir dir;
  FeaturePreviewRequest request = requestFor(dir);
  request.layoutName = L"MODEL";
  std::vector<ImageViewSetup> setups;
  ASSERT_EQ(AcadGfxGetLayoutImages(scene.drawing.database(), request, {1.0}, setups), 1);
  // The name carries the layout as the request spells it, in capitals, and not as the drawing
  // does.
  EXPECT_EQ(request.lastEntityImagePath, request.imageFolder + L"a.dxf_MODEL_LayoutZoom0.bmp");
  auto image = nw::render::readBmp(request.lastEntityImagePath.str());
  ASSERT_TRUE(image);
  EXPECT_TRUE(hasColour(*image, kRed) && hasColour(*image, kGreen));

  FeaturePreviewRequest missing = requestFor(dir);
  missing.layoutName = L"No such layout";
  // The first folder already holds the picture made above, so a fresh one is needed to show that
  // an unknown layout writes nothing.
  nwtest::TempDir empty;
  missing.imageFolder = text(empty.path()) + L"/";
  EXPECT_EQ(AcadGfxGetLayoutImages(scene.drawing.database(), missing, {1.0}, setups), 0);
  EXPECT_TRUE(fs::is_empty(empty.path()));
}

TEST(EntityImages, PicturesFromADrawingFileAndOfItsSpace) {
  Scene scene;
  nwtest::TempDir dir;
  // Handles survive saving and reading, so the circle's handle taken from the drawing in memory
  // also finds it in the file.
  ASSERT_EQ(scene.drawing.database()->saveAs(text(dir / "plan.dxf")), Acad::eOk);
  FeaturePreviewRequest request = requestFor(dir);
  request.drawingFolder = text(dir.path()) + L"/";
  request.drawingFileName = L"plan.dxf";
  request.elementHandle = handleOf(scene.circle);
  ASSERT_EQ(AcadGfxGetEntityImagesFromFile(request, 3.0), 1);
  // With a single zoom factor in place of a list there is only one step, so the name ends without
  // an index.
  EXPECT_EQ(request.lastEntityImagePath, request.imageFolder + L"plan.dxf_" + request.elementHandle + L"_Entity.bmp");
  EXPECT_TRUE(fs::exists(request.lastBackgroundImagePath.str()));
  request.drawingFileName = L"missing.dxf";
  EXPECT_EQ(AcadGfxGetEntityImagesFromFile(request, 3.0), 0);

  FeaturePreviewRequest space = requestFor(dir);
  space.elementHandle = handleOf(scene.circle);
  std::vector<ImageViewSetup> setups;
  ASSERT_EQ(AcadGfxGetEntitySpaceImages(scene.drawing.database(), space, {3.0}, setups), 1);
  auto entity = nw::render::readBmp(space.lastEntityImagePath.str());
  auto background = nw::render::readBmp(space.lastBackgroundImagePath.str());
  ASSERT_TRUE(entity && background);
  // For the element's space nothing is left out of the second picture, so both files show the same
  // scene.
  EXPECT_EQ(entity->pixels(), background->pixels());
  EXPECT_TRUE(hasColour(*entity, kRed) && hasColour(*entity, kGreen));
}

TEST(BlockImages, SizeDefaultModelSpaceByTitleAndMissingBlocks) {
  Scene scene;
  auto* bar = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 0));
  bar->setColorIndex(1);
  scene.drawing.addBlock(L"BAR", {bar});
  RgbImage image;
  // The name is passed as a variable because the call may change it, as the model space case below
  // shows.
  CString name = L"bar";
  ASSERT_TRUE(AcadGfxGetBlockImage(image, scene.drawing.database(), name, 0, 0));
  // A size of 0 by 0 stands for the default, 100 pixels wide. The block's 20 by 10 units then get
  // 5 pixels each and cover about 100 by 50.
  EXPECT_EQ(image.width(), 100);
  // The block fills the picture along its longer side (a field of exactly its extents).
  auto red = nwtest::boxWhere(image, [](auto p) { return p == kRed; });
  EXPECT_NEAR(red.width(), 99, 1.5);
  EXPECT_NEAR(red.height(), 49, 1.5);
  name = L"NOBLOCK";
  EXPECT_FALSE(AcadGfxGetBlockImage(image, scene.drawing.database(), name, 50, 50));

  nwtest::TempDir dir;
  ASSERT_EQ(scene.drawing.database()->saveAs(text(dir / "Plan.dxf")), Acad::eOk);
  // Built without default contents, as is needed for a database that readDwgFile is going to fill,
  // and without ties to a document.
  auto database = std::make_unique<AcDbDatabase>(false, true);
  ASSERT_EQ(database->readDwgFile(text(dir / "Plan.dxf")), Acad::eOk);
  name = L"PLAN";
  ASSERT_TRUE(AcadGfxGetBlockImage(image, database.get(), name, 80, 40));
  // No block is called PLAN, but the file's title is Plan, and case does not count. The title
  // stands for model space, and the variable now holds that block's real name.
  EXPECT_EQ(name, CString(L"*Model_Space"));
  EXPECT_TRUE(hasColour(image, kRed) && hasColour(image, kGreen));  // model space, not the block
  EXPECT_TRUE(AcadGfxGetBlockImageFromFile(image, text(dir / "Plan.dxf"), L"BAR", 40, 40));
  EXPECT_FALSE(AcadGfxGetBlockImageFromFile(image, text(dir / "none.dxf"), L"BAR", 40, 40));
  TearDownOffscreenView();
}

TEST(ActiveViewport, ReadsTheActiveRecord) {
  Scene scene;
  double height = 0, width = 0, twist = 1;
  AcGePoint3d target(9, 9, 9);
  AcGeVector3d direction;
  ASSERT_TRUE(GetActiveViewportView(scene.drawing.database(), height, width, target, direction, twist, false));
  // A new drawing is looked at from straight above, so the direction is the z axis.
  EXPECT_TRUE(direction.isEqualTo(AcGeVector3d(0, 0, 1)));
  EXPECT_GT(height, 0);
  EXPECT_FALSE(GetActiveViewportView(nullptr, height, width, target, direction, twist, false));
}

TEST(BitmapFiles, LongPathsAreRefused) {
  nwtest::TempDir dir;
  RgbImage image(4, 4);
  // A long folder keeps the file name itself within the file system's limit.
  fs::path deep = dir / std::string(100, 'f');
  fs::create_directories(deep);
  CString folder = text(deep) + L"/";
  // Fills the name with x until the whole path has the wanted length; the 4 is the length of the
  // extension. With a folder of 130 characters, 255 takes 121 of them.
  auto pathOfLength = [&](int length) { return folder + CString(L'x', length - folder.GetLength() - 4) + L".bmp"; };
  EXPECT_FALSE(SaveImageAsBmp(image, pathOfLength(255)));
  EXPECT_TRUE(SaveImageAsBmp(image, pathOfLength(254)));
  EXPECT_FALSE(CreateRgbImage(4, 4, 24));
  EXPECT_EQ(CreateRgbImage(4, 3, 32)->height(), 3);
}

// Real drawings: an element's picture alone shows it at the centre, filling the zoomed field.
TEST(EntityImages, CorpusElementsAreFramedAtTheCentre) {
  for (const char* file : {"colors.dxf", "text_alignments.dxf", "hatches_1.dxf"}) {
    auto database = std::make_unique<AcDbDatabase>(false, true);
    ASSERT_EQ(database->readDwgFile((nwtest::corpusDir() / file).wstring().c_str()), Acad::eOk) << file;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    // The ids are copied out and the record is closed at once, so the test itself keeps nothing
    // open while pictures are made.
    auto ids = space->nwEntityIds();
    space->close();
    nwtest::TempDir dir;
    int checked = 0;
    for (AcDbObjectId id : ids) {
      std::wstring kind = id.objectClassName();
      if (kind != L"AcDbHatch" && kind != L"AcDbText" && kind != L"AcDbMText" && kind != L"AcDbBlockReference") continue;
      FeaturePreviewRequest request = requestFor(dir, 100);
      request.handles = {handleOf(id)};
      std::vector<ImageViewSetup> setups;
      ASSERT_EQ(AcadGfxGetDetachedEntityImages(database.get(), request, {1.25}, setups, false), 1) << file;
      auto image = nw::render::readBmp(request.lastEntityImagePath.str());
      ASSERT_TRUE(image);
      auto drawn = nwtest::boxOfNonBackground(*image, kBlack);
      std::string name = std::string(file) + " " + nw::toUtf8(request.handles[0].str());
      ASSERT_FALSE(drawn.empty) << name;
      // Pixels run from 0 to 99, so the middle lies between two of them, at 49.5.
      EXPECT_NEAR((drawn.minX + drawn.maxX) / 2, 49.5, 2) << name;
      EXPECT_NEAR((drawn.minY + drawn.maxY) / 2, 49.5, 2) << name;
      EXPECT_NEAR(std::max(drawn.width(), drawn.height()), 80, 5) << name;  // 1 / 1.25 of the side
      ++checked;
    }
    // Without this a drawing holding none of the four kinds would pass with nothing checked.
    EXPECT_GT(checked, 0) << file;
  }
}

TEST(SpaceVisibility, HiddenEntitiesComeBackWhenTheCallerFails) {
  Scene scene;
  AcDbDatabase* database = scene.drawing.database();
  auto* hiddenBefore = new AcDbPoint(AcGePoint3d(1, 1, 0));
  hiddenBefore->setVisibility(AcDb::kInvisible);
  AcDbObjectId hidden = scene.drawing.add(hiddenBefore);
  // Closes the entity before returning. If it stayed open for read, the scope could not open it
  // for write to restore its visibility.
  auto visibility = [](AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    AcDb::Visibility v = entity->visibility();
    entity->close();
    return v;
  };
  try {
    ScopedSpaceVisibility onlyCircle(database, false, {scene.circle});
    ASSERT_TRUE(onlyCircle.applied());
    EXPECT_EQ(visibility(scene.circle), AcDb::kVisible);
    EXPECT_EQ(visibility(scene.line), AcDb::kInvisible);
    // Leaving by an exception runs the scope's destructor before the handler is entered, so the
    // checks after the handler already see the restored state.
    throw std::runtime_error("the picture failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(visibility(scene.line), AcDb::kVisible);
  EXPECT_EQ(visibility(hidden), AcDb::kInvisible);  // as it was before, not shown
  EXPECT_FALSE(ScopedSpaceVisibility(nullptr, false, {}).applied());
}

}  // namespace

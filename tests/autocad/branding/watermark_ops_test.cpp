// What the watermark and marker do with the entity operations: the watermark's state marks and
// their symbology override, and the refusals of protected entities (explode, grips, highlight,
// moves), and LIST.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/watermarkcross.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edhostedit.h"
#include "platform/cad/edinput.h"
#include "platform/cad/render/offscreenview.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/platform/cad/render/pixelcheck.h"

namespace {

// Places a reference to a small framed block in a fresh drawing and checks it in two ways: by
// rendering it offscreen and looking for coloured pixels, and by calling entity operations,
// directly or through typed host commands. The placing helper leaves entities protected, so a test
// that wants the plain block reference behaviour lifts the protection first. The picture helpers
// share one scale, which turns drawing coordinates into pixel positions. The symbology override is
// also tested alone, against a recorder that stands in for the drawing traits.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class WatermarkOperations : public ::testing::Test {
 protected:
  // The two classes are registered before an entity of either is made, and the working database is
  // set before the block is added. The order matters to whatever looks for the current drawing.
  void SetUp() override {
    KnDbWatermark::rxInit();
    KnDbMarker::rxInit();
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    // The document owns this database, so drawing_ is valid only until closeAll in TearDown.
    drawing_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
    nw::ed::commandProcessor().input().clear();
    // Failures noted earlier in the process while no command ran are not this drawing's commands'.
    nw::ed::commandProcessor().runQueued();
    // The certification block: a frame from (0,0) to (20,10).
    blockId_ = drawingfixture::AddBlock(*drawing_, L"NWX CERT001");
    const AcGePoint3d corners[] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {0, 10, 0}};
    // The modulo closes the frame: for i = 3 the line runs from (0,10) back to corner 0 at (0,0).
    // The explode test counts on these being exactly four entities.
    for (int i = 0; i < 4; ++i) drawingfixture::Append(blockId_, new AcDbLine(corners[i], corners[(i + 1) % 4]));
  }
  // Runs against the order of SetUp: the working database is let go before closeAll destroys it,
  // and the classes are unregistered after the entities of the drawing are gone. The plugin
  // settings outlive a test, so they are reset here for the next one.
  void TearDown() override {
    nw::ed::commandProcessor().input().clear();
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    acDocManager->closeAll();
    KnDbMarker::rxUninit();
    KnDbWatermark::rxUninit();
    nw::plugin::Plugin().settings = nw::plugin::PluginSettings{};
  }

  template <class Entity>
  AcDbObjectId Place(double x, double y, int state = 0) {
    auto* entity = new Entity;
    // Protection has to be off while the block, position and state are set, because a protected
    // entity ignores such changes while still answering eOk. It is switched on again before the
    // entity joins the drawing.
    entity->setProtected(false);
    entity->setBlockTableRecord(blockId_);
    entity->setPosition(AcGePoint3d(x, y, 0));
    // Only a watermark takes the state; for a marker the argument has no effect.
    if constexpr (std::is_same_v<Entity, KnDbWatermark>) entity->setState(state, false);
    entity->setProtected(true);
    return drawingfixture::Append(*drawing_, entity);
  }

  // The drawing's (0,0)..(40,40) at 5 pixels a unit; pixel rows grow downward.
  nw::render::RgbImage Picture(AcDbObjectId id) {
    nw::render::OffscreenView view(200, 200);
    nw::render::ViewCamera camera;
    camera.target = AcGePoint3d(20, 20, 0);
    camera.position = camera.target + AcGeVector3d(0, 0, 1);
    camera.fieldWidth = camera.fieldHeight = 40;
    view.setCamera(camera);
    view.add(id);
    nw::render::RgbImage image(200, 200);
    EXPECT_TRUE(view.snapshot(image));
    return image;
  }
  // Whether the pixel of (x, y) or one beside it has the colour.
  static bool Near(const nw::render::RgbImage& image, double x, double y, std::uint32_t rgb) {
    // Looks at a 3 by 3 patch, which absorbs the rounding of the cast: (15, 12.5) gives column 75
    // and row 137.5, cut to 137. The point must lie more than a pixel inside the picture, since no
    // bounds are checked here.
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if ((image.pixel(static_cast<int>(x * 5) + dx, static_cast<int>(200 - y * 5) + dy) & 0xFFFFFF) == rgb) return true;
    return false;
  }
  static int Count(const nw::render::RgbImage& image, std::uint32_t rgb) {
    return nwtest::countWhere(image, [rgb](std::uint32_t p) { return p == rgb; });
  }

  // The marker or watermark of the id, open for write.
  static KnProtectedReference* OpenProtected(AcDbObjectId id) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    // A null entity casts to null as well, so a caller's single null check covers both a failed
    // open and an entity of another class. The caller has to close what it gets.
    return dynamic_cast<KnProtectedReference*>(entity);
  }

  // Expects every command in the text to succeed. A command that should fail goes to execute
  // directly, as EXPLODE does below.
  void Run(const std::wstring& text) {
    for (const auto& outcome : nw::ed::commandProcessor().execute(text)) EXPECT_TRUE(outcome.succeeded);
  }

  AcDbDatabase* drawing_ = nullptr;
  AcDbObjectId blockId_;
};

TEST_F(WatermarkOperations, StatesDrawNothingADiagonalOrACrossInRedOverTheBlock) {
  // The watermark at (10,10) covers (10,10)..(30,20); its frame draws white (layer 0, colour 7).
  const nw::render::RgbImage valid = Picture(Place<KnDbWatermark>(10, 10, 0));
  EXPECT_EQ(Count(valid, kRed), 0);
  // The frame is 60 units round, about 300 pixels at this scale, so 200 leaves room for corners
  // and rounding.
  EXPECT_GT(Count(valid, kWhite), 200);

  const nw::render::RgbImage modified = Picture(Place<KnDbWatermark>(10, 10, 2));
  const nwtest::PixelBox red = nwtest::boxWhere(modified, [](std::uint32_t p) { return p == kRed; });
  // The expected box follows from the scale: x from 10*5 = 50 to 30*5 = 150, and rows from
  // 200-20*5 = 100 to 200-10*5 = 150.
  EXPECT_NEAR(red.minX, 50, 2);
  EXPECT_NEAR(red.maxX, 150, 2);
  EXPECT_NEAR(red.minY, 100, 2);
  EXPECT_NEAR(red.maxY, 150, 2);
  EXPECT_TRUE(Near(modified, 20, 15, kRed));   // the middle of the min-to-max diagonal
  // A quarter of the way along the drawn diagonal, 5 right and 2.5 up from (10,10). The next check
  // takes the same x on the opposite diagonal, 2.5 down from (10,20).
  EXPECT_TRUE(Near(modified, 15, 12.5, kRed));
  EXPECT_FALSE(Near(modified, 15, 17.5, kRed));  // the other diagonal is not drawn
  // The diagonal crosses 100 columns and 50 rows, so a line one pixel wide marks about 100 pixels
  // and one of two pixels would go well past 130.
  EXPECT_LE(Count(modified, kRed), 130);   // one pixel wide: lineweight 0

  const nw::render::RgbImage failed = Picture(Place<KnDbWatermark>(10, 10, 3));
  EXPECT_TRUE(Near(failed, 15, 12.5, kRed));
  EXPECT_TRUE(Near(failed, 15, 17.5, kRed));
}

TEST_F(WatermarkOperations, TheCrossOverrideRestylesTheMarks) {
  const AcDbObjectId id = Place<KnDbWatermark>(10, 10, 3);
  // Set after the watermark is placed: the override is read when the entity is drawn, so the same
  // entity changes its look from one picture to the next.
  nw::plugin::Plugin().settings.watermarkCross = L" co=3 ; wt=100 ";
  const nw::render::RgbImage green = Picture(id);
  EXPECT_EQ(Count(green, kRed), 0);
  EXPECT_TRUE(Near(green, 15, 17.5, kGreen));
  // Two diagonals of about 112 pixels each give some 200 pixels at single width and nearly 900 at
  // four, so 400 tells the two apart.
  EXPECT_GT(Count(green, kGreen), 400) << "1.00 mm is four pixels wide";

  // A missing layer applies no layer, an empty colour switches the colour override off.
  nw::plugin::Plugin().settings.watermarkCross = L"lv=NO SUCH LAYER;co=";
  const nw::render::RgbImage red = Picture(id);
  EXPECT_TRUE(Near(red, 15, 12.5, kRed));
  EXPECT_TRUE(Near(red, 15, 17.5, kRed));
}

// Records what an override sets, in order.
class RecordingTraits : public AcGiSubEntityTraits {
 public:
  // Each setter adds one token and a blank, so the text shows both which calls came and their
  // order. A null id is written with a question mark, which makes applying an unresolved layer or
  // linetype differ from not applying it.
  void setColor(Adesk::UInt16 colorIndex) override { calls += L"co" + std::to_wstring(colorIndex) + L" "; }
  void setLayer(AcDbObjectId layerId) override { calls += layerId.isNull() ? L"lv? " : L"lv "; }
  void setLineType(AcDbObjectId linetypeId) override { calls += linetypeId.isNull() ? L"lc? " : L"lc "; }
  void setLineWeight(AcDb::LineWeight weight) override { calls += L"wt" + std::to_wstring(weight) + L" "; }
  Adesk::UInt16 color() const override { return 0; }
  AcDbObjectId layerId() const override { return {}; }
  AcDbObjectId lineTypeId() const override { return {}; }
  AcDb::LineWeight lineWeight() const override { return AcDb::kLnWtByLayer; }
  std::wstring calls;
};

TEST_F(WatermarkOperations, CrossOverrideItemsParse) {
  drawingfixture::AddLayer(*drawing_, L"NOTES");
  const struct {
    const wchar_t* text;
    const wchar_t* applied;
  } cases[] = {
      {L"", L""},
      {L"lc=Continuous;wt=35;CO=5;Lv=notes", L"lv co5 wt35 lc "},  // applied layer, colour, weight, linetype
      {L" lv=NOTES ; co=2 ", L"lv co2 "},                           // items are trimmed
      {L"lv=MISSING;lc=MISSING", L""},                              // only what the drawing has
      {L"co=3;co=", L""},                                           // a later item replaces an earlier one
      {L"wt=33", L""},                                              // not a lineweight
      {L"wt=35;wt=", L""},                                          // an empty value switches off
      {L"3;x=1;=4", L""},                                           // no key, unknown keys
      {L"lv = NOTES", L""},                                         // the key is the text before "="
  };
  for (const auto& c : cases) {
    // A new recorder for each row keeps the calls of one case out of the next.
    RecordingTraits traits;
    ApplySymbologyOverride(ParseSymbologyOverride(c.text), traits);
    EXPECT_EQ(traits.calls, c.applied) << std::wstring(c.text).size();
  }
}

TEST_F(WatermarkOperations, ProtectedEntitiesRefuseExplodeGripsAndHighlight) {
  for (AcDbObjectId id : {Place<KnDbWatermark>(10, 10), Place<KnDbMarker>(0, 0)}) {
    KnProtectedReference* entity = OpenProtected(id);
    ASSERT_NE(entity, nullptr);
    AcDbVoidPtrArray parts;
    // Refusal takes two forms: the explode calls answer eNotApplicable, while grips, highlight and
    // stretching answer eOk and do nothing. For the second kind the result proves nothing, so the
    // grip array, highlight flag and position are checked as well.
    EXPECT_EQ(entity->explode(parts), Acad::eNotApplicable);
    EXPECT_EQ(entity->explodeToOwnerSpace(), Acad::eNotApplicable);
    EXPECT_FALSE(entity->treatAsAcDbBlockRefForExplode());
    AcDbGripDataPtrArray grips;
    EXPECT_EQ(entity->getGripPoints(grips, 1, 5, AcGeVector3d(0, 0, 1), 0), Acad::eOk);
    EXPECT_TRUE(grips.isEmpty());
    EXPECT_EQ(entity->highlight(), Acad::eOk);
    EXPECT_FALSE(entity->nwIsHighlighted());
    const AcGePoint3d before = entity->position();
    EXPECT_EQ(entity->moveStretchPointsAt(AcDbIntArray{0}, AcGeVector3d(5, 5, 0)), Acad::eOk);
    EXPECT_EQ(entity->position(), before);

    // Unprotected, each behaves as a block reference.
    entity->setProtected(false);
    EXPECT_EQ(entity->explode(parts), Acad::eOk);
    // The array is the one passed to the refused explode, so a count of four also shows that the
    // refusal put nothing in it.
    EXPECT_EQ(parts.length(), 4);
    // The exploded parts belong to no database, so the caller has to delete them.
    for (void* part : parts) delete static_cast<AcDbEntity*>(part);
    EXPECT_EQ(entity->highlight(), Acad::eOk);
    EXPECT_TRUE(entity->nwIsHighlighted());
    entity->close();
  }
}

TEST_F(WatermarkOperations, GripsThroughThePointFormFollowTheClass) {
  const AcDbObjectId watermark = Place<KnDbWatermark>(10, 10), marker = Place<KnDbMarker>(0, 0);
  // A protected entity offers no grip at the given point, so there is nothing to stretch and the
  // call fails instead of quietly doing nothing.
  EXPECT_EQ(nw::ed::stretchByGrip(watermark, AcGePoint3d(10, 10, 0), AcGePoint3d(12, 12, 0)), Acad::eInvalidInput);
  EXPECT_EQ(nw::ed::stretchByGrip(marker, AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)), Acad::eInvalidInput);
  for (AcDbObjectId id : {watermark, marker}) {
    KnProtectedReference* entity = OpenProtected(id);
    ASSERT_NE(entity, nullptr);
    entity->setProtected(false);
    // Closed again before stretchByGrip is given the id.
    entity->close();
  }
  // Unprotected, the watermark's insertion grip moves it; a marker never shows grips.
  EXPECT_EQ(nw::ed::stretchByGrip(watermark, AcGePoint3d(10, 10, 0), AcGePoint3d(12, 12, 0)), Acad::eOk);
  EXPECT_EQ(nw::ed::stretchByGrip(marker, AcGePoint3d(0, 0, 0), AcGePoint3d(2, 2, 0)), Acad::eInvalidInput);
  KnDbMarker* opened = nullptr;
  ASSERT_EQ(acdbOpenObject(opened, marker, AcDb::kForWrite), Acad::eOk);
  AcGePoint3dArray points;
  AcDbIntArray modes, ids;
  EXPECT_EQ(opened->getGripPoints(points, modes, ids), Acad::eOk);
  EXPECT_TRUE(points.isEmpty());
  // The marker answers eOk here too, so the position check after it is what shows that it stayed.
  EXPECT_EQ(opened->moveGripPointsAt(AcDbIntArray{0}, AcGeVector3d(1, 1, 0)), Acad::eOk);
  EXPECT_EQ(opened->position(), AcGePoint3d(0, 0, 0));
  opened->close();
  KnDbWatermark* moved = nullptr;
  ASSERT_EQ(acdbOpenObject(moved, watermark, AcDb::kForRead), Acad::eOk);
  // The insertion point moved by the offset between the two grip points, (2,2).
  EXPECT_EQ(moved->position(), AcGePoint3d(12, 12, 0));
  moved->close();
}

TEST_F(WatermarkOperations, HostCommandsLeaveAProtectedWatermarkAndListIt) {
  const AcDbObjectId id = Place<KnDbWatermark>(10, 10, 2);
  testing::internal::CaptureStdout();
  // L picks the last entity, the watermark just placed, and the blanks act as Enter: one after the
  // choice and one to end the selection.
  Run(L"_LIST L  ");
  const auto exploded = nw::ed::commandProcessor().execute(L"_EXPLODE L  ");
  // MOVE succeeds as a command although the protected watermark ignores it; had it moved, the
  // position below would be (15,15).
  Run(L"_MOVE L  0,0 5,5 ");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("WATERMARK\n"), std::string::npos) << printed;
  // Asserted, not just expected, because the next lines index the first outcome.
  ASSERT_EQ(exploded.size(), 1u);
  EXPECT_FALSE(exploded[0].succeeded);
  EXPECT_EQ(exploded[0].message, L"1 could not be exploded.");
  KnDbWatermark* watermark = nullptr;
  ASSERT_EQ(acdbOpenObject(watermark, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(watermark->position(), AcGePoint3d(10, 10, 0));
  EXPECT_FALSE(watermark->isErased());
  watermark->close();
}

}  // namespace

#include "autocad/scan/walkedkeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/scan/spaceentities.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

// What the walk takes of one entity: its key, and the point of its stored groups (read by a
// worker, or else by the walk where it needs it).
struct Taken {
  std::size_t position;
  bool stored;
  bool keyed;
  std::string key;
  bool failed;
  StoredPoint point;
  bool operator==(const Taken&) const = default;
};
void PrintTo(const Taken& taken, std::ostream* out) {
  *out << "\n#" << taken.position << (taken.stored ? " stored" : "") << (taken.failed ? " failed" : "");
  if (taken.point) *out << " point " << taken.point->first << ',' << taken.point->second;
  if (taken.keyed) {
    *out << " key";
    for (const unsigned char c : taken.key) *out << ' ' << static_cast<int>(c);
  }
}

// A stand-in of a certification entity: a block reference of the plug-in's marker class.
class Marker : public AcDbBlockReference {
 public:
  AcRxClass* isA() const override { return Class(); }
  static AcRxClass* Class() {
    static AcRxClass* registered = acrxFindClass(kMarkerClassName) ? acrxFindClass(kMarkerClassName)
                                                                   : newAcRxClass(kMarkerClassName, L"AcDbBlockReference");
    return registered;
  }
};

// A loaded drawing's model space of entities of every sort a walk meets, in mixed runs: keyed
// from their stored groups (lines, circles, arcs, polylines, texts, references, dimensions on many layers),
// keyed only by opening them (closed curves), without a key (multiline text), made before the
// walk (opened once, or added after loading: no stored groups) and not walked (a marker).
class WalkedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AcDbDatabase made(true, true);
    std::vector<AcDbObjectId> layers;
    for (int i = 0; i < 9; ++i)
      layers.push_back(drawingfixture::AddLayer(made, (L"Layer-" + std::to_wstring(i)).c_str(), i + 1));
    const AcDbObjectId block = drawingfixture::AddBlock(made, L"MARK");
    drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    for (int i = 0; i < 135; ++i) {
      // Coordinates of every sort the point texts give: whole, fractional, negative, and halves
      // of a thousandth (whose rounding only the entity's own reading tells).
      const double x = i * 10.0 + (i % 3 == 1 ? 0.0005 : i % 3 == 2 ? 0.125 : 0.0);
      const double y = -0.37 * i;
      AcDbEntity* entity = nullptr;
      switch (i % 9) {
        case 0: entity = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 5, 5, 0)); break;
        case 1: entity = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 2.5); break;
        case 2: entity = new AcDbArc(AcGePoint3d(x, y, 0), 3, 0.1, 2.0); break;
        case 3: {
          auto* polyline = new AcDbPolyline();
          polyline->addVertexAt(0, AcGePoint2d(x, y));
          polyline->addVertexAt(1, AcGePoint2d(x + 4, 0));
          polyline->setClosed((i / 9) % 2 == 0);
          entity = polyline;
          break;
        }
        case 4: {
          auto* text = new AcDbText();
          text->setPosition(AcGePoint3d(x, y, 0));
          text->setHeight(1.0 + i % 3);
          text->setTextString(L"T");
          entity = text;
          break;
        }
        case 5: entity = new AcDbEllipse(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, AcGeVector3d(2, 0, 0), 0.5); break;
        case 6: {
          auto* mtext = new AcDbMText();
          mtext->setLocation(AcGePoint3d(x, y, 0));
          mtext->setContents(L"M");
          entity = mtext;
          break;
        }
        case 7: {
          auto* reference = new AcDbBlockReference(AcGePoint3d(x, y, 0), block);
          reference->setScaleFactors(AcGeScale3d(1 + i % 2));
          entity = reference;
          break;
        }
        case 8: {
          // Its point is the text's position (11), not the centre (10) the other kinds give.
          auto* dimension = new AcDbRadialDimension(AcGePoint3d(x, y, 0), AcGePoint3d(x + 2, y, 0), 1.0);
          dimension->setTextPosition(AcGePoint3d(x + 1, y + 3, 0));
          entity = dimension;
          break;
        }
      }
      entity->setLayer(layers[(i * 7) % layers.size()]);
      entity->setColorIndex(static_cast<std::uint16_t>(i % 5));
      drawingfixture::Append(made, entity);
    }
    ASSERT_EQ(made.saveAs(file_.wstring().c_str()), Acad::eOk);
  }

  // The drawing loaded afresh (a walk makes the entities it opens), some of its entities made
  // before the walk and some added, walked by that plan, its workers given `headStart` before
  // the walk takes its first entity.
  std::vector<Taken> Walk(const WalkedKeys::Plan& plan, std::size_t* entityCount = nullptr,
                          std::size_t* pointsRead = nullptr,
                          std::chrono::milliseconds headStart = std::chrono::milliseconds(0)) {
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(file_.wstring().c_str()), Acad::eOk);
    const std::vector<AcDbObjectId> ids = SpaceOf(db).Ids();
    for (std::size_t i = 0; i < ids.size(); i += 11) {
      AcDbEntity* entity = nullptr;
      EXPECT_EQ(acdbOpenAcDbEntity(entity, ids[i], AcDb::kForRead), Acad::eOk);
      if (entity) entity->close();
    }
    drawingfixture::Append(db, new AcDbLine(AcGePoint3d(0, 9, 0), AcGePoint3d(5, 9, 0)));
    drawingfixture::Append(db, new Marker());
    drawingfixture::Append(db, new AcDbCircle(AcGePoint3d(0, 9, 0), AcGeVector3d::kZAxis, 1));

    const ::SpaceEntities entities = SpaceOf(db);
    if (entityCount) *entityCount = entities.Ids().size();
    SymbologyKey key;
    WalkedKeys keys(entities, key, plan);
    std::this_thread::sleep_for(headStart);
    std::vector<Taken> taken;
    for (WalkedKeys::Entry entry; keys.Next(entry); entry.entity.reset()) {
      const WalkedEntity& entity = *entry.entity;
      StoredPoint point;
      if (entity.PointRead()) {
        point = *entity.PointRead();
        if (pointsRead) ++*pointsRead;
      } else if (entity.Stored()) {
        point = PointFromGroups(AcadGfxStoredPointTextsReader(entity.Class()), entity.Stored()->body);
      }
      taken.push_back({entry.position, entity.Stored().has_value(), entry.keyed,
                       entry.keyed ? entry.key : std::string(), entry.failed != nullptr, point});
      entry.failed = nullptr;
    }
    return taken;
  }

  static ::SpaceEntities SpaceOf(AcDbDatabase& db) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    ::SpaceEntities entities(*space);
    space->close();
    return entities;
  }

  nwtest::TempDir dir_;
  std::filesystem::path file_ = dir_ / "walked.dxf";
};

// Keys read ahead on workers, in chunks of any size and however far ahead, are those one reader
// reads entity by entity: the same entities in the same order, keys equal byte for byte, and the
// points the workers read of their groups are those the walk reads of them.
TEST_F(WalkedKeysTest, WorkersReadTheKeysTheWalkReadsAlone) {
  std::size_t entities = 0;
  const std::vector<Taken> alone = Walk(WalkedKeys::Plan{}, &entities);
  ASSERT_EQ(alone.size(), entities - 1);  // all but the marker
  // The drawing holds each sort of entity.
  std::size_t keyed = 0, unkeyed = 0, made = 0, pointless = 0;
  for (const Taken& taken : alone) {
    keyed += taken.keyed ? 1 : 0;
    unkeyed += taken.keyed ? 0 : 1;
    made += taken.stored ? 0 : 1;
    pointless += taken.stored && !taken.point ? 1 : 0;
  }
  ASSERT_GT(keyed, alone.size() / 2);
  ASSERT_GT(unkeyed, 0u);
  ASSERT_GT(made, 2u);
  ASSERT_GT(pointless, 0u);  // left to the entity's own reading
  const struct {
    unsigned workers;
    std::size_t chunk, ahead;
  } plans[] = {{1, 1, 1}, {3, 1, 2}, {2, 5, 2}, {3, 7, 3}, {3, 16, 8}, {2, 1000, 4}};
  std::size_t pointsRead = 0;
  for (const auto& plan : plans)
    for (int round = 0; round < 20; ++round)
      ASSERT_EQ(Walk(WalkedKeys::Plan{plan.workers, plan.chunk, plan.ahead}, nullptr, &pointsRead), alone)
          << plan.workers << " workers, chunks of " << plan.chunk << ", " << plan.ahead << " ahead";
  // Whether workers get ahead of the walk is the scheduler's choice (on a busy machine the walk
  // reads every chunk itself); given a head start, they read points of their own.
  for (int round = 1; pointsRead == 0 && round <= 20; ++round)
    ASSERT_EQ(Walk(WalkedKeys::Plan{3, 16, 8}, nullptr, &pointsRead, std::chrono::milliseconds(10 * round)), alone);
  EXPECT_GT(pointsRead, 0u);
}

// A walk that stops early stops its workers: none is left waiting for room in the ring.
TEST_F(WalkedKeysTest, AWalkStoppedEarlyStopsItsWorkers) {
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(file_.wstring().c_str()), Acad::eOk);
  const ::SpaceEntities entities = SpaceOf(db);
  for (std::size_t stopAt : {0, 1, 7, 60}) {
    SymbologyKey key;
    WalkedKeys keys(entities, key, WalkedKeys::Plan{3, 4, 2});
    WalkedKeys::Entry entry;
    for (std::size_t i = 0; i < stopAt; ++i) ASSERT_TRUE(keys.Next(entry));
  }
}

}  // namespace

#include "autocad/common/acadgfxplacements.h"

#include <gtest/gtest.h>

#include <cmath>

#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxlayouts.h"
#include "platform/cad/rxobject.h"
#include "tests/autocad/common/drawingfixture.h"

namespace {

using drawingfixture::AddBlock;
using drawingfixture::Append;

// Entities of the certification classes: block references whose class is registered under
// the class names the host layer looks for.
AcRxClass* CertificationClass(const wchar_t* name) {
  // A class registered by an earlier call is reused, so that entities of one kind share one class
  // object and the name is not registered twice.
  if (AcRxClass* known = acrxFindClass(name)) return known;
  return newAcRxClass(name, L"AcDbBlockReference");
}

// Only isA differs from the base class; position, scale, rotation and block are those of a normal
// block reference.
class TestMarker : public AcDbBlockReference {
 public:
  TestMarker(const AcGePoint3d& position, AcDbObjectId block) : AcDbBlockReference(position, block) {}
  AcRxClass* isA() const override { return CertificationClass(kMarkerClassName); }
};

class TestWatermark : public AcDbBlockReference {
 public:
  TestWatermark(const AcGePoint3d& position, AcDbObjectId block) : AcDbBlockReference(position, block) {}
  AcRxClass* isA() const override { return CertificationClass(kWatermarkClassName); }
};

// Makes an ordinary block look like an external reference by giving it a path and setting the
// flags of its block begin. The drawing at the path is not needed, as the block's contents are
// added by hand.
AcDbObjectId AddXrefBlock(AcDbDatabase& database, const wchar_t* name) {
  const AcDbObjectId id = AddBlock(database, name);
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(block->setPathName(L"./site.dxf"), Acad::eOk);
  AcDbBlockBegin* begin = nullptr;
  EXPECT_EQ(acdbOpenObject(begin, block->blockBeginId(), AcDb::kForWrite), Acad::eOk);
  begin->nwSetFlags(4);
  begin->close();
  block->close();
  return id;
}

TEST(AcadGfxPlacements, MarkersOfTheSpaceAndThroughXrefs) {
  AcDbDatabase database(true);
  const AcDbObjectId symbol = AddBlock(database, L"MarkerSymbol");
  auto* own = new TestMarker(AcGePoint3d(1, 1, 0), symbol);
  own->setRotation(0.5);
  const AcDbObjectId ownId = Append(database, own);
  // Placed exactly on the first marker so that the filter by position has something to remove.
  Append(database, new TestWatermark(AcGePoint3d(1, 1, 0), symbol));

  const AcDbObjectId site = AddXrefBlock(database, L"Site");
  auto* inside = new TestMarker(AcGePoint3d(2, 0, 0), symbol);
  inside->setScaleFactors(AcGeScale3d(2, 2, 2));
  inside->setRotation(0.25);
  const AcDbObjectId insideId = Append(site, inside);
  // The xref is referenced twice in model space and once in a layout.
  const AcDbObjectId first = drawingfixture::AddReference(database, site, AcGePoint3d(100, 0, 0));
  drawingfixture::AddReference(database, site, AcGePoint3d(200, 0, 0));
  drawingfixture::AddReference(database, site, AcGePoint3d(300, 0, 0), {}, database.paperSpaceId());
  {
    AcDbBlockReference* reference = nullptr;
    // The scale of 3 is set on the first reference alone; the others keep their size, which makes
    // the placements tell apart.
    ASSERT_EQ(acdbOpenObject(reference, first, AcDb::kForWrite), Acad::eOk);
    reference->setScaleFactors(AcGeScale3d(3, 3, 3));
    reference->close();
  }

  std::vector<MarkerCell> markers;
  ASSERT_TRUE(AcadGfxGetMarkerPlacements(&database, database.modelSpaceId(), markers));
  // One own marker, then one placement per reference of the xref: 3, not 3 per reference met.
  ASSERT_EQ(markers.size(), 4u);
  EXPECT_EQ(markers[0].entityId, ownId);
  EXPECT_EQ(markers[0].xrefFlag, 0);
  EXPECT_EQ(markers[0].className, L"KnDbMarker");
  EXPECT_DOUBLE_EQ(markers[0].rotation, 0.5);
  EXPECT_EQ(markers[1].entityId, insideId);
  EXPECT_EQ(markers[1].referenceId, first);
  EXPECT_EQ(markers[1].xrefFlag, 1);
  // The scales multiply: 2 of the marker times 3 of the reference gives 6.
  EXPECT_EQ(markers[1].scale, AcGeScale3d(6, 6, 6));
  // The marker lies at x = 2 inside the block, which the reference scales by 3 and moves by 100:
  // 100 + 3 * 2 = 106.
  EXPECT_NEAR(markers[1].position.x, 106, 1e-9);
  EXPECT_DOUBLE_EQ(markers[1].rotation, 0.25);
  // This is the reference in the paper layout, 300 + 2 = 302. It is included although model space
  // was asked for.
  EXPECT_NEAR(markers[3].position.x, 302, 1e-9);

  std::vector<MarkerCell> watermarks, ownMarkers;
  // This call reports the space's own entities only: one marker here against four placements
  // above.
  ASSERT_TRUE(AcadGfxGetWatermarkAndMarkerPlacements(&database, database.modelSpaceId(), watermarks, ownMarkers));
  EXPECT_EQ(watermarks.size(), 1u);
  EXPECT_EQ(ownMarkers.size(), 1u);
  std::vector<MarkerCell> onlyWatermarks;
  ASSERT_TRUE(AcadGfxGetWatermarkPlacements(&database, database.modelSpaceId(), onlyWatermarks));
  EXPECT_EQ(onlyWatermarks.size(), 1u);
  EXPECT_EQ(onlyWatermarks[0].className, L"KnDbWatermark");

  // The markers on which no watermark sits; the space's own candidates need no pick.
  EXPECT_EQ(FilterPlacementsByPosition(markers, watermarks).size(), 3u);
  EXPECT_EQ(AcadGfxPickPlacement({markers[0]}).size(), 1u);

  const MarkerTable table = AcadGfxGetAllWatermarksPlus(&database);
  ASSERT_EQ(table.count(ownId), 1u);
  // The table is keyed by entity id. Cell 1 holds the layout name, by which the rows are selected
  // below, ignoring case, and cell 2 the name of the block.
  EXPECT_EQ(table.at(ownId)[1], L"Model");
  EXPECT_EQ(table.at(ownId)[2], L"MarkerSymbol");
  EXPECT_EQ(AcadGfxSelectPlacementsOfLayout(table, L"MODEL").size(), 1u);
  EXPECT_TRUE(AcadGfxSelectPlacementsOfLayout(table, L"Layout9").empty());
}

TEST(AcadGfxPlacements, EraseMarkerRestoresTheLayerFlags) {
  AcDbDatabase database(true);
  const AcDbObjectId symbol = AddBlock(database, L"MarkerSymbol");
  const AcDbObjectId layer = drawingfixture::AddLayer(database, L"Cert");
  auto* marker = new TestMarker(AcGePoint3d(0, 0, 0), symbol);
  marker->setLayer(layer);
  const AcDbObjectId markerId = Append(database, marker);
  const AcDbObjectId watermarkId = Append(database, new TestWatermark(AcGePoint3d(0, 0, 0), symbol));
  // Erasing needs write access, which a locked layer denies, so the flags have to be lifted for
  // the erase and put back after it.
  AcadGfxSetLayerFrozen(layer, true);
  AcadGfxSetLayerLocked(layer, true);

  // An entity of another class is refused, even one as similar as a watermark.
  EXPECT_FALSE(AcadGfxEraseMarker(watermarkId));
  ASSERT_TRUE(AcadGfxEraseMarker(markerId));
  EXPECT_TRUE(markerId.isErased());
  // Starts with the opposite of the expected flags, so that values left unwritten would be
  // noticed.
  bool off = true, frozen = false, locked = false;
  ASSERT_TRUE(AcadGfxGetLayerState(layer, &off, &frozen, &locked));
  EXPECT_FALSE(off);
  EXPECT_TRUE(frozen);
  EXPECT_TRUE(locked);
}

}  // namespace

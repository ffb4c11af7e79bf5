// Reading a drawing's layers, linetypes and text styles into standard records.
#include <gtest/gtest.h>

#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/dbmain.h"
#include "tests/autocad/common/drawingfixture.h"

namespace {

// Fills a drawing with known layers and reads its symbol tables back into maps keyed by name, with
// an optional second map from object ids to names. The sizes of the maps are compared with each
// other, which catches a record that was dropped or read twice. The second test passes no drawing
// and checks the result code with the stored message.
TEST(DwgReaders, EveryLiveRecordIsReadUnderItsExactName) {
  AcDbDatabase db(true, true);
  drawingfixture::AddLayer(db, L"Walls", 3);
  drawingfixture::AddLayer(db, L"site|Kerbs", 5);
  const AcDbObjectId gone = drawingfixture::AddLayer(db, L"Gone");
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, gone, AcDb::kForWrite), Acad::eOk);
  // An erased record stays in the table until the drawing is saved, so the reader has to pass over
  // it.
  ASSERT_EQ(layer->erase(), Acad::eOk);
  layer->close();
  std::map<CString, LayerRecord> layers;
  DwgIdNames ids;
  ASSERT_EQ(NcadGfxReadDwgLayers(&db, layers, &ids), 1);
  EXPECT_EQ(layers.count(L"Walls"), 1u);
  EXPECT_EQ(layers[L"site|Kerbs"].Color, 5);
  EXPECT_EQ(layers.count(L"Gone"), 0u);
  // The lookup is case-sensitive, unlike layer names in a drawing.
  EXPECT_EQ(layers.count(L"walls"), 0u);
  EXPECT_EQ(ids.size(), layers.size());
  // The id map may be null. Reading into the filled map again must not add entries.
  ASSERT_EQ(NcadGfxReadDwgLayers(&db, layers, nullptr), 1);
  EXPECT_EQ(ids.size(), layers.size());

  std::map<CString, LinetypeRecord> linetypes;
  ASSERT_EQ(NcadGfxReadDwgLinetypes(&db, linetypes, nullptr), 1);
  // Indexing would insert a missing name, but with an empty definition, so the comparison still
  // fails if Continuous was not read.
  EXPECT_EQ(linetypes[L"Continuous"].definition, L"0,0");
  std::map<CString, AcDbObjectId> linetypeIds;
  ASSERT_EQ(NcadGfxReadDwgLinetypeIds(&db, linetypeIds), 1);
  EXPECT_EQ(linetypeIds.size(), linetypes.size());
  std::map<CString, AcadTextStyleInfo> styles;
  ASSERT_EQ(NcadGfxReadDwgTextStyles(&db, styles, nullptr), 1);
  EXPECT_EQ(styles.count(L"Standard"), 1u);
  EXPECT_TRUE(NcadGfxGetLastError().IsEmpty());
}

TEST(DwgReaders, NoDrawingGivesTheTableMessage) {
  std::map<CString, LayerRecord> layers;
  EXPECT_EQ(NcadGfxReadDwgLayers(nullptr, layers, nullptr), 0);
  // Each failed read leaves just its own message; the exact comparisons below would fail if the
  // texts piled up.
  EXPECT_EQ(NcadGfxGetLastError(), L"Can not open dwg layer table.\r\n");
  std::map<CString, LinetypeRecord> linetypes;
  EXPECT_EQ(NcadGfxReadDwgLinetypes(nullptr, linetypes, nullptr), 0);
  EXPECT_EQ(NcadGfxGetLastError(), L"Can not open linetype table.\r\n");
  std::map<CString, AcadTextStyleInfo> styles;
  EXPECT_EQ(NcadGfxReadDwgTextStyles(nullptr, styles, nullptr), 0);
  EXPECT_EQ(NcadGfxGetLastError(), L"Can not open dwg txt style table.\r\n");
}

}  // namespace

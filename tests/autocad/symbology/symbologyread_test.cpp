#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "autocad/common/acadgfxunits.h"
#include "autocad/symbology/arrowheads.h"
#include "autocad/symbology/entityannotation.h"
#include "autocad/symbology/packedsymbology.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/dbdict.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"

namespace {

using symbologytest::TestDrawing;

AcDbPolyline* Polyline(bool closed) {
  auto* polyline = new AcDbPolyline();
  polyline->addVertexAt(0, AcGePoint2d(0, 0));
  polyline->addVertexAt(1, AcGePoint2d(5, 0));
  polyline->addVertexAt(2, AcGePoint2d(5, 5));
  polyline->setClosed(closed);
  return polyline;
}

struct ReadCase {
  const char* name;
  std::function<AcDbEntity*()> entity;
  int type;
  const wchar_t* typeName;
  int open;  // -1: not looked at
  std::function<void(const SymbologyRecord&)> more;
};

TEST(SymbologyRead, KindsOfEntities) {
  const ReadCase cases[] = {
      {"circle", [] { return new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2); }, 16, L"Circle", 0, {}},
      {"arc", [] { return new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, 1); }, 16, L"Arc", 1, {}},
      {"closed polyline", [] { return Polyline(true); }, 4, L"Polyline", 0, {}},
      {"open polyline", [] { return Polyline(false); }, 4, L"Polyline", 1, {}},
      {"3D polyline is a curve", [] { return new AcDb3dPolyline(false); }, 11, L"Curve", 1, {}},
      {"attribute definition is text", [] { return drawingfixture::NewAttributeDefinition(L"TAG", AcGePoint3d(), 2.5); },
       17, L"Text", 1, {}},
      {"multiline text line spacing",
       [] {
         auto* mtext = new AcDbMText();
         mtext->setTextHeight(2.5);
         return mtext;
       },
       7, L"MText", 1,
       [](const SymbologyRecord& r) {
         EXPECT_DOUBLE_EQ(r.elm.text.dLineSpacing, (1 * 1.6666666666666667 - 1) * 2.5);
         EXPECT_EQ(r.elm.text.iLSOption, 0);
         EXPECT_EQ(r.elm.text.bIsTextNode, 1);
       }},
      {"dimension leaves the text group zero", [] { return new AcDbRotatedDimension(); }, 33, L"Dimension", -1,
       [](const SymbologyRecord& r) {
         const SymbologyRecord::Element::Text zero{};
         SymbologyRecord::Element::Text text = r.elm.text;
         EXPECT_EQ(std::memcmp(&text, &zero, sizeof text), 0);
         EXPECT_EQ(TextOf(r.elm.dim.cDimStyleNameA), L"Standard");
       }},
      {"multileader", [] { return new AcDbMLeader(); }, 72, L"Leader", 1,
       [](const SymbologyRecord& r) {
         EXPECT_EQ(r.elm.mleader.dScale, 1.0);
         EXPECT_EQ(TextOf(r.elm.mleader.cArrowNameA), L"_ClosedFilled");
       }},
      {"default lineweight is the drawing's",
       [] {
         auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
         line->setLineWeight(AcDb::kLnWtByLwDefault);
         return line;
       },
       3, L"Line", 1, [](const SymbologyRecord& r) { EXPECT_EQ(r.iWeight, 25); }},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestDrawing drawing;
    const Symbology read = drawing.Read(drawing.Add(c.entity()));
    EXPECT_EQ(read.record.elm.iType, c.type);
    EXPECT_EQ(TextOf(read.record.elm.cTypeNameA), c.typeName);
    EXPECT_EQ(read.record.elm.bTypeMask[c.type], 1);
    if (c.open >= 0) {
      EXPECT_EQ(read.record.elm.bIsOpen, c.open);
    }
    EXPECT_EQ(TextOf(read.record.cLevelNameA), L"0");
    if (c.more) c.more(read.record);
  }
}

TEST(SymbologyRead, TableKeepsTheTypeTheRecordHad) {
  TestDrawing drawing;
  const AcDbObjectId table = drawing.Add(new AcDbTable());
  Symbology symbology;
  symbology.record.elm.iType = 5;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, table, AcDb::kForRead), Acad::eOk);
  symbology.ReadFromEntity(entity);
  entity->close();
  EXPECT_EQ(symbology.record.elm.iType, 5);
  EXPECT_EQ(TextOf(symbology.record.cLevelNameA), L"0");
  EXPECT_EQ(symbology.entityId, table);
}

// A civil-design object: only its type and "Unknown <class>" are read, not even its layer.
class AeccTestEntity : public AcDbEntity {
 public:
  AcRxClass* isA() const override {
    static AcRxClass* cls = newAcRxClass(L"AeCcDbTestAlignment", L"AcDbEntity");
    return cls;
  }
};

TEST(SymbologyRead, CivilDesignObjectsAreNotRead) {
  AeccTestEntity entity;
  Symbology symbology;
  symbology.ReadFromEntity(&entity);
  EXPECT_EQ(symbology.record.elm.iType, 0);
  EXPECT_EQ(TextOf(symbology.record.elm.cTypeNameA), L"Unknown AeCcDbTestAlignment");
  EXPECT_EQ(TextOf(symbology.record.cLevelNameA), L"");
  EXPECT_TRUE(symbology.entityId.isNull());
}

// A packing of a read looks only at the parts named for the type it read: every kind of entity,
// with values away from the defaults, must leave nothing outside them.
TEST(SymbologyRead, LeavesNonZeroBytesOnlyInThePartsNamedForTheType) {
  TestDrawing drawing;
  AcDbDatabase& db = drawing.database;
  drawingfixture::AddLayer(db, L"WALLS", 3);
  const AcDbObjectId narrow = drawingfixture::AddTextStyle(db, L"NARROW");
  const AcDbObjectId door = drawingfixture::AddBlock(db, L"DOOR");
  std::vector<std::pair<const char*, AcDbObjectId>> read;
  const auto add = [&](const char* name, AcDbEntity* entity) {
    entity->setLayer(L"WALLS");
    entity->setColorIndex(5);
    entity->setLineWeight(AcDb::kLnWt050);
    entity->setLinetypeScale(2.5);
    read.emplace_back(name, drawing.Add(entity));
  };
  add("line", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  add("open polyline", Polyline(false));
  add("arc", new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, 1));
  add("ellipse", new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5, 0, 1.5));
  add("3D polyline", new AcDb3dPolyline(false));
  add("solid", new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
  auto* mline = new AcDbMline();
  mline->setScale(3);
  mline->setJustification(1);
  add("multiline", mline);
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
  hatch->setPatternScale(2);
  hatch->setPatternAngle(0.5);
  add("hatch", hatch);
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(5, 5, 0));
  add("leader", leader);
  add("multileader", new AcDbMLeader());
  auto* text = new AcDbText(AcGePoint3d(0, 0, 0), L"a", narrow, 2.5);
  text->setHorizontalMode(1);
  text->setWidthFactor(0.8);
  add("text", text);
  auto* mtext = new AcDbMText();
  mtext->setTextHeight(2.5);
  mtext->setContents(L"\\fArial|b0;Note");
  add("multiline text", mtext);
  add("dimension", new AcDbRotatedDimension());
  add("table", new AcDbTable());
  add("point", new AcDbPoint(AcGePoint3d(1, 1, 0)));
  const AcDbObjectId reference = drawingfixture::AddReference(db, door, AcGePoint3d(3, 4, 0));
  drawing.Edit<AcDbBlockReference>(reference, [](AcDbBlockReference& r) {
    r.setScaleFactors(AcGeScale3d(2, 3, 4));
    r.setRotation(0.5);
    r.setColorIndex(5);
  });
  read.emplace_back("block reference", reference);
  const AcDbObjectId annotated = drawing.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"b", AcDbObjectId::kNull, 2.5));
  drawing.Edit<AcDbText>(annotated, [&](AcDbText& t) {
    std::vector<double> scales{0.02};
    AcadGfxSetAnnotativeScales(&t, &db, true, scales);
  });
  read.emplace_back("annotative text", annotated);

  std::vector<std::pair<const char*, Symbology>> symbologies;
  for (const auto& [name, id] : read) symbologies.emplace_back(name, drawing.Read(id));
  AeccTestEntity civil;
  symbologies.emplace_back("civil-design object", Symbology());
  symbologies.back().second.ReadFromEntity(&civil);
  for (const auto& [name, symbology] : symbologies) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&symbology.record);
    std::vector<bool> named(sizeof(SymbologyRecord));
    std::size_t end = 0;
    for (const SymbologyRecordPart& part : Symbology::PartsReadFor(symbology.record.elm.iType)) {
      EXPECT_GE(part.offset, end) << name << ": parts in order, apart";
      end = part.offset + part.size;
      ASSERT_LE(end, sizeof(SymbologyRecord)) << name;
      std::fill_n(named.begin() + static_cast<std::ptrdiff_t>(part.offset), part.size, true);
    }
    std::size_t outside = 0;
    while (outside < sizeof(SymbologyRecord) && (bytes[outside] == 0 || named[outside])) ++outside;
    EXPECT_EQ(outside, sizeof(SymbologyRecord)) << name << ": a byte outside the parts named";
    EXPECT_TRUE(PackedSymbology::OfRead(symbology).SameRecord(PackedSymbology(symbology))) << name;
  }
}

TEST(SymbologyRead, ArrowheadTable) {
  EXPECT_EQ(ArrowBlockIndex(L"_ARCHTICK"), 19);
  EXPECT_EQ(ArrowBlockIndex(L"_archtick"), 19);
  EXPECT_EQ(ArrowBlockIndex(L"_Unknown"), 0);
  EXPECT_EQ(ArrowBlockName(0), L"");
  EXPECT_EQ(ArrowBlockName(20), L"");
  EXPECT_EQ(ArrowDisplayName(7), L"right angle");
}

TEST(SymbologyRead, AnnotativeState) {
  TestDrawing drawing;
  const AcDbObjectId line = drawing.Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  const AcDbObjectId text = drawing.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"a", AcDbObjectId::kNull, 2.5));
  bool annotative = true;
  drawing.Edit<AcDbLine>(line, [&](AcDbLine& l) { EXPECT_EQ(AcadGfxIsAnnotative(&l, annotative), kNoAnnotationProtocol); });
  drawing.Edit<AcDbText>(text, [&](AcDbText& t) {
    EXPECT_EQ(AcadGfxIsAnnotative(&t, annotative), 0);
    EXPECT_FALSE(annotative);
    EXPECT_EQ(AcadGfxSetAnnotative(&t, true), 0);
  });
  EXPECT_EQ(drawing.Read(text).record.elm.bIsAnnotative, 1);
  EXPECT_TRUE(TextOf(drawing.Read(text).record.elm.cAnnoScale).IsEmpty());
  drawing.Edit<AcDbText>(text, [&](AcDbText& t) {
    // A scale the drawing lacks is made under the system's name; a second call finds it.
    std::vector<double> scales{0.02};
    EXPECT_TRUE(AcadGfxSetAnnotativeScales(&t, &drawing.database, true, scales));
    EXPECT_TRUE(scales.empty());
    scales = {0.02, 0.01};
    EXPECT_TRUE(AcadGfxSetAnnotativeScales(&t, &drawing.database, true, scales));
  });
  EXPECT_EQ(AcadGfxFindAnnotationScale(0.02, false, &drawing.database), L"Normwright 1:50");
  EXPECT_EQ(drawing.Read(text).record.elm.bIsAnnotative, 1);
  drawing.Edit<AcDbText>(text, [&](AcDbText& t) {
    std::vector<double> carried;
    EXPECT_TRUE(AcadGfxGetObjectAnnotationScales(&t, carried));
    EXPECT_EQ(carried.size(), 2u);
    std::vector<double> scales{0.02};
    EXPECT_TRUE(AcadGfxSetAnnotativeScales(&t, &drawing.database, false, scales));
    EXPECT_TRUE(scales.empty());
  });
  EXPECT_EQ(drawing.Read(text).record.elm.bIsAnnotative, 0);
}

}  // namespace

namespace {

TEST(SymbologyRead, CurrentDrawingSettingsBecomeTheFeaturesValues) {
  TestDrawing drawing;
  drawing.database.setClayer(drawingfixture::AddLayer(drawing.database, L"WALLS"));
  AcCmColor green;
  green.setColorIndex(3);
  drawing.database.setCecolor(green);
  drawing.database.setCelweight(AcDb::kLnWt035);
  FeatureSymbology feature;
  TakeCurrentDrawingSettings(feature);
  EXPECT_EQ(TextOf(feature.rec.cLevelNameA), L"WALLS");
  EXPECT_EQ(feature.rec.iColour, 3);
  EXPECT_EQ(feature.rec.iWeight, 35);
  EXPECT_EQ(TextOf(feature.rec.cLineStyleNameA).CompareNoCase(L"ByLayer"), 0);
  for (int slot : {bCheckLevel, bCheckColour, bCheckWeight, bCheckStyle}) EXPECT_EQ(feature.Check(slot), 1) << slot;
}

}  // namespace

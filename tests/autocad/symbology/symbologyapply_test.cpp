#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"
#include "autocad/symbology/leaderdimvars.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/dbdimblock.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

using symbologytest::FeatureOf;
using symbologytest::TestDrawing;

constexpr double kPi = 3.14159265358979323846;

AcDbObjectId AddNotesStyle(TestDrawing& drawing) {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(drawing.database.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(L"Notes");
  style->setFileName(L"romans.shx");
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, style), Acad::eOk);
  style->close();
  table->close();
  return id;
}

AcDbObjectId Line(TestDrawing& d, const wchar_t* layer, int colour, AcDb::LineWeight weight, double ltscale) {
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setLayer(layer);
  line->setColorIndex(static_cast<Adesk::UInt16>(colour));
  line->setLineWeight(weight);
  line->setLinetypeScale(ltscale);
  return d.Add(line);
}

AcDbObjectId Reference(TestDrawing& d, double scale, double degrees, const wchar_t* layer) {
  AcDbObjectId block;
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(d.database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  const bool exists = table->getAt(L"B1", block) == Acad::eOk;
  table->close();
  if (!exists) block = drawingfixture::AddBlock(d.database, L"B1");
  const AcDbObjectId id = drawingfixture::AddReference(d.database, block, AcGePoint3d(0, 0, 0));
  d.Edit<AcDbBlockReference>(id, [&](AcDbBlockReference& r) {
    r.setScaleFactors(AcGeScale3d(scale, std::abs(scale), std::abs(scale)));
    r.setRotation(degrees * kPi / 180);
    r.setLayer(layer);
  });
  return id;
}

AcDbObjectId Hatch(TestDrawing& d, const wchar_t* pattern, double scale, double degrees) {
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, pattern);
  hatch->setPatternScale(scale);
  hatch->setPatternAngle(degrees * kPi / 180);
  return d.Add(hatch);
}

AcDbObjectId Leader(TestDrawing& d, double arrowSize) {
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(5, 5, 0));
  const AcDbObjectId id = d.Add(leader);
  if (arrowSize > 0)
    d.Edit<AcDbLeader>(id, [&](AcDbLeader& l) {
      SetLeaderDimOverride(&l, L"DIMASZ", std::to_string(arrowSize));
      SetLeaderDimOverride(&l, L"DIMGAP", "1.25");
    });
  return id;
}

// A horizontal dimension from (0,0) to (10,0) with its picture block, as the host's DIMLINEAR
// makes it, so other readers keep it.
AcDbObjectId Dimension(TestDrawing& d, bool styled) {
  const AcGePoint3d first(0, 0, 0), second(10, 0, 0), a(0, 5, 0), b(10, 5, 0);
  auto* dimension = new AcDbRotatedDimension();
  dimension->setXLine1Point(first);
  dimension->setXLine2Point(second);
  dimension->setDimLinePoint(b);
  dimension->setTextPosition(AcGePoint3d(5, 5, 0));
  dimension->setDimensionStyle(d.database.dimstyle());
  dimension->nwSetMeasurement(10);
  dimension->nwSetDimensionBlock(nw::cad::makeLinearDimensionBlock(d.database, d.database.dimstyle(), first, second, a, b, L"10"));
  const AcDbObjectId id = d.Add(dimension);
  if (styled)
    d.Edit<AcDbDimension>(id, [](AcDbDimension& dim) {
      dim.nwSetOverride(L"DIMEXO", "0.7");
      dim.nwSetOverride(L"DIMGAP", "1.5");
      dim.nwSetOverride(L"DIMTAD", "1");
      dim.nwSetOverride(L"DIMCLRE", "2");
    });
  return id;
}

AcDbObjectId Text(TestDrawing& d, bool notes, double height) {
  return d.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"note", notes ? AddNotesStyle(d) : AcDbObjectId::kNull, height));
}

AcDbObjectId MText(TestDrawing& d, bool notes, double height) {
  auto* mtext = new AcDbMText();
  mtext->setContents(L"two words");
  const AcDbObjectId id = d.Add(mtext);
  const AcDbObjectId style = notes ? AcadGfxGetTextStyleId(L"Notes", &d.database) : AcDbObjectId::kNull;
  d.Edit<AcDbMText>(id, [&](AcDbMText& m) {
    if (!style.isNull()) m.setTextStyle(style);
    m.setTextHeight(height);
  });
  return id;
}

AcDbObjectId Solid(TestDrawing& d, const wchar_t* layer, int colour) {
  auto* solid = new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  solid->setLayer(layer);
  solid->setColorIndex(static_cast<Adesk::UInt16>(colour));
  return d.Add(solid);
}

struct ApplyCase {
  const char* name;
  std::function<AcDbObjectId(TestDrawing&)> source;  // the entity the feature is made from
  std::function<AcDbObjectId(TestDrawing&)> target;  // the entity the feature is applied to
  std::function<void(FeatureSymbology&)> moreChecks;
  int mask;
  std::vector<std::string> dxf;  // the target's values as ezdxf reads them from the saved drawing
};

// Read → apply → read gives the feature's symbology for each element class, and the saved
// drawing holds the values for an independent reader.
TEST(SymbologyApply, ReadApplyReadForEveryClass) {
  const ApplyCase cases[] = {
      {"line work", [](TestDrawing& d) { return Line(d, L"WALLS", 3, AcDb::kLnWt035, 2.0); },
       [](TestDrawing& d) { return Line(d, L"0", 1, AcDb::kLnWt013, 1.0); }, {}, 0,
       {"layer=WALLS", "color=3", "lineweight=35", "ltscale=2"}},
      {"text", [](TestDrawing& d) { return Text(d, true, 3.5); }, [](TestDrawing& d) { return Text(d, false, 2.5); }, {},
       0, {"style=Notes", "height=3.5"}},
      {"multiline text", [](TestDrawing& d) { return MText(d, true, 3.5); },
       [](TestDrawing& d) { return MText(d, false, 2.5); }, {}, 0, {"style=Notes", "char_height=3.5"}},
      {"block", [](TestDrawing& d) { return Reference(d, 2.0, 30, L"WALLS"); },
       [](TestDrawing& d) { return Reference(d, 1.0, 0, L"0"); },
       [](FeatureSymbology& f) {
         f.Check(bCheckCellScale) = 1;
         f.Check(bCheckCellAngle) = 1;
       },
       0, {"layer=WALLS", "xscale=2", "rotation=30"}},
      {"mirrored block stays mirrored", [](TestDrawing& d) { return Reference(d, 2.0, 0, L"0"); },
       [](TestDrawing& d) { return Reference(d, -1.0, 0, L"0"); }, [](FeatureSymbology& f) { f.Check(bCheckCellScale) = 1; },
       0, {"xscale=-2", "yscale=2"}},
      {"dimension", [](TestDrawing& d) { return Dimension(d, true); }, [](TestDrawing& d) { return Dimension(d, false); },
       [](FeatureSymbology& f) {
         f.Check(bCheckExtOffset) = 1;
         f.Check(bCheckDimTextMargin) = 1;
         f.Check(bCheckDimTextOrientation) = 1;
         f.Check(bCheckExtColour) = 1;
       },
       0, {"dstyle:42=0.7", "dstyle:147=1.5", "dstyle:77=1", "dstyle:177=2"}},
      {"leader", [](TestDrawing& d) { return Leader(d, 3.0); }, [](TestDrawing& d) { return Leader(d, 0); }, {}, 0,
       {"dstyle:41=3", "dstyle:147=1.25"}},
      {"multileader writes are reported", [](TestDrawing& d) { return d.Add(new AcDbMLeader()); },
       [](TestDrawing& d) { return d.Add(new AcDbMLeader()); }, {}, kApplyMLeaderFailed, {}},
      {"hatch", [](TestDrawing& d) { return Hatch(d, L"ANSI31", 2.0, 45); },
       [](TestDrawing& d) { return Hatch(d, L"ANSI37", 1.0, 0); }, {}, 0,
       // The drawing layer writes the pattern scale and angle after the seed points, where ezdxf
       // does not read them; our own reading above checks them.
       {"pattern_name=ANSI31"}},
      {"solid", [](TestDrawing& d) { return Solid(d, L"WALLS", 5); }, [](TestDrawing& d) { return Solid(d, L"0", 1); }, {},
       0, {"layer=WALLS", "color=5"}},
  };

  TestDrawing drawing;
  drawingfixture::AddLayer(drawing.database, L"WALLS");
  const DrawingScaleFacts noDrawingScale;
  std::vector<std::string> dxfChecks;
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSymbology feature = FeatureOf(drawing.Read(c.source(drawing)));
    if (c.moreChecks) c.moreChecks(feature);
    const AcDbObjectId target = c.target(drawing);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, target, AcDb::kForWrite), Acad::eOk);
    Symbology element;
    EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 1.0, &GlobalCommands, &noDrawingScale, &drawing.database), c.mask);
    CString differences;
    EXPECT_EQ(drawing.Read(target).CompareWithFeature(&feature, 1.0, nullptr, &differences, 0, 0, &noDrawingScale, 0), 1)
        << std::string(CStringA(differences));
    const std::wstring handle = target.handle().text();
    for (const std::string& value : c.dxf) dxfChecks.push_back(std::string(handle.begin(), handle.end()) + ":" + value);
  }
  nwtest::TempDir dir;
  const auto file = dir / "applied.dxf";
  ASSERT_EQ(drawing.database.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  std::vector<std::string> args{file.string()};
  args.insert(args.end(), dxfChecks.begin(), dxfChecks.end());
  const auto values = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/symbology/dxf_entity_values.py", args);
  EXPECT_EQ(values.exitCode, 0) << values.out << values.err;
}

// Giving one single-line text a font leaves the other texts of its style as they were.
TEST(SymbologyApply, TextFontDoesNotRestyleOtherTexts) {
  TestDrawing drawing;
  const AcDbObjectId first = drawing.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"a", AcDbObjectId::kNull, 2.5));
  const AcDbObjectId second = drawing.Add(new AcDbText(AcGePoint3d(0, 5, 0), L"b", AcDbObjectId::kNull, 2.5));
  const CString standardFont = AcadGfxGetTextStyleFontFile(AcadGfxGetTextStyleId(L"Standard", &drawing.database));
  FeatureSymbology feature = FeatureOf(drawing.Read(first));
  SetText(feature.rec.elm.text.cFontNameA, L"DejaVu Sans");
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, first, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database), 0);
  const Symbology firstRead = drawing.Read(first);
  const Symbology secondRead = drawing.Read(second);
  EXPECT_EQ(TextOf(firstRead.record.elm.text.cFontNameA), L"DejaVu Sans");
  EXPECT_EQ(TextOf(firstRead.record.elm.text.cTextStyleNameA), L"Standard - DejaVu Sans");
  EXPECT_EQ(TextOf(secondRead.record.elm.text.cTextStyleNameA), L"Standard");
  EXPECT_EQ(AcadGfxGetTextStyleFontFile(AcadGfxGetTextStyleId(L"Standard", &drawing.database)), standardFont);
}

// A missing text style in an unattended run is reported on the command line, not in a box
// (no UI driver is installed: a box would throw).
TEST(SymbologyApply, UnattendedRunsShowNoBox) {
  TestDrawing drawing;
  const AcDbObjectId text = drawing.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"a", AcDbObjectId::kNull, 2.5));
  FeatureSymbology feature = FeatureOf(drawing.Read(text));
  SetText(feature.rec.elm.text.cTextStyleNameA, L"Missing");
  GetSymbologyEnvironment().unattendedDrafting = true;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, text, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  EXPECT_NO_THROW(element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database));
  GetSymbologyEnvironment().unattendedDrafting = false;
  EXPECT_EQ(std::wstring(TextOf(drawing.Read(text).record.elm.text.cTextStyleNameA)), L"Standard");
}

// A leader path the drawing layer cannot change is reported, not answered as success.
TEST(SymbologyApply, LeaderWritesThatCannotBeMadeAreReported) {
  TestDrawing drawing;
  const AcDbObjectId leader = Leader(drawing, 0);
  FeatureSymbology feature = FeatureOf(drawing.Read(leader));
  feature.rec.elm.leader.iType ^= 1;  // the other path: spline instead of straight, or back
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, leader, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database), kApplyLeaderFailed);
}

TEST(SymbologyApply, NothingHappensWithoutFeatureOrEntity) {
  TestDrawing drawing;
  const AcDbObjectId line = Line(drawing, L"0", 1, AcDb::kLnWt013, 1.0);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  element.replaced = 1;
  EXPECT_EQ(element.ApplyToEntity(nullptr, &entity, 1.0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(element.replaced, 0);
  EXPECT_TRUE(entity->isWriteEnabled());  // still open: the caller closes it
  entity->close();
  AcDbEntity* none = nullptr;
  FeatureSymbology feature;
  EXPECT_EQ(element.ApplyToEntity(&feature, &none, 1.0, nullptr, nullptr, nullptr), 0);
}

}  // namespace

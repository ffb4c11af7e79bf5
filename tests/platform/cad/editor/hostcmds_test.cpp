#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/aced.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edattributedlg.h"
#include "platform/cad/edsysvar.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/editor/editorfixture.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

class HostCommands : public nwtest::EditorTest {
 protected:
  std::vector<AcDbObjectId> modelSpace() {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForRead), Acad::eOk);
    auto ids = space->nwEntityIds();
    space->close();
    return ids;
  }
  // The drawing saved passes ezdxf's strict audit.
  void expectCleanAuditOfSave() {
    nwtest::TempDir folder;
    const auto file = folder / "saved.dxf";
    ASSERT_EQ(db().saveAs(file.wstring().c_str()), Acad::eOk);
    const nwtest::RunResult audit = nwtest::dxfAudit(file);
    EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  }
};

TEST_F(HostCommands, DrawingCommandsCreateEntitiesThatASaveKeeps) {
  nwtest::TempDir folder;
  const std::wstring file = (folder / "drawn.dxf").wstring();
  {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db().getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(L"NOTES");
    layers->add(layer);
    layer->close();
    layers->close();
  }
  ASSERT_EQ(db().saveAs(file.c_str()), Acad::eOk);
  acDocManager->closeAll();
  ASSERT_EQ(acDocManager->appContextOpenDocument(file.c_str()), Acad::eOk);
  run(L"(setvar \"CLAYER\" \"NOTES\") (setvar \"CECOLOR\" \"5\") (setvar \"CELWEIGHT\" 35) ");
  run(L"_LINE 0,0 10,0 10,10 C ");
  run(L"_CIRCLE 5,5 D 4 ");
  run(L"_ARC 0,0 5,5 10,0 ");
  run(L"_PLINE 0,0 @5,0 @0,5 c ");
  run(L"_TEXT 1,1 2.5 0 Hello world\n");
  run(L"_MTEXT 0,20 W 30 First line\nSecond line\n\n");
  run(L"_LEADER 0,0 5,5 10,5  Note\n\n");
  run(L"_POINT 3,3 _RECTANG 0,0 4,2 _POLYGON 6 0,0 C 1 _ELLIPSE C 0,0 10,0 4 _SPLINE 0,0 1,1 2,0  _SOLID 0,0 1,0 0,1 1,1 ");
  // 3D commands keep Z; the second face shares the last two corners of the first.
  run(L"_3DPOLY 0,0,0 1,0,2 1,1,3 C _3DFACE 0,0,0 1,0,1 1,1,1 0,1,1 2,2,2   ");
  run(L"(command \"_zoom\" \"extents\") (command \"_regenall\") (command \"_view\" \"sW\") (command \"_plan\" \"C\") ");
  run(L"_QSAVE ");
  acDocManager->closeAll();
  ASSERT_EQ(acDocManager->appContextOpenDocument(file.c_str()), Acad::eOk);

  std::map<std::wstring, int> kinds;
  for (AcDbObjectId id : modelSpace()) {
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    ++kinds[entity->isA()->name()];
    EXPECT_EQ(entity->layer(), L"NOTES");
    EXPECT_EQ(entity->colorIndex(), 5);
    EXPECT_EQ(entity->lineWeight(), AcDb::kLnWt035);
    if (auto* circle = AcDbCircle::cast(entity)) {
      EXPECT_DOUBLE_EQ(circle->radius(), 2);
    }
    if (auto* arc = AcDbArc::cast(entity)) {
      EXPECT_NEAR(arc->center().x, 5, 1e-9);
      EXPECT_NEAR(arc->center().y, 0, 1e-9);
      EXPECT_NEAR(arc->radius(), 5, 1e-9);
    }
    if (auto* polyline = AcDbPolyline::cast(entity)) {
      EXPECT_TRUE(polyline->numVerts() == 3u || polyline->numVerts() == 4u || polyline->numVerts() == 6u);
      EXPECT_TRUE(polyline->isClosed());
    }
    if (auto* ellipse = AcDbEllipse::cast(entity)) {
      EXPECT_NEAR(ellipse->radiusRatio(), 0.4, 1e-12);
    }
    if (auto* text = AcDbText::cast(entity)) {
      EXPECT_EQ(text->textString(), L"Hello world");
      EXPECT_DOUBLE_EQ(text->height(), 2.5);
    }
    if (auto* mtext = AcDbMText::cast(entity)) {
      EXPECT_TRUE(mtext->contents() == L"First line\\PSecond line" || mtext->contents() == L"Note");
    }
    if (auto* leader = AcDbLeader::cast(entity)) {
      EXPECT_EQ(leader->numVertices(), 3);
    }
    if (auto* face = AcDbFace::cast(entity)) {
      AcGePoint3d corner;
      face->getVertexAt(0, corner);
      EXPECT_TRUE(corner.z == 0 || corner == AcGePoint3d(0, 1, 1)) << corner.z;
      face->getVertexAt(2, corner);
      EXPECT_TRUE(corner == AcGePoint3d(1, 1, 1) || corner == AcGePoint3d(2, 2, 2));
    }
    if (auto* polyline = AcDb3dPolyline::cast(entity)) {
      EXPECT_EQ(polyline->nwVertexIds().size(), 3u);
      EXPECT_TRUE(polyline->isClosed());
    }
    entity->close();
  }
  EXPECT_EQ(kinds, (std::map<std::wstring, int>{{L"AcDbLine", 3},
                                                {L"AcDbCircle", 1},
                                                {L"AcDbArc", 1},
                                                {L"AcDbPolyline", 3},
                                                {L"AcDbPoint", 1},
                                                {L"AcDbEllipse", 1},
                                                {L"AcDbSpline", 1},
                                                {L"AcDbSolid", 1},
                                                {L"AcDbFace", 2},
                                                {L"AcDb3dPolyline", 1},
                                                {L"AcDbText", 1},
                                                {L"AcDbLeader", 1},
                                                {L"AcDbMText", 2}}));
  EXPECT_TRUE(std::filesystem::exists(folder / "drawn.bak"));
  nwtest::writeText(folder / "audit.py",
                    "import sys, ezdxf\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "auditor = doc.audit()\n"
                    "print(len(auditor.errors), sorted(e.dxftype() for e in doc.modelspace()))\n");
  const auto audit = nwtest::runPython(folder / "audit.py", {(folder / "drawn.dxf").string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.err;
  EXPECT_EQ(audit.out, "0 ['3DFACE', '3DFACE', 'ARC', 'CIRCLE', 'ELLIPSE', 'LEADER', 'LINE', 'LINE', 'LINE', 'LWPOLYLINE', 'LWPOLYLINE', "
            "'LWPOLYLINE', 'MTEXT', 'MTEXT', 'POINT', 'POLYLINE', 'SOLID', 'SPLINE', 'TEXT']\n");
}

// DIMCENTER on a circle of radius 5: a mark of DIMCEN each side; a negative DIMCEN adds centre
// lines from twice the mark out to the mark past the circle.
TEST_F(HostCommands, CenterMarksFollowDimcen) {
  run(L"_CIRCLE 0,0 5 (setvar \"DIMCEN\" 0.5) _DIMCENTER 5,0 (setvar \"DIMCEN\" -0.5) _DIMCENTER 0,5 ");
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
  for (AcDbObjectId id : modelSpace()) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
    lines.emplace_back(line->startPoint(), line->endPoint());
    line->close();
  }
  ASSERT_EQ(lines.size(), 2u + 6u);
  EXPECT_EQ(lines[0], std::make_pair(AcGePoint3d(-0.5, 0, 0), AcGePoint3d(0.5, 0, 0)));
  EXPECT_EQ(lines[1], std::make_pair(AcGePoint3d(0, -0.5, 0), AcGePoint3d(0, 0.5, 0)));
  EXPECT_EQ(lines[3], std::make_pair(AcGePoint3d(-1, 0, 0), AcGePoint3d(-5.5, 0, 0)));
  EXPECT_EQ(lines[7], std::make_pair(AcGePoint3d(0, 1, 0), AcGePoint3d(0, 5.5, 0)));
}

TEST_F(HostCommands, FailuresNameTheCommand) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
  } cases[] = {
      {L"_EXTRUDE ", L"Unknown command \"EXTRUDE\"."},
      {L"-INSERT nosuchblock 0,0 ", L"Block \"nosuchblock\" not found."},
      {L"_MSPACE ", L"** Command not allowed in Model Tab **"},
      {L"_ARC 0,0 1,1 2,2 ", L"the three points of the arc lie on a line"},
  };
  for (const auto& c : cases) {
    const auto outcomes = nw::ed::commandProcessor().execute(c.text);
    ASSERT_EQ(outcomes.size(), 1u) << nw::toUtf8(c.text);
    EXPECT_FALSE(outcomes[0].succeeded);
    EXPECT_EQ(outcomes[0].message, c.message);
  }
  EXPECT_TRUE(modelSpace().empty());
  const auto cancelled = nw::ed::commandProcessor().execute(L"_LINE 0,0 ^C");
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_TRUE(cancelled[0].cancelled);
}

TEST_F(HostCommands, InsertAndSpaces) {
  {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db().getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(L"TAG");
    ASSERT_EQ(blocks->add(block), Acad::eOk);
    block->close();
    blocks->close();
  }
  run(L"-INSERT TAG 5,6 2  45 ");
  const auto ids = modelSpace();
  ASSERT_EQ(ids.size(), 1u);
  AcDbBlockReference* reference = nullptr;
  ASSERT_EQ(acdbOpenObject(reference, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(reference->position(), AcGePoint3d(5, 6, 0));
  EXPECT_EQ(reference->scaleFactors().sx, 2);
  EXPECT_EQ(reference->scaleFactors().sy, 2);
  EXPECT_NEAR(reference->rotation(), 3.141592653589793 / 4, 1e-12);
  reference->close();
  EXPECT_EQ(nw::ed::setSysVar(L"TILEMODE", 0), RTNORM);
  run(L"_PSPACE ");
  EXPECT_EQ(nw::ed::sysVarInt(L"CVPORT"), 1);
  run(L"_MSPACE ");
  EXPECT_EQ(nw::ed::sysVarInt(L"CVPORT"), 2);
}

}  // namespace

namespace {

// -INSERT of a drawing file asks for its attributes; -XREF Attach makes a resolved xref.
TEST_F(HostCommands, InsertFromAFileWithAttributesAndAttachAnXref) {
  nwtest::TempDir folder;
  const auto chair = folder / "chair.dxf";
  {
    AcDbDatabase part;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, part.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto line = std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    ASSERT_EQ(space->appendAcDbEntity(line.get()), Acad::eOk);
    line.release()->close();
    auto seat = std::make_unique<AcDbAttributeDefinition>();
    seat->setTag(L"SEAT");
    seat->setPrompt(L"Seat number");
    seat->setTextString(L"1");
    seat->setPosition(AcGePoint3d(1, 2, 0));
    seat->setHeight(0.5);
    ASSERT_EQ(space->appendAcDbEntity(seat.get()), Acad::eOk);
    seat.release()->close();
    space->close();
    ASSERT_EQ(part.saveAs(chair.wstring().c_str()), Acad::eOk);
  }
  run(L"-INSERT CHAIR=" + chair.wstring() + L" 10,0 2  0 42\n");
  run(L"-INSERT CHAIR 20,0 1  0 \n");  // now a block of the drawing; the default value
  std::filesystem::copy_file(chair, folder / "desk.dxf");
  run(L"-XREF A " + (folder / "desk.dxf").wstring() + L"\n0,0 1  0 ");
  // A path names the block by its stem; the existing block is kept unless redefined, and
  // with ATTREQ 0 the defaults are taken without asking.
  EXPECT_EQ(nw::ed::setSysVar(L"ATTREQ", 0), RTNORM);
  run(L"-INSERT " + chair.wstring() + L"\nN 30,0 1  0 ");
  EXPECT_EQ(nw::ed::setSysVar(L"ATTREQ", 1), RTNORM);
  const auto ids = modelSpace();
  ASSERT_EQ(ids.size(), 4u);
  {
    AcDbBlockReference* byPath = nullptr;
    ASSERT_EQ(acdbOpenObject(byPath, ids[3], AcDb::kForRead), Acad::eOk);
    AcDbBlockReference* first = nullptr;
    ASSERT_EQ(acdbOpenObject(first, ids[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(byPath->blockTableRecord(), first->blockTableRecord());
    const auto attributes = byPath->nwAttributeIds();
    first->close();
    byPath->close();
    ASSERT_EQ(attributes.size(), 1u);
    AcDbAttribute* attribute = nullptr;
    ASSERT_EQ(acdbOpenObject(attribute, attributes[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(attribute->textString(), L"1");
    attribute->close();
  }
  struct Expected {
    const ACHAR* value;
    AcGePoint3d position;
  } expected[] = {{L"42", AcGePoint3d(12, 4, 0)}, {L"1", AcGePoint3d(21, 2, 0)}};
  for (int i = 0; i < 2; ++i) {
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(acdbOpenObject(reference, ids[i], AcDb::kForRead), Acad::eOk);
    const auto attributes = reference->nwAttributeIds();
    reference->close();
    ASSERT_EQ(attributes.size(), 1u);
    AcDbAttribute* attribute = nullptr;
    ASSERT_EQ(acdbOpenObject(attribute, attributes[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(attribute->tag(), L"SEAT");
    EXPECT_EQ(attribute->textString(), expected[i].value);
    EXPECT_EQ(attribute->position(), expected[i].position);
    attribute->close();
  }
  // Yes redefines the block from the file named.
  const auto table = folder / "table.dxf";
  {
    AcDbDatabase part;
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, part.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto top = std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 3);
    ASSERT_EQ(space->appendAcDbEntity(top.get()), Acad::eOk);
    top.release()->close();
    space->close();
    ASSERT_EQ(part.saveAs(table.wstring().c_str()), Acad::eOk);
  }
  run(L"-INSERT CHAIR=" + table.wstring() + L" Y 40,0 1  0 ");
  {
    AcDbBlockReference* redefined = nullptr;
    ASSERT_EQ(acdbOpenObject(redefined, modelSpace().back(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* chairBlock = nullptr;
    ASSERT_EQ(acdbOpenObject(chairBlock, redefined->blockTableRecord(), AcDb::kForRead), Acad::eOk);
    redefined->close();
    const auto entities = chairBlock->nwEntityIds();
    chairBlock->close();
    ASSERT_EQ(entities.size(), 1u);
    AcDbCircle* top = nullptr;
    ASSERT_EQ(acdbOpenObject(top, entities[0], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(top->radius(), 3);
    top->close();
  }
  AcDbBlockReference* xref = nullptr;
  ASSERT_EQ(acdbOpenObject(xref, ids[2], AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, xref->blockTableRecord(), AcDb::kForRead), Acad::eOk);
  xref->close();
  EXPECT_TRUE(block->isFromExternalReference());
  EXPECT_EQ(block->xrefStatus(), AcDb::kXrfResolved);
  block->close();
}

// Linear and aligned dimensions measure what they should and keep a picture block, so the
// saved drawing passes ezdxf's strict audit; -DIMSTYLE saves and restores styles.
TEST_F(HostCommands, DimensionsAndDimensionStyles) {
  run(L"-DIMSTYLE S PLAN -DIMSTYLE R PLAN ");
  EXPECT_EQ(db().nwHeaderText(L"$DIMSTYLE"), L"PLAN");
  run(L"_DIMLINEAR 0,0 10,3 5,8 _DIMLINEAR 0,0 10,3 20,1 _DIMALIGNED 0,0 3,4 -4,3 _DIMLINEAR 0,0 4,0 T Room\n2,-2 ");
  // Continued from the newest linear dimension's second origin (4,0) on its dimension line, then
  // a baseline from the newest one's first origin (7,0) to 12,0, DIMDLI further out.
  run(L"_DIMCONTINUE 7,0 8,0 U 9,0  _DIMBASELINE 12,0  ");
  const auto ids = modelSpace();
  ASSERT_EQ(ids.size(), 7u);
  struct Expected {
    const ACHAR* kind;
    double measurement;
    double rotation;
    const ACHAR* text;
  } expected[] = {{L"AcDbRotatedDimension", 10, 0, L""},
                  {L"AcDbRotatedDimension", 3, 3.141592653589793 / 2, L""},
                  {L"AcDbAlignedDimension", 5, 0, L""},
                  {L"AcDbRotatedDimension", 4, 0, L"Room"},
                  {L"AcDbRotatedDimension", 3, 0, L""},
                  {L"AcDbRotatedDimension", 2, 0, L""},
                  {L"AcDbRotatedDimension", 5, 0, L""}};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    AcDbDimension* dimension = nullptr;
    ASSERT_EQ(acdbOpenObject(dimension, ids[i], AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(dimension->isA()->name(), expected[i].kind);
    EXPECT_NEAR(dimension->measurement(), expected[i].measurement, 1e-9);
    EXPECT_NEAR(dimension->rotation(), expected[i].rotation, 1e-9);
    EXPECT_FALSE(dimension->dimensionBlockId().isNull());
    AcDbDimStyleTableRecord* style = nullptr;
    ASSERT_EQ(acdbOpenObject(style, dimension->dimensionStyle(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(style->name(), L"PLAN");
    style->close();
    EXPECT_EQ(dimension->dimensionText(), expected[i].text);
    dimension->close();
  }
  AcDbRotatedDimension* baseline = nullptr;
  ASSERT_EQ(acdbOpenObject(baseline, ids[6], AcDb::kForRead), Acad::eOk);
  EXPECT_NEAR(baseline->dimLinePoint().y, -2 - 0.38, 1e-9);
  EXPECT_EQ(baseline->xLine1Point(), AcGePoint3d(7, 0, 0));
  baseline->close();
  expectCleanAuditOfSave();
  EXPECT_EQ(nw::ed::commandProcessor().execute(L"-DIMSTYLE R NOSUCH ").front().succeeded, false);
}

// -HATCH finds the boundary around an internal point or takes selected objects; the hatch
// keeps its pattern and loops and the saved drawing passes ezdxf's strict audit.
TEST_F(HostCommands, HatchByPointAndBySelection) {
  run(L"_CIRCLE 0,0 5 _CIRCLE 0,0 2 _RECTANG 20,0 30,10 ");
  run(L"-HATCH P SOLID 3,0  ");
  run(L"-HATCH P ANSI31 2 45 S 20,5   ");
  EXPECT_FALSE(nw::ed::commandProcessor().execute(L"-HATCH 100,100  ").front().succeeded);
  const auto ids = modelSpace();
  ASSERT_EQ(ids.size(), 5u);
  struct Expected {
    const ACHAR* pattern;
    double scale;
    double angle;
  } expected[] = {{L"SOLID", 1, 0}, {L"ANSI31", 2, 3.141592653589793 / 4}};
  for (int i = 0; i < 2; ++i) {
    AcDbHatch* hatch = nullptr;
    ASSERT_EQ(acdbOpenObject(hatch, ids[3 + i], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(hatch->patternName(), expected[i].pattern);
    EXPECT_NEAR(hatch->patternScale(), expected[i].scale, 1e-12);
    EXPECT_NEAR(hatch->patternAngle(), expected[i].angle, 1e-9);
    EXPECT_EQ(hatch->numLoops(), 1);
    EXPECT_EQ(hatch->nwLoopTypes(), std::vector<int>{AcDbHatch::kExternal | AcDbHatch::kPolyline});
    hatch->close();
  }
  expectCleanAuditOfSave();
}

// MLINE writes every vertex with its direction, miter and element parameters, so the saved
// drawing passes ezdxf's strict audit.
TEST_F(HostCommands, MultilineWithOptions) {
  run(L"_MLINE J Z S 2 0,0 10,0 10,10  _MLINE 0,20 5,20 5,25 C ");
  const auto ids = modelSpace();
  ASSERT_EQ(ids.size(), 2u);
  struct Expected {
    int vertices, justification;
    double scale;
    bool closed;
    AcGePoint3d last;
  } expected[] = {{3, 1, 2, false, {10, 10, 0}}, {3, 0, 1, true, {5, 25, 0}}};
  for (int i = 0; i < 2; ++i) {
    AcDbMline* mline = nullptr;
    ASSERT_EQ(acdbOpenObject(mline, ids[i], AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(mline->numVertices(), expected[i].vertices);
    EXPECT_EQ(mline->justification(), expected[i].justification);
    EXPECT_EQ(mline->scale(), expected[i].scale);
    EXPECT_EQ(mline->isClosed(), expected[i].closed);
    EXPECT_EQ(mline->vertexAt(2), expected[i].last);
    EXPECT_FALSE(mline->style().isNull());
    mline->close();
  }
  expectCleanAuditOfSave();
}

// The other dimension kinds take their geometry by pick or by points; each gets its block and
// measurement, and the saved drawing passes ezdxf's strict audit.
TEST_F(HostCommands, AngularRadialOrdinateAndQuickDimensions) {
  run(L"_CIRCLE 0,0 5 _LINE 20,0 30,0  _LINE 20,0 20,10  ");
  const std::size_t drawn = modelSpace().size();
  run(L"_DIMANGULAR  0,0 10,0 0,10 6,6 ");          // vertex and two ends: 90 degrees
  run(L"_DIMANGULAR 25,0 20,5 28,4 ");               // two lines meeting at (20, 0)
  run(L"_DIMRADIUS 5,0 8,0 _DIMDIAMETER -5,0 0,9 ");
  run(L"_DIMORDINATE 7,3 7,9 _DIMORDINATE 7,3 Y 9,9 ");
  struct Expected {
    const ACHAR* kind;
    double measurement;
  } expected[] = {{L"AcDb3PointAngularDimension", 3.141592653589793 / 2},
                  {L"AcDb2LineAngularDimension", 3.141592653589793 / 2},
                  {L"AcDbRadialDimension", 5},
                  {L"AcDbDiametricDimension", 10},
                  {L"AcDbOrdinateDimension", 7},
                  {L"AcDbOrdinateDimension", 3}};
  auto ids = modelSpace();
  ASSERT_EQ(ids.size(), drawn + std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    AcDbDimension* dimension = nullptr;
    ASSERT_EQ(acdbOpenObject(dimension, ids[drawn + i], AcDb::kForRead), Acad::eOk);
    EXPECT_STREQ(dimension->isA()->name(), expected[i].kind);
    EXPECT_NEAR(dimension->measurement(), expected[i].measurement, 1e-9);
    EXPECT_FALSE(dimension->dimensionBlockId().isNull());
    dimension->close();
  }
  AcDbOrdinateDimension* ordinate = nullptr;
  ASSERT_EQ(acdbOpenObject(ordinate, ids[drawn + 4], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(ordinate->isUsingXAxis());
  ordinate->close();

  // QDIM over a polyline: continuous dimensions between its distinct x values.
  run(L"_PLINE 0,-20 4,-20 4,-16 10,-16  _QDIM 2,-20  5,-30 ");
  run(L"_QDIM 2,-20  B 5,-30 ");
  ids = modelSpace();
  std::vector<double> measured;
  for (std::size_t i = drawn + std::size(expected) + 1; i < ids.size(); ++i) {
    AcDbRotatedDimension* dimension = nullptr;
    ASSERT_EQ(acdbOpenObject(dimension, ids[i], AcDb::kForRead), Acad::eOk);
    measured.push_back(dimension->measurement());
    dimension->close();
  }
  EXPECT_EQ(measured, (std::vector<double>{4, 6, 4, 10}));
  EXPECT_FALSE(nw::ed::commandProcessor().execute(L"_DIMRADIUS 25,0 ").front().succeeded);
  expectCleanAuditOfSave();
}

// QDIM's other kinds over one polyline with the distinct x values 0, 2, 6 and 8, and a circle.
TEST_F(HostCommands, QuickDimensionKinds) {
  run(L"_PLINE 0,0 2,0 2,2 6,2 6,0 8,0  _CIRCLE 20,20 3 ");
  struct Measured {
    int type;
    double value;
    AcGePoint3d line;  // the dimension's definition point (group 10)
  };
  const auto added = [&](std::size_t from) {
    std::vector<Measured> out;
    const auto ids = modelSpace();
    for (std::size_t i = from; i < ids.size(); ++i) {
      AcDbDimension* dimension = nullptr;
      EXPECT_EQ(acdbOpenObject(dimension, ids[i], AcDb::kForRead), Acad::eOk);
      if (!dimension) continue;
      out.push_back({dimension->dimensionType() & 7, dimension->measurement(), dimension->dimLinePoint()});
      dimension->close();
    }
    return out;
  };
  const auto values = [](const std::vector<Measured>& dims) {
    std::vector<double> out;
    for (const Measured& m : dims) out.push_back(m.value);
    return out;
  };
  std::size_t before = modelSpace().size();
  // Staggered: the pairs (0, 8) one DIMDLI below the position's line and (2, 6) on it.
  run(L"_QDIM 1,0  S 4,-10 ");
  auto dims = added(before);
  ASSERT_EQ(values(dims), (std::vector<double>{8, 4}));
  EXPECT_LT(dims[0].line.y, -10);
  EXPECT_DOUBLE_EQ(dims[1].line.y, -10);

  // Ordinate from a datum at x = 1, each leader ending on y = -10.
  before = modelSpace().size();
  run(L"_QDIM 1,0  P 1,0 O 4,-10 ");
  dims = added(before);
  ASSERT_EQ(values(dims), (std::vector<double>{1, 1, 5, 7}));
  AcDbOrdinateDimension* ordinate = nullptr;
  ASSERT_EQ(acdbOpenObject(ordinate, modelSpace().back(), AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(ordinate->isUsingXAxis());
  EXPECT_EQ(ordinate->origin(), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(ordinate->leaderEndPoint(), AcGePoint3d(8, -10, 0));
  ordinate->close();

  // Baseline from the datum x = 6, and Edit: 8 removed, 12 added.
  before = modelSpace().size();
  run(L"_QDIM 1,0  B P 6,0 E 8,0 A 12,0 X 4,-10 ");
  EXPECT_EQ(values(added(before)), (std::vector<double>{4, 6, 6}));

  // Radius and diameter of the circle toward the position.
  before = modelSpace().size();
  run(L"_QDIM 23,20  R 30,20 _QDIM 23,20  D 30,20 ");
  dims = added(before);
  ASSERT_EQ(dims.size(), 2u);
  EXPECT_EQ(dims[0].type, 4);
  EXPECT_EQ(dims[1].type, 3);
  EXPECT_FALSE(nw::ed::commandProcessor().execute(L"_QDIM 1,0  R 4,-10 ").front().succeeded) << "no arc or circle";
  expectCleanAuditOfSave();
}

// MLEADER: a leader line from the arrowhead to the landing and the text past the dogleg.
TEST_F(HostCommands, MultileaderWithText) {
  run(L"_MLEADER 0,0 10,5 First\nSecond\n\n");
  const auto ids = modelSpace();
  ASSERT_EQ(ids.size(), 1u);
  AcDbMLeader* leader = nullptr;
  ASSERT_EQ(acdbOpenObject(leader, ids[0], AcDb::kForRead), Acad::eOk);
  AcGePoint3d first, last;
  EXPECT_EQ(leader->getFirstVertex(0, first), Acad::eOk);
  EXPECT_EQ(leader->getLastVertex(0, last), Acad::eOk);
  EXPECT_EQ(first, AcGePoint3d(0, 0, 0));
  EXPECT_EQ(last, AcGePoint3d(10, 5, 0));
  std::unique_ptr<AcDbMText> text(leader->mtext());
  ASSERT_TRUE(text);
  EXPECT_EQ(text->contents(), L"First\\PSecond");
  EXPECT_GT(text->location().x, 10);
  EXPECT_FALSE(leader->MLeaderStyle().isNull());
  leader->close();
  expectCleanAuditOfSave();
}

// MLEADER's orders (landing first, content first) and options (leader type, landing,
// content, maximum points).
TEST_F(HostCommands, MultileaderOrdersAndOptions) {
  {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db().getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(L"BUBBLE");
    ASSERT_EQ(blocks->add(block), Acad::eOk);
    block->close();
    blocks->close();
  }
  run(L"_MLEADER L 10,5 0,0 Landing first\n\n");
  run(L"_MLEADER C 20,0 30,4 Boxed\n\n10,-5 ");
  run(L"_MLEADER O L P A N C N X 0,0 10,5 ");
  run(L"_MLEADER O M 3 X 0,0 5,5 10,5 Three points\n\n");
  run(L"_MLEADER O C B BUBBLE X 0,0 10,5 ");
  const auto ids = modelSpace();
  ASSERT_EQ(ids.size(), 5u);
  std::vector<AcDbMLeader*> leaders;
  for (AcDbObjectId id : ids) {
    AcDbMLeader* leader = nullptr;
    ASSERT_EQ(acdbOpenObject(leader, id, AcDb::kForRead), Acad::eOk);
    leaders.push_back(leader);
  }
  AcGePoint3d first, last;
  ASSERT_EQ(leaders[0]->getFirstVertex(0, first), Acad::eOk);
  ASSERT_EQ(leaders[0]->getLastVertex(0, last), Acad::eOk);
  EXPECT_EQ(first, AcGePoint3d(0, 0, 0));
  EXPECT_EQ(last, AcGePoint3d(10, 5, 0));

  // Content first: the landing beside the box on the arrowhead's side, the text as wide as it.
  ASSERT_EQ(leaders[1]->getFirstVertex(0, first), Acad::eOk);
  ASSERT_EQ(leaders[1]->getLastVertex(0, last), Acad::eOk);
  EXPECT_EQ(first, AcGePoint3d(10, -5, 0));
  EXPECT_LT(last.x, 20);
  EXPECT_DOUBLE_EQ(last.y, 2);
  std::unique_ptr<AcDbMText> boxed(leaders[1]->mtext());
  ASSERT_TRUE(boxed);
  EXPECT_EQ(boxed->contents(), L"Boxed");
  EXPECT_DOUBLE_EQ(boxed->location().x, 20);
  EXPECT_DOUBLE_EQ(boxed->width(), 10);

  EXPECT_EQ(leaders[2]->leaderLineType(), 2);
  EXPECT_FALSE(leaders[2]->enableLanding());
  int vertices = 0;
  ASSERT_EQ(leaders[3]->numVertices(0, vertices), Acad::eOk);
  EXPECT_EQ(vertices, 3);
  EXPECT_EQ(leaders[4]->contentType(), 1);
  EXPECT_FALSE(leaders[4]->blockContentId().isNull());
  for (AcDbMLeader* leader : leaders) leader->close();
  EXPECT_FALSE(nw::ed::commandProcessor().execute(L"_MLEADER O C B NOSUCH X 0,0 10,5 ").front().succeeded);
  expectCleanAuditOfSave();
}

TEST_F(HostCommands, UndoWorksOnCommandGroupsAndMarks) {
  run(L"_LINE 0,0 10,0  ");
  run(L"(command \"_undo\" \"M\") ");
  EXPECT_EQ(nw::ed::sysVarInt(L"UNDOMARKS"), 1);
  run(L"_CIRCLE 0,0 1 _CIRCLE 5,5 2 ");
  EXPECT_EQ(modelSpace().size(), 3u);
  run(L"_UNDO B ");
  EXPECT_EQ(nw::ed::sysVarInt(L"UNDOMARKS"), 0);
  const auto afterBack = modelSpace();
  ASSERT_EQ(afterBack.size(), 1u);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, afterBack[0], AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(AcDbLine::cast(entity) != nullptr);
  entity->close();
  run(L"_UNDO 1 ");
  EXPECT_TRUE(modelSpace().empty());
  run(L"_REDO ");
  EXPECT_EQ(modelSpace().size(), 1u);
  run(L"_UNDO 1 ");
  run(L"_UNDO BE _LINE 0,0 1,1  _LINE 1,1 2,2  _UNDO E _UNDO  ");  // one group for both lines
  EXPECT_TRUE(modelSpace().empty());
}

// With ATTDIA 1 the attribute values are asked in the Edit Attributes dialog; its Cancel keeps
// the defaults.
TEST_F(HostCommands, InsertAsksAttributesInTheDialogWithAttdia) {
  {
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db().getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord;
    block->setName(L"ROOM");
    ASSERT_EQ(blocks->add(block), Acad::eOk);
    for (const wchar_t* tag : {L"NAME", L"AREA"}) {
      auto* definition = new AcDbAttributeDefinition;
      definition->setTag(tag);
      definition->setPrompt(tag);
      definition->setTextString(L"?");
      definition->setHeight(1);
      ASSERT_EQ(block->appendAcDbEntity(definition), Acad::eOk);
      definition->close();
    }
    block->close();
    blocks->close();
  }
  EXPECT_EQ(nw::ed::setSysVar(L"ATTDIA", 1), RTNORM);
  {
    nw::ui::ScriptedDriver driver{"window 6100", "set 6121 \"12 m2\"", "click IDOK", "window 6100", "set 6120 \"x\"",
                                  "click IDCANCEL"};
    nw::ui::ScopedUiDriver installed(driver);
    run(L"-INSERT ROOM 0,0 1  0 ");
    run(L"-INSERT ROOM 5,0 1  0 ");
    driver.finish();
  }
  EXPECT_EQ(nw::ed::setSysVar(L"ATTDIA", 0), RTNORM);
  std::vector<std::vector<std::wstring>> values;
  for (AcDbObjectId id : modelSpace()) {
    AcDbBlockReference* reference = nullptr;
    ASSERT_EQ(acdbOpenObject(reference, id, AcDb::kForRead), Acad::eOk);
    values.emplace_back();
    for (AcDbObjectId attributeId : reference->nwAttributeIds()) {
      AcDbAttribute* attribute = nullptr;
      ASSERT_EQ(acdbOpenObject(attribute, attributeId, AcDb::kForRead), Acad::eOk);
      values.back().push_back(attribute->textString());
      attribute->close();
    }
    reference->close();
  }
  EXPECT_EQ(values, (std::vector<std::vector<std::wstring>>{{L"?", L"12 m2"}, {L"?", L"?"}}));
}

// The dialog pages eight attributes at a time and keeps what was typed on each page.
TEST(EditAttributesDialog, PagesKeepTheirValues) {
  std::vector<nw::ed::AttributeField> fields;
  for (int i = 0; i < 10; ++i) fields.push_back({L"Prompt " + std::to_wstring(i), L"v" + std::to_wstring(i)});
  nw::ui::ScriptedDriver driver{"window 6100",  "set 6120 \"first\"", "click 6131", "set 6121 \"tenth\"",
                                "click 6130",   "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  nw::ed::CEditAttributesDlg dialog(L"ROOM", fields);
  ASSERT_EQ(dialog.DoModal(), IDOK);
  driver.finish();
  EXPECT_EQ(dialog.fields()[0].value, L"first");
  EXPECT_EQ(dialog.fields()[8].value, L"v8");
  EXPECT_EQ(dialog.fields()[9].value, L"tenth");
}

// REDO takes back a whole undo step, MREDO counts the groups that step undid.
TEST_F(HostCommands, RedoAndMultipleRedoAfterUndo) {
  run(L"_CIRCLE 0,0 1 _CIRCLE 5,5 2 _CIRCLE 9,9 3 ");
  run(L"_UNDO 3 ");
  ASSERT_TRUE(modelSpace().empty());
  run(L"_REDO ");
  EXPECT_EQ(modelSpace().size(), 3u);
  run(L"_UNDO 3 ");
  run(L"_MREDO 2 ");
  EXPECT_EQ(modelSpace().size(), 2u);
  run(L"_MREDO L ");
  EXPECT_EQ(modelSpace().size(), 3u);
  run(L"_UNDO 2 _MREDO A ");
  EXPECT_EQ(modelSpace().size(), 3u);
  run(L"_UNDO 1 _LINE 0,0 1,1  _REDO ");  // a new change ends what can be redone
  EXPECT_EQ(modelSpace().size(), 3u);
}

}  // namespace

namespace {

// A drawing another document holds (here or in another host) opens read-only, not at all is
// not an answer: two hosts can look at one drawing.
TEST_F(HostCommands, ADrawingAnotherDocumentHoldsOpensReadOnly) {
  nwtest::TempDir folder;
  const std::wstring file = (folder / "shared.dxf").wstring();
  ASSERT_EQ(db().saveAs(file.c_str()), Acad::eOk);
  acDocManager->closeAll();
  ASSERT_EQ(acDocManager->appContextOpenDocument(file.c_str()), Acad::eOk);
  AcApDocument* first = acDocManager->curDocument();
  ASSERT_EQ(acDocManager->appContextOpenDocument(file.c_str()), Acad::eOk);
  AcApDocument* second = acDocManager->curDocument();
  EXPECT_FALSE(first->isReadOnly());
  EXPECT_TRUE(second->isReadOnly());
  // A side read that would deny writing sees that a document has the drawing.
  AcDbDatabase side(false, true);
  EXPECT_EQ(side.readDwgFile(file.c_str(), AcDbDatabase::kForReadAndReadShare), Acad::eFileSharingViolation);
}

// The saves the editor reactors hear, one line each.
class SaveRecorder : public AcEditorReactor {
 public:
  SaveRecorder() { acedEditor->addReactor(this); }
  ~SaveRecorder() override { acedEditor->removeReactor(this); }
  SaveRecorder(const SaveRecorder&) = delete;
  SaveRecorder& operator=(const SaveRecorder&) = delete;
  void beginSave(AcDbDatabase*, const ACHAR* fileName) override { events.push_back(L"begin " + std::wstring(fileName)); }
  void saveComplete(AcDbDatabase*, const ACHAR* fileName) override {
    events.push_back(L"complete " + std::wstring(fileName));
  }
  void abortSave(AcDbDatabase*) override { events.push_back(L"abort"); }
  std::vector<std::wstring> events;
};

std::size_t linesIn(const std::filesystem::path& file) {
  const std::string text = nwtest::readText(file);
  std::size_t count = 0;
  for (std::size_t at = text.find("\nLINE\n"); at != std::string::npos; at = text.find("\nLINE\n", at + 1)) ++count;
  return count;
}

// With FILEDIA 0, SAVEAS and SAVE ask the name at the command line: SAVEAS renames the drawing
// (the document follows), SAVE writes a named drawing as a copy and keeps its name, a file that
// exists is replaced only after Yes, and a save that cannot be written fails, told as aborted,
// with the drawing's name and files as they were.
TEST_F(HostCommands, SaveAsAndSaveAskTheNameAtTheCommandLine) {
  nwtest::TempDir folder;
  const std::wstring first = (folder / "first.dxf").wstring(), copy = (folder / "copy.dxf").wstring();
  SaveRecorder saves;
  run(L"(setvar \"FILEDIA\" 0) _LINE 0,0 10,0  ");
  run(L"_SAVEAS " + first + L" ");
  AcApDocument* document = acDocManager->curDocument();
  EXPECT_EQ(std::wstring(document->fileName()), first);
  EXPECT_EQ(std::wstring(document->docTitle()), L"first.dxf");
  EXPECT_EQ(linesIn(first), 1u);

  run(L"_LINE 0,5 10,5  _SAVE " + (folder / "copy").wstring() + L" ");
  EXPECT_EQ(std::wstring(document->fileName()), first) << "SAVE wrote a copy";
  EXPECT_EQ(linesIn(copy), 2u);
  EXPECT_EQ(linesIn(first), 1u);

  run(L"_LINE 0,9 10,9  _SAVEAS " + copy + L" N ");
  EXPECT_EQ(linesIn(copy), 2u) << "No keeps the file";
  EXPECT_EQ(std::wstring(document->fileName()), first);
  run(L"_SAVEAS " + copy + L" Y ");
  EXPECT_EQ(linesIn(copy), 3u);
  EXPECT_EQ(std::wstring(document->fileName()), copy);
  EXPECT_EQ(std::wstring(document->docTitle()), L"copy.dxf");

  const std::wstring unwritable = (folder / "missing" / "x.dxf").wstring();
  const auto outcomes = nw::ed::commandProcessor().execute(L"_SAVEAS " + unwritable + L" ");
  ASSERT_FALSE(outcomes.empty());
  EXPECT_FALSE(outcomes.back().succeeded);
  EXPECT_EQ(std::wstring(document->fileName()), copy);
  EXPECT_EQ(saves.events, (std::vector<std::wstring>{L"begin " + first, L"complete " + first, L"begin " + copy,
                                                      L"complete " + copy, L"begin " + copy, L"complete " + copy,
                                                      L"begin " + unwritable, L"abort"}));
}

}  // namespace

#include <gtest/gtest.h>

#include <map>

#include "platform/cad/acedads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edsysvar.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/editor/editorfixture.h"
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
  EXPECT_EQ(audit.out, "0 ['ARC', 'CIRCLE', 'ELLIPSE', 'LEADER', 'LINE', 'LINE', 'LINE', 'LWPOLYLINE', 'LWPOLYLINE', "
            "'LWPOLYLINE', 'MTEXT', 'MTEXT', 'POINT', 'SOLID', 'SPLINE', 'TEXT']\n");
}

TEST_F(HostCommands, FailuresNameTheCommand) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
  } cases[] = {
      {L"_HATCH ", L"Unknown command \"HATCH\"."},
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
  run(L"_UNDO BE _LINE 0,0 1,1  _LINE 1,1 2,2  _UNDO E _UNDO  ");  // one group for both lines
  EXPECT_TRUE(modelSpace().empty());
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

}  // namespace

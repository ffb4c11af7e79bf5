// Annotation scales: the drawing's collection and the scales an annotative entity carries.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cad/dbdictcontext.h"
#include "platform/cad/dbents.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// A paper size of 1 and a drawing size of 50 make a scale() of 1 / 50 = 0.02. The setters'
// statuses are dropped here, so pass a name that isn't empty and units above zero. The caller owns
// the result, which is in no drawing until it is given to addContext.
std::unique_ptr<AcDbAnnotationScale> scaleOf(const wchar_t* name, double paper, double drawing) {
  auto scale = std::make_unique<AcDbAnnotationScale>();
  scale->setName(name);
  scale->setPaperUnits(paper);
  scale->setDrawingUnits(drawing);
  return scale;
}

// Takes the entity over and hands it to the drawing, leaving it closed so that the tests can open
// it again by the returned id in the mode they need. The checks are EXPECT because gtest's ASSERT
// macros can only be used in functions that return void.
AcDbObjectId appendToModelSpace(AcDbDatabase& db, std::unique_ptr<AcDbEntity> entity) {
  AcDbBlockTable* blocks = nullptr;
  EXPECT_EQ(db.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
  blocks->close();
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, entity.get()), Acad::eOk);
  // Once appended, the entity belongs to the drawing. The pointer must let go of it before it is
  // closed, or it would be deleted a second time.
  entity.release()->close();
  space->close();
  return id;
}

// Walks the collection in the iterator's own order and doesn't sort, so a caller that compares
// with a fixed list checks the order too.
std::vector<std::wstring> scaleNames(AcDbObjectContextCollection& scales) {
  std::vector<std::wstring> names;
  for (auto it = scales.newIterator(); !it->done(); it->next()) {
    AcDbObjectId id;
    EXPECT_EQ(it->getContext(id), Acad::eOk);
    AcDbAnnotationScale* scale = nullptr;
    EXPECT_EQ(acdbOpenObject(scale, id, AcDb::kForRead), Acad::eOk);
    names.push_back(scale->name());
    scale->close();
  }
  return names;
}

TEST(AnnotationScales, SettersRefuseWhatNoScaleCanBe) {
  AcDbAnnotationScale scale;
  EXPECT_EQ(scale.name(), L"");
  EXPECT_DOUBLE_EQ(scale.scale(), 1.0);
  EXPECT_EQ(scale.setName(L""), Acad::eInvalidInput);
  EXPECT_EQ(scale.setPaperUnits(0), Acad::eInvalidInput);
  EXPECT_EQ(scale.setDrawingUnits(-2), Acad::eInvalidInput);
  // The refused zero left the paper units at 1, so the scale below is 1 / 50 = 0.02.
  EXPECT_EQ(scale.setDrawingUnits(50), Acad::eOk);
  EXPECT_DOUBLE_EQ(scale.scale(), 0.02);
}

TEST(AnnotationScales, ANewDrawingGetsScalesThatSurviveASave) {
  AcDbDatabase db(true, true);
  AcDbObjectContextManager manager(&db);
  // An unknown collection name gives null, not an empty collection.
  EXPECT_EQ(manager.contextCollection(L"ACDB_OTHER"), nullptr);
  AcDbObjectContextCollection* scales = manager.contextCollection(ACDB_ANNOTATIONSCALES_COLLECTION);
  ASSERT_NE(scales, nullptr);
  EXPECT_TRUE(scaleNames(*scales).empty());

  struct Case {
    const wchar_t* name;
    double paper;
    double drawing;
    Acad::ErrorStatus status;
  };
  // The order matters: the third name differs from the first in letter case alone, so it is a
  // duplicate only because the first is already in. The last scale stays nameless, since setName
  // refuses an empty string, and addContext then turns it down.
  const Case cases[] = {
      {L"Normwright 1:50", 1, 50, Acad::eOk},
      {L"Normwright 2:1", 2, 1, Acad::eOk},
      {L"normwright 1:50", 1, 20, Acad::eDuplicateRecordName},
      {L"", 1, 1, Acad::eInvalidInput},
  };
  for (const Case& c : cases) {
    auto scale = std::make_unique<AcDbAnnotationScale>();
    scale->setName(c.name);
    scale->setPaperUnits(c.paper);
    scale->setDrawingUnits(c.drawing);
    EXPECT_EQ(scales->addContext(scale.get()), c.status) << c.name;
  }
  // Found in spite of the capitals: look-up ignores case just as the duplicate check does.
  const AcDbObjectId fifty = scales->getContext(L"NORMWRIGHT 1:50");
  ASSERT_FALSE(fifty.isNull());
  EXPECT_TRUE(scales->currentContext().isNull());
  EXPECT_EQ(scales->setCurrentContext(fifty), Acad::eOk);
  // The current scale is kept in the drawing's header by name, in the spelling it was added with.
  EXPECT_EQ(db.nwHeaderText(L"CANNOSCALE"), L"Normwright 1:50");
  // A null id is refused and doesn't clear the choice made before.
  EXPECT_EQ(scales->setCurrentContext(AcDbObjectId()), Acad::eKeyNotFound);
  EXPECT_EQ(scales->currentContext(), fifty);
  // The current scale can't be removed, while a name that isn't in the collection gives a
  // different error. The 1:7 scale below is not current, so it can go.
  EXPECT_EQ(scales->removeContext(L"normwright 1:50"), Acad::eInvalidInput);
  EXPECT_EQ(scales->removeContext(L"1:7"), Acad::eKeyNotFound);
  auto extra = scaleOf(L"Normwright 1:7", 1, 7);
  ASSERT_EQ(scales->addContext(extra.get()), Acad::eOk);
  EXPECT_EQ(scales->removeContext(L"NORMWRIGHT 1:7"), Acad::eOk);
  EXPECT_FALSE(scales->hasContext(L"Normwright 1:7"));

  nwtest::TempDir dir;
  const auto file = dir / "scales.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectContextManager againManager(&again);
  AcDbObjectContextCollection* reread = againManager.contextCollection(ACDB_ANNOTATIONSCALES_COLLECTION);
  // Neither the refused duplicate nor the removed 1:7 scale is in the file, and the other two keep
  // the order they were added in.
  EXPECT_EQ(scaleNames(*reread), (std::vector<std::wstring>{L"Normwright 1:50", L"Normwright 2:1"}));
  AcDbAnnotationScale* scale = nullptr;
  // The current scale is known by its value: 0.02 is 1:50, where 2:1 would give 2.
  ASSERT_EQ(acdbOpenObject(scale, reread->currentContext(), AcDb::kForRead), Acad::eOk);
  EXPECT_DOUBLE_EQ(scale->scale(), 0.02);
  scale->close();
}

TEST(AnnotationScales, EntitiesCarryScalesThroughTheirContexts) {
  AcDbDatabase db(true, true);
  AcDbObjectContextManager manager(&db);
  AcDbObjectContextCollection* scales = manager.contextCollection(ACDB_ANNOTATIONSCALES_COLLECTION);
  AcDbObjectId fifty, hundred;
  // The temporary scale is gone at the end of this statement. Later steps reach the scale through
  // the id filled in here.
  ASSERT_EQ(scales->addContext(scaleOf(L"1:50", 1, 50).get(), fifty), Acad::eOk);
  ASSERT_EQ(scales->addContext(scaleOf(L"1:100", 1, 100).get(), hundred), Acad::eOk);

  auto text = std::make_unique<AcDbText>();
  text->setTextString(L"annotative");
  const AcDbObjectId textId = appendToModelSpace(db, std::move(text));
  const AcDbObjectId lineId = appendToModelSpace(db, std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));

  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForRead), Acad::eOk);
  // A line can't be annotative, so there is no interface for it, and callers must test for null.
  EXPECT_EQ(AcDbObjectContextInterface::forObject(line), nullptr);
  line->close();

  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenObject(entity, textId, AcDb::kForRead), Acad::eOk);
  // The interface isn't tied to this one entity: each call names the entity it works on, so the
  // pointer serves for the other text below as well.
  const AcDbObjectContextInterface* contexts = AcDbObjectContextInterface::forObject(entity);
  ASSERT_NE(contexts, nullptr);
  EXPECT_TRUE(contexts->supportsCollection(entity, ACDB_ANNOTATIONSCALES_COLLECTION));
  AcDbAnnotationScale* scale = nullptr;
  ASSERT_EQ(acdbOpenObject(scale, hundred, AcDb::kForRead), Acad::eOk);
  // Adding a scale changes the entity, which must be open for write; the scale itself need only be
  // open for read.
  EXPECT_EQ(contexts->addContext(entity, *scale), Acad::eNotOpenForWrite);
  ASSERT_EQ(entity->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(contexts->addContext(entity, *scale), Acad::eOk);
  scale->close();
  ASSERT_EQ(acdbOpenObject(scale, fifty, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(contexts->hasContext(entity, *scale));
  EXPECT_EQ(contexts->addContext(entity, *scale), Acad::eOk);
  // A second addition of the same scale is no second context.
  EXPECT_EQ(contexts->addContext(entity, *scale), Acad::eOk);
  EXPECT_TRUE(contexts->hasContext(entity, *scale));
  scale->close();
  // Scales are listed in the order they were attached, not the order in which the drawing got
  // them.
  EXPECT_EQ(contexts->nwContexts(entity), (std::vector<AcDbObjectId>{hundred, fifty}));
  entity->close();

  // Taking a scale off: the other stays, a second removal changes nothing, read access fails.
  const AcDbObjectId lineText = appendToModelSpace(db, std::make_unique<AcDbText>());
  ASSERT_EQ(acdbOpenObject(entity, lineText, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(scale, hundred, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(contexts->addContext(entity, *scale), Acad::eOk);
  EXPECT_EQ(contexts->removeContext(entity, *scale), Acad::eOk);
  EXPECT_EQ(contexts->removeContext(entity, *scale), Acad::eOk);
  EXPECT_TRUE(contexts->nwContexts(entity).empty());
  entity->close();
  ASSERT_EQ(acdbOpenObject(entity, lineText, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(contexts->removeContext(entity, *scale), Acad::eNotOpenForWrite);
  entity->close();
  scale->close();

  AcDbDatabase other(true, true);
  AcDbObjectContextManager otherManager(&other);
  AcDbObjectId foreign;
  ASSERT_EQ(otherManager.contextCollection(ACDB_ANNOTATIONSCALES_COLLECTION)->addContext(scaleOf(L"1:5", 1, 5).get(), foreign),
            Acad::eOk);
  // The text is open for write, so the refusal can only come from the scale belonging to another
  // drawing.
  ASSERT_EQ(acdbOpenObject(entity, textId, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(scale, foreign, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(contexts->addContext(entity, *scale), Acad::eWrongDatabase);
  scale->close();
  entity->close();

  nwtest::TempDir dir;
  const auto file = dir / "contexts.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  const auto pdf = dir / "contexts.pdf";
  // The converter needs a display, which xvfb-run supplies; -a picks a free server number. A PDF
  // shows that a second, independent program can read the saved contexts.
  const auto converted = nwtest::runProgram("/usr/bin/xvfb-run", {"-a", "librecad", "dxf2pdf", "-o", pdf.string(), file.string()});
  EXPECT_EQ(converted.exitCode, 0) << converted.out << converted.err;
  EXPECT_TRUE(std::filesystem::exists(pdf));
  const std::string saved = nwtest::readText(file);
  // Two places are checked: the context object itself, begun by group 0, and its class entry, with
  // the record name in group 1 and the class name in group 2.
  EXPECT_NE(saved.find("\n  0\nACDB_TEXTOBJECTCONTEXTDATA_CLASS\n"), std::string::npos);
  EXPECT_NE(saved.find("\n  1\nACDB_TEXTOBJECTCONTEXTDATA_CLASS\n  2\nAcDbTextObjectContextData\n"), std::string::npos);

  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  // Object ids hold for one open drawing only, so the reread objects are found by their handles,
  // which the file keeps.
  AcDbObjectId reread, rereadHundred, rereadFifty;
  ASSERT_EQ(again.getAcDbObjectId(reread, false, textId.handle()), Acad::eOk);
  again.getAcDbObjectId(rereadHundred, false, hundred.handle());
  again.getAcDbObjectId(rereadFifty, false, fifty.handle());
  ASSERT_EQ(acdbOpenObject(entity, reread, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(AcDbObjectContextInterface::forObject(entity)->nwContexts(entity),
            (std::vector<AcDbObjectId>{rereadHundred, rereadFifty}));
  entity->close();
}

}  // namespace

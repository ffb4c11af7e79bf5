// Renaming a symbol table record renames it everywhere the drawing names it (checked in the
// saved file by ezdxf); a transaction's abort takes the rename back; a record still in use
// cannot be erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtrans.h"
#include "platform/win/casefold.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/recordfixture.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

// Records a drawing keeps under their names.
bool fixedName(const std::wstring& name) {
  // The match ignores case, so a record spelled "BYLAYER" or "defpoints" is left alone as well.
  for (const wchar_t* fixed : {L"0", L"Defpoints", L"ByLayer", L"ByBlock", L"Continuous"})
    if (nw::equalsNoCase(name, fixed)) return true;
  return name.empty() || name[0] == L'*';  // layouts and anonymous blocks
}

// Renames every record of the table that is not fixed to "<name>_R"; the old names.
template <typename Table>
std::vector<std::wstring> renameAll(AcDbDatabase& db) {
  Table* table = nullptr;
  EXPECT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  std::vector<std::wstring> renamed;
  for (AcDbObjectId id : table->nwRecordIds(false)) {
    AcDbSymbolTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, id, AcDb::kForWrite), Acad::eOk);
    // The old name is kept as a string of its own, since setName changes the record before the
    // name goes into the list.
    const std::wstring name = record->name();
    if (!fixedName(name)) {
      // EXPECT is used here because gtest's ASSERT macros return without a value and so cannot
      // stand in a function that returns one.
      EXPECT_EQ(record->setName((name + L"_R").c_str()), Acad::eOk);
      renamed.push_back(name);
    }
    record->close();
  }
  table->close();
  return renamed;
}

// handle -> "HANDLE TYPE layer=… …" of each entity as ezdxf reads the saved drawing; every name
// must resolve.
std::map<std::string, std::string> savedNames(AcDbDatabase& db, const std::filesystem::path& file) {
  EXPECT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult run = nwtest::dxfEntities(file);
  EXPECT_EQ(run.exitCode, 0) << file.filename() << "\n" << run.out << run.err;
  std::map<std::string, std::string> names;
  std::istringstream lines(run.out);
  // The handle is the text up to the first blank, so "2F LINE layer=RED" is stored under "2F".
  // Rows starting with "layer " describe no entity and are skipped.
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("layer ")) names[line.substr(0, line.find(' '))] = line;
  return names;
}

// `line` ("HANDLE TYPE key=value key=value …", names may hold blanks) with every renamed name
// given its new name.
std::string expectedAfterRename(const std::string& line, const std::vector<std::string>& renamed) {
  // Where the field after `from` begins: the blank before the next "key=".
  const auto nextField = [&line](std::size_t from) {
    // A blank counts only if lowercase letters and then '=' follow it. In "2F INSERT layer=A B
    // block=DOOR" the search from 0 passes the blank at 2, as "INSERT" is uppercase, and returns
    // 9. From 16, where the value starts, it passes the blank inside "A B" and returns 19.
    for (std::size_t blank = line.find(' ', from); blank != std::string::npos; blank = line.find(' ', blank + 1)) {
      std::size_t end = blank + 1;
      while (end < line.size() && std::islower(static_cast<unsigned char>(line[end]))) ++end;
      if (end > blank + 1 && end < line.size() && line[end] == '=') return blank;
    }
    // The line's length serves as the end mark: the last value runs up to it and the loop below
    // stops.
    return line.size();
  };
  const std::vector<std::string> nameKeys{"layer", "linetype", "style", "dimstyle", "block"};
  std::size_t field = nextField(0);
  // Handle and type come before the first field and are copied unchanged.
  std::string result = line.substr(0, field);
  while (field < line.size()) {
    const std::size_t equals = line.find('=', field);
    const std::size_t next = nextField(equals + 1);
    const std::string key = line.substr(field + 1, equals - field - 1);
    std::string value = line.substr(equals + 1, next - equals - 1);
    // Values under other keys stay as they are, even when they equal a renamed record's name.
    if (std::find(nameKeys.begin(), nameKeys.end(), key) != nameKeys.end())
      for (const std::string& old : renamed)
        if (nw::equalsNoCase(nw::fromAnsi(value), nw::fromAnsi(old))) {
          // The suffix goes on the value's own spelling, so "red" matched with "RED" gives
          // "red_R". Leaving the loop keeps it to one suffix when two tables held a record of the
          // same name.
          value += "_R";
          break;
        }
    result += " " + key + "=" + value;
    field = next;
  }
  return result;
}

TEST(RecordRename, EveryNameOfEveryTableFollowsItsRecordIntoTheSavedFile) {
  // Drawings with layers, linetypes, text and dimension styles, blocks with attributes.
  for (const char* name : {"colors.dxf", "dimension_in_block.dxf", "multi_insert_with_attribs.dxf", "text_fonts.dxf",
                           "insert_bricscad_level_1.dxf", "wipeout_door.dxf"}) {
    SCOPED_TRACE(name);
    const nwtest::TempDir dir;
    // The database is made without a default drawing, as readDwgFile needs an empty one to fill.
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile((nwtest::corpusDir() / name).wstring().c_str()), Acad::eOk);
    const auto before = savedNames(db, dir.path() / "before.dxf");
    std::vector<std::string> renamed;
    // The braced list is complete before the loop body first runs, so all five tables are renamed
    // by then.
    for (const auto& names : {renameAll<AcDbLayerTable>(db), renameAll<AcDbLinetypeTable>(db),
                              renameAll<AcDbTextStyleTable>(db), renameAll<AcDbDimStyleTable>(db),
                              renameAll<AcDbBlockTable>(db)})
      for (const std::wstring& old : names) renamed.push_back(nw::toUtf8(old));
    // With nothing renamed the comparison below would pass without testing anything.
    ASSERT_FALSE(renamed.empty());
    const auto after = savedNames(db, dir.path() / "after.dxf");
    ASSERT_EQ(after.size(), before.size());
    // Equal sizes and a hit for each old handle mean that both files hold the same entities. A
    // missing handle makes at() throw, which gtest reports as a failure.
    for (const auto& [handle, line] : before) EXPECT_EQ(after.at(handle), expectedAfterRename(line, renamed));
  }
}

// RED is named by the line and is the current layer, while nothing here uses SPARE.
class RecordReferences : public ::testing::Test {
 protected:
  void SetUp() override {
    red = addLayer(db, L"RED", 1);
    spare = addLayer(db, L"SPARE", 2);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    ASSERT_EQ(line->setLayer(L"RED"), Acad::eOk);
    ASSERT_EQ(space->appendAcDbEntity(entity, line), Acad::eOk);
    // Once appended, the line belongs to the database, so it is closed and not deleted.
    line->close();
    space->close();
    ASSERT_EQ(db.setClayer(red), Acad::eOk);
  }
  std::wstring layerOfEntity() const {
    AcDbEntity* opened = nullptr;
    EXPECT_EQ(acdbOpenObject(opened, entity, AcDb::kForRead), Acad::eOk);
    const std::wstring layer = opened->layer();
    opened->close();
    return layer;
  }
  Acad::ErrorStatus rename(AcDbObjectId id, const wchar_t* name) {
    AcDbSymbolTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, id, AcDb::kForWrite), Acad::eOk);
    const Acad::ErrorStatus status = record->setName(name);
    record->close();
    return status;
  }
  // Opening as plain AcDbObject lets the same helper take layers and linetypes.
  Acad::ErrorStatus erase(AcDbObjectId id) {
    AcDbObject* record = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(record, id, AcDb::kForWrite), Acad::eOk);
    const Acad::ErrorStatus status = record->erase();
    record->close();
    return status;
  }

  AcDbDatabase db{true, true};
  AcDbObjectId red, spare, entity;
};

TEST_F(RecordReferences, AbortTakesTheRenameBackFromRecordEntitiesAndHeader) {
  const std::string before = db.nwDxfText();
  actrTransactionManager->startTransaction();
  ASSERT_EQ(rename(red, L"WALLS"), Acad::eOk);
  EXPECT_EQ(layerOfEntity(), L"WALLS");
  // The header is compared by object id, which a rename leaves unchanged.
  EXPECT_EQ(db.clayer(), red);
  ASSERT_EQ(actrTransactionManager->abortTransaction(), Acad::eOk);
  EXPECT_EQ(layerOfEntity(), L"RED");
  // A plain truth check keeps a failure from printing both drawings in full.
  EXPECT_TRUE(db.nwDxfText() == before);
}

TEST_F(RecordReferences, ARecordInUseIsNotErased) {
  EXPECT_EQ(erase(red), Acad::eCannotBeErasedByCaller);  // the entity's layer and $CLAYER
  EXPECT_FALSE(red.isErased());
  // An unused layer can go, which shows that the refusal above comes from the references.
  EXPECT_EQ(erase(spare), Acad::eOk);
  // A linetype named by a layer only.
  const AcDbObjectId dashed = addNamedRecord<AcDbLinetypeTable, AcDbLinetypeTableRecord>(db, L"DASHED");
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, red, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(layer->setLinetypeObjectId(dashed), Acad::eOk);
  layer->close();
  EXPECT_EQ(erase(dashed), Acad::eCannotBeErasedByCaller);
}

}  // namespace

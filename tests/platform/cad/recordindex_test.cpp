// Finding a record by name (through the table's index) gives what a walk over the table's records
// gives, however the names changed: renames while open, undo, a transaction's abort, erase and
// unerase, a name used again after its record was erased, records cloned in from another drawing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbnamerefs.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dbtrans.h"
#include "platform/cad/dbundo.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/casefold.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/recordfixture.h"
#include "tests/support/testenv.h"

namespace {

// The record a walk finds: the first in the table's order with that name, erased ones only when asked.
AcDbObjectId walked(const AcDbSymbolTable& table, const std::wstring& name, bool erasedToo) {
  for (AcDbObjectId id : table.nwRecordIds(true)) {
    if (id.isErased() && !erasedToo) continue;
    AcDbSymbolTableRecord* record = nullptr;
    // A notify open reads a record that is open for write too.
    if (acdbOpenObject(record, id, AcDb::kForNotify, true) != Acad::eOk) continue;
    const bool same = nw::equalsNoCase(record->name(), name);
    record->close();
    if (same) return id;
  }
  return AcDbObjectId();
}

std::wstring asciiUpper(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return text;
}

// Every name asked for, as given, folded and in upper case, with and without erased records, found as the walk finds it;
// also asked for as a drawing stores it (escaped), which ends at a NUL as a name given by its characters does.
template <typename Table = AcDbLayerTable>
void expectLookUpsAsAWalk(AcDbDatabase& db, const std::vector<std::wstring>& names, const char* step) {
  Table* table = nullptr;
  ASSERT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  const nw::cad::DatabaseImpl& impl = db.nwImpl();
  const std::optional<nw::cad::TableKind> kind = nw::cad::tableKindOf(impl, table->objectId());
  ASSERT_TRUE(kind.has_value());
  for (const std::wstring& name : names)
    for (const std::wstring& spelled : {name, nw::foldCase(name), asciiUpper(name)})
      for (bool erasedToo : {false, true}) {
        AcDbObjectId found;
        const Acad::ErrorStatus status = table->getAt(spelled.c_str(), found, erasedToo);
        const AcDbObjectId expected = walked(*table, name, erasedToo);
        EXPECT_EQ(found, expected) << step << ": " << nw::toUtf8(spelled) << (erasedToo ? " (erased too)" : "");
        EXPECT_EQ(status, expected.isNull() ? Acad::eKeyNotFound : Acad::eOk) << step;
        EXPECT_EQ(table->has(spelled.c_str()), !walked(*table, name, false).isNull()) << step;
        if (erasedToo) continue;
        const std::string stored = nw::dxf::encodeValue(spelled);
        EXPECT_EQ(impl.findStoredRecord(*kind, stored), expected) << step << ": stored " << stored;
        EXPECT_EQ(impl.findStoredRecord(*kind, stored + std::string(1, '\0') + "Tail"), expected) << step << ": stored " << stored;
      }
  table->close();
}

void rename(AcDbObjectId id, const wchar_t* name) {
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(layer->setName(name), Acad::eOk);
  layer->close();
}

void erase(AcDbObjectId id, bool erasing) {
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenObject(object, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(object->erase(erasing), Acad::eOk);
  object->close();
}

TEST(RecordNameIndex, LookUpsFindWhatAWalkFindsAfterEveryKindOfNameChange) {
  AcDbDatabase db;
  // "Pipe^Run" is stored escaped ("Pipe^ Run"), so its stored text is not its name.
  const std::vector<std::wstring> names = {L"0", L"Walls", L"Doors", L"Roads", L"Rivers", L"Ärzte", L"Temp", L"Pipe^Run"};
  const AcDbObjectId walls = addLayer(db, L"Walls", 1);
  const AcDbObjectId doors = addLayer(db, L"Doors", 2);
  addLayer(db, L"Pipe^Run", 5);
  expectLookUpsAsAWalk(db, names, "added");

  rename(walls, L"Roads");
  expectLookUpsAsAWalk(db, names, "renamed");

  {  // looked up while the record is still open for write, before and after the rename
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, doors, AcDb::kForWrite), Acad::eOk);
    expectLookUpsAsAWalk(db, names, "open for write");
    EXPECT_EQ(layer->setName(L"Ärzte"), Acad::eOk);
    expectLookUpsAsAWalk(db, names, "renamed while open");
    layer->close();
  }

  nw::cad::UndoJournal& undo = db.nwUndo();
  undo.beginGroup();
  rename(walls, L"Rivers");
  const AcDbObjectId temp = addLayer(db, L"Temp", 3);
  undo.endGroup();
  expectLookUpsAsAWalk(db, names, "renamed and added in an undo group");
  ASSERT_EQ(undo.undoGroups(1), 1);
  expectLookUpsAsAWalk(db, names, "undone");
  EXPECT_TRUE(temp.isErased());
  ASSERT_EQ(undo.redoStep(), 1);
  expectLookUpsAsAWalk(db, names, "redone");

  AcTransaction* transaction = acdbTransactionManagerInstance()->startTransaction();
  ASSERT_NE(transaction, nullptr);
  rename(doors, L"Walls");
  expectLookUpsAsAWalk(db, names, "renamed in a transaction");
  acdbTransactionManagerInstance()->abortTransaction();
  expectLookUpsAsAWalk(db, names, "transaction aborted");

  erase(doors, true);
  expectLookUpsAsAWalk(db, names, "erased");
  const AcDbObjectId again = addLayer(db, L"Ärzte", 4);
  expectLookUpsAsAWalk(db, names, "the erased record's name used again");
  erase(again, true);
  erase(doors, false);
  expectLookUpsAsAWalk(db, names, "unerased");
}

// Numbered names lie side by side in the index: as some are renamed away and others take their
// names, every name is still found as a walk finds it.
TEST(RecordNameIndex, NumberedNamesStayFoundAsTheirNeighboursAreRenamed) {
  AcDbDatabase db;
  const auto numbered = [](const wchar_t* stem, int i) { return stem + std::to_wstring(i); };
  std::vector<std::wstring> names;
  std::vector<AcDbObjectId> layers;
  for (int i = 0; i < 200; ++i) {
    names.push_back(numbered(L"L", i));
    layers.push_back(addLayer(db, names.back().c_str(), 1));
  }
  for (int i = 0; i < 200; i += 3) {
    rename(layers[i], numbered(L"Moved", i).c_str());
    names.push_back(numbered(L"Moved", i));
  }
  expectLookUpsAsAWalk(db, names, "every third renamed away");
  for (int i = 1; i < 200; i += 3) rename(layers[i], numbered(L"L", i - 1).c_str());
  expectLookUpsAsAWalk(db, names, "their neighbours renamed into their names");
  for (int i = 0; i < 200; i += 3) rename(layers[i], numbered(L"L", i + 1).c_str());
  expectLookUpsAsAWalk(db, names, "the first renamed into the names left free");
}

TEST(RecordNameIndex, RecordsClonedInFromAnotherDrawingAreFoundByTheirNames) {
  AcDbDatabase source;
  addLayer(source, L"Kerbs", 5);
  const AcDbObjectId manhole = addNamedRecord<AcDbBlockTable, AcDbBlockTableRecord>(source, L"Manhole");
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, source.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), manhole);
  ASSERT_EQ(model->appendAcDbEntity(reference), Acad::eOk);
  reference->close();
  model->close();
  AcDbDatabase db;
  addLayer(db, L"Walls", 1);
  AcDbObjectId block;
  ASSERT_EQ(db.insert(block, L"Site", &source), Acad::eOk);
  expectLookUpsAsAWalk(db, {L"0", L"Walls", L"Kerbs"}, "inserted");
  expectLookUpsAsAWalk<AcDbBlockTable>(db, {L"Site", L"Manhole", L"*Model_Space"}, "inserted");
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  for (const wchar_t* name : {L"Site", L"MANHOLE", L"*model_space"}) EXPECT_TRUE(blocks->has(name)) << nw::toUtf8(name);
  EXPECT_TRUE(blocks->has(block));
  blocks->close();
}

// A copy of many blocks adds each record and files it in before the table's index takes it in,
// while the block the copies go into is opened once for each reference copied: every name is
// found as a walk finds it, then as the copies and that block are renamed, over and over, and a
// copy's name is used again.
TEST(RecordNameIndex, ManyRecordsClonedInStayFoundAsTheyAndTheirTargetBlockAreRenamed) {
  AcDbDatabase source;
  AcDbBlockTableRecord* model = nullptr;
  std::vector<AcDbObjectId> parts;
  for (int i = 0; i < 100; ++i)
    parts.push_back(addNamedRecord<AcDbBlockTable, AcDbBlockTableRecord>(source, (L"Part" + std::to_wstring(i)).c_str()));
  ASSERT_EQ(acdbOpenObject(model, source.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  for (AcDbObjectId part : parts) {
    auto* reference = new AcDbBlockReference(AcGePoint3d(0, 0, 0), part);
    ASSERT_EQ(model->appendAcDbEntity(reference), Acad::eOk);
    reference->close();
  }
  model->close();
  AcDbDatabase db;
  AcDbObjectId site;
  ASSERT_EQ(db.insert(site, L"Site", &source), Acad::eOk);
  std::vector<std::wstring> names = {L"Site", L"*Model_Space"};
  for (int i = 0; i < 100; i += 7) names.push_back(L"Part" + std::to_wstring(i));
  expectLookUpsAsAWalk<AcDbBlockTable>(db, names, "inserted");
  const auto renamed = [](AcDbObjectId id, const std::wstring& name) {
    AcDbSymbolTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(record->setName(name.c_str()), Acad::eOk);
    record->close();
  };
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(db.getBlockTable(blocks, AcDb::kForRead), Acad::eOk);
  AcDbObjectId part7, part70;
  blocks->getAt(L"Part7", part7);
  blocks->getAt(L"Part70", part70);
  blocks->close();
  for (int round = 0; round < 3; ++round) {
    const std::wstring n = std::to_wstring(round);
    renamed(site, L"Site" + n);
    names.insert(names.end(), {L"Site" + n, L"Plan" + n, L"Moved" + n});
    expectLookUpsAsAWalk<AcDbBlockTable>(db, names, "the target block renamed");
    renamed(site, L"Plan" + n);
    expectLookUpsAsAWalk<AcDbBlockTable>(db, names, "the target block renamed again");
    renamed(part7, L"Moved" + n);
    expectLookUpsAsAWalk<AcDbBlockTable>(db, names, "a copy renamed");
  }
  renamed(part70, L"Part7");
  expectLookUpsAsAWalk<AcDbBlockTable>(db, names, "a copy's name used again");
}

}  // namespace

namespace {

std::string tags(const std::vector<std::pair<int, std::string>>& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

std::string blockRecord(const std::string& handle, const std::string& name) {
  return tags({{0, "BLOCK_RECORD"}, {5, handle}, {330, "1"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"}, {2, name}, {70, "0"}});
}

std::string block(const std::string& handle, const std::string& owner, const std::string& name, const std::string& line) {
  return tags({{0, "BLOCK"}, {5, handle}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"}, {2, name}, {70, "0"},
               {10, "0"}, {20, "0"}, {30, "0"}, {3, name},
               {0, "LINE"}, {5, line}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
               {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"},
               {0, "ENDBLK"}, {5, line + "0"}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
}

// How many entities the block record of a handle holds (99 when it cannot be opened).
std::size_t entityCountOf(AcDbDatabase& db, const std::string& handle) {
  AcDbObjectId id;
  EXPECT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(std::stoull(handle, nullptr, 16))), Acad::eOk) << handle;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return 99;
  const std::size_t count = record->nwEntityIds().size();
  record->close();
  return count;
}

}  // namespace

// A BLOCK's owner handle only confirms the record of its name: one naming a record of another
// name, a second record of the same name, or nothing is passed over for the first record of the name.
TEST(RecordNameIndex, BlocksGoToTheFirstRecordOfTheirNameWhateverTheirOwnerSays) {
  nwtest::TempDir dir;
  const std::string text = tags({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {100, "AcDbSymbolTable"}, {70, "4"}}) +
                           blockRecord("20", "Twice") + blockRecord("21", "TWICE") + blockRecord("22", "Other") + blockRecord("23", "Own") +
                           tags({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}}) +
                           block("30", "21", "Twice", "31") + block("40", "20", "Other", "41") + block("50", "23", "Own", "51") +
                           block("60", "99", "Missing", "61") + tags({{0, "ENDSEC"}, {0, "EOF"}});
  nwtest::writeText(dir / "owners.dxf", text);
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile((dir / "owners.dxf").wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  const auto entityCount = [&](const std::string& handle) { return entityCountOf(db, handle); };
  EXPECT_EQ(entityCount("20"), 1u);
  EXPECT_EQ(entityCount("21"), 0u);
  EXPECT_EQ(entityCount("22"), 1u);
  EXPECT_EQ(entityCount("23"), 1u);
  AcDbObjectId missing;
  EXPECT_EQ(table->getAt(L"Missing", missing), Acad::eOk);
  table->close();
  bool noted = false;
  for (const auto& line : db.nwRepairLog()) noted = noted || line.find(L"block \"Missing\" has no block record") != std::wstring::npos;
  EXPECT_TRUE(noted);
}

// Blocks mostly come in the order of their records, but need not: in that order or the reverse,
// a block whose owner is the record of its name's first holder goes there, and one owned by a
// later record of the same name (in any case) goes to the first.
TEST(RecordNameIndex, BlocksFindTheirRecordsInTheTableOrderOrAnyOther) {
  const std::vector<std::string> blocks = {block("30", "20", "Pump", "31"), block("40", "21", "Valve", "41"),
                                           block("50", "22", "PUMP", "51"), block("60", "23", "Tank", "61")};
  for (bool reversed : {false, true}) {
    nwtest::TempDir dir;
    std::string text = tags({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {100, "AcDbSymbolTable"}, {70, "4"}}) +
                       blockRecord("20", "Pump") + blockRecord("21", "Valve") + blockRecord("22", "PUMP") + blockRecord("23", "Tank") +
                       tags({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
    for (std::size_t i = 0; i < blocks.size(); ++i) text += blocks[reversed ? blocks.size() - 1 - i : i];
    text += tags({{0, "ENDSEC"}, {0, "EOF"}});
    nwtest::writeText(dir / "order.dxf", text);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile((dir / "order.dxf").wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    EXPECT_EQ(entityCountOf(db, "20"), 2u) << reversed;
    EXPECT_EQ(entityCountOf(db, "21"), 1u) << reversed;
    EXPECT_EQ(entityCountOf(db, "22"), 0u) << reversed;
    EXPECT_EQ(entityCountOf(db, "23"), 1u) << reversed;
  }
}

// A BLOCK names its record as the drawing stores names: in another case, with characters written
// as \U+ escapes or a caret, or both. Whatever the spelling, a block goes to the record of its
// name; a block of another name (one character more, an escape standing for another character,
// or an escape whose text spells the record's name) gets a record of its own.
TEST(RecordNameIndex, BlocksFindTheirRecordsHoweverTheirNamesAreSpelled) {
  struct Case {
    const char* record;
    const char* block;
    bool sameName;
  };
  const Case cases[] = {
      {"Valve", "VALVE", true},
      {"\\U+00C4rzte", "\\U+00E4RZTE", true},  // Ärzte, ärzte
      {"Pipe^ Run", "PIPE^ RUN", true},        // Pipe^Run
      {"AbC", "Ab\\U+0043", true},             // an escape after plain characters
      {"A\\U+00C4", "a\\U+00E4", true},        // AÄ, aä
      {"Tank", "Tanks", false},
      {"AbC", "Ab\\U+0044", false},
      {"A^ B", "A^B", false},  // A^B, and A with a control character (a caret escape)
  };
  for (const Case& c : cases) {
    nwtest::TempDir dir;
    const std::string text = tags({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {100, "AcDbSymbolTable"}, {70, "1"}}) +
                             blockRecord("20", c.record) + tags({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}}) +
                             block("30", "20", c.block, "31") + tags({{0, "ENDSEC"}, {0, "EOF"}});
    nwtest::writeText(dir / "spelled.dxf", text);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile((dir / "spelled.dxf").wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    EXPECT_EQ(entityCountOf(db, "20"), c.sameName ? 1u : 0u) << c.record << " / " << c.block;
    EXPECT_EQ(db.nwRepairLog().size(), c.sameName ? 0u : 1u) << c.record << " / " << c.block;
  }
}

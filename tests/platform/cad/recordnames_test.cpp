// What the names an entity refers to its records by read as, found once per spelling, is what the
// entity reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbrecordnames.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/testenv.h"

namespace {

// Every entity of every block.
std::vector<AcDbObjectId> EntityIds(AcDbDatabase& database) {
  std::vector<AcDbObjectId> ids;
  AcDbBlockTable* blocks = nullptr;
  if (database.getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return ids;
  for (AcDbObjectId blockId : blocks->nwRecordIds()) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AcDbObjectId> entities = block->nwEntityIds();
    ids.insert(ids.end(), entities.begin(), entities.end());
    block->close();
  }
  blocks->close();
  return ids;
}

// One RecordNames for all the drawings, each read in turn into a database in the same place: the
// names of one drawing's spellings never stand for another's.
TEST(RecordNames, GiveWhatTheEntityReadsInEveryCorpusDrawing) {
  nw::cad::RecordNames names;
  int compared = 0, texts = 0;
  for (const auto& file : std::filesystem::directory_iterator(nwtest::corpusDir())) {
    if (file.path().extension() != ".dxf") continue;
    const std::string name = file.path().filename().string();
    AcDbDatabase database(false, true);
    if (database.readDwgFile(file.path().wstring().c_str()) != Acad::eOk) continue;
    for (AcDbObjectId id : EntityIds(database)) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      EXPECT_EQ(names.layerOf(*entity), entity->layer()) << name;
      EXPECT_EQ(names.linetypeOf(*entity), entity->linetype()) << name;
      if (const AcDbText* text = AcDbText::cast(entity)) {
        EXPECT_EQ(names.textStyleOf(*text), text->textStyle()) << name;
        ++texts;
      }
      ++compared;
      entity->close();
    }
  }
  EXPECT_GT(compared, 10000);
  EXPECT_GT(texts, 100);
}

}  // namespace

// A drawing of many blocks is read ahead in pieces of its BLOCKS section on other threads; the
// blocks must come out as the drawing writes them wherever the pieces are cut: many small
// blocks, empty ones, a few large enough to span several pieces, a block without a record, two
// records of one name, a handle used twice. Every stub comes in file order with its handle, every
// record holds its own begin, end and entities, and the repairs are the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftags.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

std::string tags(const std::vector<std::pair<int, std::string>>& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// A drawing written record by record, each record's handle noted in file order (0: one the
// reader gives).
struct Drawing {
  std::string text;
  std::vector<std::uint64_t> handles;
  std::uint64_t next = 0x100;

  std::uint64_t add(const std::string& type, std::uint64_t handle, std::uint64_t owner, std::vector<std::pair<int, std::string>> body) {
    std::vector<std::pair<int, std::string>> groups = {{0, type}, {5, nw::dxf::handleText(handle)}, {330, nw::dxf::handleText(owner)}};
    groups.insert(groups.end(), body.begin(), body.end());
    text += tags(groups);
    handles.push_back(handle);
    return handle;
  }
};

struct Block {
  std::string name;
  std::uint64_t record = 0;  // 0: no record in the table
  std::size_t lines = 0;
  std::uint64_t begin = 0, end = 0;
  std::vector<std::uint64_t> entities;
};

TEST(BlocksLoad, BlocksAcrossThePiecesReadAheadComeOutAsTheDrawingWritesThem) {
  Drawing drawing;
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < 4300; ++i) {
    // Mostly one line; some empty; three of 3,000 lines, each across several pieces.
    const std::size_t lines = i == 1000 || i == 2500 || i == 4000 ? 3000 : i % 97 == 0 ? 0 : 1;
    blocks.push_back({"B" + std::to_string(i), 0, lines, 0, 0, {}});
  }
  blocks[0].name = "*Model_Space";
  blocks[1].name = "*Paper_Space";
  blocks[10].name = "Twice";
  blocks[11].name = "TWICE";  // a second record of the same name: its block goes to the first
  const std::uint64_t table = 0x10;
  drawing.text = tags({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1032"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"},
                       {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "10"}, {330, "0"}, {100, "AcDbSymbolTable"}, {70, std::to_string(blocks.size())}});
  drawing.handles.push_back(table);
  for (Block& block : blocks)
    block.record = drawing.add("BLOCK_RECORD", drawing.next++, table,
                               {{100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"}, {2, block.name}, {70, "0"}});
  drawing.text += tags({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}});
  // A block without a record, in the middle.
  blocks.insert(blocks.begin() + 2000, Block{"Missing", 0, 2, 0, 0, {}});
  std::uint64_t twiceLine = 0, reused = 0;
  for (Block& block : blocks) {
    if (block.name == "Missing") drawing.handles.push_back(0);  // its record is made first
    const std::uint64_t owner = block.record;
    block.begin = drawing.add("BLOCK", drawing.next++, owner,
                              {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"}, {2, block.name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, block.name}});
    for (std::size_t l = 0; l < block.lines; ++l) {
      // One line of a large block reuses the handle of the first line of the drawing.
      const bool again = &block == &blocks[2500 + 1] && l == 1500;
      const std::uint64_t handle = again ? twiceLine : drawing.next++;
      drawing.add("LINE", handle, owner,
                  {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "1"}, {31, "0"}});
      if (twiceLine == 0) twiceLine = handle;
      if (again) {
        reused = handle;
        drawing.handles.back() = 0;  // it gets a handle of its own
      }
      block.entities.push_back(drawing.handles.back());
    }
    block.end = drawing.add("ENDBLK", drawing.next++, owner, {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
  }
  drawing.text += tags({{0, "ENDSEC"}, {0, "EOF"}});
  ASSERT_NE(reused, 0u);

  nwtest::TempDir dir;
  nwtest::writeText(dir / "blocks.dxf", drawing.text);
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile((dir / "blocks.dxf").wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());

  // Every stub of the file's records in file order, each with its handle; the ones the reader
  // gave a handle each have one of their own.
  const auto& stubs = db.nwImpl().stubs;
  ASSERT_GE(stubs.size(), drawing.handles.size());
  std::set<std::uint64_t> given;
  for (std::size_t i = 0; i < drawing.handles.size(); ++i) {
    if (drawing.handles[i] != 0) {
      ASSERT_EQ(stubs[i].handle, drawing.handles[i]) << "stub " << i;
    } else {
      EXPECT_GE(stubs[i].handle, drawing.next) << "stub " << i;
      EXPECT_TRUE(given.insert(stubs[i].handle).second) << "stub " << i;
    }
  }

  // Each record holds its own block; the second "Twice" holds nothing, its block went to the first.
  AcDbBlockTable* blockTable = nullptr;
  ASSERT_EQ(db.getBlockTable(blockTable, AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> records = blockTable->nwRecordIds();
  blockTable->close();
  ASSERT_EQ(records.size(), blocks.size());
  std::size_t listed = 0;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const Block& block = blocks[b];
    // The record made for the missing one comes last in the table.
    const AcDbObjectId id = block.record ? records[listed++] : records.back();
    SCOPED_TRACE(block.name);
    if (block.record) {
      EXPECT_EQ(id.handle().value(), block.record);
    }
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(nw::toUtf8(record->name()), block.name);
    std::vector<std::uint64_t> entities;
    for (AcDbObjectId entity : record->nwEntityIds()) entities.push_back(entity.handle().value());
    const AcDbObjectId begin = record->blockBeginId(), end = record->blockEndId();
    record->close();
    if (block.name == "TWICE") {
      EXPECT_TRUE(entities.empty());
      continue;
    }
    // The first "Twice" ends as the block of the second: its entities follow its own, and its
    // begin and end are the second's.
    const Block& last = block.name == "Twice" ? blocks[b + 1] : block;
    std::vector<std::uint64_t> expected = block.entities;
    if (&last != &block) expected.insert(expected.end(), last.entities.begin(), last.entities.end());
    for (std::size_t e = 0; e < expected.size(); ++e)
      if (expected[e] == 0) {
        EXPECT_TRUE(given.count(entities.at(e))) << "entity " << e;
        expected[e] = entities.at(e);
      }
    EXPECT_EQ(entities, expected);
    EXPECT_EQ(begin.handle().value(), last.begin);
    EXPECT_EQ(end.handle().value(), last.end);
  }

  // The file holds no objects, so its spaces are given their layouts, each with a note.
  const std::vector<std::wstring> repairs = db.nwRepairLog();
  ASSERT_EQ(repairs.size(), 4u);
  EXPECT_NE(repairs[0].find(L"block \"Missing\" has no block record; one was added"), std::wstring::npos) << nw::toUtf8(repairs[0]);
  EXPECT_NE(repairs[1].find(L"handle " + nw::cad::wide(nw::dxf::handleText(reused)) + L" is used twice; the later LINE gets a new handle"),
            std::wstring::npos)
      << nw::toUtf8(repairs[1]);
  EXPECT_NE(repairs[2].find(L"no layout for model space; layout \"Model\" was added"), std::wstring::npos) << nw::toUtf8(repairs[2]);
  EXPECT_NE(repairs[3].find(L"no layout for paper space; layout \"Layout1\" was added"), std::wstring::npos) << nw::toUtf8(repairs[3]);
}

}  // namespace

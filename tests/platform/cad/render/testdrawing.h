// A drawing made in a test: a database without a document, entities appended to model space
// or to new block definitions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

namespace nwtest {

class TestDrawing {
 public:
  TestDrawing() : database_(std::make_unique<AcDbDatabase>(true, true)) {}
  AcDbDatabase* database() const { return database_.get(); }
  // Appends the entity (taking it) to model space and closes it.
  AcDbObjectId add(AcDbEntity* entity) {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, database_->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    space->close();
    return id;
  }
  // A block definition holding the entities (taken).
  AcDbObjectId addBlock(const wchar_t* name, const std::vector<AcDbEntity*>& entities) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(acdbOpenObject(table, database_->blockTableId(), AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbBlockTableRecord;
    record->setName(name);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Acad::eOk);
    for (AcDbEntity* entity : entities) {
      record->appendAcDbEntity(entity);
      entity->close();
    }
    record->close();
    table->close();
    return id;
  }

 private:
  std::unique_ptr<AcDbDatabase> database_;
};

}  // namespace nwtest

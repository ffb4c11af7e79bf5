// Test drawings: adding a symbol-table record by name.
#pragma once

#include <gtest/gtest.h>

#include "platform/cad/dbsymtb.h"

// Adds a record of that name with default values to the drawing's table; its id.
template <typename Table, typename Record>
AcDbObjectId addNamedRecord(AcDbDatabase& db, const wchar_t* name) {
  Table* table = nullptr;
  EXPECT_EQ(db.getSymbolTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new Record;
  record->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, record), Acad::eOk);
  record->close();
  table->close();
  return id;
}

// Test drawings: adding symbol-table records by name.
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

// Adds a layer of that name and colour index; its id.
inline AcDbObjectId addLayer(AcDbDatabase& db, const wchar_t* name, Adesk::UInt16 colour) {
  const AcDbObjectId id = addNamedRecord<AcDbLayerTable, AcDbLayerTableRecord>(db, name);
  AcDbLayerTableRecord* layer = nullptr;
  EXPECT_EQ(acdbOpenObject(layer, id, AcDb::kForWrite), Acad::eOk);
  if (layer == nullptr) return id;
  AcCmColor look;
  look.setColorIndex(colour);
  layer->setColor(look);
  layer->close();
  return id;
}

// Small drawings built in tests of the host layer: entities appended to a block, layers and
// blocks added by name. Every object is closed again before the helpers return.
#pragma once

#include <gtest/gtest.h>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

namespace drawingfixture {

inline AcDbObjectId Append(AcDbObjectId blockId, AcDbEntity* entity) {
  AcDbBlockTableRecord* block = nullptr;
  EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(block->appendAcDbEntity(id, entity), Acad::eOk);
  entity->close();
  block->close();
  return id;
}

inline AcDbObjectId Append(AcDbDatabase& database, AcDbEntity* entity) { return Append(database.modelSpaceId(), entity); }

inline AcDbObjectId AddLayer(AcDbDatabase& database, const wchar_t* name, int colorIndex = 7) {
  AcDbLayerTable* table = nullptr;
  EXPECT_EQ(database.getLayerTable(table, AcDb::kForWrite), Acad::eOk);
  auto* layer = new AcDbLayerTableRecord();
  layer->setName(name);
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
  layer->setColor(color);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, layer), Acad::eOk);
  layer->close();
  table->close();
  return id;
}

inline AcDbObjectId AddBlock(AcDbDatabase& database, const wchar_t* name) {
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(database.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, block), Acad::eOk);
  block->close();
  table->close();
  return id;
}

inline AcDbAttributeDefinition* NewAttributeDefinition(const wchar_t* tag, const AcGePoint3d& position, double height) {
  auto* definition = new AcDbAttributeDefinition();
  definition->setTag(tag);
  definition->setPosition(position);
  definition->setAlignmentPoint(position);
  definition->setHeight(height);
  return definition;
}

// A reference to the block at `position` with one attribute per (tag, text).
inline AcDbObjectId AddReference(AcDbDatabase& database, AcDbObjectId blockId, const AcGePoint3d& position,
                                 std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attributes = {},
                                 AcDbObjectId spaceId = AcDbObjectId::kNull) {
  auto* reference = new AcDbBlockReference(position, blockId);
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, spaceId.isNull() ? database.modelSpaceId() : spaceId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, reference), Acad::eOk);
  space->close();
  for (const auto& [tag, text] : attributes) {
    auto* attribute = new AcDbAttribute();
    attribute->setTag(tag);
    attribute->setTextString(text);
    attribute->setPosition(position);
    EXPECT_EQ(reference->appendAttribute(attribute), Acad::eOk);
    attribute->close();
  }
  reference->close();
  return id;
}

}  // namespace drawingfixture

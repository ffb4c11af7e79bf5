// Small drawings built in tests of the host layer: entities appended to a block, layers and
// blocks added by name. Every object is closed again before the helpers return.
#pragma once

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>

#include "platform/cad/adsdef.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

namespace drawingfixture {

// The entity must come from `new` and belong to no drawing yet. The database owns it afterwards
// and it is closed here, so callers go on with the returned id and not with the pointer. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value.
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
  // The name is set before the record is added, since a symbol table files its records by name.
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

// The drawing's multileader style dictionary, made when the drawing has none.
inline AcDbObjectId MLeaderStyleDictionary(AcDbDatabase& database) {
  // An existing dictionary is returned as it is; setAt under the same key would replace it along
  // with its styles.
  if (!database.mleaderStyleDictionaryId().isNull()) return database.mleaderStyleDictionaryId();
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(database.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto styles = std::make_unique<AcDbDictionary>();
  AcDbObjectId id;
  EXPECT_EQ(named->setAt(L"ACAD_MLEADERSTYLE", styles.get(), id), Acad::eOk);
  // Once setAt has succeeded the database owns the dictionary, so the pointer gives it up and the
  // object is closed, not deleted.
  styles.release()->close();
  named->close();
  return id;
}

// The same steps as for a layer; the font file name is only stored in the record.
inline AcDbObjectId AddTextStyle(AcDbDatabase& database, const wchar_t* name, const wchar_t* file = L"romans.shx") {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(database.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(name);
  style->setFileName(file);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, style), Acad::eOk);
  style->close();
  table->close();
  return id;
}

// The new block is empty. The returned id can be given to Append to fill it, or to AddReference to
// insert it.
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

// The definition is in no drawing yet: the caller owns it until it is handed to Append, which also
// closes it.
inline AcDbAttributeDefinition* NewAttributeDefinition(const wchar_t* tag, const AcGePoint3d& position, double height) {
  auto* definition = new AcDbAttributeDefinition();
  definition->setTag(tag);
  definition->setPosition(position);
  // Both points are set because the justification decides which of them places the text.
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
  // A null space id stands for model space; any other id puts the reference into that block.
  EXPECT_EQ(acdbOpenObject(space, spaceId.isNull() ? database.modelSpaceId() : spaceId, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  // The reference joins the drawing before it gets its attributes, so appendAttribute adds them to
  // the same drawing and each one has to be closed on its own. The reference stays open for
  // writing until the last one is attached.
  EXPECT_EQ(space->appendAcDbEntity(id, reference), Acad::eOk);
  space->close();
  for (const auto& [tag, text] : attributes) {
    auto* attribute = new AcDbAttribute();
    attribute->setTag(tag);
    attribute->setTextString(text);
    // All attributes share the insertion point of the reference.
    attribute->setPosition(position);
    EXPECT_EQ(reference->appendAttribute(attribute), Acad::eOk);
    attribute->close();
  }
  reference->close();
  return id;
}

// Makes the block a dynamic block definition (an "ACAD_ENHANCEDBLOCK" entry in its extension
// dictionary).
inline void MakeDynamic(AcDbObjectId blockId) {
  // Returns nothing, so ASSERT can end it at the first step that fails, before a null pointer
  // would be used.
  AcDbBlockTableRecord* block = nullptr;
  ASSERT_EQ(acdbOpenObject(block, blockId, AcDb::kForWrite), Acad::eOk);
  // A block has no extension dictionary until one is created, and the block must be open for
  // writing for that.
  ASSERT_EQ(block->createExtensionDictionary(), Acad::eOk);
  AcDbDictionary* extension = nullptr;
  ASSERT_EQ(acdbOpenObject(extension, block->extensionDictionary(), AcDb::kForWrite), Acad::eOk);
  // The entry is an empty dictionary: the key is there, but code that reads its contents finds
  // nothing.
  auto graph = std::make_unique<AcDbDictionary>();
  AcDbObjectId graphId;
  ASSERT_EQ(extension->setAt(L"ACAD_ENHANCEDBLOCK", graph.get(), graphId), Acad::eOk);
  graph.release()->close();
  extension->close();
  block->close();
}

// The copy includes the terminating null, so two letters take three characters. Strings in a
// result buffer are freed together with it, so a literal must not be stored there;
// AddRepresentation uses this for both of its strings.
inline ACHAR* NewText(const std::wstring& text) {
  auto* copy = new ACHAR[text.size() + 1];
  std::wcscpy(copy, text.c_str());
  return copy;
}

// An anonymous block standing for the dynamic block `definitionId` ("AcDbBlockRepBTag" xdata),
// as a reference whose properties changed points to.
inline AcDbObjectId AddRepresentation(AcDbDatabase& database, const wchar_t* anonymousName, AcDbObjectId definitionId) {
  const AcDbObjectId id = AddBlock(database, anonymousName);
  AcDbRegAppTable* apps = nullptr;
  EXPECT_EQ(database.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
  // Extended data is accepted only under a registered application name. The name is registered
  // once per drawing, so a second representation finds it and skips this.
  if (!apps->has(L"AcDbBlockRepBTag")) {
    auto app = std::make_unique<AcDbRegAppTableRecord>();
    app->setName(L"AcDbBlockRepBTag");
    EXPECT_EQ(apps->add(app.get()), Acad::eOk);
    app.release()->close();
  }
  apps->close();
  // The chain has two links: 1001 with the application name, which must come first, and 1005 with
  // the handle of the definition.
  nw::ResbufList tag(acutNewRb(1001));
  tag->resval.rstring = NewText(L"AcDbBlockRepBTag");
  tag->rbnext = acutNewRb(1005);
  // The handle goes in as text, since 1005 holds a handle string and not an object id.
  tag->rbnext->resval.rstring = NewText(definitionId.handle().text());
  AcDbBlockTableRecord* block = nullptr;
  // AddBlock has already closed the new block, so it is opened again to take the data.
  EXPECT_EQ(acdbOpenObject(block, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(block->setXData(tag.get()), Acad::eOk);
  block->close();
  return id;
}

}  // namespace drawingfixture

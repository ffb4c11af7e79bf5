// acedDrawOrderInherit: places entities in draw order relative to another one.
#include <memory>

#include "platform/cad/acedads.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"

namespace {
// Lets a unique_ptr close an opened object instead of deleting it. The drawing owns the object,
// and each return path must still end its open state.
struct Closer {
  void operator()(AcDbObject* object) const { object->close(); }
};
}  // namespace

// The children are checked before the sort table is touched, so one child from another block, or
// one that cannot be opened, refuses the whole request and the order stays as it was.
Acad::ErrorStatus acedDrawOrderInherit(AcDbObjectId parent, const AcDbObjectIdArray& children, AcGe::OrderCmd command) {
  if (parent.isNull()) return Acad::eNullObjectId;
  if (command == AcGe::kDrawOrderNone || children.empty()) return Acad::eOk;
  AcDbObjectId blockId;
  {
    AcDbEntity* entity = nullptr;
    if (Acad::ErrorStatus s = acdbOpenObject(entity, parent, AcDb::kForRead); s != Acad::eOk) return s;
    // The parent's block decides which sort table is used, and it is needed for Top and Bottom
    // too, where the parent has no other part.
    blockId = entity->blockId();
    entity->close();
  }
  for (AcDbObjectId child : children) {
    AcDbEntity* entity = nullptr;
    if (Acad::ErrorStatus s = acdbOpenObject(entity, child, AcDb::kForRead); s != Acad::eOk) return s;
    const bool sameBlock = entity->blockId() == blockId;
    entity->close();
    if (!sameBlock) return Acad::eInvalidInput;
  }
  AcDbObjectId tableId;
  {
    // The block is closed again before the table reads its entities.
    AcDbBlockTableRecord* blockPtr = nullptr;
    if (Acad::ErrorStatus s = acdbOpenObject(blockPtr, blockId, AcDb::kForWrite); s != Acad::eOk) return s;
    std::unique_ptr<AcDbBlockTableRecord, Closer> block(blockPtr);
    // The flag asks for the table to be made when the block has none, which is why the block is
    // open for writing here.
    if (Acad::ErrorStatus s = block->getSortentsTable(tableId, true); s != Acad::eOk) return s;
  }
  AcDbSortentsTable* tablePtr = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(tablePtr, tableId, AcDb::kForWrite); s != Acad::eOk) return s;
  std::unique_ptr<AcDbSortentsTable, Closer> table(tablePtr);
  switch (command) {
    case AcGe::kDrawOrderBottom: return table->moveToBottom(children);
    case AcGe::kDrawOrderTop: return table->moveToTop(children);
    case AcGe::kDrawOrderBelow: return table->moveBelow(children, parent);
    case AcGe::kDrawOrderAbove: return table->moveAbove(children, parent);
    case AcGe::kDrawOrderNone: break;
  }
  return Acad::eOk;
}

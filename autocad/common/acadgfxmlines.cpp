#include "autocad/common/acadgfxmlines.h"

#include <memory>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"

using acadgfx::Opened;

namespace {

// Puts `added` where `old` is drawn (the block gets a draw-order table when it has none, since
// the new entity would otherwise be drawn last).
void TakeDrawOrder(AcDbObjectId blockId, AcDbObjectId old, AcDbObjectId added) {
  AcDbObjectId tableId;
  {
    Opened<AcDbBlockTableRecord> block;
    if (block.open(blockId, AcDb::kForWrite) != Acad::eOk || block->getSortentsTable(tableId, true) != Acad::eOk ||
        tableId.isNull())
      return;
  }
  Opened<AcDbSortentsTable> table;
  if (table.open(tableId, AcDb::kForWrite) == Acad::eOk) table->moveAbove({added}, old);
}

}  // namespace

AcDbMline* AcadGfxRecreateMlineWithStyle(AcDbMline* mline, AcDbObjectId styleId) {
  try {
    if (!mline || styleId.isNull()) return nullptr;
    auto replacement = std::make_unique<AcDbMline>();
    if (replacement->setNormal(mline->normal()) != Acad::eOk || replacement->setStyle(styleId) != Acad::eOk ||
        replacement->setJustification(mline->justification()) != Acad::eOk ||
        replacement->setScale(mline->scale()) != Acad::eOk)
      return nullptr;
    for (int i = 0; i < mline->numVertices(); ++i)
      if (replacement->appendSeg(mline->vertexAt(i)) != Acad::eOk) return nullptr;
    if (replacement->setClosedMline(mline->isClosed()) != Acad::eOk) return nullptr;
    replacement->setLayer(mline->layer().c_str());
    replacement->setLinetype(mline->linetype().c_str());
    replacement->setColor(mline->color());
    replacement->setLinetypeScale(mline->linetypeScale());
    replacement->setLineWeight(mline->lineWeight());
    const AcDbObjectId blockId = mline->ownerId();
    AcDbObjectId addedId;
    {
      Opened<AcDbBlockTableRecord> block;
      if (block.open(blockId, AcDb::kForWrite) != Acad::eOk ||
          block->appendAcDbEntity(addedId, replacement.get()) != Acad::eOk)
        return nullptr;
    }
    AcDbMline* added = replacement.release();
    // A named plot style is found in the drawing, so the name is copied once the new one is in it.
    added->setPlotStyleName(mline->plotStyleName().c_str());
    // The block holds the new one open for write; the draw-order table only needs its id.
    TakeDrawOrder(blockId, mline->objectId(), addedId);
    mline->erase();
    mline->close();
    return added;
  } catch (...) {
    return nullptr;
  }
}

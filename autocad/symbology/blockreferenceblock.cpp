#include "autocad/symbology/blockreferenceblock.h"

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"

int SetBlockReferenceBlock(AcDbBlockReference* reference, const CString& blockName) {
  if (!reference || blockName.IsEmpty()) return 0;
  AcDbDatabase* database = reference->database();
  if (!database) database = acdbHostApplicationServices()->workingDatabase();
  if (!database) return 0;
  AcDbObjectId blockId;
  {
    acadgfx::Opened<AcDbBlockTable> table;
    if (database->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return 0;
    if (table->getAt(blockName, blockId) != Acad::eOk) return 0;
  }
  return reference->setBlockTableRecord(blockId) == Acad::eOk ? 1 : 0;
}

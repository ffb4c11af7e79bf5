/*
 * Reads the working drawing's dimension styles into records, sends them through the feature table
 * store and compares what returns with a fresh reading of the drawing. The store is closed and
 * opened again between saving and loading. Afterwards the user picks dimensions, which are reset
 * to the "Standard" style one at a time.
 */
#include "autocad/standards/dimstyletest.h"

#include <map>
#include <vector>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardswritelock.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/dimstyletabledb.h"

namespace {

constexpr const wchar_t* kTestTable = L"TestFT";

std::vector<DimStyleRecord> readDrawingStyles(AcDbDatabase* drawing) {
  std::vector<DimStyleRecord> styles;
  acadgfx::Opened<AcDbDimStyleTable> table;
  if (drawing->getDimStyleTable(table.out(), AcDb::kForRead) != Acad::eOk) return styles;
  for (AcDbObjectId id : table->nwRecordIds()) {
    acadgfx::Opened<AcDbDimStyleTableRecord> style;
    // A style that does not open is left out, so it is neither saved nor compared.
    if (style.open(id, AcDb::kForRead) != Acad::eOk) continue;
    DimStyleRecord record;
    record.FromDwg(*style.get());
    styles.push_back(record);
  }
  return styles;
}

void giveStandardStyle(AcDbDatabase* drawing) {
  AcDbObjectId standard;
  {
    acadgfx::Opened<AcDbDimStyleTable> table;
    if (drawing->getDimStyleTable(table.out(), AcDb::kForRead) != Acad::eOk ||
        table->getAt(L"Standard", standard) != Acad::eOk)
      return;
  }
  for (;;) {
    ads_name picked;
    ads_point point;
    // A result other than RTNORM ends the command, including Enter, Esc and a click that hits
    // nothing. A picked object that does not open as a dimension merely prompts again.
    if (acedEntSel(L"Select Dimensions:", picked, point) != RTNORM) return;
    AcDbObjectId id;
    if (acdbGetObjectId(id, picked) != Acad::eOk) continue;
    acadgfx::Opened<AcDbDimension> dimension;
    if (dimension.open(id, AcDb::kForWrite) != Acad::eOk) continue;
    dimension->setDimensionStyle(standard);
    dimension->setDimstyleData(standard);
    // Closes the dimension before the message box, so it is not held open for write while the box
    // waits.
    dimension.reset();
    MessageBoxW(adsw_acadMainWnd(), L"Hi ya2!", L"Normwright", MB_OK);
  }
}

}  // namespace

void CmdDimStyleTest() {
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  if (drawing == nullptr) {
    acutPrintf(L"No Database");
    return;
  }
  const std::vector<DimStyleRecord> styles = readDrawingStyles(drawing);
  std::map<CString, DimStyleRecord> stored;
  {
    // The write lock lives to the end of this block, so it is released before the message boxes
    // and the picking that follow.
    StandardsWriteLock lock(GlobalCommands.state.userProfile.userName);
    if (!lock.held()) {
      acutPrintf(L"\n%ls Please try again later.\n", lock.RefusalText().GetString());
      return;
    }
    CDimStyleTableDbImpl store;
    if (store.Open(kTestTable)) store.SaveAll(styles, true);
    store.Close();
    // If the store does not open, stored stays empty and the comparison below reports each style
    // it reads.
    if (store.Open(kTestTable)) {
      store.RefreshCache();
      store.LoadAll(stored);
    }
    store.Close();
  }
  for (const DimStyleRecord& style : readDrawingStyles(drawing)) {
    // A style the store did not give back failed the round trip as much as a changed one.
    const auto found = stored.find(style.NAME);
    if (found == stored.end() || !style.IsEqual(found->second))
      MessageBoxW(adsw_acadMainWnd(), L"Hi ya!", L"Normwright", MB_OK);
  }
  giveStandardStyle(drawing);
}

// The editor's view calls on a headless host: display updates are accepted and do nothing,
// the current viewport is CVPORT, the current UCS is the header's, colours come from the
// standard palette.
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbcolor.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/edtrans.h"

namespace {

bool& displayPaused() {
  static bool paused = false;
  return paused;
}

AcDbDatabase* currentDrawing() {
  AcApDocument* document = acDocManager->curDocument();
  return document ? document->database() : nullptr;
}

}  // namespace

void acutDelBuffer(ACHAR*& buffer) {
  delete[] buffer;
  buffer = nullptr;
}

Adesk::UInt32 acedGetRGB(int color) {
  const std::uint32_t rgb = AcCmColor::rgbOfIndex(color);
  const std::uint32_t red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
  return red | (green << 8) | (blue << 16);
}

int acedUpdateDisplay() { return RTNORM; }
void acedUpdateDisplayPause(bool pause) { displayPaused() = pause; }
bool acedIsUpdateDisplayPaused() { return displayPaused(); }
int acedRedraw(const ads_name, int) { return RTNORM; }

Acad::ErrorStatus acedVports2VportTableRecords() { return currentDrawing() ? Acad::eOk : Acad::eNotApplicable; }
Acad::ErrorStatus acedVportTableRecords2Vports() { return currentDrawing() ? Acad::eOk : Acad::eNotApplicable; }

AcDbObjectId acedActiveViewportId() {
  AcDbDatabase* db = currentDrawing();
  if (!db || db->tilemode()) return {};
  const int wanted = nw::ed::sysVarInt(L"CVPORT", 2);
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->paperSpaceId(), AcDb::kForRead) != Acad::eOk) return {};
  AcDbObjectId found;
  for (AcDbObjectId id : space->nwEntityIds()) {
    AcDbViewport* viewport = nullptr;
    if (acdbOpenObject(viewport, id, AcDb::kForRead) != Acad::eOk) continue;
    const bool match = viewport->number() == wanted;
    viewport->close();
    if (match) {
      found = id;
      break;
    }
  }
  space->close();
  return found;
}

Acad::ErrorStatus acedSetCurrentVPort(int number) {
  if (!currentDrawing() || number < 1) return Acad::eInvalidInput;
  return nw::ed::setSysVar(L"CVPORT", number) == RTNORM ? Acad::eOk : Acad::eInvalidInput;
}

Acad::ErrorStatus acedSetCurrentVPort(const AcDbViewport* viewport) {
  return viewport ? acedSetCurrentVPort(viewport->number()) : Acad::eNullObjectPointer;
}

Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& matrix) {
  if (!currentDrawing()) return Acad::eNotApplicable;
  matrix = nw::ed::ucsToWorld();
  return Acad::eOk;
}

Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& matrix) {
  AcDbDatabase* db = currentDrawing();
  if (!db) return Acad::eNotApplicable;
  auto point = [&](const wchar_t* name, double x, double y, double z) {
    db->nwSetHeaderVar(name, {{10, nw::cad::realText(x)}, {20, nw::cad::realText(y)}, {30, nw::cad::realText(z)}});
  };
  point(L"$UCSORG", matrix(0, 3), matrix(1, 3), matrix(2, 3));
  point(L"$UCSXDIR", matrix(0, 0), matrix(1, 0), matrix(2, 0));
  point(L"$UCSYDIR", matrix(0, 1), matrix(1, 1), matrix(2, 1));
  return Acad::eOk;
}

/*
 * Computes a widened window and sends the zoom to the active document. For an object, its extents
 * are taken in world coordinates, moved into the current UCS when one is set, and zoomed under a
 * document lock. The compare options choose between the automation call and a command line.
 */
#include "autocad/reports/dczoomwindow.h"

#include <cmath>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/reports/dccomautomation.h"
#include "autocad/branding/dcscansettings.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acdocman.h"

namespace {

// Expects one to be the lower value, as the growth is taken from one and added to two.
void Widen(double& one, double& two, double grow) {
  const double d = std::fabs(two - one) * grow * 0.5;
  one -= d;
  two += d;
}

// The point from world coordinates into the current UCS.
AcGePoint3d ToUcs(const AcGePoint3d& point) {
  resbuf world{};
  world.restype = RTSHORT;
  // For acedTrans, code 0 is the world system and 1 the current UCS. If the conversion fails, the
  // point comes back unchanged.
  world.resval.rint = 0;
  resbuf ucs{};
  ucs.restype = RTSHORT;
  ucs.resval.rint = 1;
  ads_point in = {point.x, point.y, point.z};
  ads_point out = {point.x, point.y, point.z};
  if (acedTrans(in, &world, &ucs, 0, out) != RTNORM) return point;
  return AcGePoint3d(out[0], out[1], out[2]);
}

}  // namespace

void WidenZoomWindow(AcGePoint3d& cornerOne, AcGePoint3d& cornerTwo, double factor) {
  // Factor 1.5 gives 0.5, so an axis from 0 to 10 grows by 2.5 on each side, to -2.5 and 12.5.
  const double grow = (factor < 0 ? 1 : factor) - 1;
  Widen(cornerOne.x, cornerTwo.x, grow);
  Widen(cornerOne.y, cornerTwo.y, grow);
  Widen(cornerOne.z, cornerTwo.z, grow);
}

int ZoomWindowByFactor(AcGePoint3d cornerOne, AcGePoint3d cornerTwo, double factor) {
  WidenZoomWindow(cornerOne, cornerTwo, factor);
  if (GetDcCompareOptions().comZoomMode) {
    ComZoomWindow(cornerOne, cornerTwo);
  } else {
    CString command;
    // The closing space acts as Enter and completes the second corner.
    command.Format(L"_ZOOM W %f,%f,%f %f,%f,%f ", cornerOne.x, cornerOne.y, cornerOne.z, cornerTwo.x, cornerTwo.y,
                   cornerTwo.z);
    SendComCommand(command);
  }
  return 1;
}

int GetZoomWindowForObject(const AcDbObject* object, double factor, AcGePoint3d* window) {
  AcGeMatrix3d ucs;
  const bool inUcs = acedGetCurrentUCS(ucs) == Acad::eOk && !(ucs == AcGeMatrix3d::kIdentity);
  const AcDbEntity* entity = AcDbEntity::cast(object);
  AcGePoint3d center, lower, upper;
  // The centre serves only as a test; its value is not used.
  if (!AcadGfxGetEntityCenter(entity, center) || !AcadGfxGetEntityExtents(entity, lower, upper)) return 0;
  AcApDocument* document = acDocManager->curDocument();
  acadgfx::DocumentLock lock(document ? document->database() : nullptr);
  if (!lock.granted()) return 0;
  if (inUcs) {
    lower = ToUcs(lower);
    upper = ToUcs(upper);
  }
  ZoomWindowByFactor(lower, upper, factor);
  // ZoomWindowByFactor widened its own copies, so these corners are still the plain extents.
  if (window) {
    window[0] = lower;
    window[1] = upper;
  }
  return 1;
}

// The source must hold at least three doubles.
AcGePoint3d& CopyPoint3d(AcGePoint3d& destination, const double* source) {
  destination.x = source[0];
  destination.y = source[1];
  destination.z = source[2];
  return destination;
}

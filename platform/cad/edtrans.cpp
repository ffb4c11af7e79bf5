#include "platform/cad/edtrans.h"

#include "platform/cad/acedads.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/edselect.h"
#include "platform/cad/edsysvar.h"
#include "platform/win/numtext.h"

namespace nw::ed {
namespace {

// The UCS axes from the header; a degenerate setting falls back to the WCS.
AcGeMatrix3d ucsAxes() {
  const AcGePoint3d origin = sysVarPoint(L"UCSORG");
  AcGeVector3d x = sysVarPoint(L"UCSXDIR").asVector(), y = sysVarPoint(L"UCSYDIR").asVector();
  if (x.length() == 0 || y.length() == 0) x = {1, 0, 0}, y = {0, 1, 0};
  x = x.normal();
  y = y.normal();
  const AcGeVector3d z = x.crossProduct(y).normal();
  AcGeMatrix3d m;
  m.entry[0][0] = x.x, m.entry[0][1] = y.x, m.entry[0][2] = z.x, m.entry[0][3] = origin.x;
  m.entry[1][0] = x.y, m.entry[1][1] = y.y, m.entry[1][2] = z.y, m.entry[1][3] = origin.y;
  m.entry[2][0] = x.z, m.entry[2][1] = y.z, m.entry[2][2] = z.z, m.entry[2][3] = origin.z;
  return m;
}

// The inverse of a rotation-and-translation matrix.
AcGeMatrix3d rigidInverse(const AcGeMatrix3d& m) {
  AcGeMatrix3d inverse;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) inverse.entry[r][c] = m.entry[c][r];
  for (int r = 0; r < 3; ++r)
    inverse.entry[r][3] = -(inverse.entry[r][0] * m.entry[0][3] + inverse.entry[r][1] * m.entry[1][3] +
                            inverse.entry[r][2] * m.entry[2][3]);
  return inverse;
}

// The matrix from a coordinate system named by a result buffer to the WCS.
bool toWorld(const resbuf* system, AcGeMatrix3d& m) {
  if (!system) return false;
  switch (system->restype) {
    case RTSHORT:
      switch (system->resval.rint) {
        case 0:
        case 2:
        case 3: m = AcGeMatrix3d(); return true;
        case 1: m = ucsAxes(); return true;
        default: return false;
      }
    case RT3DPOINT:
      m = AcGeMatrix3d::planeToWorld(AcGeVector3d(system->resval.rpoint[0], system->resval.rpoint[1], system->resval.rpoint[2]));
      return true;
    case RTENAME: {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, fromAdsName(system->resval.rlname), AcDb::kForRead) != Acad::eOk) return false;
      AcGeVector3d normal(0, 0, 1);
      for (const auto& g : entity->nwGroups()) {
        if (g.code == 210) normal.x = nw::parseDouble(g.value).value_or(0);
        if (g.code == 220) normal.y = nw::parseDouble(g.value).value_or(0);
        if (g.code == 230) normal.z = nw::parseDouble(g.value).value_or(1);
      }
      entity->close();
      m = AcGeMatrix3d::planeToWorld(normal);
      return true;
    }
    default: return false;
  }
}

}  // namespace

AcGeMatrix3d ucsToWorld() { return ucsAxes(); }
AcGeMatrix3d worldToUcs() { return rigidInverse(ucsAxes()); }
AcGePoint3d ucsToWcs(const AcGePoint3d& point) { return AcGePoint3d(point).transformBy(ucsToWorld()); }
AcGePoint3d wcsToUcs(const AcGePoint3d& point) { return AcGePoint3d(point).transformBy(worldToUcs()); }

}  // namespace nw::ed

int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int disp, ads_point result) {
  AcGeMatrix3d fromWorld, toWorldOfTarget;
  if (!point || !result || !nw::ed::toWorld(from, fromWorld) || !nw::ed::toWorld(to, toWorldOfTarget)) return RTERROR;
  AcGeMatrix3d m = nw::ed::rigidInverse(toWorldOfTarget) * fromWorld;
  if (disp)
    for (int r = 0; r < 3; ++r) m.entry[r][3] = 0;
  AcGePoint3d p(point[0], point[1], point[2]);
  p.transformBy(m);
  result[0] = p.x;
  result[1] = p.y;
  result[2] = p.z;
  return RTNORM;
}

// AcDb3dSolid: opaque modeller data, and primitives described by the platform's own xdata.
#include <algorithm>
#include <array>

#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

namespace {
constexpr const char* kModeler = "AcDbModelerGeometry";
constexpr const wchar_t* kSolidApp = L"NORMWRIGHT_SOLID";

struct KindName {
  AcDb3dSolid::NwPrimitiveKind kind;
  const char* name;
};
constexpr std::array<KindName, 5> kKindNames = {{{AcDb3dSolid::NwPrimitiveKind::kBox, "BOX"},
                                                 {AcDb3dSolid::NwPrimitiveKind::kWedge, "WEDGE"},
                                                 {AcDb3dSolid::NwPrimitiveKind::kFrustum, "FRUSTUM"},
                                                 {AcDb3dSolid::NwPrimitiveKind::kSphere, "SPHERE"},
                                                 {AcDb3dSolid::NwPrimitiveKind::kTorus, "TORUS"}}};
}  // namespace

AcDb3dSolid::AcDb3dSolid() {
  addSubclass(kModeler);
  setInt(kModeler, 70, 1);
}

std::wstring AcDb3dSolid::nwModelerData() const {
  std::wstring out;
  for (const Group& g : sectionGroups(kModeler))
    if (g.code == 1 || g.code == 3) out += nw::dxf::decodeValue(g.value) + L"\n";
  return out;
}

Acad::ErrorStatus AcDb3dSolid::createBox(double xLen, double yLen, double zLen) {
  if (xLen <= 0 || yLen <= 0 || zLen <= 0) return Acad::eInvalidInput;
  return makePrimitive({NwPrimitiveKind::kBox, AcGePoint3d(), {xLen, yLen, zLen}});
}

Acad::ErrorStatus AcDb3dSolid::createWedge(double xLen, double yLen, double zLen) {
  if (xLen <= 0 || yLen <= 0 || zLen <= 0) return Acad::eInvalidInput;
  return makePrimitive({NwPrimitiveKind::kWedge, AcGePoint3d(), {xLen, yLen, zLen}});
}

Acad::ErrorStatus AcDb3dSolid::createFrustum(double height, double xRadius, double yRadius, double topXRadius) {
  if (height <= 0 || xRadius <= 0 || yRadius != xRadius || topXRadius < 0) return Acad::eInvalidInput;
  return makePrimitive({NwPrimitiveKind::kFrustum, AcGePoint3d(), {height, xRadius, topXRadius}});
}

Acad::ErrorStatus AcDb3dSolid::createSphere(double radius) {
  if (radius <= 0) return Acad::eInvalidInput;
  return makePrimitive({NwPrimitiveKind::kSphere, AcGePoint3d(), {radius, 0, 0}});
}

Acad::ErrorStatus AcDb3dSolid::createTorus(double majorRadius, double minorRadius) {
  if (minorRadius <= 0 || majorRadius <= minorRadius) return Acad::eInvalidInput;
  return makePrimitive({NwPrimitiveKind::kTorus, AcGePoint3d(), {majorRadius, minorRadius, 0}});
}

Acad::ErrorStatus AcDb3dSolid::makePrimitive(const NwPrimitive& primitive) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (AcDbDatabase* db = database())
    if (Acad::ErrorStatus s = nw::cad::ensureRegApp(db, kSolidApp); s != Acad::eOk) return s;
  const auto name = std::find_if(kKindNames.begin(), kKindNames.end(), [&](const KindName& k) { return k.kind == primitive.kind; });
  // A primitive has no modeller body: the old one goes with the old shape.
  GroupList modeler;
  for (const Group& g : sectionGroups(kModeler))
    if (g.code != 1 && g.code != 3) modeler.push_back(g);
  replaceSection(kModeler, modeler);
  GroupList xdata = {{1001, nw::cad::utf8(kSolidApp)},
                     {1000, name->name},
                     {1011, nw::cad::realText(primitive.center.x)},
                     {1021, nw::cad::realText(primitive.center.y)},
                     {1031, nw::cad::realText(primitive.center.z)}};
  for (double size : primitive.sizes) xdata.push_back({1040, nw::cad::realText(size)});
  resbuf* chain = nw::cad::groupsToResbuf(database(), xdata);
  const Acad::ErrorStatus status = setXData(chain);
  acutRelRb(chain);
  return status;
}

AcDb3dSolid::NwPrimitive AcDb3dSolid::nwPrimitive() const {
  NwPrimitive primitive;
  bool in = false;
  int sizes = 0;
  for (const Group& g : nwXdataGroups()) {
    if (g.code == 1001) {
      in = nw::cad::sameName(nw::dxf::decodeValue(g.value), kSolidApp);
      continue;
    }
    if (!in) continue;
    const double value = nw::parseDouble(g.value).value_or(0);
    switch (g.code) {
      case 1000:
        for (const KindName& k : kKindNames)
          if (g.value == k.name) primitive.kind = k.kind;
        break;
      case 1011: primitive.center.x = value; break;
      case 1021: primitive.center.y = value; break;
      case 1031: primitive.center.z = value; break;
      case 1040:
        if (sizes < 3) primitive.sizes[sizes++] = value;
        break;
      default: break;
    }
  }
  return primitive;
}

Acad::ErrorStatus AcDb3dSolid::getGeomExtents(AcDbExtents& extents) const {
  const NwPrimitive p = nwPrimitive();
  AcGeVector3d half;
  switch (p.kind) {
    case NwPrimitiveKind::kNone: return Acad::eInvalidExtents;
    case NwPrimitiveKind::kBox:
    case NwPrimitiveKind::kWedge: half = AcGeVector3d(p.sizes[0] / 2, p.sizes[1] / 2, p.sizes[2] / 2); break;
    case NwPrimitiveKind::kFrustum: {
      const double r = std::max(p.sizes[1], p.sizes[2]);
      half = AcGeVector3d(r, r, p.sizes[0] / 2);
      break;
    }
    case NwPrimitiveKind::kSphere: half = AcGeVector3d(p.sizes[0], p.sizes[0], p.sizes[0]); break;
    case NwPrimitiveKind::kTorus: {
      const double r = p.sizes[0] + p.sizes[1];
      half = AcGeVector3d(r, r, p.sizes[1]);
      break;
    }
  }
  extents = AcDbExtents(p.center - half, p.center + half);
  return Acad::eOk;
}

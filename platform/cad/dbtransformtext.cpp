// transformBy of texts (with attribute definitions and attributes), multiline texts and
// shapes: only moves, rotations, mirrors and uniform scales keep their glyphs' proportions, so
// other transforms give eCannotScaleNonUniformly.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbtransform.h"

using nw::cad::GroupList;
using nw::cad::PlaneTransform;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
const AcGePoint3d kZ(0, 0, 1);

AcGePoint3d worldPoint(const AcGeMatrix3d& m, const AcGePoint3d& p) { return AcGePoint3d(p).transformBy(m); }

// The embedded multiline text of a multiline attribute (after "101 Embedded Object" in the
// attribute's own section): location (10, WCS), direction (11), sizes (40, 41, 46).
void transformEmbeddedText(GroupList& groups, std::string_view subclass, const AcGeMatrix3d& m, double scale) {
  for (const auto& [begin, end] : nw::cad::subclassRanges(groups, subclass)) {
    bool embedded = false;
    for (std::size_t i = begin; i < end; ++i) {
      const int code = groups[i].code;
      if (code == 101) embedded = true;
      if (!embedded) continue;
      if (code == 10) nw::cad::setGroupPoint(groups, i, worldPoint(m, nw::cad::groupPoint(groups, i)));
      if (code == 11)
        nw::cad::setGroupPoint(groups, i, AcGePoint3d() + nw::cad::transformDirection(m, nw::cad::groupPoint(groups, i).asVector()));
      if (code == 40 || code == 41 || code == 46) nw::cad::setGroupReal(groups, i, nw::cad::groupReal(groups, i) * scale);
    }
  }
}

// The embedded object (101) of a multiline text repeats its direction (10), location (11) and
// sizes (40 to 46: width, defined height, extents, column width, gutter, heights).
void transformEmbeddedColumns(GroupList& groups, std::size_t i, const AcGeMatrix3d& m, const AcGeVector3d& direction,
                              double scale) {
  const int code = groups[i].code;
  if (code == 10) nw::cad::setGroupPoint(groups, i, AcGePoint3d() + direction);
  if (code == 11) nw::cad::setGroupPoint(groups, i, worldPoint(m, nw::cad::groupPoint(groups, i)));
  if (code >= 40 && code <= 46) nw::cad::setGroupReal(groups, i, nw::cad::groupReal(groups, i) * scale);
}

}  // namespace

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const PlaneTransform t(m, normal());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  auto& groups = bodyGroups();
  for (int code : {10, 11})
    nw::cad::editPoints(groups, "AcDbText", code, [&t](const AcGePoint3d& p) { return t.point(p); });
  nw::cad::scaleReal(groups, "AcDbText", 40, t.scale());
  // A text without a rotation group lies along its plane's x axis.
  const double rotation = t.angle(realOf("AcDbText", 50, 0) * kDegree) / kDegree;
  if (findGroup("AcDbText", 50) || rotation != 0) setReal("AcDbText", 50, rotation);
  nw::cad::editReals(groups, "AcDbText", 39, [&t](double v) { return t.thickness(v); });
  nw::cad::setNormalGroup(groups, "AcDbText", t.newNormal());
  if (AcDbAttribute::cast(this)) transformEmbeddedText(groups, "AcDbAttribute", m, t.scale());
  if (AcDbAttributeDefinition::cast(this)) transformEmbeddedText(groups, "AcDbAttributeDefinition", m, t.scale());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

// The direction is written as a vector (11), which readers take before a rotation (50), and
// the rotation goes (the DXF reference and common readers disagree on its unit). Column width,
// gutter and heights (48, 49, the 50s after 75) scale, and so do the embedded object's copies.
Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const PlaneTransform t(m, normal());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  const AcGeVector3d newDirection = nw::cad::transformDirection(m, direction());
  auto& body = bodyGroups();
  std::size_t rotationAt = body.size(), locationAt = body.size();
  bool hasDirection = false;
  for (const auto& [begin, end] : nw::cad::subclassRanges(body, "AcDbMText")) {
    bool columns = false, embedded = false;
    for (std::size_t i = begin; i < end; ++i) {
      const int code = body[i].code;
      if (code == 101) embedded = true;
      if (embedded) {
        transformEmbeddedColumns(body, i, m, newDirection, t.scale());
        continue;
      }
      if (code == 75) columns = true;
      if (code == 10) {
        nw::cad::setGroupPoint(body, i, worldPoint(m, nw::cad::groupPoint(body, i)));
        locationAt = i;
      }
      if (code == 11) {
        nw::cad::setGroupPoint(body, i, AcGePoint3d() + newDirection);
        hasDirection = true;
      }
      if (code == 40 || code == 41 || code == 42 || code == 43 || code == 46 || code == 48 || code == 49 ||
          (code == 50 && columns))
        nw::cad::setGroupReal(body, i, nw::cad::groupReal(body, i) * t.scale());
      if (code == 50 && !columns && rotationAt == body.size()) rotationAt = i;
    }
  }
  if (rotationAt != body.size()) body.erase(body.begin() + static_cast<std::ptrdiff_t>(rotationAt));
  if (!hasDirection) {
    // After the location's three groups.
    const std::size_t at = locationAt < rotationAt ? locationAt + 3 : locationAt + 2;
    const auto where = body.begin() + static_cast<std::ptrdiff_t>(std::min(at, body.size()));
    body.insert(where, {{11, nw::cad::realText(newDirection.x)}, {21, nw::cad::realText(newDirection.y)},
                           {31, nw::cad::realText(newDirection.z)}});
  }
  nw::cad::setNormalGroup(body, "AcDbMText", t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

Acad::ErrorStatus AcDbShape::transformBy(const AcGeMatrix3d& m) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const PlaneTransform t(m, pointOf("AcDbShape", 210, kZ).asVector());
  if (!t.isRegular()) return Acad::eNotApplicable;
  if (!t.isUniform()) return Acad::eCannotScaleNonUniformly;
  auto& groups = bodyGroups();
  nw::cad::editPoints(groups, "AcDbShape", 10, [&m](const AcGePoint3d& p) { return worldPoint(m, p); });
  nw::cad::scaleReal(groups, "AcDbShape", 40, t.scale());
  const double rotation = t.angle(realOf("AcDbShape", 50, 0) * kDegree) / kDegree;
  if (findGroup("AcDbShape", 50) || rotation != 0) setReal("AcDbShape", 50, rotation);
  nw::cad::editReals(groups, "AcDbShape", 39, [&t](double v) { return t.thickness(v); });
  nw::cad::setNormalGroup(groups, "AcDbShape", t.newNormal());
  return nw::cad::transformWorldXdata(*this, m, Acad::eOk);
}

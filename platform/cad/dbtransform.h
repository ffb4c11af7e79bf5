// What a transform does to an entity's stored geometry (platform use only), for the entities'
// transformBy.
//
// PlaneTransform maps a planar entity's object coordinates (OCS of its normal) to the object
// coordinates of the normal the transform gives it. The new normal is the cross product of the
// images of the plane's x and y axes, so a mirror turns the normal over and the entity keeps
// its turning sense within its plane (as AutoCAD leaves mirrored arcs and texts). The map is
// uniform when lengths in the plane scale alike in every direction.
//
// The group helpers read and write points, reals and angles in place in a DXF group list: a
// point is the group of its x code followed by y (code + 10) and z (code + 20) where present.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cad/dbmain.h"

class AcDbSequenceEnd;

namespace nw::cad {

class PlaneTransform {
 public:
  PlaneTransform(const AcGeMatrix3d& m, const AcGeVector3d& normal);
  // Unit normal after the transform (exactly Z when within rounding of it); the old normal
  // when the transform flattens the plane.
  const AcGeVector3d& newNormal() const { return newNormal_; }
  bool isUniform() const { return uniform_; }
  // False when the transform flattens the plane to a line or a point.
  bool isRegular() const { return regular_; }
  // The factor of lengths in the plane (for a non-uniform map, the mean of its two axes').
  double scale() const { return scale_; }
  AcGePoint3d point(const AcGePoint3d& ocs) const;
  AcGeVector3d vector(const AcGeVector3d& ocs) const;
  // An angle in the plane (radians from the OCS x axis) after the transform.
  double angle(double radians) const;
  // A thickness along the normal after the transform.
  double thickness(double value) const;

 private:
  AcGeMatrix3d map_;
  AcGeVector3d newNormal_;
  double scale_ = 1;
  bool uniform_ = true, regular_ = true;
};

// A 3D transform's effect on lengths: uniform when its axes stay orthogonal and of one length.
struct SpaceScale {
  bool uniform = true;
  double factor = 1;
};
SpaceScale spaceScaleOf(const AcGeMatrix3d& m);

// The same vector normalised, or the old one when the transform makes it vanish.
AcGeVector3d transformDirection(const AcGeMatrix3d& m, const AcGeVector3d& v);

// An angle in [0, 2 pi).
double normalizedAngle(double radians);

// Index ranges [begin, end) of the sections of a subclass marker (100) in a group list; the
// whole list when the list has no such marker (an R12 object).
std::vector<std::pair<std::size_t, std::size_t>> subclassRanges(const GroupList& groups, std::string_view subclass);

AcGePoint3d groupPoint(const GroupList& groups, std::size_t index);
// Writes the components the point has in the list (a 2D point keeps no z).
void setGroupPoint(GroupList& groups, std::size_t index, const AcGePoint3d& p);
double groupReal(const GroupList& groups, std::size_t index);
void setGroupReal(GroupList& groups, std::size_t index, double value);

// Calls `edit` for each group of `code` in the ranges, replacing each point (x code) or real by
// what it returns.
void editPoints(GroupList& groups, std::string_view subclass, int code,
                const std::function<AcGePoint3d(const AcGePoint3d&)>& edit);
void editReals(GroupList& groups, std::string_view subclass, int code, const std::function<double(double)>& edit);

// Stores a normal in the subclass's group 210: replaced where it is, else added at the end of
// the section unless it is Z (the default readers assume).
void setNormalGroup(GroupList& groups, std::string_view subclass, const AcGeVector3d& normal);
// Scales the subclass's group of `code` by a factor when the group is there.
void scaleReal(GroupList& groups, std::string_view subclass, int code, double factor);

// `status`, and when it is eOk the object's xdata moved with it as AutoCAD moves xdata with its
// entity: world points (1011) transformed, displacements (1012) turned and scaled, directions
// (1013) turned, distances (1041) and scale factors (1042) scaled. A failure to store the xdata
// is the result then.
Acad::ErrorStatus transformWorldXdata(AcDbObject& object, const AcGeMatrix3d& m, Acad::ErrorStatus status);

// The live sub-entities of a complex entity of one DXF name (VERTEX, ATTRIB), in order.
std::vector<AcDbObjectId> subentityIdsOf(const AcDbObject* owner, std::string_view dxfName);
// Opens the SEQEND of a complex entity; eKeyNotFound when it has none.
Acad::ErrorStatus openSequenceEndOf(const AcDbObject* owner, AcDbSequenceEnd*& seqEnd, AcDb::OpenMode mode);

}  // namespace nw::cad

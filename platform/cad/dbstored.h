// What a loaded drawing's file holds of an object, read without making (materializing) the
// object: its class, the class groups it would read and its extended data. For walks over many
// entities that mostly read stored groups; an object already made, or not read from a file, is
// opened as usual.
#pragma once

#include <optional>
#include <string_view>

#include "platform/cad/dbmain.h"

// The class of the object an open for read (not of erased objects) would give, found without
// making the object where the drawing's DXF name tells it; null where that open would fail.
const AcRxClass* nwClassOpenedForRead(AcDbObjectId id);
// The groups nwGroupsView() and nwXdataGroups() give of the object once opened, read without
// making it; none when it is made already or the file does not hold it (then open it). `cls` is
// what nwClassOpenedForRead gave. The views hold while the database is unchanged.
std::optional<nw::cad::StoredGroups> nwStoredGroups(AcDbObjectId id, const AcRxClass* cls);

namespace nw::cad {
// The value of the first group of `code` in the subclass's part, as AcDbObject reads its values;
// none when there is no such group.
std::optional<std::string_view> valueIn(const GroupsView& groups, std::string_view subclass, int code);
// The texts of the point whose x is the first group of `code` in the subclass's part (as
// AcDbObject reads its values), with its y and z where their groups follow.
std::optional<AcDbObject::PointTexts> pointTextsIn(const GroupsView& groups, std::string_view subclass, int code);
// The texts of the point each accessor reads, in the groups of an object of its class: a line's
// start point (AcDbLine::nwStartPointTexts), the centre of a circle or an arc, an ellipse's
// centre, a block reference's position, a text's position, a multiline text's location, a
// dimension's text position and a point's position.
std::optional<AcDbObject::PointTexts> lineStartPointTexts(const GroupsView& groups);
std::optional<AcDbObject::PointTexts> circleCenterTexts(const GroupsView& groups);
std::optional<AcDbObject::PointTexts> ellipseCenterTexts(const GroupsView& groups);
std::optional<AcDbObject::PointTexts> referencePositionTexts(const GroupsView& groups);
std::optional<AcDbObject::PointTexts> textPositionTexts(const GroupsView& groups);
std::optional<AcDbObject::PointTexts> mtextLocationTexts(const GroupsView& groups);
std::optional<AcDbObject::PointTexts> dimensionTextPositionTexts(const GroupsView& groups);
std::optional<AcDbObject::PointTexts> pointPositionTexts(const GroupsView& groups);
// A lightweight polyline's vertex as AcDbPolyline::getPointAt reads it: the x of the vertex's 10
// and the y of the last 20 before the next 10 (none when there is no such 20); none when the
// polyline has no such vertex. No z.
std::optional<AcDbObject::PointTexts> polylineVertexTexts(const GroupsView& groups, unsigned int index);
}  // namespace nw::cad

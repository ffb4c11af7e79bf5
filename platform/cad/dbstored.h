// What a loaded drawing's file holds of an object, read without making (materializing) the
// object: its class and the class groups it would read. For walks over many entities that
// mostly read stored groups; an object already made, or not read from a file, is opened as
// usual.
#pragma once

#include <optional>
#include <string_view>

#include "platform/cad/dbmain.h"

// The class of the object an open for read (not of erased objects) would give, found without
// making the object where the drawing's DXF name tells it; null where that open would fail.
const AcRxClass* nwClassOpenedForRead(AcDbObjectId id);
// The groups nwGroupsView() gives of the object once opened, read without making it; none when
// it is made already or the file does not hold it (then open it). `cls` is what
// nwClassOpenedForRead gave. The view holds while the database is unchanged.
std::optional<nw::cad::GroupsView> nwStoredGroupsView(AcDbObjectId id, const AcRxClass* cls);

namespace nw::cad {
// The texts of the point whose x is the first group of `code` in the subclass's part (as
// AcDbObject reads its values), with its y and z where their groups follow.
std::optional<AcDbObject::PointTexts> pointTextsIn(const GroupsView& groups, std::string_view subclass, int code);
// A line's start point's texts in its groups (AcDbLine::nwStartPointTexts).
std::optional<AcDbObject::PointTexts> lineStartPointTexts(const GroupsView& groups);
}  // namespace nw::cad

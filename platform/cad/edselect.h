// Entity names, entity look-up and the host's selections (platform side of acedSSGet and the
// entity prompts).
//
// An entity name (ads_name) holds the entity's object id; a selection-set name holds a number
// the host gives out, valid until acedSSFree. Computed selections look at the current space
// of the working database and leave out entities on frozen or off layers; "X" looks at every
// layout and every layer.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/cad/adsdef.h"
#include "platform/cad/dbmain.h"

namespace nw::ed {

void toAdsName(AcDbObjectId id, ads_name name);
AcDbObjectId fromAdsName(const ads_name name);
// The entity of a handle ("1F") in the working database; null when there is none or erased.
AcDbObjectId entityOfHandle(std::wstring_view handleText);
// The topmost entity of the current space whose extents hold the WCS point (a small aperture).
AcDbObjectId entityAtPoint(const AcGePoint3d& point);
// A nested pick at a WCS point: from `top` (by default the topmost entity there), into block references (and an
// xref's drawing) while an entity of the block holds the point; an attribute of a reference
// that holds the point is picked before the block's entities. containers are the references
// gone through, outermost first; transform maps the innermost block's coordinates to the WCS.
struct NestedPick {
  AcDbObjectId entity;
  std::vector<AcDbObjectId> containers;
  AcGeMatrix3d transform;
};
std::optional<NestedPick> nestedEntityAtPoint(const AcGePoint3d& point, AcDbObjectId top = AcDbObjectId());
// Entities picked at a "Select objects:" prompt: tokens (points, W/C corners, L, ALL, P) and
// then the UI driver's picks. nullopt when cancelled.
std::optional<std::vector<AcDbObjectId>> pickEntities(const std::wstring& prompt, bool single);
// A new selection set holding ids (duplicates removed), and its contents.
void newSelectionSet(const std::vector<AcDbObjectId>& ids, ads_name selection);
const std::vector<AcDbObjectId>* selectionSet(const ads_name selection);

}  // namespace nw::ed

/*
 * Moves a cursor, stored as a map key, a group index and an element index, through the data sets
 * of two maps. The position holds no pointers: CurrentGroup resolves it against the maps on each
 * call and the other lookups go through it, so a stale index gives null or 0. Step turns an action
 * code into FirstGroup, NextGroup or NextElement and handles the change from xrefs to layouts, and
 * StepAndRecord adds a checksum. A walk begins with kConformStart, which also clears atEnd.
 */
#include "autocad/conform/conformcursor.h"

#include <algorithm>
#include <iterator>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/standards/standardsdocs.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/msgbox.h"

namespace {

// Matches the key exactly, whereas NextMapKey ignores case. A missing key and an entry with a null
// set both give null, which FirstFilledGroup accepts.
const ConformDataSet* FindSet(const ConformGroupMap& map, const CString& key) {
  const auto found = map.find(key);
  return found != map.end() ? found->second.get() : nullptr;
}

// The first group with elements at or after `from` in the set; -1 when none.
int FirstFilledGroup(const ConformDataSet* set, int from) {
  if (set == nullptr) return -1;
  for (int index = std::max(from, 0); index < static_cast<int>(set->groups.size()); ++index)
    if (set->groups[index] && !set->groups[index]->elements.empty()) return index;
  return -1;
}

}  // namespace

// An empty result means either that the key was the last one or that it was not found, and
// NextGroup ends its loop on it. With the keys "1.Model" and "2.A", "1.Model" gives "2.A" and
// "2.A" gives the empty string.
CString NextMapKey(const ConformGroupMap& map, const CString& key) {
  for (auto at = map.begin(); at != map.end(); ++at) {
    if (at->first.CompareNoCase(key) != 0) continue;
    const auto next = std::next(at);
    return next != map.end() ? next->first : CString();
  }
  return CString();
}

SymbologyGroup* ConformCursor::CurrentGroup(const ConformGroupMap& layouts, const ConformGroupMap& xrefs) const {
  if (atEnd) return nullptr;
  const ConformDataSet* set = FindSet(CurrentMap(layouts, xrefs), key);
  if (set == nullptr || groupIndex < 0 || groupIndex >= static_cast<int>(set->groups.size())) return nullptr;
  return set->groups[groupIndex].get();
}

GroupElement* ConformCursor::CurrentElement(const ConformGroupMap& layouts, const ConformGroupMap& xrefs) const {
  SymbologyGroup* group = CurrentGroup(layouts, xrefs);
  if (group == nullptr || elementIndex < 0 || elementIndex >= group->ElementCount()) return nullptr;
  // Points into the group's vector, so it holds only until elements are added to or removed from
  // that group.
  return &group->elements[elementIndex];
}

int ConformCursor::RemainingInGroup(const ConformGroupMap& layouts, const ConformGroupMap& xrefs) const {
  const SymbologyGroup* group = CurrentGroup(layouts, xrefs);
  if (group == nullptr || elementIndex < 0 || elementIndex >= group->ElementCount()) return 0;
  return group->ElementCount() - elementIndex;
}

std::unique_ptr<SymbologyGroup> ConformCursor::ExtractGroup(const ConformGroupMap& layouts,
                                                            const ConformGroupMap& xrefs, bool whole) const {
  const SymbologyGroup* group = CurrentGroup(layouts, xrefs);
  if (group == nullptr) return nullptr;
  auto copy = std::make_unique<SymbologyGroup>();
  copy->symbology = group->symbology;
  // Copied elements keep their target tags, and a Group tag is resolved against the group that
  // holds the element, so the copy needs the target too.
  copy->target = group->target;
  if (elementIndex >= 0 && elementIndex < group->ElementCount()) {
    // With 5 elements and elementIndex 2, whole copies elements 2, 3 and 4, otherwise just element
    // 2. An index outside the group yields a copy without elements, not null.
    const int last = whole ? group->ElementCount() : elementIndex + 1;
    for (int index = elementIndex; index < last; ++index) copy->elements.push_back(group->elements[index]);
  }
  return copy;
}

bool ConformCursor::FirstGroup(const ConformGroupMap& map) {
  for (const auto& [entryKey, set] : map) {
    const int group = FirstFilledGroup(set.get(), 0);
    if (group < 0) continue;
    key = entryKey;
    groupIndex = group;
    elementIndex = 0;
    return true;
  }
  return false;
}

bool ConformCursor::NextElement(const ConformGroupMap& map) {
  const ConformDataSet* set = FindSet(map, key);
  if (set != nullptr && groupIndex >= 0 && groupIndex < static_cast<int>(set->groups.size())) {
    const SymbologyGroup* group = set->groups[groupIndex].get();
    if (group != nullptr && elementIndex + 1 < group->ElementCount()) {
      ++elementIndex;
      return true;
    }
  }
  return NextGroup(map);
}

bool ConformCursor::NextGroup(const ConformGroupMap& map) {
  // From the reset state, groupIndex -1 makes the search start at group 0.
  const int here = FirstFilledGroup(FindSet(map, key), groupIndex + 1);
  if (here >= 0) {
    groupIndex = here;
    elementIndex = 0;
    return true;
  }
  // Walks on a local key, so the cursor's own key is untouched until a filled group turns up.
  for (CString next = NextMapKey(map, key); !next.IsEmpty(); next = NextMapKey(map, next)) {
    const int group = FirstFilledGroup(FindSet(map, next), 0);
    if (group < 0) continue;
    key = next;
    groupIndex = group;
    elementIndex = 0;
    return true;
  }
  return false;
}

bool ConformCursor::Step(int stepAction, const ConformGroupMap& layouts, const ConformGroupMap& xrefs) {
  // Both are set before any move, so they are recorded even when the move fails. A writeFailed
  // value set before Step is lost.
  action = stepAction;
  writeFailed = false;
  if (stepAction == kConformStart) {
    // Back at the first element (a Start, or an Undo All from the end of the drawing).
    atEnd = false;
    if (!xrefs.empty() && FirstGroup(xrefs)) {
      AfxMessageBox(kFixingXrefsFirstText, MB_OK | MB_ICONINFORMATION);
      inXrefs = true;
      return true;
    }
    inXrefs = false;
    if (FirstGroup(layouts)) return true;
    atEnd = true;
    return false;
  }
  bool moved = true;
  switch (stepAction) {
    case kConformChangeAll:
    case kConformIgnoreAll:
    case kConformDeleteAll:
    case kConformSuggest:
      moved = NextGroup(CurrentMap(layouts, xrefs));
      break;
    case kConformChange:
    case kConformIgnore:
    case kConformDelete:
      moved = NextElement(CurrentMap(layouts, xrefs));
      break;
    default:
      return true;
  }
  if (moved) return true;
  if (inXrefs) {
    // If the layouts hold nothing either, the old xref key remains, but atEnd then makes
    // CurrentGroup return null before it is looked up.
    inXrefs = false;
    if (FirstGroup(layouts)) return true;
  }
  atEnd = true;
  return false;
}

bool ConformCursor::StepAndRecord(int stepAction, const ConformGroupMap& layouts, const ConformGroupMap& xrefs) {
  if (!Step(stepAction, layouts, xrefs)) return false;
  // For an xref element the checksum of an earlier step stays in place.
  if (inXrefs) return true;
  const GroupElement* element = CurrentElement(layouts, xrefs);
  if (element == nullptr) return true;
  AcDbEntity* entity =
      AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), element->handle, AcDb::kForRead);
  if (entity == nullptr) return true;
  std::vector<std::uint32_t> words;
  ComputeEntityChecksum(entity, words);
  // An entity left open for read would block a later open for write.
  entity->close();
  checksum = std::move(words);
  return true;
}

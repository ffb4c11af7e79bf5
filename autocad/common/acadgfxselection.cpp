#include "autocad/common/acadgfxselection.h"

#include <array>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"

namespace {

// A selection set released when the holder goes.
class SelectionSet {
 public:
  SelectionSet() = default;
  ~SelectionSet() {
    if (held_) acedSSFree(name_);
  }
  SelectionSet(const SelectionSet&) = delete;
  SelectionSet& operator=(const SelectionSet&) = delete;
  // Takes the result of a host call that filled name(); the set is held when it gave RTNORM.
  int take(int result) {
    held_ = result == RTNORM;
    return result;
  }
  std::int64_t* name() { return name_; }
  bool held() const { return held_; }

 private:
  ads_name name_ = {0, 0};
  bool held_ = false;
};

int GetPickfirst(SelectionSet& set) { return set.take(acedSSGet(L"I", nullptr, nullptr, nullptr, set.name())); }

// Appends the set's member ids in set order.
void AppendMemberIds(SelectionSet& set, std::vector<AcDbObjectId>& ids) {
  Adesk::Int32 length = 0;
  if (acedSSLength(set.name(), &length) != RTNORM) return;
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(set.name(), i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.push_back(id);
  }
}

AcGePoint3d WorldToUcs(const AcGePoint3d& point) {
  AcGePoint3d ucs = point;
  acadgfx::TransformPoint(point, acadgfx::CoordinateSystem::World, acadgfx::CoordinateSystem::Ucs, ucs);
  return ucs;
}

}  // namespace

std::vector<AcDbObjectId> AcadGfxGetCurrentSelectionSet() {
  std::vector<AcDbObjectId> ids;
  try {
    if (!acDocManager->curDocument()) return ids;
    SelectionSet set;
    if (GetPickfirst(set) == RTNORM) AppendMemberIds(set, ids);
  } catch (...) {
    acutPrintf(L"Excpetion in AcadGfxGetCurrentSelectionSet()\r\n");
  }
  return ids;
}

bool AcadGfxClearImpliedSelection() {
  try {
    SelectionSet set;
    if (GetPickfirst(set) == RTERROR) return false;
    acedSSSetFirst(nullptr, nullptr);
    acedUpdateDisplay();
    return true;
  } catch (...) {
    return false;
  }
}

int AcadGfxAddToImpliedSelection(AcDbEntity* entity) {
  try {
    if (!entity) return RTERROR;
    ads_name name;
    if (const Acad::ErrorStatus status = acdbGetAdsName(name, entity->objectId()); status != Acad::eOk) return status;
    SelectionSet set;
    if (GetPickfirst(set) == RTERROR) {
      if (const int made = set.take(acedSSAdd(nullptr, nullptr, set.name())); made != RTNORM) return made;
    }
    const int added = acedSSAdd(name, set.name(), set.name());
    if (added != RTNORM) return added;
    entity->close();
    acedSSSetFirst(set.name(), nullptr);
    return 0;
  } catch (...) {
    return RTERROR;
  }
}

int AcadGfxRemoveFromImpliedSelection(AcDbEntity* entity) {
  try {
    if (!entity) return RTERROR;
    ads_name name;
    if (const Acad::ErrorStatus status = acdbGetAdsName(name, entity->objectId()); status != Acad::eOk) return status;
    SelectionSet set;
    if (GetPickfirst(set) != RTNORM) return RTERROR;
    if (acedSSMemb(name, set.name()) != RTNORM || acedSSDel(name, set.name()) != RTNORM) return RTERROR;
    entity->close();
    acedSSSetFirst(set.name(), nullptr);
    return 0;
  } catch (...) {
    return RTERROR;
  }
}

std::vector<EntityHandleEntry> AcadGfxGetEntitiesInExtents(AcDbEntity* entity) {
  std::vector<EntityHandleEntry> found;
  try {
    if (!entity) return found;
    const AcDbObjectId self = entity->objectId();
    AcGePoint3d low, high;
    if (!AcadGfxGetEntityGeomExtents(entity, low, high)) return found;
    const std::array<AcGePoint3d, 4> corners = {AcGePoint3d(low.x, low.y, low.z), AcGePoint3d(high.x, low.y, low.z),
                                                AcGePoint3d(high.x, high.y, high.z), AcGePoint3d(low.x, high.y, high.z)};
    resbuf points[4] = {};
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const AcGePoint3d ucs = WorldToUcs(corners[i]);
      points[i].restype = RT3DPOINT;
      points[i].resval.rpoint[0] = ucs.x;
      points[i].resval.rpoint[1] = ucs.y;
      points[i].resval.rpoint[2] = ucs.z;
      points[i].rbnext = i + 1 < corners.size() ? &points[i + 1] : nullptr;
    }
    SelectionSet set;
    if (set.take(acedSSGet(L"CP", points, nullptr, nullptr, set.name())) != RTNORM) return found;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    std::vector<AcDbObjectId> members;
    AppendMemberIds(set, members);
    for (const AcDbObjectId& id : members)
      found.push_back({id, id == self ? AcadGfxGetHandleText(entity) : AcadGfxGetHandleTextInDatabase(working, id)});
  } catch (...) {
  }
  return found;
}

std::vector<EntityHandleEntry> AcadGfxGetEntitiesInExtentsOf(CString handleText) {
  try {
    AcDbEntity* entity =
        AcadGfxOpenEntityByHandle(acdbHostApplicationServices()->workingDatabase(), handleText, AcDb::kForRead);
    if (!entity) return {};
    std::vector<EntityHandleEntry> found = AcadGfxGetEntitiesInExtents(entity);
    entity->close();
    return found;
  } catch (...) {
    return {};
  }
}

std::vector<AcDbObjectId> AcadGfxGetIdsOfNameList(const resbuf* names) {
  std::vector<AcDbObjectId> ids;
  try {
    for (const resbuf* rb = names; rb; rb = rb->rbnext) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, rb->resval.rlname) == Acad::eOk && !id.isNull()) ids.push_back(id);
    }
  } catch (...) {
  }
  return ids;
}

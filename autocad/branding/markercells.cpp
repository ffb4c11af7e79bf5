#include "autocad/branding/markercells.h"

#include <algorithm>
#include <optional>

#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/watermarkplacement.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "platform/cad/acdbads.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"

namespace {

struct SpacePlacements {
  std::vector<MarkerCell> markers;     // of the space and its attached xrefs
  std::vector<MarkerCell> watermarks;  // of the space
  std::vector<MarkerCell> own;         // the watermarks of the logged-in user
};

bool IsOwnWatermark(AcDbObjectId id) {
  acadgfx::Opened<KnDbWatermark> watermark;
  if (watermark.open(id, AcDb::kForRead) != Acad::eOk) return false;
  return watermark->record().username.CompareNoCase(GetLoggedInUserName()) == 0;
}

std::optional<SpacePlacements> ListPlacements(AcDbDatabase* database, AcDbObjectId spaceId) {
  SpacePlacements found;
  if (!AcadGfxGetWatermarkAndMarkerPlacements(database, spaceId, found.watermarks, found.markers)) return std::nullopt;
  for (const MarkerCell& cell : found.watermarks)
    if (IsOwnWatermark(cell.entityId)) found.own.push_back(cell);
  return found;
}

MarkerCell ErrorCell(const CString& reason) {
  MarkerCell cell;
  cell.SetError(reason);
  return cell;
}

// The marker a pick names: the marker itself, or for a picked reference the first marker of the
// chain a nested pick at the same point reaches.
AcDbObjectId PickedMarker(const ads_name picked, const ads_point point) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, picked) != Acad::eOk) return {};
  {
    acadgfx::Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForRead) != Acad::eOk) return {};
    if (KnDbMarker::cast(entity.get()) != nullptr) return id;
    if (dynamic_cast<AcDbBlockReference*>(entity.get()) == nullptr) return {};
  }
  ads_name inner;
  ads_point at = {point[0], point[1], point[2]};
  ads_matrix transform;
  resbuf* chain = nullptr;
  if (acedNEntSelP(nullptr, inner, at, 1, transform, &chain) != RTNORM) return {};
  AcDbObjectId marker;
  AcDbObjectId innerId;
  if (acdbGetObjectId(innerId, inner) == Acad::eOk) {
    acadgfx::Opened<AcDbEntity> entity;
    if (entity.open(innerId, AcDb::kForRead) == Acad::eOk && KnDbMarker::cast(entity.get()) != nullptr) marker = innerId;
  }
  if (marker.isNull()) marker = AcadGfxFindMarkerInSelection(chain);
  if (chain != nullptr) acutRelRb(chain);
  return marker;
}

// A pick that names no free marker certifies nothing: the command says why and fails, so a
// script does not take the drawing for certified.
MarkerCell RefusedPick(const wchar_t* why) {
  NoteCommandRefusal(why);
  return ErrorCell(why);
}

MarkerCell PickFreeMarker(const std::vector<MarkerCell>& free) {
  ads_name picked;
  ads_point point;
  const int status = acedEntSel(L"Select marker:", picked, point);
  // The user's cancel ends the certification as any cancel ends a command.
  if (status == RTCAN) return ErrorCell(L"Marker not selected.");
  if (status != RTNORM) return RefusedPick(L"Marker not selected.");
  const AcDbObjectId marker = PickedMarker(picked, point);
  if (marker.isNull()) return RefusedPick(L"Marker not selected.");
  const auto match = std::find_if(free.begin(), free.end(), [&](const MarkerCell& c) { return c.entityId == marker; });
  if (match == free.end()) return RefusedPick(L"Selected Marker can not be found in list of available markers.");
  return *match;
}

MarkerCell ExistingWatermarkCell(const MarkerCell& watermark) {
  MarkerCell cell = watermark;
  cell.statusText = kExistingWatermarkStatus;
  return cell;
}

}  // namespace

MarkerCell ChooseMarkerCell() {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return ErrorCell(L"Can not get working database");
  const auto found = ListPlacements(database, database->currentSpaceId());
  if (!found) return ErrorCell(L"Can not get working database");
  const std::vector<MarkerCell> free =
      FilterPlacementsByPosition(AcadGfxPickPlacement(found->markers), found->watermarks);
  if (free.size() == 1) return free.front();
  if (free.size() > 1) return PickFreeMarker(free);
  if (!found->own.empty()) return ExistingWatermarkCell(found->own.front());
  MarkerCell none;
  none.statusText = kNoMarkerAndWatermarkStatus;
  return none;
}

MarkerCell FindMarkerCellSilent(AcDbObjectId spaceId) {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return ErrorCell(L"Can not get working database");
  const auto found = ListPlacements(database, spaceId);
  if (!found) return ErrorCell(L"Marker not selected.");
  const std::vector<MarkerCell> free = FilterPlacementsByPosition(found->markers, found->watermarks);
  if (!free.empty()) return free.front();
  if (!found->own.empty()) return ExistingWatermarkCell(found->own.front());
  return ErrorCell(L"Marker not selected.");
}

void TakeMarkerCell(const MarkerCell& cell) {
  if (cell.statusText.IsEmpty() && cell.xrefFlag == 0 && !cell.entityId.isNull()) EraseCertificationEntity(cell.entityId);
}

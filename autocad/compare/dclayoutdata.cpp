#include "autocad/compare/dclayoutdata.h"

#include <memory>

#include "autocad/compare/dclasterror.h"
#include "autocad/compare/dcscansettings.h"
#include "platform/cad/dbdict.h"
#include "qvslib/src/base/progressdlg.h"

void DcReportProgress(int count, bool isTotal) {
  CProgressDlg* window = GetDcCompareOptions().progressWindow;
  if (window == nullptr) return;
  if (isTotal)
    window->SetRange(count);
  else
    window->SetPosition(count);
}

void DcLayoutData::AddUnderKey(std::map<std::uint32_t, DcEntData>& keyMap, std::uint32_t key, const DcEntData& record) {
  keyMap.try_emplace(key, record);
}

void DcLayoutData::AddElement(const DcEntData& record) {
  AddUnderKey(byKey, record.keys[0], record);
  std::vector<std::uint32_t> keys{record.keys[0]};
  if (record.hasAltKey) {
    AddUnderKey(byAltKey, record.keys[1], record);
    keys.push_back(record.keys[1]);
  }
  keysByHandle[record.handle] = keys;
}

void DcLayoutData::RemoveElement(const CString& handle) {
  const auto keys = keysByHandle.find(handle);
  if (keys == keysByHandle.end()) return;
  if (!keys->second.empty()) byKey.erase(keys->second[0]);
  if (keys->second.size() > 1) byAltKey.erase(keys->second[1]);
  keysByHandle.erase(keys);
}

const DcEntData* DcLayoutData::Lookup(const CString& handle) const {
  const auto keys = keysByHandle.find(handle);
  if (keys == keysByHandle.end() || keys->second.empty()) return nullptr;
  const auto found = byKey.find(keys->second.front());
  return found == byKey.end() ? nullptr : &found->second;
}

const CString* DcLayoutData::FindMatch(const DcEntData& record) const {
  if (const auto found = byKey.find(record.keys[0]); found != byKey.end()) return &found->second.handle;
  if (!record.hasAltKey) return nullptr;
  if (const auto found = byAltKey.find(record.keys[1]); found != byAltKey.end()) return &found->second.handle;
  return nullptr;
}

bool DcLayoutData::GatherLayout(AcDbDatabase*, const CString&, AcDbObjectId layoutId, AcDbObjectId) {
  AcDbLayout* layout = nullptr;
  Acad::ErrorStatus status = acdbOpenObject(layout, layoutId, AcDb::kForRead);
  if (status != Acad::eOk || layout == nullptr) {
    DcSetLastError(static_cast<std::int32_t>(status), L"");
    return false;
  }
  const AcDbObjectId recordId = layout->getBlockTableRecordId();
  layout->close();
  AcDbBlockTableRecord* record = nullptr;
  status = acdbOpenObject(record, recordId, AcDb::kForRead);
  if (status != Acad::eOk || record == nullptr) {
    DcSetLastError(static_cast<std::int32_t>(status), L"");
    return false;
  }
  try {
    GatherEntities(record, true);
  } catch (...) {
    // What was filed so far stays.
  }
  record->close();
  return true;
}

void DcLayoutData::GatherEntities(const AcDbBlockTableRecord* record, bool showProgress) {
  const std::vector<AcDbObjectId> ids = record->nwEntityIds();
  if (showProgress) DcReportProgress(static_cast<int>(ids.size()), true);
  int count = 0;
  for (const AcDbObjectId id : ids) {
    ++count;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk || entity == nullptr) continue;
    if (DcIsViewport(entity)) {
      entity->close();
      continue;
    }
    DcEntData data;
    getDcEntData(data, entity);
    entity->close();
    AddElement(data);
    if (showProgress) DcReportProgress(count, false);
  }
}

#include "autocad/compare/dclayoutdata.h"

#include <algorithm>
#include <memory>

#include "autocad/branding/dclasterror.h"
#include "autocad/branding/dcscansettings.h"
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
  if (byKey.contains(record.keys[0]))
    sharingKey.push_back(record);
  else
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
  const auto filedHere = [&handle](std::map<std::uint32_t, DcEntData>& keyMap, std::uint32_t key) {
    const auto found = keyMap.find(key);
    return found != keyMap.end() && found->second.handle == handle ? found : keyMap.end();
  };
  if (!keys->second.empty()) {
    const std::uint32_t key = keys->second[0];
    if (const auto filed = filedHere(byKey, key); filed != byKey.end()) {
      byKey.erase(filed);
      const auto next = std::find_if(sharingKey.begin(), sharingKey.end(),
                                     [key](const DcEntData& record) { return record.keys[0] == key; });
      if (next != sharingKey.end()) {
        byKey.emplace(key, *next);
        sharingKey.erase(next);
      }
    } else {
      std::erase_if(sharingKey, [&handle](const DcEntData& record) { return record.handle == handle; });
    }
  }
  if (keys->second.size() > 1)
    if (const auto filed = filedHere(byAltKey, keys->second[1]); filed != byAltKey.end()) byAltKey.erase(filed);
  keysByHandle.erase(keys);
}

const DcEntData* DcLayoutData::Lookup(const CString& handle) const {
  const auto keys = keysByHandle.find(handle);
  if (keys == keysByHandle.end() || keys->second.empty()) return nullptr;
  if (const auto found = byKey.find(keys->second.front()); found != byKey.end() && found->second.handle == handle)
    return &found->second;
  for (const DcEntData& record : sharingKey)
    if (record.handle == handle) return &record;
  return nullptr;
}

std::vector<const DcEntData*> DcLayoutData::ElementsUnder(std::uint32_t key) const {
  std::vector<const DcEntData*> elements;
  if (const auto found = byKey.find(key); found != byKey.end()) elements.push_back(&found->second);
  for (const DcEntData& record : sharingKey)
    if (record.keys[0] == key) elements.push_back(&record);
  return elements;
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

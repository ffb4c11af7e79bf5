#include "autocad/reports/openreportregistry.h"

#include <utility>

#include "qvslib/src/base/filepaths.h"

OpenReportEntry* OpenReportRegistry::Find(const CString& path) {
  for (OpenReportEntry& entry : entries_)
    if (NameSameFile(entry.path, path)) return &entry;
  return nullptr;
}

CString OpenReportRegistry::GetName(const CString& path) const {
  for (const OpenReportEntry& entry : entries_)
    if (NameSameFile(entry.path, path)) return entry.name;
  return CString();
}

bool OpenReportRegistry::Register(const CString& path, const CString& name, std::unique_ptr<CReportSpec> spec) {
  if (Find(path) != nullptr) return false;
  entries_.push_back(OpenReportEntry{std::move(spec), path, name, false});
  return true;
}

void OpenReportRegistry::Clear() {
  entries_.clear();
  current.Empty();
}

OpenReportRegistry& GetOpenReportRegistry() {
  static OpenReportRegistry registry;
  return registry;
}

// The icon names of a feature table's rows in the server's icons file
// (<Server_Dir>/config/FeatureIcons.ini, one section "<data-source title>_<table>", entries
// "<Id>=<icon name>").
#include <cwchar>
#include <map>
#include <vector>

#include "platform/win/fileops.h"
#include "platform/win/profile.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/serverfile.h"
#include "qvslib/src/ftm/featuretable.h"

// Empty while no server folder is set.
CString FeatureTable::IconsFilePath() const {
  return ServerFolder().IsEmpty() ? CString() : ServerFolder() + L"/config/FeatureIcons.ini";
}

CString FeatureTable::IconsSection() const { return GetPathTitle(dataSourceName_) + L"_" + name_; }

void FeatureTable::ReadIcons() {
  if (IconsFilePath().IsEmpty()) return;
  std::vector<wchar_t> buffer(1 << 16);
  DWORD length = 0;
  while ((length = GetPrivateProfileSectionW(IconsSection(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                             IconsFilePath())) == buffer.size() - 2)
    buffer.resize(buffer.size() * 2);
  for (const wchar_t* entry = buffer.data(); *entry; entry += std::wcslen(entry) + 1) {
    CString line(entry);
    line.Trim();
    const int equals = line.Find(L'=');
    if (equals < 0) continue;
    if (Feature* row = FindById(static_cast<int>(std::wcstol(line.Left(equals).GetString(), nullptr, 10))))
      row->IconName = line.Mid(equals + 1);
  }
}

void FeatureTable::WriteIcons() const {
  std::map<int, CString> icons;
  for (const auto& row : features_)
    if (!row->IconName.IsEmpty()) icons[row->Id] = row->IconName;
  const CString file = IconsFilePath();
  if (file.IsEmpty()) return;
  const DWORD folder = GetFileAttributesW(GetPathFolder(file));
  if (icons.empty() || folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) return;
  const CString section = IconsSection();
  WritePrivateProfileStringW(section, nullptr, nullptr, file);
  for (const auto& [id, icon] : icons) {
    CString key;
    key.Format(L"%d", id);
    WritePrivateProfileStringW(section, key, icon, file);
  }
}

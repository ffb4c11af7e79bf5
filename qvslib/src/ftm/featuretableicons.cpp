// The icon names of a feature table's rows in the server's icons file
// (<Server_Dir>/config/FeatureIcons.ini, one section "<data-source title>_<table>", entries
// "<Id>=<icon name>").
#include <cwchar>
#include <map>
#include <string>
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

CString FeatureTable::IconsSection(const CString& dataSourceName, const CString& table) {
  return GetPathTitle(dataSourceName) + L"_" + table;
}

std::map<int, CString> FeatureTable::ReadIcons(const CString& dataSourceName, const CString& table) const {
  std::map<int, CString> icons;
  if (IconsFilePath().IsEmpty()) return icons;
  const CString section = IconsSection(dataSourceName, table);
  std::vector<wchar_t> buffer(1 << 16);
  DWORD length = 0;
  while ((length = GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()),
                                             IconsFilePath())) == buffer.size() - 2)
    buffer.resize(buffer.size() * 2);
  for (const wchar_t* entry = buffer.data(); *entry; entry += std::wcslen(entry) + 1) {
    CString line(entry);
    line.Trim();
    const int equals = line.Find(L'=');
    if (equals < 0) continue;
    icons[static_cast<int>(std::wcstol(line.Left(equals).GetString(), nullptr, 10))] = line.Mid(equals + 1);
  }
  return icons;
}

bool FeatureTable::WriteIcons() const {
  std::map<int, CString> icons;
  for (const auto& row : features_)
    if (!row->IconName.IsEmpty()) icons[row->Id] = row->IconName;
  const CString file = IconsFilePath();
  if (file.IsEmpty()) return true;
  const DWORD folder = GetFileAttributesW(GetPathFolder(file));
  if (icons.empty() || folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) return true;
  // The section goes in one write: a file that cannot take it keeps the icons it had.
  std::wstring entries;
  for (const auto& [id, icon] : icons) entries += std::to_wstring(id) + L"=" + icon.GetString() + L'\0';
  entries += L'\0';
  return WritePrivateProfileSectionW(IconsSection(dataSourceName_, name_), entries.c_str(), file) != FALSE;
}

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
CString FeatureTable::IconsFilePath() {
  return ServerFolder().IsEmpty() ? CString() : ServerFolder() + L"/config/FeatureIcons.ini";
}

CString FeatureTable::IconsSection(const CString& dataSourceName, const CString& table) {
  return GetPathTitle(dataSourceName) + L"_" + table;
}

std::vector<wchar_t> FeatureTable::IconsSectionEntries(const CString& section) {
  std::vector<wchar_t> buffer(1 << 16);
  while (GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), IconsFilePath()) ==
         buffer.size() - 2)
    buffer.resize(buffer.size() * 2);
  return buffer;
}

std::map<int, CString> FeatureTable::ReadIcons(const CString& dataSourceName, const CString& table) const {
  std::map<int, CString> icons;
  if (IconsFilePath().IsEmpty()) return icons;
  const std::vector<wchar_t> entries = IconsSectionEntries(IconsSection(dataSourceName, table));
  for (const wchar_t* entry = entries.data(); *entry; entry += std::wcslen(entry) + 1) {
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
  if (folder == INVALID_FILE_ATTRIBUTES || !(folder & FILE_ATTRIBUTE_DIRECTORY)) return true;
  const CString section = IconsSection(dataSourceName_, name_);
  // A section left from before would give back icons taken off, or a dropped table's icons to
  // a new table of its name.
  if (icons.empty())
    return GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES ||
           WritePrivateProfileStringW(section, nullptr, nullptr, file) != FALSE;
  // The section goes in one write: a file that cannot take it keeps the icons it had.
  std::wstring entries;
  for (const auto& [id, icon] : icons) entries += std::to_wstring(id) + L"=" + icon.GetString() + L'\0';
  entries += L'\0';
  return WritePrivateProfileSectionW(section, entries.c_str(), file) != FALSE;
}

bool FeatureTable::MoveIcons(const CString& from, const CString& to) {
  const CString file = IconsFilePath();
  if (file.IsEmpty() || GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES) return true;
  const CString dataSourceName = ConnectionOr(CString());
  const CString source = IconsSection(dataSourceName, from);
  if (!to.IsEmpty()) {
    const CString target = IconsSection(dataSourceName, to);
    // Section names match without case: a rename in other letters keeps its one section.
    if (target.CompareNoCase(source) == 0) return true;
    // The target written first, so a failure leaves the icons under the old name.
    const std::vector<wchar_t> entries = IconsSectionEntries(source);
    const BOOL written = entries[0] != 0 ? WritePrivateProfileSectionW(target, entries.data(), file)
                                         : WritePrivateProfileStringW(target, nullptr, nullptr, file);
    if (!written) return false;
  }
  return WritePrivateProfileStringW(source, nullptr, nullptr, file) != FALSE;
}

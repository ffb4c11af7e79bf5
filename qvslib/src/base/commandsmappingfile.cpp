// Reading commands.mapping: the loaders of CommandsMappingFile and the maps' base loaders.
#include <array>
#include <memory>
#include <vector>

#include "platform/mfc/afxfile.h"
#include "platform/ui/msgbox.h"
#include "platform/win/pathresolve.h"
#include "platform/win/profile.h"
#include "qvslib/src/base/commandsmapping.h"
#include "qvslib/src/base/serverfile.h"

namespace {

// The profile functions' buffers are not cleared first: the functions end what they write, and
// the mapping is read value by value when the plug-in starts.
constexpr DWORD kKeyBufferChars = 4096;  // the first try; grown for longer lists
constexpr DWORD kValueBufferChars = 4096;

// Setting keywords of features that are always recognised key-ins.
constexpr std::array<const wchar_t*, 25> kBuiltInKeyins = {
    L"mlead_leadstyle",          L"mlead_lead_type",         L"mlead_lead_color",    L"mlead_lead_linetype",
    L"mlead_lead_lineweight",    L"mlead_lead_arrow",        L"mlead_lead_arrowsize", L"mlead_lead_horlending",
    L"mlead_lead_lenddist",      L"mlead_txt_style",         L"mlead_txt_justify",   L"mlead_txt_direction",
    L"mlead_txt_width",          L"mlead_txt_height",        L"mlead_txt_rotation",  L"mlead_txt_lnspcfactor",
    L"mlead_txt_lnspcdist",      L"mlead_txt_lnspcstyle",    L"mlead_txt_backmask",  L"mlead_txt_attachtype",
    L"mlead_txt_leftattachtype", L"mlead_txt_rightattachtype", L"mlead_txt_landgap", L"mlead_txt_textframe",
    L"cell_maxsize",
};

// The key names of a section in file order. The buffer grows until the list fits (the profile
// functions answer a list cut short with the buffer's size less 2): keys past a fixed buffer
// would be lost without a word, and a key cut in two would stand for one the file lacks.
std::vector<CString> sectionKeys(const CString& file, const wchar_t* section) {
  DWORD chars = kKeyBufferChars;
  auto buffer = std::make_unique_for_overwrite<wchar_t[]>(chars);
  DWORD length = GetPrivateProfileStringW(section, nullptr, L"", buffer.get(), chars, file);
  while (length == chars - 2) {
    chars *= 2;
    buffer = std::make_unique_for_overwrite<wchar_t[]>(chars);
    length = GetPrivateProfileStringW(section, nullptr, L"", buffer.get(), chars, file);
  }
  std::vector<CString> keys;
  for (DWORD at = 0; at < length && buffer[at] != L'\0';) {
    CString key(buffer.get() + at);
    at += static_cast<DWORD>(key.GetLength()) + 1;
    keys.push_back(key);
  }
  return keys;
}

CString sectionValue(const CString& file, const wchar_t* section, const CString& key) {
  const auto buffer = std::make_unique_for_overwrite<wchar_t[]>(kValueBufferChars);
  GetPrivateProfileStringW(section, key, L"", buffer.get(), kValueBufferChars, file);
  return CString(buffer.get());
}

// Every non-empty value of the section, key → value.
void loadValueSection(const CString& file, const wchar_t* section, KNCMapStringToString& map) {
  for (const CString& key : sectionKeys(file, section)) {
    const CString value = sectionValue(file, section, key);
    if (!value.IsEmpty()) map.SetAt(key, value);
  }
}

}  // namespace

int ICommandsMapping::LoadAliases() {
  aliases.RemoveAll();
  return 1;
}

int ICommandsMapping::LoadValueMaps() {
  levels.RemoveAll();
  weights.RemoveAll();
  lineStyles.RemoveAll();
  colors.RemoveAll();
  colorNameCache.clear();
  colorIndexCache.clear();
  return 1;
}

int ICommandsMapping::LoadMappingCommands() {
  commands.RemoveAll();
  return 1;
}

bool CommandsMappingFile::Open(const CString& location) {
  const ServerFile file(location);
  if (file.cached) {
    path_ = file.cachePath;
  } else if (file.exists) {
    path_ = file.foundPath;
  } else {
    MessageBoxW(nullptr, L"Missing commands.mapping file. Severity : Critical !!!", L"", MB_OK | MB_ICONERROR);
    return false;
  }
  // Stamped before anything is read, so a change made while the loaders read counts as a new
  // version.
  const nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path_.GetString()));
  stamp_ = resolved ? nw::fileStampOf(resolved.path) : std::nullopt;
  CFile probe;
  if (!probe.Open(path_, CFile::modeRead | CFile::shareDenyNone)) return false;
  probe.Close();
  return true;
}

bool CommandsMappingFile::IsVersionOf(const CommandsMappingFile& loaded) const {
  return stamp_ && loaded.stamp_ && path_ == loaded.path_ && *stamp_ == *loaded.stamp_ &&
         !nw::writtenTooRecentlyToTrust(stamp_->modified);
}

int CommandsMappingFile::LoadVersion() {
  version.Empty();
  for (const CString& key : sectionKeys(path_, L"Version")) {
    const CString value = sectionValue(path_, L"Version", key);
    if (!value.IsEmpty()) version = value;
  }
  return 1;
}

int CommandsMappingFile::LoadAliases() {
  ICommandsMapping::LoadAliases();
  for (const CString& key : sectionKeys(path_, L"Aliases")) {
    CString rest = sectionValue(path_, L"Aliases", key);
    if (rest.GetLength() <= 1) continue;
    for (bool last = false; !last;) {
      CString item;
      const int separator = rest.Find(L';');
      if (separator <= 0) {
        item = rest;
        last = true;
      } else {
        item = rest.Left(separator);
        rest = rest.Mid(separator + 1);
      }
      const int equals = item.Find(L'=');
      if (equals > 0) item = item.Left(equals);
      aliases.SetAt(item, key);
    }
  }
  return 1;
}

int CommandsMappingFile::LoadValueMaps() {
  ICommandsMapping::LoadValueMaps();
  loadValueSection(path_, L"Levels", levels);
  loadValueSection(path_, L"Weights", weights);
  loadValueSection(path_, L"LineStyles", lineStyles);
  loadValueSection(path_, L"Colors", colors);
  return 1;
}

int CommandsMappingFile::LoadMappingCommands() {
  ICommandsMapping::LoadMappingCommands();
  for (const CString& key : sectionKeys(path_, L"MappingCommands")) {
    CString value = sectionValue(path_, L"MappingCommands", key);
    commands.SetAt(key, value.MakeLower());
  }
  for (const wchar_t* builtIn : kBuiltInKeyins) {
    CString unused;
    if (!StringMapLookup(commands, builtIn, unused)) commands.SetAt(builtIn, CString());
  }
  return 1;
}

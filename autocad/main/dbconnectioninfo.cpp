#include "autocad/main/dbconnectioninfo.h"

#include <filesystem>
#include <string>

#include "autocad/common/textcipher.h"
#include "platform/ui/msgbox.h"
#include "platform/win/casefold.h"
#include "platform/win/codepage.h"
#include "platform/win/connectstring.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/profile.h"

namespace nw::plugin {

namespace {

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

std::wstring DsnEntry(const std::wstring& file, const wchar_t* key) {
  std::wstring buffer(1024, L'\0');
  const DWORD length = GetPrivateProfileStringW(L"ODBC", key, L"", buffer.data(), 1024, file.c_str());
  buffer.resize(length);
  return buffer;
}

std::vector<std::wstring> SplitAtDots(const std::wstring& text) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find(L'.', start);
    parts.push_back(text.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start));
    if (dot == std::wstring::npos) return parts;
    start = dot + 1;
  }
}

}  // namespace

bool DbConnectionInfo::UsesFileDsn() const { return nw::equalsNoCase(connectionType, L"FileDSN"); }

bool RefreshDataSourceList(DbConnectionInfo& info) {
  std::error_code error;
  if (info.fileDsnFolder.empty() || !std::filesystem::is_directory(nw::pathFromWide(info.fileDsnFolder), error)) return false;
  const std::wstring pattern = info.fileDsnFolder + L"/*.dsn";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  std::vector<std::wstring> names;
  do {
    std::wstring name = found.cFileName;
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring::npos) name.resize(dot);
    name = Trimmed(name);
    if (name.size() > 1) names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  info.dataSources = std::move(names);
  return true;
}

bool SetDataSource(DbConnectionInfo& info, const std::wstring& name) {
  info.dataSourceName = name;
  if (!info.UsesFileDsn()) {
    info.target = name;
    return true;
  }
  if (info.fileDsnFolder.empty()) {
    info.target.clear();
    return false;
  }
  info.target = nw::wideFromPath(nw::pathFromWide(info.fileDsnFolder) / nw::pathFromWide(name + L".dsn"));
  return true;
}

bool IsSqlServerFileDsn(const DbConnectionInfo& info) {
  if (!info.UsesFileDsn() || info.target.empty()) return false;
  std::string text;
  if (!nw::readFile(nw::pathFromWide(info.target), text)) return false;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text.find("SQL SERVER") != std::string::npos;
}

std::wstring DsnPasswordKey(const std::wstring& material) {
  if (material.empty()) return {};
  std::wstring key;
  while (key.size() <= 32) key += material;
  return key.substr(0, 32);
}

std::wstring BuildConnectionText(const DbConnectionInfo& info, const std::wstring& configuredKey) {
  if (info.target.empty()) return {};
  // A folder or file name may hold ';' (or braces), which the connect string keeps in braces.
  std::wstring text = info.connectionType + L"=" + nw::connectValueText(info.target) + L";";
  if (!IsSqlServerFileDsn(info)) return text;
  const std::wstring encrypted = DsnEntry(info.target, L"PWD");
  if (encrypted.empty() || !TextCipher::IsEncryptedHexText(encrypted)) return text;
  const std::wstring key = DsnPasswordKey(configuredKey.empty() ? DsnEntry(info.target, L"UID") : configuredKey);
  if (key.empty()) return text;
  TextCipher cipher;
  const std::wstring password = cipher.DecryptHexString(encrypted, key);
  if (password.empty()) return text;
  return text + L"PWD=" + nw::connectValueText(password) + L";";
}

bool MappingVersionFallsShort(const std::wstring& required, const std::wstring& current) {
  if (required.empty()) return false;
  const auto wanted = SplitAtDots(required);
  const auto have = SplitAtDots(current);
  for (size_t i = 0; i < wanted.size(); ++i) {
    if (i >= have.size() || current.empty() || wanted[i] > have[i]) return true;
    if (wanted[i] < have[i]) return false;
  }
  return false;
}

bool CheckCommandsMappingVersion(const std::wstring& required, const std::wstring& current) {
  if (!MappingVersionFallsShort(required, current)) return true;
  const std::wstring text = L"Warning : Your current commands mapping version(" +
                            (current.empty() ? std::wstring(L"not defined") : current) +
                            L")\r\n   does not meet minimum reqiuired version(" + required +
                            L").\r\n\tHowever, you can continue to work.";
  MessageBoxW(nullptr, text.c_str(), L"Normwright", MB_OK | MB_ICONWARNING);
  return true;
}

}  // namespace nw::plugin

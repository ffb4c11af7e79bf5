#include "qvslib/src/base/filepaths.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/mfc/afxstdio.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"

namespace {

constexpr const wchar_t* kSeparators = L"\\/";

int LastSeparator(const CString& path) { return static_cast<int>(path.str().find_last_of(kSeparators)); }

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

bool IsDotName(const wchar_t* name) { return name[0] == L'.'; }

bool IsFolderEntry(const WIN32_FIND_DATAW& entry) { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

CString JoinPath(const CString& folder, const wchar_t* name) {
  CString joined = folder;
  if (joined.IsEmpty() || !IsSeparator(joined[joined.GetLength() - 1])) joined += L'/';
  joined += name;
  return joined;
}

// Runs `visit` on every entry the pattern lists; false when the listing cannot start.
template <typename Visit>
bool ForEachEntry(const CString& pattern, Visit visit) {
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW(pattern, &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    visit(entry);
  } while (FindNextFileW(search, &entry));
  DWORD lastError = GetLastError();
  FindClose(search);
  SetLastError(lastError);
  return true;
}

bool EnsureFolder(const CString& folder) {
  const DWORD attributes = GetFileAttributesW(folder);
  if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return CreateDirectoryW(folder, nullptr) != FALSE;
}

bool IsFolder(const CString& folder) {
  const DWORD attributes = GetFileAttributesW(folder);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

CString GetPathFileName(CString path) {
  const int separator = LastSeparator(path);
  return separator < 0 ? path : path.Mid(separator + 1);
}

bool IsSinglePathComponent(const CString& name) {
  if (name.IsEmpty() || name == L"." || name == L"..") return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const wchar_t c = name[i];
    if (c == L'/' || c == L'\\' || c < 0x20) return false;
  }
  return true;
}

CString ShownPath(const CString& path) { return CString(nw::shownInput(path.str()).c_str()); }

CString GetPathFolder(CString path) {
  const int separator = LastSeparator(path);
  return separator < 0 ? path : path.Left(separator);
}

CString GetPathFolderOrEmpty(CString path) {
  const int separator = LastSeparator(path);
  return separator < 0 ? CString() : path.Left(separator);
}

CString GetPathTitle(CString path) {
  CString name = GetPathFileName(path);
  const int dot = name.ReverseFind(L'.');
  return dot < 0 ? name : name.Left(dot);
}

CString GetPathExtension(CString path) {
  CString name = GetPathFileName(path);
  const int dot = name.ReverseFind(L'.');
  return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString ResolveRelativePath(CString relativePath, CString baseFolder) {
  auto startsWith = [&](const wchar_t* prefix, int length) {
    if (relativePath.GetLength() < length) return false;
    for (int i = 0; i < length - 1; ++i)
      if (relativePath[i] != prefix[i]) return false;
    return IsSeparator(relativePath[length - 1]);
  };
  const int baseSeparator = LastSeparator(baseFolder);
  const wchar_t separator = baseSeparator < 0 ? L'\\' : baseFolder[baseSeparator];
  if (startsWith(L".", 2)) relativePath = relativePath.Mid(2);
  while (startsWith(L"..", 3)) {
    relativePath = relativePath.Mid(3);
    const int cut = LastSeparator(baseFolder);
    if (cut > 0) baseFolder = baseFolder.Left(cut);
    if (cut == 0) baseFolder = baseFolder.Left(1);  // "/p" goes up to "/", not to nothing
  }
  if (baseFolder.IsEmpty()) return relativePath;
  if (IsSeparator(baseFolder[baseFolder.GetLength() - 1])) return baseFolder + relativePath;
  return baseFolder + separator + relativePath;
}

bool NameSameFile(const CString& a, const CString& b) {
  if (a == b) return true;
  if (a.CompareNoCase(b) != 0) return false;
  const nw::ResolvedPath first = nw::resolveExisting(std::wstring_view(a.GetString()));
  const nw::ResolvedPath second = nw::resolveExisting(std::wstring_view(b.GetString()));
  return !first || !second || first.path == second.path;
}

bool SameFileOnDisk(const CString& a, const CString& b) {
  const nw::ResolvedPath first = nw::resolveExisting(std::wstring_view(a.GetString()));
  const nw::ResolvedPath second = nw::resolveExisting(std::wstring_view(b.GetString()));
  std::error_code error;
  return first && second && std::filesystem::equivalent(first.path, second.path, error);
}

bool CopyFolder(const CString& source, const CString& targetFolder, HWND owner) {
  constexpr int kListChars = 1000;
  if (source.GetLength() >= kListChars - 1 || targetFolder.GetLength() >= kListChars - 1) return false;
  std::wstring from = source.str();
  from.append(2, L'\0');
  std::wstring to = targetFolder.str();
  to.append(2, L'\0');
  if (GetFileAttributesW(targetFolder) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(targetFolder, nullptr);
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = owner;
  operation.wFunc = FO_COPY;
  operation.pFrom = from.c_str();
  operation.pTo = to.c_str();
  operation.fFlags = FOF_NOCONFIRMMKDIR | FOF_NOCONFIRMATION | FOF_SILENT;
  return SHFileOperationW(&operation) == 0;
}

void DeleteFolderRecursive(const CString& folder) {
  ForEachEntry(JoinPath(folder, L"*.*"), [&](const WIN32_FIND_DATAW& entry) {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") return;
    const CString path = JoinPath(folder, entry.cFileName);
    if (IsFolderEntry(entry)) {
      DeleteFolderRecursive(path);
      RemoveDirectoryW(path);
    } else {
      DeleteFileW(path);
    }
  });
}

DWORD FindFilesByExtension(std::vector<CString>& result, const CString& folder, const CString& extension,
                           bool recursive) {
  try {
    std::vector<CString> subfolders;
    const bool listed = ForEachEntry(JoinPath(folder, L"*.*"), [&](const WIN32_FIND_DATAW& entry) {
      if (IsDotName(entry.cFileName)) return;
      const CString path = JoinPath(folder, entry.cFileName);
      if (IsFolderEntry(entry))
        subfolders.push_back(path);
      else if (GetPathExtension(entry.cFileName).CompareNoCase(extension) == 0)
        result.push_back(path);
    });
    if (!listed) return 0;
    DWORD status = GetLastError();
    if (recursive) {
      for (const CString& subfolder : subfolders) FindFilesByExtension(result, subfolder, extension, true);
      status = GetLastError();
    }
    return status;
  } catch (...) {
    return 1;
  }
}

DWORD ListFileNamesByExtension(std::vector<CString>& result, const CString& folder, const CString& extension) {
  const bool listed = ForEachEntry(JoinPath(folder, CString(L"*.") + extension), [&](const WIN32_FIND_DATAW& entry) {
    if (!IsFolderEntry(entry) && !IsDotName(entry.cFileName)) result.push_back(entry.cFileName);
  });
  return listed ? GetLastError() : 0;
}

DWORD ListSubfolderNames(std::vector<CString>& result, const CString& folder) {
  const bool listed = ForEachEntry(JoinPath(folder, L"*.*"), [&](const WIN32_FIND_DATAW& entry) {
    if (IsFolderEntry(entry) && !IsDotName(entry.cFileName)) result.push_back(entry.cFileName);
  });
  return listed ? GetLastError() : 0;
}

CString GetClientCacheFolder() {
  wchar_t root[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, root) != S_OK || root[0] == L'\0')
    return CString();
  static constexpr const wchar_t* kLevels[] = {L"Kelnor Software", L"Normwright Client", L"AutoCAD", L"Cache"};
  CString path = root;
  for (const wchar_t* level : kLevels) path = JoinPath(path, level);
  // Settings, menus and dictionaries each ask for the folder: when it is there, one look says
  // so for every level.
  if (IsFolder(path)) return path;
  path = root;
  for (const wchar_t* level : kLevels) {
    path = JoinPath(path, level);
    if (!EnsureFolder(path)) return CString();
  }
  return path;
}

bool ReadTextFile(CString path, CString& text, CFileException* error) {
  text.Empty();
  try {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, error)) return false;
    CString result;
    CString line;
    while (file.ReadString(line)) {
      // A byte order mark (spreadsheet programs put one before "CSV UTF-8") is no text.
      if (result.IsEmpty() && line.Left(1) == L"\xFEFF") line = line.Mid(1);
      if (line.Find(L'\r') < 0) line += L'\r';
      line.Replace(L"\r", L"\r\n");
      result += line;
    }
    file.Close();
    text = result;
    return true;
  } catch (const CFileException& e) {
    text.Empty();
    if (error != nullptr) *error = e;
    return false;
  } catch (...) {
    text.Empty();
    return false;
  }
}

bool IsReadOnlyFile(const CString& path) {
  const DWORD attributes = GetFileAttributesW(path.GetString());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

std::optional<std::filesystem::file_time_type> GetFileWriteTime(const CString& path) {
  const nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path.GetString()));
  if (!resolved) return std::nullopt;
  std::error_code error;
  const auto written = std::filesystem::last_write_time(resolved.path, error);
  if (error) return std::nullopt;
  return written;
}

bool SetFileWriteTime(const CString& path, std::filesystem::file_time_type written) {
  const nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path.GetString()));
  if (!resolved) return false;
  std::error_code error;
  std::filesystem::last_write_time(resolved.path, written, error);
  return !error;
}

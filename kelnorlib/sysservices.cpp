// Operating-system services over the platform's Windows layer.
#include <sys/statfs.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "kelnorlib/knsystem.h"
#include "kelnorlib/libtext.h"
#include "platform/win/accounts.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/profile.h"
#include "platform/win/registry.h"
#include "platform/win/shellfolders.h"
#include "platform/ui/wnd.h"

namespace kn {
namespace {

// The general failure code, 32768. It is positive, whereas the failed HRESULTs that folderPath
// returns are negative, so callers should compare with 0 rather than test the sign.
constexpr int kFailure = 0x8000;

// Shared by the folder functions below. It returns S_OK (0) or the failed HRESULT, and on failure
// leaves out unwritten.
int folderPath(wchar_t* out, int csidl, std::wstring_view suffix = {}) {
  if (out == nullptr) return E_INVALIDARG;
  wchar_t path[MAX_PATH] = L"";
  HRESULT hr = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(hr)) return hr;
  // The limit grows with the suffix. MAX_PATH is 260, so a plain path may have 259 characters, and
  // "/Sysnative" adds 10 for 269; with the terminator these fill the 260 and 270 that the
  // parameter names state.
  copyCut(out, std::wstring(path) + std::wstring(suffix), MAX_PATH - 1 + suffix.size());
  return S_OK;
}

// Seconds since 1970 of a FILETIME (100 ns ticks since 1601).
int64_t unixSeconds(const FILETIME& time) {
  // The high half must be widened before the shift, because shifting a 32-bit value by 32 is
  // undefined.
  uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  // 10,000,000 ticks make a second, and 11,644,473,600 seconds lie between 1601 and 1970. A
  // FILETIME of 116444736000000000 therefore gives 0, and earlier times come out negative.
  return static_cast<int64_t>(ticks / 10000000ULL) - 11644473600LL;
}

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// The path without its last element; false when nothing can be removed.
bool parentOf(std::wstring path, std::wstring& parent) {
  while (path.size() > 1 && isSeparator(path.back())) path.pop_back();
  // Trailing separators are gone by now, so "/home/user/" is cut at index 5 and gives "/home".
  std::size_t cut = path.find_last_of(L"/\\");
  if (cut == std::wstring::npos) return false;
  // A cut at index 0 keeps the root separator: "/file" gives "/". The root itself also gives "/",
  // which equals the input, so the last line reports that nothing was removed.
  parent = path.substr(0, cut == 0 ? 1 : cut);
  return parent != path;
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

int knWinAPI_fileGetAllUsersAppDataPath(wchar_t* out260) { return folderPath(out260, CSIDL_COMMON_APPDATA); }
int knWinAPI_fileGetUserAppDataPath(wchar_t* out260) { return folderPath(out260, CSIDL_APPDATA); }
int knWinAPI_fileGetProgramFilesPath(wchar_t* out260) { return folderPath(out260, CSIDL_PROGRAM_FILES); }
int knWinAPI_fileGetSystem32AppDataPath(wchar_t* out270, int native) {
  // A nonzero native selects the Sysnative alias, through which a 32-bit process on 64-bit Windows
  // reaches the 64-bit system folder.
  return native ? folderPath(out270, CSIDL_WINDOWS, L"/Sysnative") : folderPath(out270, CSIDL_SYSTEM);
}

int knWinAPI_getComputerNameA(char* out256) {
  if (out256 == nullptr) return kFailure;
  wchar_t name[256];
  int rc = knWinAPI_getComputerNameW(name);
  // The wide call's result decides the text: on an error the caller gets an empty string along
  // with the error code.
  copyCut(out256, rc == 0 ? narrow(name) : std::string(), 255);
  return rc;
}

int knWinAPI_getComputerNameW(wchar_t* out256) {
  if (out256 == nullptr) return kFailure;
  wchar_t name[256] = L"";
  // One less than the array holds, which leaves the last element as a terminator.
  DWORD size = 255;
  if (!GetComputerNameW(name, &size)) {
    *out256 = 0;
    return static_cast<int>(GetLastError());
  }
  copyCut(out256, name, 255);
  return 0;
}

int knWinAPI_getFileTimes(const wchar_t* path, int64_t* created, int64_t* lastWritten) {
  if (path == nullptr) return kFailure;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(path, &found);
  if (search == INVALID_HANDLE_VALUE) return kFailure;
  // Everything needed is already in found, so the search handle is closed before any return that
  // follows.
  FindClose(search);
  if (created) *created = unixSeconds(found.ftCreationTime);
  if (lastWritten) *lastWritten = unixSeconds(found.ftLastWriteTime);
  // Each time is optional, but a call that asks for neither counts as a failure even if the file
  // exists.
  return created || lastWritten ? 0 : kFailure;
}

int knWinAPI_getParentDir(wchar_t* out, const wchar_t* path, int addSeparator) {
  if (out == nullptr || path == nullptr) return kFailure;
  std::wstring parent;
  if (!parentOf(path, parent)) {
    // With nothing to remove, the caller still gets the path back unchanged, together with the
    // failure code.
    copyCut(out, path, std::wcslen(path));
    return kFailure;
  }
  // A root parent already ends in a separator and gets no second one. Even with the separator
  // added, the result is shorter than path, so a buffer that can hold path is large enough.
  if (addSeparator && !isSeparator(parent.back())) parent += L'/';
  copyCut(out, parent, parent.size());
  return 0;
}

int knWinAPI_makeDirectory(const wchar_t* path) {
  if (path == nullptr || *path == 0) return kFailure;
  std::wstring_view text(path);
  // A bare relative name has no parent to make it in.
  if (text.find_first_of(L"/\\") == std::wstring_view::npos) return kFailure;
  std::filesystem::path folder = nw::fromWindowsPath(path);
  std::error_code ec;
  // An existing folder, a root included, is made already.
  if (std::filesystem::is_directory(folder, ec)) return 0;
  // Missing folders in between are made too. The check above may have left a not-found error in
  // ec; this call clears it when it succeeds.
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.value() ? ec.value() : EIO;
  return 0;
}

int knWinAPI_readRegistryValue(wchar_t* out, const wchar_t* root, const wchar_t* subKey, const wchar_t* valueName,
                               int outChars, int view) {
  // A null valueName is let through, since it asks the registry for the key's default value.
  // Refusing outChars of zero or less keeps outChars - 1 from wrapping to a huge size further
  // down.
  if (out == nullptr || root == nullptr || subKey == nullptr || outChars <= 0) return kFailure;
  HKEY rootKey = nullptr;
  std::wstring rootName(root);
  if (rootName == L"HKCU") rootKey = HKEY_CURRENT_USER;
  else if (rootName == L"HKLM") rootKey = HKEY_LOCAL_MACHINE;
  else return kFailure;  // HKCR, HKCC and HKU have no store on this platform
  // View 1 selects the 32-bit registry view and 2 the 64-bit one; other values add no flag.
  REGSAM access = KEY_READ | (view == 1 ? KEY_WOW64_32KEY : view == 2 ? KEY_WOW64_64KEY : 0);
  HKEY key = nullptr;
  if (RegOpenKeyExW(rootKey, subKey, 0, access, &key) != ERROR_SUCCESS) return kFailure;
  BYTE data[1000];
  // bytes goes in as the buffer's capacity and comes back as the value's size. A value over 1000
  // bytes makes the query fail, so the caller gets an error and not a shortened text.
  DWORD type = 0, bytes = sizeof data;
  LSTATUS rc = RegQueryValueExW(key, valueName, nullptr, &type, data, &bytes);
  RegCloseKey(key);
  // A value that is not a text is a failure: the caller's buffer would hold nothing useful.
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return kFailure;
  std::wstring text(reinterpret_cast<const wchar_t*>(data), bytes / sizeof(wchar_t));
  // The stored size usually includes the terminator, so "ab" arrives as three characters; reading
  // it again as a C string ends it at the first zero and leaves two.
  text = text.c_str();
  copyCut(out, text, static_cast<std::size_t>(outChars - 1));
  return 0;
}

int knWinAPI_resizeWindow(void* window, int width, int height) {
  CWnd* target = window ? CWnd::FromHandle(static_cast<HWND>(window)) : nullptr;
  if (target == nullptr) return kFailure;
  RECT place{};
  target->GetWindowRect(&place);
  target->MoveWindow(place.left, place.top, width, height);
  return 0;
}

int knWinAPI_setCurrentDirA(const char* path) { return path ? knWinAPI_setCurrentDirW(widen(path).c_str()) : 0; }
// Returns 1 for success and 0 for failure, the reverse of the functions here that return 0 when
// they succeed.
int knWinAPI_setCurrentDirW(const wchar_t* path) { return path && SetCurrentDirectoryW(path) ? 1 : 0; }

int msapiFile_readColourTableToRGBArray(unsigned char* out768, const char* path) {
  if (out768 == nullptr || path == nullptr) return kFailure;
  std::string bytes;
  nw::ResolvedPath file = nw::resolveExisting(std::wstring_view(widen(path)));
  if (!file || !nw::readFile(file.path, bytes)) return kFailure;
  // Three bytes make one entry, and bytes beyond 256 entries are ignored.
  std::size_t entries = std::min<std::size_t>(bytes.size() / 3, 256);
  std::memcpy(out768, bytes.data(), entries * 3);
  // A short file still has its whole entries copied before the failure is returned: 300 bytes fill
  // the first 100 colours and leave the rest of out768 as it was.
  return entries == 256 ? 0 : kFailure;
}

int knProfile_getProfileString(const char* section, const char* key, const char* defaultValue, char* out, int size,
                               const char* file) {
  if (out == nullptr || defaultValue == nullptr || size <= 0 || file == nullptr) return kFailure;
  std::wstring buffer(static_cast<std::size_t>(size) + 1, L'\0');
  std::wstring s = widen(section), k = widen(key), d = widen(defaultValue), f = widen(file);
  // A null section or key is passed on as null, not as empty text, because the call gives null a
  // meaning of its own: it lists names instead of reading a value.
  GetPrivateProfileStringW(section ? s.c_str() : nullptr, key ? k.c_str() : nullptr, d.c_str(), buffer.data(),
                           static_cast<DWORD>(size), f.c_str());
  std::string text = narrow(buffer.c_str());
  // Cut again after narrowing, since one wide character can become several bytes and size counts
  // the bytes of out. The result is the length actually stored.
  copyCut(out, text, static_cast<std::size_t>(size - 1));
  return static_cast<int>(std::strlen(out));
}

int knProfile_writeProfileString(const char* section, const char* key, const char* value, const char* file) {
  // WritePrivateProfileStringW takes a null key or value as an order to delete, so refusing nulls
  // here means this function can only write.
  if (key == nullptr || value == nullptr || section == nullptr || file == nullptr) return kFailure;
  if (!WritePrivateProfileStringW(widen(section).c_str(), widen(key).c_str(), widen(value).c_str(), widen(file).c_str()))
    return static_cast<int>(GetLastError());
  return 0;
}

int qzWin32_getShortPathName(const char* longPath, char* out259) {
  if (longPath == nullptr || out259 == nullptr) return kFailure;
  // File names have no 8.3 forms here: the short form of an existing path is the path itself.
  nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(widen(longPath)));
  if (!resolved) {
    *out259 = 0;
    return static_cast<int>(resolved.error);
  }
  std::string text = resolved.path.string();
  // 258 characters and the terminator fill the 259 of out259. A longer path is reported as an
  // error with an empty result, because a cut path would name something else.
  if (text.size() > 258) {
    *out259 = 0;
    return ERROR_INSUFFICIENT_BUFFER;
  }
  copyCut(out259, text, 258);
  return 0;
}

int knFile_fileExists(const char* path) {
  if (path == nullptr) return 0;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(widen(path).c_str(), &found);
  // The kind of entry is not looked at, so a folder counts as existing too.
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return 1;
}

int knFile_isDeviceRemote(const wchar_t* root) {
  if (root == nullptr || *root == 0) return 0;
  nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(root));
  struct statfs info {};
  // A path that cannot be resolved or queried is reported as not remote, so 0 does not prove that
  // the device is local.
  if (!resolved || statfs(resolved.path.c_str(), &info) != 0) return 0;
  // The unsigned cast lets values with the top bit set, such as 0xFF534D42, match their labels
  // where f_type is a signed 32-bit field.
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:       // NFS
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x517B:       // SMB
    case 0x65735546:   // FUSE (sshfs and the like)
    case 0x01021997:   // 9P
      return 1;
    default: return 0;
  }
}

}  // extern "C"

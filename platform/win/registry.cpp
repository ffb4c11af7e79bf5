/*
 * Keeps registry keys as folders on disk, with the values of each key in one file inside its
 * folder, behind the Windows Reg calls. A handle is a number in a mutex-guarded table that leads
 * to a folder and the rights asked for at opening; the two root keys bypass the table and lead
 * straight to settings folders. Opening or creating walks the subkey path folder by folder, then
 * adds a table entry. Later calls turn the handle back into a folder, check its rights and read
 * the value file afresh, since no values are kept in memory. Setting or deleting a value reads,
 * changes and writes that file under a lock on the folder.
 */
#include "platform/win/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/win/casefold.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/regvaluefile.h"
#include "platform/win/shellfolders.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kValueFile = ".values";

struct OpenKey {
  // A path rather than an open descriptor, so a key deleted through another handle is noticed at
  // the next use.
  fs::path folder;
  REGSAM access = 0;
};

// Open keys by handle number; a closed or unknown handle is refused, never dereferenced.
struct KeyTable {
  std::mutex mutex;
  std::map<std::uintptr_t, OpenKey> keys;
  // Only counts up, so the number of a closed key is not handed out again and a stale handle fails
  // the lookup.
  std::uintptr_t next = 0x1000;
};

KeyTable& keyTable() {
  static KeyTable table;
  return table;
}

// Gives a copy of the entry, so the table's mutex is not held during file work and another thread
// closing the handle cannot pull the entry away mid-call.
std::optional<OpenKey> keyOf(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE) return OpenKey{nw::specialFolder(nw::SpecialFolder::MachineSettings), KEY_ALL_ACCESS};
  if (key == HKEY_CURRENT_USER) return OpenKey{nw::specialFolder(nw::SpecialFolder::UserSettings), KEY_ALL_ACCESS};
  auto& table = keyTable();
  std::lock_guard lock(table.mutex);
  const auto it = table.keys.find(reinterpret_cast<std::uintptr_t>(key));
  if (it == table.keys.end()) return std::nullopt;
  return it->second;
}

HKEY addKey(OpenKey key) {
  auto& table = keyTable();
  std::lock_guard lock(table.mutex);
  const auto id = table.next++;
  table.keys.emplace(id, std::move(key));
  return reinterpret_cast<HKEY>(id);
}

// A key name as a folder name: "%" and "/" escaped, and a leading "." so that no key can be
// taken for the value file or for "." and "..".
fs::path encodeKeyName(std::wstring_view name) {
  // For example ".a%b" becomes "%2Ea%25b", while "a.b" stays as it is because only a leading dot
  // is escaped.
  std::wstring out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const wchar_t c = name[i];
    if (c == L'%')
      out += L"%25";
    else if (c == L'/')
      out += L"%2F";
    else if (c == L'.' && i == 0)
      out += L"%2E";
    else
      out += c;
  }
  return nw::pathFromWide(out);
}

std::wstring decodeKeyName(const fs::path& folderName) {
  const std::wstring text = nw::wideFromPath(folderName);
  std::wstring out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the three codes encodeKeyName makes are undone; any other "%" is kept as text. Output
    // is not scanned again, so "%252F" gives "%2F" and not "/".
    if (text[i] == L'%' && i + 2 < text.size()) {
      const std::wstring code = nw::foldCase(text.substr(i + 1, 2));
      if (code == L"25" || code == L"2f" || code == L"2e") {
        out += code == L"25" ? L'%' : code == L"2f" ? L'/' : L'.';
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Empty parts are dropped, so leading, trailing and doubled backslashes do not matter: "\A\\B\"
// gives A and B. A null or empty path gives no parts, which walkKey takes as the base key itself.
std::vector<std::wstring> splitKeyPath(LPCWSTR subKey) {
  std::vector<std::wstring> parts;
  if (!subKey) return parts;
  std::wstring part;
  for (const wchar_t* p = subKey; *p; ++p) {
    if (*p == L'\\') {
      if (!part.empty()) parts.push_back(std::move(part));
      // A moved-from string has no promised content, so it is emptied before the next part is
      // gathered.
      part.clear();
    } else {
      part += *p;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

bool isFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Walks (and with `create`, makes) the key folders below `base`.
LSTATUS walkKey(const fs::path& base, LPCWSTR subKey, bool create, fs::path& folder, bool& created) {
  // Set only when a folder below the base is made; making the base itself does not count as a new
  // key.
  created = false;
  if (!isFolder(base)) {
    if (!create) return ERROR_FILE_NOT_FOUND;
    std::error_code ec;
    fs::create_directories(base, ec);
    if (ec) return ERROR_ACCESS_DENIED;
  }
  folder = base;
  for (const auto& part : splitKeyPath(subKey)) {
    const fs::path name = encodeKeyName(part);
    const nw::ResolvedPath found = nw::findInFolder(folder, name);
    if (found && isFolder(found.path)) {
      // Goes on with the path the lookup returned, which need not be spelled like the name asked
      // for.
      folder = found.path;
      continue;
    }
    if (found.error == static_cast<DWORD>(ERROR_INVALID_NAME)) return ERROR_INVALID_NAME;
    if (!create) return ERROR_FILE_NOT_FOUND;
    std::error_code ec;
    fs::create_directory(folder / name, ec);
    // Folders already made for earlier parts stay when a later one fails.
    if (ec) return ERROR_ACCESS_DENIED;
    folder /= name;
    created = true;
  }
  return ERROR_SUCCESS;
}

LSTATUS readValues(const fs::path& folder, std::vector<nw::RegistryValue>& values) {
  // Also matters under changeValues' lock: a writer that waited while RegDeleteKeyW removed the
  // folder finds it gone here and stops.
  if (!isFolder(folder)) return ERROR_KEY_DELETED;
  values.clear();
  const fs::path file = folder / kValueFile;
  std::error_code ec;
  // A key without a value file is a valid key with no values.
  if (!fs::exists(file, ec)) return ERROR_SUCCESS;
  std::string text;
  if (!nw::readFile(file, text)) return ERROR_CANTREAD;
  std::string error;
  return nw::parseRegistryValues(text, values, error) ? ERROR_SUCCESS : ERROR_BAD_FORMAT;
}

// Holds an exclusive lock on a key folder while its value file is read, changed and written.
class KeyLock {
 public:
  // The lock is taken on the folder because the value file may not exist yet. Each KeyLock opens
  // its own descriptor, and flock locks belong to the open description, so threads of one process
  // exclude each other just as separate processes do.
  explicit KeyLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~KeyLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor twice.
  KeyLock(const KeyLock&) = delete;
  KeyLock& operator=(const KeyLock&) = delete;
  bool locked() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Runs `change` at most once on the values just read, and writes only if it returns ERROR_SUCCESS.
// A value file that cannot be read or parsed ends the call before the write, so its content is not
// replaced.
template <typename Change>
LSTATUS changeValues(const fs::path& folder, Change change) {
  KeyLock lock(folder);
  if (!lock.locked()) return ERROR_KEY_DELETED;
  std::vector<nw::RegistryValue> values;
  if (const LSTATUS rc = readValues(folder, values); rc != ERROR_SUCCESS) return rc;
  if (const LSTATUS rc = change(values); rc != ERROR_SUCCESS) return rc;
  // The current user's keys hold remembered logins: their value files are the user's alone.
  const fs::path fromUserRoot = folder.lexically_relative(nw::specialFolder(nw::SpecialFolder::UserSettings));
  // A folder outside the user root has a relative path that starts with "..": with root /u, /u/App
  // gives "App" and mode 0600, /m/App gives "../m/App" and 0666.
  const bool userKey = !fromUserRoot.empty() && *fromUserRoot.begin() != "..";
  const nw::FileStatus written =
      nw::writeFileIfChanged(folder / kValueFile, nw::formatRegistryValues(values), userKey ? 0600 : 0666);
  if (written) return ERROR_SUCCESS;
  return written.error == ENOSPC ? ERROR_HANDLE_DISK_FULL : ERROR_WRITE_FAULT;
}

std::wstring nameOf(LPCWSTR name) { return name ? std::wstring(name) : std::wstring(); }

std::vector<nw::RegistryValue>::iterator findValue(std::vector<nw::RegistryValue>& values, const std::wstring& name) {
  return std::find_if(values.begin(), values.end(),
                      [&](const nw::RegistryValue& v) { return nw::equalsNoCase(v.name, name); });
}

// The needed size is reported even when nothing is copied: a 4-byte value with room for 2 sets the
// count to 4 and returns ERROR_MORE_DATA, leaving the buffer untouched. A null buffer asks for the
// size alone; both pointers null just confirms that the value exists.
LSTATUS copyData(const std::vector<BYTE>& data, LPBYTE out, LPDWORD outBytes) {
  if (!outBytes) return out ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  const DWORD available = *outBytes;
  *outBytes = static_cast<DWORD>(data.size());
  if (!out) return ERROR_SUCCESS;
  if (available < data.size()) return ERROR_MORE_DATA;
  if (!data.empty()) std::memcpy(out, data.data(), data.size());
  return ERROR_SUCCESS;
}

// The count includes the closing zero on the way in but not after success: "Run" needs room for 4
// and then reports 3. When the room is too small, it is set to the 4 needed.
LSTATUS copyName(const std::wstring& name, LPWSTR out, LPDWORD outChars) {
  if (!out || !outChars) return ERROR_INVALID_PARAMETER;
  if (*outChars < name.size() + 1) {
    *outChars = static_cast<DWORD>(name.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::wmemcpy(out, name.data(), name.size());
  out[name.size()] = L'\0';
  *outChars = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// The rights are stored unchecked here; the calls that use the handle test them through `allows`.
LSTATUS openOrCreate(HKEY key, LPCWSTR subKey, REGSAM access, bool create, HKEY* result, bool& created) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const auto parent = keyOf(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  fs::path folder;
  const LSTATUS rc = walkKey(parent->folder, subKey, create, folder, created);
  if (rc != ERROR_SUCCESS) return rc;
  *result = addKey(OpenKey{folder, access});
  return ERROR_SUCCESS;
}

// Every bit of `right` must be present, since a right may be made of several bits.
bool allows(const OpenKey& key, REGSAM right) { return (key.access & right) == right; }

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result) {
  bool created = false;
  return openOrCreate(key, subKey, access, false, result, created);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access,
                        const SECURITY_ATTRIBUTES*, HKEY* result, LPDWORD disposition) {
  bool created = false;
  const LSTATUS rc = openOrCreate(key, subKey, access, true, result, created);
  if (rc == ERROR_SUCCESS && disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return rc;
}

LSTATUS RegCloseKey(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  auto& table = keyTable();
  std::lock_guard lock(table.mutex);
  // Closing the same handle twice gives ERROR_INVALID_HANDLE the second time.
  return table.keys.erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
  const auto open = keyOf(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!allows(*open, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  std::vector<nw::RegistryValue> values;
  if (const LSTATUS rc = readValues(open->folder, values); rc != ERROR_SUCCESS) return rc;
  const auto it = findValue(values, nameOf(valueName));
  if (it == values.end()) return ERROR_FILE_NOT_FOUND;
  if (type) *type = it->type;
  return copyData(it->data, data, dataBytes);
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataBytes) {
  const auto open = keyOf(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!allows(*open, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::vector<BYTE> stored;
  // Done before the lock is taken, so refused data leaves the value file alone.
  if (!nw::normaliseRegistryData(type, data, dataBytes, stored)) return ERROR_INVALID_PARAMETER;
  const std::wstring name = nameOf(valueName);
  return changeValues(open->folder, [&](std::vector<nw::RegistryValue>& values) -> LSTATUS {
    const auto it = findValue(values, name);
    if (it == values.end()) {
      // Moving out of `stored` relies on changeValues calling this at most once.
      values.push_back({name, type, std::move(stored)});
    } else {
      // An existing value keeps its place in the list and the spelling of its name.
      it->type = type;
      it->data = std::move(stored);
    }
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  const auto open = keyOf(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!allows(*open, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  const std::wstring name = nameOf(valueName);
  return changeValues(open->folder, [&](std::vector<nw::RegistryValue>& values) -> LSTATUS {
    const auto it = findValue(values, name);
    // An error from here makes changeValues return without writing.
    if (it == values.end()) return ERROR_FILE_NOT_FOUND;
    values.erase(it);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  // Without this check an empty path, or one of backslashes only, would resolve to the key itself,
  // and for a root handle that is the whole settings folder.
  if (splitKeyPath(subKey).empty()) return ERROR_INVALID_PARAMETER;
  const auto parent = keyOf(key);
  if (!parent) return ERROR_INVALID_HANDLE;
  fs::path folder;
  bool created = false;
  if (const LSTATUS rc = walkKey(parent->folder, subKey, false, folder, created); rc != ERROR_SUCCESS) return rc;
  std::error_code ec;
  // A key that still has subkeys is refused before anything is removed.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_directory()) return ERROR_ACCESS_DENIED;
  KeyLock lock(folder);
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
  fs::remove(folder, ec);
  // Reflects the removal of the folder itself, which fails while anything is left in it.
  return ec ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

LSTATUS RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameChars, LPDWORD, LPWSTR keyClass,
                      LPDWORD classChars, LPFILETIME lastWriteTime) {
  const auto open = keyOf(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!allows(*open, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  if (!isFolder(open->folder)) return ERROR_KEY_DELETED;
  std::vector<std::wstring> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(open->folder, ec))
    if (entry.is_directory()) names.push_back(decodeKeyName(entry.path().filename()));
  // Directory order is unspecified, so sorting gives each index a steady meaning from call to
  // call. The list is rebuilt every time: after deleting the key at index 0, the former index 1 is
  // at 0.
  std::sort(names.begin(), names.end(),
            [](const std::wstring& a, const std::wstring& b) { return nw::foldCase(a) < nw::foldCase(b); });
  if (index >= names.size()) return ERROR_NO_MORE_ITEMS;
  // Keys carry no class or write time here, so both are reported as empty.
  if (keyClass && classChars && *classChars > 0) keyClass[0] = L'\0';
  if (classChars) *classChars = 0;
  if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
  return copyName(names[index], name, nameChars);
}

LSTATUS RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameChars, LPDWORD, LPDWORD type,
                      LPBYTE data, LPDWORD dataBytes) {
  const auto open = keyOf(key);
  if (!open) return ERROR_INVALID_HANDLE;
  if (!allows(*open, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  std::vector<nw::RegistryValue> values;
  if (const LSTATUS rc = readValues(open->folder, values); rc != ERROR_SUCCESS) return rc;
  // Indexes follow the order of the parsed list, without sorting.
  if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
  const auto& value = values[index];
  // The name goes first: if it does not fit, type and data are left untouched. If only the data
  // does not fit, name and type are already filled in.
  if (const LSTATUS rc = copyName(value.name, valueName, valueNameChars); rc != ERROR_SUCCESS) return rc;
  if (type) *type = value.type;
  return copyData(value.data, data, dataBytes);
}

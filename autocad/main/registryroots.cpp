#include "autocad/main/registryroots.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ui/msgbox.h"
#include "platform/win/fileops.h"
#include "platform/win/registry.h"

namespace nw::plugin {

namespace {

constexpr const wchar_t* kProductKey = L"Software\\Kelnor Software\\Normwright\\AutoCAD";
constexpr const wchar_t* kProductName = L"Normwright";
constexpr DWORD kRootChars = 260;
constexpr DWORD kDefaultTimeoutMs = 10000;

// Shared by start-up and the probe thread; the thread keeps it alive past a time-out.
struct ServerProbe {
  std::wstring path;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool usable = false;
};

void ShowError(const std::wstring& text) { MessageBoxW(nullptr, text.c_str(), kProductName, MB_OK | MB_ICONERROR); }

bool ReadRoot(HKEY key, const wchar_t* name, std::wstring& value) {
  std::wstring buffer(kRootChars, L'\0');
  DWORD type = 0;
  DWORD bytes = kRootChars * sizeof(WCHAR);
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return false;
  buffer.resize(bytes / sizeof(WCHAR));
  while (!buffer.empty() && buffer.back() == L'\0') buffer.pop_back();
  value = buffer;
  return !value.empty();
}

DWORD ReadTimeout(HKEY key) {
  DWORD type = 0;
  DWORD value = 0;
  DWORD bytes = sizeof(value);
  if (RegQueryValueExW(key, L"ServerCheckTimeout", nullptr, &type, reinterpret_cast<LPBYTE>(&value), &bytes) !=
          ERROR_SUCCESS ||
      type != REG_DWORD)
    return kDefaultTimeoutMs;
  return value;
}

bool ProbeWithin(const std::wstring& path, DWORD timeoutMs) {
  auto probe = std::make_shared<ServerProbe>();
  probe->path = path;
  std::thread([probe] {
    const bool usable = IsUsableServerFolder(probe->path);
    std::lock_guard lock(probe->mutex);
    probe->finished = true;
    probe->usable = usable;
    probe->done.notify_all();
  }).detach();
  std::unique_lock lock(probe->mutex);
  probe->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return probe->finished; });
  return probe->usable;
}

struct KeyCloser {
  HKEY key;
  ~KeyCloser() { RegCloseKey(key); }
};

}  // namespace

bool IsUsableServerFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_READONLY);
}

bool ReadRegistryRoots(RegistryRoots& roots) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    MessageBoxW(nullptr,
                (L"\n" + std::wstring(kProductName) +
                 L": No application entry in the registry. Please install the application using the appropriate "
                 L"installation software.\n")
                    .c_str(),
                kProductName, MB_OK);
    return false;
  }
  const KeyCloser closer{key};
  std::wstring server;
  if (!ReadRoot(key, L"Server_Dir", server)) {
    ShowError(L"Server root directory not found in registry.");
    return false;
  }
  if (!ProbeWithin(server, ReadTimeout(key))) {
    ShowError(L"Server path is inaccessible or write-protected");
    return false;
  }
  std::wstring client;
  if (!ReadRoot(key, L"Client_Dir", client) || GetFileAttributesW(client.c_str()) == INVALID_FILE_ATTRIBUTES) {
    ShowError(L"Client root directory not found in registry.");
    return false;
  }
  roots.serverDir = server;
  roots.clientDir = client;
  return true;
}

}  // namespace nw::plugin

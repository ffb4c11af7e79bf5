#include "platform/win/shellfolders.h"

#include <unistd.h>

#include <cstdlib>
#include <cwchar>

#include "platform/win/fontcatalogue.h"
#include "platform/win/pathresolve.h"

namespace fs = std::filesystem;

namespace nw {
namespace {

fs::path envFolder(const char* name, const fs::path& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? fs::path(value) : fallback;
}

fs::path home() { return envFolder("HOME", "/"); }

}  // namespace

std::vector<fs::path> fontFolders() { return fontCatalogue().fontFolders(); }

fs::path specialFolder(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::AppData: return envFolder("XDG_DATA_HOME", home() / ".local/share");
    case SpecialFolder::LocalAppData: return envFolder("XDG_STATE_HOME", home() / ".local/state");
    case SpecialFolder::CommonAppData: return specialFolder(SpecialFolder::MachineSettings) / "ProgramData";
    case SpecialFolder::UserSettings: return envFolder("XDG_CONFIG_HOME", home() / ".config") / "normwright";
    case SpecialFolder::MachineSettings: return envFolder("NORMWRIGHT_MACHINE_DIR", "/etc/normwright");
    case SpecialFolder::Documents: return envFolder("XDG_DOCUMENTS_DIR", home() / "Documents");
    case SpecialFolder::Profile: return home();
    case SpecialFolder::Fonts: {
      const auto folders = fontFolders();
      return folders.empty() ? fs::path("/usr/share/fonts") : folders.front();
    }
    case SpecialFolder::ProgramFiles:
    case SpecialFolder::Program: {
      std::error_code ec;
      const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
      return ec ? fs::current_path(ec) : exe.parent_path();
    }
    case SpecialFolder::Windows: return "/usr";
    case SpecialFolder::System: return "/usr/lib";
    case SpecialFolder::Temporary: return envFolder("TMPDIR", "/tmp");
  }
  return {};
}

std::wstring roamableRootFolder() { return wideFromPath(specialFolder(SpecialFolder::AppData) / "Normwright") + L"/"; }

fs::path mapFixedWindowsPath(std::wstring_view windowsPath) {
  const bool drive = windowsPath.size() >= 2 && windowsPath[1] == L':';
  const fs::path relative = fromWindowsPath(windowsPath);
  if (!drive) return relative;
  return specialFolder(SpecialFolder::Temporary) / relative.relative_path();
}

}  // namespace nw

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  using nw::SpecialFolder;
  const bool create = (folder & CSIDL_FLAG_CREATE) != 0;
  SpecialFolder which;
  switch (folder & ~CSIDL_FLAG_CREATE) {
    case CSIDL_APPDATA: which = SpecialFolder::AppData; break;
    case CSIDL_LOCAL_APPDATA: which = SpecialFolder::LocalAppData; break;
    case CSIDL_COMMON_APPDATA: which = SpecialFolder::CommonAppData; break;
    case CSIDL_PERSONAL: which = SpecialFolder::Documents; break;
    case CSIDL_PROFILE: which = SpecialFolder::Profile; break;
    case CSIDL_FONTS: which = SpecialFolder::Fonts; break;
    case CSIDL_PROGRAM_FILES: which = SpecialFolder::ProgramFiles; break;
    case CSIDL_WINDOWS: which = SpecialFolder::Windows; break;
    case CSIDL_SYSTEM: which = SpecialFolder::System; break;
    default:
      if (path) path[0] = L'\0';
      return E_INVALIDARG;
  }
  if (!path) return E_INVALIDARG;
  path[0] = L'\0';
  const fs::path found = nw::specialFolder(which);
  if (create) {
    std::error_code ec;
    fs::create_directories(found, ec);
    if (ec) return E_FAIL;
  }
  const std::wstring text = nw::wideFromPath(found);
  if (text.size() + 1 > MAX_PATH) return E_FAIL;
  std::wmemcpy(path, text.c_str(), text.size() + 1);
  return S_OK;
}

DWORD GetTempPathW(DWORD bufferChars, LPWSTR buffer) {
  std::wstring text = nw::wideFromPath(nw::specialFolder(nw::SpecialFolder::Temporary));
  if (text.empty() || text.back() != L'/') text += L'/';
  if (!buffer || bufferChars < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

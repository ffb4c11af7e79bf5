// Special folders: where the Windows shell folders of the system's code are on this machine.
//
//   application data (CSIDL_APPDATA)          $XDG_DATA_HOME, default ~/.local/share
//   local application data (CSIDL_LOCAL_APPDATA) $XDG_STATE_HOME, default ~/.local/state
//   all users' application data (CSIDL_COMMON_APPDATA)  $NORMWRIGHT_MACHINE_DIR/ProgramData
//   documents (CSIDL_PERSONAL)                $XDG_DOCUMENTS_DIR, default ~/Documents
//   the user's profile (CSIDL_PROFILE)        $HOME
//   fonts (CSIDL_FONTS)                       fontconfig's first existing font folder, else
//                                             /usr/share/fonts
//   program files (CSIDL_PROGRAM_FILES)       the program's own folder
//   Windows and system (CSIDL_WINDOWS, CSIDL_SYSTEM)  /usr and /usr/lib
//   temporary (GetTempPathW)                  $TMPDIR, default /tmp
// and the roots of this platform's own settings (the registry's two hives, the secret key):
//   the user's settings                       $XDG_CONFIG_HOME/normwright (~/.config/normwright)
//   the machine's settings                    $NORMWRIGHT_MACHINE_DIR, default /etc/normwright
// Environment variables are read at every call, so tests can point them elsewhere. Folder
// texts have no trailing separator, except GetTempPathW's and the roaming root's, which end in
// one as on Windows. The sub-folder names the system appends are kept below these folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/wintypes.h"

constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_FONTS = 0x0014;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_WINDOWS = 0x0024;
constexpr int CSIDL_SYSTEM = 0x0025;
constexpr int CSIDL_PROGRAM_FILES = 0x0026;
constexpr int CSIDL_PROFILE = 0x0028;
constexpr int CSIDL_FLAG_CREATE = 0x8000;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;

// Writes the folder (at most MAX_PATH characters with the terminator) into `path`. With
// CSIDL_FLAG_CREATE the folder is created when missing. S_OK, or E_INVALIDARG for a folder
// not in the table, E_FAIL when it cannot be made or does not fit.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
// The temporary folder with a trailing separator; the result is its length, or the size
// needed (with the terminator) when the buffer is too small.
DWORD GetTempPathW(DWORD bufferChars, LPWSTR buffer);

namespace nw {

enum class SpecialFolder {
  AppData,
  LocalAppData,
  CommonAppData,
  Documents,
  Profile,
  Fonts,
  ProgramFiles,
  Windows,
  System,
  Temporary,
  Program,  // the folder of the running program
  UserSettings,
  MachineSettings,
};

std::filesystem::path specialFolder(SpecialFolder folder);

// The roaming root of the CAD application's settings: application data + "/Normwright/",
// ending in a separator as the callers expect.
std::wstring roamableRootFolder();

// Every folder fontconfig reads fonts from, the folders below the configured ones included
// (existing ones only), in its order.
std::vector<std::filesystem::path> fontFolders();

// A fixed Windows path of the system's own ("c:\temp\x.txt") on this machine: the drive's
// root stands for the temporary folder ($TMPDIR/temp/x.txt). A path without a drive letter
// is only converted (separators).
std::filesystem::path mapFixedWindowsPath(std::wstring_view windowsPath);

}  // namespace nw

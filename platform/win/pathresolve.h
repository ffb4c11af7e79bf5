// Paths: from the Windows form the system's code writes to the files on this disk.
//
// '/' is the separator; '\' is accepted as well, and a drive letter ("c:") is dropped, so
// "C:\Data\a.dxf" names "/Data/a.dxf". A name is never lower-cased to be opened: the resolver
// tries the exact path first, then matches each component without case (Unicode simple
// folding); when two entries of a folder match a component, that is an error, not a guess.
// Texts convert to file names as UTF-8, never through the process locale; a name that is not
// UTF-8 keeps its bytes (codepage.h: fileNameText), so it can be opened and written again.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/win/wintypes.h"

namespace nw {

// File names <-> wide texts: UTF-8, a byte that is not UTF-8 kept as U+DC80..U+DCFF (never
// std::filesystem's own conversion, which fails on such names).
std::filesystem::path pathFromWide(std::wstring_view text);
std::wstring wideFromPath(const std::filesystem::path& path);
// A file name as a message quotes it: shownInput (codepage.h) of its text.
std::wstring shownPath(const std::filesystem::path& path);

// The Windows path text as a path of this platform (separators, drive letter, trailing
// separator removed except for the root). No disk access.
std::filesystem::path fromWindowsPath(std::wstring_view windowsPath);

// Result of a resolution: the path on disk, or a Windows error code:
// ERROR_FILE_NOT_FOUND (the last component is missing), ERROR_PATH_NOT_FOUND (a folder on
// the way is missing), ERROR_INVALID_NAME (two entries match one component without case).
struct ResolvedPath {
  std::filesystem::path path;
  DWORD error = 0;
  explicit operator bool() const { return error == 0; }
};

// The existing entry a path names.
ResolvedPath resolveExisting(const std::filesystem::path& path);
ResolvedPath resolveExisting(std::wstring_view windowsPath);

// The path at which to create an entry: every folder on the way must exist (resolved as
// above); the last component is the existing entry matching it without case, or the name
// as given when none matches.
ResolvedPath resolveForCreate(const std::filesystem::path& path);
ResolvedPath resolveForCreate(std::wstring_view windowsPath);

// One name inside a folder: the exact entry, else the one entry matching without case.
ResolvedPath findInFolder(const std::filesystem::path& folder, const std::filesystem::path& name);

}  // namespace nw

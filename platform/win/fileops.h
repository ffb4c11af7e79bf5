// Files and folders under their Win32 names: create, delete, copy, move, attributes, times and
// wildcard listing.
//
// Every path goes through the resolver of pathresolve.h (both separators, no drive letter, a
// component matched without case when the exact name is missing). Copies are written through
// filewrite.h (atomically: a failed copy leaves the target as it was) and keep the source's
// last-write time, as Windows does. Failures return FALSE (or INVALID_HANDLE_VALUE,
// INVALID_FILE_ATTRIBUTES) with GetLastError set to the Windows code. Attributes: a folder is
// FILE_ATTRIBUTE_DIRECTORY, a file without write permission for its owner READONLY, a name
// starting with '.' HIDDEN; other files are ARCHIVE. The creation time is the file's birth
// time where the file system keeps one, else its last change.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>

#include "platform/win/handles.h"
#include "platform/win/wintypes.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;

struct WIN32_FILE_ATTRIBUTE_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
};
enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard };

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// One folder level; ERROR_ALREADY_EXISTS when the name is taken, ERROR_PATH_NOT_FOUND when
// the parent is missing.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// The folder and every missing parent. ERROR_SUCCESS, ERROR_ALREADY_EXISTS (a folder),
// ERROR_FILE_EXISTS (a file of that name), ERROR_BAD_PATHNAME (not an absolute path), or
// another failure.
int SHCreateDirectoryExW(HWND owner, LPCWSTR path, const SECURITY_ATTRIBUTES* security);
// An empty folder (ERROR_DIR_NOT_EMPTY otherwise).
BOOL RemoveDirectoryW(LPCWSTR path);
BOOL DeleteFileW(LPCWSTR path);
// ERROR_FILE_EXISTS when failIfExists and the target is there.
BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists);
// Renames a file or folder; ERROR_ALREADY_EXISTS without MOVEFILE_REPLACE_EXISTING when the
// target exists; across file systems only with MOVEFILE_COPY_ALLOWED (files only).
BOOL MoveFileExW(LPCWSTR source, LPCWSTR target, DWORD flags);
BOOL MoveFileW(LPCWSTR source, LPCWSTR target);
DWORD GetFileAttributesW(LPCWSTR path);
BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info);

// Lists the entries matching the last component of `pattern` ('*' any run, '?' one
// character, without case; "*.*" matches every name, "." and ".." included as on Windows), in
// the order of their names without case. INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND when
// nothing matches, ERROR_PATH_NOT_FOUND when the folder is missing.
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW found);
BOOL FindClose(HANDLE search);

DWORD GetCurrentDirectoryW(DWORD bufferChars, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);

// The shell's file operation for the copy and delete the system's code asks of it: pFrom and
// pTo are lists of paths, each ended by a zero and the list by a second one; wildcards are
// allowed in the last component of pFrom. FO_COPY copies files and whole folders into pTo
// when it is an existing folder, or one a pattern or several sources make it, else to pTo
// itself; under FOF_NOCONFIRMMKDIR the folders missing on the way are made (without it the
// shell would ask: the copy fails). No dialogs are ever shown. 0 on success, else a Windows
// error code.
constexpr UINT FO_MOVE = 1;
constexpr UINT FO_COPY = 2;
constexpr UINT FO_DELETE = 3;
using FILEOP_FLAGS = WORD;
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;
struct SHFILEOPSTRUCTW {
  HWND hwnd;
  UINT wFunc;
  LPCWSTR pFrom;
  LPCWSTR pTo;
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  LPCWSTR lpszProgressTitle;
};
int SHFileOperationW(SHFILEOPSTRUCTW* operation);

namespace nw {

// The Windows error code for an errno value.
DWORD errorFromErrno(int error);

// Does the Windows wildcard `pattern` match `name` (without case)?
bool matchesWildcard(std::wstring_view pattern, std::wstring_view name);

// Copies a file through filewrite.h, keeping its last-write time and permissions.
DWORD copyFile(const std::filesystem::path& source, const std::filesystem::path& target);
// copyFile unless the target is already a copy of the source as it is now: the same size and
// last-write time (which copyFile gives it), and the source not written within the last two
// seconds, where a coarse clock could give a second change the same time.
DWORD copyFileIfChanged(const std::filesystem::path& source, const std::filesystem::path& target);

// Whether a file last written at `modified` may still be written again within the same time
// stamp: true for two seconds, so that a cache keyed on time stamps looks again meanwhile.
bool writtenTooRecentlyToTrust(const timespec& modified);

// Which version of a file is on disk: its identity, size and last-write time.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool operator==(const FileStamp& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};
// The stamp of the file at the path (no resolution); nothing when it cannot be examined.
std::optional<FileStamp> fileStampOf(const std::filesystem::path& path);

}  // namespace nw

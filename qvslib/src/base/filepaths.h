// Paths, files and folders: taking path texts apart, resolving the relative paths of xrefs,
// copying, emptying and listing folders, the plug-in's per-user cache folder, reading a whole
// text file, and a file's last write time.
//
// Path texts may use "\" or "/" as separator; the splitters accept both and never touch the
// disk. The file-system functions go through the platform's resolver, which tries the exact
// name first and matches a component without case only when it is missing; no path is ever
// lower-cased to be opened. No function reports to the user: each returns false, 0, an empty
// text or an unchanged list, and the caller decides what to say.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/mfc/afx.h"
#include "platform/win/wintypes.h"

// The part after the last separator; the whole text when there is none.
CString GetPathFileName(CString path);
// A name that stays one level inside its folder: not empty, "." or "..", without a separator
// or a control character.
bool IsSinglePathComponent(const CString& name);
// A path as a report or message shows it: a byte of the name that is not UTF-8 as "\xff" and
// control characters escaped (nw::shownInput), where the text itself would show U+FFFD.
CString ShownPath(const CString& path);
// The part before the last separator (without it); the whole text when there is none.
CString GetPathFolder(CString path);
// The part before the last separator; an empty text when there is none.
CString GetPathFolderOrEmpty(CString path);
// The file name cut before its last "."; the whole file name when it has none.
CString GetPathTitle(CString path);
// The characters after the last "." of the file name, without the dot; empty when none.
CString GetPathExtension(CString path);
// A relative path ("x.dwg", ".\x.dwg", "..\..\x.dwg", either separator) resolved against a
// base folder given without a trailing separator. Each "..": the base loses its last folder;
// going above the base's root stays at the root (a base without any separator is a root such
// as "C:"). The result joins base and remainder with the separator the base uses ("\" when it
// has none); an empty base gives the remainder alone.
CString ResolveRelativePath(CString relativePath, CString baseFolder);

// True when two path texts name one drawing: the same text, or texts that differ only in case
// of which not both name an existing file of their own (a name missing in that spelling is
// opened as the entry matching it without case, so both reach the same file or none). Texts
// that differ otherwise, even in the separator, are two names. Reads the disk only for texts
// that differ only in case.
bool NameSameFile(const CString& a, const CString& b);
// True when both paths exist and reach one file on disk, whatever their spelling (links, "./",
// doubled separators).
bool SameFileOnDisk(const CString& a, const CString& b);

// Copies `source` (a file, a folder, or a wildcard pattern) into `targetFolder`, which is
// created (one level) when missing. False when either text has 1000 characters or more, or
// when the copy fails.
bool CopyFolder(const CString& source, const CString& targetFolder, HWND owner);
// Deletes everything inside `folder`; the folder itself stays. Entries that cannot be deleted
// are left silently.
void DeleteFolderRecursive(const CString& folder);
// Appends folder + "/" + name of every file whose extension equals `extension` without case,
// skipping names that begin with "."; with `recursive`, then the matches of each subfolder in
// the order found. Returns the last error after the listing (ERROR_NO_MORE_FILES normally), 0
// when the folder cannot be listed, 1 on an exception.
DWORD FindFilesByExtension(std::vector<CString>& result, const CString& folder, const CString& extension,
                           bool recursive);
// Appends the bare names of the files matching "*." + extension (not folders, not names that
// begin with "."). The last error after the listing, or 0 when it cannot start.
DWORD ListFileNamesByExtension(std::vector<CString>& result, const CString& folder, const CString& extension);
// Appends the bare names of the subfolders that do not begin with ".". As above for the result.
DWORD ListSubfolderNames(std::vector<CString>& result, const CString& folder);
// The user's cache folder "Kelnor Software/Normwright Client/AutoCAD/Cache" below the
// application-data folder, created when missing; empty when any level cannot be made.
CString GetClientCacheFolder();
// The whole text file (ANSI: UTF-8, else Windows-1252; a UTF-8 byte order mark left out), each
// line ended by CR LF (also the last one). False with `text` empty when the file cannot be read,
// the reason in `error` when one is given.
bool ReadTextFile(CString path, CString& text, CFileException* error = nullptr);
// The file's last write time; none when it cannot be examined.
std::optional<std::filesystem::file_time_type> GetFileWriteTime(const CString& path);
// Whether the file is there and marked read-only: not to be replaced, though its folder would let
// a save do it.
bool IsReadOnlyFile(const CString& path);
// Gives the file that last write time (a cache file dated as what it was made from); false when
// it cannot.
bool SetFileWriteTime(const CString& path, std::filesystem::file_time_type written);

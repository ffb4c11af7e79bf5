// Finding a block library drawing by the name a feature or profile gives: a process-wide cache
// of the answers found, the host's file search, and the configured library folders.
//
// ResolveBlockLibraryPath(name, path): the cached path of exactly that name (case counts), else
// the name with ".dwg" when it has no extension, searched with its folder (when it has one), then
// by file name along the host's search path, then the unchanged name in each folder of
// BlockLibraryFolders() in order (a name without extension also with ".dwg" added there); at
// each place a ".dwg" name that is not there is also tried with ".dxf". True with `path` set (and cached) when a file was found; false (path untouched)
// otherwise. Main thread only.
#pragma once

#include <map>

#include "platform/mfc/afx.h"

bool ResolveBlockLibraryPath(const CString& libraryName, CString& path);
// Empties the cache.
void ResetBlockLibraryPathCache();
// The cache: library name exactly as given (case counts) to the path found; successes only.
std::map<CString, CString>& GetBlockLibraryPathCache();
// The library folders, separated by commas (_NORMWRIGHT_AUXSUPPORT_FILE_PATHS); empty until the
// core's settings reader sets it.
CString& BlockLibraryFolders();

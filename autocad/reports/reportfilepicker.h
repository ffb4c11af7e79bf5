// The file pickers of the report settings: the host's file navigation dialog and the folders
// the pickers start in. Folder texts end in a separator.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/mfc/afxstr.h"

// The files chosen in the host's file navigation dialog, in the order chosen; empty when it
// was cancelled.
std::vector<CString> AskReportFiles(const wchar_t* title, const CString& defaultName, const wchar_t* extension,
                                    const wchar_t* dialogName, int flags);
CString FolderWithSeparator(const std::filesystem::path& folder);
// The user's documents folder, created when missing.
CString DocumentsFolderForPicker();
// The folder of a file path.
CString FolderOfFile(const CString& path);

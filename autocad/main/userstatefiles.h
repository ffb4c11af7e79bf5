// Per-user state files (".set") that dialogs keep per user and per database: which items of a
// tree were open and selected, and which names a list held. The trees' windows keep theirs under
// the connected data source (ConnectedDataSource).
//
// The folder is <application data>/Kelnor Software/Normwright Client/AutoCAD/Settings/<title>/,
// <title> being the caller's path after its last "\" or "/", cut at its first "." (a path
// without a separator is taken whole). Files are UTF-8 text, one entry per line, each ended by
// a line feed; written atomically. A tree file holds the selected item's text (or "No item was
// selected") and then the texts of the visible items after the first top-level one.
// Results: 1 done; 0 when the folder is not available; 2 when the folder is there but the file
// could not be read or written (nothing changed). Lines are read whole, however long.
#pragma once

#include <string>
#include <vector>

class CTreeCtrl;

namespace nw::plugin {

// False when a level cannot be made; `folder` then holds what was built (without the final
// separator), else the folder ending with "/".
bool GetUserSettingsFolder(std::wstring& folder, const std::wstring& callerPath);

// The data source the tree files are kept under: the connect text the standards database was
// attached with; empty while none is attached.
std::wstring ConnectedDataSource();

int SaveTreeExpansion(const std::wstring& treeName, const std::wstring& callerPath, const CTreeCtrl& tree);
// Every item whose text equals a line (case counting) is made visible; the item equal to the
// first line is also selected and expanded. The walk stops at the eleventh level.
int RestoreTreeExpansion(const std::wstring& treeName, const std::wstring& callerPath, CTreeCtrl& tree);

int SaveSettingsListFile(const std::wstring& listName, const std::wstring& callerPath,
                         const std::vector<std::wstring>& entries);
// The list is replaced by the file's lines; unchanged when there is no file.
int ReadSettingsListFile(const std::wstring& listName, const std::wstring& callerPath,
                         std::vector<std::wstring>& entries);

}  // namespace nw::plugin

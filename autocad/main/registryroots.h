// The registry roots of the plug-in: the key Software\Kelnor Software\Normwright\AutoCAD under
// the local machine names the server folder (Server_Dir), the client folder (Client_Dir) and
// how long start-up waits for the server probe (ServerCheckTimeout, default 10000 ms).
//
// ReadRegistryRoots shows the message of the first missing or unusable root (error icon, title
// "Normwright") and answers false; on success both folders are known. The server folder is
// probed on a worker thread: it counts as usable only when it is a folder and not read-only;
// a probe that outlives the time-out writes into its own shared record, never the caller's.
#pragma once

#include <string>

namespace nw::plugin {

struct RegistryRoots {
  std::wstring serverDir;
  std::wstring clientDir;
};

bool ReadRegistryRoots(RegistryRoots& roots);

// True when `path` is a folder without the read-only attribute.
bool IsUsableServerFolder(const std::wstring& path);

}  // namespace nw::plugin

// ServerFile: where a configuration file of the server folder is read from.
//
// A file below the server folder is copied (overwriting, unless the copy is already of the file
// as it is now) to the same place below the server cache, <application data or temp>/Kelnor
// Software/Normwright Client/AutoCAD/ServerCache, so later reads do not depend on the share; a
// file elsewhere is read where it is. The found path keeps the case it was given in (the file
// system is case-sensitive: a lower-cased copy of the path would name another file). Paths may
// use "/" or "\"; folders are compared without case. Nothing is reported to the user.
#pragma once

#include "platform/mfc/afx.h"

// The core's "Server_Dir" setting, which the core sets when it reads its settings (empty until
// then: no file counts as below the server folder).
void SetServerFolder(const CString& folder);
const CString& ServerFolder();

// The cache folder of server files, with missing folders created; empty when it cannot be made.
CString ServerCacheFolder();

struct ServerFile {
  // Looks the path up and, when it lies below `serverFolder`, copies it into the cache.
  ServerFile(const CString& path, const CString& serverFolder);
  explicit ServerFile(const CString& path) : ServerFile(path, ServerFolder()) {}

  bool exists = false;  // a plain file (not a folder) is at the path
  bool cached = false;  // the local copy was made
  CString foundPath;    // the path as given (resolved through the case-blind resolver when it exists)
  CString cachePath;    // the copy; the path itself for a file outside the server folder; empty
                        // when the copy failed
};

// The ODBC installer calls, kept apart from the Windows names of the platform layer.
#include "kelnorlib/odbcinstaller.h"

#include <odbcinst.h>

namespace kn {

bool openDataSourceAdministrator(std::string& error) {
  if (SQLManageDataSources(nullptr)) return true;
  DWORD code = 0;
  char message[1024] = "";
  WORD length = 0;
  SQLInstallerError(1, &code, message, sizeof message - 1, &length);
  error = message[0] ? message : "The ODBC data source administrator is not available.";
  return false;
}

bool writeFileDsnEntry(const std::string& file, const std::string& key, const std::string& value) {
  return SQLWriteFileDSN(file.c_str(), "ODBC", key.c_str(), value.c_str()) != 0;
}

}  // namespace kn

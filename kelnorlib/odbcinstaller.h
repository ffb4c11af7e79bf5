// The ODBC installer calls the library needs apart from its database layer (internal).
// Kept apart because the installer's headers define Windows type names of their own.
#pragma once

#include <string>

namespace kn {

// Opens unixODBC's data source administrator; false with the installer's first error text.
bool openDataSourceAdministrator(std::string& error);
// Writes one key of the [ODBC] section of a file DSN through the installer's own writer.
bool writeFileDsnEntry(const std::string& file, const std::string& key, const std::string& value);

}  // namespace kn

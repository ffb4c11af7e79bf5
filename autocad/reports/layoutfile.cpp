#include "autocad/reports/layoutfile.h"

#include <sstream>
#include <system_error>

#include "platform/cad/acedads.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"

void SaveLayoutFile(const pugi::xml_document& document, const std::filesystem::path& path) {
  std::ostringstream text;
  document.save(text);
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  if (const nw::FileStatus status = nw::writeFileIfChanged(path, text.str()); !status)
    acutPrintf(L"\n%s\n", nw::fromAnsi(status.message).c_str());
}

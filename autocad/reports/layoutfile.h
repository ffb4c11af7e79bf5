// Writing a palette set's saved layout (the report settings palette, the report viewer and the
// windows built on it): the document is written whole and only when it differs from the file,
// so a disk that cannot take it keeps the layout saved before; such a failure is said on the
// command line, naming the file and the cause, since the save runs while the window closes.
#pragma once

#include <filesystem>

#include <pugixml.hpp>

void SaveLayoutFile(const pugi::xml_document& document, const std::filesystem::path& path);

// The plug-in's version texts. The build stamps the project version in place of a version
// resource (commas read as dots, blanks trimmed); a build has no special-build text, so the
// file and product versions are the same text, fixed for the run.
#pragma once

#include <string>

namespace nw::plugin {

// Trimmed; every "," becomes ".".
std::wstring NormalizeVersionText(const std::wstring& text);
std::wstring GetFileVersionText();
std::wstring GetProductVersionText();

}  // namespace nw::plugin

#include "autocad/main/versiontexts.h"

#include <algorithm>

#include "platform/win/codepage.h"

namespace nw::plugin {

std::wstring NormalizeVersionText(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return {};
  std::wstring result = text.substr(first, text.find_last_not_of(L" \t") - first + 1);
  std::replace(result.begin(), result.end(), L',', L'.');
  return result;
}

std::wstring GetFileVersionText() {
  static const std::wstring text = NormalizeVersionText(nw::fromUtf8Strict(NW_PROJECT_VERSION).value_or(L""));
  return text;
}

std::wstring GetProductVersionText() { return GetFileVersionText(); }

}  // namespace nw::plugin

#include "qvslib/src/base/leadingnumber.h"

#include <string_view>

#include "platform/win/numtext.h"

double LeadingNumber(const CString& text) {
  std::wstring_view view = text;
  while (!view.empty() && (view.front() == L' ' || view.front() == L'\t')) view.remove_prefix(1);
  for (std::size_t length = view.size(); length > 0; --length) {
    std::wstring_view prefix = view.substr(0, length);
    if (prefix.back() == L' ' || prefix.back() == L'\t') continue;
    if (std::optional<double> value = nw::parseDouble(prefix)) return *value;
  }
  return 0.0;
}

#include "platform/cad/lisp/lispquote.h"

namespace nw::lisp {

std::wstring quoteString(std::wstring_view text) {
  std::wstring quoted = L"\"";
  for (wchar_t c : text) {
    switch (c) {
      case L'"': quoted += L"\\\""; break;
      case L'\\': quoted += L"\\\\"; break;
      case L'\n': quoted += L"\\n"; break;
      case L'\r': quoted += L"\\r"; break;
      case L'\t': quoted += L"\\t"; break;
      default: quoted += c;
    }
  }
  return quoted + L"\"";
}

}  // namespace nw::lisp

#include "kelnorlib/libtext.h"

#include <algorithm>

namespace kn {

std::string narrowCLocale(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out += (c >= 1 && c <= 0xFF) ? static_cast<char>(c) : '?';
  return out;
}

void copyCut(char* out, std::string_view text, std::size_t maxChars) {
  std::string_view cut = nw::utf8Prefix(text, maxChars);
  std::memcpy(out, cut.data(), cut.size());
  out[cut.size()] = '\0';
}

void copyCut(wchar_t* out, std::wstring_view text, std::size_t maxChars) {
  std::size_t n = std::min(text.size(), maxChars);
  std::wmemcpy(out, text.data(), n);
  out[n] = L'\0';
}

char* heapCopy(std::string_view text) {
  auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return copy;
}

wchar_t* heapCopy(std::wstring_view text) {
  auto* copy = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy == nullptr) return nullptr;
  std::wmemcpy(copy, text.data(), text.size());
  copy[text.size()] = L'\0';
  return copy;
}

}  // namespace kn

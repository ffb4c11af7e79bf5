#include "qvslib/src/base/xmldocument.h"

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp == 0) return;
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int digitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v < base ? v : -1;
}

// A numeric reference at text[i] ("&#..."): appends its character and returns the index after
// it, or 0 when the digits are missing. Long references saturate and decode as U+FFFD.
std::size_t numericReference(std::string_view text, std::size_t i, std::string& out) {
  std::size_t p = i + 2;
  int base = 10;
  if (p < text.size() && (text[p] == 'x' || text[p] == 'X')) {
    base = 16;
    ++p;
  }
  const std::size_t first = p;
  std::uint32_t value = 0;
  for (; p < text.size() && digitValue(text[p], base) >= 0; ++p) {
    value = value > 0x10FFFF ? value : value * static_cast<std::uint32_t>(base) +
                                           static_cast<std::uint32_t>(digitValue(text[p], base));
  }
  if (p == first) return 0;
  appendUtf8(out, value);
  // The character after the digits (normally ';') belongs to the reference.
  return p < text.size() ? p + 1 : p;
}

}  // namespace

std::string EncodeXmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '&':
        out += (i + 1 < text.size() && text[i + 1] == '#') ? "&" : "&amp;";
        break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out.push_back(text[i]);
    }
  }
  return out;
}

std::string DecodeXmlEntities(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out.push_back(text[i++]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '#') {
      if (const auto next = numericReference(text, i, out)) {
        i = next;
        continue;
      }
    }
    bool named = false;
    for (const auto& [entity, c] : kNamed) {
      if (text.substr(i, entity.size()) == entity) {
        out.push_back(c);
        i += entity.size();
        named = true;
        break;
      }
    }
    if (!named) out.push_back(text[i++]);
  }
  return out;
}

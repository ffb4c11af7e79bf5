#include "platform/win/regvaluefile.h"

#include <cstring>

#include "platform/win/codepage.h"

namespace nw {
namespace {

struct TypeName {
  DWORD type;
  const char* name;
};
constexpr TypeName kTypes[] = {{REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
                               {REG_MULTI_SZ, "REG_MULTI_SZ"}, {REG_DWORD, "REG_DWORD"},
                               {REG_QWORD, "REG_QWORD"}, {REG_BINARY, "REG_BINARY"}};

const char* typeName(DWORD type) {
  for (const auto& t : kTypes)
    if (t.type == type) return t.name;
  return nullptr;
}

bool typeFromName(std::string_view name, DWORD& type) {
  for (const auto& t : kTypes)
    if (name == t.name) {
      type = t.type;
      return true;
    }
  return false;
}

std::string escape(std::wstring_view text) {
  std::string out;
  for (char c : toUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

bool unescape(std::string_view text, std::wstring& out) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\': bytes += '\\'; break;
      case 't': bytes += '\t'; break;
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      default: return false;
    }
  }
  out = fromAnsi(bytes);
  return true;
}

void appendTexts(const std::vector<std::wstring>& texts, bool multi, std::vector<BYTE>& out) {
  std::wstring all;
  for (const auto& t : texts) {
    all += t;
    all += L'\0';
  }
  if (multi) all += L'\0';
  const auto* bytes = reinterpret_cast<const BYTE*>(all.data());
  out.assign(bytes, bytes + all.size() * sizeof(WCHAR));
}

// The texts of a text value: a single text up to its terminator, or a multi-text's items up
// to the empty one that closes the list (an unterminated last item is kept).
std::vector<std::wstring> textsOf(DWORD type, const BYTE* data, std::size_t size) {
  std::wstring all(size / sizeof(WCHAR), L'\0');
  if (!all.empty()) std::memcpy(all.data(), data, all.size() * sizeof(WCHAR));
  if (type != REG_MULTI_SZ) return {all.substr(0, all.find(L'\0'))};
  std::vector<std::wstring> texts;
  std::size_t start = 0;
  while (start < all.size()) {
    auto nul = all.find(L'\0', start);
    if (nul == std::wstring::npos) nul = all.size();
    if (nul == start) break;
    texts.push_back(all.substr(start, nul - start));
    start = nul + 1;
  }
  return texts;
}

template <typename T>
void appendNumber(T value, std::vector<BYTE>& out) {
  out.clear();
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

std::uint64_t numberOf(const std::vector<BYTE>& data) {
  std::uint64_t v = 0;
  for (std::size_t i = data.size(); i-- > 0;) v = (v << 8) | data[i];
  return v;
}

bool parseNumber(std::string_view text, std::uint64_t limit, std::uint64_t& value) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    if (text.size() > 18) return false;
    value = 0;
    for (char c : text.substr(2)) {
      const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return false;
      value = (value << 4) | static_cast<std::uint64_t>(d);
    }
  } else {
    if (text.empty() || text.size() > 20) return false;
    value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return false;
      const std::uint64_t next = value * 10 + static_cast<std::uint64_t>(c - '0');
      if (next / 10 != value) return false;
      value = next;
    }
  }
  return value <= limit;
}

std::vector<std::string_view> splitTabs(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto tab = text.find('\t', start);
    parts.push_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

bool parseData(DWORD type, std::string_view data, std::vector<BYTE>& out) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
      std::vector<std::wstring> texts;
      if (!(type == REG_MULTI_SZ && data.empty()))
        for (auto part : type == REG_MULTI_SZ ? splitTabs(data) : std::vector<std::string_view>{data}) {
          std::wstring text;
          if (!unescape(part, text)) return false;
          texts.push_back(std::move(text));
        }
      appendTexts(texts, type == REG_MULTI_SZ, out);
      return true;
    }
    case REG_DWORD:
    case REG_QWORD: {
      std::uint64_t v = 0;
      if (!parseNumber(data, type == REG_DWORD ? 0xFFFFFFFFull : ~0ull, v)) return false;
      if (type == REG_DWORD)
        appendNumber(static_cast<std::uint32_t>(v), out);
      else
        appendNumber(v, out);
      return true;
    }
    case REG_BINARY: {
      if (data.size() % 2) return false;
      out.clear();
      for (std::size_t i = 0; i < data.size(); i += 2) {
        std::uint64_t byte = 0;
        if (!parseNumber(std::string("0x") + std::string(data.substr(i, 2)), 0xFF, byte)) return false;
        out.push_back(static_cast<BYTE>(byte));
      }
      return true;
    }
    default:
      return false;
  }
}

std::string formatData(const RegistryValue& value) {
  switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ: {
      std::string out;
      const auto texts = textsOf(value.type, value.data.data(), value.data.size());
      for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) out += '\t';
        out += escape(texts[i]);
      }
      return out;
    }
    case REG_DWORD:
    case REG_QWORD:
      return std::to_string(numberOf(value.data));
    default: {
      std::string out;
      for (BYTE b : value.data) {
        out += "0123456789abcdef"[b >> 4];
        out += "0123456789abcdef"[b & 0xF];
      }
      return out;
    }
  }
}

}  // namespace

bool normaliseRegistryData(DWORD type, const BYTE* data, std::size_t size, std::vector<BYTE>& out) {
  if (!typeName(type)) return false;
  if (type == REG_DWORD || type == REG_QWORD) {
    if (size != (type == REG_DWORD ? 4u : 8u) || !data) return false;
    out.assign(data, data + size);
    return true;
  }
  if (type == REG_BINARY) {
    out.assign(data, data + (data ? size : 0));
    return true;
  }
  appendTexts(textsOf(type, data, data ? size : 0), type == REG_MULTI_SZ, out);
  return true;
}

bool parseRegistryValues(std::string_view text, std::vector<RegistryValue>& values, std::string& error) {
  std::vector<RegistryValue> parsed;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    const auto tab1 = line.find('\t');
    const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    RegistryValue value;
    if (tab2 == std::string_view::npos || !typeFromName(line.substr(0, tab1), value.type) ||
        !unescape(line.substr(tab1 + 1, tab2 - tab1 - 1), value.name) ||
        !parseData(value.type, line.substr(tab2 + 1), value.data)) {
      error = "line " + std::to_string(lineNumber) + " is not a registry value";
      return false;
    }
    parsed.push_back(std::move(value));
  }
  values = std::move(parsed);
  return true;
}

std::string formatRegistryValues(const std::vector<RegistryValue>& values) {
  std::string out = "# Normwright registry key: type<TAB>name<TAB>data per line\n";
  for (const auto& v : values) {
    out += typeName(v.type);
    out += '\t';
    out += escape(v.name);
    out += '\t';
    out += formatData(v);
    out += '\n';
  }
  return out;
}

}  // namespace nw

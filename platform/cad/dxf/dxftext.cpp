/*
 * Converts DXF text in two layers, one for whole buffers and one for single values. On the way in,
 * codePageOf picks the page, toUtf8Buffer turns the file's bytes into UTF-8, and decodeValue
 * resolves the escapes inside one value. On the way out, encodeValue and appendOneLine keep a
 * value on one line, and toCodePageOutput then converts finished output for a code-page file. The
 * functions keep no state between calls; they depend on each writing direction being undone by its
 * reading counterpart.
 */
#include "platform/cad/dxf/dxftext.h"

#include <algorithm>
#include <cstring>

#include "platform/win/codepage.h"

namespace nw::dxf {

bool versionIsUtf8(std::string_view acadver) {
  // The comparison is by character, which matches numeric order only because the length is fixed
  // at six: "AC1018" sorts before "AC1021" at the fifth character.
  return acadver.size() == 6 && acadver.substr(0, 2) == "AC" && acadver >= "AC1021";
}

int codePageOf(std::string_view dwgCodePage) {
  std::string name;
  for (char c : dwgCodePage) name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  std::string_view digits = name;
  if (digits.starts_with("ANSI_")) digits.remove_prefix(5);
  else if (digits.starts_with("DOS")) digits.remove_prefix(3);
  else return 1252;
  // At most four digits are let through, so std::stoi below can neither throw nor overflow.
  if (digits.empty() || digits.size() > 4 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 1252;
  const int page = std::stoi(std::string(digits));
  // A page is taken only when it converts: "ANSI_1200" and unknown numbers stay Windows-1252.
  return page != 1252 && nw::fromCodePage("A", page) ? page : 1252;
}

FileBytes toUtf8Buffer(FileBytes bytes, bool fileIsUtf8, int codePage) {
  bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || fileIsUtf8) return bytes;
  const std::string_view whole(bytes.data(), bytes.size());
  // The strict test covers the whole buffer, so a single invalid sequence sends all of it through
  // the code page.
  if (codePage != 1252 && !nw::fromUtf8Strict(whole)) {
    if (const auto text = nw::fromCodePage(whole, codePage)) {
      const std::string utf8 = nw::toUtf8(*text);
      return FileBytes(utf8.begin(), utf8.end());
    }
  }
  const std::string utf8 = nw::toUtf8(nw::fromAnsi(std::string_view(bytes.data(), bytes.size())));
  return FileBytes(utf8.begin(), utf8.end());
}

namespace {
int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}
}  // namespace

namespace {
// Undoes the caret escapes of encodeValue: "^J" gives 0x4A - 0x40 = 10, a line feed. A caret at
// the end, or before a character outside '@' to '_', stays as it is.
std::wstring caretDecoded(std::wstring text) {
  if (text.find(L'^') == std::wstring::npos) return text;
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'^' && i + 1 < text.size()) {
      wchar_t next = text[i + 1];
      if (next == L' ') {
        out += L'^', ++i;
        continue;
      }
      if (next >= L'@' && next <= L'_') {
        out += static_cast<wchar_t>(next - L'@'), ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}
}  // namespace

std::wstring decodeValue(std::string_view utf8) {
  // Most values are plain ASCII without carets or escapes: each byte is its character.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '^' && c != '\\'; }))
    return std::wstring(utf8.begin(), utf8.end());
  // Carets go first, so a caret produced by "\U+005E" is not taken as the start of a caret escape.
  std::wstring text = caretDecoded(nw::fromAnsi(utf8));
  if (text.find(L"\\U+") == std::wstring::npos) return text;
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape is seven characters long, and one ending exactly at the end of the text still
    // counts. "\U+00E9" gives 14 * 16 + 9 = 233; with a bad digit the backslash is copied and the
    // rest follows as plain text.
    if (text[i] == L'\\' && i + 7 <= text.size() && text.compare(i, 3, L"\\U+") == 0) {
      int value = 0;
      bool ok = true;
      for (std::size_t k = i + 3; k < i + 7; ++k) {
        int d = hexDigit(text[k]);
        ok = ok && d >= 0;
        value = value * 16 + std::max(d, 0);
      }
      if (ok) {
        out += static_cast<wchar_t>(value);
        // Six here and one from the loop step over the whole escape.
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string encodeValue(std::wstring_view text) {
  // Most values (names above all) are printable ASCII without a caret: their bytes as they are.
  if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x20 && c < 0x80 && c != L'^'; })) {
    std::string plain(text.size(), '\0');
    std::transform(text.begin(), text.end(), plain.begin(), [](wchar_t c) { return static_cast<char>(c); });
    return plain;
  }
  std::wstring escaped;
  escaped.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'^') {
      // The added space keeps a following letter from being read as part of an escape: "^J" is
      // stored as "^ J".
      escaped += L"^ ";
    } else if (c < 0x20) {
      escaped += L'^';
      escaped += static_cast<wchar_t>(c + L'@');
    } else {
      escaped += c;
    }
  }
  return nw::toUtf8(escaped);
}

// Carets already in the value are left alone, since escaping them again would change what
// decodeValue returns.
void appendOneLine(std::string& out, std::string_view value) {
  if (!std::memchr(value.data(), '\n', value.size()) && !std::memchr(value.data(), '\r', value.size())) {
    out += value;
    return;
  }
  for (char c : value) {
    if (c == '\n' || c == '\r') {
      out += '^';
      out += static_cast<char>(c + '@');
    } else {
      out += c;
    }
  }
}

std::string toCodePageOutput(std::string_view utf8, int codePage) {
  bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return std::string(utf8);
  std::wstring text = nw::fromAnsi(utf8);
  if (codePage != 1252) {
    // Nearly always the page holds every character; one at a time only when it does not.
    if (auto whole = nw::toCodePage(text, codePage)) return std::move(*whole);
  }
  std::string out;
  out.reserve(utf8.size());
  static const char* kHex = "0123456789ABCDEF";
  for (wchar_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Only characters the page lacks become escapes; the others keep their own bytes.
    if (auto bytes = nw::toCodePage(std::wstring_view(&c, 1), codePage)) {
      out += *bytes;
      continue;
    }
    // The escape has room for four hex digits, so a larger value, possible where wchar_t is wider
    // than 16 bits, becomes U+FFFD.
    unsigned value = static_cast<unsigned>(c) > 0xFFFF ? 0xFFFD : static_cast<unsigned>(c);
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 15];
  }
  return out;
}

}  // namespace nw::dxf

/*
 * Walks the contents once, character by character, carrying a current style that codes change and
 * text is stamped with. An opening brace saves the style on a stack and a closing one restores it,
 * while a paragraph break only starts a new list, so formatting carries over it. Codes with a
 * value read up to the semicolon, which keeps the raw value out of the visible text.
 */
#include "platform/cad/render/mtextformat.h"

#include <filesystem>

#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace nw::render {
namespace {

// The value of a code up to its ';' (or the end); `at` moves past the ';'.
std::wstring codeValue(const std::wstring& in, std::size_t& at) {
  // With no ';' the rest of the contents becomes the value and parsing ends there.
  const std::size_t end = in.find(L';', at);
  std::wstring value = in.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
  at = end == std::wstring::npos ? in.size() : end + 1;
  return value;
}

std::optional<double> number(const std::wstring& text) { return nw::parseDouble(std::wstring_view(text)); }

}  // namespace

std::vector<MTextParagraph> parseMText(const std::wstring& in, double baseHeight) {
  std::vector<MTextParagraph> paragraphs(1);
  std::vector<MTextStyle> groups;
  MTextStyle style;
  style.height = baseHeight;
  auto put = [&](const std::wstring& text) {
    if (text.empty()) return;
    MTextParagraph& runs = paragraphs.back();
    // Text arrives mostly one character at a time, so this join is what makes whole runs of it.
    if (!runs.empty() && runs.back().style == style) runs.back().text += text;
    else runs.push_back({text, style});
  };
  for (std::size_t i = 0; i < in.size();) {
    const wchar_t c = in[i++];
    if (c == L'{') {
      groups.push_back(style);
      continue;
    }
    if (c == L'}') {
      // A closing brace with no open group is dropped without touching the style.
      if (!groups.empty()) {
        style = groups.back();
        groups.pop_back();
      }
      continue;
    }
    // A backslash as the last character has no code and stays as text.
    if (c != L'\\' || i >= in.size()) {
      put(std::wstring(1, c));
      continue;
    }
    const wchar_t code = in[i++];
    switch (code) {
      case L'P':
      case L'N': paragraphs.emplace_back(); break;
      case L'~': put(L" "); break;
      case L'\\': case L'{': case L'}': put(std::wstring(1, code)); break;
      case L'L': style.underline = true; break;
      case L'l': style.underline = false; break;
      case L'O': style.overline = true; break;
      case L'o': style.overline = false; break;
      case L'K': style.strikeThrough = true; break;
      case L'k': style.strikeThrough = false; break;
      case L'H': {
        std::wstring value = codeValue(in, i);
        const bool relative = !value.empty() && (value.back() == L'x' || value.back() == L'X');
        if (relative) value.pop_back();
        // From height 2.5, \H0.7x; gives 1.75 and a second one 1.225; a value that is not a
        // positive number changes nothing.
        if (const auto h = number(value); h && *h > 0) style.height = relative ? style.height * *h : *h;
        break;
      }
      case L'f': {
        const std::wstring value = codeValue(in, i);
        style.typeface = value.substr(0, value.find(L'|'));
        break;
      }
      case L'F': {
        const std::wstring value = codeValue(in, i);
        // A value of txt.shx|c0 gives txt.
        style.typeface = nw::wideFromPath(nw::pathFromWide(value.substr(0, value.find(L'|'))).stem());
        break;
      }
      case L'C':
        if (const auto index = number(codeValue(in, i)); index && *index >= 0 && *index <= 256) {
          style.colorIndex = static_cast<int>(*index);
          // Index and true colour clear each other, so the later code wins and a style never holds
          // both.
          style.rgb.reset();
        }
        break;
      case L'c':
        if (const auto rgb = number(codeValue(in, i)); rgb && *rgb >= 0) {
          style.rgb = static_cast<std::uint32_t>(*rgb) & 0xFFFFFF;
          style.colorIndex.reset();
        }
        break;
      case L'S': {
        std::wstring stack = codeValue(in, i);
        for (wchar_t& s : stack)
          if (s == L'^' || s == L'#') s = L'/';
        put(stack);
        break;
      }
      case L'A': case L'Q': case L'T': case L'W': case L'p': codeValue(in, i); break;
      default: break;  // an unknown code letter is dropped
    }
  }
  return paragraphs;
}

}  // namespace nw::render

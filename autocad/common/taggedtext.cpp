#include "autocad/common/taggedtext.h"

#include <optional>
#include <string_view>

namespace {

// The opening tag "<name>" of a bare or bracketed tag, blanks around it removed.
std::wstring openingTag(const std::wstring& tag) {
  constexpr std::wstring_view kSpace = L" \t\r\n\v\f";
  const auto first = tag.find_first_not_of(kSpace);
  std::wstring opening =
      first == std::wstring::npos ? std::wstring() : tag.substr(first, tag.find_last_not_of(kSpace) - first + 1);
  if (!opening.starts_with(L'<')) opening.insert(0, 1, L'<');
  if (!opening.ends_with(L'>')) opening.push_back(L'>');
  return opening;
}

std::wstring closingTag(const std::wstring& opening) {
  std::wstring closing = opening;
  closing.insert(1, 1, L'/');
  return closing;
}

struct Element {
  std::size_t valueBegin;
  std::size_t valueEnd;  // where the closing tag starts
  std::size_t end;       // just after the closing tag
};

// The first element at or after `from`, searching the closing tag after the opening one.
std::optional<Element> findElement(const std::wstring& text, const std::wstring& opening,
                                   const std::wstring& closing, std::size_t from) {
  const auto open = text.find(opening, from);
  if (open == std::wstring::npos) return std::nullopt;
  const auto valueBegin = open + opening.size();
  const auto close = text.find(closing, valueBegin);
  if (close == std::wstring::npos) return std::nullopt;
  return Element{valueBegin, close, close + closing.size()};
}

}  // namespace

std::wstring MakeTaggedValue(const std::wstring& tag, const std::wstring& value) {
  return L"<" + tag + L">" + value + L"</" + tag + L">\r\n";
}

std::wstring GetTaggedValue(const std::wstring& text, const std::wstring& tag) {
  const auto opening = openingTag(tag);
  const auto element = findElement(text, opening, closingTag(opening), 0);
  if (!element) return {};
  return text.substr(element->valueBegin, element->valueEnd - element->valueBegin);
}

std::vector<std::wstring> GetTaggedValues(const std::wstring& text, const std::wstring& tag) {
  std::vector<std::wstring> values;
  try {
    const auto opening = openingTag(tag);
    const auto closing = closingTag(opening);
    std::size_t from = 0;
    while (const auto element = findElement(text, opening, closing, from)) {
      values.push_back(text.substr(element->valueBegin, element->valueEnd - element->valueBegin));
      from = element->end;
    }
  } catch (...) {
    // Out of memory: the caller gets the values collected so far.
  }
  return values;
}

std::wstring EscapeTaggedValue(const std::wstring& text) {
  std::wstring escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'<') {
      escaped += L"&lt;";
    } else if (text[i] == L'&' && (text.compare(i, 4, L"&lt;") == 0 || text.compare(i, 5, L"&amp;") == 0)) {
      escaped += L"&amp;";
    } else {
      escaped += text[i];
    }
  }
  return escaped;
}

std::wstring UnescapeTaggedValue(const std::wstring& text) {
  std::wstring plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 4, L"&lt;") == 0) {
      plain += L'<';
      i += 3;
    } else if (text.compare(i, 5, L"&amp;") == 0) {
      plain += L'&';
      i += 4;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

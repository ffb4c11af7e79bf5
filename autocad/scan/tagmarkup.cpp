/*
 * Writes and reads the tagged text of the scan, where values stand between an opening and a
 * closing tag. The writers come in two kinds: leaves escape a plain value, while elements and
 * Wrapped take content that is already markup and add it unchanged. Lists inside one value are
 * joined with their separators escaped within the items, so they must be split before they are
 * unescaped.
 */
#include "autocad/scan/tagmarkup.h"

#include "autocad/common/taggedtext.h"

void AppendEscaped(CString& out, std::wstring_view value, bool separators) {
  // One pass, so no escape is escaped again; list separators only inside joined lists. The runs
  // between the characters to escape go in whole.
  const wchar_t* const special = separators ? L"&<>,;" : L"&<>";
  // `from` is the start of the text not yet copied. For "A&B" the loop copies "A", adds "&amp;"
  // and sets it to 2; the last Append then adds "B".
  std::size_t from = 0;
  for (std::size_t at = value.find_first_of(special); at != std::wstring_view::npos;
       at = value.find_first_of(special, from)) {
    out.Append(value.data() + from, static_cast<int>(at - from));
    switch (value[at]) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L',': out += L"&#44;"; break;
      // Only ";" is left here, as every other character of `special` has its own case.
      default: out += L"&#59;"; break;
    }
    from = at + 1;
  }
  out.Append(value.data() + from, static_cast<int>(value.size() - from));
}

CString EscapeTagValue(const CString& value) {
  CString escaped;
  AppendEscaped(escaped, value);
  return escaped;
}

CString UnescapeTagValue(const CString& value) {
  CString text = value;
  text.Replace(L"&lt;", L"<");
  text.Replace(L"&gt;", L">");
  text.Replace(L"&#44;", L",");
  text.Replace(L"&#59;", L";");
  // "&amp;" must come last: the value "&lt;" is escaped to "&amp;lt;", and decoding the ampersand
  // first would turn it into "<".
  text.Replace(L"&amp;", L"&");
  return text;
}

void AppendTaggedElement(CString& out, const wchar_t* tag, const CString& content) {
  const std::wstring_view name = tag;
  // The 7 counts the characters around the two names and the content: "<", ">", "</", ">" and the
  // line end of two.
  out.Preallocate(out.GetLength() + content.GetLength() + 2 * static_cast<int>(name.size()) + 7);
  out += L'<';
  out.Append(name.data(), static_cast<int>(name.size()));
  out += L'>';
  out += content;
  out += L"</";
  out.Append(name.data(), static_cast<int>(name.size()));
  out += L">\r\n";
}

void AppendTaggedLeaf(CString& out, const wchar_t* tag, const CString& value) {
  const std::wstring_view name = tag;
  out += L'<';
  out.Append(name.data(), static_cast<int>(name.size()));
  out += L'>';
  AppendEscaped(out, value);
  out += L"</";
  out.Append(name.data(), static_cast<int>(name.size()));
  out += L">\r\n";
}

CString TaggedElement(const wchar_t* tag, const CString& content) {
  CString element;
  AppendTaggedElement(element, tag, content);
  return element;
}

CString TaggedLeaf(const wchar_t* tag, const CString& value) {
  CString element;
  AppendTaggedLeaf(element, tag, value);
  return element;
}

// Takes the tag with its brackets: "<A>" around "x" gives "<A>x</A>". The closing tag repeats all
// after the first "<", so the tag must not be empty or carry attributes. No line end is added.
CString Wrapped(const wchar_t* openingTag, const CString& content) {
  const std::wstring_view opening = openingTag;
  CString wrapped;
  wrapped.Preallocate(content.GetLength() + 2 * static_cast<int>(opening.size()) + 1);
  wrapped += openingTag;
  wrapped += content;
  wrapped += L"</";
  wrapped.Append(opening.data() + 1, static_cast<int>(opening.size()) - 1);
  return wrapped;
}

CString TaggedContent(const CString& text, const wchar_t* tag) { return CString(GetTaggedValue(text.str(), tag)); }

CString TaggedLeafValue(const CString& text, const wchar_t* tag) { return UnescapeTagValue(TaggedContent(text, tag)); }

std::vector<CString> TaggedContents(const CString& text, const wchar_t* tag) {
  std::vector<CString> contents;
  for (const std::wstring& value : GetTaggedValues(text.str(), tag)) contents.emplace_back(value);
  return contents;
}

bool HasTaggedElement(const CString& text, const wchar_t* tag) {
  CString bare = tag;
  // Accepts the tag with or without brackets. Both tags must occur somewhere in the text; an
  // element with empty content counts as present.
  bare.Trim(L"<> ");
  return text.Find(L"<" + bare + L">") >= 0 && text.Find(L"</" + bare + L">") >= 0;
}

CString JoinEscaped(const std::vector<CString>& items, const wchar_t* separator) {
  CString joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += separator;
    AppendEscaped(joined, items[i], true);
  }
  return joined;
}

// Cuts at each separator that is not part of an escape: "a&amp;b;c" cut at ";" gives "a&amp;b" and
// "c". The escapes stay encoded. Empty pieces are kept, so "a;" gives "a" and an empty piece, and
// an empty value gives one empty piece.
std::vector<CString> SplitOutsideEscapes(const CString& value, wchar_t separator) {
  static const wchar_t* const kEscapes[] = {L"&amp;", L"&lt;", L"&gt;", L"&#44;", L"&#59;"};
  std::vector<CString> pieces(1);
  const std::wstring_view text = value;
  for (std::size_t i = 0; i < text.size();) {
    bool escape = false;
    for (const wchar_t* e : kEscapes) {
      const std::wstring_view candidate = e;
      if (text.substr(i, candidate.size()) == candidate) {
        pieces.back() += CString(candidate);
        i += candidate.size();
        escape = true;
        break;
      }
    }
    if (escape) continue;
    if (text[i] == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += text[i];
    }
    ++i;
  }
  return pieces;
}

std::vector<CString> SplitUnescaped(const CString& value, wchar_t separator) {
  std::vector<CString> pieces = SplitOutsideEscapes(value, separator);
  // Unescaped only after the cut: "a&#59;b;c" gives "a;b" and "c", where the other order would
  // give three pieces.
  for (CString& piece : pieces) piece = UnescapeTagValue(piece);
  return pieces;
}

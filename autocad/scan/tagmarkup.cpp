#include "autocad/scan/tagmarkup.h"

#include "autocad/common/taggedtext.h"

namespace {

// One pass, so no escape is escaped again; list separators only inside joined lists.
CString Escape(const CString& value, bool separators) {
  CString escaped;
  for (wchar_t ch : std::wstring_view(value)) {
    switch (ch) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      case L',': escaped += separators ? L"&#44;" : L","; break;
      case L';': escaped += separators ? L"&#59;" : L";"; break;
      default: escaped += ch;
    }
  }
  return escaped;
}

}  // namespace

CString EscapeTagValue(const CString& value) { return Escape(value, false); }

CString UnescapeTagValue(const CString& value) {
  CString text = value;
  text.Replace(L"&lt;", L"<");
  text.Replace(L"&gt;", L">");
  text.Replace(L"&#44;", L",");
  text.Replace(L"&#59;", L";");
  text.Replace(L"&amp;", L"&");
  return text;
}

CString TaggedElement(const wchar_t* tag, const CString& content) { return CString(MakeTaggedValue(tag, content.str())); }

CString TaggedLeaf(const wchar_t* tag, const CString& value) { return TaggedElement(tag, EscapeTagValue(value)); }

CString Wrapped(const wchar_t* openingTag, const CString& content) {
  CString closing = openingTag;
  closing.Insert(1, L'/');
  return CString(openingTag) + content + closing;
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
  bare.Trim(L"<> ");
  return text.Find(L"<" + bare + L">") >= 0 && text.Find(L"</" + bare + L">") >= 0;
}

CString JoinEscaped(const std::vector<CString>& items, const wchar_t* separator) {
  CString joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) joined += separator;
    joined += Escape(items[i], true);
  }
  return joined;
}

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
  for (CString& piece : pieces) piece = UnescapeTagValue(piece);
  return pieces;
}

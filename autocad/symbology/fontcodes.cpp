#include "autocad/symbology/fontcodes.h"

namespace {

// The end of the font name of a code starting at `code` ("\f"): the first "|" or ";" after it.
int NameEnd(const CString& contents, int code) {
  for (int i = code + 2; i < contents.GetLength(); ++i)
    if (contents[i] == L'|' || contents[i] == L';') return i;
  return -1;
}

bool IsFontCode(const CString& contents, int i) {
  return contents[i] == L'\\' && i + 1 < contents.GetLength() && (contents[i + 1] == L'f' || contents[i + 1] == L'F');
}

}  // namespace

bool HasFontCodes(const CString& contents) {
  for (int i = 0; i < contents.GetLength(); ++i)
    if (IsFontCode(contents, i) && NameEnd(contents, i) > 0) return true;
  return false;
}

CString WithFontCodes(const CString& contents, const CString& font) {
  if (!HasFontCodes(contents)) return L"{\\f" + font + L";" + contents + L"}";
  CString result;
  int i = 0;
  while (i < contents.GetLength()) {
    const int end = IsFontCode(contents, i) ? NameEnd(contents, i) : -1;
    if (end < 0) {
      // An escaped backslash is copied whole, so "\\f" stays text.
      const int step = contents[i] == L'\\' && i + 1 < contents.GetLength() ? 2 : 1;
      result += contents.Mid(i, step);
      i += step;
      continue;
    }
    result += contents.Mid(i, 2) + font;
    i = end;
  }
  return result;
}

CString FontStyleName(const CString& styleName, const CString& font) {
  CString fontTitle = font;
  if (const int dot = fontTitle.ReverseFind(L'.'); dot > 0) fontTitle = fontTitle.Left(dot);
  return styleName + L" - " + fontTitle;
}

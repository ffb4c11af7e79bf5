#include "autocad/common/namepatterns.h"

#include <memory>

#include "kelnorlib/knregex.h"
#include "kelnorlib/knwildcard.h"
#include "platform/cad/dbcolor.h"
#include "platform/win/codepage.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"

namespace {

constexpr const wchar_t* kRegexPrefix = L"regex:";

bool MatchRegex(const CString& expression, const CString& name) {
  struct Release {
    void operator()(void* compiled) const { knRegex_destroy(compiled); }
  };
  const std::unique_ptr<void, Release> compiled(
      knRegex_create(nw::toUtf8(expression.str()).c_str(), 1, 0, nullptr));
  return compiled && knRegex_matchString(compiled.get(), nw::toUtf8(name.str()).c_str()) == 1;
}

}  // namespace

bool AcadGfxMatchNamePatterns(CString patternList, CString name, bool innerText) {
  try {
    const int prefixLength = static_cast<int>(wcslen(kRegexPrefix));
    if (patternList.Left(prefixLength) == kRegexPrefix) return MatchRegex(patternList.Mid(prefixLength), name);
    const std::string text = nw::toUtf8(name.str());
    for (CString pattern : SplitNamePatternList(patternList)) {
      if (innerText) pattern = InnerParenthesisText(pattern);
      if (knString_matchWithWildcardsPlus(nw::toUtf8(pattern.str()).c_str(), text.c_str(), 3, 0) > 0) return true;
    }
  } catch (...) {
  }
  return false;
}

std::vector<CString> SplitNamePatternList(CString patternList) {
  std::vector<CString> patterns;
  try {
    int brackets = 0;
    int parentheses = 0;
    int pieceStart = 0;
    bool split = false;
    for (int i = 0; i < patternList.GetLength(); ++i) {
      const wchar_t ch = patternList[i];
      if (ch == L'[') ++brackets;
      if (ch == L']') --brackets;
      if (ch == L'(') ++parentheses;
      if (ch == L')') --parentheses;
      if ((ch == L',' || ch == L';') && brackets == 0 && parentheses == 0) {
        if (i > pieceStart) patterns.push_back(patternList.Mid(pieceStart, i - pieceStart));
        pieceStart = i + 1;
        split = true;
      }
    }
    if (!split) return {patternList};
    if (patternList.GetLength() > pieceStart) patterns.push_back(patternList.Mid(pieceStart));
  } catch (...) {
  }
  return patterns;
}

CString InnerParenthesisText(CString text) {
  const int open = text.Find(L'(');
  const int close = text.ReverseFind(L')');
  if (open < 0 || close < 0 || close < open) return text;
  return text.Mid(open + 1, close - open - 1);
}

bool ParseColorTriple(CString text, int& colorIndex) {
  colorIndex = 256;
  try {
    const int open = text.Find(L'(');
    if (open < 0) return false;
    const int close = text.Find(L')');
    const CString inner = close > open ? text.Mid(open + 1, close - open - 1) : text.Mid(open + 1);
    std::vector<CString> pieces;
    SplitString(inner, L" ", pieces);
    if (pieces.size() != 3) return false;
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
      if (!ParseInt(pieces[static_cast<std::size_t>(i)], &rgb[i]) || rgb[i] < 0 || rgb[i] > 255) return false;
    }
    AcCmColor color;
    color.setRGB(static_cast<Adesk::UInt8>(rgb[0]), static_cast<Adesk::UInt8>(rgb[1]), static_cast<Adesk::UInt8>(rgb[2]));
    colorIndex = color.colorIndex();
    return true;
  } catch (...) {
    colorIndex = 256;
    return false;
  }
}

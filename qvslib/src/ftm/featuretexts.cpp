#include "qvslib/src/ftm/featuretexts.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>

#include "qvslib/src/ftm/elementclass.h"

namespace {

// The number as "%d" writes it, without the wide printf a description would spend most on.
std::wstring DecimalText(int value) {
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::wstring(digits, end);
}

// A colour as its word ("ByLayer", "ByBlock") or its number, appended without a text of its own.
void AppendColourWord(std::wstring& text, int colour) {
  if (colour == 256)
    text += L"ByLayer";
  else if (colour == 0)
    text += L"ByBlock";
  else
    text += DecimalText(colour);
}

CString ColourWord(int colour) {
  std::wstring word;
  AppendColourWord(word, colour);
  return CString(std::move(word));
}

CString WeightWord(int weight, bool realForm) {
  if (weight == -1) return L"ByLayer";
  if (weight == -2) return L"ByBlock";
  if (weight == -3) return L"Default";
  CString word;
  if (realForm)
    word.Format(L"%04.2f", weight / 100.0);
  else
    word.Format(L"%d", weight);
  return word;
}

CString Token(const wchar_t* format, const CString& value) {
  CString token;
  token.Format(format, value.GetString());
  return token;
}

CString NumberToken(const wchar_t* format, double value) {
  CString token;
  token.Format(format, value);
  return token;
}

CString IntToken(const wchar_t* format, int value) {
  CString token;
  token.Format(format, value);
  return token;
}

CString SizeTokens(double height, double width, bool checkHeight, bool checkWidth) {
  if (!checkWidth) return checkHeight ? NumberToken(L" th=%.3f", height) : CString();
  if (checkHeight && height == width) return NumberToken(L" tx=%.3f", height);
  CString tokens = NumberToken(L" tw=%.3f", width);
  if (checkHeight) tokens += NumberToken(L" th=%.3f", height);
  return tokens;
}

CString StyleToken(const wchar_t* key, const CString& style) {
  if (style.CompareNoCase(L"Standard") == 0) return CString(L" ") + key + L"=none";
  return CString(L" ") + key + L"='" + style + L"'";
}

}  // namespace

CString GetSymbologySummaryText(FeatureSymbology* symbology, bool full) {
  if (!symbology) return {};
  const FeatureSymbology& s = *symbology;
  auto& rec = symbology->rec;
  const CString label = ElementClassLabel(s.iElementClass);
  SetText(rec.elm.cTypeNameA, label);
  const auto on = [&s](int slot) { return s.Check(slot) != 0; };
  const CString la = on(bCheckLevel) ? Token(L" la='%s'", TextOf(rec.cLevelNameA)) : CString();
  const CString col = on(bCheckColour) ? L" col=" + ColourWord(rec.iColour) : CString();
  const CString lwInt = on(bCheckWeight) ? L" lw=" + WeightWord(rec.iWeight, false) : CString();
  const CString lt = on(bCheckStyle) ? Token(L" lt='%s'", TextOf(rec.cLineStyleNameA)) : CString();
  const auto& text = rec.elm.text;
  const auto& dimText = rec.elm.dim.data.text;
  switch (s.iElementClass) {
    case FEATURETYPE_CELL: {
      const CString name = TextOf(rec.elm.cell.cCellNameA);
      CString summary = name.IsEmpty() ? label : label + L": '" + name + L"'";
      if (full) summary += la + col + lwInt + lt;
      return summary;
    }
    case FEATURETYPE_TEXT: {
      CString summary = label + L":" + la + col + lt;
      if (on(bCheckTextStyle)) summary += StyleToken(L"st", TextOf(text.cTextStyleNameA));
      if (on(bCheckFont)) summary += IntToken(L" ft=%d", text.iFontNum);
      summary += SizeTokens(text.dFontSizeY, text.dFontSizeX, on(bCheckTextHeight), on(bCheckTextWidth));
      if (full) {
        summary += lwInt;
        if (on(bCheckLineSpacing) && text.dLineSpacing > 0) {
          const bool relative = text.iLSOption == 0 && on(bCheckTextHeight);
          summary += NumberToken(L" ls=%.3f", relative ? text.dLineSpacing * text.dFontSizeY : text.dLineSpacing);
        }
      }
      return summary;
    }
    case FEATURETYPE_COMMAND: return L"Command";
    case FEATURETYPE_SEPARATOR: return L" ";
    case FEATURETYPE_DIMENSION: {
      CString summary = label + L":" + la + col + lwInt + lt;
      if (on(bCheckDimStyle)) summary += StyleToken(L"dst", TextOf(rec.elm.dim.cDimStyleNameA));
      if (on(bCheckDimFont)) summary += IntToken(L" ft=%d", dimText.iFontNum);
      summary += SizeTokens(dimText.dHeight, dimText.dWidth, on(bCheckDimTextHeight), on(bCheckDimTextWidth));
      if (full) {
        if (on(bCheckDimTextOrientation))
          summary += dimText.iOrientation == 0 ? L" o=il" : dimText.iOrientation == 1 ? L" o=ab" : L" o=hz";
        if (on(bCheckDimTextJustification))
          summary += dimText.iJustification == 1 ? L" j=l" : dimText.iJustification == 2 ? L" j=c" : L" j=r";
        if (on(bCheckDimTextColour)) summary += L" txcol=" + ColourWord(static_cast<int>(dimText.uiColour));
        if (on(bCheckDimTextWeight)) summary += L" txlw=" + WeightWord(static_cast<int>(dimText.uiWeight), false);
      }
      return summary;
    }
    default: {
      CString summary = label + L":" + la + col;
      if (on(bCheckWeight)) summary += L" lw=" + WeightWord(rec.iWeight, true);
      summary += lt;
      if (on(bCheckClass)) summary += IntToken(L" class=%d", rec.elm.props.iClass);
      if (s.iElementClass == FEATURETYPE_SHAPE && full && on(bCheckFillType)) {
        if (rec.elm.shape.iFillType == 0)
          summary += L"NoFill";
        else if (on(bCheckFillColour))
          summary += IntToken(L"Fill=%d", rec.elm.shape.iFillColour);
        else
          summary += L"Filled";
      }
      return summary;
    }
  }
}

bool SymbologyTextCoversChecks(const FeatureSymbology& symbology, const CString& text) {
  const std::pair<int, const wchar_t*> tokens[] = {
      {bCheckLevel, L" la='"}, {bCheckColour, L" col="}, {bCheckWeight, L" lw="}, {bCheckStyle, L" lt='"}};
  bool anyOn = false;
  for (const auto& [slot, token] : tokens) {
    if (symbology.Check(slot) == 0) continue;
    anyOn = true;
    if (text.Find(token) < 0) return false;
  }
  return anyOn;
}

bool Feature::SetNameFromSymbology(bool full) {
  const CString summary = GetSymbologySummaryText(&Symbology, full);
  if (summary.IsEmpty()) return false;
  Name = summary;
  return true;
}

CString Feature::GetDescription(bool withType) const {
  const FeatureSymbology& s = Symbology;
  const auto& rec = s.rec;
  // Built in a buffer kept from one description to the next and copied out once: a
  // description is made for every distinct symbology of a check.
  // Initial-exec: the plug-in is loaded with dlopen, and LeakSanitizer's exit-time scan of the
  // thread storage such a library makes on first use can crash; static thread storage is scanned safely.
  [[gnu::tls_model("initial-exec")]] static thread_local std::wstring buffer;
  // Its fixed words are appended as views, their lengths known where they are written.
  using namespace std::string_view_literals;
  std::wstring& text = buffer;
  text.clear();
  const auto append = [&text](std::wstring_view part) { text += part; };
  const auto separate = [&text] {
    if (!text.empty()) text += L", "sv;
  };
  if (withType) {
    const CString typeName = RawElementTypeName(rec.elm.iType);
    if (!typeName.IsEmpty()) {
      text += typeName.str();
      text += L";"sv;
    }
    text += L"Object type: "sv;
    text += ElementClassLabel(s.iElementClass).str();
  }
  if (s.Check(bCheckLevel)) {
    separate();
    text += L"Layer: "sv;
    append(TextViewOf(rec.cLevelNameA));
    text += L"\r\n"sv;
  }
  if (s.iElementClass == FEATURETYPE_CELL) {
    const std::wstring_view name = TextViewOf(rec.elm.cell.cCellNameA);
    const std::wstring_view library = TextViewOf(rec.elm.cell.cCellLibNameA);
    if (!name.empty()) {
      text += L"Block Name: "sv;
      append(name);
    }
    if (!library.empty()) {
      text += L"Cell lib name: "sv;
      append(library);
      text += L","sv;
    }
  }
  if (s.Check(bCheckColour)) {
    text += L"Color: "sv;
    AppendColourWord(text, rec.iColour);
  }
  if (s.Check(bCheckWeight)) {
    separate();
    text += L"Weight: "sv;
    if (rec.iWeight == -1)
      text += L"ByLayer"sv;
    else if (rec.iWeight == -2)
      text += L"ByBlock"sv;
    else
      text += DecimalText(rec.iWeight);
  }
  if (s.Check(bCheckStyle)) {
    separate();
    text += L"Style: "sv;
    append(TextViewOf(rec.cLineStyleNameA));
  }
  if (s.Check(bCheckClass)) {
    separate();
    text += IntToken(L"\r\nClass: %d", rec.elm.props.iClass).str();
  }
  if (s.Check(bCheckLineStyleScale)) {
    separate();
    text += NumberToken(L"Linetype scale: %.3f", rec.elm.props.dUDLScale).str();
  }
  return CString(text);
}

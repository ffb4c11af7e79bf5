// Symbology::CompareWithFeature: whether an element conforms to a feature, with its differences
// in words.
#include <cmath>
#include <string_view>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxunits.h"
#include "autocad/common/namepatterns.h"
#include "autocad/symbology/arrowheads.h"
#include "autocad/symbology/fontcodes.h"
#include "autocad/symbology/scalefactormatch.h"
#include "autocad/symbology/symbology.h"
#include "kelnorlib/knmath.h"
#include "platform/mfc/strcase.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/comparevalues.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

constexpr double kMasterScale = 1000000.0;

template <class... Args>
CString Formatted(const wchar_t* format, const Args&... args) {
  CString text;
  text.Format(format, args...);
  return text;
}

std::wstring_view Trimmed(std::wstring_view text) {
  const auto isSpace = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Names compare without regard to case; the plain ASCII case needs no folding tables.
bool SameName(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i], y = b[i];
    if (x == y) continue;
    if (x >= 0x80 || y >= 0x80) return nw::mfc::compareNoCase(a, b) == 0;
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x + 32);
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

template <std::size_t N, std::size_t M>
bool SameName(const wchar_t (&a)[N], const wchar_t (&b)[M]) {
  return SameName(TextViewOf(a), TextViewOf(b));
}

// The host's display name of a colour index.
CString ColorDisplayName(int index) {
  static constexpr const wchar_t* kNamed[] = {L"ByBlock", L"Red",  L"Yellow",  L"Green",
                                              L"Cyan",    L"Blue", L"Magenta", L"White"};
  if (index == 256) return L"ByLayer";
  if (index >= 0 && index <= 7) return kNamed[index];
  return Formatted(L"%d", index);
}

CString WeightWord(int weight) {
  if (weight == -1) return L"ByLayer";
  if (weight == -2) return L"ByBlock";
  return Formatted(L"%d", weight);
}

CString OnOffWord(int value) { return value == 0 ? L"ON" : L"OFF"; }

bool HasText(const wchar_t* text) { return text && *text; }

class Comparison {
 public:
  Comparison(const Symbology& element, const FeatureSymbology& feature, double scale, const wchar_t* scaleList,
             bool wantTexts, bool useRanges, const DrawingScaleFacts* state)
      : E(element.record),
        F(feature.rec),
        feature_(feature),
        scale_(scale),
        scaleList_(HasText(scaleList) ? scaleList : nullptr),
        wantTexts_(wantTexts),
        useRanges_(useRanges),
        state_(state),
        tolerance_(SymbologyTolerance()) {}

  void CommonChecks();
  // False when an external-reference block conforms at once.
  bool BlockChecks(int xrefStrict);
  void LinearChecks();
  void TextChecks();
  void DimensionChecks(bool skipDimScale, bool drawingAnnotation);
  void LeaderChecks();
  void HatchChecks();
  void Unsupported() {
    Add([&] { return Formatted(L"Unsupported element (type %d)", E.elm.iType); });
  }
  int Finish(CString* differences) const;

 private:
  bool On(int slot) const { return feature_.Check(slot) != 0; }
  bool Range(int slot) const { return useRanges_ && On(slot); }
  bool Near(double a, double b) const { return knMath_compareDoubles(a, b, tolerance_) != 0; }
  bool NearMaster(double value, double master) const {
    return knMath_compareDoublesAsMasterW(value, master, tolerance_, nullptr, nullptr, kMasterScale) != 0;
  }
  bool ScaledMatch(double value, double target) const {
    return MatchesWithScaleFactors(value, target, scaleList_, tolerance_, kMasterScale);
  }
  bool NearMagnitude(double a, double b) const { return Near(std::fabs(a), std::fabs(b)); }
  template <std::size_t N, std::size_t M>
  bool PatternMatch(int rangeSlot, const wchar_t (&patterns)[N], const wchar_t (&name)[M]) const {
    return Range(rangeSlot) && AcadGfxMatchNamePatterns(TextOf(patterns), TextOf(name), false);
  }
  const DrawingScaleFacts& DrawingScale() {
    if (!state_) {
      processState_ = ProcessDrawingScale();
      state_ = &processState_;
    }
    return *state_;
  }
  // A failed check; its text is only made when the caller wants the differences.
  template <class MakeText>
  void Add(MakeText makeText) {
    failed_ = true;
    if (wantTexts_) texts_.push_back(makeText());
  }
  void Fail() { failed_ = true; }
  void DrawingAnnotation();
  void MultileaderChecks();
  // The overall scale of a (multi)leader while a drawing scale is in force.
  void OverallScale(double found, const wchar_t* kind);
  void SingleLeaderChecks();

  const SymbologyRecord& E;
  const SymbologyRecord& F;
  const FeatureSymbology& feature_;
  double scale_;
  const wchar_t* scaleList_;
  bool wantTexts_;
  bool useRanges_;
  const DrawingScaleFacts* state_;
  DrawingScaleFacts processState_;
  double tolerance_;
  bool failed_ = false;
  std::vector<CString> texts_;
};

void Comparison::CommonChecks() {
  if (On(bCheckColour) && E.iColour != F.iColour &&
      !(Range(bRangeColour) && ValueInNumericRanges(E.iColour, TextOf(feature_.cColourRangeA))))
    Add([&] { return Formatted(L"color (%s)", ColorDisplayName(F.iColour)); });
  if (On(bCheckWeight) && E.iWeight != F.iWeight &&
      !(Range(bRangeWeight) && ValueInNumericRanges(E.iWeight, TextOf(feature_.cWeightRangeA))))
    Add([&] { return Formatted(L"weight (%s)", WeightWord(F.iWeight)); });
  if (On(bCheckStyle)) {
    if (!SameName(E.cLineStyleNameA, F.cLineStyleNameA) &&
        !PatternMatch(bRangeStyle, feature_.cStyleRangeA, E.cLineStyleNameA))
      Add([&] { return Formatted(L"style (%s)", TextOf(F.cLineStyleNameA)); });
    if (On(bCheckLineStyleScale)) {
      const double expected = F.elm.props.dUDLScale;
      const bool match = scaleList_ ? ScaledMatch(expected, E.elm.props.dUDLScale)
                                    : NearMaster(expected * scale_, E.elm.props.dUDLScale);
      const int cls = feature_.iElementClass;
      const bool ignored = cls == FEATURETYPE_CELL || cls == FEATURETYPE_TEXT || cls == FEATURETYPE_DIMENSION;
      if (!match && !ignored) Add([&] { return Formatted(L"linestyle scale (%f)", expected * scale_); });
    }
  }
  if (On(bCheckLevel) && !SameName(E.cLevelNameA, F.cLevelNameA) &&
      !PatternMatch(bRangeLevel, feature_.cLevelRangeA, E.cLevelNameA))
    Add([&] { return Formatted(L"layer (%s)", TextOf(F.cLevelNameA)); });
  if (On(bCheckClass) && E.elm.props.iClass != F.elm.props.iClass)
    Add([&] { return Formatted(L"class (%d)", F.elm.props.iClass); });
}

bool Comparison::BlockChecks(int xrefStrict) {
  const auto& e = E.elm.cell;
  const auto& f = F.elm.cell;
  if (!failed_) {
    if (On(bCheckCellName) && !SameName(e.cCellNameA, f.cCellNameA)) {
      Add([&] { return Formatted(L"block name (%s)", TextOf(f.cCellNameA)); });
    } else if (On(bAttachLibrary)) {
      const auto& find = GetSymbologyEnvironment().findLibraryBlock;
      const int found = find ? find(TextOf(e.cCellNameA), TextOf(f.cCellLibNameA), feature_.Check(iCheckCellDefinition)) : 0;
      if (found == 0) Add([&] { return Formatted(L"block location (%s)", TextOf(f.cCellLibNameA)); });
      else if (found == 2) Add([] { return CString(L"Difference in block cheksums."); });
    }
  }
  if (On(bCheckCellScale)) {
    std::vector<double> factors;
    if (f.iApplyDrawingScale == 0) factors = {scale_};
    else if (f.iApplyDrawingScale == 1) factors = {1.0};
    else if (f.iApplyDrawingScale == 2) factors = {scale_, 1.0};
    const double unitFactor = AcadGfxGetBlockUnitScale(nullptr, TextOf(e.cCellNameA));
    const auto axisMatches = [&](double expected, double actual, double factor) {
      return scaleList_ ? ScaledMatch(std::fabs(expected * unitFactor), std::fabs(actual))
                        : Near(std::fabs(expected * factor * unitFactor), std::fabs(actual));
    };
    bool match = false;
    for (double factor : factors)
      match = match || (axisMatches(f.dCellScaleX, e.dCellScaleX, factor) && axisMatches(f.dCellScaleY, e.dCellScaleY, factor) &&
                        axisMatches(f.dCellScaleZ, e.dCellScaleZ, factor));
    if (!match)
      Add([&] {
        return Formatted(L"block scale X (%s)", Formatted(L"%.3lf, %.3lf, %.3lf", f.dCellScaleX, f.dCellScaleY, f.dCellScaleZ));
      });
  }
  if (On(bCheckCellAngle) && !Near(f.dCellAngle, e.dCellAngle))
    Add([&] { return Formatted(L"block angle (%s)", Formatted(L"%.3lf", f.dCellAngle)); });
  if (On(bCheckCellMaxSize)) {
    if (f.iMaxSizeInElements == 0 && static_cast<long long>(e.iSizeBytes) > static_cast<long long>(f.iMaxSize) * 1024)
      Add([&] { return Formatted(L"block size(%d bytes)", e.iSizeBytes); });
    else if (f.iMaxSizeInElements != 0 && e.iElementCount > f.iMaxSize)
      Add([&] { return Formatted(L"block size(%d elements)", e.iElementCount); });
  }
  return !(e.iCellType == kExternalReferenceCellType && xrefStrict == 0);
}

void Comparison::LinearChecks() {
  if (E.elm.iType != 36) return;
  const auto& e = E.elm.linear;
  const auto& f = F.elm.linear;
  if (On(bCheckMlineStyle) && !SameName(e.cMlineStyleNameA, f.cMlineStyleNameA))
    Add([&] { return Formatted(L"multiline style (%s)", TextOf(f.cMlineStyleNameA)); });
  if (On(bCheckMlineScale) && !Near(std::fabs(scale_ * f.dMlineScale), std::fabs(e.dMlineScale)))
    Add([&] { return Formatted(L"multiline scale (%f)", f.dMlineScale); });
  if (On(bCheckMlineJustification) && e.iMlineJustification != f.iMlineJustification)
    Add([&] { return Formatted(L"multiline justification (%s)", MlineJustificationName(f.iMlineJustification)); });
}

void Comparison::DrawingAnnotation() {
  const bool follow = DrawingScale().followAnnotationScale;
  const bool annotative = E.elm.bIsAnnotative != 0;
  if (follow && annotative && scaleList_) {
    const std::vector<double> carried = ParseNumberList(TextOf(E.elm.cAnnoScale));
    std::vector<double> missing;
    for (double wanted : ParseNumberList(scaleList_)) {
      bool present = false;
      for (double have : carried) present = present || have == wanted;
      if (!present) missing.push_back(wanted);
    }
    if (!missing.empty())
      Add([&] {
        CString text = L"Missing anno. scales :";
        for (std::size_t i = 0; i < missing.size(); ++i) text += Formatted(i ? L", %f" : L"%f", missing[i]);
        return text;
      });
  } else if (follow && !annotative) {
    Add([] { return CString(L"Drawing scale is annotative, object is not."); });
  } else if (!follow && annotative) {
    Add([] { return CString(L"Object is annotative, drawing scale is not."); });
  }
}

void Comparison::TextChecks() {
  const auto& e = E.elm.text;
  const auto& f = F.elm.text;
  // A text given the feature's font has the style made for it from the feature's style.
  const auto isFeatureStyle = [&](std::wstring_view style) {
    if (SameName(style, Trimmed(TextViewOf(f.cTextStyleNameA)))) return true;
    if (!On(bCheckFont) || e.bIsTextNode) return false;
    const CString fontStyle = FontStyleName(TextOf(f.cTextStyleNameA).Trim(), TextOf(f.cFontNameA).Trim());
    return SameName(style, std::wstring_view(fontStyle.GetString(), fontStyle.GetLength()));
  };
  if (On(bCheckTextStyle) && !isFeatureStyle(Trimmed(TextViewOf(e.cTextStyleNameA))) &&
      !PatternMatch(bRangeTextStyle, feature_.cTextStyleRangeA, e.cTextStyleNameA))
    Add([&] { return Formatted(L"text style (%s)", TextOf(f.cTextStyleNameA)); });
  if (On(bCheckFont) && !SameName(Trimmed(TextViewOf(e.cFontNameA)), Trimmed(TextViewOf(f.cFontNameA))) &&
      !PatternMatch(bRangeFont, feature_.cFontRangeA, e.cFontNameA))
    Add([&] { return Formatted(L"font (%s)", TextOf(f.cFontNameA)); });
  if (On(bCheckTextHeight)) {
    const double expected = f.dFontSizeY * (f.iNoDrawingScale ? 1.0 : scale_);
    if (!Near(expected, 0) && !Near(e.dFontSizeY, 0)) {
      if (DrawingScale().followAnnotationScale && f.iNoDrawingScale == 0) {
        if (!Near(expected, e.dFontSizeY))
          Add([&] { return Formatted(L"text height (%s)", Formatted(L"%.*lf", 5, std::fabs(f.dFontSizeY))); });
      } else {
        bool match = false;
        CString valueText;
        if (scaleList_) {
          match = ScaledMatch(f.dFontSizeY, e.dFontSizeY);
          if (!match && wantTexts_) valueText = Formatted(L"%.3lf", f.dFontSizeY);
        } else {
          const double found = E.elm.bIsAnnotative ? e.dFontSizeY / AcadGfxGetAnnotationScaleFactor() : e.dFontSizeY;
          match = Near(expected, found);
          if (!match && wantTexts_) valueText = Formatted(L"%.*lf", 5, std::fabs(expected));
        }
        if (!match && Range(bRangeTextHeight))
          match = MatchesRangeListWithScaleFactors(e.dFontSizeY / scale_, feature_.cTextHeightRangeA, scaleList_, tolerance_);
        if (!match) Add([&] { return Formatted(L"text height (%s)", valueText); });
      }
    }
  }
  if (f.iNoDrawingScale) return;
  DrawingAnnotation();
}

void Comparison::DimensionChecks(bool skipDimScale, bool drawingAnnotation) {
  const auto& e = E.elm.dim;
  const auto& f = F.elm.dim;
  if (On(bCheckDimStyle) && !SameName(e.cDimStyleNameA, f.cDimStyleNameA) &&
      !PatternMatch(bRangeDimStyle, feature_.cDimStyleRangeA, e.cDimStyleNameA))
    Add([&] { return Formatted(L"dimension style (%s)", TextOf(f.cDimStyleNameA)); });
  const auto& ee = e.data.extension;
  const auto& fe = f.data.extension;
  if (On(bCheckExtColour) && ee.uiColour != fe.uiColour)
    Add([&] { return Formatted(L"dimension extension line colour (%d)", static_cast<int>(fe.uiColour)); });
  if (On(bCheckExtWeight) && ee.uiWeight != fe.uiWeight)
    Add([&] { return Formatted(L"dimension extension line weight (%d)", static_cast<int>(fe.uiWeight)); });
  if (On(bCheckExtOffset) && !ExpectedOffsetMatches(fe.dOffset, ee.dOffset))
    Add([&] { return Formatted(L"dimension extension line offset (%f)", fe.dOffset); });
  if (On(bCheckExtExtension) && !ExpectedOffsetMatches(fe.dExtension, ee.dExtension))
    Add([&] { return Formatted(L"dimension extension extent (%f)", fe.dExtension); });
  const auto& et = e.data.text;
  const auto& ft = f.data.text;
  if (On(bCheckDimTextMargin) && !ExpectedOffsetMatches(ft.dMargin, et.dMargin))
    Add([&] { return Formatted(L"dimension text offset (%f)", ft.dMargin); });
  if (On(bCheckDimTextColour) && et.uiColour != ft.uiColour)
    Add([&] { return Formatted(L"dimension text colour (%d)", static_cast<int>(ft.uiColour)); });
  if (On(bCheckDimTextHeight) && !NearMaster(et.dHeight, ft.dHeight))
    Add([&] { return Formatted(L"dimension text height (%s)", Formatted(L"%.3lf", ft.dHeight)); });
  if (On(bCheckDimTextOrientation) && et.iOrientation != ft.iOrientation)
    Add([&] { return Formatted(L"dimension text orientation (%d)", ft.iOrientation); });
  if (On(bCheckDimFont) && !SameName(et.cFontNameA, ft.cFontNameA) &&
      !PatternMatch(bRangeDimFont, feature_.cDimFontRangeA, et.cFontNameA))
    Add([&] { return Formatted(L"dimension font (%s)", TextOf(ft.cFontNameA)); });
  if (!skipDimScale && E.elm.bIsAnnotative == 0) {
    const double s = e.data.scale;
    bool checked = true, match = true;
    if (f.iNoDrawingScale) match = NearMaster(s, 1.0);
    else if (scaleList_) match = ScaledMatch(1.0, s);
    else if (!DrawingScale().enabled) checked = false;
    else match = NearMaster(s, scale_);
    if (checked && !match)
      Add([&] { return Formatted(L"Entity scale : %.3lf Drawing scale %.3lf", s, f.iNoDrawingScale ? 1.0 : scale_); });
  }
  if (drawingAnnotation) {
    DrawingAnnotation();
  } else {
    CString text;
    if (!CompareAnnotationScales(E, F, &text)) Add([&] { return text; });
  }
}

void Comparison::OverallScale(double found, const wchar_t* kind) {
  if (!DrawingScale().enabled) return;
  if (scaleList_) {
    if (!ScaledMatch(1.0, std::fabs(found))) Add([&] { return Formatted(L"%s scale (%s)", kind, scaleList_); });
  } else if (!NearMagnitude(scale_, found)) {
    Add([&] { return Formatted(L"%s scale (%f)", kind, scale_); });
  }
}

void Comparison::MultileaderChecks() {
  const auto& e = E.elm.mleader;
  const auto& f = F.elm.mleader;
  if (On(bCheckMleaderStyle) && !SameName(e.cStyleNameA, f.cStyleNameA) &&
      !PatternMatch(bRangeMleaderStyle, feature_.cMleaderStyleRangeA, e.cStyleNameA))
    Add([&] { return Formatted(L"mleader style (%s)", TextOf(f.cStyleNameA)); });
  if (On(bCheckMleaderLeaderType) && e.iLeaderType != f.iLeaderType)
    Add([&] { return Formatted(L"mleader type (%s)", MLeaderLineTypeName(f.iLeaderType)); });
  if (On(bCheckMleaderLeaderColour) && e.iLeaderColour != f.iLeaderColour)
    Add([&] { return Formatted(L"multileader line colour (%d)", f.iLeaderColour); });
  if (On(bCheckMleaderLineweight) && e.iLeaderLineweight != f.iLeaderLineweight)
    Add([&] { return Formatted(L"multileader line weight (%d)", f.iLeaderLineweight); });
  if (On(bCheckMleaderLineType) && !SameName(e.cLeaderLineTypeA, f.cLeaderLineTypeA))
    Add([&] { return Formatted(L"multileader line type (%s)", TextOf(f.cLeaderLineTypeA)); });
  if (On(bCheckMleaderArrow) && !SameName(e.cArrowNameA, f.cArrowNameA))
    Add([&] { return Formatted(L"multileader arrow head type (%s)", TextOf(f.cArrowNameA)); });
  if (On(bCheckMleaderArrowSize) && !NearMagnitude(f.dArrowSize, e.dArrowSize))
    Add([&] { return Formatted(L"mleader arrow size (%f)", f.dArrowSize); });
  if (On(bCheckMleaderHorizLanding) && e.iHorizLanding != f.iHorizLanding)
    Add([&] { return Formatted(L"mleader horizontal lending (%s)", OnOffWord(f.iHorizLanding)); });
  if (On(bCheckMleaderLandingDistance) && !NearMagnitude(f.dLandingDistance, e.dLandingDistance))
    Add([&] { return Formatted(L"mleader landing distance (%f)", f.dLandingDistance); });
  if (On(bCheckMleaderTextStyle) && !SameName(e.cTextStyleNameA, f.cTextStyleNameA))
    Add([&] { return Formatted(L"mleader text style (%s)", TextOf(f.cTextStyleNameA)); });
  if (On(bCheckMleaderTextJustify) && e.iTextJustify != f.iTextJustify)
    Add([&] { return Formatted(L"mleader text alignment (%s)", TextAlignmentName(f.iTextJustify)); });
  if (On(bCheckMleaderAttachType) && e.iAttachType != f.iAttachType)
    Add([&] { return Formatted(L"mleader text attachment type (%s)", TextAttachmentTypeName(f.iAttachType)); });
  if (On(bCheckMleaderLeftAttach) && e.iLeftAttach != f.iLeftAttach)
    Add([&] { return Formatted(L"mleader left(top) attachment type (%s)", TextAttachmentName(f.iLeftAttach)); });
  if (On(bCheckMleaderRightAttach) && e.iRightAttach != f.iRightAttach)
    Add([&] { return Formatted(L"mleader right(bottom) attachment type (%s)", TextAttachmentName(f.iRightAttach)); });
  if (On(bCheckMleaderTextWidth) && !NearMagnitude(scale_ * f.dTextWidth, e.dTextWidth))
    Add([&] { return Formatted(L"mleader text width (%f)", f.dTextWidth); });
  if (On(bCheckMleaderTextHeight) && !NearMagnitude(f.dTextHeight, e.dTextHeight))
    Add([&] { return Formatted(L"mleader text height (%f)", f.dTextHeight); });
  if (On(bCheckMleaderTextRotation) && !NearMagnitude(f.dTextRotation, e.dTextRotation))
    Add([&] { return Formatted(L"mleader text angle (%f)", f.dTextRotation); });
  if (On(bCheckMleaderLineSpacingDist) && !NearMagnitude(f.dLineSpacingDist, e.dLineSpacingDist))
    Add([&] { return Formatted(L"mleader text line space distance (%f)", f.dLineSpacingDist); });
  if (On(bCheckMleaderLineSpacingFactor) && !NearMagnitude(f.dLineSpacingFactor, e.dLineSpacingFactor))
    Add([&] { return Formatted(L"mleader text line space factor (%f)", f.dLineSpacingFactor); });
  if (On(bCheckMleaderLandingGap) && e.iAttachType == 0 && !NearMagnitude(f.dLandingGap, e.dLandingGap))
    Add([&] { return Formatted(L"mleader text landing distance (%f)", f.dLandingGap); });
  if (On(bCheckMleaderBackgroundMask) && e.iBackgroundMask != f.iBackgroundMask)
    Add([&] { return Formatted(L"mleader text background mask (%s)", OnOffWord(f.iBackgroundMask)); });
  if (On(bCheckMleaderTextFrame) && e.iTextFrame != f.iTextFrame)
    Add([&] { return Formatted(L"mleader text frame (%s)", OnOffWord(f.iTextFrame)); });
  if (On(bCheckMleaderLineSpacingStyle) && e.iLineSpacingStyle != f.iLineSpacingStyle)
    Add([&] {
      return Formatted(L"mleader text line space style (%s)", f.iLineSpacingStyle == 0 ? L"At least" : L"Exactly");
    });
  OverallScale(e.dScale, L"mleader");
}

void Comparison::SingleLeaderChecks() {
  const auto& e = E.elm.leader;
  const auto& f = F.elm.leader;
  if (On(bCheckLeaderDimStyle) && !SameName(e.cDimStyleNameA, f.cDimStyleNameA) &&
      !PatternMatch(bRangeLeaderDimStyle, feature_.cLeaderDimStyleRangeA, e.cDimStyleNameA))
    Add([&] { return Formatted(L"dimension style (%s)", TextOf(f.cDimStyleNameA)); });
  if (On(bCheckLeaderType) && e.iType != f.iType)
    Add([&] { return Formatted(L"leader type (%s)", LeaderTypeName(f.iType)); });
  if (On(bCheckLeaderArrowType) && e.iArrowType != f.iArrowType)
    Add([&] { return Formatted(L"leader arrow type (%s)", ArrowBlockName(f.iArrowType)); });
  if (On(bCheckLeaderArrowSize) && !NearMagnitude(f.dArrowSize, e.dArrowSize))
    Add([&] { return Formatted(L"leader arrow size (%f)", f.dArrowSize); });
  if (On(bCheckLeaderLineweight) && e.ulDimLineweight != f.ulDimLineweight)
    Add([&] { return Formatted(L"dimension extension line weight (%d)", static_cast<int>(f.ulDimLineweight)); });
  if (On(bCheckLeaderLineColour) && e.ulDimLineColor != f.ulDimLineColor)
    Add([&] { return Formatted(L"dimension extension line colour (%d)", static_cast<int>(f.ulDimLineColor)); });
  if (On(bCheckLeaderTextOffset) && !NearMagnitude(f.dTxtOffset, e.dTxtOffset))
    Add([&] { return Formatted(L"leader text offset (%f)", f.dTxtOffset); });
  if (On(bCheckLeaderTextPosition) && e.iTxtPosition != f.iTxtPosition)
    Add([&] { return Formatted(L"leader text position (%s)", DimTextPositionName(f.iTxtPosition)); });
  if (On(bCheckLeaderTextSize) && !NearMagnitude(ProcessDrawingScale().currentScale * f.dTxtSize, e.dTxtSize))
    Add([&] { return Formatted(L"leader text size (%f)", f.dTxtSize); });
  OverallScale(e.dScale, L"leader");
}

void Comparison::LeaderChecks() {
  const int expectedType = F.elm.iType;
  if ((expectedType != 72 && expectedType != 47) || E.elm.iType != expectedType) {
    Fail();
    return;
  }
  if (expectedType == 72) MultileaderChecks();
  else SingleLeaderChecks();
}

void Comparison::HatchChecks() {
  const auto& e = E.elm.hatch;
  const auto& f = F.elm.hatch;
  const auto scaledNear = [&](double expected, double actual) {
    return Near(std::fabs(scale_ * expected), std::fabs(actual));
  };
  if (On(bCheckHatchType) && e.iType != f.iType)
    Add([&] { return Formatted(L"hatch type (%s)", HatchTypeName(f.iType)); });
  if (On(bCheckHatchPattern) && !SameName(e.cPatternNameA, f.cPatternNameA))
    Add([&] { return Formatted(L"hatch type (%s)", TextOf(f.cPatternNameA)); });
  if (On(bCheckHatchAngle) && !Near(std::fabs(f.dAngle), std::fabs(e.dAngle)))
    Add([&] { return Formatted(L"hatch angle (%f)", f.dAngle); });
  if (On(bCheckHatchScale)) {
    const bool match = (scaleList_ && ScaledMatch(1.0, std::fabs(e.dScale))) || scaledNear(f.dScale, e.dScale);
    if (!match) {
      if (scaleList_) Add([&] { return Formatted(L"hatch scale (%s)", scaleList_); });
      else Add([&] { return Formatted(L"hatch scale (%f)", scale_); });
    }
  }
  if (On(bCheckHatchSpacing) && !scaledNear(f.dSpacing, e.dSpacing))
    Add([&] { return Formatted(L"hatch spacing (%f)", f.dSpacing); });
  const int expectedDouble = feature_.Check(bCheckHatchDouble);
  if (expectedDouble != 0 && e.iDouble == 0) Add([&] { return Formatted(L"hatch double (%d)", expectedDouble); });
}

int Comparison::Finish(CString* differences) const {
  if (!failed_) return 1;
  if (differences) {
    for (std::size_t i = 0; i < texts_.size(); ++i) {
      if (i) *differences += L", ";
      *differences += texts_[i];
    }
  }
  return 0;
}

}  // namespace

int Symbology::CompareWithFeature(const FeatureSymbology* feature, double scale, const wchar_t* scaleList,
                                  CString* differences, int useRanges, int skipDimScale,
                                  const DrawingScaleFacts* state, int drawingAnnotation) const {
  if (differences) differences->Empty();
  if (!feature || feature->iElementClass == FEATURETYPE_COMMAND || feature->iElementClass == FEATURETYPE_SEPARATOR)
    return 0;
  Comparison comparison(*this, *feature, scale, scaleList, differences != nullptr, useRanges != 0, state);
  if (!FeatureAcceptsElementType(*feature, record.elm.iType)) {
    comparison.Unsupported();
    return comparison.Finish(differences);
  }
  comparison.CommonChecks();
  switch (feature->iElementClass) {
    case FEATURETYPE_CELL:
      if (!comparison.BlockChecks(xrefStrict)) return 1;
      break;
    case FEATURETYPE_LINEAR: comparison.LinearChecks(); break;
    case FEATURETYPE_TEXT: comparison.TextChecks(); break;
    case FEATURETYPE_DIMENSION: comparison.DimensionChecks(skipDimScale != 0, drawingAnnotation != 0); break;
    case FEATURETYPE_LEADER: comparison.LeaderChecks(); break;
    case FEATURETYPE_HATCH: comparison.HatchChecks(); break;
    default: break;
  }
  return comparison.Finish(differences);
}

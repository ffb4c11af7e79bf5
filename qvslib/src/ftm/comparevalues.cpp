/*
 * Answers the small yes-or-no questions that comparing an element with a feature raises, and turns
 * stored numbers into display names. The public functions keep no state and do not call each
 * other, so their order does not matter. The name functions share NameAt, which takes the number
 * as a position in the caller's word list.
 */
#include "qvslib/src/ftm/comparevalues.h"

#include <cmath>
#include <cwchar>
#include <initializer_list>

#include "qvslib/src/ftm/elementclass.h"

namespace {

// Positions count from 0; a number outside the list gives the empty text. The order of a caller's
// list is what gives the numbers their meaning, so a name put in the middle would rename every
// later value.
CString NameAt(int value, std::initializer_list<const wchar_t*> names) {
  if (value < 0 || value >= static_cast<int>(names.size())) return {};
  return names.begin()[value];
}

// The leading number of text as wcstod reads it (0 when there is none).
double LeadingNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

}  // namespace

bool FeatureAcceptsElementType(const FeatureSymbology& feature, int rawType) {
  return feature.iElementClass == FEATURETYPE_ALL || feature.AcceptsType(rawType);
}

// For "1-3,7" the value 2 lies in the first token and 7 equals the second, while 5 fails both.
// Empty tokens are skipped, so an empty text matches nothing, and neither does a range written
// high to low such as "5-3".
bool ValueInNumericRanges(double value, const CString& rangeText) {
  int start = 0;
  while (start <= rangeText.GetLength()) {
    int end = rangeText.Find(L',', start);
    if (end < 0) end = rangeText.GetLength();
    const CString token = rangeText.Mid(start, end - start);
    start = end + 1;
    if (token.IsEmpty()) continue;
    const int dash = token.Find(L'-');
    // A dash at position 0 is a sign, so "-4" is compared as one number instead of being split.
    if (dash < 0 || dash == 0) {
      if (LeadingNumber(token) == value) return true;
      continue;
    }
    if (value >= LeadingNumber(token.Left(dash)) && value <= LeadingNumber(token.Mid(dash + 1))) return true;
  }
  return false;
}

bool ExpectedOffsetMatches(double expected, double actual) {
  // fabs keeps the tolerance from going negative, which no difference could meet. An expected 1000
  // allows about 1e-12; an expected 0 allows only an exact 0.
  const double threshold = std::fabs(expected) / static_cast<double>(1e15f);
  return std::fabs(expected - actual) <= threshold;
}

bool CompareAnnotationScales(const SymbologyRecord& element, const SymbologyRecord& feature, CString* text) {
  CString difference;
  const bool elementAnnotative = element.elm.bIsAnnotative != 0;
  const bool featureAnnotative = feature.elm.bIsAnnotative != 0;
  // Scales count only when both sides are annotative; two non-annotative sides match whatever
  // their scale texts hold.
  if (elementAnnotative != featureAnnotative)
    difference = L"One object is annotative, the other one is not.";
  else if (elementAnnotative && TextOf(element.elm.cAnnoScale).CompareNoCase(TextOf(feature.elm.cAnnoScale)) != 0)
    difference = L"Annotative scale error : mismatch in scales.";
  if (text) *text = difference;
  return difference.IsEmpty();
}

CString DimTextPositionName(int value) { return NameAt(value, {L"Centered", L"Above", L"Outside", L"JIS"}); }
CString LeaderTypeName(int value) {
  return NameAt(value, {L"Line with no arrow", L"Spline with no arrow", L"Line with arrow", L"Spline with arrow"});
}
CString MLeaderLineTypeName(int value) { return NameAt(value, {L"None", L"Straight", L"Spline"}); }
CString TextAlignmentName(int value) {
  return NameAt(value, {L"left alignment", L"center alignment", L"right alignment"});
}
CString TextDirectionName(int value) { return NameAt(value, {L"left to right", L"top to bottom", L"ByStyle"}); }
CString TextAttachmentTypeName(int value) { return NameAt(value, {L"Horizontal", L"Vertical"}); }
CString TextAttachmentName(int value) {
  return NameAt(value, {L"Top of top line", L"Middle of top line", L"Middle of text", L"Middle of bottom line",
                        L"Bottom of bottom line", L"Underline bottom line", L"Underline top line",
                        L"Bottom ot top line", L"Underline all text", L"Center", L"Overline and center"});
}
CString HatchTypeName(int value) { return NameAt(value, {L"User Defined", L"Predefined", L"Custom"}); }
CString MlineJustificationName(int value) { return NameAt(value, {L"Top", L"Zero", L"Bottom"}); }

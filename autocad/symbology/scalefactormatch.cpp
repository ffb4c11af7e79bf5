/*
 * Tests a value against text lists of factors, values and ranges, and turns a line space into a
 * spacing factor. The list tests run through AnyItem, which splits the text and stops at the first
 * item that succeeds, so an unreadable item fails alone and not the whole list.
 */
#include "autocad/symbology/scalefactormatch.h"

#include <algorithm>
#include <string_view>

#include "kelnorlib/knmath.h"
#include "platform/win/numtext.h"

namespace {

constexpr double kMasterScale = 1000000.0;

bool IsSeparator(wchar_t c) { return c == L' ' || c == L',' || c == L'\t'; }

// Calls visit(item) for each blank- or comma-separated item of the text, until it answers true.
template <class Visit>
bool AnyItem(const wchar_t* text, Visit visit) {
  if (!text) return false;
  const wchar_t* p = text;
  while (*p) {
    while (*p && IsSeparator(*p)) ++p;
    const wchar_t* start = p;
    while (*p && !IsSeparator(*p)) ++p;
    // After trailing separators start equals p, so no empty item is visited.
    if (p > start && visit(std::wstring_view(start, static_cast<std::size_t>(p - start)))) return true;
  }
  return false;
}

// A text of separators alone still counts as a list, and as it has no items, nothing matches it.
bool HasItems(const wchar_t* text) { return text && *text; }

}  // namespace

bool MatchesWithScaleFactors(double value, double target, const wchar_t* scaleList, double tolerance, double scale) {
  if (!HasItems(scaleList))
    return knMath_compareDoublesAsMasterW(value, target, tolerance, nullptr, nullptr, scale) != 0;
  return AnyItem(scaleList, [&](std::wstring_view item) {
    const auto factor = nw::parseDouble(item);
    return factor && knMath_compareDoublesAsMasterW(value * *factor, target, tolerance, nullptr, nullptr, scale) != 0;
  });
}

bool MatchesRangeList(double value, const wchar_t* rangeList, double tolerance) {
  return AnyItem(rangeList, [&](std::wstring_view item) {
    // A dash after the first character separates the two ends of a range.
    const std::size_t dash = item.find(L'-', 1);
    // Searching from the second character keeps a leading minus sign: -5--2 splits into -5 and -2,
    // while -5 is a single value. Ranges are compared without tolerance, and one with its ends
    // reversed matches nothing.
    if (dash != std::wstring_view::npos) {
      const auto low = nw::parseDouble(item.substr(0, dash));
      const auto high = nw::parseDouble(item.substr(dash + 1));
      return low && high && value >= *low && value <= *high;
    }
    const auto single = nw::parseDouble(item);
    return single && knMath_compareDoublesAsMasterW(value, *single, tolerance, nullptr, nullptr, kMasterScale) != 0;
  });
}

bool MatchesRangeListWithScaleFactors(double value, const wchar_t* rangeList, const wchar_t* scaleList,
                                      double tolerance) {
  if (!HasItems(scaleList)) return MatchesRangeList(value, rangeList, tolerance);
  return AnyItem(scaleList, [&](std::wstring_view item) {
    const auto factor = nw::parseDouble(item);
    // Zero is passed over because the value is divided by the factor: 50 with factor 10 is looked
    // up as 5.
    return factor && *factor != 0 && MatchesRangeList(value / *factor, rangeList, tolerance);
  });
}

double LineSpaceToSpacingFactor(double lineSpace, double height) {
  // The negated test also catches NaN. Line space 1 and height 3 give 4 / 5 = 0.8; line space 30
  // gives 33 / 5 = 6.6, held to 4.
  if (!(height > 0)) height = 1.0;
  return std::clamp((lineSpace + height) / (height * 5.0 / 3.0), 0.25, 4.0);
}

// Number tests of the symbology comparison that allow several drawing scales or ranges of
// values, and the multiline-text line spacing factor of a line space.
//
// A scale list is a text of factors separated by blanks or commas; a range list a text of items
// separated by blanks or commas, each a value or a range "a-b" (both ends included). Items that
// are not numbers are skipped. "≈M" is knMath_compareDoublesAsMasterW of the utility library
// (value and master within the tolerance in percent of the master, after multiplying by scale).
#pragma once

// Without a list (null or empty): value ≈M target with the given scale; with one: true when
// value × some factor of the list ≈M target.
bool MatchesWithScaleFactors(double value, double target, const wchar_t* scaleList, double tolerance, double scale);
// True when the value lies in a range of the list or ≈M (scale 1,000,000) a listed value.
bool MatchesRangeList(double value, const wchar_t* rangeList, double tolerance);
// Without a scale list MatchesRangeList(value); with one, true when MatchesRangeList(value ÷
// factor) holds for some factor of the list.
bool MatchesRangeListWithScaleFactors(double value, const wchar_t* rangeList, const wchar_t* scaleList,
                                      double tolerance);
// (lineSpace + height) ÷ (height × 5/3), kept within 0.25 … 4.0; a height not above 0 counts
// as 1.
double LineSpaceToSpacingFactor(double lineSpace, double height);

// Value tests and display names that the comparison of an element with a feature is built from.
//
// ValueInNumericRanges reads the whole range text, whatever its length. ExpectedOffsetMatches
// compares extension offsets, extents and text margins by magnitude, so a negative expected
// value can match too.
#pragma once

#include "qvslib/src/ftm/featuresymbology.h"

// True when the feature's class is All or it accepts the raw type.
bool FeatureAcceptsElementType(const FeatureSymbology& feature, int rawType);
// "a", "a-b" (both included) and "-a" (a negative number) tokens separated by ",".
bool ValueInNumericRanges(double value, const CString& rangeText);
// |expected - actual| ≤ |expected| / 10^15 (10^15 in single precision).
bool ExpectedOffsetMatches(double expected, double actual);
// "One object is annotative, the other one is not." or "Annotative scale error : mismatch in
// scales." and false; else true with an empty text. `text` may be null.
bool CompareAnnotationScales(const SymbologyRecord& element, const SymbologyRecord& feature, CString* text);

// Display names; the empty text for a value outside the table.
CString DimTextPositionName(int value);
CString LeaderTypeName(int value);
CString MLeaderLineTypeName(int value);
CString TextAlignmentName(int value);
CString TextDirectionName(int value);
// A multileader's text attachment type: 0 "Horizontal", 1 "Vertical".
CString TextAttachmentTypeName(int value);
CString TextAttachmentName(int value);
CString HatchTypeName(int value);
CString MlineJustificationName(int value);

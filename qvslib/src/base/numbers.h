// Number helpers of the plug-in: parsing and formatting, rounding, and comparing numbers at a
// number of significant digits.
//
// Parsing follows boost::lexical_cast on the trimmed text in the "C" locale (no thousands
// separators, '.' as decimal point, "inf" and "nan" accepted for doubles); formatting is
// printf's, locale-free. No function reports an error.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

// The trimmed text as a 32-bit integer: true and *value set, or false and *value = 0.
// `value` may be null.
bool ParseInt(CString text, int* value);
// The trimmed text as a double: true and *value set, or false and *value = 0. `value` may be
// null.
bool ParseDouble(CString text, double* value);
// "%d".
CString IntToString(int value);
// True when the trimmed text is a finite double (and not negative when `nonNegative`).
bool IsNumberText(CString text, bool nonNegative);
// The pieces of a ","-separated list that parse as doubles, in order; the others are skipped.
std::vector<double> ParseNumberList(CString text);
// floor(x * 10^digits + 0.5) / 10^digits.
double RoundToDecimals(double x, int digits);
// x cut to `digits` decimals (floor), so that a figure shown never claims more than x; x within
// a millionth of a step below a step (a ratio of counts times 100, such as 0.29 * 100) is that step.
double RoundDownToDecimals(double x, int digits);
// Splits x, written "%.*e" at `precision` (0 to 100), into its mantissa without trailing zeros
// and its exponent; infinities and NaN give the value itself and exponent 0. Returns 0.
int SplitMantissaExponent(double x, int precision, double& mantissa, int& exponent);
// True when a and b agree in digits + 3 significant digits (mantissa and exponent); false when
// either is NaN.
bool AreNumbersEqualAtPrecision(double a, double b, int digits);
// Decimals left after writing x with digits + 1 decimals and dropping trailing zeros.
int CountSignificantDecimals(double x, int digits);

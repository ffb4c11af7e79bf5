// Locale-free number formatting and parsing.
//
// Value texts written by the system ("%f", "%.5f", "%g", DXF reals) are stored data and often
// part of checksums, so they never depend on the process locale: '.' is the decimal point and
// the results equal what printf gives in the "C" locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nw {

// printf-style formatting of one double: conversion is one of 'f', 'e', 'E', 'g', 'G';
// precision < 0 means printf's default (6).
std::string formatDouble(double value, char conversion = 'f', int precision = -1);
std::wstring formatDoubleW(double value, char conversion = 'f', int precision = -1);

// Shortest text that reads back as the same double (round-trip), e.g. "0.1", "1e+300".
std::string formatDoubleShortest(double value);

// printf's "%*.*f" of the value (blank-padded to `width`) when its text reads back as the same
// double; else the fewest decimals that do, so a written number never stands for another value
// (0.0001234 with 6 decimals is "0.0001234", not "0.000123"). Never an exponent.
std::string formatDoubleExact(double value, int precision, int width = 0);

// Whole-text parses; leading and trailing blanks are allowed, anything else fails.
std::optional<double> parseDouble(std::string_view text);
std::optional<double> parseDouble(std::wstring_view text);
// The same for a value typed or set, which "inf" and "nan" (taken by parseDouble) are not.
std::optional<double> parseFiniteDouble(std::wstring_view text);
std::optional<long long> parseInteger(std::string_view text);
std::optional<long long> parseInteger(std::wstring_view text);

}  // namespace nw

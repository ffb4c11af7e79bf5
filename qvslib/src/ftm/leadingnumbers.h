// C-style readers of the numbers at the start of a text, as the standards stores read database
// cells and cache values: blanks, then a sign and digits (a real also takes a fraction and an
// exponent). What follows the number is ignored; a text that starts with no number reads as 0.
// The "C" locale always applies: '.' is the decimal point.
#pragma once

#include <string_view>

int LeadingInt(std::wstring_view text);
double LeadingReal(std::wstring_view text);

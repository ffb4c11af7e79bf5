// KelnorLib's text primitives and tokenizer, on caller-owned zero-terminated buffers.
//
// Case folding is the "C" locale's: only a-z/A-Z change; comparisons fold to upper case.
// `A` texts are 8-bit (UTF-8 bytes, a byte above 0x7F is never a letter or digit), `W` texts
// wchar_t. Status results are 0 / 0x8000; comparisons give <0, 0, >0; tests give 1 / 0.
// Null arguments give the neutral result documented per function and change nothing.
// The tokenizer returns the number of characters it consumed; a caller walks a text by adding
// it to its position until it is 0. Output buffers must hold what the function documents.
#pragma once

#include <stdarg.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

// Comparisons.
int knString_cmpNoCaseNA(const char* a, const char* b, int count);
int knString_cmpNoCaseNW(const wchar_t* a, const wchar_t* b, int count);
int knString_cmpNoCaseA(const char* a, const char* b);
int knString_cmpNoCaseW(const wchar_t* a, const wchar_t* b);
int knString_cmpPrefixNoCaseA(const char* text, const char* prefix);
int knString_cmpSuffixNoCaseNA(const char* a, const char* b, int count);
int knString_cmpSuffixNoCase(const char* a, const char* b);
int knString_CompareLogicalNames(const char* list, const char* name, char separator, int caseSensitive);
int knString_CompareLogicalNames2(const char* list, const char* name, int split, char separator, int caseSensitive);

// Search.
char* knString_strNoCaseNA(const char* text, const char* pattern, int count);
wchar_t* knString_strNoCaseNW(const wchar_t* text, const wchar_t* pattern, int count);
char* knString_strNoCaseA(const char* text, const char* pattern);
wchar_t* knString_strNoCaseW(const wchar_t* text, const wchar_t* pattern);
char* knString_findSubString(const char* text, const char* set);

// Trims, copies, building.
void knString_TrimLeadingWhiteSpace(char* text);
void knString_TrimTrailingWhiteSpace(char* text);
int knString_copyNA(char* destination, const char* source, int count);
int knString_copyNW(wchar_t* destination, const wchar_t* source, int count);
int knStringCat_padWithChars(char* text, char fill, int count, int size);
int knString_catSizedV(char* destination, int count, const char* format, ...);
int knString_truncate(char* destination, const char* source, const char* suffix, int size);

// Counting and character classes.
int knString_countCharsA(const char* text, const char* separators);
int knString_countCharsW(const wchar_t* text, const wchar_t* separators);
int knString_isAlpha(const char* text, int all);
int knString_isAlphaNumeric(const char* text, int all);
int knString_isNumericExtA(const char* text, int all, int allowPoint, int allowMinus);
int knString_isNumericExtW(const wchar_t* text, int all, int allowPoint, int allowMinus);
int knString_isPrintable(const char* text, int all);

// Rewrites.
int knString_replace(char* destination, const char* source, const char* oldText, const char* newText, int size,
                     int caseSensitive);
int knString_replaceCharsA(char* destination, const char* source, const char* set, const char* replacement,
                           int dropControl);
int knString_replaceCharsW(wchar_t* destination, const wchar_t* source, const wchar_t* set,
                           const wchar_t* replacement, int dropControl);
int knString_spaceToUnderscoreA(char* text);
int knString_spaceToUnderscoreW(wchar_t* text);
int knString_symbolsToAlpha(char* destination, const char* source, int mode);
void FilterNonANSIWChar(wchar_t* text);
unsigned short knWChar_towlower(unsigned short c);

// Tokenizer.
int knString_getTokenSizedA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                            const char* separators, const char* stops, int limit);
int knString_getTokenSizedW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                            const wchar_t* remove, const wchar_t* separators, const wchar_t* stops, int limit);
int knString_getTokenA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                       const char* separators, const char* stops);
int knString_getTokenW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                       const wchar_t* remove, const wchar_t* separators, const wchar_t* stops);
int knString_getTokenSizedExtA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                               const char* separators, const char* stops, const char* quotes, int limit);
int knString_getTokenSizedExtW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                               const wchar_t* remove, const wchar_t* separators, const wchar_t* stops,
                               const wchar_t* quotes, int limit);
int knString_getTokenExtA(char* out, const char* text, const char* skip, const char* trim, const char* remove,
                          const char* separators, const char* stops, const char* quotes);
int knString_getTokenExtW(wchar_t* out, const wchar_t* text, const wchar_t* skip, const wchar_t* trim,
                          const wchar_t* remove, const wchar_t* separators, const wchar_t* stops,
                          const wchar_t* quotes);

#ifdef __cplusplus
}
#endif

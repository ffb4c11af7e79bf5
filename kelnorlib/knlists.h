// KelnorLib's separator lists, bit masks and number/range lists in caller buffers.
//
// A list is a text whose entries the library's tokenizer cuts at a separator set (an optional
// quote set protects separators). A bit mask is a byte buffer; integer v lives in bit
// v - offset. Compact integer texts look like «1,3-5». Status results are 0 / 0x8000, tests 1 / 0.
// Bounds: normalising an integer list accepts at most 1,048,576 values between its minimum and
// maximum and fails with 0x8000 above that (the text is left as it was); a range in a mask text
// sets only the bits the mask holds, however wide the range is written («1-2000000000»).
// REQUIRES: buffers that are appended to or rewritten hold the result (lists of 1,024
// characters for the wide mask text; decimal range lists of 512 characters).
#pragma once

#include <stdarg.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

int knString_buildBitMaskFromStringA(unsigned char* mask, const char* text, int size, int offset);
int knString_buildBitMaskFromStringW(unsigned char* mask, const wchar_t* text, int size, int offset);
int knString_buildStringFromBitMaskA(char* out, const unsigned char* mask, int size, int offset);
int knString_buildStringFromBitMaskW(wchar_t* out, const unsigned char* mask, int size, int offset);
int knStringFixed_listFormatNumericRangeA(char* text, int minimum, int maximum);
int knStringFixed_listFormatNumericRangeW(wchar_t* text, int minimum, int maximum);

char* knString_listGetEntryA(const char* list, const char* separators, const char* quotes, int index);
wchar_t* knString_listGetEntryW(const wchar_t* list, const wchar_t* separators, const wchar_t* quotes, int index);
int knString_listGetSize(const char* list, const char* separators, const char* quotes);
int knString_listIsMemberExt(const char* list, const char* item, const char* separators, const char* trim,
                             const char* quotes, int ignoreCase);
int knString_listIsMemberA(const char* list, const char* item, const char* separators, const char* trim,
                           int ignoreCase);
int knString_listIsMemberW(const wchar_t* list, const wchar_t* item, const wchar_t* separators,
                           const wchar_t* trim, int ignoreCase);
int knString_listsAreSame(const char* first, const char* second, const char* separators, const char* trim,
                          int ignoreCase, int anyOrder);

int knStringFixed_listAppendExtVA(char* list, const char* separator, int capitalise, const char* format, va_list args);
int knStringFixed_listAppendExtA(char* list, const char* separator, int capitalise, const char* format, ...);
int knStringFixed_listAppendA(char* list, const char* format, ...);
int knStringFixed_listAppendExtVW(wchar_t* list, const wchar_t* separator, int capitalise, const wchar_t* format,
                                  va_list args);
int knStringFixed_listAppendExtW(wchar_t* list, const wchar_t* separator, int capitalise, const wchar_t* format, ...);
int knStringFixed_listAppendW(wchar_t* list, const wchar_t* format, ...);
int knStringFixed_listTruncateBySeparatorExtA(char* list, const char* suffix, char separator, int maximum,
                                              const char* quotes);
int knStringFixed_listTruncateBySeparatorExtW(wchar_t* list, const wchar_t* suffix, wchar_t separator, int maximum,
                                              const wchar_t* quotes);
int knStringFixed_listTruncateBySeparatorA(char* list, char separator, int maximum);
int knStringFixed_listTruncateBySeparatorW(wchar_t* list, wchar_t separator, int maximum);

// Number and range lists.
int knString_isValidNumericRangeA(const char* text, int allowSingle, int* low, int* high, int* isRange);
int knString_isValidNumericRangeW(const wchar_t* text, int allowSingle, int* low, int* high, int* isRange);
int knStringAsList_isNumericRange(const char* text, int* hasSeparators);
int knStringAsList_matchStringInAlphaNumericRangeA(const char* list, const char* value, int level, const char* skip,
                                                   const char* trim, const char* remove, const char* separators,
                                                   const char* quotes, int* low, int* high, int* isRange,
                                                   int caseSensitive);
int knStringAsList_matchStringInAlphaNumericRangeW(const wchar_t* list, const wchar_t* value, int level,
                                                   const wchar_t* skip, const wchar_t* trim, const wchar_t* remove,
                                                   const wchar_t* separators, const wchar_t* quotes, int* low,
                                                   int* high, int* isRange, int caseSensitive);
int knStringAsList_findDoubleA(double value, const char* list, const char* separators, double tolerance);
int knStringAsList_findDoubleW(double value, const wchar_t* list, const wchar_t* separators, double tolerance);
int knStringFixed_listReadDoubleRangeA(const char* text, double* low, double* high);
int knStringFixed_listReadDoubleRangeW(const wchar_t* text, double* low, double* high);
int knStringFixed_listAddDoubleRangeA(char* list, double low, double high, int decimals);
int knStringFixed_listAddDoubleRangeW(wchar_t* list, double low, double high, int decimals);
int knStringFixed_listFormatDoubleRangeA(char* list, int decimals);
int knStringFixed_listFormatDoubleRangeW(wchar_t* list, int decimals);

#ifdef __cplusplus
}
#endif

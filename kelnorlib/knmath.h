// KelnorLib's checksums, text hash, numbers, bits, integer lists and times.
//
// knMath_calcCRC32 is zlib's CRC-32 (reflected 0xEDB88320), continued from a running value.
// knMath_calcSHA1 hashes each call's data as one complete SHA-1 message, starting from the
// standard initial value (reset flag) or from the caller's five-word digest, so a chained value
// depends on where the stream was cut; the value is stored in drawings and must not change.
// knMath_encodeStringA/W are the one 32-bit text hash of the system (W over UTF-16 code units).
// Status results are 0 / 0x8000; predicates 1 / 0.
// REQUIRES: knMath_calcSHA1 calls do not overlap (one thread at a time).
#pragma once

#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

uint32_t knMath_calcCRC32(uint32_t running, const void* data, uint32_t length);
int knMath_calcSHA1(uint32_t digest[5], const void* data, uint32_t length, int reset);
uint32_t knMath_encodeStringA(const char* text);
uint32_t knMath_encodeStringW(const wchar_t* text);

int knMath_compareDoubles(double a, double b, double tolerance);
int knMath_compareDoublesAsMasterA(double value, double master, double percent, char* difference,
                                   const char* unit, double scale);
int knMath_compareDoublesAsMasterW(double value, double master, double percent, wchar_t* difference,
                                   const wchar_t* unit, double scale);
int knMath_extractBitsFromByte(int value, int lowBit, int highBit);
int knMath_extractBitsFromLong(int32_t value, int lowBit, int highBit);
int knMath_sortPoints(double* points, int count, int type);
int knMath_trimDoubleAsStringA(char* text, int minimumDecimals);
int knMath_trimDoubleAsStringW(wchar_t* text, int minimumDecimals);
int knMath_convert64BitToStringA(char* out, int64_t value);
int knMisc_buildTimeString(char* out256, int month, int year);
const char* knMisc_getAsciiTimeA(void);
const wchar_t* knMisc_getAsciiTimeW(void);

int knMath_setBitMask(uint32_t bit, unsigned char* mask, int size, int mode);

int knMath_addIntToList(int** list, int value, int* count);
int knMath_isIntInList(const int* list, int count, int value);
int knMath_freeIntList(void** holder);

#ifdef __cplusplus
}
#endif

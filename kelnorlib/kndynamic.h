// KelnorLib's heap strings and buffers: texts that grow by appending, and blocks allocated with
// a fall-back to smaller sizes when memory is short.
//
// A holder is the caller's pointer variable (null when nothing is allocated); functions take its
// address and update it. Everything lives on the library heap and is released only with
// knStringDynamic_freeA/W, knMath_freeIntList, knMisc_freeBuffer or qzDBUtils_freeList (one
// function under five names), which clear the holder. Status: 0 / 0x8000. A failed growth keeps
// the previous contents.
#pragma once

#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

int knStringDynamic_addA(char** holder, const char* text);
int knStringDynamic_addW(wchar_t** holder, const wchar_t* text);
int knStringDynamic_addV(char** holder, const char* format, ...);
int knStringDynamic_freeA(void** holder);
int knStringDynamic_freeW(void** holder);
void* knMisc_callocBuffer(size_t size, size_t* obtained);
void* knMisc_reallocBuffer(void* block, size_t size, size_t* obtained);
int knMisc_freeBuffer(void** holder);
int knMisc_isDataNull(const void* data, size_t count);

#ifdef __cplusplus
}
#endif

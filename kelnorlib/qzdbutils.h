// KelnorLib's small database utilities: literal and table-name conversion, column lookups in
// a row descriptor, comma lists for INSERT statements, and row counts.
//
// Status results are 0 / 0x8000, predicates 1 / 0. `A` forms work on descriptors of the `A`
// fetch, `W` forms on those of the `W` fetch. List texts are library memory, released with
// qzDBUtils_freeList(&pointer), which clears the pointer.
// Literal conversion doubles apostrophes and drops line feeds (the output must hold twice the
// text and a terminator). Table names longer than 32 characters are shortened to 31 characters
// that end in a checksum of the whole name, so two long names never become one.
#pragma once

#include <wchar.h>

#include "kelnorlib/qzdbwin.h"

#ifdef __cplusplus
extern "C" {
#endif

int qzDBUtils_convertStringA(char* out, const char* text);
int qzDBUtils_convertStringW(wchar_t* out, const wchar_t* text);
int qzDBUtils_convertTableNameA(char* name);
int qzDBUtils_convertTableNameW(wchar_t* name);
int qzDBUtils_findSqlColumnNameA(const SQLDA* row, const char* column);
int qzDBUtils_findSqlColumnNameW(const SQLDA* row, const wchar_t* column);
char* qzDBUtils_getSqlColumnDataPA(const SQLDA* row, const char* column);
wchar_t* qzDBUtils_getSqlColumnDataPW(const SQLDA* row, const wchar_t* column);
int qzDBUtils_getSqlColumnStringA(const SQLDA* row, const char* column, char* out);
int qzDBUtils_getSqlColumnStringW(const SQLDA* row, const wchar_t* column, wchar_t* out);
char* qzDBUtils_getColumnNamesList(const SQLDA* row);
char* qzDBUtils_getColumnValuesListA(const SQLDA* row);
wchar_t* qzDBUtils_getColumnValuesListW(const SQLDA* row);
int qzDBUtils_getNumTableRowsA(const char* table);
int qzDBUtils_getNumTableRowsW(const wchar_t* table);
int qzDBUtils_freeList(void** holder);

#ifdef __cplusplus
}
#endif

// KelnorLib's database layer: the process's one ODBC connection, numbered cursors, row
// descriptors, statements, the catalog, whole-table operations and Jet data sources.
//
// Results: status exports give 0 / 0x8000; predicates give 1 / 0; database exports give 0, the
// ODBC return code of the failure (such as -1), or 0x8000 for any other failure. The text of
// every failure is kept under the decimal form of its result ("-1", "32768") and read back with
// qzDBWin_getErrorTextA/W (buffers of 512 characters). Connect strings never appear in those
// texts with their passwords: PWD/PASSWORD values are shown as "***".
// `A` exports take and give UTF-8 text, `W` exports wchar_t text. Memory that the library
// hands out (descriptor arrays and texts, name arrays, tables of rows) is released only through
// the library's free exports.
// REQUIRES: one thread at a time; at most three cursors are open at once.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

// One fetched row. The record belongs to the caller (zero it before first use); the arrays
// and texts belong to the library. `names`/`values` are char texts from `A` exports and
// wchar_t texts (namesW/valuesW) from `W` exports; a NULL value is an empty text.
typedef struct SQLDA {
  int16_t count;
  union {
    char** names;
    wchar_t** namesW;
  };
  union {
    char** values;
    wchar_t** valuesW;
  };
  int16_t* types;          // ODBC SQL type codes
  int16_t* reserved;       // always 0
  int16_t* scales;         // decimal digits
  int16_t* precisions;     // column size, low 16 bits read as signed (65535 -> -1)
  int16_t* nullabilities;  // 0 no nulls, 1 nullable, 2 unknown
} SQLDA;

// Connection.
int qzDBWin_attachDatabaseA(const char* connect);
int qzDBWin_attachDatabaseW(const wchar_t* connect);
int qzDBWin_attachDatabaseExtW(const wchar_t* connect, uint32_t openOptions);
int OpenDB(void);
void qzDBWin_disconnectDatabase(void);
int qzDBWin_isConnected(void);
// A number that changes whenever the connection is attached or disconnected and after every
// statement other than SELECT, INSERT, UPDATE and DELETE, so what a caller learnt of the schema
// holds while the number stays the same.
uint32_t qzDBWin_getSchemaSerial(void);
int qzDBWin_getActiveDatabaseA(char* given256, char* completed1024);
int qzDBWin_getActiveDatabaseW(wchar_t* given256, wchar_t* completed1024);
const char* qzDBWin_getConnectStringA(void);
const wchar_t* qzDBWin_getConnectStringW(void);
int qzDBWin_getDriverName(char* buffer);
int qzDBWin_driverIsAS400(void);
int qzDBWin_driverIsDBase(void);
int qzDBWin_driverIsInformix(void);
int qzDBWin_driverIsMSAccess(void);
int qzDBWin_driverIsMSExcel(void);
int qzDBWin_driverIsMSParadox(void);
int qzDBWin_driverIsMSSQL(void);
int qzDBWin_driverIsMSText(void);
int qzDBWin_driverIsMySQL(void);
int qzDBWin_driverIsOracle(void);
int qzDBWin_driverIsPostgreSQL(void);
int qzDBWin_driverIsSybase(void);
int qzDBWin_driverIsVisualFoxPro(void);
int qzDBWin_getErrorTextA(char* buffer512, int code);
int qzDBWin_getErrorTextW(wchar_t* buffer512, int code);

// Cursors and row descriptors.
int qzDBWin_openCursorWithIDA(int16_t* id, const char* sql);
int qzDBWin_openCursorWithIDT(int16_t* id, const wchar_t* sql);
int qzDBWin_openCursorWithIDW(int16_t* id, const wchar_t* sql);
int qzDBWin_fetchRowByIDA(SQLDA* row, int16_t id);
int qzDBWin_fetchRowByIDW(SQLDA* row, int16_t id);
void qzDBWin_freeSQLDADescriptorA(SQLDA* row);
void qzDBWin_freeSQLDADescriptorW(SQLDA* row);
int16_t* qzDBWin_allocateSQLDA(SQLDA* row);
int16_t* qzDBWin_allocateSQLDW(SQLDA* row);
int qzDBWin_closeCursorWithID(int16_t id);
int qzDBWin_processSQLA(const char* sql);
int qzDBWin_processSQLW(const wchar_t* sql);
int qzDBWin_getSQLErrorTextA(char* out512, const char* heading, const char* sql, int code);
int qzDBWin_getSQLErrorTextW(wchar_t* out512, const wchar_t* heading, const wchar_t* sql, int code);

// Catalog and tables. Error buffers hold 1,024 characters. Table names are quoted with the
// driver's quote character; a name that cannot be quoted safely fails with 0x8000.
int qzDBWin_describeDatabaseA(char*** names, int* count);
int qzDBWin_describeDatabaseW(wchar_t*** names, int* count);
void qzDBWin_freeStringsArrayA(char** names, int count);
void qzDBWin_freeStringsArrayW(wchar_t** names, int count);
int qzDBWin_findTableA(const char* table);
int qzDBWin_findTableW(const wchar_t* table);
int qzDBWin_describeTableA(SQLDA* row, const char* table);
int qzDBWin_describeTableW(SQLDA* row, const wchar_t* table);
int qzDBWin_dropTableW(const wchar_t* table, wchar_t* error);
int qzDBWin_createTableA(const char* table, const char* model, const char* longText, char* error);
int qzDBWin_createTableW(const wchar_t* table, const wchar_t* model, const wchar_t* longText, wchar_t* error);
int qzDBWin_createTableFromSqlData(const wchar_t* table, SQLDA* columns, const wchar_t* longText, wchar_t* error);
int qzDBWin_copyTable(const char* destination, const char* source, const char* longText, char* error);
int qzDBWin_copyTableW(const wchar_t* destination, const wchar_t* source, const wchar_t* longText, wchar_t* error);
int qzDBWin_copyTableExtW(const wchar_t* sourceConnect, const wchar_t* source, const wchar_t* destinationConnect,
                          const wchar_t* destination, const wchar_t* longText, wchar_t* error);
int qzDBWin_readEntireTable(const wchar_t* table, SQLDA** rows, int* count, wchar_t* error);
int qzDBWin_writeEntireTable(const wchar_t* table, SQLDA* rows, int count, const wchar_t* longText, wchar_t* error);
int qzDBWin_freeEntireTable(SQLDA* rows, int count);
int qzDBWin_escapeStringA(char* out, const char* text);
int qzDBWin_escapeStringW(wchar_t* out, const wchar_t* text);

// Jet data sources and the ODBC administrator (here: SQLite files and unixODBC's DSNs).
int qzDBWin_createJetConnectStr(wchar_t* out, int size, const wchar_t* templatePath, const wchar_t* databasePath);
int qzDBWin_createJetFileDSN(wchar_t* out, const wchar_t* templatePath, const wchar_t* dsnFolderPath,
                             const wchar_t* databasePath);
int qzDBWin_openDsnkeeperA(const char* dsnFolder, const char* workingFolder, void* parentWindow);
int qzDBWin_openDsnkeeperW(const wchar_t* dsnFolder, const wchar_t* workingFolder, void* parentWindow);

#ifdef __cplusplus
}
#endif

// Literal and table-name conversion, column lookups, comma lists and row counts.
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "kelnorlib/dbconnection.h"
#include "kelnorlib/dbcursors.h"
#include "kelnorlib/kndynamic.h"
#include "kelnorlib/knmath.h"
#include "kelnorlib/knstring.h"
#include "kelnorlib/libtext.h"
#include "kelnorlib/qzdbutils.h"

namespace kn::db {
namespace {

template <class C>
std::basic_string<C> escapedLiteralBody(std::basic_string_view<C> text) {
  std::basic_string<C> out;
  for (C c : text) {
    if (c == '\n') continue;
    out += c;
    if (c == '\'') out += c;
  }
  return out;
}

template <class C>
int convertString(C* out, const C* text) {
  if (out == nullptr || text == nullptr) return kFailure;
  std::basic_string<C> body = escapedLiteralBody(std::basic_string_view<C>(text));
  std::copy(body.begin(), body.end(), out);
  out[body.size()] = 0;
  return 0;
}

template <class C>
int convertTableName(C* name) {
  if (name == nullptr || *name == 0) return kFailure;
  std::basic_string<C> text(name);
  static const char kReplaced[] = ".*&%(){}!^-+=/\\";
  for (auto& c : text)
    if (c == ' ') c = '_';
    else if (c > 0 && c < 128 && std::strchr(kReplaced, static_cast<char>(c))) c = '#';
  if (text.size() > 32) {
    // Cutting alone would make names that differ only after character 31 one table; the tail
    // carries a checksum of the whole converted name instead.
    std::string whole = narrow(std::wstring(text.begin(), text.end()));
    char tail[10];
    std::snprintf(tail, sizeof tail, "_%08X", knMath_calcCRC32(0, whole.data(), static_cast<uint32_t>(whole.size())));
    text = text.substr(0, 22) + std::basic_string<C>(tail, tail + 9);
  }
  std::copy(text.begin(), text.end(), name);
  name[text.size()] = 0;
  return 0;
}

template <class C>
C** namesOf(const SQLDA* row) {
  if constexpr (sizeof(C) == 1) return row->names;
  else return row->namesW;
}
template <class C>
C** valuesOf(const SQLDA* row) {
  if constexpr (sizeof(C) == 1) return row->values;
  else return row->valuesW;
}

template <class C>
bool sameNoCase(const C* a, const C* b) {
  for (; *a && *b; ++a, ++b)
    if (upperC(*a) != upperC(*b)) return false;
  return *a == *b;
}

template <class C>
int findColumn(const SQLDA* row, const C* column) {
  if (row == nullptr || column == nullptr || namesOf<C>(row) == nullptr) return 0;
  for (int i = 0; i < row->count; ++i)
    if (namesOf<C>(row)[i] && sameNoCase(namesOf<C>(row)[i], column)) return 1;
  return 0;
}

template <class C>
C* columnData(const SQLDA* row, const C* column) {
  if (row == nullptr || column == nullptr || namesOf<C>(row) == nullptr || valuesOf<C>(row) == nullptr) return nullptr;
  C* found = nullptr;
  for (int i = 0; i < row->count; ++i)
    if (namesOf<C>(row)[i] && sameNoCase(namesOf<C>(row)[i], column)) found = valuesOf<C>(row)[i];
  return found;
}

template <class C>
int columnString(const SQLDA* row, const C* column, C* out) {
  C* value = columnData(row, column);
  if (value == nullptr) {
    if (out) *out = 0;
    return kFailure;
  }
  if (out == nullptr) return kFailure;
  std::size_t n = textLength(value);
  std::copy(value, value + n + 1, out);
  return 0;
}

bool isTextType(int type) {
  return type == SQL_CHAR || type == SQL_VARCHAR || type == SQL_LONGVARCHAR || type == -8 || type == -9 || type == -10;
}

bool isNumericLiteral(std::wstring_view value) {
  wchar_t* end = nullptr;
  std::wstring text(value);
  std::wcstod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && text.find_first_of(L"xXnN") == std::wstring::npos;
}

// A values list for an INSERT: text columns as escaped literals, numbers as they are, anything
// else that is not a plain number as an escaped literal too.
template <class C>
C* valuesList(const SQLDA* row) {
  if (row == nullptr || row->count <= 0 || valuesOf<C>(row) == nullptr) return nullptr;
  const SqlDialect& dialect = connection().dialect;
  std::basic_string<C> list;
  for (int i = 0; i < row->count; ++i) {
    const C* value = valuesOf<C>(row)[i];
    std::wstring text = value ? (sizeof(C) == 1 ? widen(reinterpret_cast<const char*>(value))
                                                : std::wstring(reinterpret_cast<const wchar_t*>(value)))
                              : std::wstring();
    std::wstring item;
    if (isTextType(row->types[i])) item = dialect.literal(text);
    else if (text.empty()) item = L"0";
    else item = isNumericLiteral(text) ? text : dialect.literal(text);
    if (i) item = L", " + item;
    if constexpr (sizeof(C) == 1) list += narrow(item);
    else list += item;
  }
  C* result = nullptr;
  if constexpr (sizeof(C) == 1) knStringDynamic_addA(&result, list.c_str());
  else knStringDynamic_addW(&result, list.c_str());
  return result;
}

int numTableRows(const std::wstring& table) {
  std::wstring sql;
  try {
    sql = connection().dialect.count(table);
  } catch (const std::exception& failure) {
    recordLibraryError(kFailure, failure);
    return -1;
  }
  std::int16_t id = 0;
  if (openCursor(&id, sql, CRecordset::AFX_DB_USE_DEFAULT_TYPE) != 0) return -1;
  SQLDA row{};
  int result = -1;
  if (fetchRow<wchar_t>(&row, id) && row.count > 0 && row.valuesW[0]) result = static_cast<int>(std::wcstol(row.valuesW[0], nullptr, 10));
  freeRow(&row);
  qzDBWin_closeCursorWithID(id);
  return result;
}

}  // namespace
}  // namespace kn::db

using namespace kn;
using namespace kn::db;

extern "C" {

int qzDBUtils_convertStringA(char* out, const char* text) { return convertString(out, text); }
int qzDBUtils_convertStringW(wchar_t* out, const wchar_t* text) { return convertString(out, text); }

int qzDBWin_escapeStringA(char* out, const char* text) { return convertString(out, text); }
int qzDBWin_escapeStringW(wchar_t* out, const wchar_t* text) { return convertString(out, text); }

int qzDBUtils_convertTableNameA(char* name) { return convertTableName(name); }
int qzDBUtils_convertTableNameW(wchar_t* name) { return convertTableName(name); }

int qzDBUtils_findSqlColumnNameA(const SQLDA* row, const char* column) { return findColumn(row, column); }
int qzDBUtils_findSqlColumnNameW(const SQLDA* row, const wchar_t* column) { return findColumn(row, column); }
char* qzDBUtils_getSqlColumnDataPA(const SQLDA* row, const char* column) { return columnData(row, column); }
wchar_t* qzDBUtils_getSqlColumnDataPW(const SQLDA* row, const wchar_t* column) { return columnData(row, column); }
int qzDBUtils_getSqlColumnStringA(const SQLDA* row, const char* column, char* out) {
  return columnString(row, column, out);
}
int qzDBUtils_getSqlColumnStringW(const SQLDA* row, const wchar_t* column, wchar_t* out) {
  return columnString(row, column, out);
}

char* qzDBUtils_getColumnNamesList(const SQLDA* row) {
  if (row == nullptr || row->count <= 0 || row->names == nullptr) return nullptr;
  char* list = nullptr;
  for (int i = 0; i < row->count; ++i) {
    if (i && knStringDynamic_addA(&list, ", ") != 0) break;
    if (knStringDynamic_addA(&list, row->names[i] ? row->names[i] : "") != 0) break;
  }
  return list;
}

char* qzDBUtils_getColumnValuesListA(const SQLDA* row) { return valuesList<char>(row); }
wchar_t* qzDBUtils_getColumnValuesListW(const SQLDA* row) { return valuesList<wchar_t>(row); }

int qzDBUtils_getNumTableRowsA(const char* table) { return table ? numTableRows(widen(table)) : -1; }
int qzDBUtils_getNumTableRowsW(const wchar_t* table) { return table ? numTableRows(table) : -1; }

}  // extern "C"

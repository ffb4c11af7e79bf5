// Row descriptors, cursors and statements shared by the database exports (internal).
//
// fillRow fills a zeroed descriptor from the current row of a record set (texts of width C);
// it returns false when a value could not be read (its text is then recorded) and throws
// std::bad_alloc when memory is short. freeRow releases a descriptor to the zeroed state.
#pragma once

#include <cstdint>
#include <string>

#include "kelnorlib/qzdbwin.h"
#include "platform/mfc/afxdb.h"

namespace kn::db {

bool allocateRow(SQLDA* row);
void freeRow(SQLDA* row);
template <class C>
bool fillRow(SQLDA* row, CRecordset& set, bool withValues);

int openCursor(std::int16_t* id, const std::wstring& sql, unsigned openType);
template <class C>
int fetchRow(SQLDA* row, std::int16_t id);
int processStatement(const std::wstring& sql);
std::wstring sqlErrorMessage(const std::wstring* heading, const std::wstring* sql, int code);

}  // namespace kn::db

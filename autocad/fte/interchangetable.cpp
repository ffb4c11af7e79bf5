#include "autocad/fte/interchangetable.h"

#include "autocad/common/namepatterns.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"

namespace {

bool isOneOf(const CString& upperType, const wchar_t* shortName, const wchar_t* longName) {
  return upperType == shortName || upperType == longName;
}

CString upperCased(CString text) {
  text.MakeUpper();
  return text;
}

}  // namespace

bool InterchangeTable::Load(const std::vector<CString>& lines) {
  columnNames = lines.size() > 0 ? SplitInterchangeLine(lines[0]) : Row();
  columnTypes = lines.size() > 1 ? SplitInterchangeLine(lines[1]) : Row();
  for (std::size_t i = 2; i < lines.size(); ++i) {
    Row row = SplitInterchangeLine(lines[i]);
    for (CString& cell : row) cell = FromSpreadsheetSafeCell(cell);
    AddRow(row);
  }
  return IsValid();
}

bool InterchangeTable::AddRow(const Row& row) {
  if (row.size() != columnNames.size()) return false;
  rows.push_back(row);
  return true;
}

int InterchangeTable::AddEmptyRow() {
  if (columnNames.empty()) return -1;
  rows.emplace_back(columnNames.size());
  return static_cast<int>(rows.size()) - 1;
}

int InterchangeTable::GetColumnIndex(const CString& name) const {
  for (std::size_t i = 0; i < columnNames.size(); ++i)
    if (columnNames[i] == name) return static_cast<int>(i);
  return -1;
}

bool InterchangeTable::GetCellAt(int row, int column, CString& text) const {
  if (row < 0 || column < 0 || row >= static_cast<int>(rows.size())) return false;
  const Row& cells = rows[row];
  if (column >= static_cast<int>(cells.size())) return false;
  text = cells[column];
  return true;
}

bool InterchangeTable::GetCell(int row, const CString& columnName, CString& text) const {
  return GetCellAt(row, GetColumnIndex(columnName), text);
}

bool InterchangeTable::SetCellAt(int row, int column, const CString& text) {
  if (row < 0 || column < 0 || row >= static_cast<int>(rows.size())) return false;
  Row& cells = rows[row];
  if (column >= static_cast<int>(cells.size())) return false;
  cells[column] = text;
  return true;
}

bool InterchangeTable::SetCell(int row, const CString& columnName, const CString& text) {
  return SetCellAt(row, GetColumnIndex(columnName), text);
}

std::optional<CString> InterchangeTable::cellToConvert(int row, const CString& columnName, bool required,
                                                       bool& result) const {
  if (row < 0 || row >= static_cast<int>(rows.size())) {
    result = false;
    return std::nullopt;
  }
  CString cell;
  if (!GetCell(row, columnName, cell) || cell.Trim().IsEmpty()) {
    result = !required;
    return std::nullopt;
  }
  return cell;
}

bool InterchangeTable::GetTypedValue(int row, const CString& columnName, const CString& typeName, CString& value,
                                     bool required) const {
  bool result = false;
  const std::optional<CString> cell = cellToConvert(row, columnName, required, result);
  if (!cell) return result;
  if (!isOneOf(upperCased(typeName), L"STR", L"STRING")) return false;
  value = *cell;
  return true;
}

bool InterchangeTable::GetTypedValue(int row, const CString& columnName, const CString& typeName, bool& value,
                                     bool required) const {
  bool result = false;
  const std::optional<CString> cell = cellToConvert(row, columnName, required, result);
  if (!cell) return result;
  if (!isOneOf(upperCased(typeName), L"BOOL", L"BOOLEAN")) return false;
  if (cell->CompareNoCase(L"true") == 0 || cell->CompareNoCase(L"on") == 0 || *cell == L"1") {
    value = true;
    return true;
  }
  if (cell->CompareNoCase(L"false") == 0 || cell->CompareNoCase(L"off") == 0 || *cell == L"0") {
    value = false;
    return true;
  }
  return false;
}

bool InterchangeTable::GetTypedValue(int row, const CString& columnName, const CString& typeName, int& value,
                                     bool required) const {
  bool result = false;
  const std::optional<CString> cell = cellToConvert(row, columnName, required, result);
  if (!cell) return result;
  if (!isOneOf(upperCased(typeName), L"INT", L"INTEGER")) return false;
  int converted = 0;
  const bool read = upperCased(*cell).Find(L"RGB") >= 0 ? ParseColorTriple(*cell, converted)
                                                         : ParseInt(*cell, &converted);
  if (read) value = converted;
  return read;
}

bool InterchangeTable::GetTypedValue(int row, const CString& columnName, const CString& typeName, double& value,
                                     bool required) const {
  bool result = false;
  const std::optional<CString> cell = cellToConvert(row, columnName, required, result);
  if (!cell) return result;
  if (!isOneOf(upperCased(typeName), L"FLOAT", L"DOUBLE")) return false;
  double converted = 0;
  if (!ParseDouble(*cell, &converted)) return false;
  value = converted;
  return true;
}

void InterchangeTable::ClearRows() {
  columnNames.clear();
  columnTypes.clear();
  rows.clear();
}

bool InterchangeTable::IsValid() const {
  if (columnNames.empty() || columnTypes.size() != columnNames.size()) return false;
  for (const Row& row : rows)
    if (row.size() != columnNames.size()) return false;
  return true;
}

CString InterchangeTable::WriteSection(const CString& sectionName, bool writeNames, bool writeTypes) const {
  CString text = L"[" + sectionName + L"]\r\n";
  auto writeRow = [&](const Row& row) {
    if (row.empty()) return;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += L",";
      text += row[i];
    }
    text += L"\r\n";
  };
  if (!columnNames.empty()) {
    if (writeNames) writeRow(columnNames);
    if (writeTypes) writeRow(columnTypes);
  }
  for (const Row& row : rows) {
    Row safe = row;
    for (CString& cell : safe) cell = SpreadsheetSafeCell(cell);
    writeRow(safe);
  }
  return text;
}

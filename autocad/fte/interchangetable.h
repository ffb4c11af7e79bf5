// InterchangeTable: one section of the feature-table interchange text held in memory — a row
// of column names, a row of column types ("string", "int", "float", "bool" in what this system
// writes) and data rows of text cells, cell i of a row belonging to column i.
//
// Rows added through the table always have one cell per column name. Cells are kept exactly as
// written: the table neither quotes nor unquotes; whoever builds a row quotes a cell that holds
// a comma outside brackets. In the text, data cells are spreadsheet-safe (SpreadsheetSafeCell
// of interchangetext.h): WriteSection protects them and Load takes the protection off, so a
// cell reads back exactly as it was added. The type row is descriptive: readers name the type
// they expect in GetTypedValue. Cell operations with an index out of range return false and
// leave their out argument alone. A plain value type.
#pragma once

#include <optional>
#include <vector>

#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/interchangetext.h"

class InterchangeTable {
 public:
  using Row = std::vector<CString>;

  // The names from the first line and the types from the second (each replacing what was
  // held), then every further line as a data row; rows of the wrong width are left out, rows
  // already held stay. A section of fewer than two lines leaves the missing rows empty. True
  // when the table is valid afterwards.
  bool Load(const std::vector<CString>& lines);
  // Appends the row when it has one cell per column name.
  bool AddRow(const Row& row);
  // Appends a row of empty cells; its index, or -1 (and no row) without column names.
  int AddEmptyRow();
  // The first column of exactly that name (case included); -1 when none.
  int GetColumnIndex(const CString& name) const;
  bool GetCellAt(int row, int column, CString& text) const;
  bool GetCell(int row, const CString& columnName, CString& text) const;
  bool SetCellAt(int row, int column, const CString& text);
  bool SetCell(int row, const CString& columnName, const CString& text);

  // Reads the trimmed cell of the named column as the type `typeName` (without case): "STR" or
  // "STRING" into a text; "BOOL" or "BOOLEAN" ("true", "on", "1" / "false", "off", "0", any
  // case); "INT" or "INTEGER" (a whole number with optional sign, or an RGB colour text as its
  // colour index); "FLOAT" or "DOUBLE". A missing column or an empty cell gives !required and
  // leaves `value` alone; so does a failed conversion, which gives false, as do a row out of
  // range and a type name that does not fit the out value.
  bool GetTypedValue(int row, const CString& columnName, const CString& typeName, CString& value, bool required) const;
  bool GetTypedValue(int row, const CString& columnName, const CString& typeName, bool& value, bool required) const;
  bool GetTypedValue(int row, const CString& columnName, const CString& typeName, int& value, bool required) const;
  bool GetTypedValue(int row, const CString& columnName, const CString& typeName, double& value, bool required) const;

  // Empties the names, the types and the data rows: a cleared table is not valid.
  void ClearRows();
  // At least one column name, as many types as names, every row as wide as the names.
  bool IsValid() const;
  // "[name]" and CR LF, then the names row and the types row when asked and the table has
  // columns, then every data row; cells joined by "," and each row ended by CR LF.
  CString WriteSection(const CString& sectionName, bool writeNames, bool writeTypes) const;

  Row columnNames;
  Row columnTypes;
  std::vector<Row> rows;

 private:
  // The trimmed cell to convert; nothing, with the answer in `result`, when there is none.
  std::optional<CString> cellToConvert(int row, const CString& columnName, bool required, bool& result) const;
};

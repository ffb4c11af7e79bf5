// Reading one interchange row into a style record, column by column: every read runs whatever
// the earlier ones gave, and each failing column adds its message (no separator) to one text.
// The row readers of the style records (FromImportRow) share it.
#pragma once

#include "autocad/fte/interchangetable.h"

class ImportRowReader {
 public:
  ImportRowReader(const InterchangeTable& table, int row) : table_(table), row_(row) {}

  // Reads the column `caption` as `typeName` into `field` (left alone when the read fails or
  // an optional cell is missing); false, with `failure` noted, when the read failed.
  template <typename Value>
  bool read(const wchar_t* caption, const wchar_t* typeName, Value& field, bool required, const CString& failure) {
    if (table_.GetTypedValue(row_, caption, typeName, field, required)) return true;
    messages_ += failure;
    passed_ = false;
    return false;
  }
  // True when every read passed; `message` (may be null) receives the collected messages.
  bool finish(CString* message) const {
    if (message) *message = messages_;
    return passed_;
  }

 private:
  const InterchangeTable& table_;
  int row_;
  CString messages_;
  bool passed_ = true;
};

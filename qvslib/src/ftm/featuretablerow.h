// One row of a feature table as a store gives it: column names and values in the store's order,
// whether it came from the standards database or from a dictionary file.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

// A stored key-in text is cut into four pieces of this length.
inline constexpr int kKeyinPieceLength = 254;

struct FeatureTableRow {
  std::vector<CString> names;
  std::vector<CString> values;  // a NULL value is an empty text
};

// The value of the first column whose name equals `column` without regard to case; empty when
// the row has no such column.
CString GetRowValueByColumnName(const FeatureTableRow& row, const CString& column);
// The key-in text of a stored row: the pieces UserKeyin1 to UserKeyin4 joined again. A full
// piece keeps its trailing blanks (the cut may have fallen on one); the first empty piece ends
// the text.
CString JoinKeyinPieces(const FeatureTableRow& row);

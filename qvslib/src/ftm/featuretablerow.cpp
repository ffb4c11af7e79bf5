#include "qvslib/src/ftm/featuretablerow.h"

CString GetRowValueByColumnName(const FeatureTableRow& row, const CString& column) {
  for (std::size_t i = 0; i < row.names.size() && i < row.values.size(); ++i)
    if (row.names[i].CompareNoCase(column) == 0) return row.values[i];
  return CString();
}

CString JoinKeyinPieces(const FeatureTableRow& row) {
  CString keyins;
  for (const wchar_t* column : {L"UserKeyin1", L"UserKeyin2", L"UserKeyin3", L"UserKeyin4"}) {
    const CString piece = GetRowValueByColumnName(row, column);
    CString trimmed = piece;
    trimmed.TrimRight();
    if (trimmed.IsEmpty()) break;
    keyins += piece.GetLength() == kKeyinPieceLength ? piece : trimmed;
  }
  return keyins;
}

#include "autocad/conform/rangechoices.h"

#include <cwchar>

#include "autocad/common/rangetexts.h"
#include "qvslib/src/base/textlists.h"

namespace nw::conform {

namespace {

struct Piece {
  bool isRange = false;
  CString low, high;  // a single value is in `low`
};

std::vector<Piece> Pieces(const CString& rangeText) {
  std::vector<CString> parts;
  SplitString(rangeText, L",", parts);
  std::vector<Piece> pieces;
  for (const CString& part : parts) {
    if (part.IsEmpty()) continue;
    Piece piece;
    const int dash = part.Find(L'-', 1);
    if (dash > 0 && dash < part.GetLength() - 1) {
      piece.isRange = true;
      piece.low = part.Left(dash);
      piece.high = part.Mid(dash + 1);
    } else {
      piece.low = part;
    }
    pieces.push_back(piece);
  }
  return pieces;
}

int ReadInteger(const CString& text) { return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10)); }
double ReadNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

}  // namespace

std::vector<int> ExpandIntegerRanges(const CString& rangeText) {
  std::vector<int> values;
  for (const Piece& piece : Pieces(rangeText)) {
    if (!piece.isRange) {
      values.push_back(ReadInteger(piece.low));
      continue;
    }
    const int low = ReadInteger(piece.low);
    const int high = ReadInteger(piece.high);
    if (low < high)
      for (int value = low; value <= high; ++value) values.push_back(value);
  }
  return values;
}

CString ColorChoiceText(int colorIndex) {
  if (colorIndex == 256) return L"ByLayer";
  if (colorIndex == 0) return L"ByBlock";
  CString text;
  text.Format(L"%d", colorIndex);
  return text;
}

CString LineweightChoiceText(int lineweightCode, bool millimetres) {
  switch (lineweightCode) {
    case -1: return L"ByLayer";
    case -2: return L"ByBlock";
    case -3: return L"Default";
    default: break;
  }
  CString text;
  if (millimetres)
    text.Format(L"%.2f mm", lineweightCode / 100.0);
  else
    text.Format(L"%.3f ''", LineweightCodeToInches(lineweightCode));
  return text;
}

int MissingValuePosition(const std::vector<int>& entryValues, int value, bool colours) {
  if (colours && value == 256) return 0;
  const int count = static_cast<int>(entryValues.size());
  for (int index = 0; index < count; ++index) {
    if (colours && index == 0 && entryValues[0] == 256) continue;
    if (entryValues[index] > value) return index;
  }
  return count;
}

bool RangeTextAllowsValue(const CString& rangeText, double value) {
  for (const Piece& piece : Pieces(rangeText)) {
    if (piece.isRange) {
      const double low = ReadNumber(piece.low);
      const double high = ReadNumber(piece.high);
      if (low < high && low <= value && value <= high) return true;
    } else if (ReadNumber(piece.low) == value) {
      return true;
    }
  }
  return false;
}

}  // namespace nw::conform

/*
 * Renames a newly imported block so that its number is higher than those of the earlier copies in
 * the same database. The block names are scanned for the largest numeric suffix, and the record
 * gets the next one.
 */
#include "autocad/branding/certblocknumber.h"

#include <algorithm>
#include <cwctype>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxgeometry.h"
#include "platform/cad/dbsymtb.h"

namespace {

// The whole remainder as a non-negative integer; nothing when it holds anything else.
std::optional<int> IntegerRemainder(const std::wstring& text) {
  // Nine digits fit a 32-bit int, while ten could overflow and make std::stoi throw.
  if (text.empty() || text.size() > 9) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](wchar_t c) { return std::iswdigit(c) != 0; })) return std::nullopt;
  return std::stoi(text);
}

}  // namespace

int CheckNameInList(const std::vector<CString>& names, const CString& name) {
  const std::wstring base = name.GetString();
  int largest = 0;
  for (const CString& candidate : names) {
    const std::wstring text = candidate.GetString();
    if (!text.starts_with(base) || candidate.CompareNoCase(name) == 0) continue;
    if (const auto number = IntegerRemainder(text.substr(base.size()))) largest = std::max(largest, *number);
  }
  // NAME001 and NAME007 give 8: gaps are not filled, and a name such as NAMEX9 does not count.
  return largest + 1;
}

std::optional<CString> NumberImportedCertificationBlock(AcDbDatabase* database, const CString& blockName) {
  if (database == nullptr) return std::nullopt;
  const int number = CheckNameInList(AcadGfxGetBlockNames(database), blockName);
  CString numbered;
  // The width is a minimum, so 7 gives NAME007 and 1000 gives NAME1000.
  numbered.Format(L"%s%03d", blockName.GetString(), number);
  AcDbBlockTableRecord* record = AcadGfxOpenBlockRecord(database, blockName);
  if (record == nullptr) return std::nullopt;
  Acad::ErrorStatus status = record->upgradeOpen();
  if (status == Acad::eOk) status = record->setName(numbered.GetString());
  // The record is closed before the status is judged, so a failed rename does not leave it open.
  record->close();
  if (status != Acad::eOk) return std::nullopt;
  return numbered;
}

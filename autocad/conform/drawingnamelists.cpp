/*
 * Gathers names from a drawing's symbol tables and style dictionaries, formats the fixed colour
 * and lineweight choices, and splits separated text into tokens. The symbol-table lists run
 * through ForEachRecordName, which hands each name to a callable; the style dictionaries go
 * through DictionaryNames into a vector. A null database gives a false result or an empty vector.
 * Nothing is kept between calls: the results go to the caller's list or are returned.
 */
#include "autocad/conform/drawingnamelists.h"

#include <array>
#include <memory>

#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/symbology/stylelookups.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"

namespace {

using acadgfx::Opened;

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// Walks the symbol table of type Table and hands each record's name to `take`; false when the
// table or its iterator cannot be had or a record cannot be opened.
template <class Table, class Take>
bool ForEachRecordName(AcDbDatabase* database, Take take) {
  if (database == nullptr) return false;
  Opened<Table> table;
  if (database->getSymbolTable(table.out(), AcDb::kForRead) != Acad::eOk) return false;
  const std::unique_ptr<AcDbSymbolTableIterator> iterator = table->newIterator();
  if (!iterator) return false;
  bool allOpened = true;
  for (; !iterator->done(); iterator->step()) {
    AcDbSymbolTableRecord* opened = nullptr;
    // `continue` still runs step(), so a record that fails to open costs one name and the final
    // result, not the rest of the walk.
    if (iterator->getRecord(opened, AcDb::kForRead) != Acad::eOk) {
      allOpened = false;
      continue;
    }
    const Opened<AcDbSymbolTableRecord> record(opened);
    // The CString holds its own copy of the text, so `take` may keep the name after the record has
    // gone.
    take(CString(record->name().c_str()));
  }
  return allOpened;
}

template <class Table>
bool AppendRecordNames(AcDbDatabase* database, CStringList& names) {
  return ForEachRecordName<Table>(database, [&](const CString& name) { names.AddTail(name); });
}

// The names of a style dictionary in its order; false when it cannot be opened.
bool DictionaryNames(AcDbObjectId dictionaryId, std::vector<CString>& names) {
  Opened<AcDbDictionary> dictionary;
  if (dictionaryId.isNull() || dictionary.open(dictionaryId, AcDb::kForRead) != Acad::eOk) return false;
  for (const auto& entry : dictionary->nwEntries()) names.emplace_back(entry.name.c_str());
  return true;
}

// Hundredths of a millimetre. ListLineWeights uses one index for both tables, so they must keep
// the same length and order: index 7 is 25 here (0.25 mm) and 0.010 in inches.
constexpr std::array<int, 24> kMillimetreWeights = {0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                                    53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
// The same choices in inches, in the same order.
constexpr std::array<double, 24> kInchWeights = {0.000, 0.002, 0.004, 0.005, 0.006, 0.007, 0.008, 0.010,
                                                 0.012, 0.014, 0.016, 0.020, 0.021, 0.024, 0.028, 0.031,
                                                 0.035, 0.039, 0.042, 0.047, 0.055, 0.062, 0.079, 0.083};

}  // namespace

POSITION CStringListNoCase::FindNoCase(const CString& text, POSITION) const {
  for (POSITION at = GetHeadPosition(); at != nullptr;) {
    // GetNext moves `at` on while returning the current entry, so the position is saved first;
    // otherwise the result would name the entry after the match.
    const POSITION here = at;
    if (GetNext(at).CompareNoCase(text) == 0) return here;
  }
  return nullptr;
}

bool ListLayerNames(CStringList& names) { return AppendRecordNames<AcDbLayerTable>(WorkingDatabase(), names); }

bool ListLinetypeNames(CStringList& names, AcDbDatabase* database) {
  return AppendRecordNames<AcDbLinetypeTable>(database != nullptr ? database : WorkingDatabase(), names);
}

bool ListTextStyleNames(CStringList& names) {
  return AppendRecordNames<AcDbTextStyleTable>(WorkingDatabase(), names);
}

bool ListDimStyleNames(CStringListNoCase& names) {
  return ForEachRecordName<AcDbDimStyleTable>(WorkingDatabase(), [&](const CString& name) {
    // Several styles can reduce to one base name. If two give "Plan" and "PLAN", only the first is
    // added, and names the caller had already put in the list count too.
    const CString base = DimStyleBaseName(name);
    if (names.FindNoCase(base) == nullptr) names.AddTail(base);
  });
}

bool ListDimStyleFullNames(CStringList& names) {
  return AppendRecordNames<AcDbDimStyleTable>(WorkingDatabase(), names);
}

bool ListMlineStyleNames(CStringList& names) {
  AcDbDatabase* database = WorkingDatabase();
  // The names are collected apart first, so a dictionary that cannot be opened leaves `names` as
  // it was.
  std::vector<CString> styles;
  if (database == nullptr || !DictionaryNames(database->mLStyleDictionaryId(), styles)) return false;
  for (const CString& style : styles) names.AddTail(style);
  return true;
}

std::vector<CString> ListMLeaderStyleNames(AcDbDatabase* database) {
  std::vector<CString> names;
  if (database != nullptr) DictionaryNames(database->mleaderStyleDictionaryId(), names);
  return names;
}

void ListColorIndexes(CStringList& names) {
  names.AddTail(L"256");
  names.AddTail(L"0");
  // The loop stops at 255 because 256 and 0 already stand at the head of the list.
  for (int index = 1; index <= 255; ++index) {
    CString text;
    text.Format(L"%d", index);
    names.AddTail(text);
  }
}

void ListLineWeights(CStringList& names) {
  for (const wchar_t* special : {L"-1", L"-2", L"-3"}) names.AddTail(special);
  // Read once before the loop, so that all entries share one unit.
  const bool millimetres = AcadGfxGetLineweightUnits() != 0;
  for (std::size_t i = 0; i < kMillimetreWeights.size(); ++i) {
    CString text;
    if (millimetres)
      text.Format(L"%d", kMillimetreWeights[i]);
    else
      text.Format(L"%.3f", kInchWeights[i]);
    names.AddTail(text);
  }
}

bool SplitTokens(const CString& text, const CString& separators, CStringList& tokens) {
  if (text.IsEmpty()) return false;
  const int length = text.GetLength();
  // Each pass skips separators, then takes a run of other characters. "a,,b" split at "," gives
  // "a" and "b"; a trailing separator leaves `at` equal to `start`, so no empty token is added. A
  // text of separators alone adds nothing but still returns true.
  for (int at = 0; at < length;) {
    while (at < length && separators.Find(text[at]) >= 0) ++at;
    const int start = at;
    while (at < length && separators.Find(text[at]) < 0) ++at;
    if (at > start) tokens.AddTail(text.Mid(start, at - start));
  }
  return true;
}

bool SplitCommaList(const CString& text, CStringList& tokens) { return SplitTokens(text, L",", tokens); }

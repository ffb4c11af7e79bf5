/*
 * Translates between names and ids of drawing records, reading the tables and dictionaries anew on
 * each call. The style lookups scan the entries of a dictionary, comparing ids exactly and names
 * without case. A missing database, an unreadable dictionary and an absent entry end in the same
 * empty or null result, so a caller cannot tell them apart.
 */
#include "autocad/symbology/stylelookups.h"

#include <array>
#include <cstdlib>

#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbsymtb.h"

namespace {

// The result may still be null when there is no working database, so callers check it before use.
AcDbDatabase* DatabaseOrWorking(AcDbDatabase* database) {
  return database ? database : acdbHostApplicationServices()->workingDatabase();
}

// The entries of a named-objects sub-dictionary; empty when it cannot be opened.
std::vector<AcDbDictionaryIterator::Entry> DictionaryEntries(AcDbObjectId dictionaryId) {
  acadgfx::Opened<AcDbDictionary> dictionary;
  if (dictionaryId.isNull() || dictionary.open(dictionaryId, AcDb::kForRead) != Acad::eOk) return {};
  // Returned by value, so the entries remain usable after the dictionary is closed.
  return dictionary->nwEntries();
}

}  // namespace

bool GetSymbolRecordName(AcDbObjectId recordId, CString& name) {
  if (recordId.isNull()) {
    // The name receives a text here although the result is false, so callers must go by the result
    // and not by whether the name is empty.
    name = L"AcDbObjectId::kNull";
    return false;
  }
  acadgfx::Opened<AcDbSymbolTableRecord> record;
  if (record.open(recordId, AcDb::kForRead) != Acad::eOk) return false;
  name = record->name().c_str();
  return true;
}

CString MLeaderStyleNameById(AcDbDatabase* database, AcDbObjectId styleId) {
  AcDbDatabase* db = DatabaseOrWorking(database);
  if (!db || styleId.isNull()) return {};
  // The dictionary is keyed by name, so finding an id means going through the entries.
  for (const auto& entry : DictionaryEntries(db->mleaderStyleDictionaryId()))
    if (entry.id == styleId) return entry.name.c_str();
  return {};
}

AcDbObjectId FindMLeaderStyleId(AcDbDatabase* database, const CString& styleName) {
  AcDbDatabase* db = DatabaseOrWorking(database);
  if (!db) return AcDbObjectId::kNull;
  for (const auto& entry : DictionaryEntries(db->mleaderStyleDictionaryId()))
    if (styleName.CompareNoCase(entry.name.c_str()) == 0) return entry.id;
  return AcDbObjectId::kNull;
}

CString GetMlineStyleName(const AcDbObject* object, AcDbObjectId styleId) {
  // Only the object's own database is searched, with no fallback to the working one, so an object
  // not yet in a database gives an empty name.
  if (!object || !object->database() || styleId.isNull()) return {};
  for (const auto& entry : DictionaryEntries(object->database()->mLStyleDictionaryId()))
    if (entry.id == styleId) return entry.name.c_str();
  return {};
}

AcDbObjectId GetMlineStyleId(const CString& styleName, AcDbDatabase* database) {
  AcDbDatabase* db = DatabaseOrWorking(database);
  if (!db) return AcDbObjectId::kNull;
  for (const auto& entry : DictionaryEntries(db->mLStyleDictionaryId()))
    if (styleName.CompareNoCase(entry.name.c_str()) == 0) return entry.id;
  return AcDbObjectId::kNull;
}

AcDbObjectId LastMlineStyleId(AcDbDatabase& database) {
  const auto entries = DictionaryEntries(database.mLStyleDictionaryId());
  return entries.empty() ? AcDbObjectId::kNull : entries.back().id;
}

CString DimStyleBaseName(const CString& dimStyleName) {
  const int length = dimStyleName.GetLength();
  // One suffix is removed, not several: A$0 becomes A, and A$0$2 becomes A$0. Names ending in $1
  // or $5 stay whole.
  if (length >= 2 && dimStyleName[length - 2] == L'$') {
    const wchar_t digit = dimStyleName[length - 1];
    if (digit == L'0' || digit == L'2' || digit == L'3' || digit == L'4' || digit == L'6' || digit == L'7')
      return dimStyleName.Left(length - 2);
  }
  return dimStyleName;
}

int LineweightDefault() {
  static constexpr std::array<int, 24> kValid{0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                              53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  AcDbDatabase* db = DatabaseOrWorking(nullptr);
  if (!db) return 25;
  const int wanted = static_cast<int>(db->lwdefault());
  // The strict comparison below lets the earlier candidate win a tie: for 45, the search moves
  // from 25 through 30 and 35 to 40, and 50, equally far away, does not replace it.
  int nearest = 25;
  for (int valid : kValid)
    if (std::abs(valid - wanted) < std::abs(nearest - wanted)) nearest = valid;
  return nearest;
}

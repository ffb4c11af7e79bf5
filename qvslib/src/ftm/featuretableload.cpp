// Loading a feature table: from the dictionary cache when it is current, else from the
// standards database; stored rows become features.
#include <array>
#include <cstdint>
#include <cwchar>
#include <string>

#include "kelnorlib/qzdbwin.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretablename.h"
#include "qvslib/src/ftm/rowsfingerprint.h"

namespace {

// Both ReadDatabase and StoredFingerprint read through this statement, so that the same stored
// rows are added to a fingerprint in the same order.
std::wstring RowsInIdOrder(const CString& name) {
  return L"SELECT * FROM " + ftdb::FeatureTable(name) + L" ORDER BY " + ftdb::Quoted(L"Id") + L" ASC";
}

// A text that does not start with a number, an empty one included, gives 0.
int ColumnNumber(const FeatureTableRow& row, const wchar_t* column) {
  return static_cast<int>(std::wcstol(GetRowValueByColumnName(row, column).GetString(), nullptr, 10));
}

}  // namespace

// The order matters: the key-ins and stored match types must be in the feature before
// ClassKeepingMatchTypes, which parses the former and saves the latter. The icon set here is the
// table's own; ReadDatabase may replace it afterwards.
std::unique_ptr<Feature> FeatureTable::FeatureFromRow(const FeatureTableRow& row) const {
  auto feature = std::make_unique<Feature>();
  feature->Name = GetRowValueByColumnName(row, L"Feature");
  feature->Description = GetRowValueByColumnName(row, L"Description");
  feature->Id = ColumnNumber(row, L"Id");
  feature->ParentId = ColumnNumber(row, L"ParentId");
  feature->Flags = ColumnNumber(row, L"Flags");
  feature->Keyins = JoinKeyinPieces(row);
  feature->Symbology.rec.elm.iType = ColumnNumber(row, L"Type");
  feature->SetMatchTypes(GetRowValueByColumnName(row, L"Match_Types"));
  feature->SetSpecialFlags(ColumnNumber(row, L"Special_Flags"));
  feature->ParseExtraInfo(GetRowValueByColumnName(row, L"Extra_Info"));
  feature->IconName = GetRowValueByColumnName(row, L"Icon_Name");
  Bind(*feature);
  ClassKeepingMatchTypes(*feature);
  feature->MarkKeyinsStored();
  return feature;
}

void FeatureTable::ClassKeepingMatchTypes(Feature& feature) {
  feature.ParseKeyins(true);
  // The stored match types of Linear and Text features are the user's choice: keep them.
  std::array<int, 128> matchTypes;
  // Copied before UpdateElementClass, which may set these flags anew from the element class.
  for (int type = 0; type < 128; ++type) matchTypes[type] = feature.Symbology.Check(bMatchType + type);
  feature.UpdateElementClass(false);
  // Read after the update, so the class just worked out decides whether the copy goes back; for
  // other classes the flags stand as the update left them.
  const int elementClass = feature.Symbology.iElementClass;
  if (elementClass == FEATURETYPE_LINEAR || elementClass == FEATURETYPE_TEXT)
    for (int type = 0; type < 128; ++type) feature.Symbology.Check(bMatchType + type) = matchTypes[type];
  feature.RebuildSettingsList();
}

void FeatureTable::Keep(std::unique_ptr<Feature> feature) {
  // Taken before the call: in one argument list the pointer could be moved from before its Id is
  // read.
  const int id = feature->Id;
  InsertSorted(id, std::move(feature));
}

bool FeatureTable::AddFeatureFromRow(const FeatureTableRow& row) {
  Keep(FeatureFromRow(row));
  return true;
}

// Returns false only before the first row is taken, so a caller may then turn to the database
// without getting rows twice. On success the table takes its name from the text, or from the
// path's title, and its data source from the cache, which is asked before it is closed.
bool FeatureTable::ReadDictionaryFile(const CString& text, bool isPath, const FeatureSink& take) {
  if (text.IsEmpty() || !cache_ || !cache_->Open(text, isPath)) return false;
  FeatureTableRow row;
  while (cache_->ReadRecord(row)) take(FeatureFromRow(row));
  name_ = isPath ? GetPathTitle(text) : text;
  dataSourceName_ = cache_->GetDataSourceName();
  cache_->Close();
  return true;
}

bool FeatureTable::LoadFromDictionaryFile(const CString& text, bool isPath) {
  return ReadDictionaryFile(text, isPath, [this](std::unique_ptr<Feature> feature) { Keep(std::move(feature)); });
}

// The cache counts as current when it is complete, is no older than the newest history row, and
// carries the stamp that its content and the table's present rows give. Equal times pass: a cache
// of 10:00:00 is current against a history of 10:00:00, but not against 10:00:01. REQUIRES cache_
// to be set. The fingerprint is handed out for a complete cache even when the answer is false.
bool FeatureTable::CacheIsCurrent(const CString& name, CString& fingerprint) {
  if (!cache_->Open(name, false)) return false;
  const bool complete = cache_->IsComplete();
  const CString cacheDate = cache_->GetDateText();
  // The version row says nothing of changes made outside this system: the table itself must
  // still be the one the cache was written from.
  if (complete) fingerprint = StoredFingerprint(name);
  const CString stamp = complete ? cache_->ContentStamp(fingerprint) : CString();
  cache_->Close();
  FeatureTableDB history;
  history.SetTableName(name);
  std::int64_t cacheTime = 0, databaseTime = 0;
  if (!complete || ParseDateText(cacheDate, cacheTime) != 1 || ParseDateText(history.GetDateText(), databaseTime) != 1 ||
      cacheTime < databaseTime)
    return false;
  // An empty stamp never matches, so two missing stamps do not make a cache current.
  return !stamp.IsEmpty() && stamp == cache_->ReadStamp(name);
}

CString FeatureTable::StoredFingerprint(const CString& name) {
  RowsFingerprint fingerprint;
  const bool read = ftdb::Query(RowsInIdOrder(name), [&](const FeatureTableRow& row) {
    fingerprint.Add(row.values);
    return true;
  });
  return read ? fingerprint.Text() : CString();
}

CString FeatureTable::ConnectionOr(const CString& otherwise) {
  wchar_t given[256] = L"";
  return qzDBWin_getActiveDatabaseW(given, nullptr) == 1 && given[0] != 0 ? CString(given) : otherwise;
}

// The name and data source are replaced only once the query has opened, so a table that cannot be
// read leaves them as they were.
bool FeatureTable::ReadDatabase(const CString& name, const FeatureSink& take, CString& fingerprintText) {
  const CString dataSourceName = ConnectionOr(dataSourceName_);
  const std::map<int, CString> icons = ReadIcons(dataSourceName, name);
  RowsFingerprint fingerprint;
  const bool opened = ftdb::Query(RowsInIdOrder(name),
                                  [&](const FeatureTableRow& row) {
                                    // Taken from the raw values before the icon is replaced, as in
                                    // StoredFingerprint; a change in the icons file alone
                                    // therefore does not alter it.
                                    fingerprint.Add(row.values);
                                    std::unique_ptr<Feature> feature = FeatureFromRow(row);
                                    // An entry in the icons file wins over the Icon_Name column; a
                                    // row without an entry keeps the column's value.
                                    if (const auto icon = icons.find(feature->Id); icon != icons.end())
                                      feature->IconName = icon->second;
                                    take(std::move(feature));
                                    return true;
                                  });
  if (!opened) return false;
  name_ = name;
  dataSourceName_ = dataSourceName;
  fingerprintText = fingerprint.Text();
  return true;
}

// Serves both Load (passOn null: rows stay in features_) and LoadEach (rows go to the caller).
// With passOn and no cache, rows are handed on as they are read. With a cache that is not current,
// they are first gathered in features_, because SaveTo needs them all, and handed on after that.
bool FeatureTable::LoadPassingOn(const CString& name, const FeatureSink* passOn) {
  if (!IsValidFeatureTableName(name)) return false;
  // Rows kept for editing remember how they were stored, so that a save writes only the changes.
  const FeatureSink keep = [this, passOn](std::unique_ptr<Feature> feature) {
    if (passOn == nullptr) MarkStored(*feature);
    Keep(std::move(feature));
  };
  CString fingerprint;
  if (cache_ && CacheIsCurrent(name, fingerprint) && ReadDictionaryFile(name, false, passOn ? *passOn : keep)) {
    // Set for rows taken from the cache too, since CacheIsCurrent has just matched it with the
    // stored table.
    readFromDatabase_ = passOn == nullptr;
    storedFingerprint_ = fingerprint;
    return true;
  }
  // The cache is rewritten from the whole table.
  if (!ReadDatabase(name, passOn && !cache_ ? *passOn : keep, fingerprint)) return false;
  readFromDatabase_ = passOn == nullptr;
  storedFingerprint_ = fingerprint;
  if (!cache_) return true;
  FileDictionary* cache = UsableCache();
  // The stamp is written only after the rows were saved, so a failed save is not marked with the
  // new fingerprint. When UsableCache gives none, the load still succeeds.
  const bool saved = cache == nullptr || (SaveTo(cache) && cache->WriteStamp(name, fingerprint));
  if (passOn) {
    // Runs even when saving failed: the caller gets its rows, and the false returned then speaks
    // of the cache alone. The pointers are empty after the moves, hence the clear.
    for (std::unique_ptr<Feature>& feature : features_) (*passOn)(std::move(feature));
    features_.clear();
  }
  return saved;
}

bool FeatureTable::Load(const CString& name) { return LoadPassingOn(name, nullptr); }

bool FeatureTable::LoadEach(const CString& name, const FeatureSink& take) { return LoadPassingOn(name, &take); }

bool FeatureTable::Reload() {
  if (name_.IsEmpty()) return true;
  // Loading adds to features_ without emptying it, so the old rows must go first; if the load then
  // fails, the table stays empty.
  features_.clear();
  storedIds_.clear();
  readFromDatabase_ = false;
  storedFingerprint_.Empty();
  // A copy, because loading assigns name_ while still using the name it was given by reference.
  const CString name = name_;
  return Load(name);
}

// Loading a feature table: from the dictionary cache when it is current, else from the
// standards database; stored rows become features.
#include <array>
#include <cwchar>

#include "kelnorlib/qzdbwin.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretablename.h"

namespace {

int ColumnNumber(const FeatureTableRow& row, const wchar_t* column) {
  return static_cast<int>(std::wcstol(GetRowValueByColumnName(row, column).GetString(), nullptr, 10));
}

}  // namespace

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

bool FeatureTable::AddFeatureFromRow(const FeatureTableRow& row) {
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
  feature->ParseKeyins(true);
  // The stored match types of Linear and Text features are the user's choice: keep them.
  std::array<int, 128> matchTypes;
  for (int type = 0; type < 128; ++type) matchTypes[type] = feature->Symbology.Check(bMatchType + type);
  feature->UpdateElementClass(false);
  const int elementClass = feature->Symbology.iElementClass;
  if (elementClass == FEATURETYPE_LINEAR || elementClass == FEATURETYPE_TEXT)
    for (int type = 0; type < 128; ++type) feature->Symbology.Check(bMatchType + type) = matchTypes[type];
  feature->RebuildSettingsList();
  feature->MarkKeyinsStored();
  const int id = feature->Id;
  InsertSorted(id, std::move(feature));
  return true;
}

bool FeatureTable::LoadFromDictionaryFile(const CString& text, bool isPath) {
  if (text.IsEmpty() || !cache_ || !cache_->Open(text, isPath)) return false;
  FeatureTableRow row;
  while (cache_->ReadRecord(row)) AddFeatureFromRow(row);
  name_ = isPath ? GetPathTitle(text) : text;
  dataSourceName_ = cache_->GetDataSourceName();
  cache_->Close();
  return true;
}

bool FeatureTable::CacheIsCurrent(const CString& name) {
  if (!cache_->Open(name, false)) return false;
  const bool complete = cache_->IsComplete();
  const CString cacheDate = cache_->GetDateText();
  cache_->Close();
  FeatureTableDB history;
  history.SetTableName(name);
  std::int64_t cacheTime = 0, databaseTime = 0;
  return complete && ParseDateText(cacheDate, cacheTime) == 1 && ParseDateText(history.GetDateText(), databaseTime) == 1 &&
         cacheTime >= databaseTime;
}

bool FeatureTable::LoadFromDatabase(const CString& name) {
  const bool opened = ftdb::Query(L"SELECT * FROM " + ftdb::FeatureTable(name) + L" ORDER BY " + ftdb::Quoted(L"Id") + L" ASC",
                                  [&](const FeatureTableRow& row) {
                                    AddFeatureFromRow(row);
                                    return true;
                                  });
  if (!opened) return false;
  name_ = name;
  TakeConnectionAsDataSource();
  return true;
}

void FeatureTable::TakeConnectionAsDataSource() {
  wchar_t given[256] = L"";
  if (qzDBWin_getActiveDatabaseW(given, nullptr) == 1 && given[0] != 0) dataSourceName_ = given;
}

bool FeatureTable::Load(const CString& name) {
  if (!IsValidFeatureTableName(name)) return false;
  if (cache_ && CacheIsCurrent(name) && LoadFromDictionaryFile(name, false)) return true;
  if (!LoadFromDatabase(name)) return false;
  ReadIcons();
  return cache_ ? SaveTo(cache_) : true;
}

bool FeatureTable::Reload() {
  if (name_.IsEmpty()) return true;
  features_.clear();
  const CString name = name_;
  return Load(name);
}

// Saving a feature table through its writers, exporting it to the standards database and the
// cache, and dropping it.
#include <algorithm>
#include <cwchar>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"
#include "qvslib/src/ftm/featuretablename.h"

namespace {

constexpr const wchar_t* kProductName = L"Normwright";
// The row's columns UserKeyin1..4, the key-in text's pieces.
constexpr int kFirstKeyinColumn = 10;
constexpr int kKeyinColumnCount = 4;

bool IsKeyinColumn(int column) { return column >= kFirstKeyinColumn && column < kFirstKeyinColumn + kKeyinColumnCount; }

void ShowExportFailure(const CString& table, const CString& reason) {
  CString text;
  text.Format(L"ERROR: Couldn't export table '%s'", table.GetString());
  MessageBoxW(nullptr, text + L"\n" + reason, kProductName, MB_OK);
}

bool IsWrittenFeatureClass(int elementClass) {
  return elementClass >= FEATURETYPE_CELL && elementClass <= FEATURETYPE_ALL && elementClass != FEATURETYPE_SEPARATOR;
}

// Ends every writer in order; once one fails the rest abandon, so no store moves ahead of
// another that kept its old table.
bool EndAll(const std::vector<IFeatureTable*>& writers) {
  bool ok = true;
  for (IFeatureTable* writer : writers) {
    if (ok)
      ok = writer->End() == 0;
    else
      writer->Abandon();
  }
  return ok;
}

void AbandonAll(const std::vector<IFeatureTable*>& writers) {
  for (IFeatureTable* writer : writers) writer->Abandon();
}

// Closes the progress window however the export ends.
class ExportProgress {
 public:
  explicit ExportProgress(bool show) {
    if (!show) return;
    window_ = CProgressDlg::Open(true);
    window_->SetRange(100);
    window_->SetPosition(0);
  }
  ~ExportProgress() {
    if (window_) CProgressDlg::Close();
  }
  ExportProgress(const ExportProgress&) = delete;
  ExportProgress& operator=(const ExportProgress&) = delete;
  void SetPosition(int percent) {
    if (window_) window_->SetPosition(percent);
  }

 private:
  CProgressDlg* window_ = nullptr;
};

}  // namespace

FeatureTable::RowKind FeatureTable::KindOf(const Feature& feature) {
  if (feature.Flags & FEATUREFLAG_NOT_SAVED) return RowKind::NotWritten;
  if (feature.Flags & FEATUREFLAG_TYPE_FOLDER) return RowKind::Folder;
  const int elementClass = feature.Symbology.iElementClass;
  if (elementClass == FEATURETYPE_SEPARATOR) return RowKind::Separator;
  return IsWrittenFeatureClass(elementClass) ? RowKind::Feature : RowKind::NotWritten;
}

FeatureRowValues FeatureTable::RowValues(Feature& feature) {
  FeatureRowValues values;
  const RowKind kind = KindOf(feature);
  if (kind == RowKind::NotWritten) return values;
  auto number = [](int value) { return CString(std::to_wstring(value).c_str()); };
  values[4] = number(feature.Id);
  values[5] = number(feature.ParentId);
  if (kind == RowKind::Separator) {
    values[3] = number(kRawTypeSeparator);
    return values;
  }
  values[0] = feature.Name;
  values[1] = feature.Description;
  values[2] = number(feature.Flags);
  if (kind == RowKind::Folder) return values;
  values[3] = number(feature.Symbology.rec.elm.iType);
  values[6] = feature.GetMatchTypesText();
  values[7] = number(feature.GetSpecialFlags());
  values[8] = feature.GetElmTypeInfo();
  values[9] = feature.BuildExtraInfo(0);
  for (int i = 0; i < kKeyinColumnCount; ++i)
    values[kFirstKeyinColumn + i] = feature.Keyins.Mid(i * kKeyinPieceLength, kKeyinPieceLength);
  values[14] = feature.IconName;
  return values;
}

bool FeatureTable::WriteRow(Feature& feature, const std::vector<IFeatureTable*>& writers) {
  const RowKind kind = KindOf(feature);
  if (kind == RowKind::NotWritten) return true;
  if (kind != RowKind::Separator && feature.Keyins.GetLength() > kMaxStoredKeyinLength) {
    CString reason;
    reason.Format(L"The key-ins of '%s' hold %d characters; at most %d can be stored.", feature.Name.GetString(),
                  feature.Keyins.GetLength(), kMaxStoredKeyinLength);
    ShowExportFailure(name_, reason);
    return false;
  }
  const FeatureRowValues values = RowValues(feature);
  auto text = [&values](int column) { return values[column].value_or(CString()); };
  auto number = [&values](int column) { return values[column] ? std::wcstol(values[column]->GetString(), nullptr, 10) : 0; };
  const int id = static_cast<int>(number(4)), parentId = static_cast<int>(number(5));
  bool ok = true;
  for (IFeatureTable* writer : writers) {
    int result = 0;
    if (kind == RowKind::Separator)
      result = writer->AddSeparator(id, parentId, kRawTypeSeparator);
    else if (kind == RowKind::Folder)
      result = writer->AddFolder(text(0), text(1), static_cast<int>(number(2)), id, parentId);
    else
      result = writer->AddFeature(text(0), text(1), static_cast<int>(number(2)), id, parentId,
                                  static_cast<int>(number(3)), text(6), static_cast<int>(number(7)), text(8), text(9),
                                  text(10), text(11), text(12), text(13), text(14));
    ok = ok && result == 0;
  }
  if (!ok) ShowExportFailure(name_, kind == RowKind::Separator ? CString(L"a separator") : feature.Name);
  return ok;
}

FileDictionary* FeatureTable::UsableCache() {
  if (cache_ == nullptr) return nullptr;
  for (const auto& feature : features_)
    for (const std::optional<CString>& value : RowValues(*feature))
      if (value && !DictCanHold(*value)) {
        cache_->DeleteFile(name_);
        return nullptr;
      }
  return cache_;
}

void FeatureTable::MarkStored(Feature& feature) {
  feature.Stored = StoredFeatureRow{feature.Id, RowValues(feature)};
  storedIds_.insert(feature.Id);
}

int FeatureTable::WrittenRowCount() const {
  return static_cast<int>(std::count_if(features_.begin(), features_.end(), [](const auto& feature) {
    return KindOf(*feature) != RowKind::NotWritten;
  }));
}

bool FeatureTable::SaveTo(IFeatureTable* writer) { return SaveToAll({writer}); }

bool FeatureTable::SaveToAll(std::vector<IFeatureTable*> writers) {
  if (name_.IsEmpty() || std::find(writers.begin(), writers.end(), nullptr) != writers.end()) return false;
  // The rows announced are the rows written, so a dictionary file's count matches its content.
  const int rowCount = WrittenRowCount();
  std::vector<IFeatureTable*> begun;
  for (IFeatureTable* writer : writers) {
    if (writer->Begin(name_, rowCount) != 0) {
      AbandonAll(begun);
      return false;
    }
    begun.push_back(writer);
  }
  // One failed row abandons the save, so the rows after it are not offered (a database would
  // refuse each of them inside the failed transaction).
  for (const auto& feature : features_) {
    if (!WriteRow(*feature, writers)) {
      AbandonAll(writers);
      return false;
    }
  }
  return EndAll(writers);
}

bool FeatureTable::SaveInPlace(FeatureTableDB& database, FileDictionary* usableCache) {
  std::vector<IFeatureTable*> cache;
  if (usableCache) cache.push_back(usableCache);
  if (database.BeginInPlace(name_) != 0) return false;
  // Rows are changed by their stored Ids: once another save has moved or replaced rows, those
  // Ids name other features, so nothing is written over it.
  if (StoredFingerprint(name_) != storedFingerprint_) {
    ShowExportFailure(name_, L"The table was changed in the standards database after it was opened here; nothing was "
                             L"saved. Open the table again to edit it as it now is.");
    database.Abandon();
    return false;
  }
  if (usableCache && usableCache->Begin(name_, WrittenRowCount()) != 0) {
    database.Abandon();
    return false;
  }
  // `what` failed with the database's `code`; an empty `what` was shown by the writer already.
  const auto abandon = [&](const CString& what, int code = 0) {
    const CString reason = ftdb::ErrorText(code);
    if (!what.IsEmpty()) ShowExportFailure(name_, reason.IsEmpty() ? what : what + L"\n" + reason);
    database.Abandon();
    AbandonAll(cache);
    return false;
  };
  struct Change {
    int storedId;  // the row's Id in the database, or none for a new row
    std::optional<int> newId;
    std::vector<std::pair<int, std::optional<CString>>> columns;
  };
  std::vector<Change> updates;
  std::vector<std::pair<const Feature*, FeatureRowValues>> inserts;
  // A stored row belongs to the first feature read from it that the table still holds; a
  // feature that is not written leaves its stored row as it is.
  std::set<int> kept;
  for (const auto& feature : features_) {
    if (!WriteRow(*feature, cache)) return abandon(CString());
    const bool stored = feature->Stored && storedIds_.contains(feature->Stored->id) && kept.insert(feature->Stored->id).second;
    if (KindOf(*feature) == RowKind::NotWritten) continue;
    FeatureRowValues values = RowValues(*feature);
    // A text wider than its column is refused before anything is written, naming the feature;
    // a stored text the user left as it is stays.
    for (int column = 0; column < kDictColumnCount; ++column)
      if (!stored || values[column] != feature->Stored->values[column])
        if (const CString tooLong = FeatureColumnTooLong(column, values[column]); !tooLong.IsEmpty())
          return abandon(L"The feature \"" + ShortenedForMessage(feature->Name) + L"\" is not saved: " + tooLong);
    if (!stored) {
      inserts.emplace_back(feature.get(), std::move(values));
      continue;
    }
    Change change{feature->Stored->id, std::nullopt, {}};
    // The four key-in pieces hold one text, which the database may keep split otherwise than
    // it is written here: once it changes, every piece is written, so none keeps a stale part.
    const auto differs = [&](int column) { return values[column] != feature->Stored->values[column]; };
    bool keyinsChanged = false;
    for (int column = kFirstKeyinColumn; column < kFirstKeyinColumn + kKeyinColumnCount; ++column)
      keyinsChanged = keyinsChanged || differs(column);
    for (int column = 0; column < kDictColumnCount; ++column)
      if (differs(column) || (keyinsChanged && IsKeyinColumn(column)))
        change.columns.emplace_back(column, values[column]);
    if (feature->Id != feature->Stored->id) change.newId = feature->Id;
    if (!change.columns.empty()) updates.push_back(std::move(change));
  }
  for (int id : storedIds_)
    if (!kept.contains(id))
      if (const int code = database.DeleteRow(id); code != 0) return abandon(L"a deleted feature", code);
  // Rows whose Id changes first step aside below every stored Id, so no two rows share one on the way.
  int parked = std::min(0, storedIds_.empty() ? 0 : *storedIds_.begin());
  for (Change& change : updates) {
    if (!change.newId) continue;
    if (const int code = database.UpdateRow(change.storedId, {{4, CString(std::to_wstring(--parked).c_str())}});
        code != 0)
      return abandon(L"a renumbered feature", code);
    change.storedId = parked;
  }
  for (const Change& change : updates)
    if (const int code = database.UpdateRow(change.storedId, change.columns); code != 0)
      return abandon(L"a changed feature", code);
  for (const auto& [feature, values] : inserts)
    if (const int code = database.InsertRow(values); code != 0) return abandon(feature->Name, code);
  std::vector<IFeatureTable*> writers = {&database};
  writers.insert(writers.end(), cache.begin(), cache.end());
  return EndAll(writers);
}

bool FeatureTable::ExportToDatabase(const CString& user, const CString& tableVersion, bool showProgress) {
  ExportProgress progress(showProgress);
  // A table made here rather than loaded files its icons under the database it goes to.
  if (dataSourceName_.IsEmpty()) dataSourceName_ = ConnectionOr(dataSourceName_);
  FeatureTableDB database;
  database.SetHistoryInfo(L"Export", user, tableVersion, static_cast<int>(features_.size()));
  progress.SetPosition(50);
  bool saved = false;
  FileDictionary* cache = UsableCache();
  if (readFromDatabase_ && IsValidFeatureTableName(name_) && ftdb::TableExists(ftdb::kTablePrefix + name_.str())) {
    saved = SaveInPlace(database, cache);
  } else {
    std::vector<IFeatureTable*> writers = {&database};
    if (cache) writers.push_back(cache);
    saved = SaveToAll(writers);
  }
  if (saved) {
    // What was written is now what is stored: the next save compares against it.
    storedIds_.clear();
    for (const auto& feature : features_)
      if (KindOf(*feature) != RowKind::NotWritten)
        MarkStored(*feature);
      else if (feature->Stored)
        storedIds_.insert(feature->Stored->id);
    readFromDatabase_ = true;
    storedFingerprint_ = StoredFingerprint(name_);
    // The cache now holds the stored table: stamped, it is taken for current until the table changes.
    if (cache) cache->WriteStamp(name_, storedFingerprint_);
    if (!WriteIcons()) {
      ShowExportFailure(name_, L"The icons file " + IconsFilePath() + L" could not be written.");
      saved = false;
    }
  } else if (cache_) {
    // The database may have taken the rows while the cache did not: a cache file that may be
    // behind the database must not be taken for current, so it goes (the next load rebuilds it).
    cache_->DeleteFile(name_);
  }
  progress.SetPosition(100);
  return saved;
}

bool FeatureTable::DropFromDatabase() {
  if (name_.IsEmpty() || DropFeatureTable(name_) != 0) return false;
  // A section left behind would give the table's icons to a later table of its name.
  MoveIcons(name_, CString());
  return cache_ ? cache_->DeleteFile(name_) : true;
}

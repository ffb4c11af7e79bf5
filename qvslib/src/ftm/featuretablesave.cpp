// Saving a feature table through its writers, exporting it to the standards database and the
// cache, and dropping it.
#include <algorithm>

#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"

namespace {

constexpr const wchar_t* kProductName = L"Normwright";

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

bool FeatureTable::WriteRow(Feature& feature, const std::vector<IFeatureTable*>& writers) {
  const RowKind kind = KindOf(feature);
  if (kind == RowKind::NotWritten) return true;
  if (kind == RowKind::Separator) {
    bool ok = true;
    for (IFeatureTable* writer : writers)
      ok = writer->AddSeparator(feature.Id, feature.ParentId, kRawTypeSeparator) == 0 && ok;
    if (!ok) ShowExportFailure(name_, L"a separator");
    return ok;
  }
  if (feature.Keyins.GetLength() > kMaxStoredKeyinLength) {
    CString reason;
    reason.Format(L"The key-ins of '%s' hold %d characters; at most %d can be stored.", feature.Name.GetString(),
                  feature.Keyins.GetLength(), kMaxStoredKeyinLength);
    ShowExportFailure(name_, reason);
    return false;
  }
  CString pieces[4];
  for (int i = 0; i < 4; ++i) pieces[i] = feature.Keyins.Mid(i * kKeyinPieceLength, kKeyinPieceLength);
  const bool folder = kind == RowKind::Folder;
  const CString extraInfo = folder ? CString() : feature.BuildExtraInfo(0);
  bool ok = true;
  for (IFeatureTable* writer : writers) {
    const int result =
        folder ? writer->AddFolder(feature.Name, feature.Description, feature.Flags, feature.Id, feature.ParentId)
               : writer->AddFeature(feature.Name, feature.Description, feature.Flags, feature.Id, feature.ParentId,
                                    feature.Symbology.rec.elm.iType, feature.GetMatchTypesText(),
                                    feature.GetSpecialFlags(), feature.GetElmTypeInfo(), extraInfo, pieces[0],
                                    pieces[1], pieces[2], pieces[3], feature.IconName);
    ok = ok && result == 0;
  }
  if (!ok) ShowExportFailure(name_, feature.Name);
  return ok;
}

bool FeatureTable::SaveTo(IFeatureTable* writer) { return SaveToAll({writer}); }

bool FeatureTable::SaveToAll(std::vector<IFeatureTable*> writers) {
  if (name_.IsEmpty() || std::find(writers.begin(), writers.end(), nullptr) != writers.end()) return false;
  // The rows announced are the rows written, so a dictionary file's count matches its content.
  const int rowCount = static_cast<int>(std::count_if(features_.begin(), features_.end(), [](const auto& feature) {
    return KindOf(*feature) != RowKind::NotWritten;
  }));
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

bool FeatureTable::ExportToDatabase(const CString& user, const CString& tableVersion, bool showProgress) {
  ExportProgress progress(showProgress);
  // A table made here rather than loaded files its icons under the database it goes to.
  if (dataSourceName_.IsEmpty()) dataSourceName_ = ConnectionOr(dataSourceName_);
  FeatureTableDB database;
  database.SetHistoryInfo(L"Export", user, tableVersion, static_cast<int>(features_.size()));
  std::vector<IFeatureTable*> writers = {&database};
  if (cache_) writers.push_back(cache_);
  progress.SetPosition(50);
  const bool saved = SaveToAll(writers);
  if (saved)
    WriteIcons();
  else if (cache_)
    // The database may have taken the rows while the cache did not: a cache file that may be
    // behind the database must not be taken for current, so it goes (the next load rebuilds it).
    cache_->DeleteFile(name_);
  progress.SetPosition(100);
  return saved;
}

bool FeatureTable::DropFromDatabase() {
  if (name_.IsEmpty() || DropFeatureTable(name_) != 0) return false;
  return cache_ ? cache_->DeleteFile(name_) : true;
}

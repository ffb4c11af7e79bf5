// FeatureTable: one loaded table of the drafting standard — its features, folders and
// separators ("Table_" + name in the standards database), kept in ascending Id order and walked
// as a tree by Id and ParentId (the root row has Id 0 and ParentId 0; walks skip children with
// Id 0 and never visit a row twice, so they end on any data).
//
// Loading takes the dictionary cache when its export time is not older than the database's
// newest history row, the file is complete and the stored table is still the one it was written
// from (a fingerprint of its rows kept beside the file), else the database (then the cache is
// rewritten).
// A load can also hand each feature on as it is read (LoadEach), so a caller that keeps less
// than whole features never holds the whole table.
// Saving goes through IFeatureTable writers: all of them take the rows or none does — a failed
// row or a writer that cannot begin or end abandons the save, and every store keeps what it held
// before. Exporting a table that Load read from the database, while its stored table exists,
// changes the stored table in place: only rows whose values differ from those they were read
// with are updated (only the columns that differ), rows of new features are inserted and rows
// of deleted features deleted; the others stay byte for byte as they were. Table names must pass IsValidFeatureTableName before they reach any statement or file.
// Failures of rows are shown as "ERROR: Couldn't export table '%s'" (title "Normwright").
// The table owns its features. REQUIRES: main thread; the cache and the database connection are
// used by one load or save at a time.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretablerow.h"
#include "qvslib/src/ftm/filedictionary.h"
#include "qvslib/src/ftm/ifeaturetable.h"

// The longest key-in text the four stored pieces hold.
inline constexpr int kMaxStoredKeyinLength = 4 * kKeyinPieceLength;

// Places `row` among rows kept in ascending Id order: it takes the place of the row holding its
// Id, which `row` then holds, else it goes before the first row of a greater Id (and `row` is
// left moved from).
template <class Row, class IdOf>
void PlaceById(std::vector<Row>& rows, Row& row, const IdOf& idOf) {
  const int id = idOf(row);
  // A load reads rows in Id order: each goes at the end, without a walk over those before it.
  if (rows.empty() || idOf(rows.back()) < id) {
    rows.push_back(std::move(row));
    return;
  }
  auto place = std::find_if(rows.begin(), rows.end(), [&](const Row& held) { return idOf(held) >= id; });
  if (place != rows.end() && idOf(*place) == id)
    std::swap(*place, row);
  else
    rows.insert(place, std::move(row));
}

class FeatureTableDB;

// Takes one feature of a load as it is read.
using FeatureSink = std::function<void(std::unique_ptr<Feature>)>;

class FeatureTable {
 public:
  explicit FeatureTable(int tableIndex = 0);
  explicit FeatureTable(const CString& name);
  FeatureTable(const FeatureTable&) = delete;
  FeatureTable& operator=(const FeatureTable&) = delete;

  // Sets the index, empties name and data-source name and takes DictionaryCache as the cache
  // when its folder is ready (else none). The features stay.
  void Reset(int tableIndex);
  CString GetName() const { return name_; }
  void SetName(const CString& name) { name_ = name; }
  const CString& GetDataSourceName() const { return dataSourceName_; }
  int GetTableIndex() const { return tableIndex_; }
  const FileDictionary* GetCache() const { return cache_; }
  const std::vector<std::unique_ptr<Feature>>& Features() const { return features_; }

  // Adds the rows of the table `name` to those held (cache or database, see above); false for
  // an invalid name or when the database cannot be read.
  bool Load(const CString& name);
  // Loads as Load does into a table holding no rows, but hands each feature to `take` as it is
  // read and keeps none: placed by PlaceById in the order given, they are the rows Load holds.
  // Only rewriting the cache from the database holds the whole table, and then hands it over.
  bool LoadEach(const CString& name, const FeatureSink& take);
  // Adds the rows of one dictionary file (a path, or a table name in the cache folder); false
  // without a cache or when the file cannot be opened or verified.
  bool LoadFromDictionaryFile(const CString& text, bool isPath);
  // Empty name: true, nothing changes. Else deletes every feature and loads the table again.
  bool Reload();

  // A new feature from a stored row (database or dictionary file), bound and placed by Id.
  bool AddFeatureFromRow(const FeatureTableRow& row);
  // The feature a stored row gives, bound to this table but not placed in it.
  std::unique_ptr<Feature> FeatureFromRow(const FeatureTableRow& row) const;
  // Binds the feature (DefaultFeatureCommands, this table's index), reads its keyins, recomputes its
  // class and places it by its Id; false for none.
  bool AddFeature(std::unique_ptr<Feature> feature);
  // The same for a copy of a whole feature (an export's, a duplicate's): the match types it
  // carries are kept as a stored row's are, not widened to every linear type.
  bool AddCopy(std::unique_ptr<Feature> feature);
  // Sets the feature's Id and places it: a row with the same Id is displaced and returned (the
  // caller decides when it goes); null when none was.
  std::unique_ptr<Feature> InsertSorted(int id, std::unique_ptr<Feature> feature);
  // When a row has the feature's Id the feature takes its place and `feature` then holds the
  // displaced row; else false and `feature` is unchanged.
  bool ReplaceFeature(std::unique_ptr<Feature>& feature);
  // Restores ascending Id order after Ids were changed; of rows sharing an Id the first in list
  // order stays, the others are returned.
  std::vector<std::unique_ptr<Feature>> SortById();

  Feature* FindById(int id) const;
  // The first row without children / with children whose name equals `name` without case.
  Feature* FindFeatureByName(const CString& name) const;
  Feature* FindFolderByName(const CString& name) const;
  // "<table>.<top ancestor>. … .<row>"; empty for Id 0 and unknown Ids.
  CString GetFeaturePath(int id) const;
  // Highest Id + 1; 1 for an empty table.
  int GetNextId() const;
  std::vector<Feature*> GetChildren(int parentId) const;
  // The children of the feature, without rows of Id 0.
  std::vector<Feature*> GetChildFeatures(const Feature& feature) const;
  bool HasChildren(int id) const;
  // The row and every row below it, each row after all rows below it.
  std::vector<Feature*> CollectSubtree(int id) const;
  // The rows without children at or below the Id.
  std::vector<Feature*> CollectLeaves(int id) const;
  bool DeleteFeature(int id);
  // Deletes CollectSubtree(id) in its order; true when every row was found.
  bool DeleteSubtree(int id);

  // Writes the table through one writer / through every writer at once (all take the rows or
  // none does). False for an empty name, a missing writer, a writer that cannot begin or end, or
  // a folder or feature row that failed.
  bool SaveTo(IFeatureTable* writer);
  bool SaveToAll(std::vector<IFeatureTable*> writers);
  // Writes the table to the database (with an "Export" history row) and the cache together,
  // and on success its icon names to the icons file; on failure the table's cache file is
  // deleted. An icons file that cannot be written is shown and gives false, though the rows are
  // stored (saving again writes it). showProgress shows the progress window.
  bool ExportToDatabase(const CString& user, const CString& tableVersion, bool showProgress);
  // A cheap fingerprint of the stored table `name` (its rows' values in Id order), which the
  // cache's stamp holds; empty when the table cannot be read.
  static CString StoredFingerprint(const CString& name);
  // Drops the table (and its history and style tables) from the database and deletes its cache
  // file and its section of the icons file; without a cache, true once the drop succeeded.
  bool DropFromDatabase();
  // Gives the icons of the connected data source's table `from` to the table `to` (an empty
  // `to` removes them), for a table renamed or dropped; false when the icons file could not be
  // written (the icons then stay where they were).
  static bool MoveIcons(const CString& from, const CString& to);

 private:
  enum class RowKind { NotWritten, Folder, Separator, Feature };
  // How a row is written: rows flagged not saved and rows of a class outside 0 to 10 are not.
  static RowKind KindOf(const Feature& feature);
  void Bind(Feature& feature) const;
  // Reads the key-ins and recomputes the class; the match types of Linear and Text features
  // stay the user's choice.
  static void ClassKeepingMatchTypes(Feature& feature);
  void Keep(std::unique_ptr<Feature> feature);
  // Load and LoadEach; `passOn` null keeps the rows.
  bool LoadPassingOn(const CString& name, const FeatureSink* passOn);
  bool ReadDictionaryFile(const CString& text, bool isPath, const FeatureSink& take);
  // Rows from the database with their icons-file names; the data source becomes the connection's.
  bool ReadDatabase(const CString& name, const FeatureSink& take, CString& fingerprint);

  // The connect string the database was attached with; `otherwise` when there is none.
  static CString ConnectionOr(const CString& otherwise);
  // Whether the cache holds the stored table as it now is; `fingerprint` is then the stored
  // table's (StoredFingerprint).
  bool CacheIsCurrent(const CString& name, CString& fingerprint);
  static CString IconsFilePath();
  static CString IconsSection(const CString& dataSourceName, const CString& table);
  // The section's "Id=icon" entries as the profile call gives them (each ended by a zero, the
  // list by a second one).
  static std::vector<wchar_t> IconsSectionEntries(const CString& section);
  // The icon names the icons file gives the table's rows, by Id.
  std::map<int, CString> ReadIcons(const CString& dataSourceName, const CString& table) const;
  // The table's section holds the rows' icons, and no section is left when none has one. False
  // when the icons file could not be written (it then holds what it held).
  bool WriteIcons() const;
  // True when every writer took the row (or the row is not written at all); else false after
  // showing the failure.
  bool WriteRow(Feature& feature, const std::vector<IFeatureTable*>& writers);
  // The values WriteRow writes for the feature (a kind not written gives none).
  static FeatureRowValues RowValues(Feature& feature);
  // Remembers the feature's values as the stored row it stands for.
  void MarkStored(Feature& feature);
  int WrittenRowCount() const;
  // The cache when it can hold every row the table writes; otherwise null, and the table's cache
  // file goes, so that an older one is never read for it. A value holding a line feed, which the
  // database may hold, leaves the table uncached rather than failing its load or its save.
  FileDictionary* UsableCache();
  // The export that changes the stored table in place (see above), with `cache` (or none) rewritten.
  bool SaveInPlace(FeatureTableDB& database, FileDictionary* cache);

  std::vector<std::unique_ptr<Feature>> features_;
  int tableIndex_ = 0;
  CString name_;
  FileDictionary* cache_ = nullptr;  // DictionaryCache, not owned
  CString dataSourceName_;
  bool readFromDatabase_ = false;  // Load read the rows, whose stored Ids are storedIds_
  std::set<int> storedIds_;
  // The stored table's fingerprint when its rows were read or last saved: a save in place
  // over a table someone else has changed since would write to rows it does not know.
  CString storedFingerprint_;
};

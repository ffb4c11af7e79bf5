// FileDictionary: feature tables as dictionary files (".DICT", see dictformat.h) in one folder,
// read row by row and written through IFeatureTable.
//
// A folder is either set directly (SetFolder) or made as the per-user, per-data-source cache
// folder (OpenCacheFolder: <base or application data/Kelnor Software/Normwright Client/AutoCAD/
// Cache>/<user>/<data source>). A table's file is <folder>/<table name>.DICT, unless a save is
// given a file name of its own.
// Reading: Open checks the header (its checksum unless stored as 0) and refuses files below
// format version 4; ReadRecord then gives one row per call. Files that are not dictionary files
// and files that end inside a row are reported in message boxes; the other refusals are quiet.
// Writing: Begin opens the new file beside the old one (failing at once when the folder cannot
// take it), End writes it and replaces the old file atomically, Abandon keeps the old file.
// Files are always written in format version 4, whatever file was read before.
// Every value is written whole; a value holding a line feed cannot be stored and fails its row.
// Names that are not a single path component (user, data source, table names) are refused,
// so no outside name leads out of the folder.
// REQUIRES: main thread; one file at a time per object.
#pragma once

#include <memory>
#include <optional>

#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/featuretablerow.h"
#include "qvslib/src/ftm/ifeaturetable.h"

namespace nw {
class AtomicFile;
}

class FileDictionary final : public IFeatureTable {
 public:
  FileDictionary();
  ~FileDictionary();
  FileDictionary(const FileDictionary&) = delete;
  FileDictionary& operator=(const FileDictionary&) = delete;

  // Remembers both; the folder is ready when it exists or can be created (one level). Returns
  // whether it is ready.
  bool SetFolder(const CString& folder, const CString& dataSourceName);
  // Prepares the cache folder (creating the Cache, user and data-source levels when missing;
  // with an empty base the application-data levels above Cache must exist). True when ready.
  bool OpenCacheFolder(const CString& base, const CString& user, const CString& dataSourceName);
  bool IsFolderReady() const { return folderReady_; }
  const CString& GetFolder() const { return folder_; }
  const CString& GetDataSourceName() const { return dataSourceName_; }
  // The path of a table's file in the folder.
  CString PathOf(const CString& tableName) const;
  // Saves write the file of this name in the folder (a single path component, its case kept)
  // instead of the table's file; false, and nothing changed, for any other name.
  bool SetFileName(const CString& fileName);

  // Opens a file for reading: `text` is a path, or (isPath false) a table name in the folder.
  bool Open(const CString& text, bool isPath);
  // The next row, its names from the header; false when no row is left, no file is open, or
  // the file ended inside the row (then a warning names the file, once).
  bool ReadRecord(FeatureTableRow& row);
  bool Close();
  // Starts a new file for the table name set by Begin, announcing `rowCount` rows.
  bool CreateFile(int rowCount);
  // Deletes a table's file (and its stamp) from the folder; true when the file was deleted.
  bool DeleteFile(const CString& table);
  // The stamp kept beside a table's file (<file>.stamp): the fingerprint of the stored table the
  // file was written from, with a checksum of the file's rows, so that neither a changed table
  // nor a replaced file passes for current. Reading gives an empty text when there is none.
  CString ReadStamp(const CString& table) const;
  // Stamps the table's file (read again for its rows) with the stored table's fingerprint.
  bool WriteStamp(const CString& table, const CString& tableFingerprint);
  // The stamp the open file has with that fingerprint; empty when no file is open.
  CString ContentStamp(const CString& tableFingerprint) const;

  // Whether the open file holds every row its header announces.
  bool IsComplete() const { return contents_ && !truncated_; }
  int GetFormatVersion() const { return formatVersion_; }
  const CString& GetInfoText() const { return infoText_; }
  int GetRowCount() const { return rowCount_; }

  int Begin(CString name, int rowCount) override;
  int End() override;
  int Abandon() override;
  int AddSeparator(int id, int parentId, int type) override;
  int AddFeature(CString name, CString description, int flags, int id, int parentId, int type, CString matchTypes,
                 int specialFlags, CString elmTypeInfo, CString extraInfo, CString userKeyin1, CString userKeyin2,
                 CString userKeyin3, CString userKeyin4, CString iconName) override;
  int AddFolder(CString name, CString description, int flags, int id, int parentId) override;

 private:
  int AddRow(const DictRow& row);
  // The file a save writes: the file name set, else the table's file.
  CString WrittenPath() const;

  CString dataSourceName_;
  CString fileName_;
  CString folder_;
  bool folderReady_ = false;
  // Reading.
  std::optional<DictContents> contents_;
  CString openPath_;
  bool truncated_ = false;
  std::size_t nextRow_ = 0;
  int rowCount_ = 0;
  int formatVersion_ = 0;  // of the file last opened successfully
  CString infoText_;
  // Writing.
  std::unique_ptr<nw::AtomicFile> output_;
  std::optional<DictWriter> writer_;
};

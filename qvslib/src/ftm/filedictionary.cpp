/*
 * Keeps feature tables as files in one folder: a file is read whole into memory and handed out row
 * by row, and a new one is written through a row writer and an atomic file. SetFolder or
 * OpenCacheFolder has to supply the folder before a table is addressed by name. For reading, Open
 * parses the file into contents_ and ReadRecord steps nextRow_ through it until Close. For
 * writing, Begin leads to CreateFile, the Add methods end in AddRow, and End or Abandon finishes
 * the save. Both sides share infoText_, so the info text of the file opened last goes into the
 * next file written.
 */
#include "qvslib/src/ftm/filedictionary.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "kelnorlib/knmath.h"
#include "qvslib/src/base/filepaths.h"
#include "platform/ui/msgbox.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "platform/win/shellfolders.h"

namespace {

constexpr const wchar_t* kProductName = L"Normwright";

void Warn(const CString& text) { MessageBoxW(nullptr, text, kProductName, MB_OK | MB_ICONWARNING); }

bool FolderExists(const CString& folder) {
  const DWORD attributes = GetFileAttributesW(folder);
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test a
  // missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder exists afterwards (made one level deep when missing).
bool EnsureFolder(const CString& folder) { return FolderExists(folder) || CreateDirectoryW(folder, nullptr); }

CString Decimal(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

}  // namespace

FileDictionary::FileDictionary() = default;

FileDictionary::~FileDictionary() { Close(); }

bool FileDictionary::SetFolder(const CString& folder, const CString& dataSourceName) {
  folder_ = folder;
  dataSourceName_ = dataSourceName;
  // The folder is remembered even when it is not ready; the table methods test folder_ for being
  // empty, not folderReady_.
  folderReady_ = !folder.IsEmpty() && EnsureFolder(folder);
  return folderReady_;
}

bool FileDictionary::OpenCacheFolder(const CString& base, const CString& user, const CString& dataSourceName) {
  // A call that fails leaves folder_ and dataSourceName_ at their earlier values, with only this
  // flag showing the failure.
  folderReady_ = false;
  static constexpr const wchar_t* kAppDataLevels[] = {L"Kelnor Software", L"Normwright Client", L"AutoCAD"};
  const bool belowAppData = base.IsEmpty();
  const CString appData =
      belowAppData ? CString(nw::wideFromPath(nw::specialFolder(nw::SpecialFolder::AppData))) : CString();
  CString cache = belowAppData ? appData : base;
  if (belowAppData) {
    for (const wchar_t* level : kAppDataLevels) cache += CString(L"/") + level;
    cache += L"/Cache";
  }
  const bool namesFit = IsSinglePathComponent(user) && IsSinglePathComponent(dataSourceName);
  const CString whole = cache + L"/" + user + L"/" + dataSourceName;
  // Each dictionary load opens the folder: when it is there, one look says so for every level.
  if (!namesFit || !FolderExists(whole)) {
    // The levels above Cache are only looked for, never created, so a missing one ends the call
    // before anything is made.
    if (belowAppData) {
      CString level = appData;
      for (const wchar_t* name : kAppDataLevels) {
        level += CString(L"/") + name;
        if (!FolderExists(level)) return false;
      }
    }
    // The cache folder is made before the names are judged, so refused names can still leave a
    // new, empty Cache level behind.
    if (!EnsureFolder(cache) || !namesFit) return false;
    CString folder = cache;
    // CreateDirectoryW makes one level per call, so the order matters: for user "a" and source
    // "b", first <cache>/a, then <cache>/a/b.
    for (const CString& level : {user, dataSourceName}) {
      folder += L"/" + level;
      if (!EnsureFolder(folder)) return false;
    }
  }
  folder_ = whole;
  dataSourceName_ = dataSourceName;
  folderReady_ = true;
  return true;
}

// Joins the parts without checking them; the methods here that take a table name test it with
// IsSinglePathComponent first.
CString FileDictionary::PathOf(const CString& table) const { return folder_ + L"/" + table + L".DICT"; }

bool FileDictionary::SetFileName(const CString& fileName) {
  if (!IsSinglePathComponent(fileName)) return false;
  fileName_ = fileName;
  return true;
}

CString FileDictionary::WrittenPath() const { return fileName_.IsEmpty() ? PathOf(tableName) : folder_ + L"/" + fileName_; }

bool FileDictionary::Open(const CString& text, bool isPath) {
  Close();
  if (text.IsEmpty() || (!isPath && (folder_.IsEmpty() || !IsSinglePathComponent(text)))) return false;
  const CString path = isPath ? text : PathOf(text);
  std::string bytes;
  const nw::ResolvedPath found = nw::resolveExisting(std::wstring_view(path.str()));
  if (!found || !nw::readFile(found.path, bytes)) {
    // With the name emptied, CreateFile refuses until Begin sets a new one.
    tableName.Empty();
    return false;
  }
  tableName = text;
  // Cleared before parsing, so that a refused file does not leave the previous file's header
  // values showing.
  rowCount_ = 0;
  formatVersion_ = 0;
  infoText_.Empty();
  dateText.Empty();
  DictContents contents;
  const DictReadResult result = ReadDict(bytes, contents);
  if (result == DictReadResult::NotDictionary) {
    CString message;
    message.Format(L"ERROR: File:\n '%s'\nis not a valid dictionary file.", path.GetString());
    MessageBoxW(nullptr, message, kProductName, MB_OK);
    return false;
  }
  if (result == DictReadResult::ChecksumMismatch || result == DictReadResult::OldVersion) return false;
  if (result == DictReadResult::MoreThanAnnounced) {
    CString message;
    message.Format(L"WARNING: File\n'%s'\nappears to be corrupt. It contains more data than expected.", path.GetString());
    Warn(message);
    return false;
  }
  formatVersion_ = contents.version;
  dateText = contents.exportTime();
  infoText_ = contents.infoText();
  rowCount_ = contents.rowCount;
  // A truncated file still opens, and the rows it does hold can be read; ReadRecord warns once
  // they run out.
  truncated_ = result == DictReadResult::Truncated;
  nextRow_ = 0;
  openPath_ = path;
  // Filled last, after the header values are taken from the local copy: a filled contents_ is what
  // marks a file as open.
  contents_ = std::move(contents);
  return true;
}

bool FileDictionary::ReadRecord(FeatureTableRow& row) {
  // A negative row count is raised to 0 before the cast; -1 would otherwise become a huge unsigned
  // limit.
  if (!contents_ || nextRow_ >= static_cast<std::size_t>(std::max(rowCount_, 0))) return false;
  if (nextRow_ >= contents_->rows.size()) {
    if (truncated_) {
      CString message;
      message.Format(L"WARNING: File\n'%s'\nappears to be corrupt. It contains less data than expected.",
                     openPath_.GetString());
      Warn(message);
    }
    // Jumping to the announced end keeps the warning to one. With 10 rows announced and 7 present,
    // the eighth call warns and sets nextRow_ to 10, and the ninth stops at the first test.
    nextRow_ = static_cast<std::size_t>(rowCount_);
    return false;
  }
  const DictRow& values = contents_->rows[nextRow_++];
  row = FeatureTableRow();
  for (int column = 0; column < kDictColumnCount; ++column) {
    // Column names start at the fifth header line, so column 0 takes headerLines[4]; a header too
    // short for a column falls back to the built-in name.
    const std::size_t nameLine = 4 + static_cast<std::size_t>(column);
    row.names.push_back(nameLine < contents_->headerLines.size() ? contents_->headerLines[nameLine]
                                                                  : CString(DictColumnNames()[column]));
    row.values.push_back(values[column]);
  }
  return true;
}

bool FileDictionary::Close() {
  // The row count, version, info text and date stay readable after closing, and CreateFile relies
  // on the info text surviving. A save in progress is not touched.
  contents_.reset();
  truncated_ = false;
  nextRow_ = 0;
  return true;
}

bool FileDictionary::CreateFile(int rowCount) {
  if (folder_.IsEmpty() || tableName.IsEmpty() || !IsSinglePathComponent(tableName)) return false;
  const CString path = WrittenPath();
  Close();
  output_.reset();
  writer_.reset();
  const nw::ResolvedPath target = nw::resolveForCreate(std::wstring_view(path.str()));
  auto output = std::make_unique<nw::AtomicFile>(target ? target.path : nw::pathFromWide(path.str()));
  if (!target || !output->open()) {
    CString message;
    message.Format(L"ERROR: The dictionary file:\n\n'%s'\n\n can not be opened for writing", path.GetString());
    Warn(message);
    return false;
  }
  // Both members are set only once the file is open, so a filled writer_ implies a valid output_;
  // End and AddRow test writer_ alone.
  output_ = std::move(output);
  writer_.emplace(CString(knMisc_getAsciiTimeW()), infoText_, rowCount);
  return true;
}

bool FileDictionary::DeleteFile(const CString& table) {
  if (folder_.IsEmpty() || !IsSinglePathComponent(table)) return false;
  Close();
  // The stamp goes first and its result is ignored, since there may be none. If deleting the
  // table's file then fails, that file is left unstamped.
  DeleteFileW(PathOf(table) + L".stamp");
  return DeleteFileW(PathOf(table));
}

CString FileDictionary::ReadStamp(const CString& table) const {
  if (folder_.IsEmpty() || !IsSinglePathComponent(table)) return CString();
  std::ifstream in(nw::pathFromWide((PathOf(table) + L".stamp").str()));
  std::string line;
  // When the stamp file cannot be opened, this reads nothing and the line stays empty, which gives
  // the empty result.
  std::getline(in, line);
  return CString(std::wstring(line.begin(), line.end()).c_str());
}

CString FileDictionary::ContentStamp(const CString& tableFingerprint) const {
  if (!contents_ || tableFingerprint.IsEmpty()) return CString();
  std::uint32_t crc = 0;
  for (const DictRow& row : contents_->rows)
    for (const CString& value : row) {
      const CStringA bytes(value);
      crc = knMath_calcCRC32(crc, bytes.GetString(), static_cast<std::uint32_t>(bytes.GetLength()));
      // The line feed marks where a value ends: "ab","c" and "a","bc" would otherwise feed the
      // same bytes to the checksum.
      crc = knMath_calcCRC32(crc, "\n", 1);
    }
  CString stamp;
  // The checksum is padded to eight hex digits: fingerprint "F1" with 0x1a2b gives "F1 00001a2b".
  stamp.Format(L"%s %08x", tableFingerprint.GetString(), crc);
  return stamp;
}

bool FileDictionary::WriteStamp(const CString& table, const CString& tableFingerprint) {
  // Opening the table here replaces whatever file this object had open, along with its header
  // values and tableName.
  if (folder_.IsEmpty() || !IsSinglePathComponent(table) || !Open(table, false)) return false;
  // Has to come before Close, which drops the rows the checksum is taken from.
  const CString stamp = ContentStamp(tableFingerprint);
  Close();
  if (stamp.IsEmpty()) return false;
  nw::AtomicFile file(nw::pathFromWide((PathOf(table) + L".stamp").str()));
  return file.open() && file.write(CStringA(stamp).GetString() + std::string("\n")) && file.commit();
}

int FileDictionary::Begin(CString name, int rowCount) {
  // A save still in progress is dropped first, even when the new name is then refused.
  Abandon();
  if (name.IsEmpty()) return kFeatureTableNoName;
  tableName = name;
  return CreateFile(rowCount) ? 0 : kFeatureTableNoName;
}

int FileDictionary::End() {
  if (!writer_) return 0;
  // Commits only after a complete write, and copies the status out because output_ is gone by the
  // time the message is built.
  const nw::FileStatus written = [&] {
    nw::FileStatus status = output_->write(writer_->Finish());
    return status ? output_->commit() : status;
  }();
  const CString path = WrittenPath();
  output_.reset();
  writer_.reset();
  if (written) return 0;
  CString message;
  message.Format(L"ERROR: The dictionary file:\n\n'%s'\n\n can not be written: %s", path.GetString(),
                 CString(written.message.c_str()).GetString());
  Warn(message);
  return kFeatureTableNoName;
}

int FileDictionary::Abandon() {
  output_.reset();
  writer_.reset();
  return 0;
}

int FileDictionary::AddRow(const DictRow& row) {
  if (!writer_) return kFeatureTableNoName;
  CString error;
  // A refused row does not end the save; the caller still has to call End or Abandon.
  if (writer_->AddRow(row, &error)) return 0;
  Warn(error);
  return kFeatureTableNoName;
}

int FileDictionary::AddSeparator(int id, int parentId, int type) {
  // Columns not set here, such as name, description and flags, stay empty.
  DictRow row;
  row[3] = Decimal(type);
  row[4] = Decimal(id);
  row[5] = Decimal(parentId);
  return AddRow(row);
}

int FileDictionary::AddFeature(CString name, CString description, int flags, int id, int parentId, int type,
                               CString matchTypes, int specialFlags, CString elmTypeInfo, CString extraInfo,
                               CString userKeyin1, CString userKeyin2, CString userKeyin3, CString userKeyin4,
                               CString iconName) {
  // The column order differs from the parameter order: type comes before id and parentId. Id 7,
  // parent 2 and type 5 are stored as "5", "7", "2" in columns 3 to 5, the positions AddSeparator
  // and AddFolder fill by index.
  return AddRow({name, description, Decimal(flags), Decimal(type), Decimal(id), Decimal(parentId), matchTypes,
                 Decimal(specialFlags), elmTypeInfo, extraInfo, userKeyin1, userKeyin2, userKeyin3, userKeyin4,
                 iconName});
}

int FileDictionary::AddFolder(CString name, CString description, int flags, int id, int parentId) {
  DictRow row;
  row[0] = name;
  row[1] = description;
  row[2] = Decimal(flags);
  row[3] = L"0";
  row[4] = Decimal(id);
  row[5] = Decimal(parentId);
  return AddRow(row);
}

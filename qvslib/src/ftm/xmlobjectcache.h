// XmlObjectCache: the local copy of one standards table as an XML file, so that look-ups and
// listings of a drawing-settings standard do not go to the database.
//
// The file "<cache name>.xml" lies in the object cache folder. Its root element `ObjectCache`
// carries the cache name, the version it was written for and, when set, the `stamp` of the table's
// rows it was written from (SetStamp); under it one `Object` per record
// (attributes `name` and `exists`, -1 or 0), and under each object one element per field whose
// `value` attribute holds the field as text. Readers take the values by position.
//
// States: closed (new, after DeleteFile or Close) -> open (Open made a new document or loaded
// the file) -> open and loaded (the file was loaded, or Save wrote it). Open on an open cache
// changes nothing, so the first expected version stays. IsUpToDate compares the stored version
// with the expected one letter by letter. Names are matched exactly, case included.
// Renew starts a new, empty document without touching the file, so a rebuild replaces the old
// file only when Save succeeds: a rebuild that fails halfway leaves the last good file.
// Saves go through the atomic file writer. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/afxstr.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

// The folder of the object caches: the one set for the connected user and data source, else
// the user's client cache folder. Empty text: the bare file name, relative to the current folder.
void SetObjectCacheFolder(const CString& folder);
CString ObjectCacheFolder();

class XmlObjectCache {
 public:
  XmlObjectCache();
  ~XmlObjectCache();
  XmlObjectCache(const XmlObjectCache&) = delete;
  XmlObjectCache& operator=(const XmlObjectCache&) = delete;

  // True when the cache is open afterwards. A file that exists but cannot be loaded, or has no
  // `ObjectCache` root with a `version`, leaves the cache closed (with the path set).
  bool Open(const CString& cacheName, const CString& expectedVersion);
  // Open or not, a new empty document for the name and version; the file stays until Save.
  void Renew(const CString& cacheName, const CString& expectedVersion);
  bool IsUpToDate() const;
  // Sets the stamp the next Save writes; nothing on a closed cache.
  void SetStamp(const CString& stamp);
  // Deletes the file and closes the cache; true when no file remains.
  bool DeleteFile();
  // Closes the cache without touching the file, so the next Open reads it afresh.
  void Close();
  bool IsOpen() const { return isOpen_; }

  bool First();
  bool Next();
  bool FindObject(const CString& name);
  // False on a closed cache.
  bool AddObject(const CString& name, bool exists);
  // True, writing nothing, on a closed cache.
  bool AddValue(const CString& valueName, const CString& value);
  bool AddValue(const CString& valueName, int value);
  bool AddValue(const CString& valueName, double value);
  // Empty when there is no current value.
  CString GetValue() const;
  bool NextValue();
  // Writes the document to the file; false when closed or the write fails.
  bool Save();

  const CString& currentName() const { return currentName_; }
  bool currentExists() const { return currentExists_; }
  const CString& filePath() const { return filePath_; }
  const CString& storedVersion() const { return storedVersion_; }
  // The stamp of the loaded or renewed document; empty when it has none.
  const CString& storedStamp() const { return storedStamp_; }

 private:
  void setFilePath(const CString& cacheName);
  void release();
  bool takeObject(const pugi::xml_node& object);

  bool isOpen_ = false;
  bool isLoaded_ = false;
  bool currentExists_ = false;
  CString filePath_;
  CString currentName_;
  CString storedVersion_;
  CString storedStamp_;
  CString expectedVersion_;
  std::unique_ptr<pugi::xml_document> document_;
  // Node handles into document_ (pugixml nodes are non-owning handles).
  struct Position;
  std::unique_ptr<Position> position_;
};

// CachedStyleStore: the part every style store of a feature table shares — binding to the
// store's table through StyleStandardTable, creating and dropping it, and reading its records
// through the local object cache of the same name (rebuilt when the table changed).
//
// Store is the concrete store (CRTP): it gives the static ReadFromRow, ReadFromCache and
// WriteToCache of its Record, which carries its name in NAME. Find matches the name exactly,
// case included; LoadAll keys every cached record by its exact name. Both answer from the cache
// as it stands after OpenCurrent (which sees what was saved since the cache was last open). Unbound stores find nothing
// and load nothing (true). Main thread only.
#pragma once

#include <map>
#include <vector>

#include "qvslib/src/ftm/dimstylerecord.h"  // the child-style name rule
#include "qvslib/src/ftm/stylecachereads.h"
#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

template <typename Store, typename Record>
class CachedStyleStore {
 public:
  explicit CachedStyleStore(const StyleStandardKind& kind) : table_(kind) {}
  CachedStyleStore(const CachedStyleStore&) = delete;
  CachedStyleStore& operator=(const CachedStyleStore&) = delete;
  virtual ~CachedStyleStore() = default;

  virtual bool Find(const CString& styleName, Record& style) {
    if (!table_.IsBound()) return false;
    openCache();
    return FindCachedRecord(cache_, styleName, style, &Store::ReadFromCache);
  }
  // Every style, keyed by its exact name; true.
  virtual bool LoadAll(std::map<CString, Record>& styles) {
    if (!table_.IsBound()) return true;
    openCache();
    LoadCachedRecords(cache_, styles, &Store::ReadFromCache);
    return true;
  }
  // Unbinds; true.
  virtual bool Close() {
    table_.Unbind();
    return true;
  }

  // False for an empty or bad feature-table name.
  bool Open(const CString& featureTableName) { return table_.Open(featureTableName) == 0; }
  bool CreateTable() {
    DropTable();
    return table_.Create(true);
  }
  bool DropTable() {
    cache_.DeleteFile();
    return table_.IsBound() && table_.Drop() == 0;
  }
  void ReadTableVersion(const CString& featureTableName) { table_.ReadTableVersion(featureTableName); }
  bool RebuildCache() { return table_.RebuildCache(cache_, &writeRow); }
  void RefreshCache() { table_.RefreshCache(cache_, &writeRow); }

  const CString& cacheVersion() const { return table_.version(); }
  const CString& tableVersion() const { return table_.tableVersion(); }
  // The bound standards table, as ReadOnceInScope keys what is read of it.
  const StyleStandardTable& standardTable() const { return table_; }

 protected:
  // The child styles of `parent` in cache order; false (empty list) when `parent` is itself a
  // child style name.
  bool FindChildStyles(const CString& parent, std::vector<Record>& variants) {
    variants.clear();
    if (IsChildStyleName(parent)) return false;
    if (!table_.IsBound()) return true;
    openCache();
    CollectCachedVariants(cache_, parent, variants, &Store::ReadFromCache);
    return true;
  }
  void openCache() { table_.OpenCurrent(cache_, &writeRow); }

  StyleStandardTable table_;
  XmlObjectCache cache_;

 private:
  static void writeRow(XmlObjectCache& cache, const StandardsRow& row) {
    Record style;
    Store::ReadFromRow(style, row);
    Store::WriteToCache(cache, style);
  }
};

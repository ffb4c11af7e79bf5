// LayerTableDb: the layer standard of one feature table — the table "Layers_<table>", one row
// per LayerRecord, read through the object cache of the same name. layerTableDbIterator lists
// the cached records.
//
// Calling order: construct, Open with a feature table's name (or get a store from Factory),
// then Find, iterate or InsertRecord; the first read after inserts sees them (the reopened
// cache is checked against the table's rows, as the history's report number stays); Close. Open, Factory and InsertRecord
// treat a name that is not a valid feature-table name like an empty one: the store stays
// unbound and no statement runs. The store keeps its cache open across look-ups. A rebuild
// that cannot query the database keeps the cache as it was (see stylestandardtable.h).
// Look-ups match names exactly, case included.
#pragma once

#include <memory>

#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

class LayerTableDb {
 public:
  LayerTableDb();
  LayerTableDb(const LayerTableDb&) = delete;
  LayerTableDb& operator=(const LayerTableDb&) = delete;

  // 0 when bound (the table created when its probe fails, never dropped); 0x8000 otherwise.
  int Open(const CString& featureTableName);
  // A store bound to the table whose standard was created afresh (any earlier one dropped);
  // null for a bad name or a failed creation. The version is not read.
  static std::unique_ptr<LayerTableDb> Factory(const CString& featureTableName, const CString& userName);
  int Close() { return 0; }
  bool CreateTable();
  int DropTable();
  void ReadTableVersion(const CString& featureTableName);
  bool RebuildCache(XmlObjectCache& cache);
  void RefreshCache();
  // True, with `record` filled, when the standard holds a layer of exactly that name; the
  // record is left unchanged otherwise.
  bool Find(const CString& layerName, LayerRecord& record);
  // The database status of the insert; 0x8000 when unbound.
  int InsertRecord(const LayerRecord& record);

  static void WriteToCache(XmlObjectCache& cache, const LayerRecord& record);
  static void ReadFromCache(LayerRecord& record, XmlObjectCache& cache);
  static void ReadFromRow(LayerRecord& record, const StandardsRow& row);

  const CString& version() const { return table_.version(); }
  const CString& tableName() const { return table_.featureTable(); }
  // The bound standards table, as ReadOnceInScope keys what is read of it.
  const StyleStandardTable& standardTable() const { return table_; }

 private:
  friend class layerTableDbIterator;
  void openCache();

  StyleStandardTable table_;
  CString userName_;
  XmlObjectCache cache_;
};

// Lists the cached records: Start, then while !IsDone: GetRecord, Next. The store is not owned
// and must outlive the iterator.
class layerTableDbIterator {
 public:
  static std::unique_ptr<layerTableDbIterator> Create(LayerTableDb& store);
  virtual ~layerTableDbIterator() = default;
  void Start();
  bool IsDone() const { return done_; }
  void GetRecord(LayerRecord& record);
  void Next();

 private:
  explicit layerTableDbIterator(LayerTableDb& store) : store_(store) {}
  LayerTableDb& store_;
  bool done_ = true;
};

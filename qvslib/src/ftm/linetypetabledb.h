// LinetypeTableDb: the linetype standard of one feature table — the table "Linetypes_<table>"
// (Linetype, Description, Definition, Spare; all texts), read through the object cache of the
// same name, whose objects hold Description and Definition. linetypeTableDbIterator lists it.
//
// Protocol as LayerTableDb (layertabledb.h), with these differences: Find and RefreshCache each
// read through a cache object of their own, so every Find reads the file afresh and a Find
// during a listing does not move it; operations take and give the three texts. A rebuild that
// cannot query the database saves nothing and keeps the last good cache. Names match exactly.
#pragma once

#include <memory>

#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

class LinetypeTableDb {
 public:
  LinetypeTableDb();
  LinetypeTableDb(const LinetypeTableDb&) = delete;
  LinetypeTableDb& operator=(const LinetypeTableDb&) = delete;

  int Open(const CString& featureTableName);
  static std::unique_ptr<LinetypeTableDb> Factory(const CString& featureTableName, const CString& userName);
  int Close() { return 0; }
  bool CreateTable();
  int DropTable();
  void ReadTableVersion(const CString& featureTableName);
  bool RebuildCache(XmlObjectCache& cache);
  void RefreshCache();
  // True with the three texts set when the standard holds the linetype; unchanged otherwise.
  bool Find(CString& name, CString& description, CString& definition);
  int InsertRecord(const CString& name, const CString& description, const CString& definition);

  const CString& version() const { return table_.version(); }
  // The bound standards table, as ReadOnceInScope keys what is read of it.
  const StyleStandardTable& standardTable() const { return table_; }

 private:
  friend class linetypeTableDbIterator;

  StyleStandardTable table_;
  CString userName_;
  XmlObjectCache cache_;
};

class linetypeTableDbIterator {
 public:
  static std::unique_ptr<linetypeTableDbIterator> Create(LinetypeTableDb& store);
  virtual ~linetypeTableDbIterator() = default;
  void Start();
  bool IsDone() const { return done_; }
  void GetRecord(CString& name, CString& description, CString& definition);
  void Next();

 private:
  explicit linetypeTableDbIterator(LinetypeTableDb& store) : store_(store) {}
  LinetypeTableDb& store_;
  bool done_ = true;
};

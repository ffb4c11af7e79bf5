// Reads of an open style cache shared by the stores whose records are looked up by name: one
// record by its exact name, every record keyed by name, and the child styles of a parent (the
// objects whose name up to its first "$" is the parent's name and "$"). `read` fills a record
// from the cache's current object. REQUIRES: the cache open (StyleStandardTable::OpenCurrent).
#pragma once

#include <map>
#include <vector>

#include "qvslib/src/ftm/xmlobjectcache.h"

template <typename Record>
using CachedRecordReader = void (*)(Record&, XmlObjectCache&);

// True when an existing object of that name (case included) was read into `record`.
template <typename Record>
bool FindCachedRecord(XmlObjectCache& cache, const CString& name, Record& record, CachedRecordReader<Record> read) {
  if (!cache.FindObject(name) || !cache.currentExists()) return false;
  read(record, cache);
  return true;
}

// Every object in cache order, stored under the record's NAME (a later one replaces an earlier).
template <typename Record>
void LoadCachedRecords(XmlObjectCache& cache, std::map<CString, Record>& records, CachedRecordReader<Record> read) {
  for (bool more = cache.First(); more; more = cache.Next()) {
    Record record;
    read(record, cache);
    records[record.NAME] = record;
  }
}

// Appends the child styles of `parent` in cache order; the parent itself is not among them.
template <typename Record>
void CollectCachedVariants(XmlObjectCache& cache, const CString& parent, std::vector<Record>& variants,
                           CachedRecordReader<Record> read) {
  const CString prefix = parent + L"$";
  for (bool more = cache.First(); more; more = cache.Next()) {
    const int dollar = cache.currentName().Find(L'$');
    if (dollar < 0 || cache.currentName().Left(dollar + 1) != prefix) continue;
    Record variant;
    read(variant, cache);
    variants.push_back(variant);
  }
}

// The by-name index of one symbol table's records, so that finding a record by name is a hash
// look-up rather than a walk over every record (a drawing of many blocks looks one up per block).
//
// The index follows what the database reports rather than trusting itself: records appended to
// the table's list are taken in at the next look-up; a record whose groups may have been written
// (opened for write, filed in by undo or a clone, renamed) is reported with noteWritten and keyed
// again from its name at the next look-up, and stays reported while it is open for write, as its
// name can change at any moment until it is closed. reset() forgets everything (the table's list
// was filed in whole). Erased records stay indexed; look-ups skip them unless asked. Names compare
// as sameName does (simple case folding). Databases are used from the main thread only.
#pragma once

#include <boost/container/small_vector.hpp>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/cad/dbmain.h"

struct AcDbStub;

namespace nw::cad {

class RecordNameIndex {
 public:
  // The first of `records` (in their order) named `name`; null when none (erased records count
  // only with includeErased). `records` is the table's list, the same one on every call.
  AcDbObjectId find(const std::vector<AcDbObjectId>& records, std::wstring_view name, bool includeErased);
  // Whether find(records, name, false) gives `record`, told from the record's own key where no
  // two records share a key (a reader that knows the record asks only to confirm it).
  bool finds(const std::vector<AcDbObjectId>& records, std::wstring_view name, AcDbStub* record);
  // Whether `id` is one of `records`.
  bool contains(const std::vector<AcDbObjectId>& records, AcDbObjectId id);
  // The record's name may have changed (or may change while it is open for write).
  void noteWritten(AcDbStub* record);
  void reset();

 private:
  // The records filed under one key, in record order: one, but where a name is used again.
  using Named = boost::container::small_vector<AcDbStub*, 1>;
  struct Entry {
    std::size_t position = 0;           // in the table's list
    const std::string* key = nullptr;   // byName_'s key it is filed under; null: not a record with a name
    bool reported = false;              // in written_
  };
  void update(const std::vector<AcDbObjectId>& records);
  void file(AcDbStub* record, Entry& entry);
  void unfile(AcDbStub* record, Entry& entry);
  // Whether the record's name (or its having none) is what it is filed under.
  bool sameKey(AcDbStub* record, const Entry& entry) const;

  std::unordered_map<AcDbStub*, Entry> entries_;
  // Keyed by the folded name in a form made without decoding most names (see the .cpp).
  std::unordered_map<std::string, Named> byName_;
  std::vector<AcDbStub*> written_;
  std::size_t taken_ = 0;  // how many of the list's records are in entries_
  std::size_t shared_ = 0;  // how many of byName_'s keys more than one record is filed under
};

}  // namespace nw::cad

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
#include <optional>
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
  // Whether find(records, name, false) gives the record at `position` of `records`, for a name
  // as a drawing stores it: a reader that knows the record and its place asks only to confirm
  // them, told from the record's own key where no two records share a key.
  bool findsAt(const std::vector<AcDbObjectId>& records, std::size_t position, std::string_view storedName);
  // Whether `id` is one of `records`.
  bool contains(const std::vector<AcDbObjectId>& records, AcDbObjectId id);
  // The record's name may have changed (or may change while it is open for write).
  void noteWritten(AcDbStub* record);
  void reset();

 private:
  // The positions (in the table's list) of the records filed under one key, in order: one, but
  // where a name is used again.
  using Named = boost::container::small_vector<std::size_t, 1>;
  // What is known of the record at one position of the table's list.
  struct Entry {
    AcDbStub* record = nullptr;
    const std::string* key = nullptr;   // byName_'s key it is filed under; null: not a record with a name, or listed before
    bool reported = false;              // in written_
  };
  AcDbObjectId findKey(const std::string& key, bool includeErased) const;
  void update(const std::vector<AcDbObjectId>& records);
  // The position of a record taken in (its first, should it be listed twice); none when it is not.
  std::optional<std::size_t> positionOf(AcDbStub* record);
  void report(std::size_t position);
  void file(std::size_t position);
  void unfile(std::size_t position);
  // Whether the record's name (or its having none) is what it is filed under.
  bool sameKey(const Entry& entry) const;

  std::vector<Entry> entries_;  // one per record taken in from the table's list, in its order
  // A polynomial hash of the key's bytes: names that differ in their last characters (BLK1,
  // BLK2, *U17, *U18) land in nearby buckets, so filing a table whose records are numbered
  // in their order walks the index rather than reaching all over it.
  struct KeyHash {
    std::size_t operator()(const std::string& key) const;
  };
  // Keyed by the folded name in a form made without decoding most names (see the .cpp).
  std::unordered_map<std::string, Named, KeyHash> byName_;
  // Made at the first question by record rather than by name: a drawing's load asks none, so
  // its tables are indexed without it.
  std::unordered_map<AcDbStub*, std::size_t> positions_;
  bool positionsMade_ = false;
  std::vector<std::size_t> written_;  // positions
  std::size_t shared_ = 0;  // how many of byName_'s keys more than one record is filed under
};

}  // namespace nw::cad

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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cad/dbmain.h"

struct AcDbStub;

namespace nw::cad {

class RecordNameIndex {
 public:
  // The first of `records` (in their order) named `name`; null when none (erased records count
  // only with includeErased). `records` is the table's list, the same one on every call.
  AcDbObjectId find(const std::vector<AcDbObjectId>& records, std::wstring_view name, bool includeErased);
  // find(records, name, false) for the name a drawing stores as `storedName` (up to a NUL, as
  // a name given by its characters ends there).
  AcDbObjectId findStored(const std::vector<AcDbObjectId>& records, std::string_view storedName);
  // Whether find(records, name, false) gives the record at `position` of `records`, for a name
  // as a drawing stores it: a reader that knows the record and its place asks only to confirm
  // them, told from the record's own key where no two records share a key.
  bool findsAt(const std::vector<AcDbObjectId>& records, std::size_t position, std::string_view storedName);
  // Whether `id` is one of `records`.
  bool contains(const std::vector<AcDbObjectId>& records, AcDbObjectId id);
  // The record's name may have changed (or may change while it is open for write); `records`
  // is the table's list.
  void noteWritten(const std::vector<AcDbObjectId>& records, AcDbStub* record);
  void reset();
  // Takes in the records `records` has gained and keys again those reported written, as every
  // question does first; asked ahead, where the asker would otherwise wait, it spares the first
  // question the work.
  void update(const std::vector<AcDbObjectId>& records);
  // Room for `records` records in all, so that a table growing by many takes them in without
  // growing the index step by step.
  void reserve(std::size_t records);

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // What is known of the record at one position of the table's list. The records filed under
  // one key are chained through nextSame in their order (one, but where a name is used again).
  struct Entry {
    AcDbStub* record = nullptr;
    std::string key;                 // the key it is filed under, while filed
    std::uint32_t hash = 0;          // of key
    std::uint32_t nextSame = kNone;  // the next position filed under the same key
    bool filed = false;              // false: not a record with a name, or listed before
    bool reported = false;           // in written_
  };
  // One slot of the key table: the first position filed under a key, and the key's hash.
  struct Slot {
    std::uint32_t head = kNone;
    std::uint32_t hash = 0;
  };
  AcDbObjectId findKey(const std::string& key, bool includeErased) const;
  // The position of a record taken in (its first, should it be listed twice); none when it is not.
  std::optional<std::size_t> positionOf(AcDbStub* record);
  void report(std::size_t position);
  void file(std::size_t position);
  void unfile(std::size_t position);
  // Whether the record's name (or its having none) is what it is filed under.
  bool sameKey(const Entry& entry) const;
  // The slot holding `key`, or the empty one where it would go.
  std::size_t slotOf(std::string_view key, std::uint32_t hash) const;
  // Room for `keys` keys without growing, the table at most half full.
  void reserveKeys(std::size_t keys);
  void emptySlot(std::size_t slot);

  std::vector<Entry> entries_;  // one per record taken in from the table's list, in its order
  // Open addressing over positions rather than a map of nodes: filing a table of many records
  // makes no allocation per record, and each key is kept once, in its first record's entry.
  std::vector<Slot> slots_;  // a power of two of them, or none
  std::size_t keys_ = 0;     // slots in use
  // Made at the first question by record rather than by name: a drawing's load asks none, so
  // its tables are indexed without it. Open addressing too: each record a clone adds to a table
  // that has been asked is entered without an allocation.
  struct PositionSlot {
    AcDbStub* record = nullptr;  // none: the slot is empty
    std::uint32_t position = 0;
  };
  std::vector<PositionSlot> positions_;  // a power of two of them, or none
  std::size_t positionCount_ = 0;
  bool positionsMade_ = false;
  // The slot holding `record`, or the empty one where it would go (positions_ not empty).
  std::size_t positionSlotOf(const AcDbStub* record) const;
  // Enters the record's position; false when it has one already.
  bool enterPosition(AcDbStub* record, std::size_t position);
  // Room for `count` positions without growing, the table at most half full.
  void reservePositions(std::size_t count);
  // The record noted written last and its position: a copy opens the block it adds entities
  // to once for each, and each open notes it, which finds it here rather than by record.
  struct NotedRecord {
    AcDbStub* record = nullptr;
    std::size_t position = 0;
  };
  NotedRecord lastNoted_;
  std::vector<std::size_t> written_;  // positions
  std::size_t shared_ = 0;  // how many keys more than one record is filed under
};

}  // namespace nw::cad

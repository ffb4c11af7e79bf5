// Copying objects within and between drawing databases: id maps and duplicate records.
//
// AcDbDatabase::deepCloneObjects and wblockCloneObjects (dbmain.h) copy the objects named by
// ids, with everything they own (block entities, attributes, extension dictionaries), into an
// owner: a block record for entities, a symbol table for records, a dictionary for objects
// (entered under the source's name). Each copy is made by filing the source
// (dwgOutFields) into the new object (dwgInFields) with every id translated through the id
// map, so handles are fresh in the destination and references point at the copies; the
// objects' DXF group lists go over whole, each value as filing it as a typed item would give.
// An object of the platform's own classes (but a symbol table) is filed in without the stream
// (AcDbObject::nwFileInCopy): the same items, translated in the same order.
// References to objects not copied: within one database they are kept; into another database
// (wblock cloning) a symbol table record is found there by name or copied there (so layers,
// linetypes, text styles, dimension styles and blocks the copies use exist in the target),
// an object a copy points at by hard pointer that is an entry of a dictionary reached from the
// named-objects dictionary (a multileader's style, a plot style, a material) is likewise found
// in the destination's dictionary of the same names or copied there (the dictionaries made
// as needed); anything else becomes null. Records named in DXF groups (an entity's layer and
// linetype, a block reference's block, a text's style, a dimension's style) follow the same
// rule. References to objects cloned later in the same call are translated too. Xdata
// handles (1005) are translated like soft pointers, and the applications of the copies'
// xdata are registered in the destination; 102 application groups of other applications
// come along with their ids translated.
// A record whose name the owner table already holds follows the duplicate-record rule:
// kDrcIgnore keeps the target's record and maps the source record to it; kDrcReplace files
// the source's state into the target's record (its handle stays; a block's old entities are
// erased). The map holds one pair per source object met: key = source id, value = copy or the
// target record used, isCloned, isPrimary (named in ids), isOwnerXlated.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/cad/dbmain.h"

class AcDbIdPair {
 public:
  AcDbIdPair() = default;
  AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false, bool isOwnerXlated = true)
      : key_(key), value_(value), cloned_(isCloned), primary_(isPrimary), ownerXlated_(isOwnerXlated) {}
  AcDbObjectId key() const { return key_; }
  AcDbObjectId value() const { return value_; }
  bool isCloned() const { return cloned_; }
  bool isPrimary() const { return primary_; }
  bool isOwnerXlated() const { return ownerXlated_; }
  void setKey(AcDbObjectId key) { key_ = key; }
  void setValue(AcDbObjectId value) { value_ = value; }
  void setIsCloned(bool cloned) { cloned_ = cloned; }
  void setIsPrimary(bool primary) { primary_ = primary; }
  void setIsOwnerXlated(bool xlated) { ownerXlated_ = xlated; }

 private:
  AcDbObjectId key_, value_;
  bool cloned_ = false, primary_ = false, ownerXlated_ = true;
};

class AcDbIdMapping {
 public:
  AcDbIdMapping() = default;
  // Adds or replaces the pair of pair.key().
  Acad::ErrorStatus assign(const AcDbIdPair& pair);
  // Fills pair from the pair of pair.key(); false when the key is not mapped.
  bool compute(AcDbIdPair& pair) const;
  bool change(const AcDbIdPair& pair);
  bool del(AcDbObjectId key);
  AcDbDatabase* origDb() const { return origDb_; }
  AcDbDatabase* destDb() const { return destDb_; }
  Acad::ErrorStatus destDb(AcDbDatabase*& db) const {
    db = destDb_;
    return Acad::eOk;
  }
  AcDb::DuplicateRecordCloning duplicateRecordCloning() const { return drc_; }
  const std::vector<AcDbIdPair>& nwPairs() const { return pairs_; }

  void nwStart(AcDbDatabase* orig, AcDbDatabase* dest, AcDb::DuplicateRecordCloning drc) {
    origDb_ = orig, destDb_ = dest, drc_ = drc;
  }
  // Room for the objects of `source` as keys, so that a clone of a whole drawing does not grow
  // the map step by step; its objects are then found by handle rather than hashed.
  void nwReserve(const AcDbDatabase& source);

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};
  // Where the pair of a key is in pairs_, kNone when the key has none.
  std::size_t find(const AcDbStub* key) const;
  void index(const AcDbStub* key, std::size_t at);
  // The reserved database's keys by handle (a drawing's handles run mostly densely), each the
  // place of its pair plus one (0: none); other keys in at_.
  bool byHandle(const AcDbStub* key) const;
  std::vector<AcDbIdPair> pairs_;
  const AcDbDatabase* reservedFor_ = nullptr;
  std::vector<std::uint32_t> atHandle_;
  std::unordered_map<const AcDbStub*, std::size_t> at_;
  AcDbDatabase* origDb_ = nullptr;
  AcDbDatabase* destDb_ = nullptr;
  AcDb::DuplicateRecordCloning drc_ = AcDb::kDrcNotApplicable;
};

// Walks the pairs of a map in the order they were made.
class AcDbIdMappingIter {
 public:
  explicit AcDbIdMappingIter(const AcDbIdMapping& map) : map_(map) {}
  Acad::ErrorStatus iterateOn(const AcDbIdMapping&) { return Acad::eOk; }
  void start() { index_ = 0; }
  bool done() const { return index_ >= map_.nwPairs().size(); }
  bool next() {
    ++index_;
    return !done();
  }
  bool getMap(AcDbIdPair& pair) const {
    if (done()) return false;
    pair = map_.nwPairs()[index_];
    return true;
  }

 private:
  const AcDbIdMapping& map_;
  std::size_t index_ = 0;
};

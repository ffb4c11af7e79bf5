// The by-name index of a symbol table's records.
#include "platform/cad/dbrecordindex.h"

#include <algorithm>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"

namespace nw::cad {

AcDbObjectId RecordNameIndex::find(const std::vector<AcDbObjectId>& records, std::wstring_view name, bool includeErased) {
  update(records);
  const auto named = byName_.find(foldedName(name));
  if (named == byName_.end()) return AcDbObjectId();
  for (AcDbStub* record : named->second)
    if (includeErased || !record->erased) return AcDbObjectId(record);
  return AcDbObjectId();
}

bool RecordNameIndex::contains(const std::vector<AcDbObjectId>& records, AcDbObjectId id) {
  update(records);
  return id.stub() != nullptr && entries_.contains(id.stub());
}

void RecordNameIndex::noteWritten(AcDbStub* record) {
  const auto entry = entries_.find(record);
  // A record not yet taken in is keyed from its name when it is.
  if (entry == entries_.end() || entry->second.reported) return;
  entry->second.reported = true;
  written_.push_back(record);
}

void RecordNameIndex::reset() {
  entries_.clear();
  byName_.clear();
  written_.clear();
  taken_ = 0;
}

void RecordNameIndex::update(const std::vector<AcDbObjectId>& records) {
  if (records.size() < taken_) reset();
  if (records.size() > entries_.size() + 64) {
    entries_.reserve(records.size());
    byName_.reserve(records.size());
  }
  for (; taken_ < records.size(); ++taken_) {
    AcDbStub* record = records[taken_].stub();
    if (record == nullptr || entries_.contains(record)) continue;
    // Made before its entry exists, so what making it reports is not taken for a change.
    if (!record->object) record->database->nwImpl().materialize(record);
    Entry& entry = entries_[record];
    entry.position = taken_;
    file(record, entry);
    if (record->writer) noteWritten(record);
  }
  if (written_.empty()) return;
  std::vector<AcDbStub*> stillOpen;
  for (AcDbStub* record : written_) {
    Entry& entry = entries_.at(record);
    unfile(record, entry);
    file(record, entry);
    entry.reported = record->writer;
    if (record->writer) stillOpen.push_back(record);
  }
  written_ = std::move(stillOpen);
}

void RecordNameIndex::file(AcDbStub* record, Entry& entry) {
  const auto* named = record->object ? AcDbSymbolTableRecord::cast(record->object.get()) : nullptr;
  entry.keyed = named != nullptr;
  if (!entry.keyed) return;
  entry.key = foldedName(named->name());
  std::vector<AcDbStub*>& list = byName_[entry.key];
  const auto at = std::upper_bound(list.begin(), list.end(), entry.position,
                                   [&](std::size_t position, AcDbStub* other) { return position < entries_.at(other).position; });
  list.insert(at, record);
}

void RecordNameIndex::unfile(AcDbStub* record, Entry& entry) {
  if (!entry.keyed) return;
  const auto named = byName_.find(entry.key);
  if (named == byName_.end()) return;
  std::erase(named->second, record);
  if (named->second.empty()) byName_.erase(named);
  entry.keyed = false;
}

}  // namespace nw::cad

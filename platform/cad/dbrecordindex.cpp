// The by-name index of a symbol table's records.
#include "platform/cad/dbrecordindex.h"

#include <algorithm>
#include <cstring>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftext.h"

namespace nw::cad {

namespace {

// A name's key: a plain ASCII name is its lower-case bytes (short ones need no allocation);
// any other is a marker byte no ASCII key holds, then the bytes of its folded characters. Two
// names have the same key exactly when sameName holds for them.
constexpr char kFoldedCharacters = '\xFF';

char lowerAscii(unsigned c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

std::string keyOf(std::wstring_view name) {
  if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return c < 0x80; })) {
    std::string key(name.size(), '\0');
    std::transform(name.begin(), name.end(), key.begin(), [](wchar_t c) { return lowerAscii(static_cast<unsigned>(c)); });
    return key;
  }
  const std::wstring folded = foldedName(name);
  std::string key(1 + folded.size() * sizeof(wchar_t), kFoldedCharacters);
  std::memcpy(key.data() + 1, folded.data(), folded.size() * sizeof(wchar_t));
  return key;
}

// The key of a record's name as the drawing stores it, decoded only when it is not plain text.
std::string keyOfStored(std::string_view stored) {
  if (std::all_of(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '^' && c != '\\'; })) {
    std::string key(stored.size(), '\0');
    std::transform(stored.begin(), stored.end(), key.begin(), [](char c) { return lowerAscii(static_cast<unsigned char>(c)); });
    return key;
  }
  return keyOf(dxf::decodeValue(stored));
}

}  // namespace

AcDbObjectId RecordNameIndex::find(const std::vector<AcDbObjectId>& records, std::wstring_view name, bool includeErased) {
  update(records);
  const auto named = byName_.find(keyOf(name));
  if (named == byName_.end()) return AcDbObjectId();
  for (AcDbStub* record : named->second)
    if (includeErased || !record->erased) return AcDbObjectId(record);
  return AcDbObjectId();
}

bool RecordNameIndex::finds(const std::vector<AcDbObjectId>& records, std::wstring_view name, AcDbStub* record) {
  update(records);
  if (shared_ != 0) return find(records, name, false) == AcDbObjectId(record);
  if (record == nullptr || record->erased) return false;
  const auto entry = entries_.find(record);
  return entry != entries_.end() && entry->second.key != nullptr && *entry->second.key == keyOf(name);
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
  shared_ = 0;
}

void RecordNameIndex::update(const std::vector<AcDbObjectId>& records) {
  if (records.size() < taken_) reset();
  if (records.size() > entries_.size() + 64) {
    entries_.reserve(records.size());
    byName_.reserve(records.size());
  }
  for (; taken_ < records.size(); ++taken_) {
    AcDbStub* record = records[taken_].stub();
    if (record == nullptr) continue;
    // Made before its entry exists, so what making it reports is not taken for a change.
    if (!record->object && !entries_.contains(record)) record->database->nwImpl().materialize(record);
    const auto [at, isNew] = entries_.try_emplace(record);
    if (!isNew) continue;
    Entry& entry = at->second;
    entry.position = taken_;
    file(record, entry);
    if (record->writer) noteWritten(record);
  }
  // The records still open stay reported, kept in place at the front.
  std::size_t stillOpen = 0;
  for (AcDbStub* record : written_) {
    Entry& entry = entries_.at(record);
    // A record written under the name it had stays where it is filed.
    if (!sameKey(record, entry)) {
      unfile(record, entry);
      file(record, entry);
    }
    entry.reported = record->writer;
    if (record->writer) written_[stillOpen++] = record;
  }
  written_.resize(stillOpen);
}

void RecordNameIndex::file(AcDbStub* record, Entry& entry) {
  const auto* named = record->object ? AcDbSymbolTableRecord::cast(record->object.get()) : nullptr;
  entry.key = nullptr;
  if (named == nullptr) return;
  const auto at = byName_.try_emplace(keyOfStored(named->nwStoredName())).first;
  Named& list = at->second;
  const auto place = std::upper_bound(list.begin(), list.end(), entry.position,
                                      [&](std::size_t position, AcDbStub* other) { return position < entries_.at(other).position; });
  list.insert(place, record);
  if (list.size() == 2) ++shared_;
  entry.key = &at->first;
}

bool RecordNameIndex::sameKey(AcDbStub* record, const Entry& entry) const {
  const auto* named = record->object ? AcDbSymbolTableRecord::cast(record->object.get()) : nullptr;
  if (named == nullptr || entry.key == nullptr) return named == nullptr && entry.key == nullptr;
  return keyOfStored(named->nwStoredName()) == *entry.key;
}

void RecordNameIndex::unfile(AcDbStub* record, Entry& entry) {
  if (entry.key == nullptr) return;
  const auto named = byName_.find(*entry.key);
  entry.key = nullptr;
  if (named == byName_.end()) return;
  Named& list = named->second;
  const bool wasShared = list.size() > 1;
  list.erase(std::remove(list.begin(), list.end(), record), list.end());
  if (wasShared && list.size() < 2) --shared_;
  if (list.empty()) byName_.erase(named);
}

}  // namespace nw::cad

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

std::size_t RecordNameIndex::KeyHash::operator()(const std::string& key) const {
  std::size_t hash = 0;
  for (char c : key) hash = hash * 31 + static_cast<unsigned char>(c);
  return hash;
}

AcDbObjectId RecordNameIndex::find(const std::vector<AcDbObjectId>& records, std::wstring_view name, bool includeErased) {
  update(records);
  return findKey(keyOf(name), includeErased);
}

bool RecordNameIndex::findsAt(const std::vector<AcDbObjectId>& records, std::size_t position, std::string_view storedName) {
  update(records);
  if (position >= entries_.size()) return false;
  const Entry& entry = entries_[position];
  if (entry.key == nullptr || entry.record->erased) return false;
  if (shared_ != 0) return findKey(keyOfStored(storedName), false) == AcDbObjectId(entry.record);
  return *entry.key == keyOfStored(storedName);
}

AcDbObjectId RecordNameIndex::findKey(const std::string& key, bool includeErased) const {
  const auto named = byName_.find(key);
  if (named == byName_.end()) return AcDbObjectId();
  for (std::size_t position : named->second) {
    AcDbStub* record = entries_[position].record;
    if (includeErased || !record->erased) return AcDbObjectId(record);
  }
  return AcDbObjectId();
}

bool RecordNameIndex::contains(const std::vector<AcDbObjectId>& records, AcDbObjectId id) {
  update(records);
  return id.stub() != nullptr && positionOf(id.stub()).has_value();
}

void RecordNameIndex::noteWritten(AcDbStub* record) {
  // A record not yet taken in is keyed from its name when it is.
  if (const std::optional<std::size_t> position = positionOf(record)) report(*position);
}

void RecordNameIndex::reset() {
  entries_.clear();
  byName_.clear();
  positions_.clear();
  positionsMade_ = false;
  written_.clear();
  shared_ = 0;
}

std::optional<std::size_t> RecordNameIndex::positionOf(AcDbStub* record) {
  if (entries_.empty()) return std::nullopt;
  if (!positionsMade_) {
    positions_.reserve(entries_.size());
    for (std::size_t position = 0; position < entries_.size(); ++position)
      if (entries_[position].record != nullptr) positions_.try_emplace(entries_[position].record, position);
    positionsMade_ = true;
  }
  const auto at = positions_.find(record);
  return at == positions_.end() ? std::nullopt : std::optional<std::size_t>(at->second);
}

void RecordNameIndex::report(std::size_t position) {
  Entry& entry = entries_[position];
  if (entry.reported) return;
  entry.reported = true;
  written_.push_back(position);
}

void RecordNameIndex::update(const std::vector<AcDbObjectId>& records) {
  if (records.size() < entries_.size()) reset();
  if (records.size() > entries_.size() + 64) {
    entries_.reserve(records.size());
    byName_.reserve(records.size());
    if (positionsMade_) positions_.reserve(records.size());
  }
  while (entries_.size() < records.size()) {
    const std::size_t position = entries_.size();
    AcDbStub* record = records[position].stub();
    // Made before its entry exists, so what making it reports is not taken for a change.
    if (record != nullptr && !record->object) record->database->nwImpl().materialize(record);
    entries_.push_back(Entry{record, nullptr, false});
    if (record == nullptr) continue;
    // A record listed twice is filed at its first place only.
    if (positionsMade_ && !positions_.try_emplace(record, position).second) continue;
    file(position);
    if (record->writer && positionOf(record) == position) report(position);
  }
  // The records still open stay reported, kept in place at the front.
  std::size_t stillOpen = 0;
  for (std::size_t position : written_) {
    Entry& entry = entries_[position];
    // A record written under the name it had stays where it is filed.
    if (!sameKey(entry)) {
      unfile(position);
      file(position);
    }
    entry.reported = entry.record->writer;
    if (entry.reported) written_[stillOpen++] = position;
  }
  written_.resize(stillOpen);
}

void RecordNameIndex::file(std::size_t position) {
  Entry& entry = entries_[position];
  const auto* named = entry.record->object ? AcDbSymbolTableRecord::cast(entry.record->object.get()) : nullptr;
  entry.key = nullptr;
  if (named == nullptr) return;
  const auto at = byName_.try_emplace(keyOfStored(named->nwStoredName())).first;
  Named& list = at->second;
  // Listed before (under its name) when it is here already: filed at that first place only.
  if (std::any_of(list.begin(), list.end(), [&](std::size_t other) { return other != position && entries_[other].record == entry.record; }))
    return;
  list.insert(std::upper_bound(list.begin(), list.end(), position), position);
  if (list.size() == 2) ++shared_;
  entry.key = &at->first;
}

bool RecordNameIndex::sameKey(const Entry& entry) const {
  const auto* named = entry.record->object ? AcDbSymbolTableRecord::cast(entry.record->object.get()) : nullptr;
  if (named == nullptr || entry.key == nullptr) return named == nullptr && entry.key == nullptr;
  return keyOfStored(named->nwStoredName()) == *entry.key;
}

void RecordNameIndex::unfile(std::size_t position) {
  Entry& entry = entries_[position];
  if (entry.key == nullptr) return;
  const auto named = byName_.find(*entry.key);
  entry.key = nullptr;
  if (named == byName_.end()) return;
  Named& list = named->second;
  const bool wasShared = list.size() > 1;
  list.erase(std::remove(list.begin(), list.end(), position), list.end());
  if (wasShared && list.size() < 2) --shared_;
  if (list.empty()) byName_.erase(named);
}

}  // namespace nw::cad

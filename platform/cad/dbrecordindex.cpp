// The by-name index of a symbol table's records.
#include "platform/cad/dbrecordindex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftext.h"

namespace nw::cad {

namespace {

// A name's key: a plain ASCII name is its lower-case bytes (short ones need no allocation);
// any other is a marker byte no ASCII key holds, then the bytes of its folded characters. Two
// names have the same key exactly when sameName holds for them.
constexpr char kFoldedCharacters = '\xFF';

constexpr char lowerAscii(unsigned c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

std::string keyOf(std::wstring_view name) {
  // Lowered as it is copied (one pass): every look-up by name makes its key.
  std::string key(name.size(), '\0');
  std::size_t i = 0;
  for (; i < name.size() && name[i] < 0x80; ++i) key[i] = lowerAscii(static_cast<unsigned>(name[i]));
  if (i == name.size()) return key;
  const std::wstring folded = foldedName(name);
  key.assign(1 + folded.size() * sizeof(wchar_t), kFoldedCharacters);
  std::memcpy(key.data() + 1, folded.data(), folded.size() * sizeof(wchar_t));
  return key;
}

// A byte of a stored name stands for itself when it is plain ASCII, neither a caret nor a
// backslash escape. Its key byte, looked up at once: the lowered byte for a plain one, kNotPlain
// (no plain byte's key) for any other.
constexpr char kNotPlain = '\xFF';
constexpr auto kKeyBytes = [] {
  std::array<char, 256> table{};
  for (unsigned c = 0; c < 256; ++c) table[c] = c < 0x80 && c != '^' && c != '\\' ? lowerAscii(c) : kNotPlain;
  return table;
}();
char keyByte(char c) { return kKeyBytes[static_cast<unsigned char>(c)]; }

// The key of a record's name as the drawing stores it: a plain one is lowered as it is copied
// (one pass), any other is decoded first.
std::string keyOfStored(std::string_view stored) {
  std::string key(stored);
  for (char& c : key) {
    c = keyByte(c);
    if (c == kNotPlain) return keyOf(dxf::decodeValue(stored));
  }
  return key;
}

// Whether stored text is plain throughout.
bool isPlainStored(std::string_view stored) {
  return std::none_of(stored.begin(), stored.end(), [](char c) { return keyByte(c) == kNotPlain; });
}

// Whether a name as the drawing stores it has `key`; a plain one is compared without making its
// key, in the pass that finds it plain.
bool hasKey(std::string_view stored, std::string_view key) {
  if (stored.size() != key.size()) return !isPlainStored(stored) && keyOfStored(stored) == key;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char byte = keyByte(stored[i]);
    if (byte == kNotPlain) return keyOfStored(stored) == key;
    // Differing here, the name has the key only if an escape further on makes it so.
    if (byte != key[i]) return !isPlainStored(stored.substr(i + 1)) && keyOfStored(stored) == key;
  }
  return true;
}

// A polynomial hash of the key's bytes: names that differ in their last characters (BLK1, BLK2,
// *U17, *U18) land in nearby slots, so filing a table whose records are numbered in their order
// walks the key table rather than reaching all over it (a scattering hash costs a cache miss per
// record there).
std::uint32_t hashOf(std::string_view key) {
  std::uint32_t hash = 0;
  for (char c : key) hash = hash * 31 + static_cast<unsigned char>(c);
  return hash;
}

}  // namespace

AcDbObjectId RecordNameIndex::find(const std::vector<AcDbObjectId>& records, std::wstring_view name, bool includeErased) {
  update(records);
  return findKey(keyOf(name), includeErased);
}

AcDbObjectId RecordNameIndex::findStored(const std::vector<AcDbObjectId>& records, std::string_view storedName) {
  if (!isPlainStored(storedName)) {
    const std::wstring name = dxf::decodeValue(storedName);
    return find(records, std::wstring_view(name).substr(0, name.find(L'\0')), false);
  }
  update(records);
  // A plain name is its own characters: lowered, it is the key.
  return findKey(keyOfStored(storedName.substr(0, storedName.find('\0'))), false);
}
bool RecordNameIndex::findsAt(const std::vector<AcDbObjectId>& records, std::size_t position, std::string_view storedName) {
  update(records);
  if (position >= entries_.size()) return false;
  const Entry& entry = entries_[position];
  if (!entry.filed || entry.record->erased) return false;
  if (shared_ != 0) return findKey(keyOfStored(storedName), false) == AcDbObjectId(entry.record);
  return hasKey(storedName, entry.key);
}

AcDbObjectId RecordNameIndex::findKey(const std::string& key, bool includeErased) const {
  if (slots_.empty()) return AcDbObjectId();
  for (std::uint32_t position = slots_[slotOf(key, hashOf(key))].head; position != kNone; position = entries_[position].nextSame) {
    AcDbStub* record = entries_[position].record;
    if (includeErased || !record->erased) return AcDbObjectId(record);
  }
  return AcDbObjectId();
}

bool RecordNameIndex::contains(const std::vector<AcDbObjectId>& records, AcDbObjectId id) {
  update(records);
  return id.stub() != nullptr && positionOf(id.stub()).has_value();
}

void RecordNameIndex::noteWritten(const std::vector<AcDbObjectId>& records, AcDbStub* record) {
  // A record not yet taken in is keyed from its name when it is. The list gains only records new
  // to it (or is filed in whole, which resets the index), so one among those gained since the
  // last question is nowhere before them: a copy files each record it adds just after adding
  // it, and is answered so without the index by record ever being made.
  constexpr std::size_t kFewGained = 8;
  if (records.size() >= entries_.size() && records.size() - entries_.size() <= kFewGained &&
      std::any_of(records.begin() + static_cast<std::ptrdiff_t>(entries_.size()), records.end(),
                  [record](AcDbObjectId id) { return id.stub() == record; }))
    return;
  if (lastNoted_.record != record) {
    // A table of few records taken in is searched rather than indexed by record.
    constexpr std::size_t kFewToSearch = 64;
    std::optional<std::size_t> position;
    if (!positionsMade_ && entries_.size() <= kFewToSearch) {
      const auto found = std::find_if(entries_.begin(), entries_.end(), [record](const Entry& e) { return e.record == record; });
      if (found != entries_.end()) position = static_cast<std::size_t>(found - entries_.begin());
    } else {
      position = positionOf(record);
    }
    if (!position) return;
    lastNoted_ = {record, *position};
  }
  report(lastNoted_.position);
}

void RecordNameIndex::reset() {
  entries_.clear();
  slots_.clear();
  keys_ = 0;
  positions_.clear();
  positionCount_ = 0;
  positionsMade_ = false;
  lastNoted_ = {};
  written_.clear();
  shared_ = 0;
}

std::optional<std::size_t> RecordNameIndex::positionOf(AcDbStub* record) {
  if (entries_.empty()) return std::nullopt;
  if (!positionsMade_) {
    reservePositions(entries_.size());
    for (std::size_t position = 0; position < entries_.size(); ++position)
      if (entries_[position].record != nullptr) enterPosition(entries_[position].record, position);
    positionsMade_ = true;
  }
  if (positions_.empty()) return std::nullopt;
  const PositionSlot& slot = positions_[positionSlotOf(record)];
  return slot.record == nullptr ? std::nullopt : std::optional<std::size_t>(slot.position);
}

std::size_t RecordNameIndex::positionSlotOf(const AcDbStub* record) const {
  // Stubs lie a fixed size apart: a multiplicative hash spreads their addresses.
  std::uint64_t hash = (reinterpret_cast<std::uintptr_t>(record) >> 3) * 0x9E3779B97F4A7C15ull;
  hash ^= hash >> 32;
  const std::size_t mask = positions_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask)
    if (positions_[at].record == nullptr || positions_[at].record == record) return at;
}

bool RecordNameIndex::enterPosition(AcDbStub* record, std::size_t position) {
  reservePositions(positionCount_ + 1);
  PositionSlot& slot = positions_[positionSlotOf(record)];
  if (slot.record != nullptr) return false;
  slot = PositionSlot{record, static_cast<std::uint32_t>(position)};
  ++positionCount_;
  return true;
}

void RecordNameIndex::reservePositions(std::size_t count) {
  if (2 * count <= positions_.size()) return;
  std::vector<PositionSlot> old =
      std::exchange(positions_, std::vector<PositionSlot>(std::max<std::size_t>(64, std::bit_ceil(2 * count))));
  for (const PositionSlot& slot : old)
    if (slot.record != nullptr) positions_[positionSlotOf(slot.record)] = slot;
}

void RecordNameIndex::report(std::size_t position) {
  Entry& entry = entries_[position];
  if (entry.reported) return;
  entry.reported = true;
  written_.push_back(position);
}

void RecordNameIndex::update(const std::vector<AcDbObjectId>& records) {
  if (records.size() < entries_.size()) reset();
  if (records.size() > entries_.size() + 64) reserve(records.size());
  while (entries_.size() < records.size()) {
    const std::size_t position = entries_.size();
    AcDbStub* record = records[position].stub();
    // Made before its entry exists, so what making it reports is not taken for a change.
    if (record != nullptr && !record->object) record->database->nwImpl().materialize(record);
    entries_.emplace_back().record = record;
    if (record == nullptr) continue;
    // A record listed twice is filed at its first place only.
    if (positionsMade_ && !enterPosition(record, position)) continue;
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

void RecordNameIndex::reserve(std::size_t records) {
  entries_.reserve(records);
  reserveKeys(records);
  if (positionsMade_) reservePositions(records);
}

void RecordNameIndex::file(std::size_t position) {
  Entry& entry = entries_[position];
  const auto* named = entry.record->object ? AcDbSymbolTableRecord::cast(entry.record->object.get()) : nullptr;
  entry.filed = false;
  if (named == nullptr) return;
  std::string key = keyOfStored(named->nwStoredName());
  const std::uint32_t hash = hashOf(key);
  const auto at = static_cast<std::uint32_t>(position);
  reserveKeys(keys_ + 1);
  Slot& slot = slots_[slotOf(key, hash)];
  if (slot.head == kNone) {
    slot = Slot{at, hash};
    ++keys_;
    entry.nextSame = kNone;
  } else {
    // Listed before (under its name) when it is here already: filed at that first place only.
    for (std::uint32_t other = slot.head; other != kNone; other = entries_[other].nextSame)
      if (other != at && entries_[other].record == entry.record) return;
    if (entries_[slot.head].nextSame == kNone) ++shared_;
    if (at < slot.head) {
      entry.nextSame = slot.head;
      slot.head = at;
    } else {
      std::uint32_t before = slot.head;
      while (entries_[before].nextSame < at) before = entries_[before].nextSame;
      entry.nextSame = entries_[before].nextSame;
      entries_[before].nextSame = at;
    }
  }
  entry.key = std::move(key);
  entry.hash = hash;
  entry.filed = true;
}

bool RecordNameIndex::sameKey(const Entry& entry) const {
  const auto* named = entry.record->object ? AcDbSymbolTableRecord::cast(entry.record->object.get()) : nullptr;
  if (named == nullptr || !entry.filed) return named == nullptr && !entry.filed;
  return hasKey(named->nwStoredName(), entry.key);
}

void RecordNameIndex::unfile(std::size_t position) {
  Entry& entry = entries_[position];
  if (!entry.filed) return;
  entry.filed = false;
  const std::size_t at = slotOf(entry.key, entry.hash);
  Slot& slot = slots_[at];
  if (slot.head == kNone) return;
  const bool wasShared = entries_[slot.head].nextSame != kNone;
  const auto self = static_cast<std::uint32_t>(position);
  if (slot.head == self) {
    slot.head = entry.nextSame;
  } else {
    std::uint32_t before = slot.head;
    while (before != kNone && entries_[before].nextSame != self) before = entries_[before].nextSame;
    if (before == kNone) return;
    entries_[before].nextSame = entry.nextSame;
  }
  entry.nextSame = kNone;
  if (slot.head == kNone) {
    emptySlot(at);
    --keys_;
  } else if (wasShared && entries_[slot.head].nextSame == kNone) {
    --shared_;
  }
}

std::size_t RecordNameIndex::slotOf(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.head == kNone || (slot.hash == hash && entries_[slot.head].key == key)) return at;
  }
}

void RecordNameIndex::reserveKeys(std::size_t keys) {
  if (2 * keys <= slots_.size()) return;
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(64, std::bit_ceil(2 * keys))));
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.head == kNone) continue;
    std::size_t at = slot.hash & mask;
    while (slots_[at].head != kNone) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

// Keys after the emptied slot move back into it where their probe passes it, so that every key
// stays reachable from its home slot without a gap.
void RecordNameIndex::emptySlot(std::size_t slot) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t next = (slot + 1) & mask; slots_[next].head != kNone; next = (next + 1) & mask) {
    const std::size_t home = slots_[next].hash & mask;
    if (((next - home) & mask) >= ((next - slot) & mask)) {
      slots_[slot] = slots_[next];
      slot = next;
    }
  }
  slots_[slot] = Slot{};
}

}  // namespace nw::cad

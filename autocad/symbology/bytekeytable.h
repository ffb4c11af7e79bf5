// ByteKeyTable: values found by short byte strings (never empty), for look-ups made once per
// entity of a walk. An open-addressed table of small slots — a key's hash and where its record
// lies — small enough to stay in the processor's nearer cache for the thousands of keys of a
// walk; each record holds its value and the key's bytes side by side, so a look-up reads its slot
// and that one record, where a map of nodes reads a bucket, a node and the key, each elsewhere on
// the heap.
//
// Promises: a key keeps the value it was first added with; Find answers what was added under
// equal bytes, or null (valid until the next Add). Values are trivially copyable. A walk whose
// table outgrows the nearer caches can fetch a key's slot and record ahead of its Find. A key
// hashed once (Hashed) serves its fetches, its Find and its Add without hashing it again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

#include "autocad/symbology/byteshash.h"

template <class Value>
class ByteKeyTable {
  static_assert(std::is_trivially_copyable_v<Value>);
  static_assert(alignof(Value) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "records are aligned as new aligns them");

 public:
  // A key's bytes with their hash.
  struct HashedKey {
    std::string_view bytes;
    std::uint32_t hash = 0;
  };
  static HashedKey Hashed(std::string_view key) { return {key, Hash(key)}; }

  const Value* Find(std::string_view key) const { return Find(Hashed(key)); }
  const Value* Find(const HashedKey& key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Position(key.bytes, key.hash)];
    return slot.record != 0 ? ValueOf(slot.record - 1) : nullptr;
  }
  // Whether fetching ahead does anything: a table small enough to stay in the processor's nearer
  // caches is not fetched ahead, so a key need not be hashed for it.
  bool FetchesAhead() const { return !StaysNear(); }
  // Fetches ahead for a Find of the key soon after: first where its slot lies, then, once that
  // has come, where the record that slot names lies. Neither changes the table.
  void PrefetchSlot(const HashedKey& key) const {
    if (StaysNear()) return;
    __builtin_prefetch(&slots_[key.hash & (slots_.size() - 1)]);
  }
  void PrefetchRecord(const HashedKey& key) const {
    if (StaysNear()) return;
    const Slot& slot = slots_[key.hash & (slots_.size() - 1)];
    if (slot.record != 0) __builtin_prefetch(records_.data() + std::size_t{slot.record - 1} * kAlign);
  }
  void Add(std::string_view key, const Value& value) { Add(Hashed(key), value); }
  void Add(const HashedKey& hashed, const Value& value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::string_view key = hashed.bytes;
    const std::uint32_t hash = hashed.hash;
    Slot& slot = slots_[Position(key, hash)];
    if (slot.record != 0) return;
    const std::size_t offset = records_.size();
    const auto length = static_cast<std::uint32_t>(key.size());
    records_.resize(offset + RoundedUp(kKeyOffset + key.size()));
    std::memcpy(records_.data() + offset, &value, sizeof value);
    std::memcpy(records_.data() + offset + kLengthOffset, &length, sizeof length);
    std::memcpy(records_.data() + offset + kKeyOffset, key.data(), key.size());
    slot.hash = hash;
    slot.record = static_cast<std::uint32_t>(offset / kAlign + 1);
    ++count_;
  }
  void Clear() {
    slots_.clear();
    records_.clear();
    count_ = 0;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t record = 0;  // 0: free; else where the record starts, in kAlign units, plus 1
  };
  // A record: the value, the key's length, the key's bytes, padded to kAlign.
  static constexpr std::size_t kAlign = std::max(alignof(Value), alignof(std::uint32_t));
  static constexpr std::size_t kLengthOffset = sizeof(Value);
  static constexpr std::size_t kKeyOffset = kLengthOffset + sizeof(std::uint32_t);

  bool StaysNear() const {
    constexpr std::size_t kNearCacheBytes = 256 * 1024;
    return slots_.size() * sizeof(Slot) + records_.size() < kNearCacheBytes;
  }
  static std::size_t RoundedUp(std::size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }
  static std::uint32_t Hash(std::string_view key) {
    return static_cast<std::uint32_t>(BytesHash(key.data(), key.size()));
  }

  const Value* ValueOf(std::uint32_t unit) const {
    return std::launder(reinterpret_cast<const Value*>(records_.data() + std::size_t{unit} * kAlign));
  }
  std::string_view KeyOf(std::uint32_t unit) const {
    const unsigned char* record = records_.data() + std::size_t{unit} * kAlign;
    std::uint32_t length = 0;
    std::memcpy(&length, record + kLengthOffset, sizeof length);
    return std::string_view(reinterpret_cast<const char*>(record + kKeyOffset), length);
  }

  // The slot holding the key, or the free one where it goes (the table is never full).
  std::size_t Position(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.record == 0 || (slot.hash == hash && KeyOf(slot.record - 1) == key)) return i;
    }
  }

  // Twice the slots (a power of two), at most half of them used.
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.record == 0) continue;
      std::size_t i = slot.hash & mask;
      while (slots_[i].record != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::vector<unsigned char> records_;
  std::size_t count_ = 0;
};

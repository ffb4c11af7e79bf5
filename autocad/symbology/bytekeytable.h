// ByteKeyTable: values found by short byte strings (never empty), for look-ups made once per
// entity of a walk. An open-addressed table keeps each key's hash, its value and, when short as
// most keys are, its bytes in one cache line of its own: a look-up reads that line alone, where
// a map of nodes reads a bucket, a node and the key, each elsewhere on the heap. Longer keys lie
// one after the other in one buffer.
//
// Promises: a key keeps the value it was first added with; Find answers what was added under
// equal bytes, or null. Values are trivially copyable.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

template <class Value>
class ByteKeyTable {
  static_assert(std::is_trivially_copyable_v<Value>);

 public:
  const Value* Find(std::string_view key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[Position(key, Hash(key))];
    return slot.length != 0 ? &slot.value : nullptr;
  }
  void Add(std::string_view key, const Value& value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    const std::uint32_t hash = Hash(key);
    Slot& slot = slots_[Position(key, hash)];
    if (slot.length != 0) return;
    slot.hash = hash;
    slot.length = static_cast<std::uint32_t>(key.size());
    slot.value = value;
    if (key.size() <= sizeof slot.bytes) {
      std::memcpy(slot.bytes, key.data(), key.size());
    } else {
      const std::size_t offset = keys_.size();
      std::memcpy(slot.bytes, &offset, sizeof offset);
      keys_.append(key);
    }
    ++count_;
  }
  void Clear() {
    slots_.clear();
    keys_.clear();
    count_ = 0;
  }

 private:
  static constexpr std::size_t kLine = 64;
  struct alignas(kLine) Slot {
    std::uint32_t hash = 0;
    std::uint32_t length = 0;  // 0: free
    Value value;
    // The key, or where in the buffer it lies when longer.
    char bytes[kLine - 2 * sizeof(std::uint32_t) - sizeof(Value)];
  };
  static_assert(sizeof(Slot) == kLine && sizeof(Slot::bytes) >= sizeof(std::size_t));

  static std::uint32_t Hash(std::string_view key) {
    return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
  }

  std::string_view KeyOf(const Slot& slot) const {
    if (slot.length <= sizeof slot.bytes) return std::string_view(slot.bytes, slot.length);
    std::size_t offset = 0;
    std::memcpy(&offset, slot.bytes, sizeof offset);
    return std::string_view(keys_).substr(offset, slot.length);
  }

  // The slot holding the key, or the free one where it goes (the table is never full).
  std::size_t Position(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.length == 0 || (slot.hash == hash && slot.length == key.size() && KeyOf(slot) == key)) return i;
    }
  }

  // Twice the slots (a power of two), at most half of them used.
  void Grow() {
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.length == 0) continue;
      std::size_t i = slot.hash & mask;
      while (slots_[i].length != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::string keys_;
  std::size_t count_ = 0;
};

// The class library's collection templates: CArray, CList and CMap, with POSITION iteration.
//
// CArray<T, ARG> is a growable array (indices checked: out of range throws std::out_of_range).
// CList<T, ARG> is a doubly linked list; a POSITION names one element and stays valid until that
// element is removed; GetNext/GetPrev return the element and move the position on (to null at
// the end). CMap<K, ARGK, V, ARGV> is a hash map in the class library's layout: a fixed number of
// buckets (17 unless InitHashTable says otherwise), a bucket chosen by HashKey(key) % buckets,
// newest entries first in their bucket, so GetStartPosition/GetNextAssoc visit entries in the
// same order as the original for the same keys (string keys are hashed over their UTF-16 code
// units). Block sizes given to constructors are accepted and have no effect.
// Every collection derives from CObject and is movable, not copyable.
#pragma once

#include <cstddef>
#include <list>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/mfc/afxobj.h"
#include "platform/mfc/afxstr.h"

// Stays incomplete here: a POSITION is really the address of a CList Entry or a CMap Assoc and is
// cast back by the collection that gave it.
struct POSITION__;
using POSITION = POSITION__*;

#ifndef BEFORE_START_POSITION
// A second marker beside null; CList's entry and CMap's GetNextAssoc refuse both before casting.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1L))
#endif

// Hash functions of CMap keys.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key) {
  // Drops the low four bits, so the keys 16 to 31 share the hash 1 and land in one bucket.
  if constexpr (std::is_pointer_v<ARG_KEY>) return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) >> 4);
  else return static_cast<UINT>(static_cast<std::uintptr_t>(key) >> 4);
}
UINT HashKey(std::wstring_view key);
UINT HashKey(std::string_view key);
// Text pointers are hashed by their characters, not their address; being no template, this
// overload wins over the template for const wchar_t*. Null hashes like an empty text.
inline UINT HashKey(const wchar_t* key) { return HashKey(std::wstring_view(key ? key : L"")); }
inline UINT HashKey(const CStringW& key) { return HashKey(std::wstring_view(key.str())); }
inline UINT HashKey(const CStringA& key) { return HashKey(std::string_view(key.str())); }

// A vector behind the class library's array interface. Growing may move the elements, so
// references, iterators and GetData pointers must not be kept across a call that adds elements.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(CArray&&) noexcept = default;
  CArray& operator=(CArray&&) noexcept = default;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  bool IsEmpty() const { return items_.empty(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  // Zero or a negative size empties the array; added elements are value-initialized.
  void SetSize(INT_PTR newSize, INT_PTR growBy = -1) { items_.resize(newSize > 0 ? static_cast<std::size_t>(newSize) : 0); }
  void FreeExtra() { items_.shrink_to_fit(); }
  void RemoveAll() { items_.clear(); }

  const TYPE& GetAt(INT_PTR i) const { return items_.at(index(i)); }
  TYPE& ElementAt(INT_PTR i) { return items_.at(index(i)); }
  const TYPE& ElementAt(INT_PTR i) const { return items_.at(index(i)); }
  void SetAt(INT_PTR i, ARG_TYPE value) { items_.at(index(i)) = value; }
  TYPE& operator[](INT_PTR i) { return ElementAt(i); }
  const TYPE& operator[](INT_PTR i) const { return GetAt(i); }
  TYPE* GetData() { return items_.data(); }
  const TYPE* GetData() const { return items_.data(); }

  void SetAtGrow(INT_PTR i, ARG_TYPE value) {
    if (i < 0) throw std::out_of_range("CArray::SetAtGrow: negative index");
    // Fills the gap with value-initialized elements: with 2 elements, SetAtGrow(5, v) makes 6, and
    // 2 to 4 hold defaults.
    if (static_cast<std::size_t>(i) >= items_.size()) items_.resize(static_cast<std::size_t>(i) + 1);
    items_[static_cast<std::size_t>(i)] = value;
  }
  INT_PTR Add(ARG_TYPE value) { items_.push_back(value); return GetUpperBound(); }
  INT_PTR Append(const CArray& other) {
    const INT_PTR first = GetSize();
    items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    return first;
  }
  void Copy(const CArray& other) { if (this != &other) items_ = other.items_; }
  void InsertAt(INT_PTR i, ARG_TYPE value, INT_PTR count = 1) {
    if (i < 0 || count < 0) throw std::out_of_range("CArray::InsertAt: negative index or count");
    if (static_cast<std::size_t>(i) > items_.size()) items_.resize(static_cast<std::size_t>(i));
    items_.insert(items_.begin() + i, static_cast<std::size_t>(count), TYPE(value));
  }
  void RemoveAt(INT_PTR i, INT_PTR count = 1) {
    // The range must fit as a whole and is not clamped: with 5 elements, RemoveAt(3, 3) would
    // reach 6, so it throws and removes nothing.
    if (i < 0 || count < 0 || i + count > GetSize()) throw std::out_of_range("CArray::RemoveAt: outside the array");
    items_.erase(items_.begin() + i, items_.begin() + i + count);
  }

  // Range-for support.
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  static std::size_t index(INT_PTR i) {
    if (i < 0) throw std::out_of_range("CArray: negative index");
    return static_cast<std::size_t>(i);
  }
  std::vector<TYPE> items_;
};

// A std::list whose nodes carry their own iterator, so a POSITION, the address of a node's Entry,
// leads back to its place without a search. List nodes do not move, so adding or removing other
// elements leaves a POSITION valid.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 public:
  explicit CList(INT_PTR blockSize = 10) {}
  CList(CList&&) noexcept = default;
  CList& operator=(CList&&) noexcept = default;

  INT_PTR GetCount() const { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  bool IsEmpty() const { return items_.empty(); }

  TYPE& GetHead() { return checked().front().value; }
  const TYPE& GetHead() const { return checked().front().value; }
  TYPE& GetTail() { return checked().back().value; }
  const TYPE& GetTail() const { return checked().back().value; }
  TYPE RemoveHead() { TYPE v = std::move(checked().front().value); items_.pop_front(); return v; }
  TYPE RemoveTail() { TYPE v = std::move(checked().back().value); items_.pop_back(); return v; }
  POSITION AddHead(ARG_TYPE value) { return insert(items_.begin(), value); }
  POSITION AddTail(ARG_TYPE value) { return insert(items_.end(), value); }
  void AddHead(const CList& other) {
    // Walks the other list backwards because each element goes to the front: 3, 4 added to 1, 2
    // gives 3, 4, 1, 2.
    for (auto it = other.items_.rbegin(); it != other.items_.rend(); ++it) AddHead(it->value);
  }
  void AddTail(const CList& other) {
    if (&other == this) {
      // The count is fixed first; a loop up to end() would keep meeting the elements it has just
      // added.
      const std::size_t n = items_.size();
      auto it = items_.begin();
      for (std::size_t i = 0; i < n; ++i, ++it) AddTail(it->value);
      return;
    }
    for (const Entry& e : other.items_) AddTail(e.value);
  }
  void RemoveAll() { items_.clear(); }

  POSITION GetHeadPosition() const { return items_.empty() ? nullptr : toPosition(items_.front()); }
  POSITION GetTailPosition() const { return items_.empty() ? nullptr : toPosition(items_.back()); }
  // pos moves on before the value is returned, so a caller that kept the old position may remove
  // that element and still go on with pos.
  TYPE& GetNext(POSITION& pos) { Entry& e = entry(pos); pos = after(e); return e.value; }
  const TYPE& GetNext(POSITION& pos) const { Entry& e = entry(pos); pos = after(e); return e.value; }
  TYPE& GetPrev(POSITION& pos) { Entry& e = entry(pos); pos = before(e); return e.value; }
  const TYPE& GetPrev(POSITION& pos) const { Entry& e = entry(pos); pos = before(e); return e.value; }
  TYPE& GetAt(POSITION pos) { return entry(pos).value; }
  const TYPE& GetAt(POSITION pos) const { return entry(pos).value; }
  void SetAt(POSITION pos, ARG_TYPE value) { entry(pos).value = value; }
  void RemoveAt(POSITION pos) { items_.erase(entry(pos).self); }
  // A null pos means the head here and the tail in InsertAfter.
  POSITION InsertBefore(POSITION pos, ARG_TYPE value) {
    return pos ? insert(entry(pos).self, value) : AddHead(value);
  }
  POSITION InsertAfter(POSITION pos, ARG_TYPE value) {
    return pos ? insert(std::next(entry(pos).self), value) : AddTail(value);
  }
  // The first element equal to value after startAfter (from the head when null), or null.
  POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
    // Starting one behind startAfter lets repeated calls step through equal elements: in 5, 7, 5,
    // Find(5) gives the first element, and Find(5, p) with p at the first gives the third.
    auto it = startAfter ? std::next(entry(startAfter).self) : items_.begin();
    for (; it != items_.end(); ++it)
      if (it->value == value) return toPosition(*it);
    return nullptr;
  }
  // The position of the index-th element (0-based), or null.
  POSITION FindIndex(INT_PTR index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    auto it = items_.begin();
    std::advance(it, index);
    return toPosition(*it);
  }

 private:
  struct Entry {
    TYPE value;
    typename std::list<Entry>::iterator self;
  };
  using Iterator = typename std::list<Entry>::iterator;

  std::list<Entry>& checked() {
    if (items_.empty()) throw std::out_of_range("CList: the list is empty");
    return items_;
  }
  const std::list<Entry>& checked() const {
    if (items_.empty()) throw std::out_of_range("CList: the list is empty");
    return items_;
  }
  POSITION insert(typename std::list<Entry>::const_iterator where, ARG_TYPE value) {
    // The iterator exists only once the node does, so self is filled in afterwards; a node added
    // in another way would have an unusable self.
    Iterator it = items_.insert(where, Entry{TYPE(value), {}});
    it->self = it;
    return toPosition(*it);
  }
  static POSITION toPosition(const Entry& e) { return reinterpret_cast<POSITION>(const_cast<Entry*>(&e)); }
  static Entry& entry(POSITION pos) {
    // Any other value is taken as a live Entry, so the caller must not pass the position of a
    // removed element or of another collection.
    if (!pos || pos == BEFORE_START_POSITION) throw std::out_of_range("CList: null position");
    return *reinterpret_cast<Entry*>(pos);
  }
  POSITION after(const Entry& e) const {
    auto next = std::next(e.self);
    return next == items_.end() ? nullptr : toPosition(*next);
  }
  POSITION before(const Entry& e) const {
    return e.self == items_.begin() ? nullptr : toPosition(*std::prev(e.self));
  }

  mutable std::list<Entry> items_;
};

// A chained hash table: buckets_ is either empty or holds tableSize_ lists, and operator[],
// RemoveKey and RemoveAll keep count_ in step. The table does not grow with the count, so an entry
// keeps its bucket and address until it is removed.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  explicit CMap(INT_PTR blockSize = 10) {}
  CMap(CMap&&) noexcept = default;
  CMap& operator=(CMap&&) noexcept = default;

  INT_PTR GetCount() const { return static_cast<INT_PTR>(count_); }
  INT_PTR GetSize() const { return GetCount(); }
  bool IsEmpty() const { return count_ == 0; }
  UINT GetHashTableSize() const { return tableSize_; }
  // Sets the number of buckets; takes effect while the map is empty, as in the original.
  void InitHashTable(UINT size, bool allocNow = true) {
    // Each entry stores its bucket number, so the size may change only while there are none; 0 is
    // refused because bucketOf divides by it. The lists are made by the next insertion.
    if (count_ == 0 && size > 0) { tableSize_ = size; buckets_.clear(); }
  }

  bool Lookup(ARG_KEY key, VALUE& value) const {
    const Assoc* a = find(key);
    if (!a) return false;
    value = a->value;
    return true;
  }
  bool Lookup(ARG_KEY key, KEY& foundKey, VALUE& value) const {
    const Assoc* a = find(key);
    if (!a) return false;
    foundKey = a->key;
    value = a->value;
    return true;
  }
  // Inserts a value-initialized VALUE for a missing key, so Lookup is the way to test for one. The
  // reference stays valid while the entry exists.
  VALUE& operator[](ARG_KEY key) {
    if (Assoc* a = find(key)) return a->value;
    if (buckets_.empty()) buckets_.resize(tableSize_);
    const UINT b = bucketOf(key);
    auto& chain = buckets_[b];
    chain.push_front(Assoc{KEY(key), VALUE(), b, {}});
    chain.front().self = chain.begin();
    ++count_;
    return chain.front().value;
  }
  void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
  bool RemoveKey(ARG_KEY key) {
    Assoc* a = find(key);
    if (!a) return false;
    buckets_[a->bucket].erase(a->self);
    --count_;
    return true;
  }
  void RemoveAll() { buckets_.clear(); count_ = 0; }

  POSITION GetStartPosition() const { return count_ == 0 ? nullptr : firstFrom(0); }
  void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
    if (!pos || pos == BEFORE_START_POSITION) throw std::out_of_range("CMap: null position");
    const Assoc& a = *reinterpret_cast<const Assoc*>(pos);
    key = a.key;
    value = a.value;
    auto next = std::next(a.self);
    // At the end of a chain the walk goes on with the next bucket that has entries. Integer keys
    // 16, 32, 17 added in this order hash to 1, 2, 1 and are visited as 17, 16, 32. pos has left
    // the entry by then, so the caller may remove it.
    pos = next != buckets_[a.bucket].end() ? toPosition(*next) : firstFrom(a.bucket + 1);
  }

 private:
  struct Assoc {
    KEY key;
    VALUE value;
    UINT bucket;
    typename std::list<Assoc>::iterator self;
  };

  UINT bucketOf(ARG_KEY key) const { return HashKey(key) % tableSize_; }
  // Keys that compare equal must have equal hashes, or the search looks in the wrong bucket.
  Assoc* find(ARG_KEY key) const {
    // No table exists before the first insertion, and indexing the empty vector would be
    // undefined.
    if (buckets_.empty()) return nullptr;
    for (Assoc& a : buckets_[bucketOf(key)])
      if (a.key == key) return &a;
    return nullptr;
  }
  POSITION firstFrom(std::size_t bucket) const {
    // bucket may equal the table size when the walk comes from the last bucket; the result is then
    // null, the end of the walk.
    for (; bucket < buckets_.size(); ++bucket)
      if (!buckets_[bucket].empty()) return toPosition(buckets_[bucket].front());
    return nullptr;
  }
  static POSITION toPosition(const Assoc& a) { return reinterpret_cast<POSITION>(const_cast<Assoc*>(&a)); }

  UINT tableSize_ = 17;
  std::size_t count_ = 0;
  mutable std::vector<std::list<Assoc>> buckets_;
};

// Handles and object ids of the drawing database.
//
// An AcDbHandle is an object's persistent 64-bit name within its drawing, kept across saves.
// An AcDbObjectId names one object of one open database for the life of that database: it is
// a small value (copy freely), null by default, and stays valid while its database exists,
// also after the object is erased. Ids order and compare by identity, not by handle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/cad/adesk.h"

class AcDbDatabase;
struct AcDbStub;

class AcDbHandle {
 public:
  constexpr AcDbHandle() = default;
  constexpr AcDbHandle(std::uint64_t value) : value_(value) {}  // NOLINT: handles convert from numbers
  // From hex text such as L"1F"; an invalid text gives the null handle.
  explicit AcDbHandle(const ACHAR* hexText);
  bool isNull() const { return value_ == 0; }
  void setNull() { value_ = 0; }
  std::uint64_t value() const { return value_; }
  // Upper-case hex text without leading zeros; "0" for the null handle.
  std::wstring text() const;
  // Writes the hex text into buffer (at least 17 characters); false when it is too small.
  bool getIntoAsciiBuffer(ACHAR* buffer, std::size_t size = 17) const;
  AcDbHandle& operator++() {
    ++value_;
    return *this;
  }
  friend bool operator==(AcDbHandle a, AcDbHandle b) { return a.value_ == b.value_; }
  friend bool operator<(AcDbHandle a, AcDbHandle b) { return a.value_ < b.value_; }

 private:
  std::uint64_t value_ = 0;
};

class AcDbObjectId {
 public:
  constexpr AcDbObjectId() = default;
  explicit constexpr AcDbObjectId(AcDbStub* stub) : stub_(stub) {}
  bool isNull() const { return stub_ == nullptr; }
  bool isValid() const { return stub_ != nullptr; }
  void setNull() { stub_ = nullptr; }
  // True when the object is erased (a null id is not erased).
  bool isErased() const;
  AcDbHandle handle() const;
  AcDbDatabase* database() const;
  AcDbStub* stub() const { return stub_; }
  // The object's class name as the class registry knows it (e.g. "AcDbLine"), or "" when null.
  const ACHAR* objectClassName() const;
  explicit operator bool() const { return stub_ != nullptr; }
  friend bool operator==(AcDbObjectId a, AcDbObjectId b) { return a.stub_ == b.stub_; }
  friend bool operator<(AcDbObjectId a, AcDbObjectId b) { return std::less<AcDbStub*>()(a.stub_, b.stub_); }
  static const AcDbObjectId kNull;

 private:
  AcDbStub* stub_ = nullptr;
};

inline const AcDbObjectId AcDbObjectId::kNull{};

// Id types the filers distinguish; all are AcDbObjectId values.
using AcDbHardOwnershipId = AcDbObjectId;
using AcDbSoftOwnershipId = AcDbObjectId;
using AcDbHardPointerId = AcDbObjectId;
using AcDbSoftPointerId = AcDbObjectId;

// A list of ids in the shape ObjectARX callers use (append, length, at), also a std::vector.
class AcDbObjectIdArray : public std::vector<AcDbObjectId> {
 public:
  using std::vector<AcDbObjectId>::vector;
  int length() const { return static_cast<int>(size()); }
  bool isEmpty() const { return empty(); }
  AcDbObjectIdArray& append(AcDbObjectId id) {
    push_back(id);
    return *this;
  }
  bool contains(AcDbObjectId id) const;
  AcDbObjectId& at(int index) { return (*this)[static_cast<std::size_t>(index)]; }
  const AcDbObjectId& at(int index) const { return (*this)[static_cast<std::size_t>(index)]; }
};

inline bool AcDbObjectIdArray::contains(AcDbObjectId id) const {
  for (AcDbObjectId each : *this)
    if (each == id) return true;
  return false;
}

template <>
struct std::hash<AcDbObjectId> {
  std::size_t operator()(AcDbObjectId id) const noexcept { return std::hash<AcDbStub*>()(id.stub()); }
};

// The stubs of a database by handle (platform use only).
//
// A drawing's handles run mostly densely from 1 up to some times its object count, so handles
// below a limit set by the object count live in an array indexed by handle (grown as handles
// come); others (sparse or huge ones) in a hash map. A handle maps to at most one stub. The
// array's pages come cleared from the system and are not written until a handle falls in them:
// a drawing's handles often start high, and the range below them then takes no memory. Nor is a
// page read before it is written (whether a run of slots was ever set is a bit of its own): a
// read would map the system's zero page, and the first write would then replace that mapping
// with a flush of every core's TLB.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct AcDbStub;

namespace nw::cad {

class HandleTable {
 public:
  HandleTable() = default;
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  ~HandleTable();

  // The stub of a handle, null when there is none.
  AcDbStub* find(std::uint64_t handle) const {
    if (handle < denseSize_) return written(handle) ? dense_[handle] : nullptr;
    auto it = sparse_.find(handle);
    return it == sparse_.end() ? nullptr : it->second;
  }
  // Maps a handle to a stub (replacing what it mapped to).
  void set(std::uint64_t handle, AcDbStub* stub) {
    if (handle >= denseSize_ && handle < limit_) growDense(std::max<std::uint64_t>(handle + 1, 2 * denseSize_));
    if (handle < denseSize_) {
      writeDense(handle, stub);
    } else {
      setSparse(handle, stub);
    }
  }
  void erase(std::uint64_t handle) {
    if (handle < denseSize_) {
      if (written(handle)) dense_[handle] = nullptr;
    } else {
      sparse_.erase(handle);
    }
  }
  // Room for the handles below `end` at once (as far as the array may go), for a drawing that
  // says where its handles end: the array is then made once rather than grown step by step.
  void expectHandlesBelow(std::uint64_t end) {
    if (end > denseSize_) growDense(end);
  }
  // Sized for a drawing of about `count` objects: the array may take handles below
  // 8 * count + 4096 (at most 64 bytes an object however sparse the handles are).
  void reserve(std::size_t count) {
    limit_ = std::max<std::uint64_t>(limit_, 8 * static_cast<std::uint64_t>(count) + kSmallLimit);
    for (auto it = sparse_.begin(); it != sparse_.end();) {
      if (it->first < limit_) {
        if (it->first >= denseSize_) growDense(std::max<std::uint64_t>(it->first + 1, 2 * denseSize_));
        writeDense(it->first, it->second);
        it = sparse_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  static constexpr std::uint64_t kSmallLimit = 4096;
  // Slots are told written in runs of 512 (a small page of them).
  static constexpr unsigned kRunShift = 9;

  bool written(std::uint64_t handle) const {
    const std::uint64_t run = handle >> kRunShift;
    return (writtenRuns_[run / 64] >> (run % 64) & 1) != 0;
  }
  void writeDense(std::uint64_t handle, AcDbStub* stub) {
    const std::uint64_t run = handle >> kRunShift;
    writtenRuns_[run / 64] |= std::uint64_t{1} << (run % 64);
    dense_[handle] = stub;
  }

  // Makes the array `size` slots long (at most the limit), the new ones null.
  void growDense(std::uint64_t size);
  // set() of a handle past the array, apart so that set() stays small where it is inlined.
  void setSparse(std::uint64_t handle, AcDbStub* stub);

  AcDbStub** dense_ = nullptr;
  std::uint64_t denseSize_ = 0;   // slots in use: below it a handle is looked up in the array
  std::size_t denseBytes_ = 0;    // the whole pages the array has
  std::uint64_t limit_ = kSmallLimit;
  std::vector<std::uint64_t> writtenRuns_;  // a bit per run of slots, set once one is written
  std::unordered_map<std::uint64_t, AcDbStub*> sparse_;
};

}  // namespace nw::cad

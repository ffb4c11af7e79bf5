// The stubs of a database by handle (platform use only).
//
// A drawing's handles run mostly densely from 1 up to some times its object count, so handles
// below a limit set by the object count live in a vector indexed by handle (grown as handles
// come); others (sparse or huge ones) in a hash map. A handle maps to at most one stub.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct AcDbStub;

namespace nw::cad {

class HandleTable {
 public:
  // The stub of a handle, null when there is none.
  AcDbStub* find(std::uint64_t handle) const {
    if (handle < dense_.size()) return dense_[handle];
    auto it = sparse_.find(handle);
    return it == sparse_.end() ? nullptr : it->second;
  }
  // Maps a handle to a stub (replacing what it mapped to).
  void set(std::uint64_t handle, AcDbStub* stub) {
    if (handle >= dense_.size() && handle < limit_)
      dense_.resize(std::min<std::uint64_t>(limit_, std::max<std::uint64_t>(handle + 1, 2 * dense_.size())), nullptr);
    if (handle < dense_.size()) {
      dense_[handle] = stub;
    } else {
      sparse_[handle] = stub;
    }
  }
  void erase(std::uint64_t handle) {
    if (handle < dense_.size()) {
      dense_[handle] = nullptr;
    } else {
      sparse_.erase(handle);
    }
  }
  // Room for the handles below `end` at once (as far as the vector may go), for a drawing that
  // says where its handles end: the vector is then made once rather than grown step by step.
  void expectHandlesBelow(std::uint64_t end) {
    const std::uint64_t size = std::min(end, limit_);
    if (size > dense_.size()) dense_.resize(size, nullptr);
  }
  // Sized for a drawing of about `count` objects: the vector may take handles below
  // 8 * count + 4096 (at most 64 bytes an object however sparse the handles are).
  void reserve(std::size_t count) {
    limit_ = std::max<std::uint64_t>(limit_, 8 * static_cast<std::uint64_t>(count) + kSmallLimit);
    for (auto it = sparse_.begin(); it != sparse_.end();) {
      if (it->first < limit_) {
        if (it->first >= dense_.size()) dense_.resize(it->first + 1, nullptr);
        dense_[it->first] = it->second;
        it = sparse_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  static constexpr std::uint64_t kSmallLimit = 4096;
  std::vector<AcDbStub*> dense_;
  std::uint64_t limit_ = kSmallLimit;
  std::unordered_map<std::uint64_t, AcDbStub*> sparse_;
};

}  // namespace nw::cad

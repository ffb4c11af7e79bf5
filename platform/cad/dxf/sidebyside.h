// Running a few independent tasks of the DXF reader on threads of their own.
//
// The reader cuts a large file into a few pieces (at most one per core, never more than a
// handful) whose work touches nothing shared. Where no thread can be had, a task runs on the
// calling thread, so reading works with one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace nw::dxf {

// How many pieces of about pieceBytes a buffer of `bytes` is cut into: at least one, at most
// one per core and at most `most`.
inline std::size_t pieceCount(std::size_t bytes, std::size_t pieceBytes, unsigned most) {
  const unsigned cores = std::max(1u, std::min(std::thread::hardware_concurrency(), most));
  return std::clamp<std::size_t>(bytes / pieceBytes, 1, cores);
}

// Runs work(0) … work(count - 1) side by side, work(0) on this thread, and returns when all are
// done. A task keeps its own failure: `work` must not throw.
template <class Work>
void sideBySide(std::size_t count, const Work& work) {
  std::vector<std::jthread> workers;
  workers.reserve(count);
  for (std::size_t i = 1; i < count; ++i) {
    try {
      workers.emplace_back(work, i);
    } catch (const std::system_error&) {
      work(i);
    }
  }
  if (count > 0) work(0);
}

}  // namespace nw::dxf

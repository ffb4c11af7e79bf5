#include "platform/cad/stubroom.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

#include "platform/cad/dxf/bigroom.h"

namespace nw::cad {

StubRoom::~StubRoom() {
  for (const Room& room : rooms_) dxf::releaseRoom(room.at, room.bytes);
}

void StubRoom::reserve(std::size_t blockBytes, std::size_t blocks) {
  if (blocks == 0 || blockBytes == 0) return;
  rooms_.reserve(rooms_.size() + 1);
  const std::size_t bytes = blockBytes * blocks;
  auto* at = static_cast<char*>(dxf::allocateRoom(bytes));
  rooms_.push_back({at, bytes});
  next_ = at;
  end_ = at + bytes;
  blockBytes_ = blockBytes;
}

void* StubRoom::take(std::size_t bytes) noexcept {
  if (bytes != blockBytes_ || next_ == end_) return nullptr;
  void* block = next_;
  next_ += bytes;
  if (ahead_) ahead_->Reached(static_cast<std::size_t>(next_ - rooms_.back().at));
  return block;
}

StubRoom::FilledAhead::FilledAhead(StubRoom& room, std::size_t ahead) : room_(room) {
  if (room_.rooms_.empty() || room_.next_ == room_.end_) return;
  const Room& last = room_.rooms_.back();
  // A room that one wake-up would fill whole is left to its first touches (it may come from the
  // allocator, bigroom.h).
  if (last.bytes <= ahead) return;
  const auto taken = static_cast<std::size_t>(room_.next_ - last.at);
  room_.ahead_ = std::make_unique<nw::PagesAhead>(last.at, last.bytes, ahead);
  room_.ahead_->Reached(taken);
}

StubRoom::FilledAhead::~FilledAhead() {
  if (!room_.ahead_) return;
  room_.ahead_.reset();
  // The pages made present past the blocks taken go back: no block was cut from them, so they
  // read as zero again when one is, and the room holds no more memory than without the filling.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(room_.next_) + page - 1) / page * page;
  const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(room_.end_) / page * page;
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

bool StubRoom::holds(const void* at) const noexcept {
  for (const Room& room : rooms_)
    if (!std::less<const void*>{}(at, room.at) && std::less<const void*>{}(at, room.at + room.bytes)) return true;
  return false;
}

}  // namespace nw::cad

#include "platform/cad/stubroom.h"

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
  return block;
}

bool StubRoom::holds(const void* at) const noexcept {
  for (const Room& room : rooms_)
    if (!std::less<const void*>{}(at, room.at) && std::less<const void*>{}(at, room.at + room.bytes)) return true;
  return false;
}

}  // namespace nw::cad

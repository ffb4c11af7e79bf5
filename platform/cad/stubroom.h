// Room for a database's stubs (platform use only).
//
// The stub list takes its stubs in blocks of one size. A load that knows about how many objects
// its drawing has asks for room for them at once: one large room, in huge pages where it is
// large enough (bigroom.h), that the list's next blocks are cut from, so that the stubs' first
// touches cost a page fault per 2 MiB instead of one per 4 KiB; the room's pages the drawing
// does not fill are never touched. Any other allocation comes from the allocator. Room cut out
// goes back to the system with its whole room, when the database goes.
//
// While a load fills its room, the room's fresh pages can be made present a little ahead of the
// blocks it takes, on a thread of its own (pagesahead.h): a huge page's first touch stops the
// load for milliseconds where the system has to fetch it back (a virtual machine's host takes
// memory freed a while ago).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win/pagesahead.h"

namespace nw::cad {

class StubRoom {
 public:
  StubRoom() = default;
  StubRoom(const StubRoom&) = delete;
  StubRoom& operator=(const StubRoom&) = delete;
  ~StubRoom();

  // Room for `blocks` more blocks of `blockBytes` each, made at once (what is left of an
  // earlier room is not used once a new one is made).
  void reserve(std::size_t blockBytes, std::size_t blocks);
  // `bytes` cut from the reserved room when they are one block; null otherwise, or when the
  // room is used up.
  void* take(std::size_t bytes) noexcept;
  // Whether `at` was cut from a room (and so goes back with it).
  bool holds(const void* at) const noexcept;

  // The last room's pages made present `ahead` bytes ahead of the blocks taken from it, for the
  // life of this object (a load's). When it ends, the pages past the blocks taken go back to the
  // system: the room then holds what it would have held without it.
  class FilledAhead {
   public:
    FilledAhead(StubRoom& room, std::size_t ahead);
    ~FilledAhead();
    FilledAhead(const FilledAhead&) = delete;
    FilledAhead& operator=(const FilledAhead&) = delete;

   private:
    StubRoom& room_;
  };

 private:
  struct Room {
    char* at;
    std::size_t bytes;
  };
  std::vector<Room> rooms_;
  char* next_ = nullptr;  // the next block to cut, in the last room
  char* end_ = nullptr;
  std::size_t blockBytes_ = 0;
  std::unique_ptr<nw::PagesAhead> ahead_;  // the last room's, while it is filled ahead
};

// The stub list's allocator: blocks from the database's StubRoom where it has them, else from
// the allocator.
template <class T>
class StubAllocator {
 public:
  using value_type = T;
  explicit StubAllocator(StubRoom* room) noexcept : room_(room) {}
  template <class U>
  StubAllocator(const StubAllocator<U>& other) noexcept : room_(other.room()) {}  // NOLINT: rebinding converts

  T* allocate(std::size_t n) {
    if (void* block = room_->take(n * sizeof(T))) return static_cast<T*>(block);
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* at, std::size_t n) noexcept {
    if (!room_->holds(at)) std::allocator<T>().deallocate(at, n);
  }
  StubRoom* room() const noexcept { return room_; }
  template <class U>
  bool operator==(const StubAllocator<U>& other) const noexcept {
    return room_ == other.room();
  }

 private:
  StubRoom* room_;
};

}  // namespace nw::cad

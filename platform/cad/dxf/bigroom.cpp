#include "platform/cad/dxf/bigroom.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "platform/win/hugepages.h"

namespace nw::dxf {

namespace {

constexpr std::size_t kHugePage = nw::kHugePageBytes;

struct Mapping {
  std::size_t huge = 0;   // the leading bytes in huge pages; 0: the room comes from the allocator
  std::size_t bytes = 0;  // all bytes mapped
};

Mapping mappingOf(std::size_t bytes) {
  const std::size_t whole = bytes / kHugePage * kHugePage;
  Mapping mapping;
  mapping.huge = bytes - whole >= kHugePage / 8 * 7 ? whole + kHugePage : whole;
  if (mapping.huge == 0) return mapping;
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  mapping.bytes = std::max(mapping.huge, (bytes + page - 1) / page * page);
  return mapping;
}

}  // namespace

void* allocateRoom(std::size_t bytes) {
  const Mapping mapping = mappingOf(bytes);
  if (mapping.huge == 0) return ::operator new(bytes);
  // Mapped a huge page longer than needed, then cut to start on a huge page's boundary.
  const std::size_t length = mapping.bytes + kHugePage;
  void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) ::munmap(mapped, aligned - start);
  const std::uintptr_t end = aligned + mapping.bytes;
  if (start + length > end) ::munmap(reinterpret_cast<void*>(end), start + length - end);
  void* room = reinterpret_cast<void*>(aligned);
  // Only advice: where the system has no huge page to give, the room takes small ones.
  nw::adviseHugePages(room, mapping.huge);
  return room;
}

void releaseRoom(void* at, std::size_t bytes) noexcept {
  const Mapping mapping = mappingOf(bytes);
  if (mapping.huge == 0) return ::operator delete(at);
  ::munmap(at, mapping.bytes);
}

}  // namespace nw::dxf

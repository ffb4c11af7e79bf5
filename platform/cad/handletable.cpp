/*
 * Grows the handle array in whole pages mapped from the system and takes the handles that stay
 * outside it.
 */
#include "platform/cad/handletable.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace nw::cad {

HandleTable::~HandleTable() {
  if (dense_) ::munmap(dense_, denseBytes_);
}

void HandleTable::growDense(std::uint64_t size) {
  size = std::min(size, limit_);
  if (size <= denseSize_) return;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: with 4096-byte pages and 8-byte pointers, 513 slots need 4104 bytes
  // and get 8192.
  const std::size_t bytes = (static_cast<std::size_t>(size) * sizeof(AcDbStub*) + page - 1) / page * page;
  if (bytes > denseBytes_) {
    // Fresh pages read as null; a grown array keeps its slots without their being copied.
    void* slots = dense_ ? ::mremap(dense_, denseBytes_, bytes, MREMAP_MAYMOVE)
                         : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Thrown before a member changes, so the table still describes its old mapping.
    if (slots == MAP_FAILED) throw std::bad_alloc();
    dense_ = static_cast<AcDbStub**>(slots);
    denseBytes_ = bytes;
  }
  denseSize_ = size;
  writtenRuns_.resize(((size >> kRunShift) + 64) / 64);
}

void HandleTable::setSparse(std::uint64_t handle, AcDbStub* stub) { sparse_[handle] = stub; }

}  // namespace nw::cad

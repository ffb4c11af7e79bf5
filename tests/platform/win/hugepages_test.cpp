// The advice reaches exactly the whole huge pages inside the range, as the kernel's flags of the
// mappings tell (/proc/self/smaps "hg"), and leaves every byte as it was.
#include "platform/win/hugepages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr std::size_t kHuge = nw::kHugePageBytes;

// Whether the mapping holding `address` carries the huge-page advice.
bool Advised(std::uintptr_t address) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
      inside = from <= address && address < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.find(" hg") != std::string::npos;
    }
  }
  return false;
}

// Whether this kernel takes the advice at all (one built without transparent huge pages refuses it).
bool KernelTakesAdvice() {
  void* probe = ::mmap(nullptr, 2 * kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  const bool taken = ::madvise(probe, kHuge, MADV_HUGEPAGE) == 0;
  ::munmap(probe, 2 * kHuge);
  return taken;
}

TEST(HugePages, AdvisesOnlyTheWholeHugePagesInside) {
  if (!KernelTakesAdvice()) GTEST_SKIP() << "this kernel takes no huge-page advice";
  // Four huge pages, mapped without advice and starting on a huge page's boundary.
  const std::size_t length = 5 * kHuge;
  void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  const std::uintptr_t base = (reinterpret_cast<std::uintptr_t>(mapped) + kHuge - 1) / kHuge * kHuge;
  auto* bytes = reinterpret_cast<unsigned char*>(base);
  std::memset(bytes, 0x5A, 4 * kHuge);

  struct Case {
    std::size_t offset, size;
    std::size_t firstAdvised, advisedPages;  // in huge pages from base
  };
  // Each case on pages of its own, so an earlier case's advice cannot answer for it.
  const Case cases[] = {
      {0, kHuge - 1, 0, 0},                   // less than one page
      {kHuge + 4096, kHuge, 0, 0},            // one page's size, off its boundary
      {2 * kHuge - 4096, kHuge + 8192, 2, 1}, // one whole page, with a little either side
  };
  for (const Case& c : cases) {
    nw::adviseHugePages(bytes + c.offset, c.size);
    for (std::size_t page = c.offset / kHuge; page * kHuge < c.offset + c.size; ++page) {
      const bool expected = page >= c.firstAdvised && page < c.firstAdvised + c.advisedPages;
      EXPECT_EQ(Advised(base + page * kHuge), expected) << c.offset << " " << c.size << " page " << page;
    }
  }
  EXPECT_FALSE(Advised(base + 3 * kHuge));
  for (std::size_t i = 0; i < 4 * kHuge; i += 4093) ASSERT_EQ(bytes[i], 0x5A) << i;
  ::munmap(mapped, length);
}

}  // namespace

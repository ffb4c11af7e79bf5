// Pages are made present ahead of the writer, never further than asked, and the memory's bytes
// stay as the writer left them; the kernel's account of resident pages (mincore) tells.
#include "platform/win/pagesahead.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// A fresh anonymous mapping in small pages, so residence is told page by page.
class Mapping {
 public:
  explicit Mapping(std::size_t pages) : bytes_(pages * kPage) {
    void* at = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    at_ = at == MAP_FAILED ? nullptr : static_cast<unsigned char*>(at);
    if (at_) ::madvise(at_, bytes_, MADV_NOHUGEPAGE);
  }
  ~Mapping() {
    if (at_) ::munmap(at_, bytes_);
  }
  unsigned char* at() const { return at_; }
  bool Resident(std::size_t page) const {
    unsigned char in = 0;
    return ::mincore(at_ + page * kPage, kPage, &in) == 0 && (in & 1) != 0;
  }
  std::vector<std::size_t> ResidentPages() const {
    std::vector<std::size_t> pages;
    for (std::size_t page = 0; page < bytes_ / kPage; ++page)
      if (Resident(page)) pages.push_back(page);
    return pages;
  }

 private:
  std::size_t bytes_;
  unsigned char* at_ = nullptr;
};

// Whether the page becomes resident within a few seconds (the thread works on its own time).
bool BecomesResident(const Mapping& mapping, std::size_t page) {
  for (int i = 0; i < 500 && !mapping.Resident(page); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return mapping.Resident(page);
}

bool PopulatesAtAll() {
  const Mapping probe(1);
  return probe.at() && ::madvise(probe.at(), kPage, MADV_POPULATE_WRITE) == 0;
}

// The writer fills a range that starts and ends inside pages: the whole pages up to `ahead` past
// what it reported become present, no page beyond them, none outside the range, and every byte
// reads as written or as zero.
TEST(PagesAhead, MakesPagesPresentAheadOfTheWriterAndNoFurther) {
  if (!PopulatesAtAll()) GTEST_SKIP() << "this system cannot populate pages ahead";
  constexpr std::size_t kPages = 64, kAheadPages = 8;
  const Mapping mapping(kPages);
  ASSERT_NE(mapping.at(), nullptr);
  const std::size_t skip = 100;  // the range starts and ends inside a page
  unsigned char* const range = mapping.at() + skip;
  const std::size_t bytes = (kPages - 2) * kPage;
  for (const std::size_t writtenPages : {0, 3, 20}) {
    SCOPED_TRACE(writtenPages);
    ASSERT_EQ(::madvise(mapping.at(), kPages * kPage, MADV_DONTNEED), 0);
    {
      nw::PagesAhead ahead(range, bytes, kAheadPages * kPage);
      const std::size_t written = writtenPages * kPage;
      for (std::size_t i = 0; i < written; ++i) range[i] = static_cast<unsigned char>(i % 251 + 1);
      ahead.Reached(written);
      // The last whole page of the range inside `ahead` past the written part.
      const std::size_t lastWanted = (skip + written + kAheadPages * kPage) / kPage - 1;
      EXPECT_TRUE(BecomesResident(mapping, lastWanted));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      for (std::size_t page : mapping.ResidentPages()) {
        EXPECT_LE(page, lastWanted) << "page " << page;
      }
      // The first page, shared with what lies before the range, is left to the writer's touch.
      if (writtenPages == 0) {
        EXPECT_FALSE(mapping.Resident(0));
      }
    }
    for (std::size_t i = 0; i < bytes; ++i) {
      const unsigned char expected = i < writtenPages * kPage ? static_cast<unsigned char>(i % 251 + 1) : 0;
      if (range[i] != expected) {
        ADD_FAILURE() << "byte " << i << " reads " << int{range[i]};
        break;
      }
    }
  }
}

// A writer done early, or never started, ends the thread all the same; a range within one
// stretch ahead takes none.
TEST(PagesAhead, EndsWhateverTheWriterDid) {
  const Mapping mapping(16);
  ASSERT_NE(mapping.at(), nullptr);
  for (std::size_t bytes : {std::size_t{0}, kPage, 16 * kPage}) {
    nw::PagesAhead untouched(mapping.at(), bytes, 2 * kPage);
  }
  nw::PagesAhead stopped(mapping.at(), 16 * kPage, 2 * kPage);
  stopped.Reached(kPage);
}

}  // namespace

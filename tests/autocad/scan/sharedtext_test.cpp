// Shared texts handed out by SharedText::Copies: counted in batches, yet each copy keeps the
// text as long as it lives and no longer (a miscount shows under the sanitizers as a text freed
// while read, or never freed).
#include <gtest/gtest.h>

#include <vector>

#include "autocad/scan/sharedtext.h"

namespace {

TEST(SharedTextCopies, CopiesOutliveTheirSourceAcrossBatchesAndMoves) {
  std::vector<SharedText> copies;
  {
    SharedText::Copies source(SharedText(CString(L"Acad Type:AcDbLine;Level A-Wall-00")));
    // More than one batch, some copies dropped again at once, and the source moved midway.
    for (int i = 0; i < 300; ++i) copies.push_back(source.Next());
    for (int i = 0; i < 100; ++i) (void)source.Next();
    SharedText::Copies moved(std::move(source));
    for (int i = 0; i < 300; ++i) copies.push_back(moved.Next());
    // Assigning a new text gives back what the old one had counted.
    source = SharedText::Copies(SharedText(CString(L"Level S-Grid-01")));
    copies.push_back(source.Next());
    moved = std::move(source);
    copies.push_back(moved.Next());
  }
  ASSERT_EQ(copies.size(), 602u);
  for (std::size_t i = 0; i < 600; ++i) EXPECT_EQ(copies[i].get(), CString(L"Acad Type:AcDbLine;Level A-Wall-00"));
  EXPECT_EQ(copies[600].get(), CString(L"Level S-Grid-01"));
  EXPECT_EQ(copies[601].get(), CString(L"Level S-Grid-01"));
  // The copies share their text and give it up one by one.
  copies.erase(copies.begin(), copies.begin() + 599);
  EXPECT_EQ(copies.front().get(), CString(L"Acad Type:AcDbLine;Level A-Wall-00"));
}

TEST(SharedTextCopies, AnEmptyTextGivesEmptyCopies) {
  SharedText::Copies none;
  EXPECT_TRUE(none.Next().get().IsEmpty());
  SharedText::Copies empty{SharedText(CString())};
  EXPECT_TRUE(empty.Next().get().IsEmpty());
}

}  // namespace

// The spreadsheet exports' helpers: the window search and the representative errors.
#include <gtest/gtest.h>

#include "autocad/reports/excelsupport.h"
#include "platform/ui/wnd.h"
#include "tests/autocad/reports/exportfixture.h"

namespace {

using exportfixture::Error;

// The groups hold 7, 3, 3 and 1 handles, numbered from 100, 200, 300 and 400 in hex. One error
// stands for each group, its handle followed by the group size. The two groups of three tie, and
// the later one, 300, comes first.
TEST(RepresentativeErrors, GroupsRankBySizeThenLaterEntryFirst) {
  FileReportResult result;
  LayoutResult layout;
  const int sizes[] = {7, 3, 3, 1};
  for (int entry = 0; entry < 4; ++entry) {
    FeatureSummaryEntry summary;
    for (int i = 0; i < sizes[entry]; ++i) {
      CString handle;
      handle.Format(L"%X", 0x100 * (entry + 1) + i);
      summary.handles.push_back(handle);
      CString lower = handle;
      lower.MakeLower();
      layout.elementErrors.push_back(Error(lower.GetString()));
    }
    result.featureSummaries.push_back(summary);
  }
  // Five errors are allowed below, but only four come back, because this one belongs to no group.
  layout.elementErrors.push_back(Error(L"FFFF"));  // in no entry
  result.layouts = {layout};
  const std::vector<FileReportResult> results = {result};
  const std::vector<ElementError> picked = GetRepresentativeErrors(results, 0, 0, 5);
  std::vector<std::string> handles;
  for (const ElementError& error : picked) handles.push_back(exportfixture::Narrow(error.Handle()));
  EXPECT_EQ(handles, (std::vector<std::string>{"100(7)", "300(3)", "200(3)", "400(1)"}));
  EXPECT_EQ(GetRepresentativeErrors(results, 0, 0, 2).size(), 2u);
  // An index past the last layout or the last file gives an empty list.
  EXPECT_TRUE(GetRepresentativeErrors(results, 0, 1, 5).empty());
  EXPECT_TRUE(GetRepresentativeErrors(results, 1, 0, 5).empty());
}

TEST(FindTopLevelWindow, NeedsBothPartsOnAVisibleTopLevelWindow) {
  CWnd hidden, shown, other;
  ASSERT_TRUE(hidden.Create(L"Frame", L"book - Microsoft Excel", WS_POPUP, RECT{}, nullptr, 0));
  ASSERT_TRUE(other.Create(L"Frame", L"notes - Microsoft Excel", WS_POPUP | WS_VISIBLE, RECT{}, nullptr, 0));
  // The visible window holds just the second part of the title, and the one that holds both is
  // hidden.
  EXPECT_EQ(FindTopLevelWindow(L"book", L"Microsoft Excel"), nullptr) << "the window is hidden";
  ASSERT_TRUE(shown.Create(L"Frame", L"book.xls - Microsoft Excel", WS_POPUP | WS_VISIBLE, RECT{}, nullptr, 0));
  EXPECT_EQ(FindTopLevelWindow(L"book", L"Microsoft Excel"), shown.GetSafeHwnd());
  EXPECT_EQ(FindTopLevelWindow(L"book", L""), nullptr);
  // An empty first part matches any title, so both visible windows qualify and the one created
  // earlier is expected. An empty second part, as above, finds nothing.
  EXPECT_EQ(FindTopLevelWindow(L"", L"Microsoft Excel"), other.GetSafeHwnd());
  EXPECT_EQ(FindTopLevelWindow(L"Book", L"Microsoft Excel"), nullptr) << "case-sensitive";
}

}  // namespace

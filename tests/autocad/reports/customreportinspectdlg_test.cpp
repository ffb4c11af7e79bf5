// The custom report inspect dialog: the pages a result's details give, the data table and the
// further information, stepping through the entities of a drawing on disk, and its placement.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/reports/customreportinspectdlg.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbents.h"
#include "platform/ui/tabctrl.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/reports/customreportfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;
using customreportfixture::Drive;
using customreportfixture::TextOf;
using Dlg = CCustomReportInspectResDlg;

// Opens the inspect dialog on hand-made check results and tests the pages it builds, the way it
// lays out the details and the stepping through entities of a saved drawing. WithDetails makes
// such a result, and its tagged text decides which pages appear. The tests drive the dialog by
// control number and read its controls back. One dialog is current at a time and stepping can open
// a drawing, so TearDown releases the dialog and closes the documents.
CheckResult WithDetails(const CString& details) {
  CheckResult result;
  result.name = L"Layers";
  result.result = L"3 wrong";
  result.checksuccess = true;
  result.ParseDetails(details);
  return result;
}

class CustomReportInspect : public ::testing::Test {
 protected:
  void TearDown() override {
    ReleaseCustomReportInspectDialog();
    acDocManager->closeAll();
  }
  nwtest::TempDir dir_;
};

}  // namespace

TEST_F(CustomReportInspect, PagesFollowTheDetailsGiven) {
  // No picture is written at this path; the Image page is expected from the tag alone.
  const CString image = CString((dir_ / "shot.bmp").wstring());
  const struct {
    CString details;
    std::vector<CString> pages;
  } cases[] = {
      {L"<handle>1A,2B</handle>", {L"Entities"}},
      {L"<comment>c</comment><datatable>h1,h2;v1,v2</datatable><imagepath>" + image + L"</imagepath>",
       {L"Comment", L"DataTable", L"Image"}},
      {L"<comment>c</comment><moreinformation>m</moreinformation>", {L"Comment", L"More information"}},
      {L"<other>x</other>", {}},
  };
  for (const auto& c : cases) {
    Dlg* dialog = OpenCustomReportInspectDialog(L"/d/a.dwg", WithDetails(c.details));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pageNames(), c.pages) << c.details.str();
    const auto* tabs = dynamic_cast<const CTabCtrl*>(dialog->GetDlgItem(Dlg::kTabs));
    // Without pages the tab control itself is hidden. Comparing with FALSE turns the BOOL into a
    // bool, so that both sides have the same type.
    EXPECT_EQ(tabs->IsWindowVisible() != FALSE, !c.pages.empty()) << c.details.str();
    if (!c.pages.empty()) {
      // The first page must be in front. Looking for kComment otherwise works because the other
      // cases with pages start with "Comment"; a case that starts with another page needs its own
      // control here.
      EXPECT_TRUE(dialog->GetDlgItem(c.pages.front() == L"Entities" ? Dlg::kFirst : Dlg::kComment)->IsWindowVisible());
    }
    EXPECT_EQ(dialog->IsDlgButtonChecked(Dlg::kZoomToEntity), static_cast<UINT>(BST_CHECKED));
  }
  // Opening another one destroys the one before.
  EXPECT_EQ(CurrentCustomReportInspectDialog()->pageNames().size(), 0u);
}

TEST_F(CustomReportInspect, TableAndFurtherInformationAsTheCheckGaveThem) {
  Dlg* dialog = OpenCustomReportInspectDialog(
      L"/d/a.dwg",
      WithDetails(L"<moreinformation>first,second</moreinformation><datatable>A,B,C;1,2,3,4,5;x</datatable>"));
  ASSERT_NE(dialog, nullptr);
  // The comma stays and a line break follows it, which puts the two parts on separate lines.
  EXPECT_EQ(TextOf(*dialog, Dlg::kMoreInformation), L"first,\r\nsecond");
  const auto& table = *dynamic_cast<const CListCtrl*>(dialog->GetDlgItem(Dlg::kDataTable));
  // The first table row gives the three headings and is not counted as an item. The five cells of
  // the next row are cut to three, so 4 and 5 are not shown, and the short row "x" fills just its
  // first cell.
  ASSERT_EQ(table.columnCount(), 3);
  ASSERT_EQ(table.GetItemCount(), 2);
  EXPECT_EQ(table.GetItemText(0, 2), L"3");
  EXPECT_EQ(table.GetItemText(1, 0), L"x");
  EXPECT_EQ(TextOf(*dialog, Dlg::kResult), L"3 wrong");

  // Switching tabs shows that page only.
  Drive({"window 5717", "select 5718 1"});
  // Tabs count from 0: with no comment, the further information is tab 0 and the table tab 1.
  EXPECT_TRUE(table.IsWindowVisible());
  EXPECT_FALSE(dialog->GetDlgItem(Dlg::kMoreInformation)->IsWindowVisible());
}

TEST_F(CustomReportInspect, EntitiesAreSteppedWithinTheirBounds) {
  const fs::path path = dir_ / "lines.dwg";
  std::vector<CString> handles;
  {
    AcDbDatabase database(true);
    for (int i = 0; i < 3; ++i) {
      const AcDbObjectId id = drawingfixture::Append(
          database, new AcDbLine(AcGePoint3d(i * 10.0, 0, 0), AcGePoint3d(i * 10.0 + 5, 5, 0)));
      // Handles are kept as text because an object id belongs to the open database, which ends
      // with this block, while a handle is saved in the drawing and finds the same entity later.
      handles.push_back(AcadGfxGetHandleTextOfId(id));
    }
    ASSERT_EQ(database.saveAs(path.wstring().c_str()), Acad::eOk);
  }
  CString joined;
  for (const CString& handle : handles) joined += (joined.IsEmpty() ? L"" : L",") + handle;
  Dlg* dialog = OpenCustomReportInspectDialog(CString(path.wstring()), WithDetails(L"<handle>" + joined + L"</handle>"));
  ASSERT_NE(dialog, nullptr);
  // The total comes from the handle list, before the drawing is opened.
  EXPECT_EQ(TextOf(*dialog, Dlg::kTotalEntities), L"Total entities : 3");

  // The drawing is not open: the first step opens it.
  const struct {
    const char* button;
    int index;
  } steps[] = {{"5730", -1}, {"5729", 0}, {"5731", 2}, {"5729", 2}, {"5730", 1}, {"5728", 0}, {"5730", 0}};
  // 5728 goes to the first entity, 5730 back, 5729 on and 5731 to the last. The index starts at
  // -1, where stepping back changes nothing, and it stops at 2 and at 0 instead of wrapping round.
  for (const auto& step : steps) {
    Drive({"window 5717", std::string("click ") + step.button});
    EXPECT_EQ(dialog->entityIndex(), step.index) << step.button;
  }
  EXPECT_NE(AcadGfxGetDocument(CString(path.wstring())), nullptr);
  // The label counts from 1, so index 0 reads as entity 1.
  EXPECT_EQ(TextOf(*dialog, Dlg::kEntityPosition), L"Entity 1 of 3");
  // After several steps one highlight is left, so a step removes the one before it.
  ASSERT_EQ(dialog->highlighter().entries.size(), 1u);
  EXPECT_EQ(dialog->highlighter().entries.front().handle, handles.front());
}

TEST_F(CustomReportInspect, NewDialogOpensWhereTheLastOneWasClosed) {
  Dlg* first = OpenCustomReportInspectDialog(L"/d/a.dwg", WithDetails(L"<comment>c</comment>"));
  ASSERT_NE(first, nullptr);
  first->MoveWindow(140, 90, 400, 300);
  Drive({"window 5717", "close"});
  // The dialog is gone after the close step, so first must not be used from here on.
  EXPECT_EQ(CurrentCustomReportInspectDialog(), nullptr);

  // Another drawing and another result show that the placement is not tied to what was inspected.
  Dlg* second = OpenCustomReportInspectDialog(L"/d/b.dwg", WithDetails(L"<comment>d</comment>"));
  ASSERT_NE(second, nullptr);
  // An empty script still runs the idle loop, so pending window work is done before the position
  // is read.
  Drive({});
  RECT placed{};
  second->GetWindowRect(&placed);
  EXPECT_EQ(placed.left, 140);
  EXPECT_EQ(placed.top, 90);
  // GetWindowRect gives edges, not a size: a right edge of 540 less 140 makes the width of 400.
  EXPECT_EQ(placed.right - placed.left, 400);
}

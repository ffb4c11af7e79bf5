// The brand window, the table picker and the folder brand summary, driven as a user would.
#include <gtest/gtest.h>

#include <fstream>

#include "autocad/branding/brandcommands.h"
#include "autocad/branding/brandfiledlg.h"
#include "autocad/branding/brandinfosumdlg.h"
#include "autocad/branding/selectfeaturetables.h"
#include "autocad/main/privileges.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/conform/conformfixture.h"

namespace {

using Dlg = CAcadBrandFileDlg;
using namespace nw::plugin;

class BrandWindow : public conformfixture::ConformSession {
 protected:
  void TearDown() override {
    // The window belongs to the branding module and outlives a single command, so it is closed
    // while the session's drawing is still there.
    nw::branding::CloseBrandWindow();
    ConformSession::TearDown();
  }
  // QVSBRAND, then the steps on the window (and the boxes it raises) until none is left.
  void Run(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    // Installed before the command starts, since the command may raise message boxes of its own
    // before the window can take steps.
    nw::ui::ScopedUiDriver installed(driver);
    nw::branding::CmdBrand();
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  }
  // Steps on the open window.
  void Drive(std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    nw::ui::runIdleUntilQuiet();
    driver.finish();
  }
  // Needs the window open with a control of that id, so a test calls Run before it uses these
  // helpers.
  static CWnd& Item(int id) { return *nw::branding::BrandWindow()->GetDlgItem(id); }
  static std::wstring Text(int id) { return Item(id).windowText(); }
  static bool Enabled(int id) { return Item(id).IsWindowEnabled() != FALSE; }
  // Reads the control's own style bit, which unlike IsWindowVisible does not depend on whether the
  // parent is shown.
  static bool Visible(int id) { return (Item(id).GetStyle() & WS_VISIBLE) != 0; }
  static std::vector<std::wstring> Rows(int id) {
    auto& list = static_cast<CListBox&>(Item(id));
    std::vector<std::wstring> rows(static_cast<std::size_t>(list.GetCount()));
    for (int row = 0; row < list.GetCount(); ++row) list.GetText(row, rows[static_cast<std::size_t>(row)]);
    return rows;
  }
  static bool Editing() {
    for (int id : {Dlg::kAddTables, Dlg::kPrimaryScale, Dlg::kAddScale, Dlg::kScaleEntry})
      if (!Enabled(id)) return false;
    return true;
  }
};

TEST_F(BrandWindow, BrandNarrowAndApplyWritesTheEditedBrand) {
  GrantPrivileges(kPrivBrandDrawing | kPrivUnbrandExistingFile);
  // Branding and then removing the brand leaves a drawing that is not branded but still has a
  // saved scale of 50, which the new brand below has to pick up.
  BrandInfo earlier;
  earlier.drawingScale = 50;
  ASSERT_EQ(BrandDrawing(drawing_, earlier), 1);
  ASSERT_EQ(RemoveDrawingBrand(drawing_), 1);
  Run({});
  EXPECT_EQ(Text(Dlg::kStatusLine), L"Not Branded");
  EXPECT_EQ(Text(Dlg::kBrandButton), L"Brand");
  EXPECT_FALSE(Editing());
  EXPECT_FALSE(Visible(Dlg::kMultipleDrawings));

  // Brand writes every table of the database and keeps the drawing's saved scale.
  Drive({"window 4091", "click 4191", "msgbox yes \"Place a brand\""});
  const BrandInfo placed(drawing_);
  EXPECT_EQ(placed.dataSourceName, L"Standards");
  EXPECT_EQ(placed.featureTables.size(), 3u);
  EXPECT_EQ(placed.drawingScale, 50.0);
  EXPECT_EQ(Text(Dlg::kPrimaryScale), L"50.000");
  EXPECT_EQ(Text(Dlg::kStatusLine), L"Branded with the current database (Standards)");
  EXPECT_EQ(Text(Dlg::kBrandButton), L"Remove");
  EXPECT_TRUE(Editing());
  // Placing the brand has stored everything, so nothing is pending for Apply. No table is selected
  // yet, so there is nothing to remove either.
  EXPECT_FALSE(Enabled(Dlg::kApply));
  EXPECT_FALSE(Enabled(Dlg::kRemoveTables));

  // Narrow the tables, add an allowed scale twice, change the primary scale, then Apply.
  Drive({"window 4091", "select 4173 \"Rivers\"", "click 4149", "set 4197 \"2.5\"", "key 4197 RETURN",
         "set 4197 \"2.5\"", "key 4197 RETURN", "msgbox ok \"The list already contains 2.500.\"",
         "set 4175 \"20\"", "click 4179", "msgbox yes \"Replace the brand\""});
  // The second 2.5 is reported as a duplicate in its listed form, "2.500", and leaves one row.
  EXPECT_EQ(Rows(Dlg::kAllowedList), std::vector<std::wstring>{L"2.500"});
  const BrandInfo applied(drawing_);
  EXPECT_EQ(applied.featureTables, (std::vector<CString>{L"Roads", L"Rails"}));
  EXPECT_EQ(applied.drawingScale, 20.0);
  EXPECT_EQ(applied.allowedScales, std::vector<double>{2.5});
  EXPECT_FALSE(nw::branding::BrandWindow()->modified());

  // Remove takes the brand off; the scale object stays.
  Drive({"window 4091", "click 4191", "msgbox yes \"remove the brand\""});
  EXPECT_FALSE(IsDrawingBranded(drawing_));
  EXPECT_EQ(Text(Dlg::kBrandButton), L"Brand");
  EXPECT_TRUE(Rows(Dlg::kTableList).empty());
  EXPECT_TRUE(HasSavedDrawingScale(drawing_));
}

TEST_F(BrandWindow, AnotherDataSourceIsViewOnlyUntilChanged) {
  GrantPrivileges(kPrivBrandDrawing | kPrivUnbrandExistingFile);
  Brand(L"Elsewhere", {L"Canals"});
  Run({});
  EXPECT_EQ(Text(Dlg::kStatusLine), L"Branded with Elsewhere");
  // The caption follows the brand: "Brand" for none, "Remove" for the current database's and
  // "Change" for another one's. After the change it reads "Remove".
  EXPECT_EQ(Text(Dlg::kBrandButton), L"Change");
  EXPECT_EQ(Rows(Dlg::kTableList), std::vector<std::wstring>{L"Canals"});
  EXPECT_FALSE(Editing());
  Drive({"window 4091", "click 4191", "msgbox no \"Replace the brand\""});
  EXPECT_EQ(BrandInfo(drawing_).dataSourceName, L"Elsewhere");
  Drive({"window 4091", "click 4191", "msgbox yes \"Replace the brand\""});
  EXPECT_EQ(BrandInfo(drawing_).dataSourceName, L"Standards");
  EXPECT_EQ(Text(Dlg::kBrandButton), L"Remove");
}

TEST_F(BrandWindow, WithoutBrandRightsTheBrandCanOnlyBeLookedAt) {
  GrantPrivileges(0);
  Brand(L"Standards", {L"Roads"});
  // Each missing right raises its own box. Both come while the command opens the window, hence no
  // window step before them.
  Run({"msgbox ok \"permission to brand drawings\"", "msgbox ok \"permission to unbrand drawings\""});
  EXPECT_TRUE(nw::branding::BrandWindow()->readOnly);
  EXPECT_FALSE(Visible(Dlg::kBrandButton));
  EXPECT_FALSE(Editing());
  EXPECT_EQ(Rows(Dlg::kTableList), std::vector<std::wstring>{L"Roads"});
}

TEST_F(BrandWindow, InvalidScalesAreRefused) {
  GrantPrivileges(kPrivBrandDrawing | kPrivUnbrandExistingFile);
  Brand(L"Standards", {L"Roads"});
  Run({});
  for (const char* typed : {"0", "abc"}) {
    // Leaving the primary scale for field 4197 checks it and raises the first box; Return on the
    // emptied field raises the second.
    Drive({"window 4091", std::string("set 4175 \"") + typed + "\"", "set 4197 \"\"",
           "msgbox ok \"Scale must be a number greater than 0.\"", "key 4197 RETURN",
           "msgbox ok \"You must enter a number greater than 0.\""});
    EXPECT_EQ(Text(Dlg::kPrimaryScale), L"1.000") << typed;
    // The refused entry counts as an edit all the same, so Apply is enabled and the OK further
    // down asks about replacing the brand.
    EXPECT_TRUE(Enabled(Dlg::kApply));
    EXPECT_TRUE(Rows(Dlg::kAllowedList).empty());
  }
  // OK with pending edits asks; Cancel on the question keeps the window open and the drawing.
  Drive({"window 4091", "click IDOK", "msgbox cancel \"Replace the brand\""});
  EXPECT_TRUE(nw::branding::BrandWindow()->IsWindowVisible());
  Drive({"window 4091", "click IDCANCEL"});
  // The window object is still there after Cancel, just hidden, so it can be asked for its state.
  EXPECT_FALSE(nw::branding::BrandWindow()->IsWindowVisible());
}

TEST_F(BrandWindow, AddOffersOnlyMissingTablesByTheirWholeName) {
  GrantPrivileges(kPrivBrandDrawing | kPrivUnbrandExistingFile);
  // The table is created as "Table_Road" and listed as "Road", without the prefix. It has to exist
  // before the window reads the tables.
  CreateTable(L"Table_Road");
  Brand(L"Standards", {L"Roads"});
  Run({});
  // "Road" is missing although "Roads" begins with it; the picker gives B, A order back.
  Drive({"window 4091", "click 4147", "window 4092", "click 4147", "click IDOK"});
  EXPECT_EQ(Rows(Dlg::kTableList), (std::vector<std::wstring>{L"Rails", L"Rivers", L"Road", L"Roads"}));
  Drive({"window 4091", "click 4147", "msgbox ok \"All feature tables have been added.\"", "click 4179",
         "msgbox yes"});
  // The window lists the names sorted, but the brand keeps "Roads" first and then the additions as
  // the picker returned them. The picker showed Rails, Rivers, Road and gives them in reverse:
  // Road, Rivers, Rails.
  EXPECT_EQ(BrandInfo(drawing_).featureTables, (std::vector<CString>{L"Roads", L"Road", L"Rivers", L"Rails"}));
}

TEST(SelectFeatureTables, ChosenNamesComeInReverseListOrder) {
  CSelectFeatureTables picker;
  CStringList offered;
  for (const wchar_t* name : {L"B", L"C", L"A"}) offered.AddTail(name);
  picker.SetTables(offered);
  // The offered B, C, A is listed as A, B, C. Selecting "A" and "B" and reading from the end gives
  // B, A.
  nw::ui::ScriptedDriver driver({"window 4092", "click 4147", "click 4148", "select 4188 \"A\" \"B\"", "click IDOK"});
  nw::ui::ScopedUiDriver installed(driver);
  ASSERT_EQ(picker.DoModal(), IDOK);
  driver.finish();
  std::vector<CString> chosen;
  for (POSITION at = picker.GetSelectedTables().GetHeadPosition(); at != nullptr;)
    chosen.push_back(picker.GetSelectedTables().GetNext(at));
  EXPECT_EQ(chosen, (std::vector<CString>{L"B", L"A"}));
}

TEST(BrandInfoSummary, BrandTextJoinsNameAndTables) {
  struct Case {
    // A row holds the file, the data source and the tables joined by commas. Without a source the
    // text is empty even if tables are given; an error message takes the place of the source and
    // is shown as it is.
    CBrandInfoSumDlg::Row row;
    const wchar_t* text;
  } cases[] = {{{L"a", L"", L"X"}, L""},
               {{L"a", L"Standards", L""}, L"Standards"},
               {{L"a", L"Standards", L"Roads,Rails"}, L"Standards(Roads,Rails)"},
               {{L"a", L"Error accessing file.", L""}, L"Error accessing file."}};
  for (const Case& c : cases) EXPECT_EQ(CBrandInfoSumDlg::BrandText(c.row), c.text) << c.text;
}

TEST_F(BrandWindow, FolderSummaryFindsNestedDrawingsAndUnreadableFiles) {
  Brand(L"Standards", {L"Roads", L"Rails"});
  const std::filesystem::path folder = dir_ / "drawings";
  std::filesystem::create_directories(folder / "sub");
  ASSERT_EQ(drawing_->saveAs((folder / "sub" / "branded.dxf").wstring().c_str()), Acad::eOk);
  std::ofstream(folder / "broken.dwg") << "not a drawing";

  // The search goes by extension: the unreadable .dwg is listed, the .txt is not.
  std::ofstream(folder / "notes.txt") << "skipped";
  std::vector<CString> files = nw::branding::DrawingsBelow(CString(folder.wstring().c_str()));
  // The order of a directory walk is not fixed, so the paths are sorted: "broken.dwg" comes before
  // "sub", which makes files[0] the unreadable one.
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  const CBrandInfoSumDlg::Row broken = nw::branding::BrandSummaryRow(files[0]);
  const CBrandInfoSumDlg::Row branded = nw::branding::BrandSummaryRow(files[1]);
  EXPECT_EQ(broken[1], L"Error accessing file.");
  EXPECT_EQ(branded[1], L"Standards");
  EXPECT_EQ(branded[2], L"Roads,Rails");

  // The command lists both and shows the summary; an empty folder only says so.
  nw::ui::ScriptedDriver driver({"folder \"" + folder.string() + "\"", "window 4343", "click IDCANCEL",
                                 "folder \"" + (folder / "sub" / "none").string() + "\"",
                                 "msgbox ok \"No dwg files in selected folder.\""});
  // This folder is made just before the commands run; the driver was given merely its path. It
  // holds no drawing, so the second CmdBrandInfo stops at the message.
  std::filesystem::create_directories(folder / "sub" / "none");
  nw::ui::ScopedUiDriver installed(driver);
  nw::branding::CmdBrandInfo();
  nw::branding::CmdBrandInfo();
  driver.finish();
}

}  // namespace

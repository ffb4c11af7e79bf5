// The Select Block dialog: the list and its default entry, the filter, a library that cannot be
// read, the library box, and the scale controls.
#include "autocad/blockpreview/acadselectblockdlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/cad/dbapserv.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/registry.h"
#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/support/testenv.h"

namespace {

using blocktest::Wide;
using Dlg = AcadSelectBlockDlg;

std::filesystem::path WritePipes(const std::filesystem::path& folder) {
  AcDbDatabase library(true, true);
  blocktest::Describe(blocktest::AddLineBlock(library, L"VALVE"), L"Gate valve");
  blocktest::AddLineBlock(library, L"PUMP");
  blocktest::Describe(blocktest::AddLineBlock(library, L"CAP"), L"End cap");
  const auto file = folder / "Pipes.dxf";
  EXPECT_EQ(library.saveAs(file.wstring().c_str()), Acad::eOk);
  return file;
}

void ForgetLastSelection() {
  RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Normwright\\Host\\Dialogs\\Normwright::AcadSelectBlockDlg");
}

// The dialog open without a modal loop, so its controls can be read between steps.
class OpenDialog {
 public:
  explicit OpenDialog(const CString& library) {
    ForgetLastSelection();
    dialog.SetLibrary(library, 1);
    EXPECT_TRUE(dialog.CreateModeless(nullptr));
  }
  ~OpenDialog() { dialog.DestroyWindow(); }

  std::vector<CString> Rows() {
    std::vector<CString> rows;
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(Dlg::kBlockList));
    for (int row = 0; list && row < list->GetItemCount(); ++row)
      rows.push_back(CString((list->GetItemText(row, 0) + L"|" + list->GetItemText(row, 1)).c_str()));
    return rows;
  }
  CString Text(int id) {
    std::wstring text;
    dialog.GetDlgItemText(id, text);
    return text.c_str();
  }
  void Filter(const wchar_t* text) {
    dialog.GetDlgItem(Dlg::kFilter)->SetWindowText(text);
    dialog.RunFilter();
  }

  Dlg dialog;
};

TEST(AcadSelectBlockDlg, ListsTheLibraryWithItsDefaultBlockAndFilters) {
  nwtest::TempDir dir;
  OpenDialog open(Wide(WritePipes(dir.path())));
  EXPECT_EQ(open.Rows(),
            (std::vector<CString>{L"CAP|End cap", L"Pipes|Default Block", L"PUMP|None", L"VALVE|Gate valve"}));
  ASSERT_FALSE(open.dialog.blockRows.empty());
  EXPECT_EQ(open.dialog.blockRows.front().first, CString(L"Pipes")) << "the whole drawing heads the block rows";
  EXPECT_EQ(open.Text(Dlg::kStatus), CString(L"Visible: 4, Total: 4."));
  EXPECT_EQ(open.dialog.selectedBlock, CString(L"CAP")) << "the top row is highlighted";

  const struct {
    const wchar_t* filter;
    std::vector<CString> rows;
  } filters[] = {
      {L"valve", {L"VALVE|Gate valve"}},
      {L"none", {L"PUMP|None"}},
      {L"CAP", {L"CAP|End cap"}},
      {L"", {L"CAP|End cap", L"Pipes|Default Block", L"PUMP|None", L"VALVE|Gate valve"}},
  };
  for (const auto& f : filters) {
    open.Filter(f.filter);
    EXPECT_EQ(open.Rows(), f.rows) << CStringA(f.filter).GetString();
  }
  open.Filter(L"valve");
  EXPECT_EQ(open.Text(Dlg::kStatus), CString(L"Visible: 1, Total: 4."));
  EXPECT_EQ(open.dialog.selectedBlock, CString(L"VALVE"));
  // A filter that hides every row keeps the block highlighted last.
  open.Filter(L"zzz");
  EXPECT_TRUE(open.Rows().empty());
  EXPECT_EQ(open.dialog.selectedBlock, CString(L"VALVE"));
}

TEST(AcadSelectBlockDlg, NoBlocksFoundIsNoBlock) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "broken.dxf", "no drawing\n");
  OpenDialog open(Wide(dir / "broken.dxf"));
  EXPECT_EQ(open.Rows(), (std::vector<CString>{L"No Blocks Found|"}));
  EXPECT_TRUE(open.dialog.selectedBlock.IsEmpty());
  open.Filter(L"x");
  EXPECT_TRUE(open.Rows().empty());
  EXPECT_EQ(open.Text(Dlg::kStatus), CString(L"Visible: 0, Total: 0."));
}

TEST(AcadSelectBlockDlg, TheLibraryBoxNamesTheLibraryShown) {
  nwtest::TempDir dir;
  const CString pipes = Wide(WritePipes(dir.path()));
  std::filesystem::create_directories(dir / "more");
  const CString longer = Wide(blocktest::WriteLibrary(dir / "more" / "Pipes.dxf", {L"ELBOW"}));
  OpenDialog open(longer);
  // The shorter path is the beginning of no entry but is itself new: the box selects it.
  open.dialog.FillList(pipes);
  EXPECT_EQ(open.Text(Dlg::kLibraryBox), pipes);
  const CString prefix = pipes.Left(pipes.GetLength() - 4);
  open.dialog.FillList(prefix);
  EXPECT_EQ(open.Text(Dlg::kLibraryBox), prefix) << "not the longer entry it begins";
}

TEST(AcadSelectBlockDlg, OkKeepsTheChoiceTheLibraryAndTheUniformScale) {
  nwtest::TempDir dir;
  const CString pipes = Wide(WritePipes(dir.path()));
  ForgetLastSelection();
  {
    Dlg dialog;
    dialog.SetLibrary(pipes, 0);
    dialog.showScale = 1;
    nw::ui::ScriptedDriver driver({"window 4082", "select 4161 3", "set 4985 \"2.5\"", "check 4991", "check 4992",
                                   "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    driver.finish();
    EXPECT_EQ(dialog.selectedBlock, CString(L"VALVE"));
    EXPECT_EQ(dialog.library, pipes);
    EXPECT_EQ(dialog.applyScale, 1);
    EXPECT_DOUBLE_EQ(dialog.scaleY, 2.5);
    EXPECT_DOUBLE_EQ(dialog.scaleZ, 2.5);
  }
  // The last selection is highlighted when the dialog opens again.
  Dlg again;
  again.SetLibrary(pipes, 0);
  nw::ui::ScriptedDriver driver({"window 4082", "click IDCANCEL"});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  driver.finish();
  EXPECT_EQ(again.selectedBlock, CString(L"VALVE"));
}

TEST(AcadSelectBlockDlg, ResizingKeepsTheControlsAnchored) {
  nwtest::TempDir dir;
  OpenDialog open(Wide(WritePipes(dir.path())));
  RECT before{};
  open.dialog.GetDlgItem(Dlg::kLibraryBox)->GetWindowRect(&before);
  open.dialog.MoveWindow(100, 80, 700, 500);
  const auto rectOf = [&](int id) {
    RECT rect{};
    open.dialog.GetDlgItem(id)->GetWindowRect(&rect);
    return rect;
  };
  EXPECT_EQ(rectOf(IDOK).left, 700 - 168);
  EXPECT_EQ(rectOf(IDOK).top, 500 - 31);
  EXPECT_EQ(rectOf(Dlg::kBlockList).right - rectOf(Dlg::kBlockList).left, 700 - 166);
  EXPECT_EQ(rectOf(Dlg::kLibraryBox).left, before.left) << "kept where it was";
  EXPECT_EQ(rectOf(Dlg::kLibraryBox).top, before.top);
  EXPECT_EQ(rectOf(Dlg::kStatus).top, 500 - 26);
}

// The clear-filter button shows the shipped bitmap 4189, centred and shifted when pushed.
TEST(CMyBitmapButton, LoadsTheInstalledBitmapAndCentresIt) {
  nwtest::TempDir install;
  std::filesystem::create_directories(install / "Icons");
  std::filesystem::copy_file(nwtest::sourceDir() / "host" / "install" / "Icons" / "4189.bmp", install / "Icons" / "4189.bmp");
  ASSERT_EQ(nw::cad::registerHostProduct(install.path().wstring()), ERROR_SUCCESS);
  CMyBitmapButton button;
  EXPECT_FALSE(button.LoadBitmap(1));
  ASSERT_TRUE(button.LoadBitmap(Dlg::kClearFilterBitmap));
  EXPECT_EQ(button.header.bmWidth, 16);
  EXPECT_EQ(button.header.bmHeight, 16);
  const RECT plain = button.BitmapRect(RECT{0, 0, 20, 20}, false);
  const RECT pushed = button.BitmapRect(RECT{0, 0, 20, 20}, true);
  EXPECT_EQ(plain.left, 2);
  EXPECT_EQ(plain.bottom, 18);
  EXPECT_EQ(pushed.left, 4);
  EXPECT_EQ(pushed.bottom, 20);
}

}  // namespace

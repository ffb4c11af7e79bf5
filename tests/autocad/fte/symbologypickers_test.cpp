// The symbology pickers: what the colour, lineweight and name lists show and preselect, what Ok
// returns and Cancel keeps, how the owner-drawn rows are painted, and the lineweight combo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autocad/common/acadgfxhost.h"
#include "autocad/fte/lineweightcombocustom.h"
#include "autocad/fte/selectsymbologydialog.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/scripteddriver.h"
#include "tests/support/testenv.h"

namespace {

struct Row {
  std::wstring text;
  int value = 0;
  bool selected = false;
  bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const CListBox& list) {
  std::vector<Row> rows;
  for (int i = 0; i < list.GetCount(); ++i) {
    Row row;
    list.GetText(i, row.text);
    row.value = static_cast<int>(static_cast<unsigned>(list.GetItemData(i)));
    row.selected = list.GetSel(i) > 0;
    rows.push_back(row);
  }
  return rows;
}

std::vector<CString> Names(const CStringList& list) {
  std::vector<CString> names;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) names.push_back(list.GetNext(at));
  return names;
}

void Fill(CStringList& list, std::initializer_list<const wchar_t*> texts) {
  for (const wchar_t* text : texts) list.AddTail(text);
}

// Keeps what the lists held when Ok was pressed: the window and its lists are gone afterwards.
class RecordingPicker : public AcadSelectSymbologyDialog {
 public:
  void OnOK() override {
    valueRows = Rows(valueList);
    nameRows = Rows(nameList);
    valueListShown = valueList.IsWindowVisible() != FALSE;
    nameListShown = nameList.IsWindowVisible() != FALSE;
    AcadSelectSymbologyDialog::OnOK();
  }
  std::vector<Row> valueRows, nameRows;
  bool valueListShown = false, nameListShown = false;
};

INT_PTR RunModal(CDialog& dialog, std::initializer_list<std::string> steps) {
  nw::ui::ScriptedDriver driver(steps);
  nw::ui::ScopedUiDriver installed(driver);
  const INT_PTR result = dialog.DoModal();
  driver.finish();
  return result;
}

TEST(ColourPicker, ShowsByLayerAndByBlockAndReturnsTheirNumbers) {
  RecordingPicker picker;
  picker.mode = AcadSelectSymbologyDialog::kColorMode;
  Fill(picker.items, {L"256", L"0", L"1", L"2"});
  EXPECT_EQ(RunModal(picker, {"window 4036", "select 4126 0 2", "click IDOK"}), IDOK);
  const std::vector<Row> expected{{L"ByLayer", 256, true}, {L"ByBlock", 0, false}, {L"1", 1, true}, {L"2", 2, false}};
  EXPECT_EQ(picker.valueRows, expected);
  EXPECT_TRUE(picker.valueListShown);
  EXPECT_FALSE(picker.nameListShown);
  EXPECT_EQ(Names(picker.selection), (std::vector<CString>{L"256", L"1"}));
}

TEST(ColourPicker, PreselectsByValueNotByText) {
  RecordingPicker picker;
  picker.mode = AcadSelectSymbologyDialog::kColorMode;
  Fill(picker.items, {L"256", L"0", L"70", L"7"});
  Fill(picker.selection, {L"7", L"256"});
  EXPECT_EQ(RunModal(picker, {"window 4036", "click IDOK"}), IDOK);
  EXPECT_EQ(Names(picker.selection), (std::vector<CString>{L"256", L"7"}));
}

TEST(ColourPicker, CancelKeepsTheCallersSelection) {
  AcadSelectSymbologyDialog picker;
  picker.mode = AcadSelectSymbologyDialog::kColorMode;
  Fill(picker.items, {L"1", L"2"});
  Fill(picker.selection, {L"2"});
  EXPECT_EQ(RunModal(picker, {"window 4036", "select 4126 0", "click IDCANCEL"}), IDCANCEL);
  EXPECT_EQ(Names(picker.selection), (std::vector<CString>{L"2"}));
}

TEST(LineweightPicker, ShowsMillimetresAndReturnsCodes) {
  RecordingPicker picker;
  picker.mode = AcadSelectSymbologyDialog::kLineweightMode;
  Fill(picker.items, {L"-1", L"-2", L"-3", L"0", L"25", L"211"});
  Fill(picker.selection, {L"-3"});
  EXPECT_EQ(RunModal(picker, {"window 4036", "click IDOK"}), IDOK);
  const std::vector<Row> expected{{L"ByLayer", -1, false}, {L"ByBlock", -2, false}, {L"Default", -3, true},
                                  {L"0.00 mm", 0, false},  {L"0.25 mm", 25, false}, {L"2.11 mm", 211, false}};
  EXPECT_EQ(picker.valueRows, expected);
  EXPECT_EQ(Names(picker.selection), (std::vector<CString>{L"-3"}));
}

// The current drawing counts lineweights in inches (LWUNITS 0).
class InchDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring path = (dir_.path() / "inch.dxf").wstring();
    {
      AcDbDatabase database(true);
      ASSERT_EQ(database.saveAs(path.c_str()), Acad::eOk);
    }
    ASSERT_EQ(acDocManager->appContextOpenDocument(path.c_str()), Acad::eOk);
    acdbHostApplicationServices()->setWorkingDatabase(acDocManager->curDocument()->database());
    ASSERT_TRUE(AcadGfxSetSysVarInt(L"LWUNITS", 0));
    ASSERT_EQ(AcadGfxGetLineweightUnits(), 0);
  }
  void TearDown() override { acDocManager->closeAll(); }
  nwtest::TempDir dir_;
};

TEST_F(InchDrawing, LineweightPickerShowsInchesAndReturnsTheirCodes) {
  RecordingPicker picker;
  picker.mode = AcadSelectSymbologyDialog::kLineweightMode;
  Fill(picker.items, {L"-1", L"0.010", L"0.039"});
  EXPECT_EQ(RunModal(picker, {"window 4036", "select 4126 1 2", "click IDOK"}), IDOK);
  const std::vector<Row> expected{{L"ByLayer", -1, false}, {L"0.010 ''", 25, true}, {L"0.039 ''", 100, true}};
  EXPECT_EQ(picker.valueRows, expected);
  EXPECT_EQ(Names(picker.selection), (std::vector<CString>{L"25", L"100"}));
}

TEST(NamePicker, KeepsTheCallersOrderAndPreselectsTheNamedEntryIgnoringCase) {
  struct Case {
    std::initializer_list<const wchar_t*> selection;
    std::vector<bool> selected;
    const wchar_t* added;  // the row of an entry that names no item, chosen; none when null
  };
  // A name that merely begins with an entry ("Walls" for "wall", anything for "Wal") is not
  // chosen; an entry naming no item is listed after them, chosen, so that OK keeps it.
  const Case cases[] = {
      {{L"wall"}, {false, true, false}, nullptr},
      {{L"Wal"}, {false, false, false}, L"Wal"},
      {{L"WALLS", L"doors"}, {true, false, true}, nullptr},
  };
  for (const Case& c : cases) {
    RecordingPicker picker;
    picker.mode = 2;
    Fill(picker.items, {L"Walls", L"Wall", L"Doors"});
    Fill(picker.selection, c.selection);
    EXPECT_EQ(RunModal(picker, {"window 4036", "click IDOK"}), IDOK);
    std::vector<Row> expected{{L"Walls", 0, c.selected[0]}, {L"Wall", 0, c.selected[1]},
                              {L"Doors", 0, c.selected[2]}};
    if (c.added != nullptr) expected.push_back({c.added, 0, true});
    EXPECT_EQ(picker.nameRows, expected) << *c.selection.begin();
    EXPECT_TRUE(picker.nameListShown);
    EXPECT_FALSE(picker.valueListShown);
  }
}

TEST(NamePicker, PatternsPreselectOnlyBesideASelection) {
  struct Case {
    std::initializer_list<const wchar_t*> selection;
    std::vector<CString> expected;
  };
  const Case cases[] = {
      {{L"Beam"}, {L"Arch", L"Beam", L"Axis"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    AcadSelectSymbologyDialog picker;
    Fill(picker.items, {L"Arch", L"Beam", L"Axis", L"Column"});
    Fill(picker.selection, c.selection);
    picker.patternText = L"A*";
    EXPECT_EQ(RunModal(picker, {"window 4036", "click IDOK"}), IDOK);
    EXPECT_EQ(Names(picker.selection), c.expected) << c.selection.size();
  }
}

// A picker list made outside a dialog, painted row by row.
class PickerRows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list_.Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL, RECT{0, 0, 200, 400}, nullptr, 4126));
  }
  void TearDown() override { list_.DestroyWindow(); }
  // The fills of one row of the given height, after the row background.
  std::vector<PaintOp> Fills(int index, UINT state = 0, int height = 20) {
    CDC dc;
    DRAWITEMSTRUCT item;
    item.itemID = static_cast<UINT>(index);
    item.itemState = state;
    item.hDC = dc.recordingHandle();
    item.rcItem = RECT{0, 100, 200, 100 + height};
    list_.DrawItem(&item);
    std::vector<PaintOp> fills;
    for (const PaintOp& op : dc.ops())
      if (op.kind == PaintOp::Kind::FillRect) fills.push_back(op);
    return fills;
  }
  CSymbologyPickerLB list_;
};

TEST_F(PickerRows, ColourSwatchesAreWhiteForByLayerAndByBlock) {
  list_.drawingMode = CSymbologyPickerLB::kColorMode;
  list_.AddColorItem(L"ByLayer", 256);
  list_.AddColorItem(L"ByBlock", 0);
  list_.AddColorItem(L"1", 1);
  const COLORREF expected[] = {0xFFFFFF, 0xFFFFFF, static_cast<COLORREF>(acedGetRGB(1))};
  for (int row = 0; row < 3; ++row) {
    const std::vector<PaintOp> fills = Fills(row);
    ASSERT_EQ(fills.size(), 2u);
    // The swatch: a square inside the row's 2-pixel border.
    EXPECT_EQ(fills[1].rect.left, 2);
    EXPECT_EQ(fills[1].rect.top, 102);
    EXPECT_EQ(fills[1].rect.right, 18);
    EXPECT_EQ(fills[1].rect.bottom, 118);
    EXPECT_EQ(fills[1].color, expected[row]) << row;
  }
  EXPECT_NE(expected[2], 0xFFFFFFu);
}

TEST_F(PickerRows, LineweightLinesGrowWithTheCodeBetweenOneAndTenPixels) {
  list_.drawingMode = CSymbologyPickerLB::kLineweightMode;
  const struct {
    int code;
    int thickness;
  } cases[] = {{5, 1}, {25, 2}, {100, 10}, {211, 10}, {-1, 1}};
  for (const auto& c : cases) list_.AddLineweightItem(L"x", c.code);
  for (int row = 0; row < 5; ++row) {
    const std::vector<PaintOp> fills = Fills(row);
    ASSERT_EQ(fills.size(), 2u);
    const RECT line = fills[1].rect;
    EXPECT_EQ(line.bottom - line.top, cases[row].thickness) << cases[row].code;
    EXPECT_EQ(line.top, 100 + 10 - cases[row].thickness / 2) << cases[row].code;
    EXPECT_EQ(line.left, 0);
    EXPECT_EQ(line.right, 200 - 50 - 4);
  }
}

TEST_F(PickerRows, SelectedAndEmptyRows) {
  list_.AddColorItem(L"3", 3);
  const std::vector<PaintOp> selected = Fills(0, ODS_SELECTED);
  ASSERT_FALSE(selected.empty());
  EXPECT_EQ(selected[0].color, GetSysColor(COLOR_HIGHLIGHT));
  // No item: only the background.
  EXPECT_EQ(Fills(-1).size(), 1u);
}

TEST(LineweightCombo, OffersDefaultAndDrawsSamplesInThirtyPercent) {
  CAcUiLineWeightComboBoxCustom combo;
  EXPECT_TRUE(combo.GetUseDefault());
  ASSERT_TRUE(combo.Create(L"ComboBox", L"", CBS_DROPDOWNLIST, RECT{0, 0, 155, 200}, nullptr, 1));
  EXPECT_EQ(combo.ImageWidth(), 46);
  combo.DestroyWindow();
}

}  // namespace

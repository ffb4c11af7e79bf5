// The multi edit: which rows a selection gets, what each row and action writes into a feature,
// the value dialogs behind the cells, and the editor's command over two features saved and read
// back.
#include "autocad/fte/acadfteattributes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autocad/fte/acadfteattributesset.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/main/privileges.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

using Dialog = AcadFTEDialog;

// Sets only the class and the draft command; all else keeps the defaults of a new Feature. The
// caller owns the result and must keep it alive while a dialog holds the raw pointer in its
// features list.
std::unique_ptr<Feature> FeatureOf(int elementClass, const wchar_t* draftCommand = L"") {
  auto feature = std::make_unique<Feature>();
  feature->Symbology.iElementClass = elementClass;
  SetText(feature->Symbology.cDraftCommandA, draftCommand);
  return feature;
}

// Keeps the order in which the rows are built, so a comparison with an expected list checks the
// order as well as the ids.
std::vector<int> RowIds(const std::vector<Feature*>& features) {
  std::vector<int> ids;
  for (const AttributeItem& item : BuildAttributeItems(features)) ids.push_back(item.id);
  return ids;
}

// The four common rows followed by the range first to last, both ends included. CommonAnd(15, 16)
// gives 0, 1, 2, 3, 15, 16, and CommonAnd(51, 51) adds a single row. This also shows that a row's
// id and its position differ for most classes: id 51 stands at position 4.
std::vector<int> CommonAnd(int first, int last) {
  std::vector<int> ids{0, 1, 2, 3};
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

TEST(MultiEditRows, OnlyASelectionOfOneClassGetsThatClassesRows) {
  auto line = FeatureOf(FEATURETYPE_LINEAR), text = FeatureOf(FEATURETYPE_TEXT);
  auto shape = FeatureOf(FEATURETYPE_SHAPE), folder = FeatureOf(FEATURETYPE_FOLDER);
  auto command = FeatureOf(FEATURETYPE_COMMAND), block = FeatureOf(FEATURETYPE_CELL);
  // The multiline rows 17 to 19 need each selected feature to have _MLINE as its whole draft
  // command, in upper or lower case. One plain line in the selection, or a second command after
  // the semicolon, leaves only rows 15 and 16.
  auto mline = FeatureOf(FEATURETYPE_LINEAR, L"_MLINE"), lowerMline = FeatureOf(FEATURETYPE_LINEAR, L"_mline");
  auto twoCommands = FeatureOf(FEATURETYPE_LINEAR, L"_MLINE;_LINE"), solid = FeatureOf(FEATURETYPE_SOLID);
  struct Case {
    const char* what;
    std::vector<Feature*> features;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"mixed classes", {line.get(), text.get()}, {0, 1, 2, 3}},
      {"folders", {folder.get()}, {0, 1, 2, 3}},
      {"command features", {command.get()}, {0, 1, 2, 3}},
      {"blocks", {block.get()}, CommonAnd(4, 14)},
      {"shapes get the linear rows", {shape.get()}, CommonAnd(15, 16)},
      {"lines not drafted as multilines", {line.get(), mline.get()}, CommonAnd(15, 16)},
      {"multilines in any case", {mline.get(), lowerMline.get()}, CommonAnd(15, 19)},
      {"_MLINE with a further command", {twoCommands.get()}, CommonAnd(15, 16)},
      {"solids", {solid.get()}, CommonAnd(51, 51)},
  };
  for (const Case& c : cases) EXPECT_EQ(RowIds(c.features), c.ids) << c.what;
}

// Applies one row (of a dialog built for the feature) with an action and a value.
bool Apply(Feature& feature, std::vector<std::pair<int, std::pair<int, const wchar_t*>>> rows) {
  // Works without a window: the rows are built as the editor would build them, then action and
  // value are put straight into the items. This tests the writing into the feature apart from the
  // cell editing, so the checks that the value dialogs make on typed numbers don't run here.
  CAcadFTEAttributes dialog;
  dialog.features = {&feature};
  dialog.items = BuildAttributeItems(dialog.features);
  for (const auto& [id, change] : rows) {
    // The tables name rows by id, while items is indexed by position, so each id has to be looked
    // up. A row the class doesn't have fails the test, and the continue keeps the negative result
    // from being used as an index.
    const int row = dialog.FindItem(id);
    EXPECT_GE(row, 0) << "row " << id;
    if (row < 0) continue;
    dialog.items[static_cast<std::size_t>(row)].action = change.first;
    dialog.items[static_cast<std::size_t>(row)].value = change.second;
  }
  return dialog.ApplyToFeatures();
}

constexpr int kReset = AttributeItem::kResetToggle;
constexpr int kSet = AttributeItem::kSetValue;

TEST(MultiEditApply, EachRowWritesItsCheckAndField) {
  using Rec = SymbologyRecord::Element;
  // One feature of elementClass gets all the rows in a single apply. Afterwards the check at slot
  // and the value read by field are compared; a slot of -1 or a null field leaves that half out.
  // Integer fields are returned as double so that one function type serves them all.
  struct Case {
    const char* what;
    int elementClass;
    std::vector<std::pair<int, std::pair<int, const wchar_t*>>> rows;
    int slot;  // -1: no check to look at
    int checked;
    std::function<double(const Feature&)> field;
    double expected;
  };
  // The explicit reference return type matters: with plain deduction the lambda would copy the
  // whole element record on each call.
  const auto elm = [](const Feature& f) -> const Rec& { return f.Symbology.rec.elm; };
  // Several rows store something other than the typed text. A block scale of 0 is written as 1,
  // and Always, Never and User Defined become 0, 1 and 2. In the Uniform Scale case row 10 sets X
  // to 2.5 and row 13 has to see that new X in the same apply, which is why Z is expected to be
  // 2.5 and not the scale the feature had before.
  const Case cases[] = {
      {"Color ByLayer", 1, {{1, {kSet, L"256"}}}, bCheckColour, 1,
       [](const Feature& f) { return f.Symbology.rec.iColour; }, 256},
      {"Color ByBlock", 1, {{1, {kSet, L"0"}}}, bCheckColour, 1,
       [](const Feature& f) { return f.Symbology.rec.iColour; }, 0},
      {"Weight Default", 1, {{3, {kSet, L"-3"}}}, bCheckWeight, 1,
       [](const Feature& f) { return f.Symbology.rec.iWeight; }, -3},
      {"Layer reset", 1, {{0, {kReset, L""}}}, bCheckLevel, 0, nullptr, 0},
      {"Block scale X of 0 becomes 1", 0, {{10, {kSet, L"0"}}}, -1, 0,
       [&](const Feature& f) { return elm(f).cell.dCellScaleX; }, 1},
      {"Uniform Scale after a new X", 0, {{10, {kSet, L"2.5"}}, {13, {kSet, L""}}}, bCheckCellScale, 1,
       [&](const Feature& f) { return elm(f).cell.dCellScaleZ; }, 2.5},
      {"Apply Drawing Scale Always", 0, {{14, {kSet, L"Always"}}}, -1, 0,
       [&](const Feature& f) { return elm(f).cell.iApplyDrawingScale; }, 0},
      {"Apply Drawing Scale Never", 0, {{14, {kSet, L"Never"}}}, -1, 0,
       [&](const Feature& f) { return elm(f).cell.iApplyDrawingScale; }, 1},
      {"Apply Drawing Scale User Defined", 0, {{14, {kSet, L"User Defined"}}}, -1, 0,
       [&](const Feature& f) { return elm(f).cell.iApplyDrawingScale; }, 2},
      {"Check Block Library Definition needs no value", 0, {{6, {kSet, L""}}}, iCheckCellDefinition, 1, nullptr, 0},
      {"Block Scale needs no value", 0, {{9, {kSet, L""}}}, bCheckCellScale, 1, nullptr, 0},
      {"dimension Text Placement stores the position", 6, {{33, {kSet, L"2"}}}, bCheckDimTextOrientation, 1,
       [&](const Feature& f) { return elm(f).dim.data.text.iOrientation; }, 2},
      {"leader Text pos vert", 7, {{42, {kSet, L"3"}}}, bCheckLeaderTextPosition, 1,
       [&](const Feature& f) { return elm(f).leader.iTxtPosition; }, 3},
      {"leader Text pos vert leaves the text offset", 7, {{42, {kSet, L"3"}}}, bCheckLeaderTextOffset, 0,
       [&](const Feature& f) { return elm(f).leader.dTxtOffset; }, 0},
      {"hatch Double on", 8, {{49, {kSet, L""}}}, bCheckHatchDouble, 1,
       [&](const Feature& f) { return elm(f).hatch.iDouble; }, 1},
      {"hatch Double off", 8, {{49, {kReset, L""}}}, bCheckHatchDouble, 0,
       [&](const Feature& f) { return elm(f).hatch.iDouble; }, 0},
      {"extension colour", 6, {{26, {kSet, L"5"}}}, bCheckExtColour, 1,
       [&](const Feature& f) { return elm(f).dim.data.extension.uiColour; }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto feature = FeatureOf(c.elementClass);
    // The starting values make a write visible. The layer check is on so that a reset has
    // something to clear, the colour is 42 so that ByBlock's 0 must really be stored, and the
    // hatch double field and its check are on so that switching them off shows.
    feature->Symbology.Check(bCheckLevel) = 1;
    feature->Symbology.rec.iColour = 42;
    feature->Symbology.rec.elm.hatch.iDouble = 1;
    feature->Symbology.Check(bCheckHatchDouble) = 1;
    EXPECT_TRUE(Apply(*feature, c.rows));
    if (c.slot >= 0) {
      EXPECT_EQ(feature->Symbology.Check(c.slot), c.checked);
    }
    if (c.field) {
      EXPECT_DOUBLE_EQ(c.field(*feature), c.expected);
    }
  }
}

TEST(MultiEditApply, RowsThatChangeNothingAreNotAChange) {
  auto solid = FeatureOf(FEATURETYPE_SOLID, L"_LINE");
  // The rows are built but none gets an action, so the apply must report false. The editor can
  // then tell a dialog closed with Ok and no edits from a real change.
  EXPECT_FALSE(Apply(*solid, {})) << "every row at Do Nothing";
  EXPECT_FALSE(Apply(*solid, {{1, {kSet, L""}}})) << "Set Value without a value";
  // Reset Toggle clears a row's check. Row 51 has none to clear, so the action has no effect and
  // isn't reported as a change.
  EXPECT_FALSE(Apply(*solid, {{51, {kReset, L""}}})) << "the drafting command has no toggle";
  EXPECT_EQ(solid->Symbology.Check(bCheckColour), 0);
  // The feature started with _LINE. The new command takes its place and isn't appended to it.
  EXPECT_TRUE(Apply(*solid, {{51, {kSet, L"_SOLID"}}}));
  EXPECT_EQ(TextOf(solid->Symbology.cDraftCommandA), L"_SOLID") << "the whole list is replaced";

  auto hatch = FeatureOf(FEATURETYPE_HATCH);
  EXPECT_TRUE(Apply(*hatch, {{50, {kReset, L""}}})) << "Draft Hatch by's reset counts as a change";

  auto block = FeatureOf(FEATURETYPE_CELL);
  // One character more than the field of row 4 can hold, the smallest length that must be refused.
  // The refusal covers the row as a whole: no shortened name is stored and the name check stays 0.
  const CString tooLong(L'x', AttributeValueCapacity(4) + 1);
  EXPECT_FALSE(Apply(*block, {{4, {kSet, tooLong.GetString()}}})) << "a name longer than its field is not cut in";
  EXPECT_EQ(block->Symbology.Check(bCheckCellName), 0);
}

// The dialog over block features, scripted.
INT_PTR RunDialog(CAcadFTEAttributes& dialog, std::initializer_list<std::string> steps) {
  // The driver must be in place before DoModal starts, since the steps also answer the value
  // dialogs and message boxes that open while the call is still running. The caller fills features
  // and items beforehand.
  nw::ui::ScriptedDriver driver(steps);
  nw::ui::ScopedUiDriver installed(driver);
  const INT_PTR result = dialog.DoModal();
  driver.finish();
  return result;
}

// Row positions of the block rows in the dialog.
constexpr int kBlockNameRow = 4, kBlockAngleRow = 8, kBlockScaleRow = 9;

// Builds the step that clicks the action column of the list 4190. Row 8 gives "click 4190 8 1";
// column 1 is the action and column 2 the value.
std::string ActionCell(int row) { return "click 4190 " + std::to_string(row) + " 1"; }

// Block rows have the ids 0 to 14 without a gap, so here a position in items equals the row's id.
// That doesn't hold for the other classes.
TEST(MultiEditDialog, ValueDialogsFollowTheRowsKindAndRefuseBadNumbers) {
  auto block = FeatureOf(FEATURETYPE_CELL);
  // Starts at 1 so that the test can tell a refused row, which leaves the check alone, from one
  // that clears it.
  block->Symbology.Check(bCheckCellAngle) = 1;
  CAcadFTEAttributes dialog;
  dialog.features = {block.get()};
  dialog.items = BuildAttributeItems(dialog.features);
  // Choosing Set Value and pressing Return commits the action cell. Rows that need a value then
  // open window 4336 at once; Block Scale doesn't, so its next step goes straight on to another
  // row. After the refused -2 the script returns to window 215, because the bad number closes only
  // the value dialog and not the multi edit.
  const INT_PTR result = RunDialog(
      dialog, {"window 215",
               // A negative angle is refused and the row falls back to Do Nothing.
               ActionCell(kBlockAngleRow), "select 4901 \"Set Value\"", "key 4901 RETURN", "window 4336",
               "set 4496 \"-2\"", "click IDOK", "msgbox ok \"Invalid input!!!\"",
               // Block Scale needs no value dialog.
               "window 215", ActionCell(kBlockScaleRow), "select 4901 \"Set Value\"", "key 4901 RETURN",
               // A typed block name; a click on its Value cell opens the dialog again, Cancel keeps it.
               ActionCell(kBlockNameRow), "select 4901 \"Set Value\"", "key 4901 RETURN", "window 4336",
               "set 4496 \"Door\"", "click IDOK", "window 215", "click 4190 4 2", "window 4336", "click IDCANCEL",
               "window 215", "click IDOK"});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.items[kBlockAngleRow].action, AttributeItem::kDoNothing);
  // The second value dialog was cancelled, so the name typed in the first one has to survive.
  EXPECT_EQ(dialog.items[kBlockNameRow].value, L"Door");
  EXPECT_EQ(block->Symbology.Check(bCheckCellAngle), 1) << "the refused row left the angle check alone";
  EXPECT_EQ(block->Symbology.Check(bCheckCellScale), 1);
  EXPECT_EQ(TextOf(block->Symbology.rec.elm.cell.cCellNameA), L"Door");
  EXPECT_EQ(block->Symbology.Check(bCheckCellName), 1);
}

// A scale of 0 draws nothing, so it is refused like a negative number; a size of 0 is taken.
TEST(MultiEditDialog, AScaleMustBeAbove0WhileASizeMayBe0) {
  // Here row is a position in the list, not a row id. For a linear feature position 5 is id 16,
  // since 0 to 3 are followed by 15 and 16.
  struct Case {
    int elementClass;
    int row;
    const char* typed;
    bool taken;
  };
  const Case cases[] = {{FEATURETYPE_LINEAR, 5, "0", false},
                        {FEATURETYPE_LINEAR, 5, "0.5", true},
                        {FEATURETYPE_HATCH, 8, "0", false},
                        {FEATURETYPE_HATCH, 9, "0", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.elementClass) + " row " + std::to_string(c.row) + " " + c.typed);
    auto feature = FeatureOf(c.elementClass);
    CAcadFTEAttributes dialog;
    dialog.features = {feature.get()};
    dialog.items = BuildAttributeItems(dialog.features);
    // Holds several steps in one string, divided by newlines, because the braced step list below
    // has a fixed length while the message box step is needed only for a refused number. Typing 0
    // as a scale adds that step; typing 0.5 leaves it out.
    const std::string typed = "window 4336\nset 4496 \"" + std::string(c.typed) + "\"\nclick IDOK" +
                              (c.taken ? "" : "\nmsgbox ok \"Invalid input!!!\"");
    EXPECT_EQ(RunDialog(dialog, {"window 215", ActionCell(c.row), "select 4901 \"Set Value\"", "key 4901 RETURN", typed,
                                 "window 215", "click IDOK"}),
              IDOK);
    // A refused number leaves the value empty and the row without effect, so Changed() stays false
    // even though the multi edit itself is closed with Ok.
    EXPECT_EQ(dialog.items[static_cast<std::size_t>(c.row)].value, c.taken ? CString(c.typed) : CString());
    EXPECT_EQ(dialog.Changed(), c.taken);
  }
}

TEST(MultiEditDialog, AUserDefinedDraftingCommandIsTyped) {
  auto solid = FeatureOf(FEATURETYPE_SOLID, L"_SOLID");
  CAcadFTEAttributes dialog;
  dialog.features = {solid.get()};
  dialog.items = BuildAttributeItems(dialog.features);
  // Position 4 is the drafting command, id 51, the only row a solid has after the four common
  // ones. Picking [User Defined] and pressing Ok opens window 4336 a second time, now with the
  // edit field 4496 in place of the list 4126.
  EXPECT_EQ(RunDialog(dialog, {"window 215", ActionCell(4), "select 4901 \"Set Value\"", "key 4901 RETURN",
                               "window 4336", "select 4126 \"[User Defined]\"", "click IDOK", "window 4336",
                               "set 4496 \"_3DSOLID\"", "click IDOK", "window 215", "click IDOK"}),
            IDOK);
  EXPECT_EQ(TextOf(solid->Symbology.cDraftCommandA), L"_3DSOLID");
}

TEST(MultiEditDialog, CancelChangesNoFeature) {
  auto line = FeatureOf(FEATURETYPE_LINEAR);
  CAcadFTEAttributes dialog;
  dialog.features = {line.get()};
  dialog.items = BuildAttributeItems(dialog.features);
  EXPECT_EQ(RunDialog(dialog, {"window 215", ActionCell(0), "select 4901 \"Reset Toggle\"", "key 4901 RETURN",
                               "click IDCANCEL"}),
            IDCANCEL);
  // Cancel doesn't roll the items back. They keep the chosen action, but it is never written to
  // the feature, so the result must be judged by Changed() and not by the items.
  EXPECT_EQ(dialog.items[0].action, AttributeItem::kResetToggle) << "the row took the action";
  EXPECT_FALSE(dialog.Changed());
}

TEST(MultiEditValues, PickersReturnNumbersAndShowNames) {
  struct Case {
    int mode;
    std::vector<const wchar_t*> choices;
    std::string step;
    const wchar_t* value;
    const wchar_t* display;
  };
  // The picker gives back a stored value and a separate text for the cell. For colours the list
  // entry, the value and the shown name can all differ: entry "1" returns 1 and shows Red, while
  // ByLayer returns 256. In position mode the value is the zero-based place in the choices, so
  // Bottom, the third, returns 2. With mode -1 the chosen text is returned unchanged.
  const Case cases[] = {
      {CAcadFTEAttributesSet::kColorMode, {L"256", L"0", L"1", L"30"}, "select 4495 \"ByLayer\"", L"256", L"ByLayer"},
      {CAcadFTEAttributesSet::kColorMode, {L"256", L"0", L"1", L"30"}, "select 4495 \"1\"", L"1", L"Red"},
      {CAcadFTEAttributesSet::kColorMode, {L"256", L"0", L"1", L"30"}, "select 4495 \"30\"", L"30", L"Color 30"},
      {CAcadFTEAttributesSet::kPositionMode, {L"Top", L"Zero", L"Bottom"}, "select 4126 \"Bottom\"", L"2", L"Bottom"},
      {-1, {L"_TEXT", L"_MTEXT"}, "select 4126 \"_MTEXT\"", L"_MTEXT", L"_MTEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    CAcadFTEAttributesSet set;
    set.mode = c.mode;
    for (const wchar_t* choice : c.choices) set.choices.AddTail(choice);
    nw::ui::ScriptedDriver driver({"window 4336", c.step, "click IDOK"});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(set.DoModal(), IDOK);
    driver.finish();
    // Asserted and not merely expected, because GetHead needs a list that isn't empty.
    ASSERT_EQ(set.values.GetCount(), 1);
    EXPECT_EQ(set.values.GetHead(), c.value);
    EXPECT_EQ(set.displayTexts.GetHead(), c.display);
  }
}

// The command over the editor's selection.
class EditorMultiEdit : public EditorSession {
 protected:
  // The command mapping and the rights have to be in place before the feature table editor is
  // opened. The mapping file is written into the session's directory, which the base SetUp must
  // have prepared first.
  void SetUp() override {
    EditorSession::SetUp();
    nwtest::writeText(dir_ / "commands.mapping", keyintest::MappingCommandsSection());
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_ / "commands.mapping").wstring())));
    GrantRights(kEditingRights);
    OpenFeatureTableEditor({L"Streets"}, false);
  }
  // The mapping and the privileges live in the global command object, which outlasts the fixture.
  // They are cleared so that later tests don't inherit them, and only after the base class has
  // ended its session.
  void TearDown() override {
    EditorSession::TearDown();
    GlobalCommands.mapping.reset();
    GlobalCommands.state.userProfile.privileges = 0;
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  // Replaces the tree's selection with the items whose data equals the ids. The first goes through
  // SelectItem and the others only get the selected state added, since another SelectItem would
  // move the selection instead of extending it. A failed assertion here leaves this helper only;
  // the calling test goes on.
  static void Select(std::initializer_list<int> ids) {
    DraftingTree& tree = Editor().Tree();
    tree.SelectAllVisible(false);
    bool first = true;
    for (int id : ids) {
      const HTREEITEM item = tree.FindItemByData(tree.GetRootItem(), id);
      ASSERT_NE(item, nullptr) << id;
      tree.EnsureVisible(item);
      if (first)
        tree.SelectItem(item);
      else
        tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
      first = false;
    }
  }
  // SendMessage returns only when the command's modal dialogs are closed, so the driver on this
  // stack frame stays installed for the whole script.
  static void Command(UINT id, std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    Editor().SendMessage(WM_COMMAND, id, 0);
    driver.finish();
  }
};

TEST_F(EditorMultiEdit, SetsColourAndLayerOfTwoFeaturesWhichAreSavedAndReadBack) {
  // Clears the modified state so that the later IsModified() can only come from the multi edit.
  Editor().SetModified(false);
  Select({2, 3});
  // Both rows are changed in one run of the dialog: position 1 gets colour 1, then position 0 gets
  // layer "0". Each value dialog hands control back to window 215 before the next cell is clicked.
  Command(Dialog::kMultiEditCommand,
          {"window 215", ActionCell(1), "select 4901 \"Set Value\"", "key 4901 RETURN", "window 4336",
           "select 4495 \"1\"", "click IDOK", "window 215", ActionCell(0), "select 4901 \"Set Value\"",
           "key 4901 RETURN", "window 4336", "select 4126 \"0\"", "click IDOK", "window 215", "click IDOK"});
  EXPECT_TRUE(Editor().IsModified());
  EXPECT_EQ(Editor().GetCurrentFeature(), nullptr) << "several features edited: none is current";
  for (const wchar_t* name : {L"Bus lane", L"Cycle lane"}) {
    const Feature* feature = Editor().Model().GetTableAt(0)->FindFeatureByName(name);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->Symbology.rec.iColour, 1) << CStringA(name).GetString();
    EXPECT_EQ(TextOf(feature->Symbology.rec.cLevelNameA), L"0");
  }
  const Feature* kerb = Editor().Model().GetTableAt(0)->FindFeatureByName(L"Kerb");
  EXPECT_EQ(kerb->Symbology.Check(bCheckColour), 0) << "an unselected feature is untouched";

  Command(Dialog::kExportToDatabase, {"window 4090", "set 4167 \"2\"", "set 4169 \"0\"", "click IDOK"});
  // A fresh table loaded from the database, so the checks below see what was stored and not the
  // editor's objects in memory.
  FeatureTable stored(1);
  ASSERT_TRUE(stored.Load(L"Streets"));
  for (const wchar_t* name : {L"Bus lane", L"Cycle lane"}) {
    Feature* feature = stored.FindFeatureByName(name);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->Symbology.Check(bCheckColour), 1) << CStringA(feature->Keyins).GetString();
    EXPECT_EQ(feature->Symbology.rec.iColour, 1) << CStringA(feature->Keyins).GetString();
    EXPECT_EQ(feature->Symbology.Check(bCheckLevel), 1);
    EXPECT_EQ(TextOf(feature->Symbology.rec.cLevelNameA), L"0");
  }
}

TEST_F(EditorMultiEdit, OneEditedFeatureBecomesTheCurrentOne) {
  // Item 4 is the Kerb feature. With a single feature selected the editor makes it current after
  // the edit, whereas several edited features leave none current.
  Select({4});
  Command(Dialog::kMultiEditCommand, {"window 215", ActionCell(1), "select 4901 \"Set Value\"", "key 4901 RETURN",
                                      "window 4336", "select 4495 \"ByBlock\"", "click IDOK", "window 215",
                                      "click IDOK"});
  ASSERT_NE(Editor().GetCurrentFeature(), nullptr);
  EXPECT_EQ(Editor().GetCurrentFeature()->Name, L"Kerb");
  // ByBlock is stored as colour number 0, so this 0 is a chosen value and doesn't mean that no
  // colour was set.
  EXPECT_EQ(Editor().GetCurrentFeature()->Symbology.rec.iColour, 0);
  EXPECT_TRUE(Editor().IsModified());
}

}  // namespace

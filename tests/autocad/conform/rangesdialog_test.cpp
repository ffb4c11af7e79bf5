// The ranges dialog: the choices it offers per property and class (from the drawing, the
// table's standards and the range texts), the typed sizes it refuses, the values chosen in
// conform mode reaching an entity (read back with ezdxf), and drafting again in draft mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/commandline.h"
#include "autocad/conform/rangechoices.h"
#include "autocad/conform/rangesdialog.h"
#include "autocad/paletteset/draftingtracker.h"
#include "autocad/symbology/symbology.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "platform/win/codepage.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/conform/conformfixture.h"
#include "tests/qvslib/keyinmapping.h"

namespace {

using D = CAcadRangesDialog;

// texts and values run in parallel, one entry per list row. selected stays empty when the combo
// box has no current choice.
struct ComboShot {
  std::vector<std::wstring> texts;
  std::vector<int> values;
  std::wstring selected;
  bool enabled = false;
  bool visible = false;
};

// Keeps what the controls showed when OK was pressed: the window is gone afterwards.
class RecordingRanges : public CAcadRangesDialog {
 public:
  // The recording has to come before the base class's OnOK, which ends the dialog. Entries are
  // appended to the shots, so one object serves for a single run.
  void OnOK() override {
    for (int id : {D::kLayer, D::kColor, D::kLinetype, D::kLineweight, D::kTextStyle, D::kDimStyle,
                   D::kLeaderDimStyle, D::kMLeaderStyle}) {
      auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
      ComboShot& shot = shots[id];
      for (int i = 0; i < combo->GetCount(); ++i) {
        std::wstring text;
        combo->GetLBText(i, text);
        shot.texts.push_back(text);
        // Item data is an unsigned, pointer-sized number. Going through unsigned to int restores
        // negative values, so the lineweight -1 is recorded as -1.
        shot.values.push_back(static_cast<int>(static_cast<unsigned>(combo->GetItemData(i))));
      }
      // GetCurSel is negative when nothing is selected, and no text may be requested for such an
      // index.
      if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), shot.selected);
      shot.enabled = combo->IsWindowEnabled() != FALSE;
      // IsWindowVisible is meaningful here because the dialog itself is still on the screen.
      shot.visible = combo->IsWindowVisible() != FALSE;
    }
    heightShown = GetDlgItem(D::kTextHeight)->windowText();
    heightVisible = GetDlgItem(D::kTextHeight)->IsWindowVisible() != FALSE;
    CAcadRangesDialog::OnOK();
  }
  std::map<int, ComboShot> shots;
  std::wstring heightShown;
  bool heightVisible = false;
};

// The caller keeps the dialog, so recorded values remain readable after it closes. The scope
// object is declared after the driver and therefore released before it.
INT_PTR RunModal(CDialog& dialog, std::initializer_list<std::string> steps) {
  nw::ui::ScriptedDriver driver(steps);
  nw::ui::ScopedUiDriver installed(driver);
  const INT_PTR result = dialog.DoModal();
  driver.finish();
  return result;
}

// Once add has succeeded the database owns the record, so it is closed and not deleted. The table
// must be closed as well, or it would stay open for writing and block later access.
AcDbObjectId AddDimStyle(AcDbDatabase& database, const wchar_t* name) {
  AcDbDimStyleTable* table = nullptr;
  EXPECT_EQ(database.getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbDimStyleTableRecord();
  style->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, style), Acad::eOk);
  style->close();
  table->close();
  return id;
}

// Follows the same sequence as AddDimStyle, on the text style table.
AcDbObjectId AddTextStyle(AcDbDatabase& database, const wchar_t* name) {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(database.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(name);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, style), Acad::eOk);
  style->close();
  table->close();
  return id;
}

// A drawing with layers WALL-A, Wall-B and Fence, the dimension style Arch with its radial
// child, and the standard "Roads" whose layers are WALL-B, WALL-C and Kerb.
class RangesDialog : public conformfixture::ConformSession {
 protected:
  // The globals filled here must match the drawing and the table that the tests name explicitly,
  // since parts of the code under test read them instead of their arguments.
  void SetUp() override {
    ConformSession::SetUp();
    // Keeps the cached standards in this test's own directory.
    SetObjectCacheFolder(CString(dir_.path().wstring().c_str()));
    for (const wchar_t* layer : {L"WALL-A", L"Wall-B", L"Fence"}) drawingfixture::AddLayer(*drawing_, layer);
    AddDimStyle(*drawing_, L"Arch");
    AddDimStyle(*drawing_, L"Arch$4");
    AddDimStyle(*drawing_, L"Civil");
    // The standard's layers go straight into the table's layer list, without passing through the
    // drawing. WALL-B deliberately differs only in case from the drawing's Wall-B.
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    for (const wchar_t* name : {L"WALL-B", L"WALL-C", L"Kerb"}) {
      LayerRecord record;
      record.Layer = name;
      record.Color = 1;
      record.Linetype = L"Continuous";
      ASSERT_EQ(layers.InsertRecord(record), 0);
    }
    GlobalCommands.currentTableName = L"Roads";
    // The file has to be written before CreateMapping is called with its path.
    nwtest::writeText(dir_ / "commands.mapping", keyintest::MappingCommandsSection() + keyintest::kVocabulary);
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_ / "commands.mapping").wstring().c_str())));
  }
  // Undoes the global state in reverse order before the base class ends the session, so that the
  // next test starts without a mapping, a current table or a cache folder.
  void TearDown() override {
    GlobalCommands.mapping.reset();
    GlobalCommands.currentTableName.Empty();
    SetObjectCacheFolder(CString());
    ConformSession::TearDown();
  }

  // The starting point for the tests: drafting by ranges is on, but each property still has one
  // fixed value. Colour 256 and lineweight -1 both mean ByLayer. Range then turns single
  // properties into ranged ones.
  static Feature MakeFeature(int elementClass, int id = 7) {
    Feature feature;
    feature.Id = id;
    feature.Name = L"Ranged";
    feature.Symbology.iElementClass = elementClass;
    // The record's draft type is derived from the class so that the two agree.
    feature.Symbology.rec.elm.iType = ElementClassToDraftType(elementClass);
    feature.Symbology.Check(iDraftByRanges) = 1;
    SetText(feature.Symbology.rec.cLineStyleNameA, L"Continuous");
    feature.Symbology.rec.iColour = 256;
    feature.Symbology.rec.iWeight = -1;
    return feature;
  }
  // Marks a property as ranged, marks it as checked and stores its range text. A checkSlot of -1
  // leaves it unchecked. Taking the text as an array reference lets the compiler refuse buffers of
  // another size.
  static void Range(Feature& feature, int rangeSlot, int checkSlot, wchar_t (&text)[kRangeTextSize],
                    const wchar_t* range) {
    feature.Symbology.Check(rangeSlot) = 1;
    if (checkSlot >= 0) feature.Symbology.Check(checkSlot) = 1;
    SetText(text, range);
  }
  // Confirms the dialog at once and returns what it showed. The next call destroys the object
  // behind the returned reference, so a test that opens the dialog again must first finish with
  // the result or copy it.
  RecordingRanges& Open(const Feature& feature) {
    dialog_ = std::make_unique<RecordingRanges>();
    // The mode is chosen before the feature is handed over, and both before the window exists.
    dialog_->SetMode(D::kConformMode);
    dialog_->SetFeature(&feature, L"Roads");
    EXPECT_EQ(RunModal(*dialog_, {"window 235", "click IDOK"}), IDOK);
    return *dialog_;
  }

  std::unique_ptr<RecordingRanges> dialog_;
};

TEST(RangeChoices, NumberListsAndTypedSizes) {
  using namespace nw::conform;
  // Both ends belong to the range, so 1-3 gives 1, 2 and 3.
  EXPECT_EQ(ExpandIntegerRanges(L"1-3,256"), (std::vector<int>{1, 2, 3, 256}));
  // A range needs a second end greater than the first; equal ends give no number at all.
  EXPECT_EQ(ExpandIntegerRanges(L"5-5"), std::vector<int>{});
  // The empty part is skipped, the leading minus is a sign and not a range, and the part that is
  // no number becomes 0. The order of the text is kept.
  EXPECT_EQ(ExpandIntegerRanges(L"7,,-1,25-27,x"), (std::vector<int>{7, -1, 25, 26, 27, 0}));
  // The ends are allowed values, as 1.0 shows. 2.4 lies in the gap between 2.0 and 2.5 and is
  // refused. Reversed ends allow nothing, and neither does an empty text.
  const struct {
    const wchar_t* range;
    double value;
    bool allowed;
  } sizes[] = {{L"1.0-2.0,2.5", 2.5, true}, {L"1.0-2.0,2.5", 2.4, false}, {L"1.0-2.0,2.5", 1.0, true},
               {L"2.0-1.0", 1.5, false}, {L"", 1.0, false}};
  for (const auto& c : sizes) EXPECT_EQ(RangeTextAllowsValue(c.range, c.value), c.allowed) << c.range << c.value;
  // Lineweights are counted in hundredths of a millimetre: 25 is 0.25 mm, and 0.25 / 25.4 is
  // 0.00984, shown as 0.010 inches.
  EXPECT_EQ(LineweightChoiceText(25, true), L"0.25 mm");
  EXPECT_EQ(LineweightChoiceText(25, false), L"0.010 ''");
  EXPECT_EQ(LineweightChoiceText(-3, true), L"Default");
}

TEST_F(RangesDialog, ColourAndLineweightListsFollowTheirRangeTexts) {
  // The list is ordered by number, with ByBlock (0) and ByLayer (256) ahead of plain colours. The
  // record's own colour joins the list even outside the range: with "2,5" and 3 the list is 2, 3,
  // 5. The text "5-5" yields nothing, which leaves just the 7.
  const struct {
    const wchar_t* range;
    int recordColour;
    std::vector<std::wstring> texts;
    std::wstring selected;
  } colours[] = {
      {L"1-3,256", 7, {L"ByLayer", L"1", L"2", L"3", L"7"}, L"7"},
      {L"1-3,256", 256, {L"ByLayer", L"1", L"2", L"3"}, L"ByLayer"},
      {L"5-5", 7, {L"7"}, L"7"},
      {L"2,5", 3, {L"2", L"3", L"5"}, L"3"},
      {L"0,1", 1, {L"ByBlock", L"1"}, L"1"},
  };
  for (const auto& c : colours) {
    Feature feature = MakeFeature(FEATURETYPE_LINEAR);
    Range(feature, bRangeColour, bCheckColour, feature.Symbology.cColourRangeA, c.range);
    feature.Symbology.rec.iColour = c.recordColour;
    // The reference points into the dialog of this pass, and the next pass replaces it.
    const ComboShot& shot = Open(feature).shots[D::kColor];
    EXPECT_EQ(shot.texts, c.texts) << c.range << " " << c.recordColour;
    EXPECT_EQ(shot.selected, c.selected);
    EXPECT_TRUE(shot.enabled);
  }

  // Expanding 25-30 gives six numbers, but 26 to 29 are no lineweights of a drawing and must not
  // be offered.
  Feature feature = MakeFeature(FEATURETYPE_LINEAR);
  Range(feature, bRangeWeight, bCheckWeight, feature.Symbology.cWeightRangeA, L"-1,25-30");
  const ComboShot& weights = Open(feature).shots[D::kLineweight];
  // Only the weights a drawing can hold between the range's ends.
  EXPECT_EQ(weights.texts, (std::vector<std::wstring>{L"ByLayer", L"0.25 mm", L"0.30 mm"}));
  // The values behind the texts, where the first proves that a negative number survives as item
  // data.
  EXPECT_EQ(weights.values, (std::vector<int>{-1, 25, 30}));
  EXPECT_EQ(weights.selected, L"ByLayer");
  // A ranged property the feature does not check is shown but cannot be changed.
  Feature unchecked = MakeFeature(FEATURETYPE_LINEAR);
  // The -1 leaves out the check flag, which is the one difference from the enabled colour lists
  // above.
  Range(unchecked, bRangeColour, -1, unchecked.Symbology.cColourRangeA, L"1-2");
  EXPECT_FALSE(Open(unchecked).shots[D::kColor].enabled);
}

TEST_F(RangesDialog, NameListsMergeTheDrawingAndTheStandard) {
  Feature feature = MakeFeature(FEATURETYPE_LINEAR);
  // The pattern ignores case, so it takes WALL-A and Wall-B from the drawing and adds WALL-C from
  // the standard. Fence and Kerb do not match.
  Range(feature, bRangeLevel, bCheckLevel, feature.Symbology.cLevelRangeA, L"WALL*");
  // A copy, because the dialog is opened again below and the earlier result would be gone.
  ComboShot layers = Open(feature).shots[D::kLayer];
  EXPECT_EQ(layers.texts, (std::vector<std::wstring>{L"WALL-A", L"Wall-B", L"WALL-C"}))
      << "the standard's WALL-B is the drawing's Wall-B";
  EXPECT_EQ(layers.selected, L"WALL-A") << "no value of its own: the first";
  // A record value that the pattern does not cover is still offered, after the matching names, and
  // is selected so that the current state is shown faithfully.
  SetText(feature.Symbology.rec.cLevelNameA, L"Other");
  layers = Open(feature).shots[D::kLayer];
  EXPECT_EQ(layers.texts.back(), L"Other");
  EXPECT_EQ(layers.selected, L"Other");
  // Fixed: the record's value alone, disabled.
  const ComboShot linetype = Open(feature).shots[D::kLinetype];
  EXPECT_EQ(linetype.texts, std::vector<std::wstring>{L"Continuous"});
  EXPECT_FALSE(linetype.enabled);

  Feature dimension = MakeFeature(FEATURETYPE_DIMENSION);
  Range(dimension, bRangeDimStyle, -1, dimension.Symbology.cDimStyleRangeA, L"Arch*");
  // The pattern matches Arch and Arch$4, and the second is reduced to its parent's name. Civil
  // does not match.
  EXPECT_EQ(Open(dimension).shots[D::kDimStyle].texts, std::vector<std::wstring>{L"Arch"})
      << "the radial child style is listed under its parent's name, once";
}

TEST_F(RangesDialog, ControlsFollowTheElementClassAndDraftingCommand) {
  // A cell has no lineweight to choose, so the list stays empty and disabled, and there is no text
  // height.
  RecordingRanges& block = Open(MakeFeature(FEATURETYPE_CELL));
  EXPECT_TRUE(block.shots[D::kLineweight].texts.empty());
  EXPECT_FALSE(block.shots[D::kLineweight].enabled);
  EXPECT_FALSE(block.heightVisible);

  // For leaders the drafting command decides which style list appears, and its case does not
  // matter, as _leader shows. _QLEADER gets neither list.
  const struct {
    const wchar_t* command;
    bool leaderDimStyle;
    bool mleaderStyle;
  } leaders[] = {{L"_MLEADER", false, true}, {L"_leader", true, false}, {L"_QLEADER", false, false}};
  for (const auto& c : leaders) {
    Feature leader = MakeFeature(FEATURETYPE_LEADER);
    SetText(leader.Symbology.cDraftCommandA, c.command);
    RecordingRanges& shown = Open(leader);
    EXPECT_EQ(shown.shots[D::kLeaderDimStyle].visible, c.leaderDimStyle) << c.command;
    EXPECT_EQ(shown.shots[D::kMLeaderStyle].visible, c.mleaderStyle) << c.command;
    EXPECT_FALSE(shown.shots[D::kDimStyle].visible);
  }

  Feature text = MakeFeature(FEATURETYPE_TEXT);
  text.Symbology.rec.elm.text.dFontSizeY = 2.5;
  RecordingRanges& texts = Open(text);
  EXPECT_TRUE(texts.heightVisible);
  // The height is shown with five decimals.
  EXPECT_EQ(texts.heightShown, L"2.50000");
  EXPECT_TRUE(texts.shots[D::kTextStyle].visible);
}

TEST_F(RangesDialog, TypedTextHeightMustLieInItsRange) {
  // kept is the height the feature has after OK. The starting value is 1.5, so the two refused
  // inputs must return to it, while 2.5 and 1.75 are taken over. 2.4 lies between the end of the
  // range and the single value.
  const struct {
    const char* typed;
    const char* message;
    double kept;
  } cases[] = {
      {"2.5", nullptr, 2.5},
      {"2.4", "The text height 2.40000 is not in the allowable range of 1.0-2.0,2.5", 1.5},
      {"1.75", nullptr, 1.75},
      {"abc", "Invalid input !!!", 1.5},
  };
  for (const auto& c : cases) {
    Feature text = MakeFeature(FEATURETYPE_TEXT);
    Range(text, bRangeTextHeight, bCheckTextHeight, text.Symbology.cTextHeightRangeA, L"1.0-2.0,2.5");
    text.Symbology.rec.elm.text.dFontSizeY = 1.5;
    // The plain dialog suffices, since the test reads the working feature and no control contents.
    CAcadRangesDialog dialog;
    dialog.SetMode(D::kConformMode);
    dialog.SetFeature(&text, L"Roads");
    // The steps differ by case, so the driver is given the common ones first and the rest
    // afterwards.
    nw::ui::ScriptedDriver driver{"window 235", "set 4123 \"" + std::string(c.typed) + "\""};
    // Leaving the edit checks the typed height; a refused one is put back.
    if (c.message != nullptr) driver.add("click IDOK\nmsgbox ok \"" + std::string(c.message) + "\"");
    else driver.add("click IDOK");
    nw::ui::ScopedUiDriver installed(driver);
    // Even after a refused height the single click on OK completes the dialog, because the old
    // value has been restored by then.
    EXPECT_EQ(dialog.DoModal(), IDOK) << c.typed;
    driver.finish();
    EXPECT_DOUBLE_EQ(dialog.WorkingFeature().Symbology.rec.elm.text.dFontSizeY, c.kept) << c.typed;
  }
}

// Follows a choice the whole way: from the dialog to the returned symbology, onto a line in the
// drawing, and out to a saved file.
TEST_F(RangesDialog, ChosenValuesReachTheEntityTheFeatureIsAppliedTo) {
  Feature feature = MakeFeature(FEATURETYPE_LINEAR);
  Range(feature, bRangeLevel, bCheckLevel, feature.Symbology.cLevelRangeA, L"WALL*");
  Range(feature, bRangeColour, bCheckColour, feature.Symbology.cColourRangeA, L"1-3");
  // The element's present state, different from the feature in layer, colour and lineweight.
  // Properties that the feature does not check are to be taken from here.
  SymbologyRecord element;
  SetText(element.cLevelNameA, L"Fence");
  element.iColour = 5;
  element.iWeight = 50;
  SetText(element.cLineStyleNameA, L"Continuous");

  {
    nw::ui::ScriptedDriver driver{"window 235", "click IDCANCEL"};
    nw::ui::ScopedUiDriver installed(driver);
    // Cancelling must be distinguishable from a choice, so it returns no symbology at all.
    EXPECT_EQ(ChooseRangeSymbology(feature, L"Roads", &element), nullptr);
    driver.finish();
  }
  nw::ui::ScriptedDriver driver{"window 235", "select 4062 \"Wall-B\"", "select 4064 \"2\"", "click IDOK"};
  nw::ui::ScopedUiDriver installed(driver);
  std::unique_ptr<FeatureSymbology> chosen = ChooseRangeSymbology(feature, L"Roads", &element);
  driver.finish();
  // Guards the accesses below, because a cancelled or failed choice comes back as null.
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(TextOf(chosen->rec.cLevelNameA), L"Wall-B");
  EXPECT_EQ(chosen->rec.iColour, 2);
  EXPECT_EQ(chosen->rec.iWeight, 50) << "the element's own lineweight, which the feature does not check";

  const AcDbObjectId line =
      drawingfixture::Append(*drawing_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  // The handle is kept in the saved file, so the same line can be found there again.
  const CString handle = AcadGfxGetHandleTextOfId(line);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
  Symbology applied;
  EXPECT_EQ(applied.ApplyToEntity(chosen.get(), &entity, 1.0, &GlobalCommands, nullptr, drawing_), 0);
  const std::filesystem::path saved = dir_ / "applied.dxf";
  ASSERT_EQ(drawing_->saveAs(saved.wstring().c_str()), Acad::eOk);
  // Reads the file with an independent library, so an error shared by the program's own writing
  // and reading cannot hide. It needs Python at this path with ezdxf installed.
  const nwtest::RunResult check = nwtest::runProgram(
      "/usr/bin/python3",
      {"-c",
       "import ezdxf,sys\n"
       "e=ezdxf.readfile(sys.argv[1]).entitydb[sys.argv[2]]\n"
       "print(e.dxf.layer, e.dxf.color)\n",
       saved.string(), nw::toUtf8(handle.str())});
  // Checked first, with the script's error output in the message, so that a failing script is not
  // mistaken for a wrong layer or colour.
  ASSERT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out, "Wall-B 2\n");
}

// The dialog runs modeless, as a palette would use it. Setting a feature starts drafting
// immediately, and each later choice starts it again.
TEST_F(RangesDialog, DraftModeDraftsAtOnceAndAgainAfterEachChoice) {
  AddTextStyle(*drawing_, L"Notes");
  AddTextStyle(*drawing_, L"Notes-Large");
  Feature text = MakeFeature(FEATURETYPE_TEXT);
  text.Commands = &GlobalCommands;
  Range(text, bRangeTextStyle, bCheckTextStyle, text.Symbology.cTextStyleRangeA, L"Notes*");
  DrawingStandardsServices services;
  // Reports success for any text style, so drafting can go on without a real standards service.
  // The replacement is global and is taken back on the last line.
  services.ensureTextStyle = [](const CString&, const CString&) { return 1; };
  SetDrawingStandardsServices(services);
  // Collects the command lines instead of executing them. It is declared before the host, whose
  // callback refers to it, and so outlives it.
  std::vector<CString> sent;
  ScopedCommandLineHost host({[&sent](AcApDocument*, const CString& line) {
                                sent.push_back(line);
                                return Acad::eOk;
                              },
                              [](const CString&) {}});
  CAcadRangesDialog dialog;
  dialog.SetMode(D::kDraftMode);
  ASSERT_TRUE(dialog.CreateModeless());
  // Without a confirmation step the OK button has no purpose in this mode and is hidden.
  EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowVisible());
  dialog.ShowWindow(SW_SHOW);
  dialog.SetFeature(&text, L"Roads");
  // The tracker is already following the drafting command, before any choice has been made in the
  // dialog.
  EXPECT_EQ(GlobalDraftingTracker.GetState(), DraftingCommandTracker::State::Watching);
  EXPECT_EQ(TextOf(dialog.WorkingFeature().Symbology.rec.cLevelNameA), L"0") << "the current layer";
  // Marks where the lines of the first drafting end, so that those caused by the new choice can be
  // told apart.
  const std::size_t afterFirst = sent.size();
  EXPECT_GT(afterFirst, 0u);

  nw::ui::ScriptedDriver driver{"window \"Draft by Ranges\"", "select 4135 \"Notes-Large\""};
  nw::ui::ScopedUiDriver installed(driver);
  // No modal loop is running to fetch the steps, so the test takes them one by one until none is
  // left.
  while (driver.takeModelessStep()) {
  }
  driver.finish();
  EXPECT_EQ(TextOf(dialog.WorkingFeature().Symbology.rec.elm.text.cTextStyleNameA), L"Notes-Large");
  // There must be new lines before the search starts at this offset.
  ASSERT_GT(sent.size(), afterFirst);
  EXPECT_TRUE(std::any_of(sent.begin() + static_cast<long>(afterFirst), sent.end(),
                          [](const CString& line) { return line.Find(L"-style Notes-Large") >= 0; }))
      << "drafted again with the new choice";
  // The palette's next click on the feature starts over from the feature's own values.
  dialog.SetFeature(&text, L"Roads");
  // The choice was made in the dialog's working copy. The feature itself has no text style, so
  // setting it again must return to an empty name.
  EXPECT_EQ(TextOf(dialog.WorkingFeature().Symbology.rec.elm.text.cTextStyleNameA), L"");
  dialog.DestroyWindow();
  // Removes the replaced services so that later tests do not use them.
  SetDrawingStandardsServices({});
}

}  // namespace

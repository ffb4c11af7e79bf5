// Ensuring layers, linetypes and text styles in the working drawing from a SQLite standard.
#include <gtest/gtest.h>

#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/ensureindrawing.h"
#include "autocad/standards/standardsmessages.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

// Sets up a small SQLite standard named "Roads" and an empty working drawing, then asks for
// layers, linetypes, text styles and dimension styles by name. What the standard defines must
// arrive with its properties and whatever it refers to; what it lacks is created with a fallback
// and a printed message. The functions share the working drawing, the attached database and two
// global flags, so the fixture sets these before each test and puts them back afterwards. Most
// results are checked in the drawing itself, not only by the return value.
class Ensure : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    // The attachment is global, and the stores opened below work on it, so it has to come first.
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir_.path().wstring()));
    LayerTableDb layers;
    ASSERT_EQ(layers.Open(L"Roads"), 0);
    // Only Kerbline gets a definition further down. Fenceline stays undefined, so Kerb tests the
    // normal path and Fence the fallback to Continuous.
    for (const auto& [name, linetype] : {std::pair{L"Kerb", L"Kerbline"}, {L"Fence", L"Fenceline"}}) {
      LayerRecord layer;
      layer.Layer = name;
      layer.Color = 3;
      layer.Lineweight = 35;
      // The combined value is 12. In the drawing it must come out as locked and plottable, but not
      // frozen.
      layer.Flags = 8 | 4;
      layer.Linetype = linetype;
      layer.Description = L"Road kerb";
      ASSERT_EQ(layers.InsertRecord(layer), 0);
    }
    LinetypeTableDb linetypes;
    ASSERT_EQ(linetypes.Open(L"Roads"), 0);
    ASSERT_EQ(linetypes.InsertRecord(L"Kerbline", L"Kerb __ __", L"2,0.50000,-0.25000,0"), 0);
    TextStyleTableDbImpl styles;
    ASSERT_TRUE(styles.Open(L"Roads"));
    AcadTextStyleInfo notes;
    notes.NAME = L"Notes";
    // A font that cannot be found, so that creating the style also has to print the missing-font
    // message.
    notes.FONTFILE = L"no_such_font.shx";
    notes.TEXTHEIGHT = 2.5;
    AcadTextStyleInfo labels = notes;
    labels.NAME = L"Labels";
    ASSERT_TRUE(styles.SaveAll({notes, labels}, false));
    CDimStyleTableDbImpl dimensions;
    ASSERT_TRUE(dimensions.Open(L"Roads"));
    std::vector<DimStyleRecord> family;
    // A parent style and two children, which carry the parent's name followed by "$" and a digit.
    // Each has a different text style, the last an empty one, so a child that merely copied its
    // parent would be noticed.
    for (const auto& [name, textStyle] : {std::pair{L"Road", L"Notes"}, {L"Road$0", L"Labels"}, {L"Road$3", L""}}) {
      DimStyleRecord style;
      style.NAME = name;
      style.value(L"DIMTXSTY").text = textStyle;
      style.value(L"DIMTXT").number = 2.5;
      family.push_back(style);
    }
    ASSERT_TRUE(dimensions.SaveAll(family, false));
    acdbHostApplicationServices()->setWorkingDatabase(&drawing_);
    // With boxes off the messages go to standard output, where the tests capture them, and no
    // question can stop the run.
    ShowMessagesInBoxes = false;
    LayerCreationCancelled = false;
  }
  // The working-database pointer is cleared while drawing_ still exists, since members are
  // destroyed only after TearDown. The database is likewise disconnected before dir_ removes the
  // folder that holds its file.
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    ShowMessagesInBoxes = true;
    LayerCreationCancelled = false;
    qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
  }
  std::size_t layerCount() { return AcadGfxGetLayerList(&drawing_).size(); }

  nwtest::TempDir dir_;
  AcDbDatabase drawing_{true, true};
};

TEST_F(Ensure, LayersComeFromTheStandardWithTheirLinetypes) {
  drawingfixture::AddLayer(drawing_, L"Walls");
  const std::size_t before = layerCount();
  // Layer names ignore case, so "WALLS" finds the existing "Walls". The unchanged count shows that
  // no second layer was made.
  EXPECT_TRUE(EnsureLayerInDrawing(L"WALLS", 1, L"Roads", nullptr));
  EXPECT_EQ(layerCount(), before);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(EnsureLayerInDrawing(L"Kerb", 1, L"Roads", nullptr));
  EXPECT_TRUE(EnsureLayerInDrawing(L"Fence", 1, L"Roads", nullptr));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Could not find a definition for the linetype Fenceline, used continuous instead"),
            std::string::npos);
  AcDbLayerTableRecord* kerb = AcadGfxOpenLayer(&drawing_, L"Kerb", AcDb::kForRead);
  ASSERT_NE(kerb, nullptr);
  EXPECT_EQ(kerb->color().colorIndex(), 3);
  EXPECT_TRUE(kerb->isLocked() && kerb->isPlottable() && !kerb->isFrozen());
  EXPECT_EQ(AcadGfxGetLinetypeName(&drawing_, kerb->linetypeObjectId()), L"Kerbline");
  EXPECT_EQ(kerb->description(), L"Road kerb");
  kerb->close();
  AcDbLayerTableRecord* fence = AcadGfxOpenLayer(&drawing_, L"Fence", AcDb::kForRead);
  ASSERT_NE(fence, nullptr);
  // The layer is still created when its linetype has no definition; only the linetype falls back.
  EXPECT_EQ(AcadGfxGetLinetypeName(&drawing_, fence->linetypeObjectId()), L"Continuous");
  fence->close();
}

TEST_F(Ensure, UndefinedLayersAskOnlyWhenPromptingIsAllowed) {
  testing::internal::CaptureStdout();
  // An undefined layer is accepted without a question while boxes are off.
  EXPECT_TRUE(EnsureLayerInDrawing(L"Silent", 1, L"Roads", nullptr));
  testing::internal::GetCapturedStdout();
  ShowMessagesInBoxes = true;
  // The two answers are used in order: cancel refuses "Asked", ok lets "Accepted" be created.
  nw::ui::ScriptedDriver driver{"msgbox cancel \"Could not find a definition for the layer Asked.\"",
                                "msgbox ok \"Could not find a definition for the layer Accepted.\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_FALSE(EnsureLayerInDrawing(L"Asked", 1, L"Roads", nullptr));
  // The refusal is also recorded in a global flag. The next call still asks its own question and
  // succeeds.
  EXPECT_TRUE(LayerCreationCancelled);
  EXPECT_TRUE(EnsureLayerInDrawing(L"Accepted", 1, L"Roads", nullptr));
  driver.finish();
  // A refused layer must not be left behind half made.
  EXPECT_EQ(AcadGfxOpenLayer(&drawing_, L"Asked", AcDb::kForRead), nullptr);
  for (const wchar_t* made : {L"Silent", L"Accepted"}) {
    AcDbLayerTableRecord* layer = AcadGfxOpenLayer(&drawing_, made, AcDb::kForRead);
    ASSERT_NE(layer, nullptr) << made;
    layer->close();
  }
}

TEST_F(Ensure, LinetypesAndTextStylesExistWheneverTrueIsReturned) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(EnsureLinetypeInDrawing(L"Kerbline", 1, L"Roads", nullptr));
  EXPECT_TRUE(EnsureLinetypeInDrawing(L"Unknown", 1, L"Roads", nullptr));
  // An empty table name means there is no standard to look in. The linetype is still created under
  // the requested name, with the same message as for an unknown one.
  EXPECT_TRUE(EnsureLinetypeInDrawing(L"Unbound", 1, L"", nullptr));
  EXPECT_TRUE(EnsureTextStyleInDrawing(L"Notes", L"Roads"));
  EXPECT_TRUE(EnsureTextStyleInDrawing(L"Captions", L"Roads"));
  const std::string printed = testing::internal::GetCapturedStdout();
  // A true result promises that the name can be resolved afterwards, so every name is looked up,
  // including those that had no definition.
  for (const wchar_t* linetype : {L"Kerbline", L"Unknown", L"Unbound"})
    EXPECT_FALSE(AcadGfxGetLinetypeId(linetype, &drawing_).isNull()) << linetype;
  for (const wchar_t* style : {L"Notes", L"Captions"})
    EXPECT_FALSE(AcadGfxGetTextStyleId(style, &drawing_).isNull()) << style;
  EXPECT_NE(printed.find("Font no_such_font.shx from textstyle Notes is missing"), std::string::npos);
  EXPECT_NE(printed.find("Could not find a definition for the text style 'Captions'."), std::string::npos);
  EXPECT_NE(printed.find("Could not find a definition for the linetype Unbound, used continuous instead"),
            std::string::npos);
  // With no working drawing there is nowhere to create the style, so the call returns false
  // instead of falling back.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  EXPECT_FALSE(EnsureTextStyleInDrawing(L"Other", L"Roads"));
}

TEST_F(Ensure, HostOperationsReachTheEnsuresOnceInstalled) {
  // The host commands reach the ensure functions through installed services. They are given a name
  // only, so the standard must come from currentTableName, and they report success as 1.
  InstallDrawingStandardsServices();
  GlobalCommands.currentTableName = L"Roads";
  testing::internal::CaptureStdout();
  EXPECT_EQ(GlobalCommands.EnsureLayer(L"Kerb"), 1);
  EXPECT_EQ(GlobalCommands.EnsureLinetype(L"Kerbline"), 1);
  EXPECT_EQ(GlobalCommands.EnsureTextStyle(L"Notes"), 1);
  testing::internal::GetCapturedStdout();
  GlobalCommands.currentTableName.Empty();
  // Both the table name and the services are global and TearDown does not touch them, so they are
  // reset here to keep later tests unaffected.
  SetDrawingStandardsServices({});
  EXPECT_FALSE(AcadGfxGetTextStyleId(L"Notes", &drawing_).isNull());
}

// Asking for "Road" alone must also bring "Road$0" and "Road$3". An undefined style is still
// created, with a message.
TEST_F(Ensure, DimensionStylesBringTheirChildrenAndTextStyles) {
  testing::internal::CaptureStdout();
  EXPECT_TRUE(EnsureDimStyleInDrawing(L"Road", L"Roads"));
  EXPECT_TRUE(EnsureDimStyleInDrawing(L"Undefined", L"Roads"));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Could not find a definition for the dimension style 'Undefined'."), std::string::npos);
  std::map<CString, DimStyleRecord> styles;
  ASSERT_EQ(NcadGfxReadDwgDimStyles(&drawing_, styles, nullptr), 1);
  for (const wchar_t* name : {L"Road", L"Road$0", L"Road$3", L"Undefined"}) EXPECT_EQ(styles.count(name), 1u) << name;
  // The text style is named again from what the drawing stores, so this passes only if "Notes" and
  // "Labels" were created along with the dimension styles.
  EXPECT_EQ(styles[L"Road"].GetTextStyle(), L"Notes");
  EXPECT_EQ(styles[L"Road$0"].GetTextStyle(), L"Labels");
  EXPECT_DOUBLE_EQ(styles[L"Road$0"].value(L"DIMTXT").number, 2.5);
}

}  // namespace

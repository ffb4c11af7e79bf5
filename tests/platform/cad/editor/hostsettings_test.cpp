// The host's settings commands as the commands mapping sends them: -LAYER, -COLOR, -LINETYPE,
// -LWEIGHT, -STYLE, system variables typed as commands, -INSERT's presets and -HATCH's
// user-defined pattern.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edsysvar.h"
#include "tests/platform/cad/editor/editorfixture.h"

namespace {

// Settings are typed as command text and then read back from the database or the system variables.
// The helpers add named records to a symbol table and fetch a layer or the newest entity.
class HostSettings : public nwtest::EditorTest {
 protected:
  // The caller names the record type and passes the getter as a member pointer, from which the
  // table type is deduced. One helper therefore serves both linetypes and blocks.
  template <class Record, class Table>
  void addRecord(Acad::ErrorStatus (AcDbDatabase::*getTable)(Table*&, AcDb::OpenMode), const wchar_t* name) {
    Table* table = nullptr;
    ASSERT_EQ((db().*getTable)(table, AcDb::kForWrite), Acad::eOk);
    auto* record = new Record;
    record->setName(name);
    ASSERT_EQ(table->add(record), Acad::eOk);
    record->close();
    table->close();
  }
  // The status of getAt is not checked, so callers look at the pointer when a layer may be absent.
  // The layer comes back open for read and the caller has to close it.
  AcDbLayerTableRecord* openLayer(const wchar_t* name) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db().getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    table->getAt(name, layer, AcDb::kForRead);
    table->close();
    return layer;
  }
  std::wstring currentLayer() { return nw::ed::sysVarText(L"CLAYER"); }
  // Relies on new entities being appended at the end of model space. In an empty space it gives a
  // null id.
  AcDbObjectId lastEntity() {
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const auto ids = space->nwEntityIds();
    space->close();
    return ids.empty() ? AcDbObjectId() : ids.back();
  }
};

TEST_F(HostSettings, LayerOptionsLoopUntilEnter) {
  // The linetype has to be in the drawing before the LT option below can assign it.
  addRecord<AcDbLinetypeTableRecord>(&AcDbDatabase::getLinetypeTable, L"DASHED");
  // The mapping's LISP form ends the command with its last answer.
  run(L"(command \"-layer\" \"n\" \"WALLS,DOORS\" \"\") ");
  // C sets the colour of both layers, while D* matches just DOORS, so WALLS stays Continuous. The
  // first of the two closing blanks ends the name WALLS, the second is the Enter that leaves the
  // option loop.
  run(L"-LAYER C red WALLS,DOORS LT DASHED D* LW 0.5 WALLS  ");
  // M creates NOTES and makes it current. S WALLS must come before F, because the current layer
  // cannot be frozen and NOTES would otherwise be refused.
  run(L"-LAYER M NOTES S WALLS F NOTES,DOORS OFF DOORS LO WALLS  ");
  EXPECT_EQ(currentLayer(), L"WALLS");
  // One row for each layer with its state after the three commands. NOTES had no colour, linetype
  // or lineweight typed, so its row shows what a new layer starts with.
  struct Expected {
    const wchar_t* name;
    int color;
    const wchar_t* linetype;
    AcDb::LineWeight weight;
    bool frozen, off, locked;
  } expected[] = {{L"WALLS", 1, L"Continuous", AcDb::kLnWt050, false, false, true},
                  {L"DOORS", 1, L"DASHED", AcDb::kLnWtByLwDefault, true, true, false},
                  {L"NOTES", 7, L"Continuous", AcDb::kLnWtByLwDefault, true, false, false}};
  for (const Expected& e : expected) {
    AcDbLayerTableRecord* layer = openLayer(e.name);
    ASSERT_NE(layer, nullptr) << e.name;
    EXPECT_EQ(layer->color().colorIndex(), e.color) << e.name;
    AcDbLinetypeTableRecord* linetype = nullptr;
    // The layer holds its linetype as an object id, so the record has to be opened to compare the
    // name.
    ASSERT_EQ(acdbOpenObject(linetype, layer->linetypeObjectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(linetype->name(), e.linetype) << e.name;
    linetype->close();
    EXPECT_EQ(layer->lineWeight(), e.weight) << e.name;
    EXPECT_EQ(layer->isFrozen(), e.frozen) << e.name;
    EXPECT_EQ(layer->isOff(), e.off) << e.name;
    EXPECT_EQ(layer->isLocked(), e.locked) << e.name;
    layer->close();
  }
  // A missing layer is not made current; the current one is not frozen; Thaw and Unlock undo.
  run(L"-LAYER S MISSING F WALLS T * U *  ");
  EXPECT_EQ(currentLayer(), L"WALLS");
  // WALLS was locked and the other two were frozen before, so the T and U options with * had
  // something to undo on every one of the three. No ON was typed, and the off state is not
  // checked.
  for (const wchar_t* name : {L"WALLS", L"DOORS", L"NOTES"}) {
    AcDbLayerTableRecord* layer = openLayer(name);
    EXPECT_FALSE(layer->isFrozen()) << name;
    EXPECT_FALSE(layer->isLocked()) << name;
    layer->close();
  }
}

TEST_F(HostSettings, CurrentColorLinetypeAndLineweight) {
  // Names and numbers both end up as a colour index, with 0 for BYBLOCK and 256 for ByLayer. In
  // the last case 300 is outside the index range, so the prompt is repeated and takes blue, which
  // is 5.
  struct ColorCase {
    const wchar_t* typed;
    int index;
  } colors[] = {{L"red", 1}, {L"7", 7}, {L"BYBLOCK", 0}, {L"ByLayer", 256}, {L"300 blue", 5}};
  for (const ColorCase& c : colors) {
    run(std::wstring(L"-COLOR ") + c.typed + L" ");
    EXPECT_EQ(db().cecolor().colorIndex(), c.index) << c.typed;
  }
  // The current colour is kept as a number; a layer takes a true colour.
  run(L"-COLOR T 3 -LAYER C T 10,20,30 0  ");
  // T is no way to a true colour here; the 3 that follows is what counts.
  EXPECT_EQ(db().cecolor().colorIndex(), 3);
  AcDbLayerTableRecord* layer = openLayer(L"0");
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->color().isByColor());
  // The three parts are packed with red highest: 10, 20, 30 are 0A, 14, 1E in hexadecimal.
  EXPECT_EQ(layer->color().rgb(), 0x0A141Eu);
  layer->close();

  // Weights are typed in millimetres and go to the nearest one in the fixed series, so 0.52
  // becomes 0.53. In the last case 3 is beyond the series and refused, and 0.25 answers the
  // repeated prompt.
  struct WeightCase {
    const wchar_t* typed;
    AcDb::LineWeight weight;
  } weights[] = {{L"0.50", AcDb::kLnWt050}, {L"0.52", AcDb::kLnWt053}, {L"0", AcDb::kLnWt000},
                 {L"ByBlock", AcDb::kLnWtByBlock}, {L"Default", AcDb::kLnWtByLwDefault}, {L"3 0.25", AcDb::kLnWt025}};
  for (const WeightCase& w : weights) {
    run(std::wstring(L"-LWEIGHT ") + w.typed + L" ");
    EXPECT_EQ(db().celweight(), w.weight) << w.typed;
  }

  addRecord<AcDbLinetypeTableRecord>(&AcDbDatabase::getLinetypeTable, L"HIDDEN");
  run(L"(command \"-linetype\" \"s\" \"HIDDEN\" \"\") ");
  EXPECT_EQ(nw::ed::sysVarText(L"CELTYPE"), L"HIDDEN");
  // NOSUCH is refused and the extra blank leaves the command, so CELTYPE keeps HIDDEN.
  run(L"-LINETYPE S NOSUCH  ");
  EXPECT_EQ(nw::ed::sysVarText(L"CELTYPE"), L"HIDDEN");
}

TEST_F(HostSettings, StyleCreatesOrChangesATextStyleAndMakesItCurrent) {
  // The answers are style name, font file, height, width factor, slant angle, backwards and upside
  // down. With this TrueType font there is no further question about vertical text.
  run(L"-STYLE NOTES DejaVuSans.ttf 2.5 0.8 10 Y N ");
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(db().getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
  AcDbTextStyleTableRecord* style = nullptr;
  ASSERT_EQ(table->getAt(L"NOTES", style, AcDb::kForRead), Acad::eOk);
  table->close();
  EXPECT_EQ(style->fileName(), L"DejaVuSans.ttf");
  EXPECT_DOUBLE_EQ(style->textSize(), 2.5);
  EXPECT_DOUBLE_EQ(style->xScale(), 0.8);
  // The angle is typed in degrees and stored in radians.
  EXPECT_NEAR(style->obliquingAngle(), 10 * std::numbers::pi / 180, 1e-12);
  // Bit 2 marks backwards text; the N for upside down leaves bit 4 clear.
  EXPECT_EQ(style->flagBits(), 2);
  EXPECT_FALSE(style->isVertical());
  // The id is taken while the style is open, to compare it with the current style after closing.
  const AcDbObjectId id = style->objectId();
  style->close();
  EXPECT_EQ(db().textstyle(), id);
  // An existing shape-font style keeps what Enter answers and is asked whether it is vertical.
  run(L"-STYLE Standard txt      Y ");
  ASSERT_EQ(db().getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(table->getAt(L"Standard", style, AcDb::kForRead), Acad::eOk);
  table->close();
  // After txt come five empty answers, for height, width, angle, backwards and upside down, so the
  // Y reaches the vertical question.
  EXPECT_TRUE(style->isVertical());
  EXPECT_EQ(style->flagBits(), 0);
  style->close();
  EXPECT_EQ(nw::ed::sysVarText(L"TEXTSTYLE"), L"Standard");
}

TEST_F(HostSettings, VariablesTypedAsCommands) {
  // Each variable name acts as a command that ends after its one value, so they can follow each
  // other on one line. SETVAR asks for the variable's name first.
  run(L"TEXTSIZE 2.5 celtscale 2 HPANG 45 HPNAME ANSI37 SETVAR CMLJUST 2 ");
  EXPECT_DOUBLE_EQ(nw::ed::sysVarReal(L"TEXTSIZE"), 2.5);
  EXPECT_DOUBLE_EQ(nw::ed::sysVarReal(L"CELTSCALE"), 2);
  // HPANG is typed as 45 degrees and reads back as pi/4.
  EXPECT_NEAR(nw::ed::sysVarReal(L"HPANG"), std::numbers::pi / 4, 1e-12);
  EXPECT_EQ(nw::ed::sysVarText(L"HPNAME"), L"ANSI37");
  EXPECT_EQ(nw::ed::sysVarInt(L"CMLJUST"), 2);
  // A refused value is asked again; Enter keeps the value; a read-only variable only shows.
  run(L"CELTSCALE -1 0 3 TEXTSIZE  DWGNAME ");
  // Both -1 and 0 are refused, so the prompt comes three times and 3 is the value kept.
  EXPECT_DOUBLE_EQ(nw::ed::sysVarReal(L"CELTSCALE"), 3);
  // Still the value of the first run: the second blank after TEXTSIZE was an Enter.
  EXPECT_DOUBLE_EQ(nw::ed::sysVarReal(L"TEXTSIZE"), 2.5);
}

// The current multileader style is a name of the style dictionary; the header keeps its handle.
TEST_F(HostSettings, CurrentMultileaderStyleByName) {
  run(L"_MLEADER 0,0 10,5 First\n\n");  // makes the Standard style
  AcDbDictionary* styles = nullptr;
  ASSERT_EQ(acdbOpenObject(styles, db().mleaderStyleDictionaryId(), AcDb::kForWrite), Acad::eOk);
  auto* notes = new AcDbMLeaderStyle;
  AcDbObjectId notesId;
  ASSERT_EQ(styles->setAt(L"Notes", notes, notesId), Acad::eOk);
  notes->close();
  styles->close();
  // The first part sets Notes. The unknown name is then refused, and the extra blank is an Enter
  // that keeps Notes.
  run(L"(command \"CMLEADERSTYLE\" \"Notes\") CMLEADERSTYLE NOSUCH  ");
  EXPECT_EQ(nw::ed::sysVarText(L"CMLEADERSTYLE"), L"Notes");
  run(L"_MLEADER 0,0 10,5 Second\n\n");
  AcDbMLeader* leader = nullptr;
  ASSERT_EQ(acdbOpenObject(leader, lastEntity(), AcDb::kForRead), Acad::eOk);
  // Comparing ids shows that a leader drawn after the change takes the new current style.
  EXPECT_EQ(leader->MLeaderStyle(), notesId);
  leader->close();
}

TEST_F(HostSettings, InsertTakesInsnameOnEnterAndPresetsBeforeThePoint) {
  addRecord<AcDbBlockTableRecord>(&AcDbDatabase::getBlockTable, L"VALVE");
  // INSNAME holds the name that an Enter at the block name prompt stands for; the cases below
  // leave that answer empty.
  ASSERT_EQ(nw::ed::setSysVar(L"INSNAME", std::wstring(L"VALVE")), RTNORM);
  // In the first case S and R settle scale and rotation, so the point is the last answer. The
  // second presets the three scales separately and is asked for the rotation after the point. In
  // the third, X 2 and Y 3 are typed after the point and Z follows X, giving (2, 3, 2).
  struct Case {
    const wchar_t* text;
    AcGeScale3d scale;
    double degrees;
  } cases[] = {// As the block insertion command sends it: scale and rotation before the point.
               {L"(command \"-insert\" \"\" \"s\" \"2.000000\" \"r\" \"90.000000\" \"5,5\") ", AcGeScale3d(2, 2, 2), 90},
               {L"(command \"-insert\" \"\" \"x\" \"1.000000\" \"y\" \"3.000000\" \"z\" \"4.000000\" \"5,5\" \"30\") ",
                AcGeScale3d(1, 3, 4), 30},
               {L"-INSERT  5,5 2 3 45 ", AcGeScale3d(2, 3, 2), 45}};
  for (const Case& c : cases) {
    run(c.text);
    AcDbBlockReference* reference = nullptr;
    // Every round adds one more reference, and the newest is the one to look at.
    ASSERT_EQ(acdbOpenObject(reference, lastEntity(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(reference->position(), AcGePoint3d(5, 5, 0));
    EXPECT_EQ(reference->scaleFactors(), c.scale);
    EXPECT_NEAR(reference->rotation(), c.degrees * std::numbers::pi / 180, 1e-12);
    reference->close();
  }
  ASSERT_EQ(nw::ed::setSysVar(L"INSNAME", std::wstring()), RTNORM);
  // With no name in INSNAME, an Enter has nothing to stand for and the command fails.
  EXPECT_FALSE(nw::ed::commandProcessor().execute(L"-INSERT  5,5 ").front().succeeded);
}

TEST_F(HostSettings, HatchTakesAUserDefinedPatternAndKeepsItsSettings) {
  // The rectangle gives the hatch a closed boundary around the point 5,5.
  run(L"_RECTANG 0,0 10,10 ");
  // As the drafting hatch sends it: Properties, User defined, the angle and spacing defaults
  // (HPANG, HPSPACE), double hatching.
  run(L"HPANG 30 HPSPACE 0.5 (command \"-hatch\" \"P\" \"U\" \"\" \"\" \"Y\" \"5,5\" \"\") ");
  AcDbHatch* hatch = nullptr;
  ASSERT_EQ(acdbOpenObject(hatch, lastEntity(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(hatch->patternType(), AcDbHatch::kUserDefined);
  // The angle prompt was answered with Enter, so the 30 degrees come from HPANG, as the spacing of
  // 0.5 comes from HPSPACE.
  EXPECT_NEAR(hatch->patternAngle(), std::numbers::pi / 6, 1e-12);
  EXPECT_DOUBLE_EQ(hatch->patternSpace(), 0.5);
  EXPECT_TRUE(hatch->patternDouble());
  hatch->close();
  // Without Properties the next hatch takes the pattern of the last.
  run(L"-HATCH 5,5  ");
  // The pointer is used again for the second hatch, now the newest entity; the first was closed
  // above.
  ASSERT_EQ(acdbOpenObject(hatch, lastEntity(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(hatch->patternType(), AcDbHatch::kUserDefined);
  EXPECT_TRUE(hatch->patternDouble());
  hatch->close();
}

}  // namespace

/*
 * Drives Symbology::ApplyToEntity through round trips: an entity is built and read, its symbology
 * becomes a feature, and the feature is applied to another entity, which is then read again.
 * Builder functions put one entity in a TestDrawing and return its id, often in a plain and a
 * styled form, so that a target starts out different from its source. The large table test then
 * saves the drawing once and has Python scripts check the stored values, so a fault shared by
 * reading and applying still shows. The later tests cover single rules, such as drawing scale,
 * missing styles, replaced multilines, attributes, unreadable libraries and null input. Tests that
 * change the working database or the symbology environment put it back before later tests run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"
#include "autocad/symbology/leaderdimvars.h"
#include "autocad/symbology/stylelookups.h"
#include "autocad/symbology/symbology.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/dbdimblock.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

using symbologytest::FeatureOf;
using symbologytest::TestDrawing;

// Turns the degrees that the builders and features use into the radians that entities hold, so 30
// degrees becomes about 0.5236.
constexpr double kPi = 3.14159265358979323846;

// Adds the style without looking for it first, and the add must succeed, so this is meant to run
// once per drawing. MText looks "Notes" up by name instead of adding it, and so depends on an
// earlier call of this function.
AcDbObjectId AddNotesStyle(TestDrawing& drawing) {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(drawing.database.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(L"Notes");
  style->setFileName(L"romans.shx");
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, style), Acad::eOk);
  style->close();
  table->close();
  return id;
}

// The values that the line-work case compares are all parameters, so source and target can differ
// in each one. Layers other than "0" must already be in the drawing; the table test adds WALLS
// before it builds anything.
AcDbObjectId Line(TestDrawing& d, const wchar_t* layer, int colour, AcDb::LineWeight weight, double ltscale) {
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setLayer(layer);
  line->setColorIndex(static_cast<Adesk::UInt16>(colour));
  line->setLineWeight(weight);
  line->setLinetypeScale(ltscale);
  return d.Add(line);
}

// All references made here share one block, B1, which the first call in a drawing creates and
// later calls find. This lets a test check whether changing one reference disturbs another of the
// same block.
AcDbObjectId Reference(TestDrawing& d, const AcGeScale3d& scale, double degrees, const wchar_t* layer) {
  AcDbObjectId block;
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(d.database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  const bool exists = table->getAt(L"B1", block) == Acad::eOk;
  // Closed before AddBlock runs, because that call has to add a record to this same table.
  table->close();
  if (!exists) block = drawingfixture::AddBlock(d.database, L"B1");
  const AcDbObjectId id = drawingfixture::AddReference(d.database, block, AcGePoint3d(0, 0, 0));
  d.Edit<AcDbBlockReference>(id, [&](AcDbBlockReference& r) {
    r.setScaleFactors(scale);
    r.setRotation(degrees * kPi / 180);
    r.setLayer(layer);
  });
  return id;
}

// Only X takes the sign, which makes a negative scale a mirror: -1 gives (-1, 1, 1) and 2 gives
// (2, 2, 2).
AcDbObjectId Reference(TestDrawing& d, double scale, double degrees, const wchar_t* layer) {
  return Reference(d, AcGeScale3d(scale, std::abs(scale), std::abs(scale)), degrees, layer);
}

// The hatch gets no boundary loops, because the tests look only at its pattern values.
AcDbObjectId Hatch(TestDrawing& d, const wchar_t* pattern, double scale, double degrees) {
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, pattern);
  hatch->setPatternScale(scale);
  hatch->setPatternAngle(degrees * kPi / 180);
  return d.Add(hatch);
}

// A user-defined pattern is described by its line spacing and by whether it is crossed, not by a
// scale and a stored pattern. The file still carries the spacing as the pattern scale: spacing 3,
// crossed, is expected as pattern_scale=3 and pattern_double=1.
AcDbObjectId UserHatch(TestDrawing& d, double spacing, bool crossed) {
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kUserDefined, L"_USER");
  hatch->setPatternSpace(spacing);
  hatch->setPatternDouble(crossed);
  return d.Add(hatch);
}

// The dimension style, made from Standard's values when the drawing lacks it.
AcDbObjectId DimStyle(TestDrawing& d, const wchar_t* name) {
  AcDbDimStyleTable* table = nullptr;
  EXPECT_EQ(d.database.getDimStyleTable(table, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  // getAt fills the id when the style exists; otherwise add fills it for the new record. Either
  // way the id returned below is valid, and asking twice for one name gives one style.
  if (table->getAt(name, id) != Acad::eOk) {
    auto* style = new AcDbDimStyleTableRecord();
    style->setName(name);
    EXPECT_EQ(table->add(id, style), Acad::eOk);
    style->close();
  }
  table->close();
  return id;
}

// A straight leader with an arrowhead in Standard; `styled` makes it a splined leader without
// arrowhead in "Callout" with its own arrow size and gap.
AcDbObjectId Leader(TestDrawing& d, bool styled) {
  // The leader joins the drawing before its style and overrides are set, and is then opened again
  // through Edit. The third vertex adds a bend, so the path is more than a single segment.
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(5, 5, 0));
  leader->appendVertex(AcGePoint3d(10, 5, 0));
  const AcDbObjectId id = d.Add(leader);
  const AcDbObjectId style = DimStyle(d, styled ? L"Callout" : L"Standard");
  d.Edit<AcDbLeader>(id, [&](AcDbLeader& l) {
    l.setDimensionStyle(style);
    if (!styled) return;
    l.setToSplineLeader();
    l.disableArrowHead();
    // Overrides are passed as text and belong to this leader alone, so "Callout" itself keeps its
    // values. The saved file is expected to hold them as dstyle:41=3 and dstyle:147=1.25.
    SetLeaderDimOverride(&l, L"DIMASZ", "3");
    SetLeaderDimOverride(&l, L"DIMGAP", "1.25");
  });
  return id;
}

// Finds the style or creates it, so source and target builders may ask for the same name
// repeatedly. A drawing without a multileader style dictionary gets one first, under the name in
// the named objects dictionary where such styles are kept.
AcDbObjectId MLeaderStyle(TestDrawing& d, const wchar_t* name) {
  if (const AcDbObjectId id = FindMLeaderStyleId(&d.database, name); !id.isNull()) return id;
  AcDbObjectId dictionaryId = d.database.mleaderStyleDictionaryId();
  if (dictionaryId.isNull()) {
    AcDbDictionary* named = nullptr;
    EXPECT_EQ(d.database.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
    auto* styles = new AcDbDictionary();
    // setAt also writes the new dictionary's id into dictionaryId, so the open below works the
    // same whether the dictionary was already there or has just been made.
    EXPECT_EQ(named->setAt(L"ACAD_MLEADERSTYLE", styles, dictionaryId), Acad::eOk);
    styles->close();
    named->close();
  }
  AcDbDictionary* styles = nullptr;
  EXPECT_EQ(acdbOpenObject(styles, dictionaryId, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbMLeaderStyle();
  AcDbObjectId id;
  EXPECT_EQ(styles->setAt(name, style, id), Acad::eOk);
  style->close();
  styles->close();
  return id;
}

// A multileader in Standard; `styled` gives it "Callout" and a value other than the default for
// every property a multileader feature checks.
AcDbObjectId MLeader(TestDrawing& d, bool styled) {
  const AcDbObjectId id = d.Add(new AcDbMLeader());
  const AcDbObjectId style = MLeaderStyle(d, styled ? L"Callout" : L"Standard");
  const AcDbObjectId textStyle = AcadGfxGetTextStyleId(L"Standard", &d.database);
  // Takes the first "_Dot" arrow block if the drawing has one and adds an empty block of that name
  // if not. The plain form does this too, although only the styled form uses the id.
  AcDbObjectId dot = AcadGfxGetArrowIds({L"_Dot"}, &d.database).empty() ? drawingfixture::AddBlock(d.database, L"_Dot")
                                                                          : AcadGfxGetArrowIds({L"_Dot"}, &d.database).front();
  d.Edit<AcDbMLeader>(id, [&](AcDbMLeader& m) {
    m.setMLeaderStyle(style);
    m.setTextStyleId(textStyle);
    if (!styled) return;
    m.setLeaderLineType(2);
    AcCmColor green;
    green.setColorIndex(3);
    m.setLeaderLineColor(green);
    m.setLeaderLineWeight(AcDb::kLnWt050);
    m.setArrowSymbolId(dot);
    m.setArrowSize(4);
    m.setEnableDogleg(false);
    m.setDoglegLength(0, 2.5);
    // mtext() hands over a copy that the caller owns, hence the unique_ptr. Changes to the copy
    // reach the multileader only through setMText below.
    std::unique_ptr<AcDbMText> text(m.mtext());
    text->setContents(L"callout");
    text->setRotation(kPi / 6);
    text->setWidth(20);
    text->setLineSpacingFactor(1.5);
    text->setLineSpacingStyle(2);
    text->setBackgroundFill(true);
    text->setFlowDirection(AcDbMText::kTtoB);
    m.setMText(text.get());
    m.setTextHeight(3.5);
    // The two sides get different values, 3 on the left and 6 on the right, so an apply that
    // swapped or merged them would show in the saved file.
    m.setTextAttachmentType(3, AcDbMLeader::kLeftLeader);
    m.setTextAttachmentType(6, AcDbMLeader::kRightLeader);
    m.setTextAlignmentType(2);
    m.setEnableFrameText(true);
    m.setLandingGap(1.25);
  });
  return id;
}

// The three points make two segments with a corner at (20, 0). Both forms use Standard, so only
// justification and scale differ and the multiline can be changed in place; another style would
// cause it to be replaced.
AcDbObjectId Mline(TestDrawing& d, int justification, double scale) {
  auto* mline = new AcDbMline();
  mline->setStyle(GetMlineStyleId(L"Standard", &d.database));
  mline->setJustification(justification);
  mline->setScale(scale);
  mline->appendSeg(AcGePoint3d(0, 0, 0));
  mline->appendSeg(AcGePoint3d(20, 0, 0));
  mline->appendSeg(AcGePoint3d(20, 10, 0));
  return d.Add(mline);
}

// A horizontal dimension from (0,0) to (10,0) with its picture block, as the host's DIMLINEAR
// makes it, so other readers keep it.
AcDbObjectId Dimension(TestDrawing& d, bool styled) {
  // first and second are the measured points; a and b are the ends of the dimension line, 5 units
  // above them.
  const AcGePoint3d first(0, 0, 0), second(10, 0, 0), a(0, 5, 0), b(10, 5, 0);
  auto* dimension = new AcDbRotatedDimension();
  dimension->setXLine1Point(first);
  dimension->setXLine2Point(second);
  dimension->setDimLinePoint(b);
  dimension->setTextPosition(AcGePoint3d(5, 5, 0));
  dimension->setDimensionStyle(d.database.dimstyle());
  // The measurement is given outright and matches both the distance from (0,0) to (10,0) and the
  // "10" drawn in the picture block. The font case later expects exactly this text inside its font
  // code.
  dimension->nwSetMeasurement(10);
  dimension->nwSetDimensionBlock(nw::cad::makeLinearDimensionBlock(d.database, d.database.dimstyle(), first, second, a, b, L"10"));
  const AcDbObjectId id = d.Add(dimension);
  if (styled)
    d.Edit<AcDbDimension>(id, [](AcDbDimension& dim) {
      // Each override matches one check that the dimension case turns on and one saved value:
      // DIMEXO is dstyle:42, DIMGAP 147, DIMTAD 77 and DIMCLRE 177.
      dim.nwSetOverride(L"DIMEXO", "0.7");
      dim.nwSetOverride(L"DIMGAP", "1.5");
      dim.nwSetOverride(L"DIMTAD", "1");
      dim.nwSetOverride(L"DIMCLRE", "2");
    });
  return id;
}

// With notes set this adds the "Notes" style, so it can be asked for only once per drawing.
// Without it the text gets a null style id, which reads back as Standard.
AcDbObjectId Text(TestDrawing& d, bool notes, double height) {
  return d.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"note", notes ? AddNotesStyle(d) : AcDbObjectId::kNull, height));
}

// With notes set, "Notes" must already exist, so the text case has to run before the multiline
// text case in the shared drawing. A null id leaves the style alone.
AcDbObjectId MText(TestDrawing& d, bool notes, double height, double lineSpacingFactor = 1.0) {
  auto* mtext = new AcDbMText();
  mtext->setContents(L"two words");
  const AcDbObjectId id = d.Add(mtext);
  const AcDbObjectId style = notes ? AcadGfxGetTextStyleId(L"Notes", &d.database) : AcDbObjectId::kNull;
  d.Edit<AcDbMText>(id, [&](AcDbMText& m) {
    if (!style.isNull()) m.setTextStyle(style);
    m.setTextHeight(height);
    m.setLineSpacingFactor(lineSpacingFactor);
  });
  return id;
}

AcDbObjectId Solid(TestDrawing& d, const wchar_t* layer, int colour) {
  // A solid's third and fourth corners run in the same direction as its first and second. This
  // order therefore gives a unit square, while going round the outline would give a bow tie.
  auto* solid = new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0));
  solid->setLayer(layer);
  solid->setColorIndex(static_cast<Adesk::UInt16>(colour));
  return d.Add(solid);
}

// One row of the round-trip table. Source and target are functions instead of ids because their
// entities can be built only once the test's drawing exists.
struct ApplyCase {
  const char* name;
  std::function<AcDbObjectId(TestDrawing&)> source;  // the entity the feature is made from
  std::function<AcDbObjectId(TestDrawing&)> target;  // the entity the feature is applied to
  // Adjusts the feature after it is read from the source, to turn on further checks or change
  // values; left empty when the feature is used as read.
  std::function<void(FeatureSymbology&)> moreChecks;
  // The failure bits that ApplyToEntity should return, 0 when nothing failed.
  int mask;
  std::vector<std::string> dxf;  // the target's values as ezdxf reads them from the saved drawing
};

// Read → apply → read gives the feature's symbology for each element class, and the saved
// drawing holds the values for an independent reader.
TEST(SymbologyApply, ReadApplyReadForEveryClass) {
  // The rows share one drawing and run in order, so styles and blocks made by one row are there
  // for the next. Apart from the font row, source and target differ in the values listed for the
  // file, so an apply that wrote nothing would fail.
  const ApplyCase cases[] = {
      {"line work", [](TestDrawing& d) { return Line(d, L"WALLS", 3, AcDb::kLnWt035, 2.0); },
       [](TestDrawing& d) { return Line(d, L"0", 1, AcDb::kLnWt013, 1.0); }, {}, 0,
       {"layer=WALLS", "color=3", "lineweight=35", "ltscale=2"}},
      {"text", [](TestDrawing& d) { return Text(d, true, 3.5); }, [](TestDrawing& d) { return Text(d, false, 2.5); }, {},
       0, {"style=Notes", "height=3.5"}},
      {"multiline text", [](TestDrawing& d) { return MText(d, true, 3.5, 1.5); },
       [](TestDrawing& d) { return MText(d, false, 2.5); }, {}, 0,
       {"style=Notes", "char_height=3.5", "line_spacing_factor=1.5"}},
      {"block", [](TestDrawing& d) { return Reference(d, 2.0, 30, L"WALLS"); },
       [](TestDrawing& d) { return Reference(d, 1.0, 0, L"0"); },
       [](FeatureSymbology& f) {
         // The target starts at scale 1 and rotation 0, so the 2 and 30 expected in the file can
         // come only from the feature.
         f.Check(bCheckCellScale) = 1;
         f.Check(bCheckCellAngle) = 1;
       },
       0, {"layer=WALLS", "xscale=2", "rotation=30"}},
      {"mirrored block stays mirrored", [](TestDrawing& d) { return Reference(d, 2.0, 0, L"0"); },
       [](TestDrawing& d) { return Reference(d, -1.0, 0, L"0"); }, [](FeatureSymbology& f) { f.Check(bCheckCellScale) = 1; },
       0, {"xscale=-2", "yscale=2"}},
      {"block scaled on each axis its own", [](TestDrawing& d) { return Reference(d, AcGeScale3d(2, 3, 4), 0, L"0"); },
       [](TestDrawing& d) { return Reference(d, 1.0, 0, L"0"); }, [](FeatureSymbology& f) { f.Check(bCheckCellScale) = 1; },
       0, {"xscale=2", "yscale=3", "zscale=4"}},
      {"dimension", [](TestDrawing& d) { return Dimension(d, true); }, [](TestDrawing& d) { return Dimension(d, false); },
       [](FeatureSymbology& f) {
         f.Check(bCheckExtOffset) = 1;
         f.Check(bCheckDimTextMargin) = 1;
         f.Check(bCheckDimTextOrientation) = 1;
         f.Check(bCheckExtColour) = 1;
       },
       0, {"dstyle:42=0.7", "dstyle:147=1.5", "dstyle:77=1", "dstyle:177=2"}},
      {"dimension font wraps the drawn text", [](TestDrawing& d) { return Dimension(d, false); },
       [](TestDrawing& d) { return Dimension(d, false); },
       [](FeatureSymbology& f) {
         // Source and target are the same here, and the whole change is this font name put into
         // the feature. The font goes into the dimension's text as a formatting code, so "10"
         // becomes {\fromans.shx;10} and no dimension style has to change.
         f.Check(bCheckDimFont) = 1;
         SetText(f.rec.elm.dim.data.text.cFontNameA, L"romans.shx");
       },
       0, {"text={\\fromans.shx;10}"}},
      {"leader", [](TestDrawing& d) { return Leader(d, true); }, [](TestDrawing& d) { return Leader(d, false); }, {},
       0, {"dimstyle=Callout", "path_type=1", "has_arrowhead=0", "dstyle:41=3", "dstyle:147=1.25"}},
      {"multileader", [](TestDrawing& d) { return MLeader(d, true); }, [](TestDrawing& d) { return MLeader(d, false); },
       {}, 0,
       {"leader_type=2", "leader_lineweight=50", "arrow_head_size=4", "has_dogleg=0", "text_left_attachment_type=3",
        "text_right_attachment_type=6", "text_alignment_type=2", "has_text_frame=1", "@context.char_height=3.5",
        "@context.landing_gap_size=1.25", "@context.mtext.width=20", "@context.mtext.line_spacing_factor=1.5",
        "@context.mtext.flow_direction=3", "@context.leaders.0.dogleg_length=2.5"}},
      {"multiline", [](TestDrawing& d) { return Mline(d, 2, 3.0); }, [](TestDrawing& d) { return Mline(d, 0, 1.0); },
       [](FeatureSymbology& f) { f.Check(bCheckMlineJustification) = 1; }, 0, {"justification=2", "scale_factor=3"}},
      {"hatch", [](TestDrawing& d) { return Hatch(d, L"ANSI31", 2.0, 45); },
       [](TestDrawing& d) { return Hatch(d, L"ANSI37", 1.0, 0); }, {}, 0,
       {"pattern_name=ANSI31", "pattern_type=1", "pattern_scale=2", "pattern_angle=45"}},
      {"user-defined hatch", [](TestDrawing& d) { return UserHatch(d, 3.0, true); },
       [](TestDrawing& d) { return Hatch(d, L"ANSI37", 1.0, 0); }, {}, 0,
       {"pattern_name=_USER", "pattern_type=0", "pattern_double=1", "pattern_scale=3"}},
      {"solid", [](TestDrawing& d) { return Solid(d, L"WALLS", 5); }, [](TestDrawing& d) { return Solid(d, L"0", 1); }, {},
       0, {"layer=WALLS", "color=5"}},
  };

  TestDrawing drawing;
  drawingfixture::AddLayer(drawing.database, L"WALLS");
  // Passed to both the apply and the comparison, together with a factor of 1, so that no drawing
  // scale alters the values in either step.
  const DrawingScaleFacts noDrawingScale;
  std::vector<std::string> dxfChecks;
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureSymbology feature = FeatureOf(drawing.Read(c.source(drawing)));
    // Calling an empty std::function throws, so rows without further checks must be passed over.
    if (c.moreChecks) c.moreChecks(feature);
    const AcDbObjectId target = c.target(drawing);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, target, AcDb::kForWrite), Acad::eOk);
    Symbology element;
    // The entity is open for write when handed over, and nothing closes it here before the target
    // is read again below.
    EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 1.0, &GlobalCommands, &noDrawingScale, &drawing.database), c.mask);
    CString differences;
    // The target is read afresh, so the comparison sees what the entity now holds and not what
    // element kept. A result of 1 means that it matches; otherwise differences says where it does
    // not.
    EXPECT_EQ(drawing.Read(target).CompareWithFeature(&feature, 1.0, nullptr, &differences, 0, 0, &noDrawingScale, 0), 1)
        << std::string(CStringA(differences));
    // Handles are hexadecimal digits, so copying them character by character to a narrow string
    // loses nothing. Each check reads like "2A:color=3", which lets the script find the entity in
    // the file after all rows have been saved together.
    const std::wstring handle = target.handle().text();
    for (const std::string& value : c.dxf) dxfChecks.push_back(std::string(handle.begin(), handle.end()) + ":" + value);
  }
  nwtest::TempDir dir;
  const auto file = dir / "applied.dxf";
  ASSERT_EQ(drawing.database.saveAs(file.wstring().c_str()), Acad::eOk);
  // The audit comes first, so a damaged file is reported as such and not only as a list of missing
  // values.
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  std::vector<std::string> args{file.string()};
  args.insert(args.end(), dxfChecks.begin(), dxfChecks.end());
  const auto values = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/symbology/dxf_entity_values.py", args);
  EXPECT_EQ(values.exitCode, 0) << values.out << values.err;
}

// The linetype scale of line work follows the drawing scale unless the feature's own scale is
// kept as it is; a command feature writes only the common properties, so no linetype scale.
TEST(SymbologyApply, LinetypeScaleAndTheDrawingScale) {
  // With a drawing scale of 50 and a feature scale of 2, the rows give 50 when the feature's scale
  // is not checked, 2 * 50 = 100 when it is, and 2 when it is kept as it is. The command row stays
  // at 1, the value the line was made with.
  struct Case {
    int elementClass;
    bool checkScale;
    int applyDrawingScaleToUDL;
    double expected;
  } const cases[] = {{FEATURETYPE_LINEAR, false, 0, 50.0},
                     {FEATURETYPE_LINEAR, true, 0, 100.0},
                     {FEATURETYPE_LINEAR, true, 1, 2.0},
                     {FEATURETYPE_COMMAND, true, 0, 1.0}};
  TestDrawing drawing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // A new line for each row, so no row starts from the scale that the one before it wrote.
    const AcDbObjectId line = Line(drawing, L"0", 1, AcDb::kLnWt013, 1.0);
    FeatureSymbology feature = FeatureOf(drawing.Read(line));
    feature.iElementClass = c.elementClass;
    feature.Check(bCheckLineStyleScale) = c.checkScale ? 1 : 0;
    feature.rec.elm.props.dUDLScale = 2.0;
    feature.rec.elm.props.iApplyDrawingScaleToUDL = c.applyDrawingScaleToUDL;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
    Symbology element;
    EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 50.0, nullptr, nullptr, &drawing.database), 0);
    EXPECT_DOUBLE_EQ(drawing.Read(line).record.elm.props.dUDLScale, c.expected);
  }
}

// Giving one single-line text a font leaves the other texts of its style as they were.
TEST(SymbologyApply, TextFontDoesNotRestyleOtherTexts) {
  TestDrawing drawing;
  // Both texts have a null style id and so share Standard, which makes a change to that style
  // visible in the second text.
  const AcDbObjectId first = drawing.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"a", AcDbObjectId::kNull, 2.5));
  const AcDbObjectId second = drawing.Add(new AcDbText(AcGePoint3d(0, 5, 0), L"b", AcDbObjectId::kNull, 2.5));
  const CString standardFont = AcadGfxGetTextStyleFontFile(AcadGfxGetTextStyleId(L"Standard", &drawing.database));
  FeatureSymbology feature = FeatureOf(drawing.Read(first));
  // Only the font changes; the feature still names Standard as its style. The apply has to settle
  // this by giving the text a style of its own, named "Standard - DejaVu Sans" after both.
  SetText(feature.rec.elm.text.cFontNameA, L"DejaVu Sans");
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, first, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database), 0);
  const Symbology firstRead = drawing.Read(first);
  const Symbology secondRead = drawing.Read(second);
  EXPECT_EQ(TextOf(firstRead.record.elm.text.cFontNameA), L"DejaVu Sans");
  EXPECT_EQ(TextOf(firstRead.record.elm.text.cTextStyleNameA), L"Standard - DejaVu Sans");
  EXPECT_EQ(TextOf(secondRead.record.elm.text.cTextStyleNameA), L"Standard");
  // Standard's own font file must be the one noted before the apply; comparing style names alone
  // would miss a font changed inside the shared style.
  EXPECT_EQ(AcadGfxGetTextStyleFontFile(AcadGfxGetTextStyleId(L"Standard", &drawing.database)), standardFont);
}

// A missing text style in an unattended run is reported on the command line, not in a box
// (no UI driver is installed: a box would throw).
TEST(SymbologyApply, UnattendedRunsShowNoBox) {
  TestDrawing drawing;
  const AcDbObjectId text = drawing.Add(new AcDbText(AcGePoint3d(0, 0, 0), L"a", AcDbObjectId::kNull, 2.5));
  FeatureSymbology feature = FeatureOf(drawing.Read(text));
  SetText(feature.rec.elm.text.cTextStyleNameA, L"Missing");
  // The environment is shared by all tests in the program, so the flag is cleared again right
  // after the apply.
  GetSymbologyEnvironment().unattendedDrafting = true;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, text, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  EXPECT_NO_THROW(element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database));
  GetSymbologyEnvironment().unattendedDrafting = false;
  // The style that could not be found leaves the text in the one it had.
  EXPECT_EQ(std::wstring(TextOf(drawing.Read(text).record.elm.text.cTextStyleNameA)), L"Standard");
}

// A leader type outside the four kinds leaves path and arrowhead alone; a multileader style the
// drawing lacks is reported while the other values are still written.
TEST(SymbologyApply, LeaderKindsAndMissingStyles) {
  TestDrawing drawing;
  // The target is splined and has no arrowhead, while the feature comes from a straight leader
  // with one. Any write of path or arrowhead would therefore change the type read back below.
  const AcDbObjectId leader = Leader(drawing, true);
  FeatureSymbology leaderFeature = FeatureOf(drawing.Read(Leader(drawing, false)));
  leaderFeature.rec.elm.leader.iType = 4;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, leader, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  EXPECT_EQ(element.ApplyToEntity(&leaderFeature, &entity, 1.0, nullptr, nullptr, &drawing.database), 0);
  EXPECT_EQ(drawing.Read(leader).record.elm.leader.iType, 1);  // still splined, no arrowhead

  const AcDbObjectId mleader = MLeader(drawing, false);
  FeatureSymbology mleaderFeature = FeatureOf(drawing.Read(MLeader(drawing, true)));
  SetText(mleaderFeature.rec.elm.mleader.cStyleNameA, L"Missing");
  ASSERT_EQ(acdbOpenAcDbEntity(entity, mleader, AcDb::kForWrite), Acad::eOk);
  // The result must equal this one bit, so the missing style is the only failure reported. The
  // arrow size of 4 read below comes from the styled source and shows that the apply went on after
  // the failure.
  EXPECT_EQ(element.ApplyToEntity(&mleaderFeature, &entity, 1.0, nullptr, nullptr, &drawing.database), kApplyMLeaderFailed);
  const Symbology read = drawing.Read(mleader);
  EXPECT_EQ(TextOf(read.record.elm.mleader.cStyleNameA), L"Standard");
  EXPECT_EQ(read.record.elm.mleader.dArrowSize, 4.0);
}

// A multiline given another style is drawn anew in it where the old one was drawn; the
// caller's pointer then names the new one, and the old one is gone.
TEST(SymbologyApply, MultilineStyleReplacesTheMultiline) {
  nwtest::TempDir dir;
  const auto source = dir / "styles.dxf";
  const auto made = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/symbology/mline_styles_drawing.py", {source.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  // The first argument leaves the database without default contents, as readDwgFile needs an empty
  // one to fill.
  AcDbDatabase database(false, true);
  ASSERT_EQ(database.readDwgFile(source.wstring().c_str()), Acad::eOk);
  AcDbDatabase* previous = acdbHostApplicationServices()->workingDatabase();
  // The previous working database is kept and put back after the apply. Otherwise the host would
  // still point at this local database once the test has ended.
  acdbHostApplicationServices()->setWorkingDatabase(&database);
  AcDbObjectId old;
  {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, database.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : space->nwEntityIds())
      if (std::wstring(id.objectClassName()) == L"AcDbMline") old = id;
    space->close();
  }
  ASSERT_FALSE(old.isNull());
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, old, AcDb::kForRead), Acad::eOk);
  Symbology element;
  // The multiline is read while open for read and closed again, since it has to be opened for
  // write for the apply.
  element.ReadFromEntity(entity, &database);
  entity->close();
  FeatureSymbology feature = symbologytest::FeatureOf(element);
  // Given in lower case, while the saved multiline is expected to name DOUBLE, so the style must
  // be found whatever the case of the letters.
  SetText(feature.rec.elm.linear.cMlineStyleNameA, L"double");

  ASSERT_EQ(acdbOpenAcDbEntity(entity, old, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &database), 0);
  // entity was passed by address, and the apply has pointed it at the new multiline. This is how a
  // caller learns the new id, since the old one is erased.
  const AcDbObjectId replacement = entity->objectId();
  EXPECT_NE(replacement, old);
  EXPECT_TRUE(old.isErased());
  acdbHostApplicationServices()->setWorkingDatabase(previous);

  const auto saved = dir / "restyled.dxf";
  ASSERT_EQ(database.saveAs(saved.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(saved);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  const std::wstring handle = replacement.handle().text();
  const std::string h(handle.begin(), handle.end());
  // Apart from the style name, these values must survive the replacement: layer, colour, linetype
  // scale, justification, scale and the position of the third vertex.
  const auto values = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/symbology/dxf_entity_values.py",
                                        {saved.string(), h + ":style_name=DOUBLE", h + ":layer=WALLS", h + ":color=3",
                                         h + ":ltscale=2", h + ":justification=1", h + ":scale_factor=4", h + ":flags=3",
                                         h + ":@vertices.2.location.y=10"});
  EXPECT_EQ(values.exitCode, 0) << values.out << values.err;
  // An entity simply added to the space would come last, as LINE CIRCLE MLINE. The expected order
  // shows that the new multiline took the old one's place between the other two.
  const auto order = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/symbology/draw_order.py", {saved.string()});
  EXPECT_EQ(order.out, "LINE MLINE CIRCLE\n") << order.err;
}

// After a block apply the reference's attributes follow its new rotation and scale.
TEST(SymbologyApply, BlockAttributesFollowTheReference) {
  TestDrawing drawing;
  const AcDbObjectId block = drawingfixture::AddBlock(drawing.database, L"TAGGED");
  // The definition lies 2 units along X from the block's origin with a height of 1, so rotation
  // and scale each leave their own mark on the attribute.
  drawingfixture::Append(block, drawingfixture::NewAttributeDefinition(L"NO", AcGePoint3d(2, 0, 0), 1.0));
  const AcDbObjectId reference = drawingfixture::AddReference(drawing.database, block, AcGePoint3d(10, 10, 0), {{L"NO", L"7"}});
  FeatureSymbology feature = FeatureOf(drawing.Read(reference));
  feature.Check(bCheckCellScale) = 1;
  feature.Check(bCheckCellAngle) = 1;
  feature.rec.elm.cell.dCellScaleX = feature.rec.elm.cell.dCellScaleY = feature.rec.elm.cell.dCellScaleZ = 2;
  // Features hold angles in degrees, whereas the attribute's rotation below is in radians.
  feature.rec.elm.cell.dCellAngle = 90;
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, reference, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  EXPECT_EQ(element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database), 0);
  AcDbBlockReference* applied = nullptr;
  ASSERT_EQ(acdbOpenObject(applied, reference, AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> attributes = applied->nwAttributeIds();
  applied->close();
  ASSERT_EQ(attributes.size(), 1u);
  AcDbAttribute* attribute = nullptr;
  ASSERT_EQ(acdbOpenObject(attribute, attributes.front(), AcDb::kForRead), Acad::eOk);
  // The offset (2, 0) scaled by 2 is (4, 0), and turned by 90 degrees it is (0, 4). Added to the
  // insertion point (10, 10) this gives (10, 14), and the height of 1 becomes 2.
  EXPECT_NEAR(attribute->position().x, 10, 1e-9);
  EXPECT_NEAR(attribute->position().y, 14, 1e-9);
  EXPECT_NEAR(attribute->rotation(), kPi / 2, 1e-9);
  EXPECT_NEAR(attribute->height(), 2, 1e-9);
  attribute->close();
}

// A feature that checks the block definition, with a library that cannot be read: nothing can
// show the drawing's definition to be the library's, so the change fails and the block's other
// references keep their scale (a replaced definition would have reset them).
TEST(SymbologyApply, ACheckedDefinitionALibraryCannotGiveFailsAndLeavesTheOtherReferences) {
  nwtest::TempDir dir;
  const auto library = dir / "Broken.dxf";
  nwtest::writeText(library, "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n");
  TestDrawing drawing;
  const AcDbObjectId reference = Reference(drawing, 3, 0, L"0");
  // A second reference to the same block B1, which the feature is never applied to. Its scale of 3
  // shows whether the definition was replaced behind it.
  const AcDbObjectId other = Reference(drawing, 3, 0, L"0");
  FeatureSymbology feature = FeatureOf(drawing.Read(reference));
  feature.Check(bAttachLibrary) = 1;
  feature.Check(bCheckCellName) = 1;
  feature.Check(iCheckCellDefinition) = 1;
  SetText(feature.rec.elm.cell.cCellNameA, L"B1");
  SetText(feature.rec.elm.cell.cCellLibNameA, library.wstring().c_str());
  SymbologyEnvironment& environment = GetSymbologyEnvironment();
  const auto equal = environment.blockEqualsLibrary;
  // Makes the drawing's block count as different from the library's, so the apply cannot pass by
  // finding them equal and has to turn to the unreadable file.
  environment.blockEqualsLibrary = [](const CString&, const CString&) { return false; };
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, reference, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  // The result is kept and checked only after the entity is closed and the environment's own
  // comparison is back in place.
  const int failed = element.ApplyToEntity(&feature, &entity, 1.0, nullptr, nullptr, &drawing.database);
  entity->close();
  environment.blockEqualsLibrary = equal;
  // Only this bit is tested, so other failures may be reported along with it.
  EXPECT_EQ(failed & kApplyBlockCopyFailed, kApplyBlockCopyFailed);
  AcDbBlockReference* kept = nullptr;
  ASSERT_EQ(acdbOpenObject(kept, other, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(kept->scaleFactors().sx, 3);
  kept->close();
}

// A null feature and a null entity both return 0, the same as a full success, so the result alone
// does not tell a caller that anything was written.
TEST(SymbologyApply, NothingHappensWithoutFeatureOrEntity) {
  TestDrawing drawing;
  const AcDbObjectId line = Line(drawing, L"0", 1, AcDb::kLnWt013, 1.0);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForWrite), Acad::eOk);
  Symbology element;
  // Set beforehand to show that the apply clears it even when it has nothing to do, so a flag from
  // an earlier apply cannot linger in a reused element.
  element.replaced = 1;
  EXPECT_EQ(element.ApplyToEntity(nullptr, &entity, 1.0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(element.replaced, 0);
  EXPECT_TRUE(entity->isWriteEnabled());  // still open: the caller closes it
  entity->close();
  AcDbEntity* none = nullptr;
  FeatureSymbology feature;
  EXPECT_EQ(element.ApplyToEntity(&feature, &none, 1.0, nullptr, nullptr, nullptr), 0);
}

}  // namespace

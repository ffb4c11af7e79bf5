/*
 * Checks Symbology::CompareWithFeature against real entities. Small builders put a line, text,
 * block reference, dimension, leader or hatch into a TestDrawing, and the drawing reads the entity
 * back as a Symbology. FeatureOf turns that reading into a feature, a case changes something in
 * it, and the answer and the worded differences are compared with fixed expectations. The table
 * test swaps callbacks into the shared symbology environment and has to put a default one back
 * when it ends. A second test makes sure that a comparison does not write to the feature.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "autocad/symbology/entityannotation.h"
#include "autocad/symbology/symbology.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"

namespace {

using symbologytest::FeatureOf;
using symbologytest::TestDrawing;

AcDbObjectId AddLine(TestDrawing& drawing, int colour, AcDb::LineWeight weight, double linetypeScale) {
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  line->setColorIndex(static_cast<Adesk::UInt16>(colour));
  line->setLineWeight(weight);
  line->setLinetypeScale(linetypeScale);
  return drawing.Add(line);
}

// The linetype scale of 2.0 gives the case "linestyle scale ignored for text" a real difference to
// ignore, since its feature expects 1.0. The annotative flag is set through the id, once the text
// belongs to the drawing.
AcDbObjectId AddText(TestDrawing& drawing, double height, bool annotative) {
  auto* text = new AcDbText(AcGePoint3d(0, 0, 0), L"note", AcDbObjectId::kNull, height);
  text->setLinetypeScale(2.0);
  const AcDbObjectId id = drawing.Add(text);
  if (annotative) drawing.Edit<AcDbText>(id, [](AcDbText& t) { EXPECT_EQ(AcadGfxSetAnnotative(&t, true), 0); });
  return id;
}

void SetCheck(FeatureSymbology& f, int slot) { f.Check(slot) = 1; }

// Creates the block on first use and finds it by name afterwards, so several references in one
// drawing share one definition. Plain and external blocks have separate names, B and XB, because
// the external flag sits on the block record and would affect every reference to it.
AcDbObjectId AddReference(TestDrawing& drawing, const AcGeScale3d& scale, bool xref) {
  AcDbObjectId block;
  AcDbBlockTable* table = nullptr;
  EXPECT_EQ(drawing.database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
  const bool exists = table->getAt(xref ? L"XB" : L"B", block) == Acad::eOk;
  // Adding a block needs the table open for writing, which ObjectARX refuses while it is still
  // open for reading, so it is closed first.
  table->close();
  if (!exists) {
    block = drawingfixture::AddBlock(drawing.database, xref ? L"XB" : L"B");
    if (xref) {
      AcDbBlockTableRecord* record = nullptr;
      EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
      record->nwSetIsFromExternalReference(true);
      record->close();
    }
  }
  const AcDbObjectId id = drawingfixture::AddReference(drawing.database, block, AcGePoint3d(0, 0, 0));
  drawing.Edit<AcDbBlockReference>(id, [&](AcDbBlockReference& r) { r.setScaleFactors(scale); });
  return id;
}

AcDbObjectId AddReference(TestDrawing& drawing, double scale, bool xref) {
  return AddReference(drawing, AcGeScale3d(scale, scale, scale), xref);
}

// Sets the expected scale of each axis and switches the scale check on. How the drawing scale
// enters is left to iApplyDrawingScale, which a case sets itself.
void SetBlockScale(FeatureSymbology& f, double x, double y, double z) {
  f.rec.elm.cell.dCellScaleX = x;
  f.rec.elm.cell.dCellScaleY = y;
  f.rec.elm.cell.dCellScaleZ = z;
  SetCheck(f, bCheckCellScale);
}

AcDbObjectId AddDimension(TestDrawing& drawing) {
  const AcDbObjectId id = drawing.Add(new AcDbRotatedDimension());
  // The override is negative on purpose: the extension offset case builds its feature from this
  // reading and expects the two negative values to match.
  drawing.Edit<AcDbDimension>(id, [](AcDbDimension& d) { d.nwSetOverride(L"DIMEXO", "-0.5"); });
  return id;
}

AcDbObjectId AddLeader(TestDrawing& drawing) {
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(5, 5, 0));
  return drawing.Add(leader);
}

AcDbObjectId AddHatch(TestDrawing& drawing) {
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
  return drawing.Add(hatch);
}

struct CompareCase {
  const char* name;
  std::function<AcDbObjectId(TestDrawing&)> element;
  std::function<void(FeatureSymbology&)> feature;  // empty: no feature at all
  int expected;
  // Compared as a whole string, so wording, number format, order and separators all count.
  const wchar_t* differences;
  int useRanges = 0;
  double scale = 1.0;
  DrawingScaleFacts state = {};
};

// The comparison's own table of cases, each on an entity of a test drawing and a feature made
// from the entity's symbology with one thing changed.
TEST(SymbologyCompare, TableOfCases) {
  const auto line = [](TestDrawing& d) { return AddLine(d, 1, AcDb::kLnWt013, 1.0); };
  const auto block = [](TestDrawing& d) { return AddReference(d, 1.0, false); };
  const auto stretched = [](TestDrawing& d) { return AddReference(d, AcGeScale3d(1.0, 2.0, 3.0), false); };
  const auto mleader = [](TestDrawing& d) { return d.Add(new AcDbMLeader()); };
  // Used by the text height case: a height of 2.6 against 2.5, with a plain text in a drawing that
  // follows the annotation scale, has to give both messages in one string.
  DrawingScaleFacts following;
  following.followAnnotationScale = true;
  // The loop adds two characters at a time, 125 times, and the last entry brings the text to 253
  // characters. The colour 200 stands only at the very end, so a reader that stopped at 149
  // characters would miss it.
  CString longRange;
  while (longRange.GetLength() < 250) longRange += L"1,";
  longRange += L"200";

  const CompareCase cases[] = {
      {"no feature", line, {}, 0, L""},
      {"command feature", line, [](FeatureSymbology& f) { f.iElementClass = FEATURETYPE_COMMAND; }, 0, L""},
      {"separator feature", line, [](FeatureSymbology& f) { f.iElementClass = FEATURETYPE_SEPARATOR; }, 0, L""},
      {"type not accepted: no other check runs", AddDimension,
       [](FeatureSymbology& f) {
         // The switch for an accepted type sits at bMatchType plus the type number, here 33 for
         // the dimension. The colour is made wrong as well, and its absence from the expected text
         // shows that the comparison stopped at the type.
         f.checks[bMatchType + 33] = 0;
         f.rec.iColour = 5;
       },
       0, L"Unsupported element (type 33)"},
      {"class All accepts every type", line,
       [](FeatureSymbology& f) {
         // Type 3 is switched off just as 33 is in the case above, yet class All lets the line
         // through.
         f.iElementClass = FEATURETYPE_ALL;
         f.checks[bMatchType + 3] = 0;
       },
       1, L""},
      {"colour range allowed", line,
       [](FeatureSymbology& f) {
         // The line has colour 1 and the feature wants 3, so only the range 1-5 can make it
         // conform. The final 1 of the row turns ranges on.
         f.rec.iColour = 3;
         SetText(f.cColourRangeA, L"1-5");
         SetCheck(f, bRangeColour);
       },
       1, L"", 1},
      {"colour range not allowed", line,
       [](FeatureSymbology& f) {
         // Same feature as before but with ranges off: the range text is then ignored and the
         // message names the wanted colour, index 3, as Green.
         f.rec.iColour = 3;
         SetText(f.cColourRangeA, L"1-5");
         SetCheck(f, bRangeColour);
       },
       0, L"color (Green)"},
      {"weight ByLayer expected", line, [](FeatureSymbology& f) { f.rec.iWeight = -1; }, 0, L"weight (ByLayer)"},
      {"weight range -2 is a negative number",
       [](TestDrawing& d) { return AddLine(d, 1, AcDb::kLnWtByBlock, 1.0); },
       [](FeatureSymbology& f) {
         // A line weight by block has the value -2. The range text must be taken as that one
         // number, not as a dash followed by 2, for the line to conform although 13 was wanted.
         f.rec.iWeight = 13;
         SetText(f.cWeightRangeA, L"-2");
         SetCheck(f, bRangeWeight);
       },
       1, L"", 1},
      {"linestyle scale counts for line work", [](TestDrawing& d) { return AddLine(d, 1, AcDb::kLnWt013, 2.0); },
       [](FeatureSymbology& f) {
         f.rec.elm.props.dUDLScale = 1.0;
         SetCheck(f, bCheckLineStyleScale);
       },
       0, L"linestyle scale (1.000000)"},
      {"linestyle scale ignored for text", [](TestDrawing& d) { return AddText(d, 2.5, false); },
       [](FeatureSymbology& f) {
         f.rec.elm.props.dUDLScale = 1.0;
         SetCheck(f, bCheckLineStyleScale);
       },
       1, L""},
      {"colour before layer", line,
       [](FeatureSymbology& f) {
         // Two differences at once fix the order of the text: colour first, then layer, joined by
         // a comma and a space.
         f.rec.iColour = 3;
         SetText(f.rec.cLevelNameA, L"WALLS");
       },
       0, L"color (Green), layer (WALLS)"},
      {"block name difference skips the library", block,
       [](FeatureSymbology& f) {
         // Both the name check and the library check are on, and the library callback would report
         // a difference too. Only the name appears, so the library is not consulted once the name
         // is wrong.
         SetText(f.rec.elm.cell.cCellNameA, L"C");
         SetCheck(f, bCheckCellName);
         SetCheck(f, bAttachLibrary);
       },
       0, L"block name (C)"},
      {"a common difference skips name and library", block,
       [](FeatureSymbology& f) {
         // The layer is compared for all kinds of entity. When it differs, the block's own checks
         // are not reached, so neither the name C nor the library shows up.
         SetText(f.rec.cLevelNameA, L"WALLS");
         SetText(f.rec.elm.cell.cCellNameA, L"C");
         SetCheck(f, bAttachLibrary);
       },
       0, L"layer (WALLS)"},
      {"library check", block, [](FeatureSymbology& f) { SetCheck(f, bAttachLibrary); }, 0,
       L"Difference in block cheksums."},
      {"external reference conforms", [](TestDrawing& d) { return AddReference(d, 1.0, true); },
       [](FeatureSymbology& f) { SetText(f.rec.cLevelNameA, L"WALLS"); }, 1, L""},
      {"block scale times the drawing scale", [](TestDrawing& d) { return AddReference(d, 2.0, false); },
       [](FeatureSymbology& f) {
         // The reference is scaled 2.0 and the feature wants 1.0; with a drawing scale of 2.0 the
         // product 1.0 x 2.0 matches.
         f.rec.elm.cell.dCellScaleX = f.rec.elm.cell.dCellScaleY = f.rec.elm.cell.dCellScaleZ = 1.0;
         f.rec.elm.cell.iApplyDrawingScale = 2;
         SetCheck(f, bCheckCellScale);
       },
       1, L"", 0, 2.0},
      {"block scale times 1", block,
       [](FeatureSymbology& f) {
         // The wanted scale stays the reference's own 1.0 while the drawing scale is 2.0. Together
         // with the case above this shows that mode 2 accepts either the plain or the multiplied
         // value.
         f.rec.elm.cell.iApplyDrawingScale = 2;
         SetCheck(f, bCheckCellScale);
       },
       1, L"", 0, 2.0},
      {"block scale neither", [](TestDrawing& d) { return AddReference(d, 3.0, false); },
       [](FeatureSymbology& f) {
         // A scale of 3.0 is neither 1.0 nor 1.0 x 2.0, so mode 2 refuses it. The message lists
         // the feature's plain scales, before any multiplication.
         f.rec.elm.cell.dCellScaleX = f.rec.elm.cell.dCellScaleY = f.rec.elm.cell.dCellScaleZ = 1.0;
         f.rec.elm.cell.iApplyDrawingScale = 2;
         SetCheck(f, bCheckCellScale);
       },
       0, L"block scale X (1.000, 1.000, 1.000)", 0, 2.0},
      // Each axis is held against its own: a reference scaled 1, 2, 3 matches only 1, 2, 3.
      {"block scale per axis", stretched, [](FeatureSymbology& f) { SetBlockScale(f, 1.0, 2.0, 3.0); }, 1, L""},
      {"block scale per axis times the drawing scale", stretched,
       [](FeatureSymbology& f) {
         // In mode 0 the wanted scales are multiplied by the drawing scale: 0.5, 1.0 and 1.5 times
         // 2.0 give 1, 2 and 3.
         SetBlockScale(f, 0.5, 1.0, 1.5);
         f.rec.elm.cell.iApplyDrawingScale = 0;
       },
       1, L"", 0, 2.0},
      {"block scale X and Y swapped", stretched, [](FeatureSymbology& f) { SetBlockScale(f, 2.0, 1.0, 3.0); }, 0,
       L"block scale X (2.000, 1.000, 3.000)"},
      {"block scale Y and Z swapped", stretched, [](FeatureSymbology& f) { SetBlockScale(f, 1.0, 3.0, 2.0); }, 0,
       L"block scale X (1.000, 3.000, 2.000)"},
      {"block scale X and Z swapped", stretched, [](FeatureSymbology& f) { SetBlockScale(f, 3.0, 2.0, 1.0); }, 0,
       L"block scale X (3.000, 2.000, 1.000)"},
      {"block size in bytes", block,
       [](FeatureSymbology& f) {
         // The limit of 1 byte is exceeded by the 2000 bytes the statistics callback reports; the
         // message gives the measured size, not the limit.
         f.rec.elm.cell.iMaxSize = 1;
         SetCheck(f, bCheckCellMaxSize);
       },
       0, L"block size(2000 bytes)"},
      {"text height while following the annotation scale", [](TestDrawing& d) { return AddText(d, 2.6, false); },
       [](FeatureSymbology& f) { f.rec.elm.text.dFontSizeY = 2.5; }, 0,
       L"text height (2.50000), Drawing scale is annotative, object is not.", 0, 1.0, following},
      {"annotative text, drawing scale not annotative", [](TestDrawing& d) { return AddText(d, 2.5, true); }, {}, 0,
       L"Object is annotative, drawing scale is not."},
      {"multileader arrow before arrow size", mleader,
       [](FeatureSymbology& f) {
         SetText(f.rec.elm.mleader.cArrowNameA, L"_DOT");
         f.rec.elm.mleader.dArrowSize = 4.0;
       },
       0, L"multileader arrow head type (_DOT), mleader arrow size (4.000000)"},
      {"multileader feature against a leader", AddLeader,
       [](FeatureSymbology& f) {
         // The feature is of type 72 but also accepts type 47. The leader is still refused, and
         // with an empty text: an answer of 0 does not guarantee a worded difference.
         f.rec.elm.iType = 72;
         f.AcceptType(47);
       },
       0, L""},
      {"hatch pattern is worded as its type", AddHatch,
       [](FeatureSymbology& f) { SetText(f.rec.elm.hatch.cPatternNameA, L"ANSI37"); }, 0, L"hatch type (ANSI37)"},
      // Mended rules.
      {"negative expected extension offset matches", AddDimension,
       [](FeatureSymbology& f) { SetCheck(f, bCheckExtOffset); }, 1, L""},
      {"attachment type named by its own values", mleader,
       [](FeatureSymbology& f) { f.rec.elm.mleader.iAttachType = 1; }, 0, L"mleader text attachment type (Vertical)"},
      {"a range text longer than 149 characters is read whole",
       [](TestDrawing& d) { return AddLine(d, 200, AcDb::kLnWt013, 1.0); },
       [&](FeatureSymbology& f) {
         f.rec.iColour = 1;
         SetText(f.cColourRangeA, longRange);
         SetCheck(f, bRangeColour);
       },
       1, L"", 1},
  };

  // This is a reference to shared state, so the callbacks set here stay in force for later tests
  // until the reset at the end. The loop uses EXPECT rather than ASSERT, so a failed case does not
  // return before that reset.
  auto& environment = GetSymbologyEnvironment();
  // The constant result 2 is what the case "library check" sees worded as a checksum difference.
  environment.findLibraryBlock = [](const CString&, const CString&, int) { return 2; };
  environment.blockStatistics = [](const CString&, int& bytes, int& elements) {
    bytes = 2000;
    elements = 3;
    return true;
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new drawing for each case keeps blocks and entities of one row from reaching the next.
    TestDrawing drawing;
    const Symbology element = drawing.Read(c.element(drawing));
    FeatureSymbology feature = FeatureOf(element);
    if (c.feature) c.feature(feature);
    // The null pointer is chosen by the name of the row. Another row without a feature function,
    // such as the annotative text, is compared with the feature exactly as FeatureOf made it.
    const FeatureSymbology* featurePointer = c.name == std::string("no feature") ? nullptr : &feature;
    // Starting from old text proves that the call replaces the string, even where nothing differs
    // and the result has to be empty.
    CString differences = L"stale";
    EXPECT_EQ(element.CompareWithFeature(featurePointer, c.scale, nullptr, &differences, c.useRanges, 0, &c.state, 0),
              c.expected);
    EXPECT_EQ(differences, c.differences);
    // Without a text to fill, the answer is the same.
    EXPECT_EQ(element.CompareWithFeature(featurePointer, c.scale, nullptr, nullptr, c.useRanges, 0, &c.state, 0),
              c.expected);
  }
  environment = SymbologyEnvironment();
}

// The line spacing check is switched on for a single-line text, which must still conform. The
// comparison also gets no scale facts here, so it has to cope with a null pointer for them.
TEST(SymbologyCompare, LeavesTheFeatureUnchanged) {
  TestDrawing drawing;
  const Symbology element = drawing.Read(AddText(drawing, 2.5, false));
  FeatureSymbology feature = FeatureOf(element);
  feature.Check(bCheckLineSpacing) = 1;
  const FeatureSymbology before = feature;
  EXPECT_EQ(element.CompareWithFeature(&feature, 1.0, nullptr, nullptr, 0, 0, nullptr, 0), 1);
  // Compares whole objects byte by byte, so a change to a field that has no check of its own would
  // show too.
  EXPECT_EQ(std::memcmp(&before, &feature, sizeof feature), 0);
}

}  // namespace

// The linetype definition text: written from patterns and read back.
#include <gtest/gtest.h>

#include "qvslib/src/ftm/linetypedefinition.h"

namespace {

// A text element on dash 1 with the file name in capitals, which the writer is expected to put out
// as "txt". No rotation is set, and the expected text accordingly has no A= field.
LinetypeElement gasText() {
  LinetypeElement gas;
  gas.dashIndex = 1;
  gas.isText = true;
  gas.text = L"GAS";
  gas.styleFile = L"TXT";
  gas.scale = 0.1;
  gas.offsetX = -0.1;
  gas.offsetY = -0.05;
  return gas;
}

// Each case is checked in both directions: pattern to text, then text to pattern and back to the
// same text. The fields are the number of dashes, the dashes at five decimals, the number of
// elements, then each element's dash index, kind (T or S), content, file and options.
TEST(LinetypeDefinition, PatternsWriteTheirTextAndReadBack) {
  // Scale and offsets keep their defaults here: the scale is still written as S=1.00000, while the
  // offsets are left out.
  LinetypeElement shape;
  shape.dashIndex = 0;
  shape.shapeNumber = 132;
  shape.styleFile = L"ltypeshp.shx";
  shape.rotation = 1.5;
  shape.absoluteRotation = true;
  shape.hasRotation = true;
  const struct {
    LinetypePattern pattern;
    const wchar_t* text;
    double length;
  } cases[] = {
      {{}, L"0,0", 0},
      {{{0.5, -0.25, 0}, {}}, L"3,0.50000,-0.25000,0.00000,0", 0.75},
      {{{0.5, -0.25}, {gasText()}}, L"2,0.50000,-0.25000,1,1,T,GAS,txt,S=0.10000,X=-0.10000,Y=-0.05000,0", 0.75},
      {{{0.2, -0.1}, {shape}}, L"2,0.20000,-0.10000,1,0,S,132,ltypeshp.shx,A=1.50000,S=1.00000,0", 0.3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatLinetypeDefinition(c.pattern), c.text);
    const LinetypePattern read = ParseLinetypeDefinition(c.text);
    EXPECT_EQ(read.dashes, c.pattern.dashes) << c.text;
    // The length adds the dashes without their sign: 0.5 and -0.25 give 0.75. For 0.2 and -0.1 the
    // sum in doubles is not exactly 0.3, hence the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(read.PatternLength(), c.length) << c.text;
    // Elements are not compared one by one; writing the parsed pattern again shows whether they
    // were read in full.
    EXPECT_EQ(FormatLinetypeDefinition(read), c.text);
  }
}

TEST(LinetypeDefinition, ReadingSkipsEmptyFieldsAndStopsAtTheEnd) {
  // The announced counts are upper limits. "2,0.5" promises two dashes and yields one, and the
  // fourth text promises three elements and yields one. An element cut off after its text still
  // counts.
  const struct {
    const wchar_t* text;
    std::size_t dashes;
    std::size_t elements;
  } cases[] = {
      {L"2,,0.5,-0.25,,0", 2, 0},
      {L"2,0.5", 1, 0},
      {L"2,0.5,-0.25,1,1,T,GAS", 2, 1},
      {L"2,0.5,-0.25,3,0,S,1,a.shx,S=1,0", 2, 1},
      {L"abc", 0, 0},
      {L"", 0, 0},
  };
  for (const auto& c : cases) {
    const LinetypePattern read = ParseLinetypeDefinition(c.text);
    EXPECT_EQ(read.dashes.size(), c.dashes) << c.text;
    EXPECT_EQ(read.elements.size(), c.elements) << c.text;
  }
  // The fields missing from the cut element keep their defaults, an empty file name and a scale of
  // 1.
  const LinetypePattern cut = ParseLinetypeDefinition(L"2,0.5,-0.25,1,1,T,GAS");
  EXPECT_TRUE(cut.elements[0].styleFile.IsEmpty());
  EXPECT_DOUBLE_EQ(cut.elements[0].scale, 1);
}

// A text holding a comma, an empty text or a file name holding a comma would shift the fields
// after it; a shape has no text, and a text beside them is held.
TEST(LinetypeDefinition, APatternIsHeldUnlessATextOrFileNameWouldShiftTheFields) {
  const struct {
    const wchar_t* text;
    const wchar_t* file;
    bool held;
  } cases[] = {{L"GAS", L"romans.shx", true},  {L"GAS, MAIN", L"romans.shx", false},
               {L"", L"romans.shx", false},    {L"GAS", L"my,font.shx", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " / " << c.file);
    LinetypeElement text = gasText();
    text.text = c.text;
    text.styleFile = c.file;
    LinetypeElement shape;
    shape.shapeNumber = 132;
    shape.styleFile = L"ltypeshp.shx";
    // The shape is acceptable as it stands, so the outcome of each case depends on the text
    // element behind it.
    EXPECT_EQ(LinetypeDefinitionCanHold(LinetypePattern{{0.5, -0.2, -0.25}, {shape, text}}), c.held);
  }
}

}  // namespace

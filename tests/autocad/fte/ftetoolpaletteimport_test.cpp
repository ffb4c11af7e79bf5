// The feature table editor's tool palette import: a hand-made tool palette export gives groups
// and features with the names, nesting, symbology and checks of its tools, and values that
// would carry AutoLISP into a key-in never reach one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/toolpalettekeyins.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/autocad/fte/editorsession.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// Builds a tool palette export as text from the inside out: Prop makes one property, Tool wraps
// the data with a type and a name, Palette wraps the tools, and the fixture's Write puts the
// palettes into a file. ImportToolPalette reads that file into the open table, where tests find
// the new features through Named and check their parents, symbology and key-ins. The last test
// needs no editor and calls the macro and quoting functions directly. Text is inserted as it
// stands, so a caller must escape quotes in an attribute value.
std::string Tool(int type, const std::string& name, const std::string& data, const std::string& className = "") {
  std::string tool = "<Tool><ToolType>" + std::to_string(type) + "</ToolType><Properties><ItemName>" + name +
                     "</ItemName><Description>" + name + " tool</Description></Properties>";
  // The class element is left out when no class is given, so most tools are recognised by their
  // macro or block data alone.
  if (!className.empty()) tool += "<CustomData><AcRxClassInfo className=\"" + className + "\"/></CustomData>";
  return tool + data + "</Tool>";
}

// An unspecified property still carries its value attribute; the flag alone tells the import to
// leave the property and its check unset.
std::string Prop(const char* name, const std::string& value, bool unspecified = false) {
  return std::string("<") + name + "><BasicPropInfo><PropValue value=\"" + value + "\" unspecified=\"" +
         (unspecified ? "TRUE" : "FALSE") + "\"/></BasicPropInfo></" + name + ">";
}

// The format nests one Palette element inside another. The name and the tools belong to the inner
// one.
std::string Palette(const std::string& name, const std::string& tools) {
  return "<Palette><PaletteData><PaletteContent><Palette><Properties><ItemName>" + name +
         "</ItemName></Properties><Tools>" + tools + "</Tools></Palette></PaletteContent></PaletteData></Palette>";
}

class ToolPaletteImport : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    GrantRights(kEditingRights);
    // The import puts this folder in front of the tag block library, which the multileader test
    // finds again as /samples/TagBlocks.dwg.
    nw::plugin::Plugin().settings.sampleFileLocation = L"/samples";
    OpenFeatureTableEditor({L"Streets"}, false);
  }
  static AcadFTEDialog& Editor() { return *CurrentFeatureTableEditor(); }
  static FeatureTable& Table() { return *Editor().Model().GetTableAt(0); }
  static void Select(int id) {
    const HTREEITEM item = Editor().Tree().FindItemByData(Editor().Tree().GetRootItem(), static_cast<LPARAM>(id));
    ASSERT_NE(item, nullptr) << id;
    Editor().Tree().SelectItem(item);
  }
  CString Write(const std::string& palettes) const {
    const fs::path path = dir_.path() / "tools.xtp";
    nwtest::writeText(path, "<?xml version=\"1.0\"?><ToolPaletteExport><PaletteSets><PaletteSetData>"
                            "<PaletteSetContent><Palettes>" + palettes +
                                "</Palettes></PaletteSetContent></PaletteSetData></PaletteSets></ToolPaletteExport>");
    return CString(path.wstring().c_str());
  }
  // Returns the first feature with exactly this name. There is no null to return through a
  // reference, so an unknown name throws, which fails the test at once.
  static const Feature& Named(const wchar_t* name) {
    for (const auto& feature : Table().Features())
      if (feature->Name == name) return *feature;
    throw std::runtime_error("no feature of that name");
  }
};

TEST_F(ToolPaletteImport, PalettesBecomeGroupsAndToolsFeaturesWithTheirSymbology) {
  const std::string general =
      "<Data><GeneralProperties>" + Prop("Layer", "WALLS") + Prop("LineWeight", "30") + Prop("Linetype", "DASHED") +
      Prop("LinetypeScale", "2.5") + "<Color><CreateInfo><AcCmColor mRGB=\"3271557121\"/></CreateInfo></Color>" +
      "</GeneralProperties><Command><Macro>^C^C_LINE</Macro></Command></Data>";
  // _LINETYPE begins with _LINE, so a plain prefix search would wrongly turn this tool into a
  // line.
  const std::string noColour = "<Data><GeneralProperties>" + Prop("Layer", "", true) +
                               "</GeneralProperties><Command><Macro>^C^C_LINETYPE</Macro></Command></Data>";
  const std::string text = "<Data><GeneralProperties>" + Prop("Textstyle", "Notes") +
                           "</GeneralProperties><Command><Macro>^C^C_TEXT</Macro></Command></Data>";
  // The rotation is in radians in the file and in degrees in the record: 1.5707963 becomes 90,
  // within the tolerance used below.
  const std::string block = "<Data><Block><BlockName>TREE</BlockName><SourceFile>/lib/trees.dwg</SourceFile>"
                            "<Scale>2</Scale><Rotation>1.5707963</Rotation></Block></Data>";
  const std::string dimension =
      "<Data><GeneralProperties><Dimstyle><BasicPropInfo><PropValue value=\"ISO\" unspecified=\"FALSE\"/>"
      "</BasicPropInfo><CreateInfo><DimstyleTableRecord dimgap=\"0.6\" dimscale=\"2\"><Dimclrt><Color><CreateInfo>"
      "<AcCmColor mRGB=\"3271557121\"/></CreateInfo></Color></Dimclrt></DimstyleTableRecord></CreateInfo></Dimstyle>"
      "</GeneralProperties><Command><Macro>^C^C_DIMLINEAR</Macro></Command></Data>";
  // Longer than a feature name may be: the 80 characters are cut to 63 for the name, while the
  // description keeps them all.
  const std::string longName(80, 'P');
  // The import hangs its palettes under the selected row, so a group has to be selected first.
  Select(1);
  // Type 3 opens a group and type 4 closes it. Read in order, the unnamed line goes into the
  // palette, Nested into Inner, Label back into the palette after the type 4 tool, and Tree and
  // Dim into Second, which stays open to the end.
  Editor().ImportToolPalette(Write(
      Palette("", Tool(1, "", general) + Tool(3, "Inner", "") + Tool(1, "Nested", noColour) + Tool(4, "", "") +
                      Tool(2, "Label", text) + Tool(3, "Second", "") + Tool(1, "Tree", block) +
                      Tool(1, "Dim", dimension, "AcDbRotatedDimension")) +
      Palette(longName, "")));

  // Unnamed items are numbered in the order they are created, palettes and tools together, so the
  // palette is 1 and its first tool 2.
  const Feature& palette = Named(L"Untitled 1");
  EXPECT_EQ(palette.Flags, 24);
  EXPECT_EQ(palette.ParentId, 1) << "under the selected group";
  const Feature& line = Named(L"Untitled 2");
  EXPECT_EQ(line.ParentId, palette.Id);
  EXPECT_EQ(Named(L"Nested").ParentId, Named(L"Inner").Id) << "a tool after type 3 is in that group";
  EXPECT_EQ(Named(L"Label").ParentId, palette.Id) << "type 4 closes the group";
  EXPECT_EQ(Named(L"Second").ParentId, palette.Id) << "a second group stands beside the first";
  EXPECT_EQ(Named(L"Tree").ParentId, Named(L"Second").Id);
  const Feature& wide = Named(CString(std::wstring(63, L'P').c_str()));
  EXPECT_EQ(wide.Description.GetLength(), 80);

  const SymbologyRecord& r = line.Symbology.rec;
  EXPECT_EQ(TextOf(r.cLevelNameA), CString(L"WALLS"));
  EXPECT_EQ(r.iColour, 1);
  EXPECT_EQ(r.iWeight, 30);
  EXPECT_DOUBLE_EQ(r.elm.props.dUDLScale, 2.5) << "the scale keeps its fraction";
  EXPECT_EQ(r.elm.iType, 3);
  // Each property given in the file also switches its check on; without the check the imported
  // value would not count.
  for (int slot : {bCheckLevel, bCheckColour, bCheckStyle, bCheckWeight, bCheckLineStyleScale})
    EXPECT_EQ(line.Symbology.Check(slot), 1) << slot;

  const Feature& nested = Named(L"Nested");
  EXPECT_EQ(nested.Symbology.Check(bCheckLevel), 0) << "an unspecified layer";
  EXPECT_EQ(nested.Symbology.Check(bCheckColour), 0) << "no colour is no colour check";
  EXPECT_NE(nested.Symbology.rec.elm.iType, 3) << "_LINETYPE is no line";

  EXPECT_EQ(Named(L"Label").Symbology.rec.elm.iType, 17);
  const Feature& tree = Named(L"Tree");
  EXPECT_EQ(TextOf(tree.Symbology.rec.elm.cell.cCellNameA), CString(L"TREE"));
  EXPECT_NEAR(tree.Symbology.rec.elm.cell.dCellAngle, 90.0, 1e-4);
  EXPECT_EQ(tree.Symbology.Check(bCheckCellAngle), 1);
  EXPECT_EQ(tree.Symbology.Check(bAttachLibrary), 1);
  const SymbologyRecord& dim = Named(L"Dim").Symbology.rec;
  EXPECT_EQ(dim.elm.iType, 33);
  EXPECT_EQ(TextOf(dim.elm.dim.cDimStyleNameA), CString(L"ISO"));
  // The dimension style's own attributes are imported as well: dimgap 0.6 becomes the text margin,
  // dimscale 2 the scale, and the Dimclrt colour the text colour.
  EXPECT_DOUBLE_EQ(dim.elm.dim.data.text.dMargin, 0.6);
  EXPECT_DOUBLE_EQ(dim.elm.dim.data.scale, 2.0);
  EXPECT_EQ(dim.elm.dim.data.text.uiColour, 1u);
  // Find returns -1 when the text does not occur, so this requires the command to be in the
  // key-in.
  EXPECT_NE(Named(L"Dim").Keyins.Find(L"_DIMLINEAR"), -1);
  EXPECT_TRUE(Editor().IsModified());
}

TEST_F(ToolPaletteImport, MultileaderKeyinsQuoteTheirValuesAndRefuseCode) {
  const std::string mleader = "<Data><MLeader>" + Prop("MLeaderStyle", "Notes") +
                              "<ContentType>1</ContentType><SourceBlock>TAG1</SourceBlock><LeaderType>1</LeaderType>"
                              "<LandingGapDistance>0.25</LandingGapDistance></MLeader></Data>";
  // Once unescaped, the style name contains quotes and parentheses that would end its string and
  // begin another command. The macro is a LISP expression as well, so ERASE could arrive by either
  // route.
  const std::string crafted = "<Data><MLeader>" + Prop("MLeaderStyle", "x&quot;) (command &quot;ERASE&quot; &quot;ALL") +
                              "</MLeader><Command><Macro>(command \"ERASE\" \"ALL\")</Macro></Command></Data>";
  Select(1);
  Editor().ImportToolPalette(Write(Palette("Notes", Tool(1, "Tag", mleader) + Tool(1, "Crafted", crafted))));

  // Values from the file become quoted string arguments of the key-in, each command call closed by
  // its own parenthesis and semicolon.
  const CString tag = Named(L"Tag").Keyins;
  EXPECT_NE(tag.Find(L"(command \"CMLEADERSTYLE\" \"Notes\");"), -1) << tag.str();
  EXPECT_NE(tag.Find(L"(command \"qvsinsname\" \"TAG1\");"), -1) << tag.str();
  EXPECT_NE(tag.Find(L"(command \"qvsloadblockfromlibrary\" \"/samples/TagBlocks.dwg\");"), -1) << tag.str();
  // These option sequences run from O to X. The block name and the 0.25 landing gap are quoted
  // inside them like any other argument.
  EXPECT_NE(tag.Find(L"\"O\" \"C\" \"B\" \"TAG1\" \"X\""), -1) << tag.str();
  EXPECT_NE(tag.Find(L"\"O\" \"L\" \"S\" \"X\""), -1) << tag.str();
  EXPECT_NE(tag.Find(L"\"O\" \"A\" \"Y\" \"0.25\" \"X\""), -1) << tag.str();

  // One search covers both routes, since the style name and the macro each carry the word.
  const CString craftedKeyins = Named(L"Crafted").Keyins;
  EXPECT_EQ(craftedKeyins.Find(L"ERASE"), -1) << craftedKeyins.str();
}

TEST(ToolPaletteKeyins, MacrosNameTheirCommandsAndNothingElse) {
  struct Case {
    const wchar_t* macro;
    // Here -1 means that the macro names no known element type and ElementTypeFromMacro must
    // return false.
    int type;
    const wchar_t* command;
  };
  // The command has to match as a whole word, so SPLINE is type 27 but SPLINEDIT has none. A text
  // size with a value gives th=2.5; in front of the command, and one without a value adds nothing.
  // A LISP expression yields an empty command.
  const Case cases[] = {
      {L"^C^C_PLINE", 4, L"_PLINE"},
      {L"^C^C_LINETYPE", -1, L"_LINETYPE"},
      {L"^C^C_SPLINEDIT", -1, L"_SPLINEDIT"},
      {L"^C^C_SPLINE", 27, L"_SPLINE"},
      {L"^C^C_TEXT;TEXTSIZE;2.5", 17, L"th=2.5;_MTEXT;"},
      {L"^C^C_MTEXT;TEXTSIZE", 7, L"_MTEXT;"},
      {L"^C^C(command \"_ERASE\")", -1, L""},
  };
  for (const Case& c : cases) {
    SymbologyRecord record;
    // A starting value that no case expects, so a matching type proves that the function wrote it.
    record.elm.iType = -4;
    // Type recognition gets an upper-case copy, while ToolDraftCommand below gets the macro as
    // written.
    CString upper = c.macro;
    upper.MakeUpper();
    EXPECT_EQ(ElementTypeFromMacro(upper, record), c.type != -1) << c.macro;
    if (c.type != -1) {
      EXPECT_EQ(record.elm.iType, c.type) << c.macro;
    }
    // Uses the record that the type was just written to, so the two calls keep this order.
    EXPECT_EQ(ToolDraftCommand(c.macro, record), CString(c.command)) << c.macro;
  }
  EXPECT_EQ(LispStringArgument(L"Notes"), std::optional<CString>(L"\"Notes\""));
  // A backslash is doubled, because a single one starts an escape in a LISP string.
  EXPECT_EQ(LispStringArgument(L"C:\\tags.dwg"), std::optional<CString>(L"\"C:\\\\tags.dwg\""));
  // A quote, a semicolon or a line break makes the function return no value at all; the text is
  // refused, not repaired.
  for (const wchar_t* bad : {L"a\"b", L"a;b", L"a\nb"}) EXPECT_FALSE(LispStringArgument(bad)) << bad;
}

}  // namespace

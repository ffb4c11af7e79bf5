// The tool palette import of the feature table editor: an AutoCAD tool palette export (".xtp",
// XML with the document element ToolPaletteExport) becomes one group per palette and one
// feature per tool, with the symbology, checks and drafting key-ins the tool's properties give.
//
// The file is read with pugixml, which expands no external entity, in the encoding its
// declaration names (a Windows code page converted first). Names kept in a module's
// string table (attributes "src" and "resource") are never loaded: the module path comes from
// the file. Values from the file enter the AutoLISP key-ins only as plain quoted strings (a value
// holding a quote, backslash, separator or control character is left out), and a macro becomes
// a drafting command only when it is a plain command text, so no file plants code that runs
// when a drafter uses the feature.
#include <charconv>
#include <cstddef>
#include <cwctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <memory>
#include <optional>

#include <pugixml.hpp>

#include "autocad/common/acadgfxunits.h"
#include "autocad/common/commandfailure.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/importfilechoice.h"
#include "autocad/fte/toolpalettekeyins.h"
#include "autocad/main/pluginstate.h"
#include "autocad/reports/xmlchildnodes.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbcolor.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/base/xmldocument.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/keyinwalk.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr int kGroupFlags = 24;
// Longest name and description, in characters, that a feature made here is given; Cut shortens to
// them without a message, unlike the record fields filled through Put.
constexpr std::size_t kNameWidth = 63, kDescriptionWidth = 254;
// Record type for a tool that is kept as a command instead of an element: a multileader, or a
// macro in which ElementTypeFromMacro finds nothing it knows. It is negative, so it has no place
// in bTypeMask and is assigned directly instead of through SetType.
constexpr int kCommandType = -4;

// Text that is not valid UTF-8 comes back empty, the same as a missing node, so callers treat both
// as "not given".
CString Text(const pugi::xml_node& node) { return CString(nw::fromUtf8Strict(node.text().get()).value_or(L"").c_str()); }

// A missing attribute also reads as empty here; a caller that must tell the two apart tests the
// attribute itself, as PropertyValue does.
CString Attribute(const pugi::xml_node& node, const char* name) {
  return CString(nw::fromUtf8Strict(node.attribute(name).value()).value_or(L"").c_str());
}

// Walks down one child name at a time. Callers test just the final node, and often start from a
// node that may be missing, so FindXmlChildNode has to accept an empty node and hand one back.
pugi::xml_node Path(pugi::xml_node node, std::initializer_list<const char*> names) {
  for (const char* name : names) node = FindXmlChildNode(node, name);
  return node;
}

// A general property's PropValue: its "value", or none when unspecified or missing.
std::optional<CString> PropertyValue(const pugi::xml_node& property) {
  const pugi::xml_node value = Path(property, {"BasicPropInfo", "PropValue"});
  if (!value) return std::nullopt;
  // The unspecified mark wins over a value standing beside it, and is matched without regard to
  // case.
  if (Attribute(value, "unspecified").CompareNoCase(L"TRUE") == 0) return std::nullopt;
  if (!value.attribute("value")) return std::nullopt;
  return Attribute(value, "value");
}

// False for a property that is missing altogether, since the attribute then reads as empty; the
// caller has to test for the missing node as well.
bool IsUnspecified(const pugi::xml_node& property) {
  return Attribute(Path(property, {"BasicPropInfo", "PropValue"}), "unspecified").CompareNoCase(L"TRUE") == 0;
}

double Real(const pugi::xml_node& node) { return node ? node.text().as_double() : 0.0; }

// A text of exactly the given width is returned whole; with width 63, a name of 64 characters
// loses its last one.
CString Cut(const CString& text, std::size_t width) {
  return static_cast<std::size_t>(text.GetLength()) > width ? text.Left(static_cast<int>(width)) : text;
}

void SetType(SymbologyRecord& record, int type, bool open, const CString& typeName) {
  record.elm.iType = type;
  // The bound keeps negative and large types from writing outside the mask. Bits are added and
  // never cleared here, so a second SetType on the same record would leave both types in the mask;
  // each path through ReadToolSymbology therefore sets a type once at most.
  if (type >= 0 && type < 128) record.elm.bTypeMask[type] = 1;
  record.elm.bIsOpen = open ? 1 : 0;
  SetText(record.elm.cTypeNameA, typeName.GetString());
}

CString ClassNameOfType(int type) { return ElementClassName(GetElementClass(type)); }

// MText and Text differ in type number, type name and the text node flag. The font number of -1
// and the zero sizes are the same for both, as a tool's text size goes into the key-ins (see
// ToolDraftCommand) and not into the record.
void SetTextKind(SymbologyRecord& record, bool mtext) {
  SetType(record, mtext ? 7 : 17, true, mtext ? L"MText" : L"Text");
  record.elm.text.bIsTextNode = mtext ? 1 : 0;
  record.elm.text.iFontNum = -1;
  record.elm.text.dFontSizeX = 0;
  record.elm.text.dFontSizeY = 0;
}

// The Windows code page an XML declaration names ("windows-1252", "cp1251"); nullopt for any
// other encoding or none, which the XML reader takes itself (UTF-8, UTF-16, ISO-8859-1).
std::optional<int> DeclaredWindowsCodePage(const std::string& bytes) {
  const std::string encoding = DeclaredXmlEncoding(bytes);
  std::string_view digits = encoding;
  if (digits.starts_with("windows-"))
    digits.remove_prefix(8);
  else if (digits.starts_with("cp"))
    digits.remove_prefix(2);
  else
    return std::nullopt;
  int codePage = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), codePage);
  // The digits must reach the end of the name and number three to five. "windows-1252" gives 1252
  // and "cp65001" gives 65001, while "windows-1252x" and "cp12" are left to the XML reader.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.size() < 3 || digits.size() > 5)
    return std::nullopt;
  return codePage;
}

// Loads the export in the encoding its declaration names: the XML reader knows no Windows code
// page and would take such bytes for UTF-8, losing every name beyond ASCII.
bool LoadExport(const std::filesystem::path& file, pugi::xml_document& document) {
  // With an error code passed in, a path that can't be examined gives false here and throws
  // nothing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::string bytes;
  if (!nw::readFile(file, bytes)) return false;
  pugi::xml_encoding encoding = pugi::encoding_auto;
  if (const std::optional<int> codePage = DeclaredWindowsCodePage(bytes)) {
    const std::optional<std::wstring> text = nw::fromCodePage(bytes, *codePage);
    // Bytes the code page conversion rejects fail the whole load, so no palette is imported with
    // damaged names.
    if (!text) return false;
    bytes = nw::toUtf8(*text);
    // The converted text still carries the declaration naming the old code page, so the encoding
    // is stated outright and not left to detection.
    encoding = pugi::encoding_utf8;
  }
  // load_buffer works on its own copy, so the document stays valid after the local bytes are gone.
  // The parse result converts to false on malformed XML.
  return document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, encoding);
}

}  // namespace

// Puts the value between double quotes for use in an AutoLISP expression. A quote, semicolon or
// control character makes the result nullopt, and the caller then leaves the key-in out. An empty
// value gives a pair of quotes.
std::optional<CString> LispStringArgument(const CString& value) {
  CString quoted = L"\"";
  for (int i = 0; i < value.GetLength(); ++i) {
    const wchar_t c = value[i];
    if (c == L'"' || c == L';' || std::iswcntrl(static_cast<wint_t>(c))) return std::nullopt;
    quoted += c;
    // AutoLISP reads a backslash as the start of an escape, so each one is doubled: C:\Tags
    // becomes "C:\\Tags".
    if (c == L'\\') quoted += c;
  }
  return quoted + L"\"";
}

// Takes a macro already in upper case, since the cancel prefix is compared as a capital "^C".
// "^C^C_LINE" becomes "_LINE"; a macro of cancels alone gives nullopt. One character outside the
// accepted set, such as a parenthesis, quote or backslash, refuses the whole macro; nothing is cut
// out of it.
std::optional<CString> PlainCommandMacro(const CString& upperMacro) {
  CString command = upperMacro;
  while (command.Left(2) == L"^C") command = command.Mid(2);
  // Trimming follows the prefix loop, so a macro with a space before its "^C" keeps the caret and
  // is refused below.
  command.Trim();
  if (command.IsEmpty()) return std::nullopt;
  for (int i = 0; i < command.GetLength(); ++i) {
    const wchar_t c = command[i];
    if (!(std::iswalnum(static_cast<wint_t>(c)) || c == L'_' || c == L'-' || c == L'.' || c == L';' || c == L' '))
      return std::nullopt;
  }
  return command;
}

// The top byte of the packed value says how the rest is to be read. 0xC0 is by layer, AutoCAD's
// index 256, and 0xC1 is by block, index 0. 0xC2 holds red, green and blue: 0xC2FF0000 is split
// into 255, 0 and 0, and AcCmColor supplies the index. For other methods the low byte is the index
// itself, so 0xC3000005 gives 5.
int ToolColorIndex(std::uint32_t mRGB) {
  const std::uint32_t method = mRGB >> 24;
  if (method == 0xC0) return 256;
  if (method == 0xC1) return 0;
  if (method == 0xC2) {
    AcCmColor colour;
    colour.setRGB(static_cast<Adesk::UInt8>((mRGB >> 16) & 0xFF), static_cast<Adesk::UInt8>((mRGB >> 8) & 0xFF),
                  static_cast<Adesk::UInt8>(mRGB & 0xFF));
    return colour.colorIndex();
  }
  return static_cast<int>(mRGB & 0xFF);
}

// Looks for command names inside the macro and fills the record's type from the first row that
// fits. The search is case sensitive, so the macro must be in upper case. False leaves the record
// untouched and the caller picks the type.
bool ElementTypeFromMacro(const CString& macro, SymbologyRecord& record) {
  struct Row {
    const wchar_t* contains;
    std::initializer_list<const wchar_t*> excluded;
    int type;
    bool open;
  };
  // Row order decides when a macro names several commands: one with both "_ARC" and "_PLINE" is
  // taken as type 16, open. The excluded texts are looked for in the whole macro, so "_LINETYPE"
  // does not count as "_LINE", and a macro holding both is not matched by the "_LINE" row either.
  static const Row kRows[] = {
      {L"_ARC", {}, 16, true},          {L"_BOX", {}, 6, false},
      {L"_CIRCLE", {}, 16, false},      {L"_ELLIPSE", {}, 15, false},
      {L"_LINE", {L"_LINET"}, 3, true}, {L"_PLINE", {}, 4, true},
      {L"_POINT", {L"_POINTC", L"_POINTL"}, 3, true},
      {L"_POLYGON", {}, 4, false},      {L"_RECTANG", {}, 6, false},
      {L"_SPLINE", {L"SPLINEDIT"}, 27, false},
      {L"_MLINE", {}, 36, false},       {L"_SOLID", {}, 19, false},
  };
  for (const Row& row : kRows) {
    if (macro.Find(row.contains) < 0) continue;
    bool excluded = false;
    for (const wchar_t* other : row.excluded) excluded = excluded || macro.Find(other) >= 0;
    if (excluded) continue;
    SetType(record, row.type, row.open, ClassNameOfType(row.type));
    return true;
  }
  // Text is tried after the table, so a macro that also names a drawing command from it gets that
  // command's type. "_MTEXT" does not contain "_TEXT", hence the two searches.
  if (macro.Find(L"_MTEXT") >= 0 || macro.Find(L"_TEXT") >= 0) {
    SetTextKind(record, macro.Find(L"_MTEXT") >= 0);
    return true;
  }
  return false;
}

// Chooses the drafting command by the element class of the record, so the symbology has to be read
// before this is called. Known commands are returned as fixed texts; otherwise the macro is used
// if PlainCommandMacro accepts it, and an empty string if it doesn't.
CString ToolDraftCommand(const CString& macro, const SymbologyRecord& record) {
  CString upper = macro;
  upper.MakeUpper();
  const CString plain = PlainCommandMacro(upper).value_or(CString());
  // The order of the list decides, not the position in the macro: with "_LINE" ahead of "_CIRCLE"
  // in the list, a macro running the circle first still gives "_LINE".
  const auto firstContained = [&upper, &plain](std::initializer_list<const wchar_t*> commands) {
    for (const wchar_t* command : commands)
      if (upper.Find(command) >= 0) return CString(command);
    return plain;
  };
  switch (GetElementClass(record.elm.iType)) {
    case 3: {
      CString sizes;
      std::vector<CString> parts;
      // Splits the macro at its semicolons, keeping empty parts, so that the value following a
      // TEXTSIZE part can be found by position. "^C^CTEXTSIZE;2.5;_MTEXT" gives three parts and
      // ends as "th=2.5;_MTEXT;".
      for (int start = 0;;) {
        const int end = upper.Find(L';', start);
        parts.push_back(upper.Mid(start, end < 0 ? upper.GetLength() - start : end - start));
        if (end < 0) break;
        start = end + 1;
      }
      // The last part has no successor to serve as a size, so the loop stops one short; i + 1 <
      // size also copes with a macro that has a single part.
      for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].Find(L"TEXTSIZE") < 0) continue;
        CString size = parts[i + 1];
        size.Trim();
        wchar_t* end = nullptr;
        std::wcstod(size.GetString(), &end);
        // The size must be a number from end to end, as it is copied into the key-in as text. With
        // "2.5MM" or nothing at all the size form is dropped and the macro itself is returned, if
        // plain.
        if (size.IsEmpty() || *end != L'\0') return plain;
        sizes += L"th=" + size + L";";
      }
      return sizes + L"_MTEXT;";
    }
    case 8: return L"_HATCH";
    case 6:
      return firstContained({L"_DIMALIGNED", L"_DIMANGULAR", L"_DIMARC", L"_DIMBASELINE", L"_DIMCENTER",
                             L"_DIMCONTINUE", L"_DIMDIAMETER", L"_DIMLINEAR", L"_DIMORDINATE", L"_DIMRADIUS", L"_QDIM"});
    case 1:
      return firstContained({L"_ARC", L"_LINE", L"_PLINE", L"_SPLINE", L"_RECTANG", L"_CIRCLE", L"_ELLIPSE", L"_MLINE",
                             L"_POINT", L"_POLYGON", L"_3DFACE", L"_TORUS", L"_WEDGE", L"_3DPOLY", L"_CONE",
                             L"_CYLINDER", L"_SPHERE", L"_BOX"});
    case 7: return L"_leader;";
    case 9: return L"SOLID";
    default: return plain;
  }
}

namespace {

// Turns the palette nodes of one export into groups and features of the table. It lives for one
// import: the counter for unnamed items, the last id made and the list of refused tools run on
// across palettes. It holds references to the editor and the table, which must outlive it.
class PaletteReader {
 public:
  PaletteReader(AcadFTEDialog& editor, FeatureTable& table) : editor_(editor), table_(table) {}

  void ReadPalettes(const pugi::xml_node& palettes, int targetGroup) {
    for (pugi::xml_node entry : palettes.children()) {
      if (entry.type() != pugi::node_element) continue;
      const pugi::xml_node palette = Path(entry, {"PaletteData", "PaletteContent", "Palette"});
      if (!palette) continue;
      const int group = AddGroup(palette, targetGroup);
      const pugi::xml_node tools = FindXmlChildNode(palette, "Tools");
      // ReadTools stops at each end of a group and returns the node after it, so it is called
      // again until it returns none. Each call starts back at the palette's own group.
      for (pugi::xml_node next = tools ? tools.first_child() : pugi::xml_node(); next;)
        next = ReadTools(next, group);
    }
  }

  // Stays -1 until an insert succeeds. Groups count as well as tools, since both go through Add.
  int lastMadeId = -1;
  // One line per tool left out for a text longer than its field or a layer holding ";".
  CString refused;

 private:
  // Stores a text of the file into a record field, noting in refusal_ the first that does not fit.
  template <std::size_t N>
  void Put(wchar_t (&field)[N], const CString& text, const wchar_t* what) {
    // The first reason is kept, so the message names the first field that failed. The text is
    // stored even then; ReadTools drops the feature later on the strength of refusal_.
    if (refusal_.IsEmpty()) refusal_ = TextTooLong(field, text, what);
    SetText(field, text.GetString());
  }

  void ReadName(const pugi::xml_node& item, CString& name, CString& description) {
    name = Text(Path(item, {"Properties", "ItemName"}));
    description = Text(Path(item, {"Properties", "Description"}));
    // Groups and tools share the counter, so an unnamed palette followed by an unnamed tool become
    // "Untitled 1" and "Untitled 2".
    if (name.IsEmpty()) name.Format(L"Untitled %ld", counter_++);
  }

  int Add(std::unique_ptr<Feature> feature) {
    // The id and the plain pointer are read before the insert, because InsertFeature is handed the
    // owning pointer and may take the feature over.
    const int id = feature->Id;
    Feature* made = feature.get();
    if (!editor_.Model().InsertFeature(feature, made->ParentId, CFeatureTree::kLastChild, 0)) return -1;
    lastMadeId = id;
    return id;
  }

  int AddGroup(const pugi::xml_node& item, int parentId) {
    CString name, description;
    ReadName(item, name, description);
    auto group = std::make_unique<Feature>();
    group->Id = table_.GetNextId();
    group->ParentId = parentId;
    group->Flags = kGroupFlags;
    group->Name = Cut(name, kNameWidth);
    group->Description = Cut(name, kDescriptionWidth);
    const int id = Add(std::move(group));
    // If the group can't be inserted its tools go to the parent group, and are not lost with it.
    return id >= 0 ? id : parentId;
  }

  // The tools from `node` on under `paletteGroup`; the node after a group's end, or none.
  pugi::xml_node ReadTools(pugi::xml_node node, int paletteGroup) {
    // Groups are not nested in the XML; a tool of type 3 opens one and a tool of type 4 closes it.
    // For the sequence A, open G, B, close, C: A lands in the palette's group, B in G, and C in
    // the palette's group again through the next call. A second opening before a close makes a
    // sibling of G, not a child.
    int groupInForce = paletteGroup;
    for (; node; node = node.next_sibling()) {
      const pugi::xml_node tool = FindXmlChildNode(node, "Tool");
      if (!tool) continue;
      // A tool without a ToolType counts as type 0 and is passed over, as are types other than 1
      // to 4.
      const int type = FindXmlChildNode(tool, "ToolType") ? FindXmlChildNode(tool, "ToolType").text().as_int() : 0;
      if (type == 3) {
        groupInForce = AddGroup(tool, paletteGroup);
      } else if (type == 1 || type == 2) {
        CString name, description;
        ReadName(tool, name, description);
        auto feature = std::make_unique<Feature>();
        feature->Id = table_.GetNextId();
        feature->ParentId = groupInForce;
        feature->Name = Cut(name, kNameWidth);
        feature->Description = Cut(description, kDescriptionWidth);
        // Cleared for each tool, or one refused tool would cause those after it to be refused too.
        refusal_.Empty();
        ReadToolIntoFeature(tool, *feature);
        // A text cut to its field, or a layer its key-ins cannot hold, would stand in the feature
        // for another: the tool is left out.
        if (!refusal_.IsEmpty()) {
          refused += L"The tool \"" + ShortenedForMessage(name) + L"\" is not imported: " + refusal_ + L"\n";
          continue;
        }
        Feature* made = feature.get();
        // Key-ins are regenerated once the feature is in the table. When Add returns -1 the
        // feature may already be destroyed, so made must not be used.
        if (Add(std::move(feature)) >= 0) made->RegenerateKeyins();
      } else if (type == 4) {
        return node.next_sibling();
      }
    }
    return {};
  }

  // Reads the symbology into a local record first, then takes the draft command from that record's
  // type, hands the record to the feature and finally sets which properties are checked.
  // ReadToolSymbology may already have put text into Keyins, so the command is appended to it.
  void ReadToolIntoFeature(const pugi::xml_node& tool, Feature& feature) {
    SymbologyRecord record;
    feature.Keyins.Empty();
    // A tool without a Data node still becomes a feature, with its name and description but no
    // key-ins from here.
    if (!ReadToolSymbology(tool, feature, record)) return;
    feature.Keyins += ToolDraftCommand(Text(Path(tool, {"Data", "Command", "Macro"})), record);
    feature.SetSymbologyOrCommand(record);
    FeatureSymbology& s = feature.Symbology;
    // A property is checked when the tool gave it a value. Empty names and the markers -7 for
    // colour and weight and -1 for linetype scale mean "not given". Colour 0 (by block) is a real
    // value, and so are the weights -1 to -3, AutoCAD's by layer, by block and default, which is
    // why the weight limit is -3 and not 0.
    s.Check(bCheckLevel) = record.cLevelNameA[0] != 0 ? 1 : 0;
    s.Check(bCheckColour) = record.iColour >= 0 ? 1 : 0;
    s.Check(bCheckStyle) = record.cLineStyleNameA[0] != 0 ? 1 : 0;
    s.Check(bCheckWeight) = record.iWeight >= -3 ? 1 : 0;
    s.Check(bCheckTextStyle) = record.elm.text.cTextStyleNameA[0] != 0 ? 1 : 0;
    s.Check(bCheckDimStyle) = record.elm.dim.cDimStyleNameA[0] != 0 ? 1 : 0;
    s.Check(bCheckLineStyleScale) = record.elm.props.dUDLScale >= 0 ? 1 : 0;
    const int elementClass = s.iElementClass;
    if (elementClass == 0) {
      s.Check(iCheckCellDefinition) = 0;
      s.Check(bAttachLibrary) = record.elm.cell.cCellLibNameA[0] != 0 ? 1 : 0;
      // Scale and angle use different markers: a missing scale was read as 0, while a missing
      // angle was read as -1 because 0 degrees is a real angle.
      s.Check(bCheckCellScale) = record.elm.cell.dCellScaleX > 0 ? 1 : 0;
      s.Check(bCheckCellAngle) = record.elm.cell.dCellAngle >= 0 ? 1 : 0;
    } else if (elementClass == 7) {
      ClearLeaderChecks(s);
    }
  }

  // A leader tool yields its type and perhaps a dimension style name, so there are no arrow, line
  // or text offset values to check a drawing against. Called again after SetSymbologyOrCommand so
  // that the checks end at 0 whatever that call sets.
  static void ClearLeaderChecks(FeatureSymbology& s) {
    for (int slot : {bCheckLeaderType, bCheckLeaderArrowType, bCheckLeaderArrowSize, bCheckLeaderLineweight,
                     bCheckLeaderLineColour, bCheckLeaderTextOffset, bCheckLeaderTextPosition})
      s.Check(slot) = 0;
  }

  // Fills the record from the first source that settles what the tool draws: a text style, then a
  // leader or dimension, then a block, multileader or hatch, and last the macro. The first two
  // return early, so a Block node in such a tool is not read. False means there was no Data node.
  bool ReadToolSymbology(const pugi::xml_node& tool, Feature& feature, SymbologyRecord& record) {
    const CString className = Attribute(Path(tool, {"CustomData", "AcRxClassInfo"}), "className");
    const pugi::xml_node data = FindXmlChildNode(tool, "Data");
    if (!data) return false;
    CString macro = Text(Path(tool, {"Data", "Command", "Macro"}));
    macro.MakeUpper();
    if (const pugi::xml_node general = FindXmlChildNode(data, "GeneralProperties")) {
      const pugi::xml_node layer = FindXmlChildNode(general, "Layer");
      const CString layerName = PropertyValue(layer).value_or(CString());
      Put(record.cLevelNameA, layerName, L"Layer");
      // Asked only if the length was accepted, so a layer name failing both tests is reported for
      // its length.
      if (refusal_.IsEmpty()) refusal_ = KeyinCannotHold(layerName, L"Layer");
      // A tool that sets no colour checks none.
      const pugi::xml_node colour = FindXmlChildNode(general, "Color");
      const pugi::xml_node mRGB = Path(colour, {"CreateInfo", "AcCmColor"});
      record.iColour = mRGB ? ToolColorIndex(mRGB.attribute("mRGB").as_uint()) : -7;
      const pugi::xml_node weight = FindXmlChildNode(general, "LineWeight");
      // A missing weight node is tested separately, since IsUnspecified is false for it. A node
      // without a value falls back to the text "-7", so these cases all end at the same marker.
      record.iWeight = IsUnspecified(weight) || !weight ? -7 : static_cast<int>(std::wcstol(PropertyValue(weight).value_or(L"-7").GetString(), nullptr, 10));
      Put(record.cLineStyleNameA, PropertyValue(FindXmlChildNode(general, "Linetype")).value_or(CString()), L"Linetype");
      const pugi::xml_node scale = FindXmlChildNode(general, "LinetypeScale");
      const std::optional<CString> scaleValue = PropertyValue(scale);
      record.elm.props.dUDLScale = scaleValue ? std::wcstod(scaleValue->GetString(), nullptr) : -1;
      if (const std::optional<CString> style = PropertyValue(FindXmlChildNode(general, "Textstyle"))) {
        Put(record.elm.text.cTextStyleNameA, *style, L"Text style");
        // A tool with a text style is MText unless its macro names "_TEXT" and not "_MTEXT".
        const bool mtext = macro.Find(L"_MTEXT") >= 0 || macro.Find(L"_TEXT") < 0;
        SetTextKind(record, mtext);
        if (macro.Find(L"_MTEXT") < 0 && macro.Find(L"_TEXT") < 0) feature.Keyins += L"_MTEXT";
        return true;
      }
      const pugi::xml_node dimstyle = FindXmlChildNode(general, "Dimstyle");
      const std::optional<CString> dimstyleName = PropertyValue(dimstyle);
      const bool leader = className.CompareNoCase(L"AcDbLeader") == 0;
      if (dimstyleName) Put(record.elm.dim.cDimStyleNameA, *dimstyleName, L"Dimension style");
      // A dimension is known by its style or by a class name such as AcDbAlignedDimension.
      // AcDbLeader is tested first, because a leader may carry a dimension style too and would
      // otherwise be taken for a dimension.
      if (leader || dimstyleName || className.Find(L"Dimension") >= 0) {
        if (leader) {
          SetType(record, 47, true, ClassNameOfType(47));
          ClearLeaderChecks(feature.Symbology);
        } else {
          SetType(record, 33, false, L"Dimension");
          ReadToolDimStyle(dimstyle, record);
        }
        return true;
      }
    }
    if (const pugi::xml_node block = FindXmlChildNode(data, "Block")) {
      SetType(record, 2, false, L"Block Reference");
      auto& cell = record.elm.cell;
      Put(cell.cCellNameA, Text(FindXmlChildNode(block, "BlockName")), L"Block name");
      Put(cell.cCellLibNameA, Text(FindXmlChildNode(block, "SourceFile")), L"Block library");
      const pugi::xml_node scale = FindXmlChildNode(block, "Scale");
      cell.dCellScaleX = scale ? Real(scale) : 0;
      // The one scale in the tool serves for all three axes.
      cell.dCellScaleY = cell.dCellScaleZ = cell.dCellScaleX;
      const pugi::xml_node rotation = FindXmlChildNode(block, "Rotation");
      // The export gives radians and the record keeps degrees: 1.5707963 becomes 90.
      cell.dCellAngle = rotation ? RadiansToDegrees(Real(rotation)) : -1;
      if (FindXmlChildNode(block, "XrefType").text().as_int() != 0) cell.iCellType = 101;
    } else if (const pugi::xml_node mleader = FindXmlChildNode(data, "MLeader")) {
      record.elm.iType = kCommandType;
      SetText(record.elm.cTypeNameA, L"Unsupported");
      feature.Keyins += MLeaderKeyins(mleader);
    } else if (const pugi::xml_node hatch = FindXmlChildNode(data, "Hatch")) {
      SetType(record, 71, true, ClassNameOfType(71));
      auto& h = record.elm.hatch;
      h.iType = FindXmlChildNode(hatch, "HatchType").text().as_int();
      // HatchType 1 is the case with a named pattern and a scale; the other types are described by
      // line spacing and the double flag, and their pattern name and scale are not read.
      if (h.iType == 1) {
        Put(h.cPatternNameA, Text(FindXmlChildNode(hatch, "PatternName")), L"Hatch pattern");
        h.dScale = Real(FindXmlChildNode(hatch, "Scale"));
      } else {
        h.dSpacing = Real(FindXmlChildNode(hatch, "Spacing"));
        h.iDouble = FindXmlChildNode(hatch, "Double").text().as_int();
      }
      h.dAngle = RadiansToDegrees(Real(FindXmlChildNode(hatch, "Angle")));
    } else if (!ElementTypeFromMacro(macro, record)) {
      record.elm.iType = kCommandType;
      SetText(record.elm.cTypeNameA, L"Unsupported");
    }
    return true;
  }

  // The dimension style's settings the record keeps; a missing item leaves its field alone.
  void ReadToolDimStyle(const pugi::xml_node& dimstyle, SymbologyRecord& record) {
    const pugi::xml_node settings = Path(dimstyle, {"CreateInfo", "DimstyleTableRecord"});
    if (!settings) return;
    auto& data = record.elm.dim.data;
    // Stores colours through ToolColorIndex, so the dimension fields use the same index numbers as
    // the record's own colour.
    const auto colour = [&settings](const char* name, std::uint32_t& field) {
      const pugi::xml_node value = Path(FindXmlChildNode(settings, name), {"Color", "CreateInfo", "AcCmColor"});
      if (value) field = static_cast<std::uint32_t>(ToolColorIndex(value.attribute("mRGB").as_uint()));
    };
    colour("Dimclrt", data.text.uiColour);
    colour("Dimclre", data.extension.uiColour);
    const pugi::xml_node font = Path(FindXmlChildNode(settings, "Dimtxsty"), {"Textstyle", "BasicPropInfo", "PropValue"});
    // Goes through Put, so a text style name too long for its field refuses the whole tool, not
    // just this setting.
    if (font.attribute("value")) Put(data.text.cFontNameA, Attribute(font, "value"), L"Dimension text style");
    if (const pugi::xml_attribute gap = settings.attribute("dimgap")) data.text.dMargin = gap.as_double();
    if (const pugi::xml_attribute tad = settings.attribute("dimtad")) data.text.iOrientation = tad.as_int();
    if (const pugi::xml_attribute weight = settings.attribute("dimtlwe")) data.text.uiWeight = weight.as_uint();
    if (const pugi::xml_attribute offset = settings.attribute("dimexo")) data.extension.dOffset = offset.as_double();
    if (const pugi::xml_attribute extension = settings.attribute("dimexe")) data.extension.dExtension = extension.as_double();
    if (const pugi::xml_attribute scale = settings.attribute("dimscale")) data.scale = scale.as_double();
  }

  // Builds the AutoLISP calls that set the multileader style and block, followed by one mleader
  // call. Each option group opens the command's Options prompt with "O" and leaves it with "X", so
  // groups can be left out or joined freely. Content type 2 with leader type 1 adds "O" "C" "M"
  // "X" and then "O" "L" "S" "X".
  static CString MLeaderKeyins(const pugi::xml_node& mleader) {
    CString keyins;
    // A style that is missing or can't be quoted adds no key-in, which leaves the drawing's
    // current multileader style in force.
    const std::optional<CString> style = PropertyValue(FindXmlChildNode(mleader, "MLeaderStyle"));
    if (const std::optional<CString> quoted = style ? LispStringArgument(*style) : std::nullopt)
      keyins += L"(command \"CMLEADERSTYLE\" " + *quoted + L");";
    CString command = L"(command \"mleader\" ";
    const CString content = Text(FindXmlChildNode(mleader, "ContentType"));
    const CString block = Text(FindXmlChildNode(mleader, "SourceBlock"));
    if (content == L"1" && !block.IsEmpty()) {
      // A block without a source file is taken from TagBlocks.dwg in the sample file folder of the
      // settings.
      CString file = Text(FindXmlChildNode(mleader, "SourceBlockFile"));
      if (file.IsEmpty())
        file = nw::wideFromPath(nw::pathFromWide(nw::plugin::Plugin().settings.sampleFileLocation) / "TagBlocks.dwg").c_str();
      const std::optional<CString> quotedBlock = LispStringArgument(block);
      const std::optional<CString> quotedFile = LispStringArgument(file);
      // Block name and file are used together or not at all. If either can't be quoted, the leader
      // is still drafted, with the content its style gives.
      if (quotedBlock && quotedFile) {
        keyins += L"(command \"qvsinsname\" " + *quotedBlock + L");";
        keyins += L"(command \"qvsloadblockfromlibrary\" " + *quotedFile + L");";
        command += L" \"O\" \"C\" \"B\" " + *quotedBlock + L" \"X\" ";
      }
    } else if (content == L"2") {
      command += L" \"O\" \"C\" \"M\" \"X\" ";
    }
    const CString leaderType = Text(FindXmlChildNode(mleader, "LeaderType"));
    if (leaderType == L"1") command += L" \"O\" \"L\" \"S\" \"X\" ";
    if (leaderType == L"2") command += L" \"O\" \"L\" \"P\" \"X\" ";
    if (leaderType == L"0") command += L" \"O\" \"L\" \"N\" \"X\" ";
    if (const pugi::xml_node gap = FindXmlChildNode(mleader, "LandingGapDistance")) {
      // The distance goes between quotes without LispStringArgument, so it must be a number from
      // end to end; "2.5mm" is ignored and the style's gap stays.
      CString distance = Text(gap);
      distance.Trim();
      wchar_t* end = nullptr;
      std::wcstod(distance.GetString(), &end);
      if (!distance.IsEmpty() && *end == L'\0') command += L" \"O\" \"A\" \"Y\" \"" + distance + L"\" \"X\" ";
    }
    return keyins + command + L" );";
  }

  AcadFTEDialog& editor_;
  FeatureTable& table_;
  long counter_ = 1;
  CString refusal_;  // why the tool being read is left out; empty while it is not
};

}  // namespace

void AcadFTEDialog::OnImportToolPalette() {
  const CString path = PickImportFile(L"XtpFileImportDir", L"xtp");
  if (path.IsEmpty()) return;
  // Stored before the import runs, so the choice is remembered even when the file turns out to be
  // unreadable. A cancelled choice has already returned above.
  StoreImportChoice(kDialogDataSection, L"XtpFileImportDir", path);
  ImportToolPalette(path);
}

// Imports into the group at the tree's selection and returns 0 on every path, so the result tells
// a caller nothing; a failure while reading is shown in a message box. Without a target table, a
// selection or a feature behind it, it returns silently.
int AcadFTEDialog::ImportToolPalette(const CString& path) {
  try {
    FeatureTable* table = ImportTargetTable();
    const HTREEITEM selected = tree_.GetSelectedItem();
    if (table == nullptr || selected == nullptr) return 0;
    // The item data is pointer sized and the feature id sits in its low 32 bits; going through
    // uint32_t drops the upper half and brings a negative id back as it was.
    CFeatureTreeNode* node = model_.FindNode(static_cast<int>(static_cast<std::uint32_t>(tree_.GetItemData(selected))), 0);
    if (node == nullptr || node->GetFeature() == nullptr) return 0;
    const Feature* group = node->GetFeature();
    // A selected folder is the target itself. For a selected feature the target is its parent, so
    // the new groups stand beside it; one without a parent feature is used as it is.
    if ((group->Flags & FEATUREFLAG_TYPE_FOLDER) == 0 && node->GetParent() != nullptr &&
        node->GetParent()->GetFeature() != nullptr)
      group = node->GetParent()->GetFeature();
    const int targetGroup = group->Id;
    pugi::xml_document document;
    const pugi::xml_node palettes =
        LoadExport(nw::pathFromWide(path.GetString()), document)
            ? Path(document.document_element(),
                   {"ToolPaletteExport", "PaletteSets", "PaletteSetData", "PaletteSetContent", "Palettes"})
            : pugi::xml_node();
    // A file that is no tool palette export is told and fails the command; the table is unchanged.
    if (!palettes) {
      NoteCommandRefusalInBox(adsw_acadMainWnd(), L"Can not read the tool palette file " + path + L".",
                              MB_OK | MB_ICONERROR);
      return 0;
    }
    // Compared with the count after the import, to tell whether anything was added.
    const std::size_t featuresBefore = table->Features().size();
    PaletteReader reader(*this, *table);
    reader.ReadPalettes(palettes, targetGroup);
    // Refused tools are gathered into one message after the run, so a palette with many of them
    // doesn't stop at each.
    if (!reader.refused.IsEmpty())
      MessageBoxW(GetSafeHwnd(), reader.refused.Trim().GetString(), L"Normwright", MB_OK | MB_ICONWARNING);
    // The tree is rebuilt before the search below, since the new features have no items in it
    // until then.
    ReloadTree();
    if (const Feature* last = reader.lastMadeId >= 0 ? table->FindById(reader.lastMadeId) : nullptr) {
      if (const HTREEITEM item = FindTreeItem(*last)) {
        // EnsureVisible opens the branch holding the last feature made. The selection does not
        // stay there: it ends on the root item below.
        tree_.EnsureVisible(item);
        tree_.SelectItem(item);
      }
    }
    FillLayerList();
    FillLinetypeList();
    // An export without palettes adds nothing and leaves the table as it was.
    if (table->Features().size() != featuresBefore) SetModified(true);
    if (const HTREEITEM root = tree_.GetRootItem()) tree_.SelectItem(root);
  } catch (...) {
    MessageBoxW(adsw_acadMainWnd(), L"Exception during processing", L"Normwright", MB_OK | MB_ICONERROR);
  }
  return 0;
}

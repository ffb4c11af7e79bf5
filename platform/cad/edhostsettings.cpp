/*
 * Runs the prompt-driven commands that change the drawing's layers, current colour, linetype,
 * lineweight, text style and system variables. Each turns typed text or a keyword into a record id
 * or a typed value and writes that to the current drawing. Symbol tables are reached through small
 * shared helpers that open a table, read or add, and close it before they return, so a command can
 * go on to open records or the same table again. Many bad answers are reported and asked again,
 * while fail ends the command.
 */
#include "platform/cad/edhostsettings.h"

#include <cmath>
#include <cwctype>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/acutads.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/wcmatch.h"
#include "platform/win/numtext.h"

namespace nw::ed {
namespace {

std::wstring upper(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// Gives a null id both when the table cannot be opened and when it has no such name; callers take
// null as "not found".
template <class Table>
AcDbObjectId recordId(const std::wstring& name) {
  Table* table = nullptr;
  AcDbObjectId id;
  if (currentDrawing().getSymbolTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name.c_str(), id);
  table->close();
  return id;
}

// Copies the ids out and closes the table, so callers can open the records for write while they go
// through the list. Unlike recordId, it ends the command when the table cannot be opened.
template <class Table>
std::vector<AcDbObjectId> recordIds() {
  Table* table = nullptr;
  if (currentDrawing().getSymbolTable(table, AcDb::kForRead) != Acad::eOk) fail(L"a symbol table cannot be opened");
  std::vector<AcDbObjectId> ids = table->nwRecordIds();
  table->close();
  return ids;
}

// Works for a record of any symbol table, as it opens it through the common base class. An id that
// cannot be opened gives an empty name.
std::wstring nameOf(AcDbObjectId id) {
  AcDbSymbolTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return {};
  std::wstring name = record->name();
  record->close();
  return name;
}

// A new record of the table with that name (its properties the class defaults).
template <class Table, class Record>
AcDbObjectId addRecord(const std::wstring& name, const std::function<void(Record&)>& setUp = nullptr) {
  Table* table = nullptr;
  if (currentDrawing().getSymbolTable(table, AcDb::kForWrite) != Acad::eOk) fail(L"a symbol table cannot be opened");
  auto record = std::make_unique<Record>();
  record->setName(name.c_str());
  // Runs before the record joins the table, so the record is added with its properties already in
  // place.
  if (setUp) setUp(*record);
  AcDbObjectId id;
  const Acad::ErrorStatus status = table->add(id, record.get());
  // Closed before the status is checked, so that fail does not leave the table open.
  table->close();
  if (status != Acad::eOk) fail(L"\"" + name + L"\" is not a valid name.");
  // The database owns the record once it is added, so it is released and closed; on the failure
  // path above the unique_ptr deletes it.
  record.release()->close();
  return id;
}

std::wstring colorName(const AcCmColor& color) {
  // Indexed directly by colour number, with an empty entry for 0: 1 reads "1 (red)", while 30 is
  // past the table and reads "30".
  static constexpr const wchar_t* kNames[] = {L"", L" (red)", L" (yellow)", L" (green)", L" (cyan)", L" (blue)", L" (magenta)", L" (white)"};
  // ByLayer and ByBlock are tested before a number is read from the colour. A true colour is
  // written as its three parts, such as "255,128,0".
  if (color.isByLayer()) return L"BYLAYER";
  if (color.isByBlock()) return L"BYBLOCK";
  if (color.isByColor())
    return std::to_wstring(color.red()) + L"," + std::to_wstring(color.green()) + L"," + std::to_wstring(color.blue());
  const int index = color.colorIndex();
  return std::to_wstring(index) + (index < 8 ? kNames[index] : L"");
}

// The colour after a prompt that offers Truecolor and COlorbook; nullopt on Enter. Without
// trueColors a true colour is refused (the drawing keeps its current colour as an index).
std::optional<AcCmColor> colorAnswer(const std::wstring& prompt, bool trueColors) {
  for (;;) {
    const std::wstring answer = textPrompt(prompt.c_str(), false);
    if (answer.empty()) return std::nullopt;
    const std::wstring keyword = upper(answer);
    if ((keyword == L"T" || keyword == L"TRUECOLOR") && !trueColors) {
      acutPrintf(L"\nThe current color is a color number, BYLAYER or BYBLOCK on this host.");
      continue;
    }
    if (keyword == L"T" || keyword == L"TRUECOLOR") {
      const std::wstring rgb = textPrompt(L"Red, Green, Blue:", false);
      std::vector<int> parts;
      // "255,128,0" is read in three passes starting at 0, 4 and 8. The loop also runs with start
      // equal to the size, so an empty field after a trailing comma is parsed and not passed over;
      // substr allows that start.
      for (std::size_t start = 0; start <= rgb.size();) {
        const auto comma = rgb.find(L',', start);
        const auto value = nw::parseInteger(rgb.substr(start, comma - start));
        // A bad part stops the reading: "10,300,5" leaves only one part and is reported as
        // invalid.
        if (!value || *value < 0 || *value > 255) break;
        parts.push_back(static_cast<int>(*value));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
      }
      if (parts.size() == 3) {
        AcCmColor color;
        color.setRGB(static_cast<Adesk::UInt8>(parts[0]), static_cast<Adesk::UInt8>(parts[1]), static_cast<Adesk::UInt8>(parts[2]));
        return color;
      }
      acutPrintf(L"\nInvalid color \"%s\".", rgb.c_str());
      continue;
    }
    if (keyword == L"CO" || keyword == L"COLORBOOK") {
      acutPrintf(L"\nNo color books are installed.");
      continue;
    }
    // Any answer that is not one of the keywords is parsed as a colour; only a successful parse
    // leaves the loop with a value.
    if (auto color = parseColorText(answer)) return color;
    acutPrintf(L"\nInvalid color \"%s\".", answer.c_str());
  }
}

// "0.50" mm, "ByLayer", "ByBlock" or "Default" as a lineweight; a millimetre value between the
// standard weights takes the nearest one.
std::optional<AcDb::LineWeight> parseLineweight(const std::wstring& text) {
  const std::wstring u = upper(text);
  if (u == L"BYLAYER") return AcDb::kLnWtByLayer;
  if (u == L"BYBLOCK") return AcDb::kLnWtByBlock;
  if (u == L"DEFAULT") return AcDb::kLnWtByLwDefault;
  const auto millimetres = nw::parseDouble(text);
  // The small tolerance keeps rounding from refusing 2.11 itself, the largest weight.
  if (!millimetres || *millimetres < 0 || *millimetres > 2.11 + 1e-9) return std::nullopt;
  // Weights are whole hundredths of a millimetre, so "0.50" becomes 50.
  const int wanted = static_cast<int>(std::lround(*millimetres * 100));
  int best = 0;
  // The strict comparison keeps the lower weight on a tie: 0.45 is 45, equally far from 40 and 50,
  // and takes 40.
  for (int weight = 0; weight <= 211; ++weight)
    if (AcDb::nwIsLineWeight(weight) && std::abs(weight - wanted) < std::abs(best - wanted)) best = weight;
  return static_cast<AcDb::LineWeight>(best);
}

// The reverse of parseLineweight, for prompts: 50 gives "0.50 mm". The three named settings are
// tested first, as their codes are not measurements.
std::wstring lineweightName(int weight) {
  if (weight == AcDb::kLnWtByLayer) return L"ByLayer";
  if (weight == AcDb::kLnWtByBlock) return L"ByBlock";
  if (weight == AcDb::kLnWtByLwDefault) return L"Default";
  return nw::formatDoubleW(weight / 100.0, 'f', 2) + L" mm";
}

void listNames(const wchar_t* heading, const std::vector<AcDbObjectId>& ids) {
  acutPrintf(L"\n%s", heading);
  for (AcDbObjectId id : ids) acutPrintf(L"\n  %s", nameOf(id).c_str());
}

// ---- -LAYER

// Applies the change to each layer whose name the comma-separated patterns match; says so when
// none does.
void forLayers(const std::wstring& patterns, const std::function<void(AcDbLayerTableRecord&)>& change) {
  if (patterns.empty()) return;
  bool matched = false;
  // Goes over a copied list of ids, so no table is held open while change runs. A layer that
  // cannot be opened for write is skipped and does not count as matched.
  for (AcDbObjectId id : recordIds<AcDbLayerTable>()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForWrite) != Acad::eOk) continue;
    if (nw::cad::wildcardMatch(patterns, layer->name())) {
      // Set before the change runs, so a layer that the change itself declines, such as the
      // current one when freezing, still counts as found.
      matched = true;
      change(*layer);
    }
    layer->close();
  }
  if (!matched) acutPrintf(L"\nNo matching layer(s) found for %s.", patterns.c_str());
}

std::wstring layerList(const std::wstring& prompt) {
  return textPrompt((prompt + L" <" + nameOf(currentDrawing().clayer()) + L">:").c_str(), false);
}

// Freezing skips the current layer, as the host refuses to freeze it.
void freezeLayers(const std::wstring& patterns, bool frozen) {
  const AcDbObjectId current = currentDrawing().clayer();
  forLayers(patterns, [&](AcDbLayerTableRecord& layer) {
    // The test applies to freezing only; thawing goes to each matched layer, the current one
    // included.
    if (frozen && layer.objectId() == current) {
      acutPrintf(L"\nCannot freeze layer \"%s\". It is the CURRENT layer.", layer.name().c_str());
      return;
    }
    layer.setIsFrozen(frozen);
  });
}

void setCurrentLayer(AcDbObjectId layer) {
  AcDbLayerTableRecord* record = nullptr;
  if (acdbOpenObject(record, layer, AcDb::kForWrite) != Acad::eOk) fail(L"the layer cannot be opened");
  // A frozen layer thaws when it becomes current.
  if (record->isFrozen()) record->setIsFrozen(false);
  // The thaw is finished and the record closed before the drawing is told to use the layer, so it
  // is not frozen when it becomes current.
  record->close();
  if (currentDrawing().setClayer(layer) != Acad::eOk) fail(L"the layer cannot be made current");
}

// Carries out one answer of layerCommand's prompt. The strings compared here must match the
// spelling in that keyword list, capitals included ("LOck", "LWeight"); an option without a branch
// does nothing.
void layerOption(const std::wstring& option) {
  AcDbDatabase& db = currentDrawing();
  if (option == L"?") {
    listNames(L"Layers:", recordIds<AcDbLayerTable>());
  } else if (option == L"Set") {
    const std::wstring name = textPrompt(L"Enter layer name to make current or <select object>:", false);
    if (name.empty()) return;
    const AcDbObjectId layer = recordId<AcDbLayerTable>(name);
    // Set never creates a layer: an unknown name is reported and the option prompt comes back.
    // Make, below, adds the missing layer.
    if (layer.isNull()) acutPrintf(L"\nCannot find layer \"%s\".", name.c_str());
    else setCurrentLayer(layer);
  } else if (option == L"Make") {
    std::wstring name = textPrompt((L"Enter name for new layer (becomes the current layer) <" + nameOf(db.clayer()) + L">:").c_str(), false);
    // Enter stands for the current layer, which is then found by name and made current again,
    // without a new record.
    if (name.empty()) name = nameOf(db.clayer());
    AcDbObjectId layer = recordId<AcDbLayerTable>(name);
    if (layer.isNull()) layer = addRecord<AcDbLayerTable, AcDbLayerTableRecord>(name);
    setCurrentLayer(layer);
  } else if (option == L"New") {
    const std::wstring names = textPrompt(L"Enter name list for new layer(s):", false);
    // Splits the list at commas: "A,,B" adds A and B and skips the empty field. The current layer
    // stays as it is.
    for (std::size_t start = 0; start < names.size();) {
      const auto comma = names.find(L',', start);
      const std::wstring name = names.substr(start, comma - start);
      // Names already present are passed over in silence. That covers a repeat within the list
      // too, as the first one is in the table by then.
      if (!name.empty() && recordId<AcDbLayerTable>(name).isNull()) addRecord<AcDbLayerTable, AcDbLayerTableRecord>(name);
      if (comma == std::wstring::npos) break;
      start = comma + 1;
    }
  } else if (option == L"ON" || option == L"OFF") {
    const bool off = option == L"OFF";
    forLayers(layerList(off ? L"Enter name list of layer(s) to turn off or <select objects>" : L"Enter name list of layer(s) to turn on"),
              [off](AcDbLayerTableRecord& layer) { layer.setIsOff(off); });
  } else if (option == L"Freeze" || option == L"Thaw") {
    const bool freeze = option == L"Freeze";
    freezeLayers(layerList(freeze ? L"Enter name list of layer(s) to freeze or <select objects>" : L"Enter name list of layer(s) to thaw"),
                 freeze);
  } else if (option == L"LOck" || option == L"Unlock") {
    const bool lock = option == L"LOck";
    forLayers(layerList(lock ? L"Enter name list of layer(s) to lock or <select objects>" : L"Enter name list of layer(s) to unlock or <select objects>"),
              [lock](AcDbLayerTableRecord& layer) { layer.setIsLocked(lock); });
  } else if (option == L"Color") {
    const auto color = colorAnswer(L"New color [Truecolor/COlorbook]:", true);
    // A layer needs a colour of its own, so ByLayer and ByBlock end the option just as Enter does.
    if (!color || color->isByLayer() || color->isByBlock()) return;
    forLayers(layerList(L"Enter name list of layer(s) for color " + colorName(*color)),
              [&](AcDbLayerTableRecord& layer) { layer.setColor(*color); });
  } else if (option == L"Ltype") {
    const std::wstring name = textPrompt(L"Enter a loaded linetype name or [?] <Continuous>:", false);
    // The linetype must already be in the drawing; nothing is loaded here.
    const AcDbObjectId linetype = recordId<AcDbLinetypeTable>(name.empty() ? L"Continuous" : name);
    if (linetype.isNull()) {
      acutPrintf(L"\nLinetype \"%s\" not found. Use the LINETYPE command to load it.", name.c_str());
      return;
    }
    // The lambda may refer to local variables because forLayers runs it before returning.
    forLayers(layerList(L"Enter name list of layer(s) for linetype \"" + nameOf(linetype) + L"\""),
              [&](AcDbLayerTableRecord& layer) { layer.setLinetypeObjectId(linetype); });
  } else if (option == L"LWeight") {
    const std::wstring text = textPrompt(L"Enter lineweight (0.0mm-2.11mm):", false);
    const auto weight = parseLineweight(text);
    // ByLayer, ByBlock and Default parse too, but their codes are negative and the prompt offers
    // only millimetre values.
    if (!weight || *weight < 0) {
      acutPrintf(L"\nInvalid lineweight \"%s\".", text.c_str());
      return;
    }
    forLayers(layerList(L"Enter name list of layers(s) for lineweight " + lineweightName(*weight)),
              [&](AcDbLayerTableRecord& layer) { layer.setLineWeight(*weight); });
  }
}

}  // namespace

void layerCommand() {
  acutPrintf(L"\nCurrent layer:  \"%s\"", nameOf(currentDrawing().clayer()).c_str());
  // Each option takes effect as soon as it is answered; Enter, which gives an empty option, ends
  // the command.
  for (;;) {
    const std::wstring option = keywordPrompt(L"Enter an option [?/Make/Set/New/ON/OFF/Color/Ltype/LWeight/Freeze/Thaw/LOck/Unlock]:",
                                              L"? Make Set New ON OFF Color Ltype LWeight Freeze Thaw LOck Unlock", L"");
    if (option.empty()) return;
    layerOption(option);
  }
}

void colorCommand() {
  AcDbDatabase& db = currentDrawing();
  const auto color = colorAnswer(L"Enter default object color [Truecolor/COlorbook] <" + colorName(db.cecolor()) + L">:", false);
  // Enter gives no colour and leaves the current one alone.
  if (color && db.setCecolor(*color) != Acad::eOk) fail(L"the color cannot be set");
}

void linetypeCommand() {
  AcDbDatabase& db = currentDrawing();
  for (;;) {
    const std::wstring option = keywordPrompt(L"Enter an option [?/Set]:", L"? Set", L"");
    if (option.empty()) return;
    if (option == L"?") {
      listNames(L"Linetypes:", recordIds<AcDbLinetypeTable>());
      continue;
    }
    // A drawing without a current linetype id is shown as ByLayer, since there is no record to
    // read a name from.
    const std::wstring current = db.celtype().isNull() ? L"ByLayer" : nameOf(db.celtype());
    const std::wstring name = textPrompt((L"Specify linetype name or [?] <" + current + L">:").c_str(), false);
    // Enter here goes back to the option prompt; the command ends only with Enter there.
    if (name.empty()) continue;
    if (name == L"?") {
      listNames(L"Linetypes:", recordIds<AcDbLinetypeTable>());
      continue;
    }
    const AcDbObjectId linetype = recordId<AcDbLinetypeTable>(name);
    if (linetype.isNull()) acutPrintf(L"\nLinetype %s not found. Use the Load option to load it.", name.c_str());
    else if (db.setCeltype(linetype) != Acad::eOk) fail(L"the linetype cannot be made current");
  }
}

void lineweightCommand() {
  AcDbDatabase& db = currentDrawing();
  acutPrintf(L"\nCurrent lineweight: %s", lineweightName(db.celweight()).c_str());
  // Asks until a weight is set or Enter is given. One valid answer ends the command, unlike
  // LINETYPE, which returns to its options.
  for (;;) {
    const std::wstring text =
        textPrompt((L"Enter default lineweight for new objects or [?] <" + lineweightName(db.celweight()) + L">:").c_str(), false);
    if (text.empty()) return;
    if (text == L"?") {
      acutPrintf(L"\nByLayer ByBlock Default 0.00 0.05 0.09 0.13 0.15 0.18 0.20 0.25 0.30 0.35 0.40 0.50 0.53 0.60 0.70 0.80 "
                 L"0.90 1.00 1.06 1.20 1.40 1.58 2.00 2.11");
      continue;
    }
    const auto weight = parseLineweight(text);
    // The named settings are accepted here, unlike for a layer, as a new object can take its
    // weight from its layer or block.
    if (!weight) {
      acutPrintf(L"\nInvalid lineweight \"%s\".", text.c_str());
      continue;
    }
    if (db.setCelweight(*weight) != Acad::eOk) fail(L"the lineweight cannot be set");
    return;
  }
}

namespace {

// Takes a plain number through the distance prompt, without a base point. The flags limit the sign
// or zero of the answer, and callers write the fallback into the prompt text themselves.
double realPrompt(const std::wstring& prompt, double fallback, int flags = 0) {
  return distancePrompt(prompt.c_str(), nullptr, fallback, flags);
}

std::wstring fixed(double value, int decimals = 4) { return nw::formatDoubleW(value, 'f', decimals); }

// The fallback is both shown in the prompt and passed as the default keyword, so the two cannot
// differ.
bool yesNo(const std::wstring& question, bool fallback) {
  return keywordPrompt((question + L" [Yes/No] <" + (fallback ? L"Yes" : L"No") + L">:").c_str(), L"Yes No",
                       fallback ? L"Yes" : L"No") == L"Yes";
}

}  // namespace

// Asks all its questions before it writes to a style, so a cancel or a refused angle leaves the
// drawing as it was. The same questions serve new and existing styles; only the source of the
// offered values and the final write differ.
void styleCommand() {
  AcDbDatabase& db = currentDrawing();
  const AcDbObjectId current = db.textstyle();
  std::wstring name;
  // "?" lists the styles and asks again; anything else, Enter included, goes on.
  for (;;) {
    name = textPrompt((L"Enter name of text style or [?] <" + nameOf(current) + L">:").c_str(), false);
    if (name != L"?") break;
    listNames(L"Text styles:", recordIds<AcDbTextStyleTable>());
  }
  if (name.empty()) name = nameOf(current);
  AcDbObjectId style = recordId<AcDbTextStyleTable>(name);
  acutPrintf(style.isNull() ? L"\nNew style." : L"\nExisting style.");
  // A new style starts from the current one's values.
  AcDbTextStyleTableRecord* source = nullptr;
  // An existing style offers its own values as defaults.
  if (acdbOpenObject(source, style.isNull() ? current : style, AcDb::kForRead) != Acad::eOk) fail(L"the text style cannot be opened");
  std::wstring font = source->fileName();
  double height = source->textSize(), width = source->xScale(), oblique = source->obliquingAngle();
  Adesk::UInt8 generation = source->flagBits();
  bool vertical = source->isVertical();
  // Closed before the next prompts, and before the same record may be opened for write further
  // down.
  source->close();
  if (font.empty()) font = L"txt";

  const std::wstring givenFont = textPrompt((L"Specify full font name or font filename (TTF or SHX) <" + font + L">:").c_str(), false);
  if (!givenFont.empty()) font = givenFont;
  height = realPrompt(L"Specify height of text <" + fixed(height) + L">:", height, RSG_NONEG);
  width = realPrompt(L"Specify width factor <" + fixed(width) + L">:", width, RSG_NOZERO | RSG_NONEG);
  // Stored in radians but asked in degrees: 0.2618 is offered as about 15, and the answer is
  // turned back after the range check.
  const double degrees = realPrompt(L"Specify obliquing angle <" + nw::formatDoubleW(oblique * 180 / std::numbers::pi, 'g', 6) + L">:",
                                    oblique * 180 / std::numbers::pi);
  if (std::fabs(degrees) > 85) fail(L"The obliquing angle must be between -85 and 85 degrees.");
  oblique = degrees * std::numbers::pi / 180;
  // Bit 2 marks backwards text and bit 4 upside-down text, so flags of 6 offer Yes for both
  // questions.
  const bool backwards = yesNo(L"Display text backwards?", (generation & 2) != 0);
  const bool upsideDown = yesNo(L"Display text upside-down?", (generation & 4) != 0);
  // The kind of font is judged by the ending of its name alone, so a bare "txt" counts as a shape
  // font.
  const bool shapeFont = !font.ends_with(L".ttf") && !font.ends_with(L".TTF") && !font.ends_with(L".otf");
  // Only shape fonts can be drawn vertically.
  vertical = shapeFont && yesNo(L"Vertically?", vertical);

  // Shared by both ways of writing: addRecord runs it on a record not yet in the table, and the
  // other branch on one opened for write.
  auto apply = [&](AcDbTextStyleTableRecord& record) {
    record.setFileName(font.c_str());
    record.setTextSize(height);
    record.setXScale(width);
    record.setObliquingAngle(oblique);
    record.setFlagBits(static_cast<Adesk::UInt8>((backwards ? 2 : 0) | (upsideDown ? 4 : 0)));
    record.setIsVertical(vertical);
  };
  if (style.isNull()) {
    style = addRecord<AcDbTextStyleTable, AcDbTextStyleTableRecord>(name, apply);
  } else {
    AcDbTextStyleTableRecord* record = nullptr;
    if (acdbOpenObject(record, style, AcDb::kForWrite) != Acad::eOk) fail(L"the text style cannot be opened");
    apply(*record);
    record->close();
  }
  // The name is read back from the record, so the drawing gets the stored spelling and not the
  // typed one. By now style is valid for a new style too.
  db.nwSetHeaderText(L"$TEXTSTYLE", 7, nameOf(style));
  acutPrintf(L"\n\"%s\" is now the current text style.", nameOf(style).c_str());
}

namespace {

// Variables typed in degrees and kept in radians.
bool isAngleVariable(const std::wstring& name) { return name == L"HPANG" || name == L"ANGBASE"; }

// Formats a value for prompts. Angles come out in degrees, so a stored pi/4 for HPANG shows as 45;
// strings are quoted, which keeps an empty one visible.
std::wstring shownValue(const std::wstring& name, const VarValue& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_wstring(*i);
  if (const double* r = std::get_if<double>(&value))
    return isAngleVariable(name) ? nw::formatDoubleW(*r * 180 / std::numbers::pi, 'g', 6) : fixed(*r);
  if (const std::wstring* s = std::get_if<std::wstring>(&value)) return L"\"" + *s + L"\"";
  // The last kind left is a point; std::get would throw on anything else.
  const auto& p = std::get<AcGePoint3d>(value);
  return fixed(p.x) + L"," + fixed(p.y) + L"," + fixed(p.z);
}

}  // namespace

void variableCommand(std::wstring_view given) {
  const std::wstring name = upper(std::wstring(given));
  const VarInfo* info = findSysVar(name);
  const auto value = getSysVar(name);
  // Both are needed: the info for the type and the read-only mark, the value for the prompt. Past
  // this line both can be used without a check.
  if (!info || !value) fail(L"Unknown variable name \"" + name + L"\".");
  if (info->readOnly) {
    acutPrintf(L"\n%s = %s (read only)", name.c_str(), shownValue(name, *value).c_str());
    return;
  }
  // The value read above stays right for the prompt on each pass, as the first successful set
  // leaves the loop.
  for (;;) {
    const std::wstring text =
        textPrompt((L"Enter new value for " + name + L" <" + shownValue(name, *value) + L">:").c_str(), false);
    if (text.empty()) return;
    // For a string variable a lone "." means the empty string, because an empty answer already
    // means keep the value.
    std::optional<VarValue> parsed = parseSysVarText(info->type, text == L"." && info->type == RTSTR ? L"" : text);
    // The reverse of shownValue: 45 is stored as about 0.7854. std::get requires the angle
    // variables to be of real type.
    if (parsed && isAngleVariable(name)) parsed = std::get<double>(*parsed) * std::numbers::pi / 180;
    // A value that parses but that setSysVar refuses is reported and asked again, like one that
    // does not parse.
    if (parsed && setSysVar(name, *parsed) == RTNORM) return;
    acutPrintf(L"\nInvalid value \"%s\" for %s.", text.c_str(), name.c_str());
  }
}

void setvarCommand() {
  for (;;) {
    const std::wstring name = textPrompt(L"Enter variable name or [?]:", false);
    if (name.empty()) return;
    // An unknown name is caught here and asked again; given straight to variableCommand it would
    // end the command.
    if (name != L"?" && findSysVar(name)) {
      // The rest, including the read-only case, is left to variableCommand, so one known variable
      // ends SETVAR.
      variableCommand(name);
      return;
    }
    if (name != L"?") acutPrintf(L"\nUnknown variable name \"%s\".", name.c_str());
  }
}

}  // namespace nw::ed

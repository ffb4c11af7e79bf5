/*
 * Reads the first layer state of a DXF-coded text and applies it to a database's layer table. The
 * whole file is parsed into plain structs before the database is touched, so a file refused as
 * unreadable or malformed changes no layer. The layer table then stays open for write over the
 * loop, while each record is opened or made, filled and closed in turn.
 */
#include "platform/cad/dblayerstate.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftags.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace {

// An empty optional or an empty linetype means the file gave no usable value; ApplyLayer then
// leaves that property of the layer as it was.
struct LayerOfState {
  std::wstring name;
  std::optional<int> colour;
  std::optional<int> lineWeight;
  std::wstring linetype;
};

struct LayerState {
  std::wstring name;
  std::vector<LayerOfState> layers;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The whole trimmed text must be one integer: " -3" gives -3, while "7.5", "7x" and empty text
// give nullopt.
std::optional<int> Number(std::string_view text) {
  text = Trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The first layer state of the file's tags; nullopt when the tags are not a layer state file.
std::optional<LayerState> ParseState(std::string_view bytes, const nw::dxf::TagList& list) {
  const auto value = [&bytes](const nw::dxf::RawTag& tag) { return Trimmed(bytes.substr(tag.offset, tag.length)); };
  const auto& tags = list.tags;
  if (tags.size() < 2 || tags[0].code != 0 || value(tags[0]) != "LAYERSTATEDICTIONARY" || tags[1].code != 0 ||
      value(tags[1]) != "LAYERSTATE")
    return std::nullopt;
  LayerState state;
  // The two leading tags are already checked, so reading starts at the third. The next code 0 ends
  // the loop, so a second state in the file is ignored.
  for (std::size_t i = 2; i < tags.size() && tags[i].code != 0; ++i) {
    const std::wstring text = nw::fromAnsi(value(tags[i]));
    const int code = tags[i].code;
    // Code 8 opens a new layer and the codes after it fill the last one opened. Code 1 counts as
    // the state's name only before the first layer.
    if (code == 8) {
      if (text.empty()) return std::nullopt;
      state.layers.push_back({text, std::nullopt, std::nullopt, L""});
    } else if (state.layers.empty()) {
      if (code == 1) state.name = text;
    } else if (code == 62) {
      state.layers.back().colour = Number(value(tags[i]));
    } else if (code == 370) {
      state.layers.back().lineWeight = Number(value(tags[i]));
    } else if (code == 6) {
      state.layers.back().linetype = text;
    }
  }
  return state;
}

void ApplyLayer(const LayerOfState& source, AcDbLayerTableRecord& layer, AcDbLinetypeTable* linetypes) {
  if (source.colour && *source.colour != 0) {
    // The sign carries on/off and the magnitude the colour: -3 gives index 3 with the layer off. A
    // value such as 0 or 256 changes neither colour nor on/off.
    const int index = *source.colour < 0 ? -*source.colour : *source.colour;
    AcCmColor colour;
    if (index >= 1 && index <= 255 && colour.setColorIndex(static_cast<Adesk::UInt16>(index)) == Acad::eOk) {
      layer.setColor(colour);
      layer.setIsOff(*source.colour < 0);
    }
  }
  if (source.lineWeight && AcDb::nwIsLineWeight(*source.lineWeight))
    layer.setLineWeight(static_cast<AcDb::LineWeight>(*source.lineWeight));
  AcDbObjectId linetype;
  if (linetypes != nullptr && !source.linetype.empty() && linetypes->getAt(source.linetype.c_str(), linetype) == Acad::eOk)
    layer.setLinetypeObjectId(linetype);
}

}  // namespace

Acad::ErrorStatus AcDbLayerStateManager::importLayerState(const ACHAR* fileName) {
  std::wstring ignored;
  return importLayerState(fileName, ignored);
}

Acad::ErrorStatus AcDbLayerStateManager::importLayerState(const ACHAR* fileName, std::wstring& stateName) {
  if (database_ == nullptr) return Acad::eNullObjectId;
  if (fileName == nullptr) return Acad::eFileAccessErr;
  // Read as a file or refused (a folder, a FIFO): a stream over a folder throws from its first read.
  std::string bytes;
  if (!nw::readFile(nw::pathFromWide(fileName), bytes)) return Acad::eFileAccessErr;
  const nw::dxf::TagList tags = nw::dxf::readTags(bytes, nw::toUtf8(fileName));
  if (!tags) return Acad::eBadDxfFile;
  const std::optional<LayerState> state = ParseState(bytes, tags);
  if (!state) return Acad::eBadDxfFile;

  AcDbLayerTable* layers = nullptr;
  if (const Acad::ErrorStatus status = database_->getLayerTable(layers, AcDb::kForWrite); status != Acad::eOk)
    return status;
  AcDbLinetypeTable* linetypes = nullptr;
  // Linetypes are optional: without their table the import goes on and ApplyLayer skips them.
  if (database_->getLinetypeTable(linetypes, AcDb::kForRead) != Acad::eOk) linetypes = nullptr;
  for (const LayerOfState& source : state->layers) {
    AcDbLayerTableRecord* layer = nullptr;
    if (layers->getAt(source.name.c_str(), layer, AcDb::kForWrite) == Acad::eOk) {
      ApplyLayer(source, *layer, linetypes);
      layer->close();
      continue;
    }
    auto* made = new AcDbLayerTableRecord();
    // A refused name drops only this layer; the rest are still applied and the result stays eOk.
    if (made->setName(source.name.c_str()) != Acad::eOk) {
      delete made;
      continue;
    }
    ApplyLayer(source, *made, linetypes);
    // Once added, the record belongs to the database and is only closed; a record that add refuses
    // is still ours to delete.
    if (layers->add(made) == Acad::eOk)
      made->close();
    else
      delete made;
  }
  if (linetypes != nullptr) linetypes->close();
  layers->close();
  // Written only on success; empty when the file names no state before its first layer.
  stateName = state->name;
  return Acad::eOk;
}

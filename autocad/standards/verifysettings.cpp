#include "autocad/standards/verifysettings.h"

#include <vector>

#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/commands.h"
#include "autocad/standards/dwgreaders.h"
#include "autocad/standards/settingswalk.h"
#include "autocad/standards/standardlayervalues.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardssettings.h"
#include "autocad/symbology/stylelookups.h"
#include "kelnorlib/knstring.h"
#include "platform/cad/dbdict.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"

namespace {

constexpr const wchar_t* kNoDrawing = L"Invalid database pointer.\r\n";

CString formatted(const wchar_t* format, auto... arguments) {
  CString text;
  text.Format(format, arguments...);
  return text;
}

// Appends the line unless the report holds that very line. Every line ends in "\r\n", so a line
// is there when it is found at the start of the report or of one of its lines: found inside
// another line ("WALLS : …" in "EXT-WALLS : …") it is another layer's.
void appendOnce(CString& report, const CString& line) {
  for (int at = report.Find(line); at >= 0; at = report.Find(line, at + 1))
    if (at == 0 || report[at - 1] == L'\n') return;
  report += line;
}

const wchar_t* frozenWord(bool on) { return on ? L"frozen" : L"thawed"; }
const wchar_t* lockedWord(bool on) { return on ? L"locked" : L"unlocked"; }
const wchar_t* offWord(bool on) { return on ? L"off" : L"on"; }
const wchar_t* plottableWord(bool on) { return on ? L"plottable" : L"not plottable"; }

// One state flag of a layer against its standard.
struct LayerFlagCheck {
  int bit;
  bool (AcDbLayerTableRecord::*state)() const;
  const wchar_t* (*word)(bool);
  const wchar_t* verifyLine;
  const wchar_t* compareLine;
};

// In the order the differences are worded.
const LayerFlagCheck kLayerFlagChecks[] = {
    {kLayerFrozen, &AcDbLayerTableRecord::isFrozen, frozenWord,
     L"Layer %s has wrong frozen flag defined as %s, expecting %s\r\n",
     L"Layer %s has different frozen flag,    definition in file %s is %s, "
     L"database definition is %s."},
    {kLayerLocked, &AcDbLayerTableRecord::isLocked, lockedWord,
     L"Layer %s has wrong lock flag defined as %s, expecting %s\r\n",
     L"Layer %s has different lock flag,      definition in file %s is %s, "
     L"database definition is %s."},
    {kLayerOff, &AcDbLayerTableRecord::isOff, offWord, L"Layer %s has wrong off flag defined as %s, expecting %s\r\n",
     L"Layer %s has different off flag,       definition in file %s is %s, "
     L"database definition is %s."},
    {kLayerPlottable, &AcDbLayerTableRecord::isPlottable, plottableWord,
     L"Layer %s has wrong plottable flag defined as %s, expecting %s\r\n",
     L"Layer %s has different plottable flag, definition in file %s is %s, "
     L"database definition is %s."},
};

CString layerLinetypeName(AcDbDatabase* database, const AcDbLayerTableRecord& layer) {
  return AcadGfxGetLinetypeName(database, layer.linetypeObjectId());
}

// The lines of every difference of the layer from its translated standard, in report order.
std::vector<CString> layerFaultLines(AcDbDatabase* database, const AcDbLayerTableRecord& layer,
                                     const LayerRecord& standard) {
  std::vector<CString> lines;
  const wchar_t* name = standard.Layer.GetString();
  const int color = layer.color().colorIndex();
  if (color != standard.Color)
    lines.push_back(
        formatted(L"Layer %s has the wrong color, defined with %d, expecting %d\r\n", name, color, standard.Color));
  const int lineweight = static_cast<int>(layer.lineWeight());
  if (!LineweightsEqual(lineweight, standard.Lineweight))
    lines.push_back(formatted(L"Layer %s has the wrong lineweight, defined with %d, expecting %d\r\n", name, lineweight,
                              standard.Lineweight));
  const CString linetype = layerLinetypeName(database, layer);
  if (linetype.CompareNoCase(standard.Linetype) != 0)
    lines.push_back(formatted(L"Layer %s has the wrong linetype, defined with %s, expecting %s\r\n", name,
                              linetype.GetString(), standard.Linetype.GetString()));
  if (standard.Description.CompareNoCase(CString(layer.description().c_str())) != 0)
    lines.push_back(formatted(L"%s : Wrong layer description.\r\n", name));
  for (const LayerFlagCheck& check : kLayerFlagChecks) {
    const bool actual = (layer.*check.state)();
    const bool expected = (standard.Flags & check.bit) != 0;
    if (actual != expected)
      lines.push_back(formatted(check.verifyLine, name, check.word(actual), check.word(expected)));
  }
  return lines;
}

CString filteredAnsi(const CString& text) {
  std::wstring buffer(text.GetString());
  FilterNonANSIWChar(buffer.data());
  return CString(buffer.c_str());
}

// The shared scheme of the text and dimension style checks: every drawing style whose name the
// standard holds (FindNamed) and from which the standard differs is one fault.
template <typename Table, typename TableRecord, typename Record, typename Store, typename LineOf>
int verifyStyleTable(AcDbDatabase* database, const CStringList& featureTables, CString& report,
                     const wchar_t* tableMessage, LineOf lineOf) {
  acadgfx::Opened<Table> table;
  if (database->getSymbolTable(table.out(), AcDb::kForRead) != Acad::eOk) {
    NcadGfxSetLastError(tableMessage);
    return -1;
  }
  int faults = 0;
  ForEachBoundStore<Store>(featureTables, [&](Store& store) {
    const std::shared_ptr<const std::map<CString, Record>> standard = LoadStandard<Record>(store);
    ForEachTableRecord<TableRecord>(*table.get(), AcDb::kForRead, [&](const TableRecord& style) {
      // A record's name is its style's: only the styles the standard names are read whole.
      const auto found = FindNamed(*standard, CString(style.name()));
      if (found == standard->end()) return;
      Record drawn;
      drawn.FromDwg(style);
      if (!found->second.Differs(drawn)) return;
      appendOnce(report, lineOf(drawn.NAME));
      ++faults;
    });
  });
  return faults;
}

}  // namespace

bool LineweightsEqual(int first, int second) {
  constexpr int kByDefault = static_cast<int>(AcDb::kLnWtByLwDefault);
  if (first == kByDefault) first = LineweightDefault();
  if (second == kByDefault) second = LineweightDefault();
  return first == second;
}

bool CheckLwDefault(CString* message) {
  try {
    if (message) message->Empty();
    const CString allowed = StandardsSettings().allowedDefaultLineweights;
    if (allowed.IsEmpty()) return true;
    const int current = LineweightDefault();
    const std::vector<double> values = ParseNumberList(allowed);
    if (values.empty()) return true;
    for (double value : values)
      if (static_cast<int>(value) == current) return true;
    if (message) *message = formatted(L"LWDEFAULT mismatch : found %d expected %s", current, allowed.GetString());
    return false;
  } catch (...) {
    // A check that could not run is no pass.
    if (message) *message = L"LWDEFAULT could not be checked.";
    return false;
  }
}

int NcadGfxVerifyLayersInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, CString& report) {
  NcadGfxSetLastError(CString());
  try {
    acadgfx::Opened<AcDbLayerTable> table;
    if (!database) {
      NcadGfxSetLastError(kNoDrawing);
      return -1;
    }
    if (database->getLayerTable(table.out(), AcDb::kForRead) != Acad::eOk) {
      NcadGfxSetLastError(L"Can not open dwg layer table.\r\n");
      return -1;
    }
    int faults = 0;
    ForEachBoundStore<LayerTableDb>(featureTables, [&](LayerTableDb& store) {
      const std::shared_ptr<const std::vector<LayerRecord>> standards = StandardLayers(store);
      for (LayerRecord standard : *standards) {
        TranslateLayerRecord(standard);
        acadgfx::Opened<AcDbLayerTableRecord> layer;
        if (!OpenTableRecord(*table.get(), standard.Layer, AcDb::kForRead, layer)) continue;
        const std::vector<CString> lines = layerFaultLines(database, *layer.get(), standard);
        if (lines.empty()) continue;
        for (const CString& line : lines) appendOnce(report, line);
        ++faults;
      }
    });
    return faults;
  } catch (...) {
    NcadGfxSetLastError(L"Exception in NcadGfxVerifyLayersInRespectToDb");
    return -1;
  }
}

int NcadGfxVerifyLinetypesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, CString& report) {
  NcadGfxSetLastError(CString());
  try {
    acadgfx::Opened<AcDbLinetypeTable> table;
    if (!database) {
      NcadGfxSetLastError(kNoDrawing);
      return -1;
    }
    if (database->getLinetypeTable(table.out(), AcDb::kForRead) != Acad::eOk) {
      NcadGfxSetLastError(L"Can not open linetype table.\r\n");
      return -1;
    }
    int faults = 0;
    ForEachBoundStore<LinetypeTableDb>(featureTables, [&](LinetypeTableDb& store) {
      ForEachStandardLinetype(
          store, [&](const CString& translated, const CString& description, const CString& definition) {
            acadgfx::Opened<AcDbLinetypeTableRecord> linetype;
            if (!OpenTableRecord(*table.get(), translated, AcDb::kForRead, linetype)) return;
            bool faulty = false;
            // Both sides pass the same code-page filter: the drawing cannot hold what it drops.
            if (filteredAnsi(CString(linetype->comments().c_str())) != filteredAnsi(description)) {
              appendOnce(report, formatted(L"Linetype %s's description was changed\r\n", translated.GetString()));
              faulty = true;
            }
            if (LinetypeRecord::WriteDefinition(*linetype.get(), database) != definition) {
              appendOnce(report, formatted(L"Linetype %s's definition was changed\r\n", translated.GetString()));
              faulty = true;
            }
            if (faulty) ++faults;
          });
    });
    return faults;
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxVerifyLinetypesInRespectToDb.");
    return -1;
  }
}

int NcadGfxVerifyTxtStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, CString& report) {
  NcadGfxSetLastError(CString());
  if (!database) {
    NcadGfxSetLastError(kNoDrawing);
    return -1;
  }
  try {
    return verifyStyleTable<AcDbTextStyleTable, AcDbTextStyleTableRecord, AcadTextStyleInfo, TextStyleTableDbImpl>(
        database, featureTables, report, L"Can not open dwg txt style table.\r\n",
        [](const CString& name) { return formatted(L"Text style '%s' is incorrect.\r\n", name.GetString()); });
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxVerifyTxtStylesInRespectToDb.");
    return -1;
  }
}

int NcadGfxVerifyDimensionStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables,
                                              CString& report) {
  NcadGfxSetLastError(CString());
  if (!database) {
    NcadGfxSetLastError(kNoDrawing);
    return -1;
  }
  try {
    return verifyStyleTable<AcDbDimStyleTable, AcDbDimStyleTableRecord, DimStyleRecord, CDimStyleTableDbImpl>(
        database, featureTables, report, L"Can not open dimension style table.\r\n", [](const CString& name) {
          return formatted(L"Dimension style '%s' is incorrect.\r\n", DimStyleDisplayName(name).GetString());
        });
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxVerifyDimensionStylesInRespectToDb.");
    return -1;
  }
}

int NcadGfxVerifyMleaderStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, CString& report) {
  NcadGfxSetLastError(CString());
  if (!database) {
    NcadGfxSetLastError(kNoDrawing);
    return -1;
  }
  if (HoldsNoMLeaderStyleDictionary(database)) return 0;
  try {
    std::map<CString, MLeaderStyleRecord> drawn;
    if (!NcadGfxReadDwgMLeaderStyles(database, drawn, nullptr)) return -1;
    int faults = 0;
    ForEachBoundStore<CMLeaderStyleTableDbImpl>(featureTables, [&](CMLeaderStyleTableDbImpl& store) {
      const std::shared_ptr<const std::map<CString, MLeaderStyleRecord>> standards =
          LoadStandard<MLeaderStyleRecord>(store);
      for (const auto& [name, standard] : *standards) {
        const auto found = FindNamed(drawn, name);
        if (found == drawn.end() || !found->second.Differs(standard)) continue;
        appendOnce(report, formatted(L"MLeader style '%s' is incorrect.\r\n", found->first.GetString()));
        ++faults;
      }
    });
    return faults;
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxVerifyMleaderStylesInRespectToDb.");
    return -1;
  }
}

bool NcadGfxCompareLayerFileDefinition(AcDbDatabase* database, AcDbLayerTable* layerTable, LayerRecord& record,
                                       CString& differences) {
  differences.Empty();
  bool opened = false;
  try {
    CString fileName;
    const ACHAR* path = nullptr;
    if (database && database->getFilename(path) == Acad::eOk && path) fileName = GetPathFileName(CString(path));
    acadgfx::Opened<AcDbLayerTableRecord> layer;
    if (!layerTable || !OpenTableRecord(*layerTable, record.Layer, AcDb::kForRead, layer)) return false;
    opened = true;
    TranslateLayerRecord(record);
    const wchar_t* name = record.Layer.GetString();
    const wchar_t* file = fileName.GetString();
    const int color = layer->color().colorIndex();
    if (color != record.Color)
      differences += formatted(
          L"Layer %s has different color,          "
          L"definition in file %s is %d, database "
          L"definition is %d.",
          name, file, color, record.Color);
    const int lineweight = static_cast<int>(layer->lineWeight());
    if (!LineweightsEqual(lineweight, record.Lineweight))
      differences += formatted(
          L"Layer %s has different lineweight,     "
          L"definition in file %s is %d, database "
          L"definition is %d.",
          name, file, lineweight, record.Lineweight);
    const CString linetype = layerLinetypeName(database, *layer.get());
    if (linetype.CompareNoCase(record.Linetype) != 0)
      differences += formatted(
          L"Layer %s has different linetype,       "
          L"definition in file %s is %s, database "
          L"definition is %s.",
          name, file, linetype.GetString(), record.Linetype.GetString());
    if (record.Description.CompareNoCase(CString(layer->description().c_str())) != 0)
      differences += formatted(L"Layer %s has different layer description.\r\n", name);
    for (const LayerFlagCheck& check : kLayerFlagChecks) {
      const bool actual = (layer.get()->*check.state)();
      const bool expected = (record.Flags & check.bit) != 0;
      if (actual != expected)
        differences += formatted(check.compareLine, name, file, check.word(actual), check.word(expected));
    }
  } catch (...) {
    // A comparison cut short is no match: the layer counts as differing.
    if (opened) differences += formatted(L"Layer %s could not be compared.\r\n", record.Layer.GetString());
  }
  return opened;
}

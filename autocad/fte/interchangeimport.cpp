// The import of a parsed interchange text into a feature table and its style stores.
#include <algorithm>
#include <memory>

#include "autocad/common/commands.h"
#include "autocad/fte/featureinterchangerow.h"
#include "autocad/fte/featuretableinterchange.h"
#include "autocad/standards/standardsreplacement.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/layertabledb.h"
#include "qvslib/src/ftm/leadingnumbers.h"
#include "qvslib/src/ftm/linetypetabledb.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"

namespace {

// The raw types of a command feature; 4 is a line string, whose feature drafts its own command.
bool isCommandType(int type) { return type == kRawTypeCommand || type == kRawTypeCommandAlt; }

CString trimmed(CString text) { return text.Trim(); }

}  // namespace

void FeatureTableInterchange::beginStep(const wchar_t* section) {
  errorText.Empty();
  errorCount = 0;
  const auto dropped = droppedLines_.find(section);
  if (dropped == droppedLines_.end()) return;
  for (const CString& line : dropped->second) {
    errorText += line + L"\r\n";
    ++errorCount;
  }
}

void FeatureTableInterchange::addRowError(const wchar_t* prefix, int row, const CString& name, const CString& messages) {
  CString line;
  line.Format(prefix, row);
  errorText += line + L"(" + name + L") : " + messages + L"\r\n";
  ++errorCount;
}

bool FeatureTableInterchange::Import(const CString& name, FeatureTable& target, int parentId, bool microStation,
                                     bool validateOnly) {
  importReport.Empty();
  bool ok = true;
  auto report = [&](const wchar_t* section, bool stepOk) {
    ok = stepOk && ok;
    if (errorCount > 0) importReport += L"[" + CString(section) + L"]\r\n" + errorText + L"\r\n\r\n";
  };
  report(L"Layers", ImportLayers(name, microStation, validateOnly));
  report(L"LineTypes", ImportLineTypes(name, microStation, validateOnly));
  report(L"TextStyles", ImportTextStyles(name, validateOnly));
  report(L"DimensionStyles", ImportDimensionStyles(name, validateOnly));
  report(L"MLeaderStyles", ImportMLeaderStyles(name, validateOnly));
  ok = ImportFeatures(target, parentId, microStation, validateOnly) && ok;
  if (errorCount > 0) importReport += L"[Features]\r\n" + errorText;
  if (validateOnly && !importReport.IsEmpty()) {
    errorText = importReport;
    MessageBoxW(nullptr, importReport, L"", MB_OK);
  }
  return ok;
}

bool FeatureTableInterchange::ImportLayers(const CString& name, bool microStation, bool validateOnly) {
  beginStep(L"Layers");
  // A check opens no store, so it creates no table either.
  std::unique_ptr<LayerTableDb> store;
  if (!validateOnly) {
    store = std::make_unique<LayerTableDb>();
    store->Open(name);
  }
  // The file holds the host's terms in AutoCAD format; the store keeps the standard's.
  auto toStandard = [&](int& color, int& weight, CString& linetype) {
    if (microStation) return;
    color = LeadingInt(GlobalCommands.ColorIndexToColor(IntToString(color)).str());
    weight = LeadingInt(GlobalCommands.LineWeightToWeight(IntToString(weight)).str());
    linetype = GlobalCommands.LinetypeToLineStyle(linetype);
  };
  for (int row = 0; row < static_cast<int>(layers.rows.size()); ++row) {
    LayerRecord record;
    CString messages;
    if (!record.FromImportRow(layers, row, &messages)) {
      addRowError(L"Error importing layer %d.", row, record.Layer, messages);
      continue;
    }
    toStandard(record.Color, record.Lineweight, record.Linetype);
    toStandard(record.Override_Color, record.Override_Lineweight, record.Override_Linetype);
    if (validateOnly) continue;
    LayerRecord existing;
    if (store->Find(record.Layer, existing)) continue;  // layers already there stay as they are
    if (store->InsertRecord(record) != 0)
      addRowError(L"Error importing layer %d.", row, record.Layer, L"The database refused the layer.");
  }
  return errorCount == 0;
}

bool FeatureTableInterchange::ImportLineTypes(const CString& name, bool microStation, bool validateOnly) {
  beginStep(L"LineTypes");
  std::unique_ptr<LinetypeTableDb> store;
  if (!validateOnly) {
    store = std::make_unique<LinetypeTableDb>();
    if (store->Open(name) != 0) store = LinetypeTableDb::Factory(name, GlobalCommands.state.userProfile.userName);
    if (!store) return false;
  }
  for (int row = 0; row < static_cast<int>(lineTypes.rows.size()); ++row) {
    CString linetype, definition, description;
    lineTypes.GetCell(row, L"Line Type Name", linetype);
    lineTypes.GetCell(row, L"Definition", definition);
    lineTypes.GetCell(row, L"Description", description);
    linetype = DecodeTextCell(trimmed(linetype));
    definition.Trim();
    CString messages;
    if (linetype.IsEmpty()) messages += L"Invalid NAME.";
    if (definition.IsEmpty()) messages += L"Invalid DEFINITION.";
    if (!messages.IsEmpty()) {
      addRowError(L"Error importing line type def. %d.", row, linetype, messages);
      continue;
    }
    definition.Trim(L'"');
    description.Trim(L'"');
    if (!microStation) linetype = GlobalCommands.LinetypeToLineStyle(linetype);
    if (validateOnly) continue;
    CString found = linetype, foundDescription, foundDefinition;
    if (store->Find(found, foundDescription, foundDefinition)) continue;  // linetypes already there stay
    if (store->InsertRecord(linetype, description, definition) != 0)
      addRowError(L"Error importing line type def. %d.", row, linetype, L"The database refused the line type.");
  }
  return errorCount == 0;
}

template <typename Record, typename Store>
bool FeatureTableInterchange::importStyles(const wchar_t* section, const wchar_t* prefix, const InterchangeTable& table,
                                           const CString& name, bool validateOnly) {
  beginStep(section);
  std::vector<Record> good;
  for (int row = 0; row < static_cast<int>(table.rows.size()); ++row) {
    Record record;
    CString messages;
    if (record.FromImportRow(table, row, &messages)) good.push_back(record);
    else if (validateOnly) addRowError(prefix, row, record.NAME, messages);
  }
  if (validateOnly) return errorCount == 0;
  // A text without rows for these styles leaves the stored ones alone.
  if (good.empty()) return true;
  Store store;
  if (!store.Open(name)) return false;
  // The table is replaced as one step, so a row the database refuses part-way leaves the
  // standard's styles as they were rather than half replaced.
  StandardsReplacement replacement(name);
  const bool saved = replacement.Started() && store.SaveAll(good, true) && replacement.Commit();
  store.Close();
  if (!saved) {
    errorText += CString(L"The database refused the ") + section + L" of the text; the standard keeps the ones it had.\r\n";
    ++errorCount;
  }
  return saved;
}

bool FeatureTableInterchange::ImportTextStyles(const CString& name, bool validateOnly) {
  return importStyles<AcadTextStyleInfo, TextStyleTableDbImpl>(L"TextStyles", L"Error importing text style %d.",
                                                              textStyles, name, validateOnly);
}

bool FeatureTableInterchange::ImportDimensionStyles(const CString& name, bool validateOnly) {
  return importStyles<DimStyleRecord, CDimStyleTableDbImpl>(L"DimensionStyles", L"Error importing dimension style %d.",
                                                            dimensionStyles, name, validateOnly);
}

bool FeatureTableInterchange::ImportMLeaderStyles(const CString& name, bool validateOnly) {
  return importStyles<MLeaderStyleRecord, CMLeaderStyleTableDbImpl>(
      L"MLeaderStyles", L"Error importing mleader style %d.", mleaderStyles, name, validateOnly);
}

bool FeatureTableInterchange::ImportFeatures(FeatureTable& target, int parentId, bool microStation, bool validateOnly) {
  beginStep(L"Features");
  const bool ids = features.GetColumnIndex(L"Id") >= 0 && features.GetColumnIndex(L"Parent Id") >= 0;
  std::vector<int> groups = {parentId};
  int shift = 0;
  if (validateOnly) heldFeatureNames.clear();
  for (int row = 0; row < static_cast<int>(features.rows.size()); ++row) {
    auto feature = std::make_unique<Feature>();
    CString messages;
    bool failed = false;
    auto fail = [&](const wchar_t* message) {
      messages += message;
      failed = true;
    };

    CString type;
    features.GetCell(row, L"Type", type);
    if (trimmed(type).IsEmpty()) type = L"0";
    if (IsFolderEndCell(type)) {
      if (groups.size() > 1) groups.pop_back();
      continue;
    }
    int elementType = 0;
    const bool typeRead = ParseInt(type, &elementType);
    if (!typeRead) fail(L"Invalid Type.");
    feature->Symbology.rec.elm.iType = elementType;
    const bool folder = typeRead && elementType == 0;
    if (folder) feature->Flags |= FEATUREFLAG_TYPE_FOLDER;

    if (ids) {
      CString idCell, parentCell;
      features.GetCell(row, L"Id", idCell);
      features.GetCell(row, L"Parent Id", parentCell);
      int id = target.GetNextId();
      int parent = 0;
      const bool parentGiven = !trimmed(parentCell).IsEmpty();
      if (!trimmed(idCell).IsEmpty() && !ParseInt(idCell, &id)) fail(L"Invalid Id Value.");
      if (parentGiven && !ParseInt(parentCell, &parent)) fail(L"Invalid Parent Id Value.");
      if (row == 0) shift = target.GetNextId() - id;
      feature->Id = id + shift;
      // Ids of the text move by the shift; an empty parent is the chosen group, which does not.
      feature->ParentId = row == 0 || !parentGiven ? parentId : parent + shift;
    } else {
      feature->Id = target.GetNextId();
      feature->ParentId = groups.back();
    }

    if (!ReadFeatureInterchangeRow(features, row, microStation, *feature, messages)) failed = true;

    // Without id columns a folder opens a group up to its folder-end row; the members of a
    // folder that is left out stay in the enclosing group.
    if (!ids && folder) groups.push_back(failed ? groups.back() : feature->Id);
    if (failed) {
      addRowError(L"Error importing feature %d.", row, feature->Name, messages);
      continue;
    }
    const bool named = !folder && !feature->Name.IsEmpty();
    if (named && validateOnly && target.FindFeatureByName(feature->Name) != nullptr)
      heldFeatureNames.push_back(feature->Name);
    if (validateOnly) continue;
    if (named && leaveOutHeldFeatures &&
        std::find(heldFeatureNames.begin(), heldFeatureNames.end(), feature->Name) != heldFeatureNames.end())
      continue;
    FeatureSymbology& symbology = feature->Symbology;
    const bool command = isCommandType(elementType);
    if (command) {
      feature->Keyins = TextOf(symbology.cDraftCommandA);
      SetText(symbology.cDraftCommandA, L"");
    }
    feature->UpdateElementClass(true);
    feature->Commands = &GlobalCommands;
    feature->IsBound = 1;
    feature->UpdateKeyins(10, !command);
    if (TextOf(symbology.cDraftCommandA).IsEmpty()) feature->SetDefaultDraftCommand();
    target.AddFeature(std::move(feature));
  }
  return errorCount == 0;
}

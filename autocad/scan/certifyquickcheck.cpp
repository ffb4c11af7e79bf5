/*
 * Runs a conformance check on the current drawing and fills a watermarkDataContainer with the
 * figures. RunQuickCheck first settles the preconditions, the tables and the off layers to leave
 * out, then checks the layouts and adds up errors, entities, settings and custom commands. A
 * shared preset selection, when active, replaces the table choice and the off-layer question. The
 * record is complete only when RunQuickCheck returns true, as some fields are filled before later
 * steps can fail.
 */
#include "autocad/scan/certifyquickcheck.h"

#include <utility>

#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/commands.h"
#include "autocad/main/commandchecks.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/customcommands.h"
#include "autocad/scan/documentsteps.h"
#include "autocad/scan/quickcheckcommand.h"
#include "autocad/scan/resultrecords.h"
#include "platform/cad/acdocman.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/featuretabledb.h"

namespace nw::plugin {

namespace {

// The tables of the preset, else those of the table gate; false when none were chosen.
bool ChooseTables(std::vector<CString>& tables) {
  // An active preset is taken as it stands, even with an empty table list; the gate is not asked.
  const PresetCheckSelection& preset = GetPresetCheckSelection();
  if (preset.active) {
    tables = preset.tableNames;
    return true;
  }
  const auto& gate = GetQuickCheckServices().selectTables;
  // The gate may be unset, so it is tested before the call; declining it or choosing no table both
  // count as no choice.
  return gate && gate(tables) && !tables.empty();
}

// The off layers whose errors are left out.
std::vector<CString> ExcludedOffLayers() {
  std::vector<CString> offLayers = AcadGfxGetOffLayerNames(nullptr);
  const PresetCheckSelection& preset = GetPresetCheckSelection();
  // A preset run answers from its own flag and never shows the question.
  if (preset.active) return preset.excludeOffLayers ? offLayers : std::vector<CString>{};
  if (offLayers.empty()) return offLayers;
  CString question;
  question.Format(L"File has %d OFF layers. Do you want to check for errors on OFF layers ?",
                  static_cast<int>(offLayers.size()));
  // Yes means the off layers are checked too, so nothing is excluded; any other answer returns
  // them all for exclusion.
  if (MessageBoxW(nullptr, question.GetString(), L"Normwright", MB_YESNO | MB_ICONQUESTION) == IDYES) return {};
  return offLayers;
}

int CountErrors(const LayoutResult& layout, const std::vector<CString>& excludedLayers) {
  int errors = 0;
  for (const ElementError& error : layout.elementErrors) {
    bool excluded = false;
    // Layer names are compared without case.
    for (const CString& layer : excludedLayers) excluded = excluded || layer.CompareNoCase(error.layer.get()) == 0;
    if (!excluded) ++errors;
  }
  return errors;
}

// Adds to the record, so the caller must zero both entity totals first. The excluded layers play
// no part here, unlike in record.errors: 200 entities with 190 conforming add 200 checked and 10
// failed.
void AddLayoutTotals(const LayoutResult& layout, watermarkDataContainer& record) {
  record.entitiesChecked += layout.entityCount;
  record.entitiesFailed += layout.entityCount - layout.conformingCount;
}

// A table the standard could not be read for (kUnreadableTable) was not checked: it adds neither
// items nor faults, where its -1 would lower the faults and lift the conformance above 100 %.
void FillSettingsTotals(const LayoutResult& model, watermarkDataContainer& record) {
  const std::pair<int, int> tables[] = {{model.layerCount, model.faultyLayerCount},
                                        {model.linetypeCount, model.faultyLinetypeCount},
                                        {model.textStyleCount, model.faultyTextStyleCount},
                                        {model.dimStyleCount, model.faultyDimStyleCount},
                                        {model.mleaderStyleCount, model.faultyMleaderStyleCount}};
  record.settingsChecked = record.settingsFailed = 0;
  for (const auto& [items, faulty] : tables) {
    // Both numbers are skipped together. With 12 layers, 2 of them faulty, and 5 linetypes whose
    // table is unreadable, the totals are 12 checked and 2 failed, not 17 and 1.
    if (faulty == kUnreadableTable) continue;
    record.settingsChecked += items;
    record.settingsFailed += faulty;
  }
}

// The settings' custom commands evaluated on the drawing as a report run evaluates them, so the
// certification's custom-command category counts what they answer.
void FillCustomCommandTotals(const AcApDocument& document, watermarkDataContainer& record) {
  record.commandsChecked = record.commandsFailed = 0;
  // Without configured commands both totals stay 0 and no Lisp file is loaded.
  if (!CustomLispCommandsConfigured()) return;
  // Loaded before the commands are evaluated, since they may rely on what the file defines.
  LoadLispFileAll(CString(Plugin().settings.reportCustomFile.c_str()));
  FileReportResult result;
  RunCustomCommandsOnFile(document.fileName(), result);
  record.commandsChecked = result.CountCustomCommands();
  record.commandsFailed = result.CountFailedCustomCommands();
}

void ShowResult(const watermarkDataContainer& record, double threshold) {
  CString text;
  const int conforming = record.checked - record.errors;
  // The cast cuts the fraction off: 3 errors in 200 features give 98.5, shown as 98%. Rounding
  // down keeps a drawing with few errors from showing as 100%.
  const int percent = static_cast<int>((1.0 - static_cast<double>(record.errors) / record.checked) * 100.0);
  text.Format(record.errors == 1
                  ? L"QuickCheck to '%s': \n%d of %d conforming feature.\nOverall conformance to standard: %d%%"
                  : L"QuickCheck to '%s': \n%d of %d conforming features.\nOverall conformance to standard: %d%%",
              record.datatable.GetString(), conforming, record.checked, percent);
  CString level;
  level.Format(L"\r\nFirst available certification level is %d%%\r\n", static_cast<int>(threshold * 100.0));
  MessageBoxW(nullptr, (text + level).GetString(), L"Normwright", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// One selection for the whole process: whoever activates it steers every later check until it is
// changed again.
PresetCheckSelection& GetPresetCheckSelection() {
  static PresetCheckSelection selection;
  return selection;
}

// Gives text such as "Walls v3, Doors v1", in the order of the tables. Names are trimmed on a
// copy, so the caller's list stays as it was; a table with an empty version ends in a bare "v".
CString FormatCheckedTables(const std::vector<CString>& tables) {
  CString text;
  for (const CString& table : tables) {
    CString name = table;
    name.Trim();
    FeatureTableDB history;
    history.SetTableName(name);
    CString version = history.GetTableVersion();
    version.Trim();
    if (!text.IsEmpty()) text += L", ";
    text += name + L" v" + version;
  }
  return text;
}

bool RunQuickCheck(watermarkDataContainer& record, double threshold, bool showResult) {
  const bool loggedIn = IsLoggedIn();
  if (!RequirePrivilege(loggedIn, Plugin().privileges, kPrivConform, L"QuickCheck")) return false;
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr || document->database() == nullptr || *document->fileName() == 0) return false;
  // A file name without a folder marks a drawing that has not been saved yet.
  if (GetPathFolderOrEmpty(document->fileName()).IsEmpty()) {
    MessageBoxW(nullptr, L"You have to save file at least once before executing conform/watermarking!!!",
                L"Normwright", MB_OK);
    return false;
  }
  record.username = Plugin().connection.userName.c_str();

  const PluginSettings& settings = Plugin().settings;
  // The command mapping is built before it is attached to the engine, ahead of loading the tables.
  GlobalCommands.CreateMapping(CString(settings.commandsMappingMedia.c_str()),
                               CString(settings.commandsMappingLocation.c_str()));
  AnalysisEngine& engine = GetAnalysisEngine();
  engine.AttachSettings(&GlobalCommands);
  std::vector<CString> tables;
  // The tables are chosen before the off-layer question, so a user who cancels here is not asked
  // it.
  if (!ChooseTables(tables)) return false;
  const std::vector<CString> excludedLayers = ExcludedOffLayers();
  record.datatable = FormatCheckedTables(tables);
  record.datasource = Plugin().connection.dataSourceName.c_str();

  if (!LoadCheckTables(tables)) return false;
  LayoutResult model, paper;
  const bool paperCurrent = CheckCurrentLayouts(model, paper);
  // The run is ended before the refusal test, so it is closed on both outcomes.
  engine.EndRun();
  // Figures without the style tables the check could not make would certify what was not checked.
  if (RefusedForBusyStandards()) return false;

  // Assigned here and only added to for the paper layout below, so figures from an earlier use of
  // the record do not carry over.
  record.errors = CountErrors(model, excludedLayers);
  record.checked = model.entityCount;
  record.entitiesChecked = record.entitiesFailed = 0;
  AddLayoutTotals(model, record);
  // Settings are taken from the model result alone; the paper layout contributes errors and
  // entities, so no style or layer is counted twice.
  FillSettingsTotals(model, record);
  FillCustomCommandTotals(*document, record);
  if (paperCurrent) {
    record.errors += CountErrors(paper, excludedLayers);
    record.checked += paper.entityCount;
    AddLayoutTotals(paper, record);
  }
  // A check without errors returns true with no result box; the caller reads the figures from the
  // record.
  if (showResult && record.errors >= 1) ShowResult(record, threshold);
  return true;
}

}  // namespace nw::plugin

#include "autocad/scan/quickcheckcommand.h"

#include <cstdint>
#include <string>

#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/editorservices.h"
#include "autocad/main/commandchecks.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/brandinfo.h"
#include "autocad/scan/layoutcheck.h"
#include "autocad/scan/quickcheckdialog.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/standardsbusy.h"

namespace nw::plugin {

namespace {

// Runs closer together than this are taken as one (a repeated key press).
constexpr std::uint32_t kRepeatGuardMs = 1000;

std::uint32_t& LastRunClock() {
  static std::uint32_t clock = 0xFFFFFFFF;
  return clock;
}

// Without a gate: the drawing's own brand, when it names tables.
bool SelectBrandTables(std::vector<CString>& tables) {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (!IsDrawingBranded(database)) return false;
  tables = BrandInfo(database).featureTables;
  return !tables.empty();
}

void ShowElements(const AcDbObjectIdArray& ids, AcDbObjectId space, const CString& title,
                  const std::array<CString, 3>& filters) {
  if (const auto& viewer = GetQuickCheckServices().showElementViewer) {
    viewer(ids, space, title, filters);
    return;
  }
  acutPrintf(L"\n%s: %d\n", title.GetString(), static_cast<int>(ids.size()));
  for (AcDbObjectId id : ids) acutPrintf(L"%s\n", id.handle().text().c_str());
}

// Chooses and loads the tables unless the session already holds some; false to stop.
bool PrepareSessionTables() {
  AnalysisEngine& engine = GetAnalysisEngine();
  if (engine.HasSessionFeatureTables()) return true;
  const PluginSettings& settings = Plugin().settings;
  GlobalCommands.CreateMapping(CString(settings.commandsMappingMedia.c_str()),
                               CString(settings.commandsMappingLocation.c_str()));
  GlobalCommands.state.tableMaintenance = 0;
  engine.AttachSettings(&GlobalCommands);
  AskFeatureTableEditorToSaveChanges();
  std::vector<CString> tables;
  const auto& gate = GetQuickCheckServices().selectTables;
  if (!(gate ? gate(tables) : SelectBrandTables(tables))) return false;
  return LoadCheckTables(tables);
}

void RunQuickCheck() {
  if (!RequireDrawing()) return;
  if (!PrepareSessionTables()) return;
  AnalysisEngine& engine = GetAnalysisEngine();
  const AcDbObjectId currentSpace = acdbHostApplicationServices()->workingDatabase()->currentSpaceId();
  LayoutResult model, paper;
  // The check makes the tables' missing style tables, which another program's write can hold
  // up past the connection's busy timeout: the check is then refused, not shown without them.
  const bool paperCurrent = CheckCurrentLayouts(model, paper);
  if (RefusedForBusyStandards()) {
    engine.EndRun();
    return;
  }
  const LayoutResult& shown = paperCurrent ? paper : model;
  const int answer = shown.FormatReport(engine.unsupportedCount);
  // The unsupported ids are those of the last walk, the shown layout's.
  AcDbObjectIdArray unsupported = engine.unsupportedIds;
  engine.EndRun();

  if (answer == CAcadQuickCheckDialog::kConformanceClicked) {
    if (shown.elementErrors.empty()) {
      MessageBox(nullptr, L"Nothing to display !!!", L"Normwright warning", MB_OK);
      return;
    }
    AcDbObjectIdArray ids;
    for (const ElementError& error : shown.elementErrors) ids.append(error.objectId);
    ShowElements(ids, currentSpace, L"Inquire Not Matched",
                 {L"Display all entites", L"Display only non matched", L"Display only matched"});
  } else if (answer == CAcadQuickCheckDialog::kUnsupportedClicked) {
    AcadGfxClearImpliedSelection();
    ShowElements(unsupported, currentSpace, L"Inquire Not Supported",
                 {L"Display all entites", L"Display only unsupported", L"Display only supported"});
  }
}

}  // namespace

bool CheckCurrentLayouts(LayoutResult& model, LayoutResult& paper) {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  const AcDbObjectId currentSpace = database->currentSpaceId();
  const AcDbObjectId modelSpace = AcadGfxGetModelSpaceId(database);
  model.name = L"Model";
  model.isModelSpace = true;
  paper.name = L"Paper";
  paper.isModelSpace = false;
  CProgressDlg* progress = CProgressDlg::Open(true);
  model.Check(modelSpace, nullptr, progress, 0, nullptr);
  const bool paperCurrent = currentSpace != modelSpace;
  if (paperCurrent) {
    paper.Check(currentSpace, &model.elementErrors, progress, 0, nullptr);
    paper.faultyLayerCount = model.faultyLayerCount;
    paper.faultyLinetypeCount = model.faultyLinetypeCount;
    paper.faultyTextStyleCount = model.faultyTextStyleCount;
    paper.faultyDimStyleCount = model.faultyDimStyleCount;
  }
  CProgressDlg::Close();
  return paperCurrent;
}

bool RefusedForBusyStandards() {
  if (!StandardsWereBusy()) return false;
  const std::wstring busy = L"The standards database '" + Plugin().connection.dataSourceName +
                            L"' is busy: another program is writing to it. Please try again in a moment.";
  NoteCommandRefusalInBox(nullptr, busy, MB_OK | MB_ICONERROR);
  return true;
}

bool LoadCheckTables(const std::vector<CString>& tables) {
  CString failure;
  if (GetAnalysisEngine().LoadSessionFeatureTables(tables, &failure)) return true;
  NoteCommandRefusalInBox(nullptr, failure, MB_OK | MB_ICONERROR);
  return false;
}

QuickCheckServices& GetQuickCheckServices() {
  static QuickCheckServices services;
  return services;
}

void CmdQuickCheck() {
  if (GetMonthClockMs() - LastRunClock() < kRepeatGuardMs) return;
  try {
    RunQuickCheck();
  } catch (const std::exception&) {
    CProgressDlg::Close();
    GetAnalysisEngine().EndRun();
    MessageBox(nullptr,
               L"We had to stop current operation.\r\nYour file is probably corrupt.\r\nPlease, run RECOVER on the "
               L"file and try again!!!",
               L"Error", MB_OK | MB_ICONERROR);
  }
  LastRunClock() = GetMonthClockMs();
}

}  // namespace nw::plugin

// The Conform dialog's analysis run: the "Conform Analysis" report over the current drawing
// (and its xrefs on request), the filtered data sets, OFF and frozen layers, the analysed
// drawing kept open, the blinking current element, the "Conform Info" text and the export of
// the suggested features.
#include <exception>
#include <set>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/acadgfxxrefs.h"
#include "autocad/common/commandfailure.h"
#include "autocad/common/commands.h"
#include "autocad/common/editorservices.h"
#include "autocad/common/scancriteria.h"
#include "autocad/common/switchbitmaps.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/reportrunner.h"
#include "autocad/scan/runningreportprogress.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
// The digit makes "1.Model" come before a paper layout such as "2.Layout1" in text order; it also
// appears in the text FormatConformInfo builds.
constexpr const wchar_t* kModelKey = L"1.Model";
constexpr const wchar_t* kNeverSavedText = L"You have to save file at least once before executing conform!!!";

bool IsModelName(const CString& layout) { return layout.CompareNoCase(L"Model") == 0; }

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

std::vector<CString> NamesOf(const CStringList& list) {
  std::vector<CString> names;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) names.push_back(list.GetNext(at));
  return names;
}

}  // namespace

// False comes back only when the runner reported failures. No document, a drawing never saved, a
// cancelled run and an exception all give true, so true does not mean that the group maps were
// filled.
bool AcadConformDialog::RunAnalysis() {
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr) return true;
  try {
    AcDbDatabase* database = document->database();
    std::set<CString> xrefPaths;
    AcadGfxGetXrefPaths(database, xrefPaths);
    // Cleared first because the question is asked only when the setting is on and there are xrefs;
    // an earlier yes must not carry over to this run.
    m_analyseXrefs = false;
    if (nw::plugin::Plugin().settings.checkXrefInConform && !xrefPaths.empty()) {
      CString question = L"Current file has following xref files : \r\n";
      for (const CString& path : xrefPaths)
        question += L"'" + GetPathFileName(path) + L"' in " + GetPathFolder(path) + L"\r\n";
      question += L"\r\nDo you want to analyze them ?";
      m_analyseXrefs = MessageBoxW(GetSafeHwnd(), question, kTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    const CString path = document->fileName();
    if (GetPathFolderOrEmpty(path).IsEmpty()) {
      MessageBoxW(GetSafeHwnd(), kNeverSavedText, kTitle, MB_OK);
      return true;
    }

    CReportSpec spec;
    spec.reportName = L"Conform Analysis";
    spec.database = CString(nw::plugin::Plugin().connection.dataSourceName.c_str());
    spec.files[path] = {};
    spec.scanTypes = GetCheckedScanTypes(m_commands);
    spec.featureTables = NamesOf(m_tableNames);
    spec.scanXrefs = m_analyseXrefs;

    ReleaseGroupMaps();
    // Noted before the run, since it is the layout to return to once scanning is done; it also
    // decides below whether model space may be skipped.
    m_startLayout = AcadGfxGetCurrentLayoutName(database);

    CReportRunner runner;
    runner.spec = &spec;
    runner.connection = &nw::plugin::Plugin().connection;
    runner.ignoreBranding = 1;
    bool cancelled = false;
    {
      // The block keeps the progress object alive through Run and the reading of the cancel flag,
      // which is copied to an outer variable because it is tested after the block. No progress
      // window counts as not cancelled.
      CRunningReportProgress progress(this, true);
      runner.listeners.insert(&progress);
      runner.Run();
      const CProgressDlg* window = CProgressDlg::Instance();
      cancelled = window != nullptr && window->cancelled;
    }
    // Tested before the failures, so a run the user stopped ends without an error box even if
    // failures were recorded too.
    if (cancelled) {
      ClearSuggestions();
      return true;
    }
    // Without its tables the run checked nothing: an empty result would read as a drawing that
    // conforms.
    if (!runner.runFailures.empty()) {
      CString why;
      for (const CString& failure : runner.runFailures) {
        if (!why.IsEmpty()) why += L"\n";
        why += failure;
      }
      NoteCommandRefusalInBox(GetSafeHwnd(), why, MB_OK | MB_ICONERROR);
      return false;
    }

    acadgfx::DocumentLock lock(database);
    // Scanning may have switched layouts; a layout that cannot be entered leaves the current one.
    MakeLayoutCurrent(database, m_startLayout);

    // One set is built from all results and then cut up by Filter: by file and layout for the
    // drawing, by file with an empty layout for an xref.
    std::unique_ptr<ConformDataSet> full = BuildConformDataSet(GetUnmatchedSymbologyTable(), runner.results);
    // Model space may be left out when a paper layout is conformed.
    const bool skipModel =
        !IsModelName(m_startLayout) && nw::plugin::Plugin().settings.skipModelInPaperSpaceConform;
    if (!skipModel) {
      std::unique_ptr<ConformDataSet> model = full->Filter(path, L"Model");
      model->SortByElementCount(false);
      m_layoutGroups[kModelKey] = std::move(model);
    }
    // Asked again rather than taken from m_startLayout, because the switch above may have failed
    // and the group must belong to the layout that is really current. If that is Model, no second
    // group is made.
    const CString currentLayout = AcadGfxGetCurrentLayoutName(database);
    if (!IsModelName(currentLayout)) {
      std::unique_ptr<ConformDataSet> layout = full->Filter(path, currentLayout);
      layout->SortByElementCount(false);
      m_layoutGroups[L"2." + currentLayout] = std::move(layout);
    }
    if (m_analyseXrefs) {
      for (const CString& xrefPath : xrefPaths) {
        // The results name the xref's file as the run read it.
        std::unique_ptr<ConformDataSet> xref = full->Filter(ResolveXrefPath(xrefPath, path), CString());
        xref->SortByElementCount(false);
        // Stored under the path as the drawing's xref list gives it, not the resolved one used for
        // filtering: HighlightCurrentElement finds the xref by the cursor's key.
        m_xrefGroups[xrefPath] = std::move(xref);
      }
    }
    // The filtered sets stay in use after this, so what Filter gives them must not depend on the
    // full set.
    full->Release();
    full.reset();

    // Has to run before the count, which reads the names it gathers, and before any layer is
    // switched on, since it records what is hidden now.
    CollectHiddenLayers();
    int hidden = 0;
    for (const auto& [key, set] : m_layoutGroups) {
      for (const std::vector<CString>* names : {&m_offLayerNames, &m_frozenLayerNames}) {
        for (const CString& layer : *names) {
          int elements = 0;
          int targeted = 0;
          set->CountLayerElements(layer, elements, targeted);
          // A layer both off and frozen is in both lists, so its 10 elements add 20. That does not
          // matter, as the sum is only tested against zero. Xref groups are neither counted nor
          // reduced here.
          hidden += elements;
        }
      }
    }
    if (hidden > 0) {
      if (m_ignoreOffLayers) {
        for (auto& [key, set] : m_layoutGroups) {
          set->RemoveLayers(m_offLayerNames);
          set->RemoveLayers(m_frozenLayerNames);
        }
      } else {
        SetHiddenLayersVisible(true);
      }
    }
    m_cursor.Reset();
  } catch (const std::exception&) {
  }
  return true;
}

// An open drawing is made current without a question; otherwise the user decides whether it is
// opened again. False means the user declined or opening failed, and the callers here then stop
// before touching the working database.
bool AcadConformDialog::EnsureDocumentOpen() {
  if (AcApDocument* document = FindDocumentByFileName(m_drawingPath)) {
    acDocManager->setCurDocument(document, AcAp::kNone, false);
    return true;
  }
  const CString question = L"File used in analysis" + GetPathFileName(m_drawingPath) + L"\r\n(" + m_drawingPath +
                           L") is no longer open.\r\n Do you want to open it again and continue conform ?";
  if (MessageBoxW(GetSafeHwnd(), question, kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  if (acDocManager->appContextOpenDocument(m_drawingPath) == Acad::eOk) return true;
  MessageBoxW(GetSafeHwnd(), L"Can not open file" + GetPathFileName(m_drawingPath) + L".", kTitle, MB_OK);
  return false;
}

// Names serve to count and remove elements in the data sets, ids to switch the layers. Calling
// this while SetHiddenLayersVisible has the layers shown would find them no longer hidden and lose
// the lists needed to hide them again.
bool AcadConformDialog::CollectHiddenLayers() {
  try {
    m_offLayerNames.clear();
    m_frozenLayerNames.clear();
    m_offLayerIds = std::make_unique<AcDbObjectIdArray>();
    m_frozenLayerIds = std::make_unique<AcDbObjectIdArray>();
    for (const auto& [layerId, name] : AcadGfxGetLayerList(WorkingDatabase())) {
      bool off = false;
      bool frozen = false;
      if (!AcadGfxGetLayerState(layerId, &off, &frozen, nullptr)) continue;
      if (off) {
        m_offLayerIds->append(layerId);
        m_offLayerNames.push_back(name);
      }
      if (frozen) {
        m_frozenLayerIds->append(layerId);
        m_frozenLayerNames.push_back(name);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Works only on what CollectHiddenLayers recorded: off layers get their off flag changed, frozen
// ones their frozen flag, so false puts back the state each was found in. Before the first
// collection the arrays are null and are passed over.
void AcadConformDialog::SetHiddenLayersVisible(bool visible) {
  if (m_offLayerIds)
    for (int index = 0; index < m_offLayerIds->length(); ++index)
      AcadGfxSetLayerOff(m_offLayerIds->at(index), !visible);
  if (m_frozenLayerIds)
    for (int index = 0; index < m_frozenLayerIds->length(); ++index)
      AcadGfxSetLayerFrozen(m_frozenLayerIds->at(index), !visible);
  m_hiddenLayersShown = visible;
}

// An element of the drawing is highlighted by its handle; for one inside an xref, the first
// reference to that xref's block stands in. A failed lookup returns before SetTimer, so no timer
// runs without a found object.
void AcadConformDialog::HighlightCurrentElement() {
  if (!EnsureDocumentOpen()) return;
  try {
    KillTimer(kHighlightTimer);
    AcDbDatabase* database = WorkingDatabase();
    if (m_cursor.inXrefs) {
      AcDbObjectId xrefBlock;
      if (!AcadGfxFindXrefByPath(database, m_cursor.key, xrefBlock)) return;
      const std::vector<AcDbObjectId> references = AcadGfxGetBlockReferenceIds(xrefBlock);
      if (references.empty()) return;
      SetCurrentLayoutLocked(AcadGfxGetEntityOwnerName(references.front()));
      const CString handle = AcadGfxGetHandleTextOfId(references.front());
      if (handle.IsEmpty()) return;
      SetTimer(kHighlightTimer, kHighlightMs);
      ToolsDisplay::Instance()->SetHighlighted(m_drawingPath, handle);
      return;
    }
    if (m_previewWindow != nullptr) {
      CSwitchBitmapsDialog::Release();
      m_previewWindow = nullptr;
    }
    const GroupElement* element = CurrentElement();
    // ActivateDocumentByPath comes before the next WorkingDatabase call, which is made afresh
    // because the database read above may belong to another drawing.
    if (element == nullptr || !ActivateDocumentByPath(element->file)) return;
    AcDbEntity* entity = AcadGfxOpenEntityByHandle(WorkingDatabase(), element->handle, AcDb::kForRead);
    if (entity == nullptr) return;
    // Opened only to learn whether the handle still leads to an entity; closed at once so that the
    // layout switch and the highlighting do not meet an open object.
    entity->close();
    SetCurrentLayoutLocked(element->layout);
    SetTimer(kHighlightTimer, kHighlightMs);
    ToolsDisplay::Instance()->SetHighlighted(element->file, element->handle);
  } catch (const std::exception&) {
    MessageBoxW(GetSafeHwnd(),
                L"We had to stop current operation.\r\nYour file is probably corrupt.\r\nPlease, run RECOVER on the "
                L"file and try again!!!",
                L"Error6", MB_OK | MB_ICONERROR);
  }
}

CString AcadConformDialog::FormatConformInfo() {
  if (m_drawingPath.IsEmpty()) return CString();
  if (!EnsureDocumentOpen()) return L"Can not activate Conform document.";
  CString text;
  try {
    text += L"Conforming file :" + GetPathFileName(m_drawingPath) + L".\r\n";
    text += L"Full file path  :" + m_drawingPath + L".\r\n";
    text += L"Initial layout  :" + m_startLayout + L".\r\n\r\n";
    text += L"In respect to following feature tables :\r\n";
    for (POSITION at = m_tableNames.GetHeadPosition(); at != nullptr;)
      text += L"'" + m_tableNames.GetNext(at) + L"'\r\n";
    text += L"in '" + CString(nw::plugin::Plugin().connection.target.c_str()) + L"' datasource.\r\n\r\n";
    text += L"Conforming file errors : \r\n";
    for (const auto& [key, set] : m_layoutGroups) {
      CString line;
      // Errors are elements and symbologies are groups: 12 elements in 3 groups under Model read
      // "'1.Model' layout has 12 errors in 3 symbologies."
      line.Format(L"'%s' layout has %d errors in %d symbologies.\r\n\r\n", key.GetString(), set->CountElements(),
                  static_cast<int>(set->groups.size()));
      text += line;
    }
    std::set<CString> xrefPaths;
    AcadGfxGetXrefPaths(WorkingDatabase(), xrefPaths);
    if (xrefPaths.empty()) {
      text += L"There are no xref files.\r\n";
      return text;
    }
    text += L"Conforming file has following xref's : \r\n";
    if (m_analyseXrefs) {
      for (const auto& [path, set] : m_xrefGroups) {
        CString line;
        line.Format(L"'%s' has %d errors in %d symbologies(%s).\r\n\r\n", GetPathFileName(path).GetString(),
                    set->CountElements(), static_cast<int>(set->groups.size()), path.GetString());
        text += line;
      }
    } else {
      for (const CString& path : xrefPaths) text += GetPathFileName(path) + L" (" + path + L")\r\n";
      text += L"that are ignored in conform process.\r\n";
    }
  } catch (const std::exception&) {
  }
  return text;
}

void AcadConformDialog::ExportSuggestedFeatures() {
  if (!m_suggestedTable || m_suggestedCount <= 0) return;
  try {
    if (MessageBoxW(GetSafeHwnd(), L"Do you want to export suggested features to the database?", kTitle,
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    FeatureTableDB history;
    history.SetTableName(m_suggestedTable->GetName());
    int major = 0;
    int minor = 0;
    // The version derived from those stored for this table is only a proposal: the dialog may
    // change both numbers, and 2 and 5 become "2.5".
    ProposeNextVersion(history.GetTableVersion(), major, minor);
    if (!AskFeatureTableVersion(this, major, minor)) return;
    CString version;
    version.Format(L"%d.%d", major, minor);
    if (!m_suggestedTable->ExportToDatabase(GlobalCommands.state.userProfile.userName, version, true)) {
      // The suggestions go with the window: a run that could not keep them does not end as done.
      nw::ed::commandProcessor().noteFailed(
          (L"The suggested features were not exported to the table " + m_suggestedTable->GetName() + L".").GetString());
      return;
    }
    CString done;
    done.Format(L"\nTable '%s' exported with SUCCESS.\n", m_suggestedTable->GetName().GetString());
    // The finished text goes through %ls so that a percent sign in the table name is not read as a
    // format.
    acutPrintf(L"\n%ls\n", done.GetString());
  } catch (const std::exception&) {
  }
}

// The Conform dialog's current element and its actions: the element and suggestion texts, the
// chosen target, Change, Change All, Delete and Delete All through a one-group batch job, the
// end-of-drawing counts, and the records undo rests on (undoable steps, entity snapshots, the
// count of undo marks, the idle wait).
#include <exception>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/acadgfxunits.h"
#include "autocad/common/commands.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/conformservices.h"
#include "autocad/conform/rangesdialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/libraryblockindex.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/symbology/symbology.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/msgbox.h"
#include "platform/win/clock.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr const wchar_t* kNoFeatureSelected = L"No feature selected.";
constexpr int kIdlePollMs = 100;

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The steps undo goes back over: changes, ignores, deletions and suggestions.
bool IsUndoableStep(int action) {
  // The first test takes in every action numbered from kConformChange through kConformDeleteAll,
  // so an action added between them becomes undoable without a change here.
  return (action >= kConformChange && action <= kConformDeleteAll) || action == kConformSuggest;
}

}  // namespace

// True for a cell feature that names a library but leaves the block open, so one still has to be
// chosen. Once MakeTargetSymbology sets bCheckCellName on its copy, the test is false for that
// copy.
bool PicksLibraryBlock(const FeatureSymbology& symbology) {
  return symbology.iElementClass == FEATURETYPE_CELL && symbology.Check(bAttachLibrary) != 0 &&
         symbology.rec.elm.cell.cCellLibNameA[0] != 0 && symbology.Check(bCheckCellName) == 0;
}

bool FeatureHasRanges(const FeatureSymbology& symbology) {
  // Relies on the range slots being numbered in one run from bRangeLevel to bRangeMleaderStyle; a
  // range slot outside that run would go unnoticed.
  for (int slot = bRangeLevel; slot <= bRangeMleaderStyle; ++slot)
    if (symbology.Check(slot) != 0) return true;
  return false;
}

// Null means there is no target. A feature with ranges is settled by the range dialog alone, even
// if it also picks a library block; with noRangesDialog the ranges are passed over and the block
// is still asked for.
std::unique_ptr<FeatureSymbology> MakeTargetSymbology(const Feature& feature, bool noRangesDialog) {
  if (!noRangesDialog && FeatureHasRanges(feature.Symbology))
    return ChooseRangeSymbology(feature, GlobalCommands.currentTableName, nullptr);
  if (PicksLibraryBlock(feature.Symbology)) {
    const CString blockName = PickLibraryBlockOf(TextOf(feature.Symbology.rec.elm.cell.cCellLibNameA));
    if (blockName.IsEmpty()) return nullptr;
    // The choice is written to a copy, so the feature itself stays open to any block of its
    // library.
    auto symbology = std::make_unique<FeatureSymbology>(feature.Symbology);
    SetText(symbology->rec.elm.cell.cCellNameA, blockName);
    symbology->Check(bCheckCellName) = 1;
    return symbology;
  }
  return std::make_unique<FeatureSymbology>(feature.Symbology);
}

void SetGroupTarget(SymbologyGroup& group, const RemapTarget& target) {
  group.target = target;
  group.TargetAllElements();
}

// -1 stands for an unknown count, when the variable is empty or does not begin with a number, and
// so differs from zero marks. Text after the digits is ignored.
int GetUndoMarkCount() {
  const CString text = AcadGfxGetSysVarText(nullptr, L"UNDOMARKS");
  if (text.IsEmpty()) return -1;
  wchar_t* end = nullptr;
  const long count = std::wcstol(text.GetString(), &end, 10);
  return end == text.GetString() ? -1 : static_cast<int>(count);
}

// Sleeps before the first test, so at least one interval passes; three polls print 300ms. The
// message is posted, not sent, so this returns without waiting for the dialog to handle it. A
// cancelled wait posts nothing.
void WaitForIdleDocument(HWND dialogWindow, UINT idleMessage, const std::atomic<bool>* cancelled) {
  int polls = 0;
  do {
    nw::Clock::sleep(kIdlePollMs);
    ++polls;
    // A dialog that went away waits for nothing.
    if (cancelled != nullptr && cancelled->load()) return;
  } while (acDocManager->inputPending(acDocManager->curDocument()) < 0);
  if (polls > 1) acutPrintf(L"Time out = %dms", polls * kIdlePollMs);
  PostMessageW(dialogWindow, idleMessage, 0, 0);
}

void AcadConformDialog::ShowCurrentElement() {
  // Comes first because it opens or activates the drawing, and the block unit scale below is read
  // from the working database.
  HighlightCurrentElement();
  const SymbologyGroup* group = CurrentGroup();
  if (CurrentElement() == nullptr || group == nullptr) return;
  Feature sample;
  sample.SetSymbology(group->symbology);
  CString text;
  text.Format(L"Unmatched %s %s:\r\n%s\r\n", sample.GetClassName().GetString(), L"feature",
              sample.GetDescription(false).GetString());
  CString line;
  line.Format(L"Element %d of %d elements in current symbology.\r\n", m_cursor.elementIndex + 1,
              group->ElementCount());
  text += line;
  if (m_cursor.inXrefs)
    text += L"Element is in xref file :" + GetPathFileName(m_cursor.key) + L".\r\nFull path :" + m_cursor.key;
  if (LookupElementClass(group->RawElementType()) == FEATURETYPE_CELL) {
    const auto& cell = group->symbology.elm.cell;
    double factor = AcadGfxGetBlockUnitScale(WorkingDatabase(), TextOf(cell.cCellNameA));
    // A zero factor is replaced so that the divisions below are possible. Scales are shown without
    // the unit part: 25.4 with a factor of 25.4 reads 1.000.
    if (factor == 0) factor = 1.0;
    line.Format(L"Scale : %.3lf,%.3lf,%.3lf,", cell.dCellScaleX / factor, cell.dCellScaleY / factor,
                cell.dCellScaleZ / factor);
    text += line;
    if (factor != 1.0) {
      line.Format(L" block unit factor = %7.4f", factor);
      text += line;
    }
  }
  SetMessage(text);
  FillSuggestionList();
  m_zoomedIn = true;
  if (GetSafeHwnd() != nullptr) SetDlgItemText(kZoomButton, L"Out >>");
}

CString AcadConformDialog::FormatSuggestionInfo(int row) {
  const SymbologyGroup* group = CurrentGroup();
  if (group == nullptr || row < 0 || m_list.GetSafeHwnd() == nullptr || row >= m_list.GetItemCount()) return CString();
  const auto* feature = reinterpret_cast<const Feature*>(m_list.GetItemData(row));
  if (feature == nullptr) return CString();
  CString path;
  // The feature is traced to its table by id, name and parent together; a matching id alone is not
  // enough. A parent of 0 or the feature's own id marks the top level, shown as the table name and
  // a dot.
  for (const auto& [name, table] : m_tables) {
    const Feature* own = table->FindById(feature->Id);
    if (own == nullptr || own->Name.CompareNoCase(feature->Name) != 0 || own->ParentId != feature->ParentId) continue;
    path = feature->ParentId != 0 && feature->ParentId != feature->Id ? table->GetFeaturePath(feature->ParentId)
                                                                      : table->GetName() + L".";
    break;
  }
  CString description = feature->Description;
  // The pair goes first: "a\r\nb" becomes "a, b", whereas replacing the lone newline first would
  // leave a stray carriage return.
  description.Replace(L"\r\n", L", ");
  description.Replace(L"\n", L", ");
  DrawingScaleState& scale = GetDrawingScaleState();
  const CString scaleList = scale.MatchedScalesText();
  CString difference;
  Symbology(group->symbology)
      .CompareWithFeature(&feature->Symbology, scale.CurrentScale(),
                          scaleList.IsEmpty() ? nullptr : scaleList.GetString(), &difference,
                          m_commands != nullptr ? m_commands->state.allowRanges : 0, 0, nullptr, 1);
  CString text;
  text.Format(L"Difference:       %s", difference.GetString());
  if (m_showPreview) return text;
  CString parents;
  parents.Format(L"Parent Groups: '%s'\r\n", path.GetString());
  CString about;
  about.Format(L"Description:      %s\r\n", description.GetString());
  return parents + about + text;
}

// Returns the pointer stored in the row, not a copy, so callers must not delete it or keep it
// beyond the feature's life. Null covers no list window, no selection and a row without a feature.
Feature* AcadConformDialog::GetSelectedFeature() {
  if (m_list.GetSafeHwnd() == nullptr) return nullptr;
  POSITION at = m_list.GetFirstSelectedItemPosition();
  if (at == nullptr) return nullptr;
  const int row = m_list.GetNextSelectedItem(at);
  return row >= 0 ? reinterpret_cast<Feature*>(m_list.GetItemData(row)) : nullptr;
}

CString AcadConformDialog::GetTableNameById(int tableId) const {
  for (const auto& [name, table] : m_tables)
    if (table && table->GetTableIndex() == tableId) return name;
  return CString();
}

bool AcadConformDialog::RangesAllowed() const { return m_commands != nullptr && m_commands->state.allowRanges != 0; }

// Null means that nothing is to be changed, and ApplyChange then stops before touching the
// drawing. Unlike in MakeTargetSymbology, ranges and a library block can both apply: the range
// choice is stored first and a picked scale is added to it.
std::unique_ptr<RemapTarget> AcadConformDialog::GetChosenTarget() {
  const Feature* feature = GetSelectedFeature();
  if (feature == nullptr) {
    MessageBoxW(GetSafeHwnd(), kNoFeatureSelected, L"", MB_OK);
    return nullptr;
  }
  auto target = std::make_unique<RemapTarget>();
  target->dataSource = CString(nw::plugin::Plugin().connection.dataSourceName.c_str());
  target->featureId = feature->Id;
  target->featureName = feature->Name;
  target->featureTable = GetTableNameById(feature->TableIndex);
  if (target->featureTable.IsEmpty()) {
    MessageBoxW(GetSafeHwnd(), L"Can not find feature table.", L"", MB_OK);
    return nullptr;
  }
  if (FeatureHasRanges(feature->Symbology) && RangesAllowed()) {
    const SymbologyGroup* group = CurrentGroup();
    std::unique_ptr<FeatureSymbology> chosen =
        ChooseRangeSymbology(*feature, target->featureTable, group != nullptr ? &group->symbology : nullptr, this);
    if (!chosen) return nullptr;
    target->featureSymbology = std::move(chosen);
  }
  if (PicksLibraryBlock(feature->Symbology)) {
    const CString library = TextOf(feature->Symbology.rec.elm.cell.cCellLibNameA);
    CString resolved;
    // Resolving only shows that the library can be found; the picker is given the name as the
    // feature stores it.
    if (!SymbologyBlocks::ResolveLibraryPath(library, resolved)) {
      MessageBoxW(GetSafeHwnd(), L"Can not find symbol library dwg file.", L"", MB_OK);
      return nullptr;
    }
    const auto& cell = feature->Symbology.rec.elm.cell;
    const bool hasScale = feature->Symbology.Check(bCheckCellScale) != 0;
    // The feature's scale is only the starting value. The picker may change it and the flag, so
    // applyScale is tested again after the call.
    int applyScale = hasScale ? 1 : 0;
    double x = hasScale ? cell.dCellScaleX : 1.0;
    double y = hasScale ? cell.dCellScaleY : 1.0;
    double z = hasScale ? cell.dCellScaleZ : 1.0;
    CString blockName;
    const auto& pick = GetConformServices().pickLibraryBlockWithScale;
    if (!pick || !pick(library, blockName, applyScale, x, y, z) || blockName.IsEmpty()) return nullptr;
    target->auxText += L"<BlockName>" + blockName + L"</BlockName>";
    if (applyScale != 0) {
      // A symbology from the range choice is kept and extended; without one, a copy of the
      // feature's is made so the feature stays unchanged.
      if (!target->featureSymbology) target->featureSymbology = std::make_unique<FeatureSymbology>(feature->Symbology);
      auto& own = *target->featureSymbology;
      own.Check(bCheckCellScale) = 1;
      own.rec.elm.cell.dCellScaleX = x;
      own.rec.elm.cell.dCellScaleY = y;
      own.rec.elm.cell.dCellScaleZ = z;
    }
  }
  return target;
}

// Works on a group extracted from the maps: set the target, apply it, step on, then report. Each
// return before the apply call leaves the cursor where it was.
void AcadConformDialog::ApplyChange(bool wholeGroup, bool erase) {
  const GroupElement* element = CurrentElement();
  if (element == nullptr) return;
  try {
    std::unique_ptr<SymbologyGroup> copy = m_cursor.ExtractGroup(m_layoutGroups, m_xrefGroups, wholeGroup);
    if (!copy) return;
    const Feature* chosen = nullptr;
    if (erase) {
      SetGroupTarget(*copy, RemapTarget::DeletionMarker());
    } else {
      chosen = GetSelectedFeature();
      std::unique_ptr<RemapTarget> target = GetChosenTarget();
      if (!target) return;
      SetGroupTarget(*copy, *target);
    }
    ToolsDisplay::Instance()->Reset();
    // Taken before the move below, which leaves copy empty.
    const int count = wholeGroup ? copy->ElementCount() : 1;
    ConformDataSet set;
    set.groups.push_back(std::move(copy));

    CString log;
    const auto& apply = GetConformServices().applyTargets;
    // Looked up again after the apply call in case the drawing was closed meanwhile: the old
    // pointer is used only if the lookup still returns it, so that test must stay ahead of the
    // second count.
    AcApDocument* document = AcadGfxGetDocument(m_drawingPath);
    const int modifications = document != nullptr ? document->database()->nwModificationCount() : 0;
    // An unset applyTargets service counts as a failed write, not as done.
    const bool applied = apply && apply(set, element->file, TablePointers(), log);
    // Only a change the drawing took is one of its undo steps (an xref's is saved at once).
    if (document != nullptr && AcadGfxGetDocument(m_drawingPath) == document &&
        document->database()->nwModificationCount() != modifications)
      ++m_ownChanges;
    if (!applied) acutPrintf(L"\n%ls", log.GetString());
    set.Release();

    ClearSuggestions();
    const int action = erase ? (wholeGroup ? kConformDeleteAll : kConformDelete)
                             : (wholeGroup ? kConformChangeAll : kConformChange);
    // A failed write may have changed part of the element: the step stays undoable.
    StepToNextGroup(action);
    m_lastActionFailed = !applied;
    if (applied)
      ShowActionResult(action, count, chosen);
    else
      ShowApplyFailure(log);
    // An xref drawing was saved at once: its result is shown from the file.
    if (m_cursor.inXrefs) {
      if (erase) ShowDeleteResultPreview();
      else ShowChangeResultPreview();
    }
    m_changeTo.Empty();
    if (GetSafeHwnd() != nullptr) SetDlgItemText(kChangeToEdit, L"");
    RefreshDrawingScaleState();
  } catch (const std::exception&) {
  }
}

// Each history entry holds the action that led to it, and the entry before holds the position it
// was taken from. Counting therefore starts at 1, and whole-group actions ask the earlier entry
// how many elements remained.
CString AcadConformDialog::FormatResultCounts() const {
  int conformed = 0;
  int ignored = 0;
  int deleted = 0;
  int added = 0;
  int failed = 0;
  for (std::size_t index = 1; index < m_history.size(); ++index) {
    const int action = m_history[index].action;
    int count = 0;
    switch (action) {
      case kConformChange:
      case kConformIgnore:
      case kConformDelete:
      case kConformSuggest:
        count = 1;
        break;
      case kConformChangeAll:
      case kConformIgnoreAll:
      case kConformDeleteAll:
        count = m_history[index - 1].RemainingInGroup(m_layoutGroups, m_xrefGroups);
        break;
      default:
        break;
    }
    // Tested first, so a failed Change All over 8 elements adds 8 to failed and none to conformed.
    if (m_history[index].writeFailed) failed += count;
    else if (action == kConformChange || action == kConformChangeAll) conformed += count;
    else if (action == kConformIgnore || action == kConformIgnoreAll) ignored += count;
    else if (action == kConformDelete || action == kConformDeleteAll) deleted += count;
    else if (action == kConformSuggest) added += count;
  }
  CString text;
  // Added features are not part of the total: 3 conformed, 2 ignored, 1 deleted, 1 failed and 4
  // added give 7 unmatched.
  text.Format(L"%d unmatched features\r\n\r\n%d were conformed\r\n%d were ignored\r\n%d were deleted\r\n%d were added",
              conformed + ignored + deleted + failed, conformed, ignored, deleted, added);
  // A Change or Delete that could not be written is named apart, never as done.
  if (failed > 0) text.AppendFormat(L"\r\n%d could not be fixed", failed);
  return text;
}

// Takes the element from one entry and the action from the next, since that action was done at the
// earlier position. Steps on elements of other files, such as xrefs, are skipped; case in paths is
// ignored.
int AcadConformDialog::CountUndoableActions(const CString& drawingPath) const {
  int count = 0;
  // Written as index + 1 because size is unsigned: with an empty history, size minus 1 would wrap
  // to a huge bound.
  for (std::size_t index = 0; index + 1 < m_history.size(); ++index) {
    const GroupElement* element = m_history[index].CurrentElement(m_layoutGroups, m_xrefGroups);
    if (element == nullptr || element->file.CompareNoCase(drawingPath) != 0) continue;
    const int next = m_history[index + 1].action;
    if (IsUndoableStep(next)) ++count;
  }
  return count;
}

// Compares the entity's present checksum with the words saved in the entry; an entity that can no
// longer be opened counts as different. A lock not granted or an exception gives false, as no
// difference was established.
bool AcadConformDialog::ElementDiffersFromSnapshot(const ConformCursor& entry) const {
  try {
    acadgfx::DocumentLock lock(WorkingDatabase());
    if (!lock.granted()) return false;
    const GroupElement* element = entry.CurrentElement(m_layoutGroups, m_xrefGroups);
    // An entry without an element has nothing to be restored.
    if (element == nullptr) return false;
    AcDbEntity* entity = AcadGfxOpenEntityByHandle(WorkingDatabase(), element->handle, AcDb::kForRead);
    if (entity == nullptr) return true;
    std::vector<std::uint32_t> words;
    ComputeEntityChecksum(entity, words);
    entity->close();
    return words != entry.checksum;
  } catch (const std::exception&) {
    return false;
  }
}

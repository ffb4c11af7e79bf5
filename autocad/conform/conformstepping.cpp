// The Conform dialog's stepping: the controls each action leaves enabled, Next, Ignore and
// Suggest, the end-of-drawing text, the message box, the texts after a change or deletion, the
// scored suggestion list with its sorting and filter, Undo, Undo All (refused where they would
// take back a change made outside the window) and the re-synchronisation of the cursor with the
// drawing, and switching layouts under the document lock.
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/conform/conformdataset.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/conform/suggestfeaturedialog.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/standards/standardsshared.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/matchscore.h"

namespace {

bool OneOf(int value, std::initializer_list<int> values) {
  for (int candidate : values)
    if (candidate == value) return true;
  return false;
}

// Feature flags that keep a feature out of the suggestions: folders and the two status bits.
constexpr int kNotSuggested = FEATUREFLAG_TYPE_FOLDER | FEATUREFLAG_IN_CONFORM_AND_DRAFT | FEATUREFLAG_AUTOCAD_ONLY;

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kEscape = L"\x1b";

constexpr const wchar_t* kUndoOverOutsideChangeText =
    L"Normwright can not undo this step: the drawing was changed outside the Conform window after it, and the undo "
    L"would take that change back too.";
constexpr const wchar_t* kUndoAllOverOutsideChangeText =
    L"Normwright can not undo the steps of this run: the drawing was changed outside the Conform window during it, "
    L"and the undo would take that change back too.";

// The commands the window queues itself (its undo, zoom, regeneration and xref reload), the
// regeneration the batch fix of a Change ends with, and the saves, which mark the drawing
// unmodified and leave nothing of the user's to undo.
bool IsConformOwnCommand(const std::wstring& globalName) {
  // The comparison is exact and case-sensitive, so the names must come as upper-case global names:
  // "ZOOM" matches, "zoom" and "_ZOOM" do not.
  for (const wchar_t* own : {L"UNDO", L"ZOOM", L"REGEN", L"REGENALL", L"-XREF", L"QSAVE", L"SAVE", L"SAVEAS"})
    if (globalName == own) return true;
  return false;
}

// These actions are not in the history while their result is on screen. Next or Undo enters them
// through RecordLastAction, whereas Ignore and Ignore All record themselves at once.
bool IsUnrecordedChange(int action) {
  return OneOf(action, {kConformChange, kConformChangeAll, kConformDelete, kConformDeleteAll});
}

// Queues a command string to the current document, never activated nor echoed.
void Queue(const CString& command, bool wrapUpInactive) {
  if (AcApDocument* document = acDocManager->curDocument())
    acDocManager->sendStringToExecute(document, command, false, wrapUpInactive, false);
}

CString ScoreText(int score) {
  CString text;
  text.Format(L"%2d", score);
  return text;
}

}  // namespace

// The parameter's absolute value is the column counted from 1, and its sign is the direction.
// Counting from 0 would leave the first column without a descending form. With -2, scores 80 and
// 95 compare as -1, which is turned into 1, so 95 comes first. A null feature or an unknown column
// compares as equal.
int CompareSuggestions(const Feature* a, const Feature* b, int sortParameter) {
  if (a == nullptr || b == nullptr) return 0;
  int result = 0;
  switch (sortParameter < 0 ? -sortParameter : sortParameter) {
    case 1:
      result = a->Name.CompareNoCase(b->Name);
      result = result < 0 ? -1 : (result > 0 ? 1 : 0);
      break;
    case 2:
      result = a->Score < b->Score ? -1 : (a->Score > b->Score ? 1 : 0);
      break;
    default:
      return 0;
  }
  return sortParameter < 0 ? -result : result;
}

namespace {

// Item data must be a Feature pointer or zero, because every sort of the list dereferences it
// through this function.
int CompareSuggestionRows(LPARAM a, LPARAM b, LPARAM sortParameter) {
  return CompareSuggestions(reinterpret_cast<const Feature*>(a), reinterpret_cast<const Feature*>(b),
                            static_cast<int>(sortParameter));
}

}  // namespace

// The cursor does not move here; the callers have moved it already. This sets the controls to suit
// the action just taken, remembers that action for Next and Undo, and at the end of the drawing
// shows the counts and returns to the start layout.
void AcadConformDialog::StepToNextGroup(int action) {
  // These are the actions after which a group awaits the user's decision. After a change, a
  // deletion or a suggestion the decision buttons go off until Next.
  const bool decides = OneOf(action, {kConformStart, kConformIgnore, kConformIgnoreAll, kConformNext});
  const bool atEnd = m_cursor.atEnd;
  const bool inXrefs = m_cursor.inXrefs;
  if (GetSafeHwnd() != nullptr) {
    const bool rowSelected = m_list.GetSafeHwnd() != nullptr && m_list.GetSelectedCount() > 0;
    for (int id : {kChosenLabel, kChosenInfo})
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(rowSelected ? SW_SHOW : SW_HIDE);
    auto enable = [this](int id, bool on) {
      if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
    };
    for (int id : {kIgnoreButton, kIgnoreAllButton, kChangeButton, kChangeAllButton, kSuggestButton})
      enable(id, decides && !atEnd);
    enable(kNextButton, OneOf(action, {2, 3, 6, 7, 8, 10}) && !atEnd);
    enable(kZoomButton, decides && !atEnd && !inXrefs);
    enable(kHideButton, decides && !atEnd && !inXrefs);
    // A positive count enables both undo buttons, a zero count leaves it to the action, and a
    // negative count turns them off. Within xrefs they are off whatever the count.
    const int undoable = CountUndoableActions(m_drawingPath);
    const bool undo = !inXrefs && (undoable > 0 || (undoable == 0 && OneOf(action, {2, 3, 4, 5, 6, 7, 8, 10})));
    enable(kUndoButton, undo);
    enable(kUndoAllButton, undo);
    // The button needs a run that reached the end with nothing ignored, unless certification
    // levels are configured; then it is on at any time.
    enable(kWatermarkButton,
           (atEnd && m_noneIgnored) || !nw::plugin::Plugin().settings.certificationLevels.empty());
  }
  m_lastAction = action;
  // The failure mark is cleared on each call, so code that reports a failed write must set it
  // after calling this method, not before.
  m_lastActionFailed = false;
  if (atEnd) {
    SetMessage(L"End of Drawing File.\r\n\r\n" + FormatResultCounts());
    // The chosen-feature labels may have been shown above for a selected row, so they are hidden
    // again for the end text.
    if (GetSafeHwnd() != nullptr)
      for (int id : {kChosenLabel, kChosenInfo})
        if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    if (!SetCurrentLayoutLocked(m_startLayout)) return;
  }
  if (IsUnrecordedChange(action)) ClearPreviewPanel();
}

// Besides the text this sorts the list and moves the selection to row 0. The methods that report a
// result write m_message and the edit control directly instead, which leaves the user's selected
// row alone.
void AcadConformDialog::SetMessage(const CString& text) {
  m_message = text;
  if (GetSafeHwnd() == nullptr) return;
  SetDlgItemText(kMessageEdit, m_message);
  if (m_list.GetSafeHwnd() == nullptr) return;
  m_list.SortItems(&CompareSuggestionRows, static_cast<DWORD_PTR>(static_cast<LPARAM>(m_sortColumn)));
  if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The log's lines are joined into one, so "A\r\nB\r\n" becomes "A B", and an empty log gets a
// general reason. The command processor is told the reason without the prompt to press Next.
void AcadConformDialog::ShowApplyFailure(const CString& log) {
  CString reason = log;
  reason.Replace(L"\r\n", L" ");
  reason.Trim();
  if (reason.IsEmpty()) reason = L"The change could not be made.";
  m_message = reason + L"\r\n\r\nPress <Next> to continue";
  if (GetSafeHwnd() != nullptr) SetDlgItemText(kMessageEdit, m_message);
  nw::ed::commandProcessor().noteFailed((L"Conform: " + reason).GetString());
}

// The count is used only for the two actions on all elements, and a null target leaves out the
// name line. An action other than these four blanks the message.
void AcadConformDialog::ShowActionResult(int action, int count, const Feature* target) {
  const CString pressNext = L"\r\nPress <Next> to continue";
  const CString targetLine = target != nullptr ? L"'" + target->Name + L"'\r\n" : CString();
  CString text;
  switch (action) {
    case kConformChange:
      text = L"Feature changed to \r\n" + targetLine + pressNext;
      break;
    case kConformChangeAll:
      text.Format(L"%d features changed to \r\n", count);
      text += targetLine + pressNext;
      break;
    case kConformDelete:
      text = L"Feature deleted \r\n" + pressNext;
      break;
    case kConformDeleteAll:
      text.Format(L"%d features deleted\r\n", count);
      text += pressNext;
      break;
    default:
      break;
  }
  m_message = text;
  if (GetSafeHwnd() != nullptr) SetDlgItemText(kMessageEdit, m_message);
}

// Every table's features are filtered by flags, class and type, scored against the current group
// and listed. m_listItems keeps the complete result for the text filter, while the list control
// may show just part of it. Both hold plain pointers into m_tables, so they must be emptied before
// a table is replaced or destroyed.
void AcadConformDialog::FillSuggestionList() {
  const SymbologyGroup* group = CurrentGroup();
  if (m_commands == nullptr || group == nullptr || m_list.GetSafeHwnd() == nullptr) return;
  m_list.DeleteAllItems();
  m_listItems.clear();
  const int rawType = group->RawElementType();
  const int elementClass = LookupElementClass(rawType);
  const int lenient = m_commands->state.elementMatchMode;
  DrawingScaleState& scale = GetDrawingScaleState();
  int row = 0;
  for (const auto& [name, table] : m_tables) {
    if (!table) continue;
    for (const std::unique_ptr<Feature>& feature : table->Features()) {
      if (!feature || (feature->Flags & kNotSuggested) != 0) continue;
      feature->Commands = m_commands;
      if (ElementTypesMatch(elementClass, feature->Symbology.iElementClass, lenient) == 0) continue;
      // For linear, text and leader elements a matching class is not enough: the feature must also
      // accept the element's raw type, unless it is meant for all classes.
      if (OneOf(elementClass, {FEATURETYPE_LINEAR, FEATURETYPE_TEXT, FEATURETYPE_LEADER}) &&
          !feature->Symbology.AcceptsType(rawType) && feature->Symbology.iElementClass != FEATURETYPE_ALL)
        continue;
      // The score is stored in the shared Feature and overwritten for each new group. Sorting and
      // the filter read it from there, so it holds for the last group filled in only.
      feature->Score = static_cast<int>(ScoreFeatureMatch(&feature->Symbology, feature->Flags, lenient != 0,
                                                          scale.apply != 0, scale.CurrentScale(), &group->symbology));
      const int index = m_list.InsertItem(row, feature->Name);
      CString score;
      score.Format(L"%2d", feature->Score);
      m_list.SetItemText(index, 1, score);
      m_list.SetItemData(index, reinterpret_cast<DWORD_PTR>(feature.get()));
      // The key is the order of filling, not the row on screen, which changes with sorting. It
      // rises only for listed features, so the keys run from 0 without gaps, as OnChangeToEdited
      // expects.
      m_listItems[row] = feature.get();
      ++row;
    }
  }
  m_list.SortItems(&CompareSuggestionRows, static_cast<DWORD_PTR>(static_cast<LPARAM>(m_sortColumn)));
  if (m_list.GetItemCount() == 0) return;
  for (int id : {kChangeToEdit, kClearButton})
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(TRUE);
  // Selecting after the sort picks the first row in the current order. The list's change
  // notification then brings up that feature's details and preview.
  m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Each group set gives up its reference, with empty slots passed over. The maps are cleared right
// after, so a second call cannot release the same set twice.
void AcadConformDialog::ReleaseGroupMaps() {
  for (ConformGroupMap* map : {&m_xrefGroups, &m_layoutGroups}) {
    for (auto& [key, set] : *map)
      if (set) set->Release();
    map->clear();
  }
}

bool AcadConformDialog::SetCurrentLayoutLocked(const CString& layoutName) {
  return SetDocumentLayoutLocked(acDocManager->curDocument(), layoutName);
}

// The layout is switched from a modeless window, outside any command, so the document has to be
// write-locked first. The result is true only when lock, switch and unlock all succeed.
bool AcadConformDialog::SetDocumentLayoutLocked(AcApDocument* document, const CString& layoutName) {
  try {
    if (document == nullptr || acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, false) != Acad::eOk)
      return false;
    // The outcome is kept rather than returned at once, so that a switch reported as failed is
    // still followed by the unlock.
    const bool made = MakeLayoutCurrent(document->database(), layoutName);
    const bool unlocked = acDocManager->unlockDocument(document) == Acad::eOk;
    return made && unlocked;
  } catch (const std::exception&) {
    return false;
  }
}

// Column 0 inserts a new row and other columns fill an existing one, so column 0 must be set first
// and once per row.
void AcadConformDialog::SetSuggestionRow(int row, int column, const CString& text) {
  if (column == 0)
    m_list.InsertItem(row, text);
  else
    m_list.SetItemText(row, column, text);
}

void AcadConformDialog::SortSuggestions() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  m_list.SortItems(&CompareSuggestionRows, static_cast<DWORD_PTR>(static_cast<LPARAM>(m_sortColumn)));
}

void AcadConformDialog::SetupSuggestionList() {
  if (m_list.GetSafeHwnd() == nullptr) return;
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // Ten pixels a character: the platform reports no text metrics.
  const int width = 10 * (static_cast<int>(CString(L"Score").GetLength()) + 6);
  RECT bounds{};
  m_list.GetClientRect(&bounds);
  const int listWidth = bounds.right - bounds.left;
  // "Score" has 5 characters, so its column is 10 * (5 + 6) = 110 pixels wide. The name column
  // gets the rest less another half of that: a list 400 wide leaves 400 - 110 - 55 = 235.
  m_list.InsertColumn(0, L"Feature Name", LVCFMT_LEFT, listWidth - width - width / 2);
  m_list.InsertColumn(1, L"Score", LVCFMT_LEFT, width);
  m_listItems.clear();
  if (!m_imageList) {
    m_imageList = std::make_unique<CImageList>();
    m_imageList->Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
  }
}

// False means that a sortable column was asked for while the list or its header did not exist yet.
// Other columns count as done.
bool AcadConformDialog::SetSortArrow(int sortParameter) {
  const int column = sortParameter < 0 ? -sortParameter : sortParameter;
  if (column != 1 && column != 2) return true;
  if (m_list.GetSafeHwnd() == nullptr || m_list.GetHeaderCtrl()->GetItemCount() == 0) return false;
  // The platform's header draws no images: the sort state lives in m_sortColumn alone.
  return true;
}

void AcadConformDialog::SortByColumn(int column) {
  const int current = m_sortColumn < 0 ? -m_sortColumn : m_sortColumn;
  // The clicked column counts from 0 and the sort state from 1. With the state at 2, a click on
  // column 1 flips it to -2, while a click on column 0 sets it to 1, ascending.
  m_sortColumn = current == column + 1 ? -m_sortColumn : column + 1;
  SortSuggestions();
  SetSortArrow(m_sortColumn);
}

void AcadConformDialog::OnSuggestionColumnClick(NMHDR* header, LRESULT* result) {
  SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

void AcadConformDialog::OnSuggestionItemChanged(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  // The notification also arrives for the row that loses the selection, with these bits clear.
  // Acting on it would show the details of the row just left.
  if ((change->uNewState & (LVIS_FOCUSED | LVIS_SELECTED)) != 0) {
    ShowChosenFeature(change->iItem);
    ShowInteractivePreview();
  }
  *result = 0;
}

void AcadConformDialog::ShowChosenFeature(int row) {
  if (GetSafeHwnd() == nullptr) return;
  SetDlgItemText(kChosenInfo, FormatSuggestionInfo(row));
}

// The list is rebuilt from m_listItems, which is left untouched, so shortening the text brings
// rows back without scoring again. The match is a substring without regard to case: "wall" keeps
// "A-WALL-EXT" and drops "A-DOOR", and an empty text keeps everything.
void AcadConformDialog::OnChangeToEdited() {
  if (!UpdateData(TRUE) || m_listItems.empty() || m_list.GetSafeHwnd() == nullptr) return;
  // Redrawing stops only after the early return above, and the last line turns it on again. A new
  // return in between would leave the list frozen.
  m_list.SetRedraw(FALSE);
  m_list.DeleteAllItems();
  CString wanted = m_changeTo;
  wanted.MakeUpper();
  int row = 0;
  for (int key = 0; key < static_cast<int>(m_listItems.size()); ++key) {
    const auto found = m_listItems.find(key);
    if (found == m_listItems.end() || found->second == nullptr) continue;
    Feature* feature = found->second;
    CString name = feature->Name;
    name.MakeUpper();
    if (!wanted.IsEmpty() && name.Find(wanted) == -1) continue;
    SetSuggestionRow(row, 0, feature->Name);
    SetSuggestionRow(row, 1, ScoreText(feature->Score));
    // The row needs its Feature pointer as item data, since the sort below compares through it.
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(feature));
    ++row;
  }
  SortSuggestions();
  if (m_list.GetItemCount() > 0) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_list.SetRedraw(TRUE);
}

void AcadConformDialog::OnClearChangeTo() {
  if (GetSafeHwnd() == nullptr) return;
  // Emptying the edit runs the filter, which then lists every suggestion again.
  m_changeTo.Empty();
  // The edit control must be emptied too, because the filter begins with UpdateData(TRUE), which
  // would read the old text back into m_changeTo.
  SetDlgItemText(kChangeToEdit, L"");
  OnChangeToEdited();
  m_list.SetFocus();
  SortSuggestions();
  // All rows but the first are deselected explicitly, so a selection made before the clearing
  // cannot remain next to row 0.
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    m_list.SetItemState(row, row == 0 ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
}

// The failure mark is put on the cursor after the step and before the copy is pushed, so the
// history entry carries it.
void AcadConformDialog::RecordLastAction() {
  m_cursor.StepAndRecord(m_lastAction, m_layoutGroups, m_xrefGroups);
  m_cursor.writeFailed = m_lastActionFailed;
  m_history.push_back(m_cursor);
}

void AcadConformDialog::OnNext() {
  AcadGfxClearImpliedSelection();
  if (m_entitiesHidden) ShowHiddenEntities();
  // This must come before StepToNextGroup, which overwrites m_lastAction with kConformNext; the
  // action the user has just passed would otherwise be lost from the history.
  RecordLastAction();
  ShowCurrentElement();
  StepToNextGroup(kConformNext);
}

void AcadConformDialog::OnIgnore() {
  // While the file name is in question no run has begun, so Ignore refers to the name and there is
  // no group to step over.
  if (m_fileNameFixPending) {
    IgnoreFileNameCheck();
    return;
  }
  AcadGfxClearImpliedSelection();
  if (m_entitiesHidden) ShowHiddenEntities();
  // Ignoring is recorded at once under its own action. Undo can then step back over it without
  // looking for a change in the drawing.
  m_cursor.StepAndRecord(kConformIgnore, m_layoutGroups, m_xrefGroups);
  m_history.push_back(m_cursor);
  ShowCurrentElement();
  StepToNextGroup(kConformIgnore);
  m_noneIgnored = false;
}

void AcadConformDialog::OnIgnoreAll() {
  AcadGfxClearImpliedSelection();
  if (m_entitiesHidden) ShowHiddenEntities();
  m_cursor.StepAndRecord(kConformIgnoreAll, m_layoutGroups, m_xrefGroups);
  m_history.push_back(m_cursor);
  ShowCurrentElement();
  StepToNextGroup(kConformIgnoreAll);
  m_noneIgnored = false;
}

void AcadConformDialog::OnSuggest() {
  if (m_drawingPath.IsEmpty() || !EnsureDocumentOpen()) return;
  // The run may stand on an element of an xref, and a suggestion from there is refused before the
  // dialog opens.
  if (m_cursor.inXrefs) {
    MessageBoxW(GetSafeHwnd(), L"Can not add feature from xref file.", kTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  SymbologyGroup* group = CurrentGroup();
  if (group == nullptr) return;
  // Only the most recent suggestion is compared, and only when the last recorded step was a
  // suggestion. Two equal groups further apart do not trigger the message.
  if (!m_history.empty() && m_history.back().action == kConformSuggest && !m_suggestedGroups.empty() &&
      SameSymbology(group->symbology, m_suggestedGroups.back().group->symbology)) {
    MessageBoxW(GetSafeHwnd(), L"Already added.", kTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  AcadGfxClearImpliedSelection();
  if (m_entitiesHidden) ShowHiddenEntities();
  HighlightCurrentElement();
  CStringList names;
  for (const auto& [name, table] : m_tables)
    if (!name.IsEmpty()) names.AddTail(name);
  CAcadSuggestFeatureDialog dialog(this);
  dialog.SetTableNames(names);
  dialog.SetSymbologyRecord(&group->symbology);
  dialog.SetCommands(m_commands);
  dialog.SetDrawing(m_drawingPath);
  dialog.SetSuggestionTable(m_suggestedTable);
  // The table's row ids are collected before the dialog opens, so the rows it adds can be told
  // apart afterwards. With 1 and 2 before and 1, 2 and 5 after, the step keeps 5, and an undo
  // removes just that row.
  std::set<int> rowsBefore;
  if (m_suggestedTable)
    for (const std::unique_ptr<Feature>& row : m_suggestedTable->Features()) rowsBefore.insert(row->Id);
  if (dialog.DoModal() == IDOK) {
    m_suggestedCount += dialog.AddedRows();
    SuggestionStep step{group, {}};
    if (m_suggestedTable)
      for (const std::unique_ptr<Feature>& row : m_suggestedTable->Features())
        if (rowsBefore.count(row->Id) == 0) step.rowIds.push_back(row->Id);
    m_suggestedGroups.push_back(std::move(step));
    // This makes the suggestion the last action without entering it in the history. Next records
    // it later, and Undo before that takes the short way through TakeBackLastSuggestion.
    StepToNextGroup(kConformSuggest);
    ShowFeatureAddedText();
  }
  ToolsDisplay::Instance()->Reset();
}

void AcadConformDialog::ShowFeatureAddedText() {
  try {
    if (m_suggestedGroups.empty()) return;
    // The name is worked out on a temporary feature built from the group's symbology, so the text
    // does not depend on finding the added row in the table.
    Feature feature;
    feature.SetSymbology(m_suggestedGroups.back().group->symbology);
    feature.Commands = m_commands;
    feature.UpdateKeyins(10, false);
    feature.SetNameFromSymbology(true);
    CString text;
    text.Format(L"Feature added to table:\r\n'%s'\r\n\r\nPress <Next> to continue", feature.Name.GetString());
    m_message = text;
    if (GetSafeHwnd() != nullptr) SetDlgItemText(kMessageEdit, m_message);
  } catch (const std::exception&) {
  }
}

void AcadConformDialog::TakeBackLastSuggestion() {
  if (m_suggestedGroups.empty()) return;
  // The step is moved out before the pop, which destroys the vector's element. It is forgotten
  // even when there is no table to delete from, and the count falls only for rows really deleted:
  // ids 5 and 6 with 6 already gone lower it by 1.
  const SuggestionStep step = std::move(m_suggestedGroups.back());
  m_suggestedGroups.pop_back();
  if (!m_suggestedTable) return;
  for (int id : step.rowIds)
    if (m_suggestedTable->DeleteFeature(id)) --m_suggestedCount;
}

void AcadConformDialog::StartIdleWait() {
  // The earlier thread must be joined first, since assigning to a std::thread that is still
  // joinable terminates the program. Clearing the cancel flag after the join also keeps the old
  // thread from missing a cancellation. The new thread holds a pointer to that member, so it must
  // end before the dialog is destroyed.
  FinishIdleWait();
  m_idleWaitCancelled = false;
  // The pending work holds the UI driver's next step until the idle message is posted.
  m_idleWait = std::thread([window = GetSafeHwnd(), message = m_idleMessage, cancelled = &m_idleWaitCancelled,
                            pending = nw::ui::PendingWork()] { WaitForIdleDocument(window, message, cancelled); });
}

// This blocks until the thread ends by itself and does not ask it to stop; a caller that wants to
// cut the wait short has to set the cancel flag beforehand.
void AcadConformDialog::FinishIdleWait() {
  if (m_idleWait.joinable()) m_idleWait.join();
}

// Undo works in two halves. This one queues the undo command and returns, and OnIdleAfterUndo
// brings the window into line once the document is idle, because the command has not run yet when
// this method ends.
void AcadConformDialog::OnUndo() {
  if (GetUndoMarkCount() <= 0) {
    acedUpdateDisplayPause(false);
    MessageBoxW(GetSafeHwnd(), L"Normwright can not complete Undo operation.\r\nPlease, restart conform process.", kTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // A suggestion not yet passed by Next changed nothing in the drawing: an undo step there
  // would take back the change before it.
  if (m_lastAction == kConformSuggest) {
    // The suggestion was not entered in the history yet, so no entry is popped; the same group is
    // shown again with its decision buttons on.
    TakeBackLastSuggestion();
    ShowCurrentElement();
    StepToNextGroup(kConformNext);
    return;
  }
  if (RefuseUndoOverOutsideChange(false)) return;
  // The change is entered first, so that OnIdleAfterUndo finds it at the back with the state
  // before it one place earlier. Setting the last action to Next keeps a repeated call from
  // entering the same change twice.
  if (IsUnrecordedChange(m_lastAction)) {
    RecordLastAction();
    m_lastAction = kConformNext;
  }
  acedUpdateDisplayPause(true);
  Queue(m_undoOneCmd, true);
  // The message must be chosen before StartIdleWait, which copies it into the thread.
  m_idleMessage = kIdleAfterUndo;
  StartIdleWait();
}

void AcadConformDialog::OnIdleAfterUndo() {
  // A single entry is the start of the run, with no earlier state to return to. Every way out of
  // this method must resume the display or start another wait that leads to it, since OnUndo
  // paused it.
  if (m_history.size() <= 1) {
    acedUpdateDisplayPause(false);
    return;
  }
  const int action = m_history.back().action;
  if (IsUnrecordedChange(action)) {
    // The entry before the last holds the element as it was before the change. While the element
    // still differs, another undo is queued and this handler runs again, so a change that took
    // three undo steps needs three passes.
    if (ElementDiffersFromSnapshot(m_history[m_history.size() - 2])) {
      // AutoCAD's undo has not yet reached the element's recorded state.
      OnUndo();
      return;
    }
    // The count falls once per change taken back, not once per undo step, to stay comparable with
    // m_ownChangesAtOutsideChange.
    if (m_ownChanges > 0) --m_ownChanges;
    // With no mark left, the undo has used up the one the run began with. A new one is queued, and
    // the synchronisation waits for another idle message so that it runs after the mark is set.
    if (GetUndoMarkCount() > 0) {
      acedUpdateDisplayPause(false);
      UndoSync();
    } else {
      if (m_commands != nullptr) m_commands->SendCommandString(kEscape);
      Queue(m_undoMarkCmd, false);
      Queue(kEscape, false);
      m_idleMessage = kIdleAfterUndoMark;
      StartIdleWait();
    }
    return;
  }
  if (action == kConformIgnore || action == kConformIgnoreAll || action == kConformSuggest) {
    m_history.pop_back();
    // The history had at least two entries on entry, so one is still there after the pop to become
    // the cursor.
    m_cursor = m_history.back();
    if (action == kConformSuggest) TakeBackLastSuggestion();
    ShowCurrentElement();
    StepToNextGroup(kConformNext);
  }
  acedUpdateDisplayPause(false);
}

void AcadConformDialog::OnIdleAfterUndoMark() {
  acedUpdateDisplayPause(false);
  UndoSync();
}

void AcadConformDialog::NoteOutsideChange(const std::vector<std::wstring>& commands) {
  // AutoLISP that ran no command changed the drawing by itself (entmod, entmake, entdel).
  if (!commands.empty() && std::all_of(commands.begin(), commands.end(), IsConformOwnCommand)) return;
  // The position of the outside change is kept as the number of own changes made before it. A list
  // of "ZOOM" and "REGEN" does not get here, but "ZOOM" and "MOVE" does, and so does an empty
  // list.
  m_ownChangesAtOutsideChange = m_ownChanges;
}

// If the outside change came after 2 own changes, a single undo is allowed while there are 3,
// because it takes back the third, and refused at 2. Undo All would pass over the outside change
// in any case, so it is refused as soon as one is noted.
bool AcadConformDialog::RefuseUndoOverOutsideChange(bool all) {
  // An undo that stops at a Change made after the outside change leaves that change alone.
  if (m_ownChangesAtOutsideChange < 0 || (!all && m_ownChanges > m_ownChangesAtOutsideChange)) return false;
  MessageBoxW(GetSafeHwnd(), all ? kUndoAllOverOutsideChangeText : kUndoOverOutsideChangeText, kTitle,
              MB_OK | MB_ICONINFORMATION);
  return true;
}

void AcadConformDialog::OnUndoAll() {
  if (m_history.empty() || RefuseUndoOverOutsideChange(true)) return;
  auto escape = [this] {
    if (m_commands != nullptr) m_commands->SendCommandString(kEscape);
  };
  escape();
  // The commands are queued in the order they must run: back to the mark, then a new mark for the
  // next Undo All, then the xref reload when the run began in xrefs. The escapes between them end
  // whatever prompt is still open.
  Queue(m_undoBackCmd, false);
  escape();
  Queue(m_undoMarkCmd, false);
  if (m_history.front().inXrefs) Queue(m_reloadXrefsCmd, false);
  escape();
  m_idleMessage = kIdleAfterUndoAll;
  StartIdleWait();
}

void AcadConformDialog::OnIdleAfterUndoAll() {
  // Suggestions are made in the current drawing only, whose every step Undo All takes back.
  while (!m_suggestedGroups.empty()) TakeBackLastSuggestion();
  m_ownChanges = 0;
  int action = kConformStart;
  if (!m_history.empty() && m_history.front().inXrefs) {
    MessageBoxW(GetSafeHwnd(), L"Normwright can not undo actions in xref files.\r\nOnly changes in current file will be undone.", kTitle, MB_OK);
    action = 0;
    // Entries of the current drawing are popped until the last xref entry is on top, and the
    // action of the oldest one popped is repeated from there. With X1, X2, D1, D2 the cursor
    // returns to X2, and D1's action leads into the drawing again.
    while (!m_history.empty() && !m_history.back().inXrefs) {
      action = m_history.back().action;
      m_history.pop_back();
    }
    if (!m_history.empty()) m_cursor = m_history.back();
  } else {
    m_history.clear();
  }
  m_cursor.StepAndRecord(action, m_layoutGroups, m_xrefGroups);
  m_history.push_back(m_cursor);
  ShowCurrentElement();
  StepToNextGroup(action);
  // StepToNextGroup has just set these buttons, so they are turned off after it: nothing of this
  // run is left to undo.
  if (GetSafeHwnd() != nullptr)
    for (int id : {kUndoButton, kUndoAllButton})
      if (CWnd* button = GetDlgItem(id)) button->EnableWindow(FALSE);
  m_zoomedIn = false;
  OnZoom();
}

// Finds the place in the history that fits the drawing after an undo. Each entry holds its
// element's checksum from when it was reached, so the first one whose element has that checksum
// again is where the user stands. False means that no entry fitted or the drawing could not be
// used, and the history is then unchanged.
bool AcadConformDialog::UndoSync() {
  if (m_layoutGroups.empty() || !EnsureDocumentOpen()) return false;
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  if (database == nullptr) return false;
  // Recording is off so that the layout switches and display work below add no undo steps of their
  // own. Each return from here on has to switch it back on.
  database->disableUndoRecording(true);
  AcApDocument* document = acDocManager->curDocument();
  if (document == nullptr || acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, false) != Acad::eOk) {
    database->disableUndoRecording(false);
    return false;
  }
  bool matched = false;
  for (std::size_t index = 0; index < m_history.size() && !matched; ++index) {
    const bool newest = index + 1 == m_history.size();
    // An entry followed by Ignore has an element that was left as it was, so its checksum fits at
    // all times and would stop the search too early. The newest entry has no successor and is
    // always tested.
    if (!newest && OneOf(m_history[index + 1].action, {kConformIgnore, kConformIgnoreAll})) continue;
    const GroupElement* element = m_history[index].CurrentElement(m_layoutGroups, m_xrefGroups);
    if (element == nullptr) continue;
    AcDbEntity* entity = AcadGfxOpenEntityByHandle(database, element->handle, AcDb::kForRead);
    // An element that cannot be opened, for instance because it is still erased, cannot be the
    // place sought, and the search goes on.
    if (entity == nullptr) continue;
    std::vector<std::uint32_t> words;
    ComputeEntityChecksum(entity, words);
    // The entity is closed before the comparison, whose outcomes all leave this pass; left open,
    // it would block a later open for write.
    entity->close();
    if (words != m_history[index].checksum) continue;
    m_cursor = m_history[index];
    // With A and B changed and B undone, A still differs from its checksum and B fits, so the
    // entries after B's are dropped and the run goes on from B.
    m_history.resize(index + 1);
    matched = true;
  }
  // The lock is given up before the display is refreshed, since StepToNextGroup may take its own
  // lock to switch layouts.
  acDocManager->unlockDocument(document);
  if (matched) {
    ShowCurrentElement();
    StepToNextGroup(m_cursor.action);
    // The second call leaves Next as the last action, so the group can be decided again and the
    // next Undo does not record the old action a second time.
    StepToNextGroup(kConformNext);
  }
  database->disableUndoRecording(false);
  return matched;
}

BOOL AcadConformDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The three idle messages are handled here and do not reach the base class.
  if (message != kIdleAfterUndo && message != kIdleAfterUndoAll && message != kIdleAfterUndoMark) {
    const BOOL handled = CDialog::OnWndMsg(message, wParam, lParam, result);
    // Any message may have changed the buttons; the menu follows them before it is next used.
    if (GetSafeHwnd() != nullptr) UpdateMenuFromButtons();
    return handled;
  }
  try {
    // The thread is joined before the handlers run, because they may start a new wait. An
    // exception from them is stopped here rather than passing into the message loop, and the menu
    // is updated either way.
    FinishIdleWait();
    if (message == kIdleAfterUndo) OnIdleAfterUndo();
    if (message == kIdleAfterUndoAll) OnIdleAfterUndoAll();
    if (message == kIdleAfterUndoMark) OnIdleAfterUndoMark();
  } catch (const std::exception&) {
  }
  UpdateMenuFromButtons();
  if (result != nullptr) *result = 0;
  return TRUE;
}

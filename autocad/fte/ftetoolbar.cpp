/*
 * Supplies the bar's button table and works out which buttons are enabled and which is pressed.
 * Drawing and clicking both go through UpdateButtons first, which asks OnUpdateButton about one
 * item at a time and writes the answers into the base tool bar, before the base class does the
 * real work. The answers rest on the read-only state in GlobalCommands.state and on listView, so a
 * state set through EnableButton lasts until the next such refresh.
 */
#include "autocad/fte/ftetoolbar.h"

#include <algorithm>
#include <array>

#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"

namespace {

constexpr UINT kEditorMenuButton = 4447;
constexpr UINT kSaveDatabaseButton = 4710;
constexpr UINT kNewGroupButton = 4054;
constexpr UINT kNewFeatureButton = 4053;
constexpr UINT kDeleteButton = 40025;
constexpr UINT kFindFeatureButton = 40026;
constexpr UINT kLocateMenuButton = 40055;
constexpr UINT kMoveTopButton = 4711;
constexpr UINT kMoveUpButton = 4712;
constexpr UINT kMoveDownButton = 4713;
constexpr UINT kMoveBottomButton = 4714;
constexpr UINT kOptionsPaneButton = 40056;

// The count in the type has to follow the rows: a thirteenth row would not compile, while a
// removed one would leave a zeroed entry at the end.
constexpr std::array<DraftingToolBar::ButtonResource, 12> kEditorButtons{{
    {kEditorMenuButton, L"Open...", L"OPENBMP"},
    {kSaveDatabaseButton, L"Save Database\u2026", L"SAVEBMP"},
    {kNewGroupButton, L"New Group", L"NEWGROUPBMP"},
    {kNewFeatureButton, L"New Feature", L"NEWFEATUREBMP"},
    {kDeleteButton, L"Delete Feature", L"DELETEBMP"},
    {kFindFeatureButton, L"Find Feature", L"FINDBMP"},
    {kLocateMenuButton, L"", L"LOCATEBMP"},
    {kMoveTopButton, L"Move top", L"MOVETOPBMP"},
    {kMoveUpButton, L"Move one up", L"MOVEUPBMP"},
    {kMoveDownButton, L"Move one down", L"MOVEDOWNBMP"},
    {kMoveBottomButton, L"Move bottom", L"MOVEBOTTOMBMP"},
    {kOptionsPaneButton, L"", L"OPTIONSPANEBMP"},
}};

// The buttons the editor enables itself after the bar is made.
constexpr std::array<UINT, 6> kSwitchedButtons{kNewFeatureButton, kNewGroupButton, kEditorMenuButton,
                                               kSaveDatabaseButton, kDeleteButton, kFindFeatureButton};

// What a read-only user may not reach: the table's changes, its saving and the editor menu.
constexpr std::array<UINT, 9> kEditingButtons{kEditorMenuButton, kSaveDatabaseButton, kNewGroupButton,
                                              kNewFeatureButton, kDeleteButton,       kMoveTopButton,
                                              kMoveUpButton,     kMoveDownButton,     kMoveBottomButton};

bool Contains(std::span<const UINT> ids, UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// The span points at an array with static lifetime, so the caller may keep it after the call.
std::span<const DraftingToolBar::ButtonResource> CFTEToolBar::ResourceButtons(UINT resourceId) const {
  if (resourceId != kResourceId) return DraftingToolBar::ResourceButtons(resourceId);
  return kEditorButtons;
}

BOOL CFTEToolBar::EnableButton(UINT id, BOOL enable) {
  if (!Contains(kSwitchedButtons, id)) return FALSE;
  return CToolBar::EnableButton(id, enable);
}

void CFTEToolBar::OnUpdateButton(CCmdUI* ui) const {
  ui->Enable(!(Contains(kEditingButtons, ui->m_nID) && IsFeatureTableReadOnly(GlobalCommands.state)));
  // Find Feature stays enabled in read-only mode, as it is not among kEditingButtons.
  if (ui->m_nID == kFindFeatureButton) ui->SetCheck(listView ? 1 : 0);
}

void CFTEToolBar::UpdateButtons() {
  for (int index = 0; index < GetCount(); ++index) {
    CCmdUI ui;
    ui.m_nID = GetItemID(index);
    if (ui.m_nID == ID_SEPARATOR) continue;
    OnUpdateButton(&ui);
    // Calls the base class directly, because this class's own EnableButton returns FALSE for the
    // move buttons, Element Locate and the options pane switch and would leave them unchanged.
    CToolBar::EnableButton(ui.m_nID, ui.enabled ? TRUE : FALSE);
    CheckButton(ui.m_nID, ui.checked != 0 ? TRUE : FALSE);
  }
}

void CFTEToolBar::renderDetails(std::vector<std::wstring>& lines) {
  UpdateButtons();
  DraftingToolBar::renderDetails(lines);
}

void CFTEToolBar::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) {
  // Refreshed before the base class sees the click, so the click meets the present read-only state
  // even if nothing was drawn since it changed.
  UpdateButtons();
  DraftingToolBar::userClick(items, modifiers, doubleClick);
}

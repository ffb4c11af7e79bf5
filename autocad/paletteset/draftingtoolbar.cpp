/*
 * Makes the drafting windows' tool bar and turns its clicks into commands for the owner window.
 * CreateAndLoad builds the bar from kDraftingButtons and remembers the owner once the bar exists.
 * A click handler picks a command id from the button's state or the user's privileges, and
 * PostToOwner passes it on.
 */
#include "autocad/paletteset/draftingtoolbar.h"

#include <array>

#include "autocad/common/commands.h"
#include "autocad/common/userprofile.h"

BEGIN_MESSAGE_MAP(DraftingToolBar, CToolBar)
  ON_COMMAND(DraftingToolBar::kFilterButton, &DraftingToolBar::OnFilterButton)
  ON_COMMAND(DraftingToolBar::kFeatureButton, &DraftingToolBar::OnFeatureButton)
  ON_COMMAND(DraftingToolBar::kPresentationButton, &DraftingToolBar::OnPresentationButton)
END_MESSAGE_MAP()

namespace {

constexpr UINT kFilterOn = 40005;
constexpr UINT kFilterOff = 40006;
constexpr UINT kIdentifyFeature = 40014;
constexpr UINT kAddFeature = 40015;
constexpr UINT kPalettesOn = 40036;
constexpr UINT kPalettesOff = 40037;
// The privilege bit that lets a user add features.
constexpr std::uint32_t kMayAddFeatures = 0x1;

// An entry's place in the table is its button index, which SetButtonText relies on.
struct ButtonResource {
  UINT id;
  const wchar_t* toolTip;
};
// Tool bar resource 4005 (16 x 15 pictures).
constexpr std::array<ButtonResource, 3> kDraftingButtons{{
    {DraftingToolBar::kFeatureButton, L"Identify Feature"},
    {DraftingToolBar::kFilterButton, L"Select/Display Filter"},
    {DraftingToolBar::kDrawingScaleButton, L"Drawing Scale"},
}};

}  // namespace

int DraftingToolBar::CreateAndLoad(CWnd* owner, UINT resourceId) {
  if (owner == nullptr || resourceId != kToolBarResource) return 0;
  if (!CreateEx(owner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{}, AFX_IDW_TOOLBAR)) return 0;
  std::array<UINT, kDraftingButtons.size()> ids{};
  for (std::size_t i = 0; i < kDraftingButtons.size(); ++i) ids[i] = kDraftingButtons[i].id;
  SetButtons(ids.data(), static_cast<int>(ids.size()));
  for (std::size_t i = 0; i < kDraftingButtons.size(); ++i)
    SetButtonText(static_cast<int>(i), kDraftingButtons[i].toolTip);
  SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED | CBRS_BORDER_LEFT | CBRS_BORDER_TOP);
  owner_ = owner;
  return 1;
}

// Posted, not sent, so the click handler returns before the owner acts. Zero in the high word and
// in lParam makes the message look like a menu choice.
void DraftingToolBar::PostToOwner(UINT command) const {
  if (owner_ != nullptr) owner_->PostMessage(WM_COMMAND, command, 0);
}

// A checked button stands for a filter that is on, so the click asks for off.
void DraftingToolBar::OnFilterButton() { PostToOwner(IsButtonChecked(kFilterButton) ? kFilterOff : kFilterOn); }

void DraftingToolBar::OnFeatureButton() {
  // Read at each click, so a changed profile counts at once: privileges 0x3 lead to Add Feature,
  // 0x2 to Identify Feature.
  const bool mayAdd = (GlobalCommands.state.userProfile.privileges & kMayAddFeatures) != 0;
  PostToOwner(mayAdd ? kAddFeature : kIdentifyFeature);
}

void DraftingToolBar::OnPresentationButton() {
  PostToOwner(IsButtonChecked(kPresentationButton) ? kPalettesOff : kPalettesOn);
}

/*
 * Builds a tool bar from a table of buttons chosen by resource id and turns its clicks into window
 * commands. CreateAndLoad gets the table from the virtual ResourceButtons, so a derived bar can
 * supply its own. Each click handler picks a command id from a button's checked state or the
 * user's privileges and hands it to PostToOwner, which does nothing until a successful
 * CreateAndLoad has set owner_.
 */
#include "autocad/tools/draftingtoolbar.h"

#include <array>
#include <vector>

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

// Tool bar resource 4005.
constexpr std::array<DraftingToolBar::ButtonResource, 3> kDraftingButtons{{
    {DraftingToolBar::kFeatureButton, L"Identify Feature", L"IDENTIFYBMP"},
    {DraftingToolBar::kFilterButton, L"Select/Display Filter", L"LAYERFILTERBMP"},
    {DraftingToolBar::kDrawingScaleButton, L"Drawing Scale", L"DRAWINGSCALEBMP"},
}};

}  // namespace

std::span<const DraftingToolBar::ButtonResource> DraftingToolBar::ResourceButtons(UINT resourceId) const {
  if (resourceId != kToolBarResource) return {};
  return kDraftingButtons;
}

int DraftingToolBar::CreateAndLoad(CWnd* owner, UINT resourceId) {
  if (owner == nullptr) return 0;
  const std::span<const ButtonResource> buttons = ResourceButtons(resourceId);
  // An unknown resource is refused before a window exists, so this failure leaves nothing to
  // destroy.
  if (buttons.empty()) return 0;
  if (!CreateEx(owner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, RECT{}, AFX_IDW_TOOLBAR)) return 0;
  std::vector<UINT> ids;
  for (const ButtonResource& button : buttons) ids.push_back(button.id);
  SetButtons(ids.data(), static_cast<int>(ids.size()));
  // Texts and pictures go by position, so SetButtons must already have laid the buttons out in the
  // same order.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SetButtonText(static_cast<int>(i), buttons[i].toolTip);
    SetButtonPicture(static_cast<int>(i), buttons[i].picture);
  }
  SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED | CBRS_BORDER_LEFT | CBRS_BORDER_TOP);
  owner_ = owner;
  return 1;
}

void DraftingToolBar::PostToOwner(UINT command) const {
  if (owner_ != nullptr) owner_->PostMessage(WM_COMMAND, command, 0);
}

// A checked filter button posts 40006 and an unchecked one 40005.
void DraftingToolBar::OnFilterButton() { PostToOwner(IsButtonChecked(kFilterButton) ? kFilterOff : kFilterOn); }

void DraftingToolBar::OnFeatureButton() {
  // Only the lowest bit counts: privileges 0x3 post 40015, privileges 0x2 post 40014.
  const bool mayAdd = (GlobalCommands.state.userProfile.privileges & kMayAddFeatures) != 0;
  PostToOwner(mayAdd ? kAddFeature : kIdentifyFeature);
}

void DraftingToolBar::OnPresentationButton() {
  PostToOwner(IsButtonChecked(kPresentationButton) ? kPalettesOff : kPalettesOn);
}

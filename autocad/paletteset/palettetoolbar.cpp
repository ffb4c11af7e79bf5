/*
 * Builds the button bar above a palette's list, remembers each button's state, and passes commands
 * on. Buttons are known by command id outside and by bar position inside, with ButtonIndex
 * translating between them. CreateAndLoad must succeed before PostToSet has a set to post to.
 */
#include "autocad/paletteset/palettetoolbar.h"

#include "autocad/common/commands.h"
#include "autocad/main/pluginwindows.h"
#include "autocad/paletteset/palettesets.h"
#include "platform/cad/acedads.h"

BEGIN_MESSAGE_MAP(CMyToolBar, CToolBar)
  ON_COMMAND(40038, &CMyToolBar::OnHome)
  ON_COMMAND(40045, &CMyToolBar::OnBack)
  ON_COMMAND(40046, &CMyToolBar::OnForward)
  ON_COMMAND(40048, &CMyToolBar::OnFavorites)
  ON_COMMAND(40047, &CMyToolBar::OnHistory)
  ON_COMMAND(40050, &CMyToolBar::OnDrawingScale)
  ON_COMMAND(40051, &CMyToolBar::OnChangeFeatureTables)
  ON_COMMAND(40061, &CMyToolBar::OnFindFeature)
  ON_COMMAND(40063, &CMyToolBar::OnLayerFilter)
END_MESSAGE_MAP()

namespace {

// Texts and pictures are matched to kPaletteToolBarButtons by position, so a button added or moved
// there needs the same change in both arrays.
constexpr const wchar_t* kButtonTexts[] = {L"Home", L"Back", L"Forward", L"Favorites", L"History", L"Drawing Scale",
                                           L"Change Feature Tables", L"Find Feature", L"Layer Filter"};
// The installed pictures of the buttons, in bar order.
constexpr const wchar_t* kButtonPictures[] = {L"HOMEBMP",         L"BACKBMP",          L"FORWARDBMP",
                                              L"FAVORITESBMP",    L"HISTORYBMP",       L"DRAWINGSCALEBMP",
                                              L"FEATURETABLESBMP", L"FINDBMP",         L"LAYERFILTERBMP"};

int ButtonIndex(UINT commandId) {
  for (size_t i = 0; i < kPaletteToolBarButtons.size(); ++i)
    if (kPaletteToolBarButtons[i] == commandId) return static_cast<int>(i);
  return -1;
}

}  // namespace

BOOL CMyToolBar::CreateAndLoad(CMyPalette& owner, CMyPaletteSet& ownerSet) {
  if (!owner.IsWindow()) return FALSE;
  if (!CreateEx(&owner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP)) return FALSE;
  SetButtons(kPaletteToolBarButtons.data(), static_cast<int>(kPaletteToolBarButtons.size()));
  for (size_t i = 0; i < kPaletteToolBarButtons.size(); ++i) {
    SetButtonText(static_cast<int>(i), kButtonTexts[i]);
    SetButtonPicture(static_cast<int>(i), kButtonPictures[i]);
  }
  SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
  // The size is computed after texts, pictures and style are in place, since it depends on them.
  const CSize size = CalcFixedLayout(FALSE, TRUE);
  MoveWindow(0, 0, size.cx, size.cy);
  palette = &owner;
  set = &ownerSet;
  // The new window's buttons take over the states held in states_.
  for (size_t i = 0; i < kPaletteToolBarButtons.size(); ++i) EnableButton(kPaletteToolBarButtons[i], states_[i] != 0);
  return TRUE;
}

void CMyToolBar::SetButtonState(UINT commandId, BYTE state) {
  const int index = ButtonIndex(commandId);
  if (index < 0) return;
  states_[static_cast<size_t>(index)] = state;
  EnableButton(commandId, state != 0);
}

BYTE CMyToolBar::ButtonState(UINT commandId) const {
  const int index = ButtonIndex(commandId);
  // An unknown command reads as 0, the same as a disabled button.
  return index < 0 ? 0 : states_[static_cast<size_t>(index)];
}

void CMyToolBar::PostToSet(UINT commandId) {
  if (set == nullptr || !set->IsWindow()) return;
  // The flag is set before the message is queued. Posting lets the button's handler return before
  // the set acts on the command.
  set->ownCommand = true;
  set->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(commandId), 0), 0);
}

void CMyToolBar::OnDrawingScale() { GlobalCommands.RunCommand(L"QVSDRAWINGSCALE"); }

void CMyToolBar::OnChangeFeatureTables() {
  // Must come first: ads_queueexpr only queues the expression, and the command runs later, after
  // this handler has returned.
  nw::plugin::SkipNextDraftBrandCheck();
  ads_queueexpr(L"(command \"QVSDRAFT\")");
}

/*
 * Hosts the four option pages under one tab control and carries messages between them, the feature
 * table editor and the host's pick dialogs. OnInitDialog makes all the pages and sizes the tab
 * control around them; from then on the current feature is asked of the editor for each action and
 * handed to the pages, so no copy of it is kept here. A page posts a message when something
 * changed or a list is wanted: OnFeatureChanged passes a change on to the editor, and RunPicker
 * looks the message up in a table, opens the picker and writes the choice back through the ranges
 * page. An editor must be set before a feature can be shown or changed.
 */
#include "autocad/fte/fteoptionsdialog.h"

#include <algorithm>
#include <array>
#include <memory>

#include "autocad/common/acadgfxstyles.h"
#include "autocad/conform/drawingnamelists.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/fteoptionstabkeyins.h"
#include "autocad/fte/fteoptionstabproperties.h"
#include "autocad/fte/fteoptionstabranges.h"
#include "autocad/fte/fteoptionstabspec.h"
#include "autocad/fte/selectsymbologydialog.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acutads.h"
#include "platform/cad/adscodes.h"
#include "platform/cad/dbapserv.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Dialog = AcadFTEOptionsDialog;

// In dialog units. The tab control ends at 5 + 224 = 229 of 238 across and 5 + 196 = 201 of 210
// down, which leaves a margin of 9 on the right and at the bottom; FitTabsToPages keeps that
// margin when it grows the pane.
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kTabControl, L"SysTabControl32", L"", WS_TABSTOP, 5, 5, 224, 196},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"", WS_CHILD, 0, 0, 238, 210, kControls};
// An editor whose current feature is a linear one, the demo standard's walls.
class LinearFeatureEditor : public IFTE {
 public:
  // The element class is set to linear so that the pages load the options of a linear feature.
  LinearFeatureEditor() {
    feature_.Name = L"Walls";
    feature_.Symbology.iElementClass = FEATURETYPE_LINEAR;
  }
  Feature* GetCurrentFeature() override { return &feature_; }
  // Nothing is saved in the gallery, so there is no modified state to keep.
  void CurrentFeatureChanged() override {}

 private:
  Feature feature_;
};

// The pane as the editor shows a linear feature, for the template gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  static LinearFeatureEditor editor;  // the pane keeps the editor while it is shown
  auto dialog = std::make_unique<Dialog>();
  // The editor is set before the window is made, because OnInitDialog makes the key-ins page and
  // hands it the editor of that moment.
  dialog->SetEditor(&editor);
  if (!dialog->CreateModeless()) return nullptr;
  // Forced, since the template has no WS_VISIBLE and an unforced call returns at once for a hidden
  // pane.
  dialog->ShowCurrentFeature(true);
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

constexpr const wchar_t* kDialogName = L"QVS:AcadFTEOptionsDialog";
// The tab control's border right of and below a page.
constexpr LONG kBorderRight = 2, kBorderBottom = 3;
constexpr int kNavigationFlags = 768;

// The tabs in their order on the control.
constexpr const wchar_t* kTabTexts[] = {L"Feature Type Specific", L"User Commands", L"Allowed Ranges", L"Properties"};

// What one picker message shows and which pair of the ranges page it reads and writes.
struct PickerSource {
  UINT message;
  int mode;  // AcadSelectSymbologyDialog's mode: colours, lineweights or names (-1)
  bool (FTEOptionsTabRanges::*get)(CStringList&);
  void (FTEOptionsTabRanges::*set)(const CStringList&);
  wchar_t (FeatureSymbology::*matchText)[kRangeTextSize];  // null for colours and lineweights
};

using Ranges = FTEOptionsTabRanges;
// A row with this mode lists names; RunPicker then leaves the picker's own mode untouched instead
// of passing -1 on.
constexpr int kNames = -1;
// One row for each picker message; RunPicker returns false for a message without a row. A new
// picker needs a row here, a case in FillPickerItems and an entry in the message map. The pairing
// of match texts is not obvious from the names: layers go with cLevelRangeA and linetypes with
// cStyleRangeA.
constexpr PickerSource kPickers[] = {
    {Dialog::kPickLayers, kNames, &Ranges::GetLayerRangeItems, &Ranges::SetLayerRangeItems,
     &FeatureSymbology::cLevelRangeA},
    {Dialog::kPickLinetypes, kNames, &Ranges::GetLinetypeRangeItems, &Ranges::SetLinetypeRangeItems,
     &FeatureSymbology::cStyleRangeA},
    {Dialog::kPickWeights, AcadSelectSymbologyDialog::kLineweightMode, &Ranges::GetWeightRangeItems,
     &Ranges::SetWeightRangeItems, nullptr},
    {Dialog::kPickColours, AcadSelectSymbologyDialog::kColorMode, &Ranges::GetColorRangeItems,
     &Ranges::SetColorRangeItems, nullptr},
    {Dialog::kPickTextStyles, kNames, &Ranges::GetTextStyleRangeItems, &Ranges::SetTextStyleRangeItems,
     &FeatureSymbology::cTextStyleRangeA},
    {Dialog::kPickDimStyles, kNames, &Ranges::GetDimStyleRangeItems, &Ranges::SetDimStyleRangeItems,
     &FeatureSymbology::cDimStyleRangeA},
    {Dialog::kPickTextFonts, kNames, &Ranges::GetTextFontRangeItems, &Ranges::SetTextFontRangeItems,
     &FeatureSymbology::cFontRangeA},
    {Dialog::kPickDimFonts, kNames, &Ranges::GetDimFontRangeItems, &Ranges::SetDimFontRangeItems,
     &FeatureSymbology::cDimFontRangeA},
    {Dialog::kPickLeaderDimStyles, kNames, &Ranges::GetLeaderDimStyleRangeItems, &Ranges::SetLeaderDimStyleRangeItems,
     &FeatureSymbology::cLeaderDimStyleRangeA},
    {Dialog::kPickMLeaderStyles, kNames, &Ranges::GetMLeaderStyleRangeItems, &Ranges::SetMLeaderStyleRangeItems,
     &FeatureSymbology::cMleaderStyleRangeA},
};

void AppendNames(const std::vector<CString>& names, CStringList& list) {
  for (const CString& name : names) list.AddTail(name);
}

// The picker's items from the working drawing; false when the source fails.
bool FillPickerItems(UINT message, CStringList& items) {
  switch (message) {
    case Dialog::kPickLayers: return ListLayerNames(items);
    case Dialog::kPickLinetypes: return ListLinetypeNames(items);
    // Lineweights and colours report no failure, so these two cases count as filled.
    case Dialog::kPickWeights: ListLineWeights(items); return true;
    case Dialog::kPickColours: ListColorIndexes(items); return true;
    case Dialog::kPickTextStyles: return ListTextStyleNames(items);
    case Dialog::kPickDimStyles:
    case Dialog::kPickLeaderDimStyles: {
      // ListDimStyleNames fills a case-insensitive list, so the names are gathered in one and then
      // appended to the picker's plain list. When it fails, items stays as it was.
      CStringListNoCase names;
      if (!ListDimStyleNames(names)) return false;
      items.AddTail(names);
      return true;
    }
    case Dialog::kPickTextFonts:
    case Dialog::kPickDimFonts: {
      const std::vector<CString> fonts = AcadGfxGetFontNames();
      AppendNames(fonts, items);
      // A list without fonts counts as a failed source and the picker does not open, whereas an
      // empty list of multileader styles still opens it.
      return !fonts.empty();
    }
    case Dialog::kPickMLeaderStyles:
      AppendNames(ListMLeaderStyleNames(acdbHostApplicationServices()->workingDatabase()), items);
      return true;
    default: return false;
  }
}

// The file the user chose in the host's file navigation dialog; empty when cancelled.
CString ChooseFile(const wchar_t* title, const CString& defaultName, const wchar_t* extensions) {
  resbuf* chosen = nullptr;
  // The file dialog goes by a name of its own, "QVS:AcadFTEOptionsDialogSelect", distinct from the
  // name of the pane.
  const CString dialogName = CString(kDialogName) + L"Select";
  CString path;
  // The result is read as text only after the call succeeded, a buffer came back and its type is
  // RTSTR; the string member of resval means nothing for other types.
  if (acedGetFileNavDialog(title, defaultName.GetString(), extensions, dialogName.GetString(), kNavigationFlags,
                           &chosen) == RTNORM &&
      chosen != nullptr && chosen->restype == RTSTR && chosen->resval.rstring != nullptr)
    path = chosen->resval.rstring;
  // The chosen text belongs to the result buffer, so path takes its copy before the buffer is
  // released.
  acutRelRb(chosen);
  return path;
}

}  // namespace

// An ON_MESSAGE handler receives wParam and lParam but not the message number. The picker messages
// therefore each map to their own instance of OnPicker, which carries the number as its template
// argument into RunPicker.
BEGIN_MESSAGE_MAP(AcadFTEOptionsDialog, CDialog)
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
  ON_NOTIFY(TCN_SELCHANGING, AcadFTEOptionsDialog::kTabControl, &AcadFTEOptionsDialog::OnTabChanging)
  ON_NOTIFY(TCN_SELCHANGE, AcadFTEOptionsDialog::kTabControl, &AcadFTEOptionsDialog::OnTabChanged)
  ON_MESSAGE(AcadFTEOptionsDialog::kFeatureChanged, &AcadFTEOptionsDialog::OnFeatureChanged)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickLayers, &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickLayers>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickLinetypes,
             &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickLinetypes>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickWeights, &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickWeights>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickColours, &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickColours>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickTextStyles,
             &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickTextStyles>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickDimStyles,
             &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickDimStyles>)
  ON_MESSAGE(AcadFTEOptionsDialog::kUnused, &AcadFTEOptionsDialog::OnUnusedMessage)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickBlockLibrary, &AcadFTEOptionsDialog::OnPickBlockLibrary)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickIcon, &AcadFTEOptionsDialog::OnPickIcon)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickTextFonts,
             &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickTextFonts>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickDimFonts, &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickDimFonts>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickLeaderDimStyles,
             &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickLeaderDimStyles>)
  ON_MESSAGE(AcadFTEOptionsDialog::kPickMLeaderStyles,
             &AcadFTEOptionsDialog::OnPicker<AcadFTEOptionsDialog::kPickMLeaderStyles>)
END_MESSAGE_MAP()

AcadFTEOptionsDialog::AcadFTEOptionsDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

// The window goes while the object is still whole: destroying it runs OnDestroy, which reads the
// page pointers, and those members no longer exist once the base destructor runs.
AcadFTEOptionsDialog::~AcadFTEOptionsDialog() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

CSize AcadFTEOptionsDialog::PaneSize() const {
  // A width of 0 means FitTabsToPages has not run yet, so the template's size is converted to
  // pixels instead.
  if (paneSize_.cx != 0) return paneSize_;
  const RECT size = nw::ui::dialogUnitsToPixels(0, 0, kTemplate.cx, kTemplate.cy);
  return CSize(size.right, size.bottom);
}

BOOL AcadFTEOptionsDialog::OnInitDialog() {
  SetDialogName(kDialogName);
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  // The tab control must be attached before AddTabs inserts items into it and measures it.
  tabs_.SubclassDlgItem(kTabControl, this);
  AddTabs();
  RECT client;
  GetClientRect(&client);
  // Measured after AddTabs, which may have enlarged the window. OnSize works with the difference
  // from these two values, so a size taken earlier would count that growth a second time.
  clientWidth_ = client.right - client.left;
  clientHeight_ = client.bottom - client.top;
  return TRUE;
}

// The editor is not owned. The key-ins page holds its own copy of the pointer, which has to change
// together with this one; a page made later gets it in GetKeyinsTab.
void AcadFTEOptionsDialog::SetEditor(IFTE* editor) {
  editor_ = editor;
  if (keyinsTab_) keyinsTab_->editor = editor;
}

// Asked anew on each call, because the editor can move to another feature between two messages. A
// null result covers both no editor and no current feature, so a caller that got a feature knows
// that editor_ is set.
Feature* AcadFTEOptionsDialog::CurrentFeature() const {
  return editor_ != nullptr ? editor_->GetCurrentFeature() : nullptr;
}

void AcadFTEOptionsDialog::AddTabs() {
  for (int i = 0; i < static_cast<int>(std::size(kTabTexts)); ++i) tabs_.InsertItem(i, kTabTexts[i]);
  RECT tabRect;
  tabs_.GetWindowRect(&tabRect);
  constexpr int kItemBottom = 20;  // the bottom of the first tab item's rectangle
  // Pages start 2 pixels in from the left edge and 20 + 2 = 22 pixels below the top of the tab
  // control, just under the row of tabs.
  pageOrigin_ = {tabRect.left + 2, tabRect.top + kItemBottom + 2};
  // The first round already makes all four pages; the later ones switch which is shown. "Feature
  // Type Specific" comes last and so stays selected. SetCurSel sends no TCN_SELCHANGE, hence the
  // explicit call of ShowCurrentPage.
  for (int index : {kPropertiesTab, kRangesTab, kKeyinsTab, kSpecTab}) {
    tabs_.SetCurSel(index);
    ShowCurrentPage();
  }
  FitTabsToPages();
}

// In the order of the tab constants, 0 to 3. The pointers stay owned by this dialog.
std::array<CDialog*, 4> AcadFTEOptionsDialog::Pages() const {
  return {specTab_.get(), keyinsTab_.get(), rangesTab_.get(), propertiesTab_.get()};
}

void AcadFTEOptionsDialog::FitTabsToPages() {
  LONG width = 0, height = 0;
  // Needs all four pages to exist, as there is no null test here; AddTabs calls this after
  // ShowCurrentPage has made them.
  for (CDialog* page : Pages()) {
    RECT rect;
    page->GetWindowRect(&rect);
    width = std::max(width, rect.right - rect.left);
    // A page that scrolls shows its rest through its scroll bar.
    if ((page->GetStyle() & WS_VSCROLL) == 0) height = std::max(height, rect.bottom - rect.top);
  }
  RECT tabRect;
  tabs_.GetWindowRect(&tabRect);
  const RECT templateSize = nw::ui::dialogUnitsToPixels(0, 0, kTemplate.cx, kTemplate.cy);
  // The margins come from the template and the tab control as it was before growing, so they must
  // be taken before tabRect changes.
  const LONG marginRight = templateSize.right - tabRect.right, marginBottom = templateSize.bottom - tabRect.bottom;
  // The control grows but never shrinks. With a page origin of 12, a widest page of 400 and a
  // border of 2, the right edge goes to at least 414, and the pages below then get 414 - 2 - 12 =
  // 400. If the control was wider already, the pages are stretched to it.
  tabRect.right = std::max(tabRect.right, pageOrigin_.x + width + kBorderRight);
  tabRect.bottom = std::max(tabRect.bottom, pageOrigin_.y + height + kBorderBottom);
  tabs_.MoveWindow(&tabRect, TRUE);
  for (CDialog* page : Pages())
    page->MoveWindow(pageOrigin_.x, pageOrigin_.y, tabRect.right - kBorderRight - pageOrigin_.x,
                     tabRect.bottom - kBorderBottom - pageOrigin_.y, TRUE);
  // Stored before the window is resized, so that PaneSize already gives the fitted size while
  // MoveWindow is being handled.
  paneSize_ = CSize(tabRect.right + marginRight, tabRect.bottom + marginBottom);
  RECT window;
  GetWindowRect(&window);
  MoveWindow(window.left, window.top, paneSize_.cx, paneSize_.cy, TRUE);
}

// Moves the page without changing its size; FitTabsToPages relies on the pages' own sizes to find
// the largest.
void AcadFTEOptionsDialog::PositionPage(CDialog& page) const {
  RECT rect;
  page.GetWindowRect(&rect);
  page.MoveWindow(pageOrigin_.x, pageOrigin_.y, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

FTEOptionsTabRanges* AcadFTEOptionsDialog::GetRangesTab() {
  if (!rangesTab_) {
    rangesTab_ = std::make_unique<FTEOptionsTabRanges>();
    rangesTab_->Create(this);
    PositionPage(*rangesTab_);
  }
  return rangesTab_.get();
}

FTEOptionsTabSpec* AcadFTEOptionsDialog::GetSpecTab() {
  if (!specTab_) {
    specTab_ = std::make_unique<FTEOptionsTabSpec>();
    specTab_->Create(this);
    // The style names are read from the drawing when the page is made; later calls of GetSpecTab
    // return the page without reading them again. Dimension styles are listed twice because the
    // leader group has a list of its own.
    CStringList textStyles, mlineStyles;
    CStringListNoCase dimStyles, leaderDimStyles;
    ListTextStyleNames(textStyles);
    ListDimStyleNames(dimStyles);
    ListDimStyleNames(leaderDimStyles);
    ListMlineStyleNames(mlineStyles);
    specTab_->FillStyleLists(textStyles, dimStyles, leaderDimStyles, mlineStyles);
    PositionPage(*specTab_);
  }
  return specTab_.get();
}

FTEOptionsTabKeyins* AcadFTEOptionsDialog::GetKeyinsTab() {
  if (!keyinsTab_) {
    keyinsTab_ = std::make_unique<FTEOptionsTabKeyins>();
    keyinsTab_->Create(this);
    // SetEditor reaches this page only once it exists, so an editor set earlier is handed over
    // here.
    keyinsTab_->editor = editor_;
    PositionPage(*keyinsTab_);
  }
  return keyinsTab_.get();
}

FTEOptionsTabProperties* AcadFTEOptionsDialog::GetPropertiesTab() {
  if (!propertiesTab_) {
    propertiesTab_ = std::make_unique<FTEOptionsTabProperties>();
    propertiesTab_->Create(this);
    PositionPage(*propertiesTab_);
  }
  return propertiesTab_.get();
}

int AcadFTEOptionsDialog::GetCurrentTabIndex() const {
  try {
    return tabs_.GetCurSel();
  } catch (...) {
    // Callers treat -1 as no page: LeavePage then stores and hides nothing, and ShowCurrentPage
    // hides all four pages.
    return -1;
  }
}

void AcadFTEOptionsDialog::ShowCurrentPage() {
  CDialog* pages[] = {GetSpecTab(), GetKeyinsTab(), GetRangesTab(), GetPropertiesTab()};
  const int current = GetCurrentTabIndex();
  // The other pages are hidden before the current one is shown, so two pages do not overlap in the
  // same rectangle.
  for (int i = 0; i < static_cast<int>(std::size(pages)); ++i)
    if (i != current) pages[i]->ShowWindow(SW_HIDE);
  if (current >= 0 && current < static_cast<int>(std::size(pages))) pages[current]->ShowWindow(SW_SHOW);
}

bool AcadFTEOptionsDialog::ShowCurrentFeature(bool force) {
  if (!force && (GetStyle() & WS_VISIBLE) == 0) return false;
  Feature* feature = CurrentFeature();
  if (feature == nullptr) return false;
  ShowCaption();
  // The results are kept in separate variables so that a page that fails to load does not stop the
  // ones after it, as a chain of && calls would.
  const bool ranges = GetRangesTab()->LoadFeature(feature);
  const bool spec = GetSpecTab()->LoadFeature(feature) != 0;
  const bool keyins = GetKeyinsTab()->LoadFeature(feature);
  const bool properties = GetPropertiesTab()->LoadFeature(feature);
  return ranges && spec && keyins && properties;
}

void AcadFTEOptionsDialog::ShowCaption() {
  if (const Feature* feature = CurrentFeature(); feature != nullptr && GetSafeHwnd() != nullptr)
    SetWindowText((L"Options for: '" + feature->Name + L"'").GetString());
}

void AcadFTEOptionsDialog::CommitRangeEdits() {
  // Tests the pointer instead of calling GetRangesTab: a page that was never made has no typing to
  // commit, and making one here would be wasted.
  if (rangesTab_) rangesTab_->CommitAllEdits();
}

// Commits what the page being left still holds, then hides it. The index may be -1, which matches
// none of the tests.
void AcadFTEOptionsDialog::LeavePage(int index) {
  if (index == kSpecTab && specTab_) specTab_->CommitDraftingCommand();
  if (index == kKeyinsTab && keyinsTab_) keyinsTab_->OnKillFocusKeyins();
  CDialog* pages[] = {specTab_.get(), keyinsTab_.get(), rangesTab_.get(), propertiesTab_.get()};
  if (index >= 0 && index < static_cast<int>(std::size(pages)) && pages[index] != nullptr)
    pages[index]->ShowWindow(SW_HIDE);
}

void AcadFTEOptionsDialog::OnTabChanging(NMHDR*, LRESULT* result) {
  // TCN_SELCHANGING arrives before the selection moves, so the current index is still that of the
  // page being left. In OnTabChanged the same call gives the new page.
  LeavePage(GetCurrentTabIndex());
  *result = FALSE;
}

void AcadFTEOptionsDialog::OnTabChanged(NMHDR*, LRESULT* result) {
  ShowCurrentPage();
  *result = 0;
}

void AcadFTEOptionsDialog::OnShowWindow(BOOL show, UINT) {
  // The message can arrive while the window is being created, before the tab control is attached;
  // AddTabs shows the first page itself.
  if (!show || tabs_.GetSafeHwnd() == nullptr) return;
  ShowCurrentPage();
  ShowCurrentFeature(false);
}

void AcadFTEOptionsDialog::OnSize(UINT, int cx, int cy) {
  if (tabs_.GetSafeHwnd() == nullptr) return;
  // A stored size of 0 means no size is known yet, so there is no difference to apply. Otherwise
  // the tab control and pages follow the change: from 500 to 530 wide, dx is 30 and both right
  // edges move by 30, which keeps the margins.
  const int dx = clientWidth_ == 0 ? 0 : cx - clientWidth_;
  const int dy = clientHeight_ == 0 ? 0 : cy - clientHeight_;
  RECT tabRect;
  tabs_.GetWindowRect(&tabRect);
  tabRect.right += dx;
  tabRect.bottom += dy;
  tabs_.MoveWindow(&tabRect, TRUE);
  if (specTab_) {
    RECT page;
    // The pages share one rectangle, so that of the first tab's page is adjusted and then given to
    // them all, hidden ones included; a later change of tab needs no layout.
    specTab_->GetWindowRect(&page);
    page.right += dx;
    page.bottom = tabRect.bottom - kBorderBottom;
    for (CDialog* each : Pages())
      if (each != nullptr) each->MoveWindow(&page, TRUE);
  }
  clientWidth_ = cx;
  clientHeight_ = cy;
}

void AcadFTEOptionsDialog::OnDestroy() {
  // The pages' windows go with this one; their objects with this dialog.
  for (CDialog* page : Pages())
    if (page != nullptr && page->GetSafeHwnd() != nullptr) page->DestroyWindow();
}

LRESULT AcadFTEOptionsDialog::OnFeatureChanged(WPARAM wParam, LPARAM) {
  if (editor_ == nullptr) return 0;
  // The editor hears of the change before the pages reload and the preview is redrawn, so both
  // follow whatever the editor does in response.
  editor_->CurrentFeatureChanged();
  if (wParam == 0) ShowCurrentFeature(false);
  // The preview belongs to AcadFTEDialog and is not part of IFTE; with another editor, such as the
  // gallery's, the cast gives null and nothing is redrawn.
  if (auto* editor = dynamic_cast<AcadFTEDialog*>(editor_)) editor->RefreshPreview();
  return 0;
}

LRESULT AcadFTEOptionsDialog::OnUnusedMessage(WPARAM, LPARAM) { return 1; }

bool AcadFTEOptionsDialog::RunPicker(UINT message) {
  const PickerSource* source = nullptr;
  for (const PickerSource& each : kPickers)
    if (each.message == message) source = &each;
  Feature* feature = CurrentFeature();
  if (source == nullptr || feature == nullptr) return false;
  try {
    AcadSelectSymbologyDialog picker(this);
    // Runs before the ranges page is read or the picker opened, so a source that fails leaves
    // everything as it was.
    if (!FillPickerItems(message, picker.items)) return false;
    if (source->mode != kNames) picker.mode = source->mode;
    // The starting selection comes from the ranges page, while the pattern text below is read from
    // the feature itself.
    FTEOptionsTabRanges* ranges = GetRangesTab();
    (ranges->*source->get)(picker.selection);
    if (source->matchText != nullptr) picker.patternText = TextOf(feature->Symbology.*source->matchText);
    // Nothing is written until the user confirms; every return before this point leaves the page
    // and feature unchanged.
    if (picker.DoModal() != IDOK) return false;
    (ranges->*source->set)(picker.selection);
    if (editor_ != nullptr) editor_->CurrentFeatureChanged();
    return true;
  } catch (...) {
    return false;
  }
}

LRESULT AcadFTEOptionsDialog::OnPickBlockLibrary(WPARAM, LPARAM) {
  Feature* feature = CurrentFeature();
  if (feature == nullptr) return 0;
  try {
    auto& cell = feature->Symbology.rec.elm.cell;
    const CString path = ChooseFile(L"Please select Directory for Blocks", TextOf(cell.cCellLibNameA), L"dwg");
    // Cancelled: the feature keeps its library and block name, which the tab lists as it did;
    // taking the library again would make its first entry the block name.
    if (path.IsEmpty()) return 1;
    FTEOptionsTabSpec* spec = GetSpecTab();
    // The setting decides whether the feature keeps the full path or just the file name, for
    // example doors.dwg. FillBlockList below gets the full path in both cases, since a bare name
    // does not say where the file lies.
    const CString stored = nw::plugin::Plugin().settings.blockFullPath ? path : GetPathFileName(path);
    SetText(cell.cCellLibNameA, stored.GetString());
    spec->LibraryEdit().SetWindowText(stored.GetString());
    editor_->CurrentFeatureChanged();
    // The old block name belonged to the previous library, so the first block of the new one is
    // selected and its name stored. If the list cannot be filled or is empty, the block name is
    // left alone.
    if (spec->FillBlockList(path) && spec->BlockList().GetCount() > 0) {
      CComboBox& blocks = spec->BlockList();
      blocks.SetCurSel(0);
      std::wstring name;
      if (blocks.GetCurSel() >= 0) blocks.GetLBText(blocks.GetCurSel(), name);
      SetText(cell.cCellNameA, name.c_str());
    }
    return 1;
  } catch (...) {
    return 0;
  }
}

LRESULT AcadFTEOptionsDialog::OnPickIcon(WPARAM, LPARAM) {
  Feature* feature = CurrentFeature();
  if (feature == nullptr) return 0;
  try {
    const CString path = ChooseFile(L"Please select icon file", feature->IconName, L"bmp;jpg;png");
    if (path.IsEmpty()) return 0;
    // The icon is stored with its full path; the blockFullPath setting applies to block libraries
    // and is not consulted here.
    feature->IconName = path;
    if (CWnd* icon = GetKeyinsTab()->GetDlgItem(FTEOptionsTabKeyins::kIconEdit)) icon->SetWindowText(path.GetString());
    editor_->CurrentFeatureChanged();
    return 1;
  } catch (...) {
    return 0;
  }
}

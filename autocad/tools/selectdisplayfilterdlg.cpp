#include "autocad/tools/selectdisplayfilterdlg.h"

#include <iterator>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/tools/databasereactorpause.h"
#include "autocad/tools/draftingindicators.h"
#include "autocad/tools/toolsdisplay.h"
#include "autocad/tools/toolsmenu.h"
#include "autocad/tools/toolsreferences.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/feature.h"

namespace {

using Dialog = AcadSelectDisplayFilterDialog;

constexpr const wchar_t* kModeTexts[] = {L"Display Chosen Features", L"Hide Chosen Features",
                                         L"Select Chosen Features", L"Deselect Chosen Features"};
// The display operation of each entry of the mode list.
constexpr int kDisplayModes[] = {ToolsDisplay::kDisplayChosen, ToolsDisplay::kHideChosen, ToolsDisplay::kSelectChosen,
                                 ToolsDisplay::kDeselectChosen};

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr nw::ui::ControlTemplate kControls[] = {
    {-1, L"Static", L"Mode:", SS_LEFT, 7, 9, 25, 8},
    {Dialog::kModeList, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 35, 7, 145, 60},
    {Dialog::kSelectAll, L"Button", L"Select &All", kPush, 7, 36, 52, 14},
    {Dialog::kApply, L"Button", L"Apply", kPush, 67, 36, 52, 14},
    {Dialog::kSelectNone, L"Button", L"Select &None", kPush, 128, 36, 52, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"Select / Display Filter",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 187, 61, kControls,
                                           L"MS Sans Serif", 8};
// The window chooses its mode when shown.
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsShown<Dialog>);

}  // namespace

BEGIN_MESSAGE_MAP(AcadSelectDisplayFilterDialog, CDialog)
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(AcadSelectDisplayFilterDialog::kApply, &AcadSelectDisplayFilterDialog::OnApply)
  ON_BN_CLICKED(AcadSelectDisplayFilterDialog::kSelectAll, &AcadSelectDisplayFilterDialog::OnSelectAll)
  ON_BN_CLICKED(AcadSelectDisplayFilterDialog::kSelectNone, &AcadSelectDisplayFilterDialog::OnSelectNone)
  ON_MESSAGE(WM_LBUTTONDOWN, &AcadSelectDisplayFilterDialog::OnLeftButtonDown)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadSelectDisplayFilterDialog::OnKeepFocus)
END_MESSAGE_MAP()

AcadSelectDisplayFilterDialog::AcadSelectDisplayFilterDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

AcadSelectDisplayFilterDialog::~AcadSelectDisplayFilterDialog() {
  if (IsLiveToolsEventSource(eventSource_)) DetachEventSource();
}

int AcadSelectDisplayFilterDialog::Close() { return PostMessage(WM_CLOSE) ? 1 : 0; }

void AcadSelectDisplayFilterDialog::SetEventSource(ToolsEventSource* source) {
  // A source given in place of another no longer lists the dialog.
  if (eventSource_ != source && IsLiveToolsEventSource(eventSource_)) DetachEventSource();
  eventSource_ = source;
  if (eventSource_ != nullptr) ToolsEventHandler::AddHandler(eventSource_->handlers, this);
}

void AcadSelectDisplayFilterDialog::DetachEventSource() {
  if (eventSource_ != nullptr) ToolsEventHandler::RemoveHandler(eventSource_->handlers, this);
  eventSource_ = nullptr;
}

BOOL AcadSelectDisplayFilterDialog::OnInitDialog() {
  SetDialogName(kSection);
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  modeList_.SubclassDlgItem(kModeList, this);
  for (const wchar_t* text : kModeTexts) modeList_.AddString(text);
  return TRUE;
}

void AcadSelectDisplayFilterDialog::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;
  keepFocus = 1;
  if (modeList_.GetCurSel() < 0) modeList_.SetCurSel(0);
}

void AcadSelectDisplayFilterDialog::OnApply() {
  const int selected = modeList_.GetCurSel();
  if (menu_ != nullptr && selected >= 0 && selected < static_cast<int>(std::size(kDisplayModes))) {
    DatabaseReactorPause pause;
    DraftingTree& tree = menu_->Tree();
    CObList chosen;
    CollectSelectedLeafFeatures(tree, chosen, tree.GetRootItem(), *menu_);
    std::vector<Feature*> features;
    for (POSITION at = chosen.GetHeadPosition(); at != nullptr;)
      if (auto* feature = static_cast<Feature*>(chosen.GetNext(at))) features.push_back(feature);
    ToolsDisplay::Instance()->SelectByFeatures(kDisplayModes[selected], &features);
  }
  keepFocus = 0;
}

void AcadSelectDisplayFilterDialog::OnSelectAll() {
  {
    DatabaseReactorPause pause;
    ToolsDisplay::Instance()->SelectByFeatures(ToolsDisplay::kShowAll, nullptr);
    ToolsDisplay::Instance()->SelectAllToPickfirst();
  }
  keepFocus = 0;
}

void AcadSelectDisplayFilterDialog::OnSelectNone() {
  {
    DatabaseReactorPause pause;
    ToolsDisplay::Instance()->ClearPickfirst();
  }
  keepFocus = 0;
}

void AcadSelectDisplayFilterDialog::EndFilter() {
  {
    DatabaseReactorPause pause;
    if (menu_ != nullptr) {
      ToolsDisplay::Instance()->SelectByFeatures(ToolsDisplay::kShowAll, nullptr);
      if (commands != nullptr && commands->draftingWindowFlag != 0) {
        menu_->SetFilterIndicatorAll(DraftingWindowCommand::kFilterOff);
        ToolsEventSource* ownSource = menu_;
        if (eventSource_ != ownSource && IsLiveToolsEventSource(eventSource_))
          ToolsEventHandler::SetFilterIndicator(DraftingWindowCommand::kFilterOff, eventSource_);
      }
    }
  }
  keepFocus = 0;
}

void AcadSelectDisplayFilterDialog::OnOK() {
  EndFilter();
  CDialog::OnOK();
}

void AcadSelectDisplayFilterDialog::OnCancel() {
  EndFilter();
  CDialog::OnCancel();
}

LRESULT AcadSelectDisplayFilterDialog::OnLeftButtonDown(WPARAM, LPARAM) {
  keepFocus = 1;
  return 0;
}

LRESULT AcadSelectDisplayFilterDialog::OnKeepFocus(WPARAM, LPARAM) { return keepFocus; }

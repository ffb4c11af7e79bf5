// The layer-to-feature associations dialog.
#include "autocad/batch/layertofeaturemapdlg.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "autocad/batch/batchconformdialog.h"
#include "platform/ui/acui.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

constexpr nw::ui::ControlTemplate kControls[] = {
    {CLayerToFeatureMapDlg::kList, L"SysListView32", L"",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 14, 370, 180},
    {CLayerToFeatureMapDlg::kRemove, L"Button", L"Remove", BS_PUSHBUTTON | WS_TABSTOP, 384, 14, 47, 14},
    {CLayerToFeatureMapDlg::kRemoveAll, L"Button", L"Remove All", BS_PUSHBUTTON | WS_TABSTOP, 384, 31, 47, 14},
    {IDCANCEL, L"Button", L"Close", BS_PUSHBUTTON | WS_TABSTOP, 384, 48, 47, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CLayerToFeatureMapDlg::kTemplateId,
                                           L"Layer to Feature mappings",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT,
                                           0,
                                           0,
                                           437,
                                           201,
                                           kControls,
                                           L"MS Shell Dlg",
                                           8};
// The window as Batch Conform opens it, before any association is made, for the template
// gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  auto dialog = std::make_unique<CLayerToFeatureMapDlg>(nullptr);
  dialog->title = kBatchLayerToFeatureTitle;
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

constexpr int kStretchBoth = 0x0F;
constexpr int kFollowRight = 0x04;

}  // namespace

BEGIN_MESSAGE_MAP(CLayerToFeatureMapDlg, CDialog)
  ON_BN_CLICKED(kRemove, &CLayerToFeatureMapDlg::OnRemove)
  ON_BN_CLICKED(kRemoveAll, &CLayerToFeatureMapDlg::OnRemoveAll)
  ON_WM_SIZE()
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CLayerToFeatureMapDlg::OnKeepFocus)
END_MESSAGE_MAP()

CLayerToFeatureMapDlg::CLayerToFeatureMapDlg(CBatchConformDialog* owner) : CDialog(kTemplate, nullptr), owner_(owner) {}

BOOL CLayerToFeatureMapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  try {
    SetWindowText(title.GetString());
    std::stable_sort(associations.begin(), associations.end(), [](const auto& a, const auto& b) {
      return a.DwgLayerName.CompareNoCase(b.DwgLayerName) < 0;
    });
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
    if (list != nullptr) {
      list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
      int column = 0;
      for (const wchar_t* heading : {L"Layer", L"Feature Name", L"Feature Type", L"Feature Table"})
        list->InsertColumn(column++, heading, LVCFMT_LEFT, 150);
      for (std::size_t index = 0; index < associations.size(); ++index) {
        const LayerToFeatureMappingItem& item = associations[index];
        const int row = list->InsertItem(static_cast<int>(index), item.DwgLayerName.GetString());
        list->SetItemText(row, 1, item.DbFeatureName.GetString());
        list->SetItemText(row, 2, ElementClassName(item.DbFeatureType).GetString());
        list->SetItemText(row, 3, item.DbFeatureTable.GetString());
        list->SetItemData(row, static_cast<DWORD_PTR>(index));
      }
    }
    layout_.AddControl(*this, kList, kStretchBoth);
    for (int id : {kRemove, kRemoveAll, static_cast<int>(IDCANCEL)}) layout_.AddControl(*this, id, kFollowRight);
  } catch (const std::exception&) {
  }
  return TRUE;
}

void CLayerToFeatureMapDlg::OnRemove() {
  try {
    auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList));
    if (list == nullptr || owner_ == nullptr) return;
    POSITION position = list->GetFirstSelectedItemPosition();
    const int row = position != nullptr ? list->GetNextSelectedItem(position) : -1;
    if (row < 0) return;
    const auto index = static_cast<std::size_t>(list->GetItemData(row));
    if (index >= associations.size()) return;
    owner_->RemoveLayerToFeatureMapping(associations[index].DwgLayerName, associations[index].DbFeatureType);
    list->DeleteItem(row);
  } catch (const std::exception&) {
  }
}

void CLayerToFeatureMapDlg::OnRemoveAll() {
  try {
    if (owner_ != nullptr)
      for (const LayerToFeatureMappingItem& item : associations)
        owner_->RemoveLayerToFeatureMapping(item.DwgLayerName, item.DbFeatureType);
    if (auto* list = dynamic_cast<CListCtrl*>(GetDlgItem(kList))) list->DeleteAllItems();
  } catch (const std::exception&) {
  }
}

void CLayerToFeatureMapDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  layout_.Apply(*this, false);
  Invalidate();
}

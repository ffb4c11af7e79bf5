#include "autocad/conform/featureslist.h"

#include <cstdint>
#include <vector>

#include "platform/ui/acui.h"
#include "platform/ui/ddx.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr nw::ui::ControlTemplate kControls[] = {
    {CAcadFeaturesList::kTree, L"SysTreeView32", L"",
     TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | WS_BORDER | WS_TABSTOP, 7, 7, 186,
     160},
    {IDOK, L"Button", L"&Accept", BS_DEFPUSHBUTTON | WS_TABSTOP, 87, 173, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 143, 173, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CAcadFeaturesList::kTemplateId,
                                           L"Features list",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU | WS_THICKFRAME,
                                           0,
                                           0,
                                           200,
                                           194,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

// Classes 0 to 6 show pictures 1 to 7, classes 7 to 10 pictures 9 to 12; others none (0).
int ClassImage(int elementClass) {
  if (elementClass >= 0 && elementClass <= 6) return elementClass + 1;
  if (elementClass >= 7 && elementClass <= 10) return elementClass + 2;
  return 0;
}

// The item's feature Id (the item data holds it in its low 32 bits; -1 without a feature).
int ItemFeatureId(const CTreeCtrl& tree, HTREEITEM item) {
  return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(tree.GetItemData(item))));
}

}  // namespace

BEGIN_MESSAGE_MAP(CAcadFeaturesList, CDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CAcadFeaturesList::OnKeepFocus)
END_MESSAGE_MAP()

CAcadFeaturesList::CAcadFeaturesList(CWnd* parent) : CDialog(kTemplate, parent) {}

void CAcadFeaturesList::SetTableNames(const CStringList& names) {
  tableNames_.RemoveAll();
  for (POSITION at = names.GetHeadPosition(); at != nullptr;) tableNames_.AddTail(names.GetNext(at));
}

void CAcadFeaturesList::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kTree, tree_);
}

BOOL CAcadFeaturesList::OnInitDialog() {
  SetDialogName(L"CAcadFeaturesList");
  SetPersistency(TRUE);
  CDialog::OnInitDialog();
  if (tableNames_.IsEmpty()) return TRUE;
  std::vector<CString> names;
  for (POSITION at = tableNames_.GetHeadPosition(); at != nullptr;) names.push_back(tableNames_.GetNext(at));
  features_.LoadTables(names);
  tree_.LoadFeatureTree(features_, L"Tear off");
  UpdateItemImages(tree_.GetRootItem());
  return TRUE;
}

void CAcadFeaturesList::UpdateItemImages(HTREEITEM item) {
  for (; item != nullptr; item = tree_.GetNextSiblingItem(item)) {
    HTREEITEM top = item;
    while (HTREEITEM parent = tree_.GetParentItem(top)) top = parent;
    const FeatureTable* table = features_.FindTableByName(CString(tree_.GetItemText(top).c_str()));
    const CFeatureTreeNode* node =
        table != nullptr ? features_.FindNode(ItemFeatureId(tree_, item), table->GetTableIndex()) : nullptr;
    const Feature* feature = node != nullptr ? node->GetFeature() : nullptr;
    tree_.SetTreeItemImage(item, feature != nullptr ? ClassImage(feature->Symbology.iElementClass) : 0);
    UpdateItemImages(tree_.GetChildItem(item));
  }
}

void CAcadFeaturesList::OnOK() {
  const HTREEITEM item = tree_.GetSelectedItem();
  FeatureTable* table = features_.FindTableByName(GetTreeItemRootText(tree_, nullptr));
  if (item == nullptr || table == nullptr) return;
  selectedTable_ = table;
  const int id = ItemFeatureId(tree_, item);
  const CString text(tree_.GetItemText(item).c_str());
  if (id > 0 && !text.IsEmpty()) {
    selectedFeature_ = table->FindById(id);
    if (selectedFeature_ == nullptr) selectedFeature_ = table->FindFeatureByName(text);
    if (selectedFeature_ != nullptr) selectedFeature_->TableIndex = table->GetTableIndex();
  }
  EndDialog(IDOK);
}

// The editor's multi edit command: the selection it works on and what follows the dialog.
#include <algorithm>

#include "autocad/common/commands.h"
#include "autocad/fte/acadfteattributes.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/ftefindfeature.h"
#include "autocad/fte/fteoptionsdialog.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

// Works once per feature: a bound one returns at once and keeps its state. Commands must be set
// before the key-ins are parsed, and the settings list is rebuilt last, after the element class is
// updated.
void AcadFTEDialog::BindToCommands(Feature& feature) const {
  if (feature.IsBound != 0) return;
  feature.Commands = commands;
  feature.IsBound = 1;
  feature.ParseKeyins(false);
  feature.UpdateElementClass(true);
  feature.RebuildSettingsList();
}

// Takes the find list's selection while the list view is shown, otherwise the selected tree rows.
// The returned pointers refer to the editor's own features and are not owned by the vector.
std::vector<Feature*> AcadFTEDialog::GatherMultiEditSelection() const {
  std::vector<Feature*> selected;
  if (toolBar_.listView && findList_) {
    for (int id : findList_->GetSelectedFeatureIds())
      if (CFeatureTreeNode* node = model_.FindNode(id, 0)) selected.push_back(node->GetFeature());
  } else {
    for (HTREEITEM item = tree_.GetFirstSelectedItem(); item != nullptr; item = tree_.GetNextSelectedItem(item))
      selected.push_back(GetTreeItemFeature(item));
  }
  // Rows without a feature come in as null, so that test must stand before the element class is
  // read. Features of the no-draft class are dropped as well, which can leave the selection empty.
  std::erase_if(selected, [](const Feature* feature) {
    return feature == nullptr || feature->Symbology.iElementClass == kNoDraftClass;
  });
  return selected;
}

void AcadFTEDialog::OnMultiEditSymbology() {
  std::vector<Feature*> selected = GatherMultiEditSelection();
  if (selected.empty()) {
    MessageBoxW(GetSafeHwnd(), L"No Feature Selected", L"Normwright", MB_OK);
    return;
  }
  // Done before the attribute items are built, so these are made from features that are already
  // bound.
  for (Feature* feature : selected) BindToCommands(*feature);
  CAcadFTEAttributes dialog;
  dialog.features = selected;
  dialog.items = BuildAttributeItems(selected);
  // Closing with OK but without an edit counts as no change, so no feature is marked and the
  // selection stays.
  const bool changed = dialog.DoModal() == IDOK && dialog.Changed();
  if (changed) AfterMultiEdit(selected);
  if (!optionsPaneShown_ && optionsDialog_) optionsDialog_->ShowCurrentFeature(true);
}

// One edited feature becomes the current one and is selected in the tree; after several, no
// feature is current.
void AcadFTEDialog::AfterMultiEdit(const std::vector<Feature*>& selected) {
  if (selected.size() == 1) {
    Feature* feature = selected.front();
    currentFeature_ = feature;
    CurrentFeatureChanged();
    feature->UpdateKeyins(10, false);
    if (HTREEITEM item = FindTreeItem(*feature)) tree_.SelectItem(item);
    if (optionsDialog_) optionsDialog_->ShowCurrentFeature(false);
  } else {
    currentFeature_ = nullptr;
    CurrentFeatureChanged();
    // Every edited feature counts as changed, so its drafting icon is drawn again at the save.
    std::vector<int>& changed = ChangedFeatureIds();
    for (const Feature* feature : selected)
      if (std::find(changed.begin(), changed.end(), feature->Id) == changed.end()) changed.push_back(feature->Id);
  }
  RefreshFindList();
}

// Export to Database of the feature table editor: the table written back to the standards
// database under the next version, after renumbering its tree; what remembers its features by
// Id is told their saved Ids.
#include <map>

#include "autocad/common/commands.h"
#include "autocad/common/programstate.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/dictversiondlg.h"
#include "autocad/fte/fteservices.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"

namespace {

constexpr int kKeyinPrecision = 10;

}  // namespace

void AcadFTEDialog::OnExportToDatabase() {
  if (commands == nullptr || IsReadOnly() || GlobalCommands.state.loggedIn == 0) return;
  // With nothing selected (a delete leaves no selection) the editor's only table is the one saved.
  const HTREEITEM root = tree_.GetRootItem();
  const bool onlyTable = root != nullptr && tree_.GetNextSiblingItem(root) == nullptr;
  const CString tableName = tree_.GetSelectedItem() == nullptr && onlyTable ? GetTreeItemRootText(tree_, root)
                                                                            : GetTreeItemRootText(tree_, nullptr);
  FeatureTable* table = model_.FindTableByName(tableName);
  if (table == nullptr) {
    MessageBoxW(adsw_acadMainWnd(), L"No feature / feature group selected.", L"Normwright", MB_OK);
    return;
  }
  FeatureTableDB history;
  history.SetTableName(tableName);
  AcadDictVersionDlg versionDialog(this);
  ProposeNextVersion(history.GetTableVersion(), versionDialog.major, versionDialog.minor);
  if (versionDialog.DoModal() != IDOK) return;
  CString version;
  version.Format(L"%d.%d", versionDialog.major, versionDialog.minor);
  if (currentFeature_ != nullptr) currentFeature_->UpdateKeyins(kKeyinPrecision, false);
  const Feature* selected = GetTreeItemFeature(tree_.GetSelectedItem());
  // Taken while the tree's items still name the features by the Ids they had.
  const MarkedFeatures marked = GetMarkedFeatures();
  const Numbering numbering = RenumberFeatures(*table);
  // Each feature read from the database: the Id it is stored under and the one it is saved under.
  std::map<int, int> savedIds;
  for (const auto& feature : table->Features())
    if (feature->Stored) savedIds.emplace(feature->Stored->id, feature->Id);
  if (!table->ExportToDatabase(GlobalCommands.state.userProfile.userName, version, true)) {
    // The box said why; the rows and their pictures keep the Ids the database still holds, and
    // the editor stays modified, so saving again can finish the job.
    RestoreNumbering(*table, numbering);
    nw::ed::commandProcessor().noteFailed((L"Table '" + tableName + L"' could not be exported.").GetString());
    return;
  }
  // What remembers features by Id follows them to their saved Ids.
  if (!savedIds.empty()) TellFeaturesRenumbered(tableName, savedIds);
  acutPrintf(L"\n\nTable '%s' exported with SUCCESS.\n\n", tableName.GetString());
  SetModified(false);
  ReloadTree(marked);
  for (HTREEITEM item = tree_.GetRootItem(); item != nullptr; item = tree_.GetNextVisibleItem(item))
    tree_.Expand(item, TVE_EXPAND);
  if (selected != nullptr) {
    if (HTREEITEM item = tree_.FindItemByData(tree_.GetRootItem(), static_cast<LPARAM>(static_cast<std::uint32_t>(selected->Id)))) {
      tree_.EnsureVisible(item);
      tree_.SelectItem(item);
      tree_.SetFocus();
    }
  }
}

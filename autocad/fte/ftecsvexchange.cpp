// The feature table editor's sectioned CSV commands: the export (with a copy of the workbook
// template beside the file, opened in Excel), the import under the selected group, and the view
// of the table's layers, linetypes and styles; each previews the interchange first.
#include "autocad/fte/ftecsvexchange.h"

#include <cstddef>
#include <filesystem>
#include <vector>

#include "autocad/common/commandfailure.h"
#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/dbexpimppreviewdlg.h"
#include "autocad/fte/featuretableinterchange.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/winuser.h"
#include "platform/win/pathresolve.h"
#include "platform/win/process.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

// Every row from `first` on and everything below, so that all levels open.
void ExpandAll(CTreeCtrl& tree, HTREEITEM first) {
  for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    tree.Expand(item, TVE_EXPAND);
    ExpandAll(tree, tree.GetChildItem(item));
  }
}

}  // namespace

CString WorkbookCopyPath(const CString& csvPath) {
  std::filesystem::path path = nw::pathFromWide(csvPath.GetString());
  CString extension(nw::wideFromPath(path.extension()).c_str());
  if (extension.CompareNoCase(L".csv") == 0)
    path.replace_extension(".xls");
  else
    path += ".xls";
  return CString(nw::wideFromPath(path).c_str());
}

Feature* AcadFTEDialog::GetSelectedItemGroup() const {
  const HTREEITEM selected = tree_.GetSelectedItem();
  if (GetCurrentTable() == nullptr || selected == nullptr || tree_.GetItemText(selected).empty()) return nullptr;
  if (static_cast<int>(static_cast<std::uint32_t>(tree_.GetItemData(selected))) <= 0) return nullptr;
  return GetTreeItemFeature(tree_.GetParentItem(selected));
}

void AcadFTEDialog::OnExportToCsv() {
  const FeatureTable* table = GetCurrentTable();
  if (table == nullptr) return;
  FeatureTableInterchange interchange;
  interchange.Load(table->GetName(), false);
  CDbExpImpPlusPreviewDlg dialog(CDbExpImpPlusPreviewDlg::kExport, this);
  dialog.interchange = &interchange;
  if (dialog.DoModal() != IDOK) return;
  std::vector<const Feature*> features;
  for (const auto& feature : table->Features()) features.push_back(feature.get());
  if (RefusesExportOfCutText(table->GetName(), features, dialog.path)) return;
  // The rows written are the stored table's, as the preview showed them.
  if (!interchange.changedFeatureText.IsEmpty()) {
    CString message;
    message.Format(L"Feature table '%s' cannot be exported to CSV, as the file would give back a text of it "
                   L"changed (two single quotes read as a double quote):\r\n%s",
                   table->GetName().GetString(), interchange.changedFeatureText.GetString());
    MessageBoxW(GetSafeHwnd(), message.GetString(), L"Normwright", MB_OK | MB_ICONERROR);
    return NoteExportFailed(dialog.path);
  }
  if (!interchange.SaveToFile(dialog.path)) return NoteExportFailed(dialog.path);
  const std::filesystem::path folder =
      nw::fromWindowsPath(nw::plugin::Plugin().settings.sampleFileLocation);
  const CString copy = WorkbookCopyPath(dialog.path);
  // A workbook already there is the user's (or one filled since): it is opened, not replaced by
  // the empty template, as no one was asked about it.
  std::error_code error;
  std::filesystem::copy_file(folder / "TemplateEng.xls", nw::pathFromWide(copy.GetString()),
                             std::filesystem::copy_options::skip_existing, error);
  const CString parameter = L"\"" + copy + L"\"";
  ShellExecuteW(adsw_acadMainWnd(), L"open", L"Excel.exe", parameter.GetString(), nullptr, SW_SHOWNORMAL);
}

void AcadFTEDialog::OnImportSpreadsheet() {
  FeatureTable* table = GetCurrentTable();
  const HTREEITEM selected = tree_.GetSelectedItem();
  const Feature* feature = selected != nullptr ? GetTreeItemFeature(selected) : nullptr;
  if (table == nullptr || feature == nullptr) return;
  int parentId = 0;
  if ((feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) {
    parentId = feature->Id;
  } else if (const Feature* group = GetSelectedItemGroup()) {
    parentId = group->Id;
  }
  const int selectedId = feature->Id;
  FeatureTableInterchange interchange;
  interchange.importTarget = table;
  interchange.importParentId = parentId;
  CDbExpImpPlusPreviewDlg dialog(CDbExpImpPlusPreviewDlg::kImport, this);
  dialog.interchange = &interchange;
  if (dialog.DoModal() != IDOK) return;
  // The check noted the features the table holds already: they are not added again unasked.
  if (!interchange.heldFeatureNames.empty())
    interchange.leaveOutHeldFeatures = !ImportHeldFeaturesAgain(dialog.path, interchange.heldFeatureNames);
  const std::size_t featuresBefore = table->Features().size();
  const bool imported = interchange.Import(table->GetName(), *table, parentId, interchange.parsedMicroStation, false);
  model_.Rebuild();
  ReloadTree();
  FillLayerList();
  FillLinetypeList();
  // An import that added no feature (each one held already and left out) leaves the table as it
  // was: nothing for a save to write, no question at close.
  if (table->Features().size() != featuresBefore) SetModified(true);
  ExpandAll(tree_, tree_.GetRootItem());
  if (const Feature* again = table->FindById(selectedId)) {
    if (const HTREEITEM item = FindTreeItem(*again)) {
      tree_.EnsureVisible(item);
      tree_.SelectItem(item);
    }
  }
  // What was imported stays; the user is told what was not, and the command fails.
  if (!imported) NoteCommandRefusalInBox(GetSafeHwnd(), interchange.importReport, MB_OK | MB_ICONWARNING);
}

void AcadFTEDialog::OnViewLayersStyles() {
  try {
    const FeatureTable* table = GetCurrentTable();
    if (table == nullptr) return;
    FeatureTableInterchange interchange;
    interchange.Load(table->GetName(), false);
    CDbLayersStylesPreviewDlg dialog(this);
    dialog.interchange = &interchange;
    dialog.DoModal();
  } catch (...) {
    // The view ends quietly.
  }
}

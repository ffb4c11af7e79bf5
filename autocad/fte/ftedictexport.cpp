// The dictionary exports of the feature table editor: the whole table, or the selected branches,
// written as a dictionary file (".DICT" format) under the name the user chooses.
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/fte/acadftedialog.h"
#include "platform/cad/acedads.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/filedictionary.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";

// Asks about replacing an existing file; true when the file may be written.
bool MayWrite(const CString& path, CWnd* owner) {
  std::error_code error;
  if (!std::filesystem::exists(nw::pathFromWide(path.GetString()), error)) return true;
  CString question;
  question.Format(L"Output file '%s' already exists. Do you want to overwrite it?", path.GetString());
  return MessageBoxW(owner->GetSafeHwnd(), question.GetString(), kTitle, MB_YESNO) == IDYES;
}

// The table's name from the chosen file: its name up to the first "."; "Temp" without one.
CString TableNameOfFile(const CString& path) {
  const CString file(nw::wideFromPath(nw::pathFromWide(path.GetString()).filename()).c_str());
  const int point = file.Find(L'.');
  return point < 0 ? CString(L"Temp") : file.Left(point);
}

}  // namespace

bool AcadFTEDialog::ExportToDictionary(bool selectionOnly) {
  CFileDialog dialog(FALSE, L"dict", nullptr, OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING,
                     L"Dict File [*.dict]|*.dict||", this);
  dialog.m_ofn.lpstrTitle = selectionOnly ? L"Export selection to dictionary" : L"Export feature table to dictionary.";
  if (dialog.DoModal() != IDOK) return false;
  const CString chosen(dialog.GetPathName().c_str());
  const auto failed = [&] {
    MessageBoxW(adsw_acadMainWnd(), L"Error during exporting.", kTitle, MB_OK);
    NoteExportFailed(chosen);
    return false;
  };
  // A file marked read-only is not replaced, as a save over it on the CAD platform is refused.
  if (IsReadOnlyFile(chosen)) {
    CString message;
    message.Format(L"ERROR: The dictionary file:\n\n'%s'\n\n can not be opened for writing (the file is read-only)",
                   chosen.GetString());
    MessageBoxW(adsw_acadMainWnd(), message.GetString(), kTitle, MB_OK | MB_ICONWARNING);
    return failed();
  }
  if (!MayWrite(chosen, this)) return false;
  if (GetCurrentTable() == nullptr) return false;
  const CString tableName = TableNameOfFile(chosen);
  const CString folder(nw::wideFromPath(nw::pathFromWide(chosen.GetString()).parent_path()).c_str());

  FeatureTable exported(tableName);
  std::vector<const Feature*> sources;
  // The copies are numbered in the tree's order, as a save numbers the table, so that the file
  // lists each group's rows as the tree shows them (unsaved moves keep their old Ids) and every
  // parent before its children. A feature is written once: a selected item inside another
  // selected branch comes with that branch.
  std::map<int, int> copyIds;  // a source's Id: its copy's, the parent of the copies after it
  std::set<const Feature*> copied;
  int lastId = 0;
  const auto addCopy = [&](const Feature& source, bool branchStart) {
    if (!copied.insert(&source).second) return;
    sources.push_back(&source);
    auto copy = std::make_unique<Feature>();
    *copy = source;
    if (copy->Id != 0) {
      copy->Id = ++lastId;
      const auto parent = copyIds.find(source.ParentId);
      copy->ParentId = branchStart || parent == copyIds.end() ? 0 : parent->second;
    }
    copyIds[source.Id] = copy->Id;
    exported.AddCopy(std::move(copy));
  };
  if (!selectionOnly) {
    if (const CFeatureTreeNode* root = model_.GetRootNode(0))
      for (const Feature* feature : root->CollectFeatures()) addCopy(*feature, false);
  } else {
    for (HTREEITEM item : tree_.GetSelectedItems()) {
      const Feature* feature = GetTreeItemFeature(item);
      const CFeatureTreeNode* node = feature != nullptr ? model_.FindNodeForFeature(*feature, 0) : nullptr;
      if (node == nullptr) continue;
      bool first = true;
      for (const Feature* branch : node->CollectFeatures()) {
        addCopy(*branch, first);
        first = false;
      }
    }
  }
  if (exported.Features().empty()) {
    MessageBoxW(adsw_acadMainWnd(), L"Nothing selected !!!", kTitle, MB_OK);
    return false;
  }
  if (RefusesExportOfCutText(GetCurrentTable()->GetName(), sources, chosen)) return false;
  FileDictionary dictionary;
  // The file written is the one chosen, its name's case kept.
  const CString fileName(nw::wideFromPath(nw::pathFromWide(chosen.GetString()).filename()).c_str());
  // A folder that cannot be made is a write that failed, said and failing the command as one.
  const bool saved =
      dictionary.SetFolder(folder, L"") && dictionary.SetFileName(fileName) && exported.SaveTo(&dictionary);
  if (!saved) return failed();
  MessageBoxW(adsw_acadMainWnd(),
              selectionOnly ? L"Selected items exported successfully." : L"Feature table exported successfully.", kTitle,
              MB_OK);
  return true;
}

void AcadFTEDialog::OnExportToDictionary() {
  try {
    ExportToDictionary(false);
  } catch (const std::exception&) {
    MessageBoxW(GetSafeHwnd(), L"Error during export to dictionary", kTitle, MB_OK | MB_ICONERROR);
  }
}

void AcadFTEDialog::OnExportSelectionToDictionary() {
  try {
    ExportToDictionary(true);
  } catch (const std::exception&) {
    // The selection export ends quietly.
  }
}

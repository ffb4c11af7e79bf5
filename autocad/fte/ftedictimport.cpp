// The dictionary import of the feature table editor: the features of one or more dictionary
// files (".DICT") under the selected place of the tree, with new Ids; and the routing of the
// File menu's imports and exports.
#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "autocad/fte/acadftedialog.h"
#include "autocad/fte/importfilechoice.h"
#include "platform/cad/acedads.h"
#include "platform/cad/acutads.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"
#include "platform/win/shellfolders.h"
#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/filedictionary.h"
#include "platform/win/pathresolve.h"

namespace {

constexpr const wchar_t* kTitle = L"Normwright";
constexpr const wchar_t* kSaveFirst = L"You have to save your changes before importing data from dictionary !!!";
constexpr int kNavMultipleFiles = 4096, kNavDefaultIsFolder = 16;

// The value of a row's column, as a whole number; nullopt when it is missing or not a number.
std::optional<int> RowNumber(const FeatureTableRow& row, const wchar_t* column) {
  const CString text = GetRowValueByColumnName(row, column);
  if (text.IsEmpty()) return std::nullopt;
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.GetString(), &end, 10);
  if (end == text.GetString() || *end != L'\0') return std::nullopt;
  return static_cast<int>(value);
}

void SetRowValue(FeatureTableRow& row, const wchar_t* column, int value) {
  for (std::size_t i = 0; i < row.names.size() && i < row.values.size(); ++i) {
    if (row.names[i].CompareNoCase(column) != 0) continue;
    row.values[i].Format(L"%ld", static_cast<long>(value));
    return;
  }
}

std::vector<FeatureTableRow> ReadAllRecords(FileDictionary& reader) {
  std::vector<FeatureTableRow> rows;
  for (FeatureTableRow row; reader.ReadRecord(row); row = FeatureTableRow{}) rows.push_back(std::move(row));
  return rows;
}

// The new Id of each record's old Id (root records left out): in file order, but a parent the
// file holds always before its children, so the table lists parents first and the tree keeps
// the file's order among siblings. Records in a parent loop keep file order.
std::map<int, int> NewIdsParentsFirst(const std::vector<FeatureTableRow>& rows, int firstId) {
  std::map<int, int> parents;
  for (const FeatureTableRow& row : rows) {
    const std::optional<int> id = RowNumber(row, L"Id");
    if (id && *id != 0) parents[*id] = RowNumber(row, L"ParentId").value_or(0);
  }
  std::map<int, int> newIds;
  int next = firstId;
  for (const FeatureTableRow& row : rows) {
    const std::optional<int> id = RowNumber(row, L"Id");
    if (!id || *id == 0 || newIds.count(*id) != 0) continue;
    // The chain of ancestors the file holds that have no new Id yet, nearest first.
    std::vector<int> chain{*id};
    for (auto parent = parents.find(*id)->second; parents.count(parent) != 0 && newIds.count(parent) == 0;
         parent = parents.find(parent)->second) {
      if (std::find(chain.begin(), chain.end(), parent) != chain.end()) break;
      chain.push_back(parent);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) newIds[*it] = next++;
  }
  return newIds;
}

int NewIdOf(const std::map<int, int>& newIds, const FeatureTableRow& row) {
  const std::optional<int> id = RowNumber(row, L"Id");
  const auto found = id ? newIds.find(*id) : newIds.end();
  return found != newIds.end() ? found->second : -1;
}

// The names of the file's features (not groups) that the table already holds.
std::vector<CString> ExistingFeatureNames(const FeatureTable& table, const std::vector<FeatureTableRow>& rows) {
  std::vector<CString> names;
  for (const FeatureTableRow& row : rows) {
    const std::optional<int> id = RowNumber(row, L"Id");
    if (!id || *id == 0 || (RowNumber(row, L"Flags").value_or(0) & FEATUREFLAG_TYPE_FOLDER) != 0) continue;
    const CString name = GetRowValueByColumnName(row, L"Feature");
    if (!name.IsEmpty() && table.FindFeatureByName(name) != nullptr) names.push_back(name);
  }
  return names;
}

// Why the file cannot be imported when one of its features holds a text longer than its field,
// or than its column of the standard, which the table's save would refuse ("(<feature>) :
// <why>", as the spreadsheet import says it); empty when every text fits.
CString TooLongTextOf(const FeatureTable& table, const CString& path, const std::vector<FeatureTableRow>& rows) {
  for (const FeatureTableRow& row : rows) {
    const std::unique_ptr<Feature> feature = table.FeatureFromRow(row);
    CString tooLong = feature->TooLongText;
    for (int column = 0; tooLong.IsEmpty() && column < kDictColumnCount; ++column)
      tooLong = FeatureColumnTooLong(column, GetRowValueByColumnName(row, DictColumnNames()[column]));
    if (tooLong.IsEmpty()) continue;
    CString message;
    message.Format(L"The file '%s' is not imported:\r\n(%s) : %s", path.GetString(), feature->Name.GetString(),
                   tooLong.GetString());
    return message;
  }
  return {};
}

CString DocumentsFolder() {
  wchar_t documents[MAX_PATH] = L"";
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, documents);
  return documents;
}

CString FullPath(const wchar_t* name) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(nw::pathFromWide(name), error);
  return error ? CString(name) : CString(nw::wideFromPath(full.lexically_normal()).c_str());
}

CString PathLines(const std::vector<CString>& paths) {
  CString lines = L"\r\n";
  for (const CString& path : paths) lines += path + L"\r\n";
  return lines;
}

}  // namespace

CString AcadFTEDialog::PickImportFile(const wchar_t* key, const wchar_t* extensions) {
  return PickImportFileFor(kDialogDataSection, key, extensions);
}

FeatureTable* AcadFTEDialog::ImportTargetTable() const {
  if (FeatureTable* current = GetCurrentTable()) return current;
  return model_.GetTableAt(0);
}

void AcadFTEDialog::OnImportDictionary() {
  try {
    if (modified_) {
      MessageBoxW(adsw_acadMainWnd(), kSaveFirst, kTitle, MB_OK);
      return;
    }
    resbuf* chosen = nullptr;
    if (acedGetFileNavDialog(L"Select Files", DocumentsFolder().GetString(), L"dict", L"DictFileImportDir",
                             kNavMultipleFiles | kNavDefaultIsFolder, &chosen) != RTNORM) {
      acutRelRb(chosen);
      return;
    }
    std::vector<CString> paths;
    for (const resbuf* item = chosen; item != nullptr; item = item->rbnext)
      if (item->restype == RTSTR && item->resval.rstring != nullptr) paths.push_back(FullPath(item->resval.rstring));
    acutRelRb(chosen);
    if (paths.empty()) return;
    StoreImportChoice(kDialogDataSection, L"DictFileImportDir", paths.front());
    const DictionaryImportResult result = ImportDictionaryFiles(paths);
    if (result.status == 0) return;
    if (result.status < 0) {
      MessageBoxW(nullptr, L"Unknow error during import from dict file!!!", kTitle, MB_OK | MB_ICONERROR);
      return;
    }
    CString message;
    if (!result.imported.empty()) message.Format(L"File(s) %s imported successfully.", PathLines(result.imported).GetString());
    if (!result.skipped.empty()) message += L"File(s) not imported:" + PathLines(result.skipped);
    MessageBoxW(GetSafeHwnd(), message.GetString(), kTitle, MB_OK);
    // A file left out fails the command, whatever the others gave.
    if (!result.skipped.empty())
      nw::ed::commandProcessor().noteFailed(
          (L"The dictionary file " + result.skipped.front() + L" could not be imported.").GetString());
  } catch (const std::exception&) {
    MessageBoxW(nullptr, L"Unknow error during import from dict file!!!", kTitle, MB_OK | MB_ICONERROR);
  }
}

AcadFTEDialog::DictionaryImportResult AcadFTEDialog::ImportDictionaryFiles(const std::vector<CString>& paths) {
  DictionaryImportResult result;
  if (modified_) {
    MessageBoxW(adsw_acadMainWnd(), kSaveFirst, kTitle, MB_OK);
    return result;
  }
  FeatureTable* table = ImportTargetTable();
  if (table == nullptr) return result;

  // Where the file's top-level features go: under the selected group, or beside the selected
  // feature (right after it, in file order), or under the root.
  int insertionParent = 0;
  int anchorId = -1;
  const HTREEITEM selected = tree_.GetSelectedItem();
  if (const Feature* feature = selected != nullptr ? GetTreeItemFeature(selected) : nullptr) {
    if ((feature->Flags & FEATUREFLAG_TYPE_FOLDER) != 0) {
      insertionParent = feature->Id;
    } else {
      const Feature* parent = GetTreeItemFeature(tree_.GetParentItem(selected));
      insertionParent = parent != nullptr ? parent->Id : 0;
      anchorId = feature->Id;
    }
  }

  result.status = 1;
  int firstNewId = -1;
  std::vector<int> topLevelIds;
  for (const CString& path : paths) {
    FileDictionary reader;
    if (!reader.Open(path, true)) {
      result.skipped.push_back(path);
      continue;
    }
    std::vector<FeatureTableRow> rows = ReadAllRecords(reader);
    // A file that ends inside its rows (the reader has warned of it) is not taken in part: the
    // rows before the end would stand in the table as the whole file.
    const bool complete = reader.IsComplete();
    reader.Close();
    if (!complete) {
      result.skipped.push_back(path);
      continue;
    }
    // A feature whose stored text its field cannot hold whole refuses the file: imported cut, it
    // would stand in the table as if it were the file's.
    if (const CString tooLong = TooLongTextOf(*table, path, rows); !tooLong.IsEmpty()) {
      MessageBoxW(GetSafeHwnd(), tooLong.GetString(), kTitle, MB_OK | MB_ICONERROR);
      result.skipped.push_back(path);
      continue;
    }
    LeaveOutExistingFeatures(*table, path, rows);
    // A file's parents are its own records, wherever they stand in it: every new Id is known
    // before any parent is resolved. A parent the file does not hold puts the record at the
    // insertion point, never under an unrelated feature of the table.
    const std::map<int, int> newIds = NewIdsParentsFirst(rows, table->GetNextId());
    std::sort(rows.begin(), rows.end(), [&newIds](const FeatureTableRow& a, const FeatureTableRow& b) {
      return NewIdOf(newIds, a) < NewIdOf(newIds, b);
    });
    std::set<int> added;
    try {
      for (FeatureTableRow& row : rows) {
        const std::optional<int> id = RowNumber(row, L"Id");
        if (!id || *id == 0) continue;
        const int newId = newIds.at(*id);
        // A file holding one Id twice gives its first record only.
        if (!added.insert(newId).second) continue;
        const std::optional<int> parentId = RowNumber(row, L"ParentId");
        const auto parent = parentId && *parentId != 0 ? newIds.find(*parentId) : newIds.end();
        const bool topLevel = parent == newIds.end() || parent->second == newId;
        SetRowValue(row, L"Id", newId);
        SetRowValue(row, L"ParentId", topLevel ? insertionParent : parent->second);
        if (!table->AddFeatureFromRow(row)) continue;
        if (firstNewId < 0) firstNewId = newId;
        if (topLevel) topLevelIds.push_back(newId);
      }
      result.imported.push_back(path);
    } catch (const std::exception&) {
      result.status = -1;
    }
    model_.Rebuild();
    if (anchorId >= 0) PlaceAfter(anchorId, insertionParent, topLevelIds);
    ReloadTree();
    OnFeatureIdentified(CString(), CString(), false);
    if (result.status < 0) break;
  }
  FillLayerList();
  FillLinetypeList();
  if (const HTREEITEM root = tree_.GetRootItem()) tree_.Expand(root, TVE_EXPAND);
  if (const Feature* first = firstNewId >= 0 ? table->FindById(firstNewId) : nullptr) {
    if (const HTREEITEM item = FindTreeItem(*first)) {
      tree_.EnsureVisible(item);
      tree_.SelectItem(item);
    }
  }
  if (firstNewId >= 0) SetModified(true);
  return result;
}

bool AcadFTEDialog::ImportHeldFeaturesAgain(const CString& path, const std::vector<CString>& held) {
  CString question;
  question.Format(L"The feature table already holds %d feature(s) of the file '%s':%sImport them again as further "
                  L"features?\r\n(No imports the others only.)",
                  static_cast<int>(held.size()), path.GetString(), PathLines(held).GetString());
  return MessageBoxW(GetSafeHwnd(), question.GetString(), kTitle, MB_YESNO) == IDYES;
}

void AcadFTEDialog::LeaveOutExistingFeatures(const FeatureTable& table, const CString& path,
                                             std::vector<FeatureTableRow>& rows) {
  const std::vector<CString> existing = ExistingFeatureNames(table, rows);
  if (existing.empty() || ImportHeldFeaturesAgain(path, existing)) return;
  std::erase_if(rows, [&table](const FeatureTableRow& row) {
    return (RowNumber(row, L"Flags").value_or(0) & FEATUREFLAG_TYPE_FOLDER) == 0 &&
           table.FindFeatureByName(GetRowValueByColumnName(row, L"Feature")) != nullptr;
  });
}

void AcadFTEDialog::PlaceAfter(int anchorId, int parentId, const std::vector<int>& ids) {
  CFeatureTreeNode* parent = model_.FindNode(parentId, 0);
  if (parent == nullptr) return;
  int previous = anchorId;
  for (int id : ids) {
    CFeatureTreeNode* node = parent->FindById(id, false);
    if (node == nullptr) continue;
    std::unique_ptr<CFeatureTreeNode> moved = parent->RemoveChild(*node);
    if (moved == nullptr) continue;
    parent->InsertChildAfter(std::move(moved), previous);
    previous = id;
  }
}

bool AcadFTEDialog::RunImportExportCommand(UINT id) {
  switch (id) {
    case kImportDictionaryCommand: OnImportDictionary(); return true;
    case kImportLayerStateCommand: OnImportLayerStateFile(); return true;
    case kImportDrawingCommand: OnImportDrawingFile(); return true;
    case kImportToolPaletteCommand: OnImportToolPalette(); return true;
    case kExportToHtmlCommand: OnExportToHtml(); return true;
    case kExportToCsvCommand: OnExportToCsv(); return true;
    case kImportSpreadsheetCommand: OnImportSpreadsheet(); return true;
    case kViewLayersStylesCommand: OnViewLayersStyles(); return true;
    default: return false;
  }
}

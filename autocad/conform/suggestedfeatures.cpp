#include "autocad/conform/suggestedfeatures.h"

#include <exception>

#include "autocad/common/commands.h"
#include "autocad/common/editorservices.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretabledb.h"
#include "qvslib/src/ftm/featuretabledbsql.h"

namespace nw::conform {

namespace {

constexpr int kKeyinPrecision = 10;
constexpr int kRowKeyinPrecision = 3;

bool IsGroup(const Feature& feature) {
  return (feature.Flags & FEATUREFLAG_TYPE_FOLDER) != 0 || feature.Symbology.iElementClass == kNoDraftClass;
}

// The row of that name (no case) under the parent; null when none.
Feature* FindChild(const FeatureTable& table, int parentId, const CString& name) {
  for (Feature* child : table.GetChildren(parentId))
    if (child->Id != 0 && child->Name.CompareNoCase(name) == 0) return child;
  return nullptr;
}

// Adds a folder row of the suggestion tree; the new row.
Feature* AddFolderRow(FeatureTable& table, int id, int parentId, const CString& name, int flags) {
  auto row = std::make_unique<Feature>();
  row->Id = id;
  row->ParentId = parentId;
  row->Flags = flags;
  row->Name = name;
  table.AddFeature(std::move(row));
  return table.FindById(id);
}

// The folder row of that name under the parent, added when missing (counted in `added`).
Feature* EnsureFolder(FeatureTable& table, int parentId, const CString& name, int& added) {
  if (Feature* found = FindChild(table, parentId, name)) return found;
  ++added;
  return AddFolderRow(table, table.GetNextId(), parentId, name, kSuggestionFolderFlags);
}

}  // namespace

std::optional<int> CountSuggestionRows() {
  CString count;
  if (!ftdb::QueryFirstValue(L"SELECT COUNT (*) FROM " + ftdb::FeatureTable(kSuggestionsTable) + L" WHERE " +
                                 ftdb::Quoted(L"Type") + L" IS NOT NULL;",
                             count))
    return std::nullopt;
  int value = 0;
  if (!ParseInt(count, &value)) return std::nullopt;
  return value;
}

int CountSuggestedFeatures() { return CountSuggestionRows().value_or(0); }

CString SuggestionUserRowName() {
  return CString(nw::plugin::Plugin().connection.userName.c_str()) + L" (" + GlobalCommands.state.userProfile.userName +
         L")";
}

CString LocationTableName(const CString& location) {
  const int dot = location.Find(L'.');
  return dot < 0 ? location : location.Left(dot);
}

CString LocationGroupName(const CString& location) {
  const int dot = location.ReverseFind(L'.');
  return dot < 0 ? location : location.Mid(dot + 1);
}

std::optional<CString> LocationOfPick(const CStringList& tableNames, const FeatureTable* table,
                                      const Feature* feature) {
  if (table == nullptr) return tableNames.IsEmpty() ? CString() : tableNames.GetHead();
  if (feature == nullptr) return table->GetName();
  if (!IsGroup(*feature)) return std::nullopt;
  CString location = feature->Name;
  int parentId = feature->ParentId;
  // Up by ParentId to the table's root row (Id 0); a missing parent ends the walk. The count
  // bounds the walk on a table whose parents form a loop.
  for (std::size_t steps = 0; steps <= table->Features().size(); ++steps) {
    const Feature* parent = table->FindById(parentId);
    if (parent == nullptr) break;
    location = parent->Name + L"." + location;
    if (parent->Id == 0) break;
    parentId = parent->ParentId;
  }
  return location;
}

void DescribeUnmatchedSymbology(Feature& feature, SymbologyRecord& record, ICommands* commands,
                                const CString& drawing) {
  feature.Commands = commands;
  feature.IsBound = 1;
  feature.SetSymbology(record);
  if (record.elm.iType == 1 || record.elm.iType == 2) {
    SetText(record.elm.cell.cCellLibNameA, drawing);
    SetText(feature.Symbology.rec.elm.cell.cCellLibNameA, drawing);
    feature.Symbology.Check(bAttachLibrary) = 1;
    feature.Symbology.Check(iSpecialBit11) = 0;
    feature.Settings.SetAttachLibrary(true);
  }
  feature.UpdateKeyins(kKeyinPrecision, false);
}

int AddSuggestion(FeatureTable& table, const SuggestionText& text, SymbologyRecord& record, ICommands* commands) {
  int added = 0;
  if (table.FindById(0) == nullptr) {
    AddFolderRow(table, 0, 0, kSuggestionsTable, kSuggestionRootFlags);
    ++added;
  }
  Feature* user = EnsureFolder(table, 0, SuggestionUserRowName(), added);
  Feature* drawing = user != nullptr ? EnsureFolder(table, user->Id, text.drawing, added) : nullptr;
  Feature* location = drawing != nullptr ? EnsureFolder(table, drawing->Id, text.location, added) : nullptr;
  if (location == nullptr || FindChild(table, location->Id, text.name) != nullptr) return added;
  const int id = table.GetNextId();
  auto suggestion = std::make_unique<Feature>();
  DescribeUnmatchedSymbology(*suggestion, record, commands, text.drawing);
  if (suggestion->Keyins.IsEmpty()) return added;
  suggestion->Id = id;
  suggestion->ParentId = location->Id;
  suggestion->Name = text.name;
  suggestion->Description = text.description;
  suggestion->UpdateElementClass(true);
  suggestion->GenerateKeyins(kRowKeyinPrecision);
  suggestion->SetDefaultDraftCommand();
  if (table.AddFeature(std::move(suggestion))) ++added;
  return added;
}

bool ExportTableWithVersion(FeatureTable* table, bool silent) {
  if (table == nullptr) return true;
  if (table->Features().empty()) return false;
  const CString name = table->GetName();
  if (!silent) {
    CString question;
    question.Format(L"Do you want to export feature table '%s' to the database?", name.GetString());
    if (MessageBoxW(nullptr, question, L"Normwright", MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  }
  FeatureTableDB history;
  history.SetTableName(name);
  CString stored = history.GetTableVersion();
  stored.Trim();
  int major = 0;
  int minor = 0;
  ProposeNextVersion(stored, major, minor);
  if (!silent && !AskFeatureTableVersion(nullptr, major, minor)) return false;
  CString versionText;
  versionText.Format(L"%d.%d", major, minor);
  try {
    if (!table->ExportToDatabase(GlobalCommands.state.userProfile.userName, versionText, true)) return false;
  } catch (const std::exception&) {
    // An export that threw is not known to have reached the database: the caller must keep
    // what it would remove after a success.
    return false;
  }
  if (!silent) {
    CString done;
    done.Format(L"\nTable '%s' exported with SUCCESS.\n", name.GetString());
    acutPrintf(L"\n%s\n", done.GetString());
  }
  return true;
}

}  // namespace nw::conform

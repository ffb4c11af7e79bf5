#include "autocad/standards/loginsync.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/commands.h"
#include "autocad/common/userprofile.h"
#include "autocad/standards/memorise.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/standardswritelock.h"
#include "autocad/standards/templatestamps.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"

namespace {

bool mayRewriteStandards() {
  const ProgramState& state = GlobalCommands.state;
  return state.loggedIn != 0 && (state.userProfile.privileges & kPrivilegeEditFeatureTables) != 0;
}

void print(const CString& text) { acutPrintf(L"%ls", text.GetString()); }

// The standards stay behind their templates: the command that logged in fails with the line, so
// a batch run sees it, while the login itself stands.
void cannotComplete() {
  print(L"Can not complete synchronization process. \r\n");
  nw::ed::commandProcessor().noteFailed(L"Can not complete synchronization process.");
}

TemplateMap readTemplateMap() {
  TemplateMap templates;
  for (const CString& table : NcadGfxGetCurrentDatasourceTableNames()) {
    FeatureTableDB history;
    std::vector<SyncHistoryEntry> entries = history.GetSyncHistory(table);
    if (!entries.empty()) templates[table] = std::move(entries);
  }
  return templates;
}

// Memorises the changed tables: once with the first table's files when all share one list,
// else table by table with their own files. False when a table was left as it was.
bool memorizeChanged(const TemplateMap& changed) {
  const auto pathsOf = [](const std::vector<SyncHistoryEntry>& entries) {
    std::vector<CString> paths;
    for (const SyncHistoryEntry& entry : entries) paths.push_back(entry.name);
    return paths;
  };
  if (NcadGfxAreAllTablesSyncToSameFiles(changed)) {
    std::vector<CString> tables;
    for (const auto& [table, entries] : changed) tables.push_back(table);
    const std::vector<CString> files = pathsOf(changed.begin()->second);
    return FTE::MemorizeLayersStyles(tables, &files);
  }
  bool everyTable = true;
  for (const auto& [table, entries] : changed) {
    const std::vector<CString> files = pathsOf(entries);
    everyTable = FTE::MemorizeLayersStyles({table}, &files) && everyTable;
  }
  return everyTable;
}

}  // namespace

std::vector<CString> NcadGfxGetCurrentDatasourceTableNames() {
  NcadGfxSetLastError(CString());
  std::vector<CString> names;
  wchar_t** tables = nullptr;
  int count = 0;
  try {
    // The catalog call answers 1 when it listed the tables.
    if (qzDBWin_describeDatabaseW(&tables, &count) != 1) return names;
    for (int i = 0; i < count; ++i) {
      const CString name(tables[i] ? tables[i] : L"");
      if (name.GetLength() >= 6 && name.Left(6).CompareNoCase(L"Table_") == 0) names.push_back(name.Mid(6));
    }
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxGetCurrentDatasourceTableNames.");
  }
  if (tables != nullptr) qzDBWin_freeStringsArrayW(tables, count);
  return names;
}

void NcadGfxVerifyCurrentDatasourceSyncData() {
  NcadGfxSetLastError(CString());
  try {
    TemplateMap templates = readTemplateMap();
    int total = 0;
    int changedCount = 0;
    std::vector<CString> notAccessible;
    for (auto table = templates.begin(); table != templates.end();) {
      bool tableChanged = false;
      for (auto entry = table->second.rbegin(); entry != table->second.rend(); ++entry) {
        ++total;
        const CString found = AcadGfxFindFile(entry->name);
        if (found.IsEmpty()) {
          notAccessible.push_back(entry->name);
        } else if (TemplateFileStamp(found) != entry->number) {
          ++changedCount;
          tableChanged = true;
        }
      }
      table = tableChanged ? std::next(table) : templates.erase(table);
    }
    if (total == 0) return;
    if (changedCount == 0 && notAccessible.empty()) {
      print(L"\r\nSynchronization OK. Linetypes/layers/styles are synchronized with their template files.\r\n");
      return;
    }
    print(L"\r\nSynhronizing linetypes/layers/styles ...\r\n");
    if (!notAccessible.empty()) {
      print(L"Following file are not accessible : \r\n");
      for (const CString& path : notAccessible) print(path + L" \r\n");
      cannotComplete();
      return;
    }
    if (!mayRewriteStandards()) {
      print(L"Template files changed, but only a user with the right to edit feature tables can synchronize the "
            L"standards. \r\n");
      return;
    }
    // One lock over every table of the run: no other session's run can interleave with it.
    StandardsWriteLock lock(GlobalCommands.state.userProfile.userName);
    if (!lock.held()) {
      print(lock.RefusalText() + L" Synchronization is left for the next login. \r\n");
      return;
    }
    // A table left as it was keeps its old template stamps, so the next login tries it again.
    if (memorizeChanged(templates))
      print(L"Synchronization completed. \r\n");
    else
      cannotComplete();
  } catch (...) {
    NcadGfxSetLastError(L"NcadGfxVerifyCurrentDatasourceSyncData.");
  }
}

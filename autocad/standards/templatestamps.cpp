#include "autocad/standards/templatestamps.h"

#include "autocad/common/commands.h"
#include "autocad/standards/standardslookups.h"
#include "autocad/standards/standardsmessages.h"
#include "kelnorlib/knmath.h"
#include "qvslib/src/base/timedate.h"
#include "qvslib/src/ftm/stylestandardtable.h"
#include "qvslib/src/ftm/symbologyrecord.h"

int TemplateFileStamp(const CString& path) { return static_cast<int>(GetFileMonthClockMs(path)); }

CString FormatSyncAction(const CString& path) {
  CString action;
  action.Format(L"Synchronize with %s, %s,(%d)", path.GetString(), GetFileTimeText(path).GetString(),
                TemplateFileStamp(path));
  return action;
}

CString SyncRecordRefusal(const CString& path) {
  const CString tooLong = TextTooLong(kStandardsTextWidth, FormatSyncAction(path), L"Synchronisation record");
  return tooLong.IsEmpty() ? CString() : L"The drawing " + path + L" cannot be memorised: " + tooLong;
}

int RecordTemplateDrawing(const CString& featureTable, const CString& path, CString& runVersion) {
  FeatureTableDB table;
  table.SetTableName(featureTable);
  if (runVersion.IsEmpty()) runVersion = NcadGfxGetNextTableVersion(table.GetTableVersion());
  const CString action = FormatSyncAction(path);
  const CString user = GlobalCommands.state.userProfile.userName;
  return table.AppendHistory(action.GetString(), user.GetString(), knMisc_getAsciiTimeW(), runVersion,
                             table.CountRows());
}

int NcadGfxAreAllTablesSyncToSameFiles(const TemplateMap& templates) {
  NcadGfxSetLastError(CString());
  try {
    if (templates.empty()) return 1;
    const std::vector<SyncHistoryEntry>& reference = templates.begin()->second;
    for (const auto& [table, entries] : templates) {
      if (entries.size() != reference.size()) return 0;
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name.CompareNoCase(reference[i].name) != 0) return 0;
    }
    return 1;
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxAreAllTablesSyncToSameFiles.");
    return 0;
  }
}

#include "autocad/conform/tablegate.h"
#include "autocad/common/commandfailure.h"

#include "autocad/common/commands.h"
#include "autocad/conform/tablenames.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/main/session.h"
#include "autocad/scan/brandinfo.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"

namespace nw::plugin {

namespace {

constexpr const wchar_t* kTitle = L"Normwright";

// The box of a gate that cannot give the tables; the command it stops could not do its work, so
// it ends as failed with the box's text (a declined question is the user's choice and does not).
void Refuse(const CString& message, UINT icon) {
  NoteCommandRefusalInBox(nullptr, message, MB_OK | icon);
}

void Warn(const wchar_t* format, const CString& dataSource) {
  CString message;
  message.Format(format, dataSource.GetString());
  Refuse(message, MB_ICONWARNING);
}

// The brand's tables the user may not open: outside the locked list of a user held to it, or,
// without Edit Feature Table, outside the allowed names of the settings. A brand never opens
// more than the Feature Table Manager would.
CString RefusedBrandTables(const BrandInfo& brand) {
  const std::uint32_t privileges = Plugin().privileges;
  const bool heldToLocked = (privileges & kPrivLockFeatureTables) && !(privileges & kPrivAllowOtherFeatureTables);
  const std::vector<CString> locked = nw::conform::SplitTableNames(CString(Plugin().profile.lockedFeatureTables.c_str()));
  const CString allowedSetting(Plugin().settings.allowedTableNames.c_str());
  const bool checkAllowed = !(privileges & kPrivEditFeatureTable) && !allowedSetting.IsEmpty();
  const std::vector<CString> allowed = nw::conform::SplitTableNames(allowedSetting);
  CString refused;
  for (const CString& table : brand.featureTables) {
    if ((heldToLocked && !nw::conform::ContainsNoCase(locked, table)) ||
        (checkAllowed && !nw::conform::ContainsNoCase(allowed, table))) {
      if (!refused.IsEmpty()) refused += L",";
      refused += table;
    }
  }
  return refused;
}

// Selects the brand's tables (kGateGo), or refuses them with a message (kGateStop).
int SelectBrandTables(nw::conform::AcadFTMSelectTables& manager, const BrandInfo& brand) {
  if (const CString refused = RefusedBrandTables(brand); !refused.IsEmpty()) {
    CString message;
    message.Format(L"The current drawing is branded with feature tables you are not allowed to open: %s",
                   refused.GetString());
    Refuse(message, MB_ICONERROR);
    return kGateStop;
  }
  CStringList tables(10);
  for (const CString& table : brand.featureTables) tables.AddTail(table);
  manager.SetSelectedTableList(tables);
  return kGateGo;
}

// The brand step: kGateGo with the brand's tables selected, kGateStop, or 0 when the drawing
// is not branded.
int SelectFromBrand(nw::conform::AcadFTMSelectTables& manager) {
  AcDbDatabase* drawing = acdbHostApplicationServices()->workingDatabase();
  if (drawing == nullptr || !IsDrawingBranded(drawing)) return 0;
  const BrandInfo brand(drawing);
  const CString connected(Plugin().connection.dataSourceName.c_str());
  if (brand.dataSourceName.CompareNoCase(connected.GetString()) == 0) return SelectBrandTables(manager, brand);
  CString question;
  question.Format(
      L"The current drawing is branded with: '%s'.\nYou are connected to: '%s'.\n\nDo you want to switch databases?",
      brand.dataSourceName.GetString(), connected.GetString());
  if (MessageBox(nullptr, question.GetString(), kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return kGateStop;
  const int switched = SwitchDataSource(brand.dataSourceName.GetString());
  if (switched == kSwitchDone) return SelectBrandTables(manager, brand);
  if (switched == kSwitchLockedDataSource)
    Warn(L"You do not have permission to connect to database '%s'.", brand.dataSourceName);
  else
    Warn(L"Failed to connect to database '%s'.", brand.dataSourceName);
  return kGateStop;
}

}  // namespace

int RunTableSelectionGate(nw::conform::AcadFTMSelectTables& manager, bool checkBrand) {
  if (checkBrand) {
    if (const int outcome = SelectFromBrand(manager); outcome != 0) return outcome;
  }
  const std::uint32_t privileges = Plugin().privileges;
  if ((privileges & kPrivLockFeatureTables) && !(privileges & kPrivAllowOtherFeatureTables)) {
    manager.SetSelectedTables(CString(Plugin().profile.lockedFeatureTables.c_str()));
    return kGateGo;
  }
  return static_cast<int>(manager.DoModal());
}

bool SelectSessionTables(std::vector<CString>& tables) {
  nw::conform::AcadFTMSelectTables manager(&GlobalCommands.state, 0);
  manager.selectTables.dataSourceName = CString(Plugin().connection.dataSourceName.c_str());
  if (RunTableSelectionGate(manager, true) != kGateGo) return false;
  tables.clear();
  const CStringList& selection = manager.selectTables.selection;
  for (POSITION at = selection.GetHeadPosition(); at != nullptr;) tables.push_back(selection.GetNext(at));
  return true;
}

}  // namespace nw::plugin

#include "autocad/branding/watermarkcommand.h"

#include <vector>

#include "autocad/branding/certify.h"
#include "autocad/branding/certprivileges.h"
#include "autocad/branding/drawingchecksums.h"
#include "autocad/branding/markeredit.h"
#include "autocad/branding/watermarkinfodlg.h"
#include "autocad/branding/watermarkplacement.h"
#include "autocad/branding/watermarkverify.h"
#include "autocad/common/acadgfxplacements.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/certhistory.h"
#include "autocad/common/commandfailure.h"
#include "autocad/main/reactors.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr wchar_t kKeywords[] = L"Add Delete Create Remove VIew Verify RCertify";
constexpr wchar_t kPrompt[] =
    L"Add marker/Delete marker/Create watermark/Remove watermark/VIew watermark/VErify watermark"
    L"/ReCertify watermark:";
constexpr std::size_t kKeywordLength = 128;
constexpr wchar_t kNotPicked[] = L"Watermark not selected.";

AcDbDatabase* WorkingDrawing() { return acdbHostApplicationServices()->workingDatabase(); }

CString RemovalQuestion(const watermarkDataContainer& record) {
  CString when;
  FormatAscTime(when, &record.timestamp);
  CString user, date, computer;
  user.Format(L"Stamped by User:%s\r\n", record.username.GetString());
  date.Format(L"Date Stamped:%s\r\n", when.GetString());
  computer.Format(L"Computer Name:%s\r\n\r\n", record.computername.GetString());
  return CString(L"You are about to remove watermark:\r\n") + user + date + computer +
         L"You will loose all information stored in watermark.\r\n" L"Watermark removal can not be undone.\r\n\r\n"
         L"Are you sure that you want to continue.\r\n";
}

// The entity of "Select watermark:" into `id`; with `firstWhenMissed` a pick that finds nothing
// gives the first watermark of the current space. RTNORM when `id` is set, RTCAN on a cancel,
// RTERROR when there is nothing to show.
int PickWatermark(AcDbDatabase* database, bool firstWhenMissed, AcDbObjectId& id) {
  ads_name picked;
  ads_point point;
  const int status = acedEntSel(L"Select watermark:", picked, point);
  if (status == RTCAN) return RTCAN;
  if (status == RTNORM) return acdbGetObjectId(id, picked) == Acad::eOk ? RTNORM : RTERROR;
  if (status != RTERROR || !firstWhenMissed) return RTERROR;
  std::vector<MarkerCell> watermarks;
  if (!AcadGfxGetWatermarkPlacements(database, database->currentSpaceId(), watermarks) || watermarks.empty())
    return RTERROR;
  id = watermarks.front().entityId;
  return RTNORM;
}

}  // namespace

void WatermarkCommand() {
  nw::plugin::RegisterEditorReactor();
  acedInitGet(RSG_NONULL, kKeywords);
  ACHAR keyword[kKeywordLength] = {};
  if (acedGetKword(kPrompt, keyword, kKeywordLength) != RTNORM) return;
  const CString chosen(keyword);
  if (chosen.CompareNoCase(L"Add") == 0) {
    AddMarkerCell();
  } else if (chosen.CompareNoCase(L"Delete") == 0) {
    DeleteMarkerCell();
  } else if (chosen.CompareNoCase(L"Create") == 0) {
    CertifyDrawing(true);
  } else if (chosen.CompareNoCase(L"Remove") == 0) {
    RemoveWatermarkInteractive();
  } else if (chosen.CompareNoCase(L"VIew") == 0) {
    ViewWatermarkInfo();
  } else if (chosen.CompareNoCase(L"VErify") == 0 || chosen.CompareNoCase(L"RCertify") == 0) {
    // A drawing without a certificate, or one that fails verification, fails the command, so a
    // script can tell.
    if (CollectWatermarkIds().empty()) return NoteCommandRefusal(L"Watermark not found.");
    if (!doVerifyWatermark(chosen.CompareNoCase(L"RCertify") == 0, true))
      nw::ed::commandProcessor().noteFailed(L"Watermark Cheksum failed.");
  }
}

void RemoveWatermarkInteractive() {
  if (!HasCertifyPrivilege(true)) return;
  AcDbDatabase* database = WorkingDrawing();
  if (database == nullptr) return;
  AcDbObjectId id;
  const int picked = PickWatermark(database, false, id);
  // The user's cancel ends the command as any cancel does.
  if (picked == RTCAN) return;
  // A pick that names no watermark removes nothing: the command says why and fails, so a script
  // does not go on as if the watermark were gone.
  if (picked != RTNORM) return NoteCommandRefusal(kNotPicked);
  // Undo recording stays off while a watermark is removed: its removal cannot be undone.
  const acadgfx::UndoRecordingOff undoOff(database);
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk || entity == nullptr)
    return NoteCommandRefusal(kNotPicked);
  KnDbWatermark* watermark = KnDbWatermark::cast(entity);
  if (watermark == nullptr) {
    entity->close();
    return NoteCommandRefusal(kNotPicked);
  }
  if (MessageBoxW(nullptr, RemovalQuestion(watermark->record()).GetString(), L"Normwright",
                  MB_YESNO | MB_ICONQUESTION) == IDYES) {
    RemoveWatermark(watermark, true);
    return;
  }
  entity->close();
}

void ViewWatermarkInfo() {
  AcDbDatabase* database = WorkingDrawing();
  if (database == nullptr) return;
  AcDbObjectId id;
  const int picked = PickWatermark(database, true, id);
  if (picked == RTCAN) return;
  // Nothing to show fails the command, so a script does not go on as if a watermark were shown.
  if (picked != RTNORM) return NoteCommandRefusal(L"Watermark not found.");
  {
    acadgfx::Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForRead) != Acad::eOk || KnDbWatermark::cast(entity.get()) == nullptr)
      return NoteCommandRefusal(kNotPicked);
  }
  auto* window = new CAcadWatermarkInfo(nullptr);
  window->shownWatermark = id;
  if (!window->ShowModeless()) delete window;
}

void CmdSubConformWmInfo() {
  try {
    std::wstring status = GetWatermarkStatusText().str();
    resbuf value{};
    value.restype = RTSTR;
    value.resval.rstring = status.data();
    if (acedSetVar(L"USERS1", &value) != RTNORM) acutPrintf(L"\n Error settings USERS1 system variable \n");
  } catch (...) {
    // USERS1 still holds the status of before, which LISP must not take for this drawing's.
    NoteCommandException(L"The watermark status");
  }
}

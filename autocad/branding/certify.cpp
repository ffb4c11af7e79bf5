#include "autocad/branding/certify.h"

#include <ctime>
#include <optional>

#include "autocad/branding/certblocknumber.h"
#include "autocad/branding/certblocktexts.h"
#include "autocad/branding/certbook.h"
#include "autocad/branding/certchangescope.h"
#include "autocad/branding/certconformance.h"
#include "autocad/branding/certprivileges.h"
#include "autocad/branding/drawingchecksums.h"
#include "autocad/branding/markercells.h"
#include "autocad/branding/positioninginsert.h"
#include "autocad/branding/watermarkplacement.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandfailure.h"
#include "autocad/main/certificationblocks.h"
#include "autocad/main/commandchecks.h"
#include "autocad/main/pluginstate.h"
#include "autocad/scan/comcommand.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/edinput.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr wchar_t kCannotImport[] = L"Can not import certification block.";

constexpr wchar_t kReplaceQuestion[] =
    L"There is no marker cell in current space.\r\n"
    L"However, you can place new watermark as replacement\r\n"
    L"of one of existing watermark(s). \r\n"
    L"If you decide to replace existing watermark \r\n"
    L"all information written in it will be lost.\r\n\r\n"
    L"Choosing Yes will replace existing watermark.\r\n"
    L"Choosing No will cause NWX to prompt you for position/size.\r\n"
    L"Choosing Cancel will not insert watermark.\r\n";

// The first certification point as a percentage, 100 without one.
double FirstCertificationPoint() {
  const auto& levels = nw::plugin::Plugin().settings.certificationLevels;
  return levels.empty() ? 100.0 : levels.front();
}

// Block names never hold these, so a name that does would change the command line it goes into.
bool IsInsertableBlockName(const CString& name) {
  if (name.IsEmpty()) return false;
  for (wchar_t c : std::wstring(name.GetString()))
    if (c < 0x20 || std::wstring_view(L"<>/\\\":;?*|,=`").find(c) != std::wstring_view::npos) return false;
  return true;
}

// Imports the user's certification block into the database under the block's own name; that
// name, or nothing (after saying so) when the block could not be imported.
std::optional<CString> ImportCertificationBlock(AcDbDatabase* database) {
  CString library, watermarkBlock, markerBlock;
  GetUserCertificationBlocks(library, watermarkBlock, markerBlock);
  if (AcadGfxImportBlockFromFile(library, watermarkBlock, database)) return watermarkBlock;
  MessageBoxW(nullptr, kCannotImport, nullptr, MB_OK);
  return std::nullopt;
}

// Numbers the imported certification block and replaces its placeholder texts; the record gets
// the block's numbered name and the replacements. False when the block could not be numbered.
bool NumberCertificationBlock(AcDbDatabase* database, const CString& block, watermarkDataContainer& record) {
  const auto numbered = NumberImportedCertificationBlock(database, block);
  if (!numbered) {
    MessageBoxW(nullptr, kCannotImport, nullptr, MB_OK);
    return false;
  }
  record.blockname = *numbered;
  ReplaceTextMap texts = BuildReplaceTextMap(record);
  ReplaceBlockCertificationTexts(database, record.blockname, texts);
  record.SetReplaceTexts(texts);
  return true;
}

// Imports and numbers the certification block; when it cannot, the command ends as failed, so a
// script does not take the drawing for certified.
bool PrepareCertificationBlock(AcDbDatabase* database, watermarkDataContainer& record) {
  const auto block = ImportCertificationBlock(database);
  if (block && NumberCertificationBlock(database, *block, record)) return true;
  nw::ed::commandProcessor().noteFailed(kCannotImport);
  return false;
}

// The user's watermark at the id, open for read; null (closed) when it is none.
KnDbWatermark* OpenExistingWatermark(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  KnDbWatermark* watermark = KnDbWatermark::cast(entity);
  if (watermark == nullptr) entity->close();
  return watermark;
}

void StampOrigin(watermarkDataContainer& record) {
  record.computername = GetComputerNameText();
  record.timestamp = static_cast<std::int64_t>(std::time(nullptr));
}

void ComputeRecordChecksums(watermarkDataContainer& record, AcDbObjectId spaceId) {
  record.checksumexcludecriteria = L"useexistingconfig";
  ComputeChecksums(record, spaceId);
  record.checksum = record.filechecksum;
  record.checksumxrefinfo = record.currentXrefInfo;
}

// The earlier watermark a certificate the user places replaces goes once the user has placed
// it, block and all, as at a replacement in place; the checksums are then taken again without it.
void RemoveReplacedWatermark(AcDbObjectId replaced, watermarkDataContainer& record) {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  KnDbWatermark* watermark = OpenExistingWatermark(replaced);
  if (database == nullptr || watermark == nullptr) return;
  CertEntityChangeScope change(database);
  RemoveWatermark(watermark, true);
  ComputeRecordChecksums(record, database->currentSpaceId());
  BuildCertificationBook(record, true);
}

// Asks the user to insert the numbered block; the insert watch turns it into the watermark, in
// place of the earlier watermark `replaced` when there is one. An insert that cannot start ends
// the command as failed.
void LetUserInsert(const watermarkDataContainer& record, AcDbObjectId replaced) {
  if (!IsInsertableBlockName(record.blockname))
    return NoteCommandRefusal(L"Certification block name can not be inserted.");
  if (const auto& watch = GetCertifyServices().watchWatermarkInsert)
    watch(record, [replaced](watermarkDataContainer placed, CString status) {
      WatermarkInsertDone(std::move(placed), std::move(status), [replaced](watermarkDataContainer& data) {
        if (!replaced.isNull()) RemoveReplacedWatermark(replaced, data);
      });
    });
  const CString line = CString(L"-insert ") + record.blockname + L" \n";
  const auto& send = GetCertifyServices().sendCommand;
  if (send ? !send(line) : !SendComCommand(line)) {
    // The watch goes with the insert that did not start, or it would take the drafter's next one.
    if (const auto& stop = GetCertifyServices().stopWatchingWatermarkInsert) stop();
    NoteCommandRefusal(L"Can not start the watermark insert.");
  }
}

void CertifyCurrentSpace(AcDbDatabase* database) {
  acadgfx::DocumentLock lock(database);
  watermarkDataContainer record;
  const auto& quickCheck = GetCertifyServices().runQuickCheck;
  if (!quickCheck || !quickCheck(record, FirstCertificationPoint() / 100.0)) return;

  bool passed = false;
  const CString summary = BuildCertificationSummary(record, passed);
  if (!passed) {
    MessageBoxW(nullptr, (summary + L"Certification process stopped.\r\n").GetString(), L"Normwright",
                MB_OK | MB_ICONWARNING);
    // A script that asked for a certificate must see that none was given.
    nw::ed::commandProcessor().noteFailed(
        L"Certification process stopped: the drawing does not meet the certification requirements.");
    return;
  }
  StampCertificationFigures(record);

  const MarkerCell cell = ChooseMarkerCell();
  if (cell.statusText.Left(5) == L"Error") return;
  const bool replacing = cell.statusText == kExistingWatermarkStatus;
  bool userPlaces = false;
  {
    CertEntityChangeScope change(database);
    if (!replacing) {
      MessageBoxW(nullptr, summary.GetString(), L"Normwright", MB_OK | MB_ICONWARNING);
    } else if (nw::plugin::Plugin().settings.watermarkPromptBeforeReplace) {
      const int answer = MessageBoxW(nullptr, (summary + L"\r\n" + kReplaceQuestion).GetString(), L"Normwright",
                                     MB_YESNOCANCEL | MB_ICONWARNING);
      if (answer == IDCANCEL) return;
      userPlaces = answer == IDNO;
    }
    if (!PrepareCertificationBlock(database, record)) return;
    TakeMarkerCell(cell);
    // The watermark replaced shows the new block from here on, so the checksums below are
    // those of the drawing without its earlier certificate block.
    if (replacing && !userPlaces) MoveWatermarkToBlock(cell.entityId, record.blockname, database);
    StampOrigin(record);
    record.layout = AcadGfxGetLayoutNameOfBlock(database, database->currentSpaceId());
    ComputeRecordChecksums(record, database->currentSpaceId());
    BuildCertificationBook(record, true);
  }
  if (!userPlaces && cell.statusText != kNoMarkerAndWatermarkStatus) {
    PlaceWatermark(record, cell.scale, cell.position, cell.rotation, replacing ? cell.entityId : AcDbObjectId(),
                   true);
  } else {
    LetUserInsert(record, replacing ? cell.entityId : AcDbObjectId());
  }
}

}  // namespace

CertifyServices& GetCertifyServices() {
  static CertifyServices services;
  return services;
}

void CertifyDrawing(bool withQuickCheck) {
  try {
    if (!CheckCertifyPrivilege(true)) return;
    if (!withQuickCheck) {
      acutPrintf(L"Watermark placement without quick check is not supported any more.\n");
      return;
    }
    if (!nw::plugin::RequireDrawing()) return;
    CertifyCurrentSpace(acdbHostApplicationServices()->workingDatabase());
  } catch (...) {
    NoteCommandException(L"Certification");
  }
}

bool CertifyDrawingSilent(AcDbDatabase* database, AcDbObjectId spaceId, const watermarkDataContainer* data) {
  try {
    // The batch that certifies asked for the privilege once before it started; one box per
    // layout would repeat it for every drawing.
    if (database == nullptr || data == nullptr || !CheckCertifyPrivilege(false)) return false;
    acadgfx::WorkingDatabaseSwitch working(database);
    const MarkerCell cell = FindMarkerCellSilent(spaceId);
    if (cell.statusText.Left(5) == L"Error") return false;
    const bool replacing = cell.statusText == kExistingWatermarkStatus;
    if (replacing) {
      KnDbWatermark* existing = OpenExistingWatermark(cell.entityId);
      if (existing == nullptr) return false;
      existing->close();
    }
    watermarkDataContainer record = *data;
    {
      CertEntityChangeScope change(database);
      // The block comes in before the marker or the earlier watermark goes, so a library that
      // cannot be read leaves either in place; it is numbered after, taking the number freed.
      const auto block = ImportCertificationBlock(database);
      if (!block) return false;
      if (replacing)
        RemoveWatermark(OpenExistingWatermark(cell.entityId), true);
      else
        TakeMarkerCell(cell);
      record.username = GetLoggedInUserName();
      record.datasource = nw::plugin::Plugin().connection.dataSourceName.c_str();
      StampOrigin(record);
      if (record.layout.IsEmpty()) record.layout = AcadGfxGetLayoutNameOfBlock(database, spaceId);
      if (!NumberCertificationBlock(database, *block, record)) return false;
      ComputeRecordChecksums(record, spaceId);
      record.checksumoldstyle.fill(0);
      BuildCertificationBook(record, true);
    }
    return PlaceWatermark(record, cell.scale, cell.position, cell.rotation, AcDbObjectId(), false, database);
  } catch (...) {
    return false;
  }
}

std::optional<WatermarkRecord> CertifyLayoutSpace(AcDbDatabase* database, AcDbObjectId spaceId,
                                                  const watermarkDataContainer& data) {
  if (!CertifyDrawingSilent(database, spaceId, &data) || LastPlacedWatermarkId().isNull()) return std::nullopt;
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, LastPlacedWatermarkId(), AcDb::kForWrite) != Acad::eOk || object == nullptr)
    return std::nullopt;
  std::optional<WatermarkRecord> placed;
  if (object->isA() == KnDbWatermark::desc()) {
    const auto* watermark = KnDbWatermark::cast(object);
    placed = WatermarkRecord{watermark->state(), watermark->record()};
  }
  object->close();
  return placed;
}

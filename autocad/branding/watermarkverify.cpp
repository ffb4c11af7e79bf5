#include "autocad/branding/watermarkverify.h"

#include <algorithm>

#include "autocad/branding/certblocktexts.h"
#include "autocad/branding/certbook.h"
#include "autocad/branding/certchangescope.h"
#include "autocad/branding/certify.h"
#include "autocad/branding/certprivileges.h"
#include "autocad/branding/drawingchecksums.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/certhistory.h"
#include "autocad/main/configvalues.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/session.h"
#include "autocad/main/subsystemwiring.h"
#include "autocad/scan/certifyquickcheck.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "qvslib/src/base/textlists.h"

namespace {

constexpr int kStateValid = 0;
constexpr int kStateInvalid = 1;
constexpr int kStateModified = 2;
constexpr int kStateConformFailed = 3;
constexpr int kMaxStatusLength = 127;

// Set for the whole of a verification; reactors fire while it changes watermarks.
bool& VerificationRunning() {
  static bool running = false;
  return running;
}

class RunningMark {
 public:
  RunningMark() { VerificationRunning() = true; }
  ~RunningMark() { VerificationRunning() = false; }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
};

// The quick check of a dynamic re-certification takes the watermark's own tables and asks
// nothing; the selection is cleared again however the check ends.
class PresetForRecord {
 public:
  explicit PresetForRecord(const watermarkDataContainer& record) {
    nw::plugin::PresetCheckSelection& preset = nw::plugin::GetPresetCheckSelection();
    preset = nw::plugin::PresetCheckSelection{};
    for (const auto& [name, version] : ParseTableVersions(record)) preset.tableNames.push_back(name);
    preset.excludeOffLayers = true;
    preset.checkXrefs = true;
    preset.active = true;
  }
  ~PresetForRecord() { nw::plugin::GetPresetCheckSelection() = nw::plugin::PresetCheckSelection{}; }
  PresetForRecord(const PresetForRecord&) = delete;
  PresetForRecord& operator=(const PresetForRecord&) = delete;
};

bool ChecksumsDiffer(const ChecksumWords& stored, const ChecksumWords& recomputed) { return stored != recomputed; }

// A watermark certified without a checksum carries five zero words. Only all-zero words count:
// words that merely add up to 0 would let an edited record re-validate a changed drawing.
bool CertifiedWithoutChecksum(const ChecksumWords& words) {
  return std::all_of(words.begin(), words.end(), [](std::uint32_t word) { return word == 0; });
}

// The watermark takes the computed checksum as its own; its state stays.
void AdoptChecksum(KnDbWatermark& watermark, const watermarkDataContainer& recomputed) {
  watermark.setProtected(false);
  watermarkDataContainer& record = watermark.record();
  record.checksum = recomputed.filechecksum;
  record.checked = recomputed.checked;
  watermark.setPosition(watermark.position());
  if (!record.certificationbook.IsEmpty()) BuildCertificationBook(record, false);
  watermark.setProtected(true);
  watermark.recordGraphicsModified(true);
}

// Re-certification rewrites the certification block's texts, which the checksums cover: the
// record takes the checksums of the drawing as it is after the rewrite, so that the watermark
// it just certified verifies.
void TakeChecksumsAfterTextRewrite(watermarkDataContainer& stored, AcDbObjectId space) {
  watermarkDataContainer rewritten = RecomputationRecordOf(stored);
  ComputeChecksums(rewritten, space);
  stored.checksum = rewritten.filechecksum;
  stored.filechecksum = rewritten.filechecksum;
  stored.checksumoldstyle = rewritten.checksumoldstyle;
  stored.checksumxrefinfo = rewritten.currentXrefInfo;
  stored.currentXrefInfo = rewritten.currentXrefInfo;
}

// False when the watermark's space no longer matches its checksum.
bool VerifyWatermark(AcDbObjectId id, bool allowDynamicRecertify, bool update) {
  KnDbWatermark* watermark = OpenWatermarkForWrite(id);
  if (watermark == nullptr) return true;
  const AcDbObjectId space = watermark->ownerId();
  watermarkDataContainer stored = watermark->record();
  watermark->close();

  watermarkDataContainer recomputed = RecomputationRecordOf(stored);
  ComputeChecksums(recomputed, space);

  bool modified = ChecksumsDiffer(stored.checksum, recomputed.filechecksum);
  bool writeBack = false;
  bool recertified = false;
  if (modified && allowDynamicRecertify && stored.watermarklocked <= 0 && stored.watermarkversion > 1 &&
      RecertifyDynamicWatermark(stored, recomputed)) {
    TakeChecksumsAfterTextRewrite(stored, space);
    if (update) {
      BuildCertificationBook(stored, true);
      writeBack = true;
    }
    recertified = true;
    modified = false;
  }
  if (update && !recertified && stored.watermarkversion > 1) {
    stored.currentXrefInfo = recomputed.currentXrefInfo;
    RecordVerifyHistory(stored, recomputed);
    writeBack = true;
  }

  watermark = OpenWatermarkForWrite(id);
  if (watermark == nullptr) return true;
  bool verified = true;
  if (writeBack && watermark->assertWriteEnabled() == Acad::eOk) watermark->record() = stored;
  if (!modified) {
    watermark->setState(kStateValid, true);
    acutPrintf(L"\nWatermark Cheksum OK.\n");
  } else if (CertifiedWithoutChecksum(watermark->record().checksum) && HasCertifyPrivilege(false)) {
    AdoptChecksum(*watermark, recomputed);
  } else {
    watermark->setState(kStateModified, true);
    acutPrintf(L"\nWatermark Cheksum failed.\n");
    verified = false;
  }
  watermark->close();
  return verified;
}

CString StateStatusText(int state) {
  switch (state) {
    case kStateModified:
      return L"[r]File modified";
    case kStateConformFailed:
      return L"[r]Conform failed";
    case kStateInvalid:
    default:
      return L"[r]Invalid watermark";
  }
}

CString OkStatusText(const watermarkDataContainer& record) {
  CString text = L"OK%TIP%By <username> on <datetime> against feature tables <featuretables>";
  CString when;
  FormatAscTime(when, &record.timestamp);
  std::vector<CString> tables;
  SplitString(record.datatable, L",", tables);
  CString joined;
  for (std::size_t i = 0; i < tables.size(); ++i) joined += (i == 0 ? CString() : CString(L", ")) + tables[i];
  text.Replace(L"<username>", record.username);
  text.Replace(L"<datetime>", when);
  text.Replace(L"<featuretables>", joined);
  if (text.GetLength() > kMaxStatusLength) text = text.Left(kMaxStatusLength);
  return text;
}

}  // namespace

bool doVerifyWatermark(bool allowDynamicRecertify, bool update) {
  if (VerificationRunning()) return true;
  RunningMark running;
  bool verified = true;
  try {
    for (AcDbObjectId id : CollectWatermarkIds()) verified = VerifyWatermark(id, allowDynamicRecertify, update) && verified;
    UpdateWatermarkSummaryInfo();
  } catch (...) {
    acutPrintf(L"Exception in doVerifyWatermark!!!\r\n");
  }
  return verified;
}

bool RecertifyDynamicWatermark(watermarkDataContainer& stored, const watermarkDataContainer& recomputed) {
  if (!CheckCertifyPrivilege(false)) {
    acutPrintf(L"Dynamic watermark : user not qualified to create/update dynamic watermark\n");
    return false;
  }
  const std::wstring connected = nw::plugin::Plugin().connection.dataSourceName;
  if (stored.datasource.CompareNoCase(connected.c_str()) != 0) {
    if (nw::plugin::SwitchDataSource(stored.datasource.str()) != nw::plugin::kSwitchDone) {
      acutPrintf(L"Dynamic watermark : can not switch to dynamic watermark data source\n");
      return false;
    }
    // The session stays on the certificate's standard, as on a branded drawing's: say so.
    nw::plugin::SayDataSourceChanged(nw::plugin::Plugin().connection.dataSourceName);
  }
  // The check fills a copy: a drawing that is not re-certified keeps its record's figures.
  watermarkDataContainer rechecked = stored;
  bool checked = false;
  {
    const PresetForRecord preset(stored);
    const nw::plugin::UnattendedScope unattended;
    const auto& quickCheck = GetCertifyServices().runQuickCheck;
    checked = quickCheck && quickCheck(rechecked, stored.certlevel);
  }
  if (!checked) {
    acutPrintf(L"Dynamic watermark : can not complete quick check.\n");
    return false;
  }
  // The level needs elements to be computed.
  if (rechecked.checked > 0)
    rechecked.conformancelevel = 1.0 - static_cast<double>(rechecked.errors) / rechecked.checked;
  // A drawing that no longer meets its certification level is not certified again: the
  // watermark stays modified instead of reading valid over a drawing below its level.
  if (!nw::plugin::ReachesCertificationLevel(rechecked.conformancelevel, rechecked.certlevel)) {
    acutPrintf(L"Dynamic watermark : drawing does not meet the certification level.\n");
    return false;
  }
  stored = rechecked;
  // A re-certification is a new certificate, taken by the newest method; the caller takes the
  // checksums again by it once the texts are rewritten.
  stored.watermarkversion = watermarkDataContainer().watermarkversion;
  // The checksums always follow the re-certified drawing, so that a valid watermark never
  // carries the words of an older state.
  stored.checksum = recomputed.filechecksum;
  stored.filechecksum = recomputed.filechecksum;
  stored.checksumoldstyle = recomputed.checksumoldstyle;
  stored.checksumxrefinfo = recomputed.currentXrefInfo;
  stored.currentXrefInfo = recomputed.currentXrefInfo;
  RefreshReplacementTexts(stored, stored.replaceTexts);
  const CertEntityChangeScope change(nullptr);
  ReplaceEntityTexts(acdbHostApplicationServices()->workingDatabase(), stored.blockname, stored.replaceTexts,
                     stored.certlevel > stored.conformancelevel);
  return true;
}

void RewriteWatermarkTexts(AcDbDatabase* database, watermarkDataContainer& record, AcDbObjectId space) {
  watermarkDataContainer before = RecomputationRecordOf(record);
  ComputeChecksums(before, space);
  const bool verified = !ChecksumsDiffer(record.checksum, before.filechecksum);
  {
    const CertEntityChangeScope change(nullptr);
    ReplaceEntityTexts(database, record.blockname, record.replaceTexts, record.certlevel > record.conformancelevel);
  }
  if (!verified) return;
  TakeChecksumsAfterTextRewrite(record, space);
  // The book is what the drawing keeps of the record.
  if (!record.certificationbook.IsEmpty()) BuildCertificationBook(record, false);
}

bool RecordVerifyHistory(watermarkDataContainer& stored, const watermarkDataContainer& recomputed) {
  stored.filechecksum = recomputed.filechecksum;
  CertHistoryRecord entry;
  entry.certlevel = stored.certlevel;
  entry.checked = stored.checked;
  entry.errors = stored.errors;
  entry.conformancelevel = stored.conformancelevel;
  entry.dictionaries = stored.datatable;
  entry.excludecriteria = recomputed.checksumexcludecriteria;
  entry.excludedelements = recomputed.checksumexcludeelements;
  entry.checksumexcludecount = recomputed.checksumexcludecount;
  entry.xrefinfowatermark = stored.checksumxrefinfo;
  entry.xrefinfofile = recomputed.currentXrefInfo;
  entry.dynlockedstatus = stored.watermarklocked;
  entry.checksum = stored.checksum;
  entry.checksumoldstyle = stored.checksumoldstyle;
  entry.filechecksum = stored.filechecksum;
  AppendHistoryEntry(stored, entry);
  return true;
}

std::map<CString, CString> ParseTableVersions(const watermarkDataContainer& record) {
  std::map<CString, CString> tables;
  std::vector<CString> items;
  SplitString(record.datatable, L",", items);
  for (const CString& item : items) {
    const int v = item.ReverseFind(L'v');
    if (v < 0) {
      CString name = item;
      tables[name.Trim()] = CString();
      continue;
    }
    CString name = item.Left(v);
    tables[name.Trim()] = item.Mid(v + 1);
  }
  return tables;
}

bool MarkWatermarksModified(AcDbDatabase* database) {
  // Every change to a drawing asks: the drawing becomes the working one, for its watermarks'
  // opening, only when it has some.
  const std::vector<AcDbObjectId> ids = CollectWatermarkIds(acadgfx::DatabaseOrWorking(database));
  if (ids.empty()) return false;
  const acadgfx::WorkingDatabaseSwitch working(database);
  bool changed = false;
  for (AcDbObjectId id : ids) {
    KnDbWatermark* watermark = OpenWatermarkForWrite(id);
    if (watermark == nullptr) continue;
    changed = changed || watermark->state() != kStateModified;
    watermark->setState(kStateModified, true);
    watermark->close();
  }
  return changed;
}

bool NoWatermarksToMark(AcDbDatabase* database) { return WatermarkIdsKnownEmpty(acadgfx::DatabaseOrWorking(database)); }

KnDbWatermark* OpenWatermarkForWrite(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForWrite) != Acad::eOk || entity == nullptr) return nullptr;
  KnDbWatermark* watermark = KnDbWatermark::cast(entity);
  if (watermark == nullptr) entity->close();
  return watermark;
}

CString GetWatermarkStatusText() {
  const std::vector<AcDbObjectId> ids = CollectWatermarkIds();
  if (ids.empty()) return L"[r]Not found";
  if (ids.size() > 1) {
    CString text;
    text.Format(L"[r]%d watermarks in file", static_cast<int>(ids.size()));
    return text;
  }
  KnDbWatermark* watermark = OpenWatermarkForWrite(ids.front());
  if (watermark == nullptr) return L"[r]Can not access watermark data";
  const watermarkDataContainer record = watermark->record();
  const int state = watermark->state();
  watermark->close();
  return state == kStateValid ? OkStatusText(record) : StateStatusText(state);
}

void UpdateWatermarkSummaryInfo() {
  const CString status = GetWatermarkStatusText();
  AcDbDatabaseSummaryInfo info;
  if (acdbGetSummaryInfo(acdbHostApplicationServices()->workingDatabase(), info) != Acad::eOk) {
    acutPrintf(L"\n Can not open summary info.  \n");
    return;
  }
  bool changed = false;
  CString existing;
  if (GetCustomSummaryValue(info, kWatermarkSummaryKey, existing) == 0) {
    if (existing.CompareNoCase(status) == 0) return;
    info.deleteCustomSummaryInfo(kWatermarkSummaryKey);
    changed = true;
  }
  if (status.Find(L"Not found") < 0) {
    info.addCustomSummaryInfo(kWatermarkSummaryKey, status);
    changed = true;
  }
  // An unchanged drawing is not marked modified.
  if (changed && acdbPutSummaryInfo(info) != Acad::eOk) acutPrintf(L"\n Can not open summary info.  \n");
}

int GetCustomSummaryValue(const AcDbDatabaseSummaryInfo& info, const CString& key, CString& value) {
  std::wstring found;
  if (info.getCustomSummaryInfo(key, found) != Acad::eOk) return 1;
  value = found.c_str();
  return 0;
}

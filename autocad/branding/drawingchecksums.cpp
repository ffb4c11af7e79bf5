/*
 * Computes the checksums that a certification record holds for the working drawing, and finds the
 * drawing's watermark entities. ComputeChecksums chooses the way by the record's version: below 2
 * WalkSpaceForChecksum files entities into one digest, from 2 on ComputeLayoutChecksum has
 * DrawingChecksumData sum CRCs of layouts, tables, blocks and xrefs into five words. That class
 * needs its calls in order: SetExclusions and NoteOtherCertificationBlocks fill the maps the walks
 * consult, ComputeDrawingChecksums walks, and calcLayoutChecksumForWatermark narrows the words to
 * one layout. The bytes fed and their order are part of the result, so a change to either makes
 * stored checksums differ.
 */
#include "autocad/branding/drawingchecksums.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "autocad/branding/dcentitydata.h"
#include "autocad/branding/dcscansettings.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/watermarkset.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/crcaccumulator.h"
#include "autocad/common/namepatterns.h"
#include "autocad/common/taggedtext.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"

namespace {

constexpr wchar_t kWalkException[] = L"Exception caught during computation of checksum.";

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

CString Upper(CString text) {
  text.MakeUpper();
  return text;
}

bool StartsWith(const CString& text, const wchar_t* prefix) { return text.Find(prefix) == 0; }
bool Contains(const CString& text, const wchar_t* part) { return text.Find(part) >= 0; }

CString ClassNameOf(const AcDbObject* object) { return Upper(CString(object->isA()->name())); }

CString RecordName(const AcDbSymbolTableRecord* record) {
  std::wstring name;
  record->getName(name);
  return CString(name.c_str());
}

// Opens for read, or for write when the object is already open for write (83).
Acad::ErrorStatus OpenEntityForWalk(AcDbEntity*& entity, AcDbObjectId id) {
  Acad::ErrorStatus status = acdbOpenAcDbEntity(entity, id, AcDb::kForRead);
  if (status == Acad::eWasOpenForWrite) status = acdbOpenAcDbEntity(entity, id, AcDb::kForWrite);
  return status;
}

Acad::ErrorStatus OpenRecordForWalk(AcDbBlockTableRecord*& record, AcDbObjectId id) {
  Acad::ErrorStatus status = acdbOpenObject(record, id, AcDb::kForRead);
  if (status == Acad::eWasOpenForWrite) status = acdbOpenObject(record, id, AcDb::kForWrite);
  return status;
}

// Shifts the value instead of copying its memory, so the bytes do not depend on the machine's byte
// order: 0x01020304 with size 4 is fed as 04 03 02 01. The size may be 8 at most.
void AppendLittleEndian(KnChecksumBuffer& buffer, std::uint64_t value, int size) {
  unsigned char bytes[8];
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  buffer.Append(bytes, size);
}

// Feeds the exact bit pattern, so two values that differ in the last bit, or 0.0 and -0.0, give
// different bytes. A value that may wobble has to be rounded by the caller.
void AppendDouble(KnChecksumBuffer& buffer, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  AppendLittleEndian(buffer, bits, 8);
}

// At most `limit` bytes of the UTF-8 text, never cutting a character.
std::string CutUtf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // The byte at the limit is the first one to be dropped; while it continues a character, the cut
  // moves back to that character's start. The bytes 61 C3 A9 with limit 2 are cut to 61, since A9
  // belongs to C3.
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// Works on its own copy and sorts by text, so the lists written to the record do not depend on the
// order of the object ids that key the layer and block maps.
CString JoinSorted(std::vector<CString> names) {
  std::sort(names.begin(), names.end());
  CString joined;
  for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? L"," : L"") + names[i];
  return joined;
}

// A file that cannot be queried gives 0, which FormatFileTime turns into the epoch's local time
// and not into an empty text.
std::int64_t FileModificationTime(const CString& path) {
  struct stat info {};
  if (::stat(nw::toUtf8(path.str()).c_str(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_mtime);
}

void FeedStrings(CrcAccumulator& accumulator, const std::vector<CString>& values) {
  for (const CString& value : values) accumulator.AddTextPair(CString(), value);
}

const nw::plugin::PluginSettings& Settings() { return nw::plugin::Plugin().settings; }

}  // namespace

// Files the model space and the given space into the filer and adds the watermarks it meets to the
// list. With a null space it visits the entities of every block that opens, but only to list
// watermarks and touch markers: nothing is filed and the count is 0.
void WalkSpaceForChecksum(AcDbObjectId blockTableId, KnDwgFiler& filer, std::vector<AcDbObjectId>& watermarks,
                          int* count, AcDbObjectId space) {
  int filed = 0;
  acadgfx::Opened<AcDbBlockTable> table;
  if (table.open(blockTableId, AcDb::kForRead) == Acad::eOk) {
    AcDbObjectId modelSpace;
    table->getAt(L"*Model_Space", modelSpace);
    for (AcDbObjectId recordId : table->nwRecordIds()) {
      acadgfx::Opened<AcDbBlockTableRecord> record;
      if (OpenRecordForWalk(record.out(), recordId) != Acad::eOk) continue;
      if (!(recordId == modelSpace || recordId == space || space.isNull())) continue;
      for (AcDbObjectId entityId : record->nwEntityIds()) {
        acadgfx::Opened<AcDbEntity> entity;
        if (acdbOpenAcDbEntity(entity.out(), entityId, AcDb::kForRead) != Acad::eOk) continue;
        try {
          const CString name = ClassNameOf(entity.get());
          // ClassNameOf gives upper case, so a prefix tested here has to be written in upper case
          // to match.
          if (StartsWith(name, L"AECC") || StartsWith(name, L"ACDBFIELD")) continue;
          if (KnDbWatermark::cast(entity.get())) {
            watermarks.push_back(entityId);
            continue;
          }
          // A marker adds nothing to the digest. It is raised to write access and flagged as
          // changed so that the host draws it again; if the upgrade fails, it is passed over.
          if (KnDbMarker::cast(entity.get())) {
            if (entity->upgradeOpen() == Acad::eOk) entity->recordGraphicsModified(true);
            continue;
          }
          if (AcDbViewport::cast(entity.get()) || AcDbProxyEntity::cast(entity.get())) continue;
          if (space.isNull()) continue;
          // Multiline text does not go through dwgOut: chosen fields are fed straight into the
          // filer's buffer. It therefore changes the digest but is not part of the count.
          if (const AcDbMText* text = AcDbMText::cast(entity.get())) {
            FeedMTextChecksum(text, filer.buffer());
            continue;
          }
          if (AcDbOle2Frame::cast(entity.get())) continue;
          entity->dwgOut(&filer);
          ++filed;
        } catch (...) {
          // The try stands inside the loop, so an entity that throws costs only itself and the
          // walk goes on with the next one.
          acutPrintf(L"\n%s\n", kWalkException);
        }
      }
    }
  }
  if (count) *count = filed;
}

std::optional<CString> GetMTextContents(const AcDbMText* text) {
  if (text == nullptr) return std::nullopt;
  try {
    return CString(text->contents().c_str());
  } catch (...) {
    return std::nullopt;
  }
}

// The order and width of the fields are fixed: the class name without its terminator, the text,
// two 4-byte numbers, then seven doubles. An exception ends the feeding quietly, and the bytes
// appended by then stay in the buffer.
void FeedMTextChecksum(const AcDbMText* text, KnChecksumBuffer& buffer) {
  try {
    buffer.Append("AcDbMText", 9);
    if (const std::optional<CString> contents = GetMTextContents(text)) {
      // One fixed encoding, so certification and verification feed the same bytes everywhere.
      const std::size_t limit = std::min<std::size_t>(static_cast<std::size_t>(contents->GetLength()), 1023);
      const std::string bytes = CutUtf8(nw::toUtf8(contents->str()), limit);
      buffer.Append(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    AppendLittleEndian(buffer, static_cast<std::uint32_t>(text->attachment()), 4);
    AppendLittleEndian(buffer, static_cast<std::uint32_t>(text->flowDirection()), 4);
    const AcGePoint3d location = text->location();
    const AcGeVector3d normal = text->normal();
    for (double value : {location.x, location.y, location.z, normal.x, normal.y, normal.z}) AppendDouble(buffer, value);
    // Rounds the angle to four decimals because AppendDouble is exact to the bit. For 0.78539816
    // the sum is 7854.4816, the floor 7854 and the value fed 0.7854, so noise in the far decimals
    // mostly leaves the bytes alike.
    AppendDouble(buffer, std::floor(text->rotation() * 10000.0 + 0.5) / 10000.0);
  } catch (...) {
  }
}

namespace {

// Searches in the upper-case name and accepts a suffix, so "*Paper_Space" and "*Paper_Space0" both
// count as layout blocks.
bool IsLayoutBlock(const AcDbBlockTableRecord* record) {
  const CString name = Upper(RecordName(record));
  return Contains(name, L"*MODEL_SPACE") || Contains(name, L"*PAPER_SPACE");
}

// Every watermark of the layout blocks, in table and drawing order: a walk over them all, spared
// where the drawing never held an object of the watermark's DXF name (most drawings hold none).
std::vector<AcDbObjectId> WalkWatermarkIds(const AcDbBlockTable& table) {
  std::vector<AcDbObjectId> ids;
  const AcRxClass* watermarkClass = KnDbWatermark::desc();
  if (watermarkClass == nullptr || !table.database()->nwHasHeldDxfName(watermarkClass->dxfName())) return ids;
  for (AcDbObjectId recordId : table.nwRecordIds()) {
    acadgfx::Opened<AcDbBlockTableRecord> record;
    if (record.open(recordId, AcDb::kForRead) != Acad::eOk || !IsLayoutBlock(record.get())) continue;
    for (AcDbObjectId entityId : record->nwEntityIds()) {
      acadgfx::Opened<AcDbEntity> entity;
      if (acdbOpenAcDbEntity(entity.out(), entityId, AcDb::kForRead) == Acad::eOk && KnDbWatermark::cast(entity.get()))
        ids.push_back(entityId);
    }
  }
  return ids;
}

// Whether the walk would meet a watermark the set keeps: not erased, and in a layout block.
bool InLayout(AcDbObjectId id) {
  acadgfx::Opened<AcDbEntity> entity;
  if (acdbOpenAcDbEntity(entity.out(), id, AcDb::kForRead) != Acad::eOk || !KnDbWatermark::cast(entity.get())) return false;
  acadgfx::Opened<AcDbBlockTableRecord> record;
  return record.open(entity->ownerId(), AcDb::kForRead) == Acad::eOk && IsLayoutBlock(record.get());
}

// Puts watermarks of the layouts in the walk's order: by their blocks' places in the table, then
// their own in their blocks.
void SortInWalkOrder(const AcDbBlockTable& table, std::vector<AcDbObjectId>& ids) {
  const std::vector<AcDbObjectId> records = table.nwRecordIds();
  const auto place = [&](AcDbObjectId id) {
    acadgfx::Opened<AcDbEntity> entity;
    if (acdbOpenAcDbEntity(entity.out(), id, AcDb::kForRead) != Acad::eOk) return std::pair<std::ptrdiff_t, std::ptrdiff_t>();
    const AcDbObjectId owner = entity->ownerId();
    acadgfx::Opened<AcDbBlockTableRecord> record;
    if (record.open(owner, AcDb::kForRead) != Acad::eOk) return std::pair<std::ptrdiff_t, std::ptrdiff_t>();
    const std::vector<AcDbObjectId> entities = record->nwEntityIds();
    return std::pair(std::find(records.begin(), records.end(), owner) - records.begin(),
                     std::find(entities.begin(), entities.end(), id) - entities.begin());
  };
  // Places are worked out once per id, since each one opens the entity and lists its whole block;
  // the sort then compares stored pairs. Block place decides before entity place, so (1, 7) comes
  // before (2, 0). An id that cannot be placed gets (0, 0), and equal places fall back to the id.
  std::vector<std::pair<std::pair<std::ptrdiff_t, std::ptrdiff_t>, AcDbObjectId>> placed;
  for (AcDbObjectId id : ids) placed.emplace_back(place(id), id);
  std::sort(placed.begin(), placed.end());
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = placed[i].second;
}

}  // namespace

std::vector<AcDbObjectId> CollectWatermarkIds() { return CollectWatermarkIds(WorkingDatabase()); }

// True means that the answer is empty without a look at the drawing, and a null database counts as
// such. False does not promise a watermark: in application context it is also given for a drawing
// known to hold none.
bool WatermarkIdsKnownEmpty(AcDbDatabase* database) {
  // From application context the lock is still taken: it ends the undo group of the changes
  // made there.
  return database == nullptr || (KeptNoWatermarkIds(*database) && !acDocManager->isApplicationContext());
}

std::vector<AcDbObjectId> CollectWatermarkIds(AcDbDatabase* database) {
  // Each change asks, so the drawing is walked once and its set kept from then on; a drawing
  // known to hold none needs not even its block table, nor, inside a command, the lock.
  if (WatermarkIdsKnownEmpty(database)) return {};
  // Known to hold none here only from application context, where the lock is taken all the same.
  const bool knownNone = KeptNoWatermarkIds(*database);
  acadgfx::DocumentLock lock(database);
  if (knownNone) return {};
  acadgfx::Opened<AcDbBlockTable> table;
  if (table.open(database->blockTableId(), AcDb::kForRead) != Acad::eOk) return {};
  std::vector<AcDbObjectId> ids;
  // The kept ids are tested on every call, because a kept watermark may since have been erased or
  // may stand outside the layouts. Sorting then gives the order a fresh walk would have, which
  // matters only from two ids on.
  for (AcDbObjectId id : KeptWatermarkIds(*database, [&] { return WalkWatermarkIds(*table.get()); }))
    if (InLayout(id)) ids.push_back(id);
  if (ids.size() > 1) SortInWalkOrder(*table.get(), ids);
  return ids;
}

// The text is compared with stored ones, so its form has to stay. Single digits are padded with a
// blank, not a zero: seven minutes past nine reads " 9: 7". It is local time, so the same file
// gives another text in another time zone. A failed conversion gives an empty text.
CString FormatFileTime(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (!localtime_r(&time, &local)) return CString();
  CString text;
  text.Format(L"%4d.%2d.%2d %2d:%2d:%2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
              local.tm_min, local.tm_sec);
  return text;
}

std::optional<CString> GetXrefPathName(const AcDbBlockTableRecord* record) {
  if (record == nullptr) return std::nullopt;
  const ACHAR* path = nullptr;
  if (record->pathName(path) != Acad::eOk || path == nullptr) return std::nullopt;
  return CString(path);
}

void ComputeChecksums(watermarkDataContainer& record, AcDbObjectId space) {
  AcDbDatabase* database = WorkingDatabase();
  std::vector<AcDbObjectId> watermarks;
  if (record.watermarkversion < 2) {
    KnDwgFiler filer;
    if (database) {
      int count = 0;
      WalkSpaceForChecksum(database->blockTableId(), filer, watermarks, &count, space);
      record.checked = count;
      // The marker text of an empty walk is hashed as its 12 bytes.
      if (filer.buffer().used() == 0) filer.buffer().Append("Empty buffer", 12);
      // The digest is five words long and is copied out while the filer still lives.
      std::copy_n(filer.GetDigest(), 5, record.filechecksum.begin());
    } else {
      record.filechecksum.fill(0);
    }
    return;
  }
  ComputeLayoutChecksum(record, space);
  // From version 2 on the digest of the older way is stored beside the layout words, in a field of
  // its own. It needs a space, because with a null one the walk files nothing.
  if (!space.isNull() && database) {
    KnDwgFiler filer;
    WalkSpaceForChecksum(database->blockTableId(), filer, watermarks, nullptr, space);
    std::copy_n(filer.GetDigest(), 5, record.checksumoldstyle.begin());
  }
}

// Carries over the stored fields that steer a recomputation: the version picks the way, the xref
// info spares reading unchanged files, the block name tells the own watermark from others, and the
// old checksum decides between the two forms of version 2. The exclusion criteria stay empty, so
// SetExclusions takes the plug-in's settings unless the caller fills them in.
watermarkDataContainer RecomputationRecordOf(const watermarkDataContainer& stored) {
  watermarkDataContainer recomputed;
  recomputed.watermarkversion = stored.watermarkversion;
  recomputed.checksumxrefinfo = stored.checksumxrefinfo;
  recomputed.blockname = stored.blockname;
  recomputed.checksum = stored.checksum;
  return recomputed;
}

// ---- layout checksum ------------------------------------------------------------------

void DrawingChecksumData::SetExclusions(const CString& layers, const CString& blocksPattern, const CString& xrefs) {
  const nw::plugin::PluginSettings& settings = Settings();
  // An empty argument falls back to the plug-in's setting. The patterns actually used are kept in
  // the object, because ComputeLayoutChecksum writes them to the record and ReadXrefChecksums
  // hands them on to the xrefs.
  layerPattern = layers.IsEmpty() ? CString(settings.checkIgnoredLevels.c_str()) : layers;
  blockPattern = blocksPattern.IsEmpty() ? CString(settings.watermarkBlockExclusions.c_str()) : blocksPattern;
  xrefPattern = xrefs.IsEmpty() ? CString(settings.watermarkXrefExclusions.c_str()) : xrefs;
  AcDbDatabase* database = WorkingDatabase();
  if (database == nullptr) return;
  if (!layerPattern.IsEmpty()) {
    acadgfx::Opened<AcDbLayerTable> table;
    if (table.open(database->layerTableId(), AcDb::kForRead) == Acad::eOk)
      for (AcDbObjectId id : table->nwRecordIds()) {
        acadgfx::Opened<AcDbLayerTableRecord> layer;
        if (layer.open(id, AcDb::kForRead) != Acad::eOk) continue;
        const CString name = RecordName(layer.get());
        if (AcadGfxMatchNamePatterns(layerPattern, name, false)) excludedLayers[id] = name;
      }
  }
  for (const CString& name : AcadGfxListBlockNames(database)) {
    const CString upper = Upper(name);
    // Names starting with "*", the watermark blocks and the layout blocks are excluded whatever
    // the pattern says. The result is keyed by record id, so that WalkSpace can also leave out
    // references to such a block, and holds the upper-case name.
    const bool excluded = StartsWith(name, L"*") || (!blockPattern.IsEmpty() && AcadGfxMatchNamePatterns(blockPattern, name, false)) ||
                          StartsWith(upper, L"KELNOR WATERMARK") || Contains(upper, L"MODEL_SPACE") ||
                          Contains(upper, L"PAPER_SPACE");
    if (!excluded) continue;
    acadgfx::Opened<AcDbBlockTableRecord> record(AcadGfxOpenBlockRecord(database, upper));
    if (record) excludedBlocks[record->objectId()] = upper;
  }
  if (!xrefPattern.IsEmpty()) {
    std::set<CString> paths;
    AcadGfxGetXrefPaths(database, paths);
    for (const CString& path : paths) {
      if (!AcadGfxMatchNamePatterns(xrefPattern, path, false)) continue;
      // ReverseFind gives -1 for a missing separator, so the larger result is the last separator
      // of either kind, and a bare file name starts at 0. "C:\refs/site.dwg" gives "site.dwg".
      const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
      excludedXrefs[path] = path.Mid(slash + 1);
    }
  }
}

void DrawingChecksumData::NoteOtherCertificationBlocks(AcDbDatabase* database, const CString& ownBlock) {
  if (database == nullptr || ownBlock.IsEmpty()) return;
  AcDbObjectId ownId;
  {
    acadgfx::Opened<AcDbBlockTableRecord> own(AcadGfxOpenBlockRecord(database, ownBlock));
    if (!own) return;
    ownId = own->objectId();
  }
  // The map's value is true for a block newer than the own one. With own handle 2F0, a block 2A1
  // is noted as false and a block 31C as true; ReadBlockCrcs picks the total to add to by this
  // flag. If the own block is unnamed or cannot be opened, nothing is noted and both totals gain
  // nothing.
  const AcDbHandle ownHandle = ownId.handle();
  for (AcDbObjectId id : CollectWatermarkIds(database)) {
    acadgfx::Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForRead) != Acad::eOk) continue;
    const KnDbWatermark* watermark = KnDbWatermark::cast(entity.get());
    if (watermark == nullptr) continue;
    const AcDbObjectId block = watermark->blockTableRecord();
    // Handles only grow in a drawing, across saves too: a larger handle than the own block's
    // was made after the certificate was taken.
    if (!block.isNull() && block != ownId) otherCertificationBlocks[block] = ownHandle < block.handle();
  }
}

bool DrawingChecksumData::IsExcludedLayer(const AcDbEntity& entity) const {
  return excludedLayers.count(entity.layerId()) > 0;
}

// Ignores case because the map holds upper-case names while the callers pass names as the drawing
// spells them.
bool DrawingChecksumData::IsExcludedBlockName(const CString& name) const {
  for (const auto& [id, excluded] : excludedBlocks)
    if (excluded.CompareNoCase(name) == 0) return true;
  return false;
}

void DrawingChecksumData::WalkSpace(AcDbObjectId recordId, CrcAccumulator& accumulator) {
  try {
    acadgfx::Opened<AcDbBlockTableRecord> record;
    if (record.open(recordId, AcDb::kForRead) != Acad::eOk) return;
    const CString name = RecordName(record.get());
    // The host gives the plain "*Paper_Space" name to whichever paper layout was active last, so
    // the block's name is no stable part of a layout. ReadLayoutCrcs feeds the layout's own name
    // instead.
    if (!Contains(name, L"Paper_Space")) accumulator.AddTextPair(L"Name", name);
    const std::vector<AcDbObjectId> entities = record->nwEntityIds();
    // The ids have been copied, so the record can be closed before the entities are opened and
    // gathered.
    record.reset();
    for (AcDbObjectId entityId : entities) {
      acadgfx::Opened<AcDbEntity> entity;
      if (OpenEntityForWalk(entity.out(), entityId) != Acad::eOk) continue;
      const CString className = ClassNameOf(entity.get());
      // Feeds only classes with the host's "ACDB" prefix, less the kinds and layers named here.
      // What is not fed raises excludedCount, which adds up over the blocks and layouts of a run;
      // an entity that cannot be opened is neither fed nor counted.
      bool fed = StartsWith(className, L"ACDB") && !StartsWith(className, L"ACDBFIELD") &&
                 !KnDbWatermark::cast(entity.get()) && !KnDbMarker::cast(entity.get()) &&
                 !AcDbViewport::cast(entity.get()) && !AcDbProxyEntity::cast(entity.get()) &&
                 !IsExcludedLayer(*entity.get());
      if (fed)
        if (const AcDbBlockReference* reference = AcDbBlockReference::cast(entity.get()))
          fed = excludedBlocks.count(reference->blockTableRecord()) == 0;
      if (fed)
        DcGatherEntityData(entity.get(), accumulator, withSubEntities);
      else
        ++excludedCount;
    }
  } catch (...) {
    // Here the try spans the whole loop: an exception ends the walk of this block, and what was
    // fed before it stays in the caller's accumulator.
    acutPrintf(L"\n%s\n", kWalkException);
  }
}

void DrawingChecksumData::ReadTableCrcs(AcDbDatabase* database) {
  // Each table gets an accumulator and a try of its own, so one that throws counts as 0 and the
  // others are still computed.
  auto crcOf = [](auto&& feed) -> std::uint32_t {
    try {
      CrcAccumulator accumulator;
      feed(accumulator);
      return accumulator.GetCrc();
    } catch (...) {
      return 0;
    }
  };
  tableCrcs[0] = crcOf([&](CrcAccumulator& accumulator) {
    std::map<CString, LayerRecord> layers;
    // The map is ordered by name, so the CRC does not depend on the order of the records in the
    // table. The same call fills layerIds, and the four readers below fill their id maps likewise.
    NcadGfxReadDwgLayers(database, layers, &layerIds);
    for (const auto& [name, layer] : layers) {
      bool excluded = false;
      for (const auto& [id, excludedName] : excludedLayers) excluded = excluded || excludedName.CompareNoCase(name) == 0;
      if (!excluded) FeedStrings(accumulator, layer.ToStrings());
    }
  });
  tableCrcs[1] = crcOf([&](CrcAccumulator& accumulator) {
    std::map<CString, LinetypeRecord> linetypes;
    NcadGfxReadDwgLinetypes(database, linetypes, &linetypeIds);
    for (const auto& [name, linetype] : linetypes)
      FeedStrings(accumulator, {linetype.name, linetype.definition, linetype.description});
  });
  tableCrcs[2] = crcOf([&](CrcAccumulator& accumulator) {
    std::map<CString, AcadTextStyleInfo> styles;
    NcadGfxReadDwgTextStyles(database, styles, &textStyleIds);
    for (const auto& [name, style] : styles) {
      std::vector<CString> values = style.ToStrings();
      // Two values are blanked so that they cannot change the CRC. They are not removed, so the
      // number of strings fed stays the same.
      if (values.size() >= 12) values[10] = values[11] = CString();
      FeedStrings(accumulator, values);
    }
  });
  tableCrcs[3] = crcOf([&](CrcAccumulator& accumulator) {
    std::map<CString, DimStyleRecord> styles;
    NcadGfxReadDwgDimStyles(database, styles, &dimStyleIds);
    for (const auto& [name, style] : styles) FeedStrings(accumulator, style.ToStrings());
  });
  tableCrcs[4] = crcOf([&](CrcAccumulator& accumulator) {
    std::map<CString, MLeaderStyleRecord> styles;
    NcadGfxReadDwgMLeaderStyles(database, styles, &mleaderStyleIds);
    for (const auto& [name, style] : styles) FeedStrings(accumulator, style.ToStrings());
  });
}

void DrawingChecksumData::ReadBlockCrcs(AcDbDatabase* database) {
  for (const CString& name : AcadGfxListBlockNames(database)) {
    if (IsExcludedBlockName(name)) continue;
    acadgfx::Opened<AcDbBlockTableRecord> record(AcadGfxOpenBlockRecord(database, name));
    if (!record) continue;
    if (record->isFromExternalReference() || record->isFromOverlayReference()) {
      // An xref block is noted with its path and kind and gets no CRC here; its content counts
      // through ReadXrefChecksums.
      xrefBlocks[name] = {name, CString(record->pathName().c_str()),
                          record->isFromOverlayReference() ? L"OVERLAY" : L"ATTACHED"};
      continue;
    }
    // Layout blocks belong to ReadLayoutCrcs and would otherwise count twice. A "|" in a name
    // marks a block that came in with an xref.
    if (Contains(name, L"Model_Space") || Contains(name, L"Paper_Space") || Contains(name, L"|")) continue;
    const AcDbObjectId recordId = record->objectId();
    record.reset();
    CrcAccumulator accumulator;
    WalkSpace(recordId, accumulator);
    blocks[name] = accumulator.GetCrc();
    // The CRC of another watermark's block stays in the block list like any other. It is also
    // added to one of two totals, from which ComputeLayoutChecksum can take it out of the sum
    // again.
    if (const auto other = otherCertificationBlocks.find(recordId); other != otherCertificationBlocks.end())
      (other->second ? laterCertificationCrc : earlierCertificationCrc) += blocks[name];
  }
}

void DrawingChecksumData::ReadLayoutCrcs(AcDbDatabase* database) {
  std::vector<AcDbObjectId> layoutIds, blockIds;
  std::vector<CString> names;
  AcadGfxGetLayoutLists(database, layoutIds, names, blockIds);
  for (std::size_t i = 0; i < names.size(); ++i) {
    CrcAccumulator accumulator;
    // The three lists run in parallel, so one index serves them all. The layout's name goes in
    // first, so a renamed layout gets another CRC although its entities are unchanged.
    accumulator.AddTextPair(L"LAYOUTNAME", names[i]);
    WalkSpace(blockIds[i], accumulator);
    layouts[names[i]] = {names[i], layoutIds[i], blockIds[i], accumulator.GetCrc()};
  }
}

void DrawingChecksumData::ReadXrefChecksums(AcDbDatabase* database, const CString& storedXrefInfo) {
  // Keyed by full path, the same key the search below uses; a stored node without a name is
  // dropped.
  std::map<CString, XrefInfo> stored;
  for (const std::wstring& node : GetTaggedValues(storedXrefInfo.str(), L"xRefNode")) {
    XrefInfo info = ParseXrefInfo(CString(node.c_str()));
    if (!info.name.IsEmpty()) stored[info.fullPath] = info;
  }
  for (auto [name, info] : AcadGfxGetXrefInfos(database)) {
    if (excludedXrefs.count(info.fullPath)) continue;
    const CString modified = FormatFileTime(FileModificationTime(info.fullPath));
    const auto known = stored.find(info.fullPath);
    // The same path with the same time text takes over the stored words, so the file need not be
    // opened. Otherwise the file is read and computed anew, which can take long for large xrefs.
    if (known != stored.end() && known->second.lastModTime.CompareNoCase(modified) == 0) {
      info.checksum = known->second.checksum;
      info.lastModTime = known->second.lastModTime;
    } else {
      Acad::ErrorStatus status = Acad::eOk;
      // Only read, so also while the xref is open in the editor: its file is checksummed then too.
      std::unique_ptr<AcDbDatabase> side =
          acadgfx::ReadSideDatabase(info.fullPath, AcDbDatabase::kForReadAndAllShare, status);
      if (!side) continue;
      // An object of its own keeps the xref's blocks and layouts apart from this drawing's.
      // Passing false for withXrefs ends the descent here: xrefs inside an xref are not followed,
      // and its fifth word stays 0.
      DrawingChecksumData xref;
      xref.withSubEntities = withSubEntities;
      xref.SetExclusions(layerPattern, blockPattern, xrefPattern);
      const ChecksumWords* xrefWords = xref.ComputeDrawingChecksums(side.get(), false, CString());
      // A drawing whose words cannot be computed is left out, as one that cannot be read.
      if (!xrefWords) continue;
      // The pointer leads into the local object, so the words are copied before that object goes
      // out of scope.
      info.checksum = *xrefWords;
      info.lastModTime = modified;
    }
    xrefChecksums[name] = info;
  }
}

// Returns a pointer to the member words, valid as long as the object lives, or null without a
// database or a granted lock. SetExclusions has to come first. Use a fresh object for each run:
// the block and layout maps and the certification totals are not emptied here.
const ChecksumWords* DrawingChecksumData::ComputeDrawingChecksums(AcDbDatabase* database, bool withXrefs,
                                                                  const CString& storedXrefInfo) {
  if (database == nullptr) return nullptr;
  acadgfx::DocumentLock lock(database);
  if (!lock.granted()) return nullptr;
  // The scan settings are shared by the whole process, so they are read anew and not taken as an
  // earlier compare left them. This also sets the compare's progress window to null, and it
  // happens again for each xref that is computed.
  ReadDcCompareConfiguration(nullptr);
  excludedCount = 0;
  ReadTableCrcs(database);
  ReadBlockCrcs(database);
  ReadLayoutCrcs(database);
  // Word 0 is the model layout, 1 the sum of the paper layouts, 2 the tables, 3 the blocks and 4
  // the words of the xrefs, or 0 without them. As these are sums, the order of visiting does not
  // matter.
  words.fill(0);
  for (const auto& [name, layout] : layouts) {
    if (name.CompareNoCase(L"Model") == 0)
      words[0] = layout.crc;
    else
      words[1] += layout.crc;
  }
  for (std::uint32_t crc : tableCrcs) words[2] += crc;
  for (const auto& [name, crc] : blocks) words[3] += crc;
  if (withXrefs) {
    ReadXrefChecksums(database, storedXrefInfo);
    for (const auto& [name, info] : xrefChecksums)
      for (std::uint32_t word : info.checksum) words[4] += word;
  }
  return &words;
}

// Takes over the words but puts one layout's CRC in place of the paper sum. With Model 5, A 7 and
// B 9 the words start 5, 16; for A the result starts 5, 7, and for Model 5, 0. The result is not
// null even before a computation: it is then all zeros, with a message.
const ChecksumWords* DrawingChecksumData::calcLayoutChecksumForWatermark(const CString& layoutName) {
  layoutResult_.fill(0);
  if (layouts.empty()) {
    acutPrintf(L"Error(calcLayoutChecksumForWatermark):file checksum is not calculated.\n");
    return &layoutResult_;
  }
  layoutResult_[0] = words[0];
  layoutResult_[2] = words[2];
  layoutResult_[3] = words[3];
  layoutResult_[4] = words[4];
  if (layoutName.CompareNoCase(L"Model") != 0) {
    const auto found = layouts.find(layoutName);
    if (found == layouts.end())
      acutPrintf(L"Error(calcLayoutChecksumForWatermark):there is no layout checksum calculated.\n");
    else
      layoutResult_[1] = found->second.crc;
  }
  return &layoutResult_;
}

CString DrawingChecksumData::GetExcludedLayersText() const {
  std::vector<CString> names;
  for (const auto& [id, name] : excludedLayers) names.push_back(name);
  return JoinSorted(names);
}

CString DrawingChecksumData::GetExcludedBlocksText() const {
  std::vector<CString> names;
  // Anonymous and layout blocks are excluded in every drawing, so the list leaves them out and
  // names the rest in upper case.
  for (const auto& [id, name] : excludedBlocks)
    if (!StartsWith(name, L"*")) names.push_back(name);
  return JoinSorted(names);
}

CString DrawingChecksumData::GetExcludedXrefsText() const {
  std::vector<CString> paths;
  for (const auto& [path, fileName] : excludedXrefs) paths.push_back(path);
  return JoinSorted(paths);
}

CString DrawingChecksumData::GetXrefInfoText() const {
  CString text;
  for (const auto& [name, info] : xrefChecksums) text += info.ToTaggedText();
  return text;
}

void ComputeLayoutChecksum(watermarkDataContainer& record, AcDbObjectId space) {
  CString layers, blockNames, xrefs;
  // The record either points to the plug-in's settings or brings its own patterns as tagged text.
  // A pattern that turns out empty is replaced by the setting in SetExclusions, so both ways then
  // agree.
  if (record.checksumexcludecriteria.CompareNoCase(L"useexistingconfig") == 0) {
    const nw::plugin::PluginSettings& settings = Settings();
    layers = settings.checkIgnoredLevels.c_str();
    blockNames = settings.watermarkBlockExclusions.c_str();
    xrefs = settings.watermarkXrefExclusions.c_str();
  } else {
    const std::wstring& criteria = record.checksumexcludecriteria.str();
    layers = GetTaggedValue(criteria, L"ChecksumExcludeLayer").c_str();
    blockNames = GetTaggedValue(criteria, L"ChecksumExcludeBlock").c_str();
    xrefs = GetTaggedValue(criteria, L"ChecksumExcludeXref").c_str();
  }
  DrawingChecksumData data;
  const bool takesInSubEntities = record.watermarkversion >= kSubEntitiesChecksumVersion;
  data.withSubEntities = takesInSubEntities;
  data.SetExclusions(layers, blockNames, xrefs);
  AcDbDatabase* database = WorkingDatabase();
  // Has to run before the computation, because ReadBlockCrcs looks up the noted blocks while it
  // sums.
  data.NoteOtherCertificationBlocks(database, record.blockname);
  data.ComputeDrawingChecksums(database, true, record.checksumxrefinfo);
  // The result of the computation is not checked: if it failed, no layouts are there and this call
  // gives zeros, so the pointer can be followed either way.
  ChecksumWords words = *data.calcLayoutChecksumForWatermark(AcadGfxGetLayoutNameOfBlock(database, space));
  // Another space's watermark is no part of this certificate, whatever it goes through (made
  // later, its texts rewritten, replaced). Version 2 certificates were taken in two ways, and
  // their records do not say which: one taken while the blocks of the other watermarks were
  // counted has the words without the later ones alone.
  ChecksumWords former = words;
  // Word 3 is a plain sum, so subtracting a CRC takes out exactly that block. With a sum of 127,
  // of which 20 is earlier and 7 later, former holds 120 and words 100. A record below the
  // sub-entity version whose stored checksum equals former in all five words gets former; any
  // other gets words.
  former[3] -= data.laterCertificationCrc;
  words[3] -= data.earlierCertificationCrc + data.laterCertificationCrc;
  record.filechecksum = !takesInSubEntities && former == record.checksum ? former : words;
  record.checksumexcludecount = data.excludedCount;
  record.currentXrefInfo = data.GetXrefInfoText();
  // Writes back the patterns actually used, so a later run from this record repeats them even if
  // the settings have changed since. The values read from the old text were copied out above,
  // before it is replaced here.
  record.checksumexcludecriteria = (MakeTaggedValue(L"ChecksumExcludeLayer", data.layerPattern.str()) +
                                    MakeTaggedValue(L"ChecksumExcludeBlock", data.blockPattern.str()) +
                                    MakeTaggedValue(L"ChecksumExcludeXref", data.xrefPattern.str()))
                                       .c_str();
  // These are the names the patterns matched in this drawing. They describe the result and are not
  // read back here, unlike the criteria.
  record.checksumexcludeelements =
      (MakeTaggedValue(L"ChecksumLayersExcluded", data.GetExcludedLayersText().str()) +
       MakeTaggedValue(L"ChecksumBlocksExcluded", data.GetExcludedBlocksText().str()) +
       MakeTaggedValue(L"ChecksumXrefsExcluded", data.GetExcludedXrefsText().str()))
          .c_str();
}

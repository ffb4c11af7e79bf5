/*
 * Fills one drawing's record for the compare. GatherDrawing stores the path first, because
 * OpenDatabase reads it from fileName, then collects the layouts and, step by step, tables,
 * blocks, unit settings and system variables. A missing database or layout list ends the
 * gathering, while a step that reports failure only leaves a warning. RescanBlocks repeats the
 * block part alone and relies on the file name an earlier gathering stored.
 */
#include "autocad/compare/dcdrawingdata.h"

#include <functional>
#include <vector>

#include "autocad/branding/dclasterror.h"
#include "autocad/branding/dcscansettings.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/standards/dwgreaders.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"

namespace {

CString FileMessage(const wchar_t* what, const CString& path) {
  return CString(L"Can not get ") + what + L" for file " + path + L".";
}

}  // namespace

bool DcXrefInfo::IsEqual(const DcXrefInfo& other) const {
  return path.CompareNoCase(other.path) == 0 && kind.CompareNoCase(other.kind) == 0 && status == other.status;
}

void DcDrawingData::Clear() {
  layers.clear();
  unusedLayers.clear();
  linetypes.clear();
  textStyles.clear();
  dimStyles.clear();
  mleaderStyles.clear();
  blocks.clear();
  xrefs.clear();
  layouts.clear();
  sysVars.clear();
}

// Prefers the open document, so the compare sees its state in memory, unsaved edits included.
// Otherwise the file is read into `side`, which then owns the database: the caller must keep
// `side` alive as long as it uses the returned pointer.
AcDbDatabase* DcDrawingData::OpenDatabase(std::unique_ptr<AcDbDatabase>& side) {
  if (AcApDocument* document = AcadGfxGetDocument(fileName)) return document->database();
  // The arguments ask for no default drawing, which readDwgFile requires of the database it fills,
  // and for no tie to a document.
  side = std::make_unique<AcDbDatabase>(false, true);
  const Acad::ErrorStatus status = side->readDwgFile(fileName.GetString(), AcDbDatabase::kForReadAndReadShare);
  if (status != Acad::eOk) {
    DcSetLastError(static_cast<std::int32_t>(status), L"");
    side.reset();
    return nullptr;
  }
  return side.get();
}

bool DcDrawingData::GatherDrawing(const CString& path) {
  try {
    Clear();
    fileName = path;
    DcClearLastError();
    // Declared before the working-database switch below, so it is destroyed after it: the switch
    // has ended before a side database is deleted.
    std::unique_ptr<AcDbDatabase> side;
    AcDbDatabase* database = OpenDatabase(side);
    if (database == nullptr) return false;
    const std::vector<LayoutInfo> layoutInfos = AcadGfxGetLayoutInfos(database);
    if (layoutInfos.empty()) {
      DcSetLastError(1, FileMessage(L"layout data", path));
      return false;
    }
    const acadgfx::WorkingDatabaseSwitch working(database);
    for (const LayoutInfo& info : layoutInfos) {
      DcLayoutData layout;
      layout.GatherLayout(database, info.name, info.layoutId, info.blockId);
      layouts[info.name] = std::move(layout);
    }
    // Layers and their unused check form one step, joined by && because the check picks its
    // candidates from the layer map just read.
    const std::pair<const wchar_t*, std::function<bool()>> steps[] = {
        {L"layer data", [&] { return NcadGfxReadDwgLayers(database, layers, nullptr) != 0 && GatherUnusedLayers(database); }},
        {L"linetype data", [&] { return NcadGfxReadDwgLinetypes(database, linetypes, nullptr) != 0; }},
        {L"text style data", [&] { return NcadGfxReadDwgTextStyles(database, textStyles, nullptr) != 0; }},
        {L"dim style data", [&] { return NcadGfxReadDwgDimStyles(database, dimStyles, nullptr) != 0; }},
        {L"mleader style data", [&] { return NcadGfxReadDwgMLeaderStyles(database, mleaderStyles, nullptr) != 0; }},
        {L"block data", [&] { return GatherBlocks(database, GetDcScanSettings().CalcBlockCrc); }},
        {L"basic data", [&] { return GatherBasicData(database); }},
        {L"system variables", [&] { return GatherSysVars(database); }},
    };
    // If the dim styles of a.dwg cannot be read, the warning is "Can not get dim style data for
    // file a.dwg." and the mleader styles are tried next.
    for (const auto& [what, step] : steps)
      if (!step()) DcSetLastError(2, FileMessage(what, path));
    return true;
  } catch (...) {
    return false;
  }
}

// Works by elimination: candidates go in first, then the current layer and the layer of each
// entity that opens are taken out. Without a candidate the walk over the entities is spared. The
// set is not emptied here; GatherDrawing does that through Clear.
bool DcDrawingData::GatherUnusedLayers(AcDbDatabase* database) {
  // Programs add the layer of dimension definition points as they save a drawing; unused, it
  // holds nothing of the drawing. Every other layer is the drawing's own, used or not.
  for (const auto& [name, layer] : layers)
    if (name.CompareNoCase(L"Defpoints") == 0) unusedLayers.insert(name);
  if (unusedLayers.empty()) return true;
  AcDbLayerTableRecord* current = nullptr;
  if (acdbOpenObject(current, database->clayer(), AcDb::kForRead) == Acad::eOk) {
    unusedLayers.erase(current->name().c_str());
    current->close();
  }
  AcDbBlockTable* table = nullptr;
  if (database->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  // Model and paper space are block table records too, so this walk also reaches the entities
  // drawn in layouts.
  const std::vector<AcDbObjectId> blocks = table->nwRecordIds();
  table->close();
  for (const AcDbObjectId blockId : blocks) {
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AcDbObjectId> entities = block->nwEntityIds();
    block->close();
    for (const AcDbObjectId id : entities) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      unusedLayers.erase(entity->layer().c_str());
      entity->close();
    }
  }
  return true;
}

bool DcDrawingData::RescanBlocks() {
  try {
    std::unique_ptr<AcDbDatabase> side;
    AcDbDatabase* database = OpenDatabase(side);
    if (database == nullptr) return false;
    const acadgfx::WorkingDatabaseSwitch working(database);
    GatherBlocks(database, true);
    return true;
  } catch (...) {
    return false;
  }
}

// Two passes: the names are collected and the table closed, then GatherBlock opens each record by
// name. blockCrcComputed must be set before the second pass, since GatherBlock reads it to decide
// on checksums.
bool DcDrawingData::GatherBlocks(AcDbDatabase* database, bool withCrc) {
  blocks.clear();
  xrefs.clear();
  blockCrcComputed = withCrc;
  AcDbBlockTable* table = nullptr;
  if (database == nullptr || database->getBlockTable(table, AcDb::kForRead) != Acad::eOk || table == nullptr) return false;
  std::vector<CString> names;
  try {
    for (auto walk = table->newIterator(); walk && !walk->done(); walk->step()) {
      AcDbObjectId id;
      if (walk->getRecordId(id) != Acad::eOk) continue;
      AcDbBlockTableRecord* record = nullptr;
      if (acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk || record == nullptr) continue;
      const ACHAR* name = nullptr;
      const CString blockName = record->getName(name) == Acad::eOk && name ? CString(name) : CString();
      record->close();
      // A leading asterisk marks layout blocks such as *Model_Space and anonymous ones such as
      // *U3; layout contents are gathered separately by GatherLayout.
      if (blockName.CompareNoCase(L"Model") == 0 || blockName.Left(1) == L"*") continue;
      names.push_back(blockName);
    }
  } catch (...) {
    // A table whose records cannot be walked has no blocks.
  }
  table->close();
  for (const CString& name : names) GatherBlock(database, name);
  return true;
}

// A reference goes to xrefs only and a plain block to blocks only, which is why isXref is stored
// as false. The kind follows the overlay flag alone, so a record with both flags set is "OVERLAY".
bool DcDrawingData::GatherBlock(AcDbDatabase* database, const CString& name) {
  AcDbBlockTableRecord* record = AcadGfxOpenBlockRecord(database, name);
  if (record == nullptr) return false;
  if (record->isFromExternalReference() || record->isFromOverlayReference()) {
    DcXrefInfo xref;
    xref.name = name;
    xref.kind = record->isFromOverlayReference() ? L"OVERLAY" : L"ATTACHED";
    xref.path = record->pathName().c_str();
    xref.status = static_cast<std::int32_t>(record->xrefStatus());
    xrefs[name] = xref;
  } else {
    blocks[name] = {name, blockCrcComputed ? DcCalcBlockCrc(record) : 0u, false};
  }
  record->close();
  return true;
}

bool DcDrawingData::GatherBasicData(AcDbDatabase* database) {
  if (database == nullptr) return false;
  const auto header = [&](const wchar_t* name, long long fallback) {
    return static_cast<std::int32_t>(database->nwHeaderInt(name, fallback));
  };
  measurement = database->measurement() ? 1 : 0;
  linearUnits = header(L"LUNITS", 2);
  linearPrecision = database->luprec();
  angularUnits = header(L"AUNITS", 0);
  angularPrecision = header(L"AUPREC", 0);
  // Reduced to 0 or 1, so different nonzero values compare as the same direction.
  angleDirection = header(L"ANGDIR", 0) != 0 ? 1 : 0;
  unitMode = header(L"UNITMODE", 0);
  return true;
}

bool DcDrawingData::GatherSysVars(AcDbDatabase* database) {
  sysVars.clear();
  // Keyed by name, so a variable configured twice is stored once.
  for (const CString& name : GetDcCompareOptions().calcSysVars)
    sysVars[name] = {name, AcadGfxGetSysVarText(database, name)};
  return true;
}

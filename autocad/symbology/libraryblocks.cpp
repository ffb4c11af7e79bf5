/*
 * Brings one block definition from a library drawing into the working drawing and marks the result
 * with its origin. CopyFeatureBlock resolves the library path, compares checksums when the drawing
 * already has the name, asks if needed, then hands the work to CopyDefinition and Stamp. The
 * library is open as a side database for a limited scope only, and its object ids mean nothing
 * once that database is gone, so the record is looked up afresh after each opening. Objects are
 * held in short scopes so that one is closed before a later step opens it again.
 */
#include "autocad/symbology/libraryblocks.h"

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/blocklibrarypath.h"
#include "autocad/symbology/blockchecksum.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbclone.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edprint.h"
#include "platform/ui/msgbox.h"
#include "platform/win/pathresolve.h"

namespace {

using Digest = BlockChecksum;

// The stem drops the folder and the last extension only: lib\VALVE.dwg gives VALVE, and
// lib\A.1.dwg gives A.1.
CString FileTitle(const CString& path) { return nw::wideFromPath(nw::pathFromWide(path.GetString()).stem()).c_str(); }

// The id starts null and stays so when the block table cannot be opened, so callers test isNull()
// instead of a status.
AcDbObjectId BlockId(AcDbDatabase& database, const CString& name) {
  acadgfx::Opened<AcDbBlockTable> table;
  AcDbObjectId id;
  if (database.getBlockTable(table.out(), AcDb::kForRead) == Acad::eOk) table->getAt(name, id);
  return id;
}

// The library's record: its model space in the whole-drawing case, else the named block.
AcDbObjectId LibraryRecord(AcDbDatabase& library, const CString& blockName, bool wholeDrawing) {
  return wholeDrawing ? library.modelSpaceId() : BlockId(library, blockName);
}

// Gives the copied entities the draw order the source block had.
void CopyDrawOrder(AcDbObjectId sourceBlock, AcDbObjectId copiedBlock, const AcDbIdMapping& map) {
  acadgfx::Opened<AcDbBlockTableRecord> source;
  if (source.open(sourceBlock, AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectId sourceTableId;
  // Passing false looks for an existing table without creating one. A source block that has none
  // ends the work here, and the order of the copy is left alone.
  if (source->getSortentsTable(sourceTableId, false) != Acad::eOk || sourceTableId.isNull()) return;
  std::vector<AcDbObjectId> order;
  {
    acadgfx::Opened<AcDbSortentsTable> table;
    if (table.open(sourceTableId, AcDb::kForRead) != Acad::eOk || table->getFullDrawOrder(order) != Acad::eOk) return;
  }
  std::vector<AcDbObjectId> copied;
  // The source ids are translated one by one in draw order. Ids the map does not know or did not
  // clone are dropped: with the order A, B, C and B not cloned, the list holds the copies of A and
  // C.
  for (AcDbObjectId id : order) {
    AcDbIdPair pair(id, AcDbObjectId::kNull, false);
    if (map.compute(pair) && pair.isCloned()) copied.push_back(pair.value());
  }
  acadgfx::Opened<AcDbBlockTableRecord> target;
  AcDbObjectId targetTableId;
  if (target.open(copiedBlock, AcDb::kForWrite) != Acad::eOk ||
      target->getSortentsTable(targetTableId, true) != Acad::eOk)
    return;
  target.reset();
  // Moving the whole list to the top keeps its inner order, so the copied entities end up in the
  // sequence of the source.
  acadgfx::Opened<AcDbSortentsTable> table;
  if (table.open(targetTableId, AcDb::kForWrite) == Acad::eOk) table->moveToTop(copied);
}

// The checksum of a block definition of the database; none when it cannot be opened.
std::optional<Digest> RecordDigest(AcDbDatabase& database, AcDbObjectId recordId) {
  acadgfx::Opened<AcDbBlockTableRecord> record;
  // An empty result is unequal to every real checksum, so a nested block that can be opened on one
  // side only counts as differing.
  if (record.open(recordId, AcDb::kForRead) != Acad::eOk) return std::nullopt;
  return ComputeBlockChecksum(record.get(), &database);
}

// The named blocks the definition inserts, at any depth, that the working drawing defines
// otherwise. A copy keeps the drawing's own nested blocks, so a replaced block is the library's
// (whose checksum covers its nested blocks) only when these are replaced with it. Anonymous and
// external-reference blocks are left out.
std::vector<AcDbObjectId> DifferingNestedBlocks(AcDbDatabase& source, AcDbObjectId record, AcDbDatabase& working) {
  std::vector<AcDbObjectId> differing;
  std::vector<AcDbObjectId> walk{record};
  // Starts with the record itself, and each nested id is added once, so a block inserted many
  // times is examined once and the walk comes to an end.
  std::vector<AcDbObjectId> seen{record};
  while (!walk.empty()) {
    const AcDbObjectId blockId = walk.back();
    walk.pop_back();
    std::vector<AcDbObjectId> entities;
    {
      acadgfx::Opened<AcDbBlockTableRecord> block;
      if (block.open(blockId, AcDb::kForRead) != Acad::eOk) continue;
      // The ids are copied out so that the block is closed again before its entities are opened
      // and checksums are taken.
      entities = block->nwEntityIds();
    }
    for (AcDbObjectId entityId : entities) {
      AcDbObjectId nestedId;
      CString name;
      {
        acadgfx::Opened<AcDbBlockReference> reference;
        // Opening as a block reference fails for other kinds of entity, which is how they are
        // passed over.
        if (reference.open(entityId, AcDb::kForRead) != Acad::eOk) continue;
        nestedId = reference->blockTableRecord();
        acadgfx::Opened<AcDbBlockTableRecord> nested;
        if (std::find(seen.begin(), seen.end(), nestedId) != seen.end() ||
            nested.open(nestedId, AcDb::kForRead) != Acad::eOk || nested->isAnonymous() ||
            nested->isFromExternalReference() || nested->isLayout())
          continue;
        name = CString(nested->name());
      }
      // Marked and queued before the comparison and whatever its outcome: a block the drawing
      // lacks may itself insert one that the drawing defines differently.
      seen.push_back(nestedId);
      walk.push_back(nestedId);
      const AcDbObjectId own = BlockId(working, name);
      // A block missing from the drawing is not listed, because cloning brings it along as a
      // dependency. Only a name that is already taken needs replacing explicitly.
      if (!own.isNull() && RecordDigest(source, nestedId) != RecordDigest(working, own)) differing.push_back(nestedId);
    }
  }
  return differing;
}

// Copies the definition into the working drawing under blockName; its id, or null. A replacing
// copy replaces the nested blocks the drawing defines otherwise too.
AcDbObjectId CopyDefinition(AcDbDatabase& library, const CString& blockName, bool wholeDrawing, AcDbDatabase& working,
                            AcDb::DuplicateRecordCloning drc) {
  // Declared outside the whole-drawing branch because source may point to it until the cloning
  // call; a database local to the branch would be gone by then.
  AcDbDatabase holder(true, true);
  AcDbDatabase* source = &library;
  AcDbObjectId record = LibraryRecord(library, blockName, wholeDrawing);
  if (wholeDrawing) {
    // The library's model space becomes a block of a drawing of its own, which is then copied.
    if (holder.insert(record, blockName, &library) != Acad::eOk) return AcDbObjectId::kNull;
    // insert has put the id of the new block into record in place of the model space id, so record
    // now belongs to holder and must be used with it, not with library.
    source = &holder;
  }
  if (record.isNull()) return AcDbObjectId::kNull;
  AcDbIdMapping map;
  AcDbObjectIdArray ids;
  // The nested blocks first: one met as a dependency of the block would keep the drawing's.
  if (drc == AcDb::kDrcReplace)
    for (AcDbObjectId nested : DifferingNestedBlocks(*source, record, working)) ids.append(nested);
  ids.append(record);
  // The ids must all belong to the source database. drc settles name clashes: kDrcReplace
  // overwrites the drawing's record, kDrcIgnore keeps it.
  if (source->wblockCloneObjects(ids, working.blockTableId(), map, drc) != Acad::eOk) return AcDbObjectId::kNull;
  // compute finds the pair by its key and fills in the value, the id in the working drawing that
  // stands for record.
  AcDbIdPair pair(record, AcDbObjectId::kNull, false);
  if (!map.compute(pair) || pair.value().isNull()) return AcDbObjectId::kNull;
  if (!wholeDrawing) CopyDrawOrder(record, pair.value(), map);
  acadgfx::Opened<AcDbBlockTableRecord> copied;
  // Block names are looked up without case, but this comparison is exact: asking for valve when
  // the library holds VALVE renames the copy to valve.
  if (copied.open(pair.value(), AcDb::kForWrite) == Acad::eOk && copied->name() != std::wstring(blockName))
    copied->setName(blockName);
  return pair.value();
}

// Extended data "Normwright" / library path / block name on the block record.
void Stamp(AcDbDatabase& working, AcDbObjectId blockId, const CString& path, const CString& blockName) {
  {
    acadgfx::Opened<AcDbRegAppTable> apps;
    if (working.getRegAppTable(apps.out(), AcDb::kForWrite) != Acad::eOk) return;
    // Extended data can be attached only under a registered application name, so this has to come
    // before setXData.
    if (!apps->has(L"Normwright")) {
      auto* app = new AcDbRegAppTableRecord();
      app->setName(L"Normwright");
      // Once added, the record belongs to the table and is just closed; one that was not added
      // still belongs to this function and is deleted.
      if (apps->add(app) == Acad::eOk)
        app->close();
      else
        delete app;
    }
  }
  const auto text = [](int code, const CString& value) {
    resbuf* node = acutNewRb(code);
    // One element more than the length, for the terminating null that wcscpy writes.
    node->resval.rstring = new ACHAR[static_cast<std::size_t>(value.GetLength()) + 1];
    std::wcscpy(node->resval.rstring, value);
    return node;
  };
  // Code 1001 opens the application's section. The two 1000 strings after it are told apart by
  // position alone, so their order must stay.
  nw::ResbufList chain(text(1001, L"Normwright"));
  chain->rbnext = text(1000, path);
  chain->rbnext->rbnext = text(1000, blockName);
  acadgfx::Opened<AcDbBlockTableRecord> block;
  // setXData replaces the data under this application name and leaves that of others, so a
  // repeated copy overwrites the earlier stamp.
  if (block.open(blockId, AcDb::kForWrite) == Acad::eOk) block->setXData(chain.get());
}

int Ask(const CString& text, UINT type) { return MessageBoxW(nullptr, text, L"Normwright", type); }

}  // namespace

bool& AskBeforeReplacingLibraryBlocks() {
  // Nothing in these functions sets the flag back: a value assigned through the reference holds
  // until the next assignment.
  static bool ask = true;
  return ask;
}

FeatureBlockDefinition CopyFeatureBlock(const CString& library, const CString& blockName) {
  // An exception anywhere below becomes kFailed, even one thrown after the definition was copied,
  // so kFailed does not prove the drawing unchanged.
  try {
    CString path;
    if (!ResolveBlockLibraryPath(library, path)) return FeatureBlockDefinition::kFailed;
    AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
    if (!working) return FeatureBlockDefinition::kFailed;
    const CString workingFile = AcadGfxGetWorkingDatabaseFileName();
    // A drawing without a file name cannot be the library, so it skips the comparison.
    if (!workingFile.IsEmpty() &&
        nw::pathFromWide(workingFile.GetString()) == nw::pathFromWide(path.GetString())) {
      const CString warning = L"You are drafting within current block library file !!!";
      // A message box would hold up an unattended run, so there the warning goes to the command
      // line.
      if (IsUnattendedSymbologyRun())
        acutPrintf(L"\n%s", warning);
      else
        Ask(warning, MB_OK | MB_ICONWARNING);
      return FeatureBlockDefinition::kLibrarys;
    }
    // With the library VALVE.dwg, asking for valve takes the model space; a definition named VALVE
    // inside that library is not looked up.
    const bool wholeDrawing = FileTitle(path).CompareNoCase(blockName) == 0;
    const AcDbObjectId existing = BlockId(*working, blockName);
    Acad::ErrorStatus status = Acad::eOk;
    if (!existing.isNull()) {
      const std::optional<Digest> current = RecordDigest(*working, existing);
      {
        // This opening serves the comparison only. Its scope ends before the question, so the
        // library is not kept open while the box waits, and the file can be opened again for the
        // copy.
        const auto libraryDb = acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndWriteNoShare, status);
        // The drawing has a definition to fall back on, so an unreadable library leaves it in
        // place. After the decision to replace, the same failure is kFailed.
        if (!libraryDb) return FeatureBlockDefinition::kUncompared;
        const AcDbObjectId record = LibraryRecord(*libraryDb, blockName, wholeDrawing);
        if (record.isNull()) return FeatureBlockDefinition::kUncompared;
        if (RecordDigest(*libraryDb, record) == current) return FeatureBlockDefinition::kLibrarys;
      }
      if (AskBeforeReplacingLibraryBlocks()) {
        CString question;
        question.Format(
            L"The block named %s is already defined in the current drawing but "
            L"is different from the "
            L"feature chosen.  Overwrite the current block definition?",
            blockName);
        if (Ask(question, MB_YESNO) != IDYES) return FeatureBlockDefinition::kDeclined;
      }
      const auto libraryDb = acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndWriteNoShare, status);
      if (!libraryDb) return FeatureBlockDefinition::kFailed;
      const AcDbObjectId copied = CopyDefinition(*libraryDb, blockName, wholeDrawing, *working, AcDb::kDrcReplace);
      if (copied.isNull()) return FeatureBlockDefinition::kFailed;
      Stamp(*working, copied, path, blockName);
      // References already in the drawing need regenerating to show the new definition. The first
      // copy below goes without this, since no block of that name existed.
      acedCommandS(RTSTR, L"regenall", RTNONE);
      return FeatureBlockDefinition::kLibrarys;
    }
    const auto libraryDb = acadgfx::ReadSideDatabase(path, AcDbDatabase::kForReadAndReadShare, status);
    if (!libraryDb) return FeatureBlockDefinition::kFailed;
    // The block's own name is free here, so kDrcIgnore matters for nested blocks only: those the
    // drawing already defines are kept.
    const AcDbObjectId copied = CopyDefinition(*libraryDb, blockName, wholeDrawing, *working, AcDb::kDrcIgnore);
    if (copied.isNull()) return FeatureBlockDefinition::kFailed;
    Stamp(*working, copied, path, blockName);
    return FeatureBlockDefinition::kLibrarys;
  } catch (...) {
    return FeatureBlockDefinition::kFailed;
  }
}

bool InsertFeatureBlock(const CString& library, const CString& blockName) {
  const FeatureBlockDefinition copied = CopyFeatureBlock(library, blockName);
  // kDeclined gives false although the drawing still has its old definition, because that one is
  // known to differ from the library's.
  return copied == FeatureBlockDefinition::kLibrarys || copied == FeatureBlockDefinition::kUncompared;
}

CString FeatureBlockLoadFailure(const CString& library, const CString& blockName) {
  CString text;
  text.Format(L"Can not load %s block from %s library.", blockName.GetString(), library.GetString());
  return text;
}

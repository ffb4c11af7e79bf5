/*
 * Creates, deletes, switches and looks up a drawing's layouts, each a layout object in the layout
 * dictionary paired with a block record that holds its entities. The methods keep no state of
 * their own: each takes a fresh list from layoutsOf and works on the ids in it. The current paper
 * layout is marked by its block's name, so switching renames blocks, while the header's $TILEMODE
 * chooses between model and paper.
 */
#include "platform/cad/dblayoutmanager.h"

#include <memory>
#include <vector>

#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"

namespace {

// The result can still be null when there is no working database, so callers test it or pass it to
// layoutsOf, which accepts null.
AcDbDatabase* orWorking(AcDbDatabase* database) {
  return database ? database : acdbHostApplicationServices()->workingDatabase();
}

// A copied name and ids, so no object stays open while a caller renames or erases what they refer
// to.
struct LayoutEntry {
  std::wstring name;
  AcDbObjectId layoutId;
  AcDbObjectId blockId;
};

// The dictionary is closed before the layouts are opened one by one. A missing database or an
// unopenable dictionary gives an empty list, and a layout that won't open is left out.
std::vector<LayoutEntry> layoutsOf(AcDbDatabase* database) {
  std::vector<LayoutEntry> layouts;
  AcDbDictionary* dictionary = nullptr;
  if (!database || acdbOpenObject(dictionary, database->layoutDictionaryId(), AcDb::kForRead) != Acad::eOk) return layouts;
  const auto entries = dictionary->nwEntries();
  dictionary->close();
  for (const auto& entry : entries) {
    AcDbLayout* layout = nullptr;
    if (acdbOpenObject(layout, entry.id, AcDb::kForRead) != Acad::eOk) continue;
    layouts.push_back({layout->getLayoutName(), entry.id, layout->getBlockTableRecordId()});
    layout->close();
  }
  return layouts;
}

// Ignores case. The pointer returned points into the caller's vector, so that vector must outlive
// it; name must not be null.
const LayoutEntry* findByName(const std::vector<LayoutEntry>& layouts, const ACHAR* name) {
  for (const LayoutEntry& layout : layouts)
    if (nw::cad::sameName(layout.name, name)) return &layout;
  return nullptr;
}

bool isModel(const LayoutEntry& layout) { return nw::cad::sameName(layout.name, L"Model"); }

// Empty text stands for a block that could not be opened; makePaperBlockCurrent relies on this to
// stop before renaming anything.
std::wstring blockName(AcDbObjectId blockId) {
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return {};
  std::wstring name = block->name();
  block->close();
  return name;
}

Acad::ErrorStatus renameBlock(AcDbObjectId blockId, const std::wstring& name) {
  AcDbBlockTableRecord* block = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(block, blockId, AcDb::kForWrite); s != Acad::eOk) return s;
  const Acad::ErrorStatus status = block->setName(name.c_str());
  block->close();
  return status;
}

// The current paper layout's record takes the name "*Paper_Space"; the one that had it takes
// the other's name.
Acad::ErrorStatus makePaperBlockCurrent(AcDbDatabase* database, AcDbObjectId blockId) {
  const AcDbObjectId current = database->paperSpaceId();
  if (current == blockId) return Acad::eOk;
  const std::wstring otherName = blockName(blockId);
  if (otherName.empty()) return Acad::eInvalidInput;
  // The swap goes through a temporary name so that the two records never need the same name at
  // once. With "*Paper_Space0" wanted, the current block becomes "*Paper_Space~", the wanted one
  // "*Paper_Space", and the old one then takes "*Paper_Space0".
  if (!current.isNull()) {
    if (Acad::ErrorStatus s = renameBlock(current, std::wstring(ACDB_PAPER_SPACE) + L"~"); s != Acad::eOk) return s;
  }
  if (Acad::ErrorStatus s = renameBlock(blockId, ACDB_PAPER_SPACE); s != Acad::eOk) return s;
  return current.isNull() ? Acad::eOk : renameBlock(current, otherName);
}

// Tries numbers from 0 and takes the first gap: with 0 and 2 in use it gives "*Paper_Space1".
// Empty text means the block table could not be opened.
std::wstring freePaperBlockName(AcDbDatabase* database) {
  AcDbBlockTable* table = nullptr;
  if (database->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return {};
  std::wstring name;
  for (int n = 0;; ++n) {
    name = std::wstring(ACDB_PAPER_SPACE) + std::to_wstring(n);
    if (!table->has(name.c_str())) break;
  }
  table->close();
  return name;
}

}  // namespace

// Makes the block first, since the layout needs its id, then links the block back to the layout.
// The output ids are set only when everything succeeded.
Acad::ErrorStatus AcDbLayoutManager::createLayout(const ACHAR* name, AcDbObjectId& layoutId,
                                                  AcDbObjectId& blockTableRecordId, AcDbDatabase* database) {
  database = orWorking(database);
  if (!database || !name || !*name) return Acad::eInvalidInput;
  const std::vector<LayoutEntry> layouts = layoutsOf(database);
  if (findByName(layouts, name)) return Acad::eDuplicateRecordName;
  const std::wstring recordName = freePaperBlockName(database);
  if (recordName.empty()) return Acad::eInvalidInput;

  AcDbBlockTable* table = nullptr;
  if (Acad::ErrorStatus s = database->getBlockTable(table, AcDb::kForWrite); s != Acad::eOk) return s;
  auto block = std::make_unique<AcDbBlockTableRecord>();
  block->setName(recordName.c_str());
  AcDbObjectId blockId;
  Acad::ErrorStatus status = table->add(blockId, block.get());
  table->close();
  if (status != Acad::eOk) return status;
  // The database owns the record from here, so later failures erase and close it instead of
  // deleting it. It stays open until the layout's id is known.
  AcDbBlockTableRecord* record = block.release();

  AcDbDictionary* dictionary = nullptr;
  status = acdbOpenObject(dictionary, database->layoutDictionaryId(), AcDb::kForWrite);
  if (status != Acad::eOk) {
    record->erase();
    record->close();
    return status;
  }
  auto layout = std::make_unique<AcDbLayout>();
  layout->setLayoutName(name);
  // The count includes Model, so a drawing with Model and two paper layouts gives the new one tab
  // order 3.
  layout->setTabOrder(static_cast<int>(layouts.size()));
  layout->setBlockTableRecordId(blockId);
  AcDbObjectId newLayoutId;
  status = dictionary->setAt(name, layout.get(), newLayoutId);
  dictionary->close();
  if (status != Acad::eOk) {
    record->erase();
    record->close();
    return status;
  }
  // The dictionary has taken the layout, so the unique_ptr must let go of it; when setAt fails, it
  // frees the layout instead.
  layout.release()->close();
  record->setLayoutId(newLayoutId);
  record->close();
  layoutId = newLayoutId;
  blockTableRecordId = blockId;
  return Acad::eOk;
}

// Model and the last remaining paper layout are refused with eNotApplicable. Otherwise the
// entities go first, then the block, the dictionary entry and the layout object.
Acad::ErrorStatus AcDbLayoutManager::deleteLayout(const ACHAR* name, AcDbDatabase* database) {
  database = orWorking(database);
  if (!database || !name) return Acad::eInvalidInput;
  const std::vector<LayoutEntry> layouts = layoutsOf(database);
  const LayoutEntry* doomed = findByName(layouts, name);
  if (!doomed) return Acad::eKeyNotFound;
  if (isModel(*doomed)) return Acad::eNotApplicable;
  const LayoutEntry* replacement = nullptr;
  for (const LayoutEntry& layout : layouts)
    if (!isModel(layout) && &layout != doomed && !replacement) replacement = &layout;
  if (!replacement) return Acad::eNotApplicable;
  // The block to be erased must not be the current paper space, so the first other paper layout
  // takes that role beforehand. The swap changes names only, so doomed->blockId still names the
  // right block.
  if (doomed->blockId == database->paperSpaceId()) {
    // Read before the swap, so that a drawing showing paper space is set to show it afterwards
    // too.
    const bool onPaper = !database->tilemode();
    if (Acad::ErrorStatus s = makePaperBlockCurrent(database, replacement->blockId); s != Acad::eOk) return s;
    if (onPaper) database->nwSetHeaderInt(L"$TILEMODE", 70, 0);
  }
  AcDbBlockTableRecord* block = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(block, doomed->blockId, AcDb::kForWrite); s != Acad::eOk) return s;
  for (AcDbObjectId id : block->nwEntityIds()) {
    AcDbEntity* entity = nullptr;
    // An entity that cannot be opened for write is passed over and does not stop the deletion.
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    entity->erase();
    entity->close();
  }
  Acad::ErrorStatus status = block->erase();
  block->close();
  if (status != Acad::eOk) return status;
  AcDbDictionary* dictionary = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(dictionary, database->layoutDictionaryId(), AcDb::kForWrite); s != Acad::eOk)
    return s;
  dictionary->remove(doomed->layoutId);
  dictionary->close();
  AcDbLayout* layout = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(layout, doomed->layoutId, AcDb::kForWrite); s != Acad::eOk) return s;
  status = layout->erase();
  layout->close();
  return status;
}

Acad::ErrorStatus AcDbLayoutManager::setCurrentLayout(const ACHAR* name, AcDbDatabase* database) {
  database = orWorking(database);
  if (!database || !name) return Acad::eInvalidInput;
  const std::vector<LayoutEntry> layouts = layoutsOf(database);
  const LayoutEntry* wanted = findByName(layouts, name);
  if (!wanted) return Acad::eKeyNotFound;
  // Going to Model changes only $TILEMODE; the paper block keeps its name, so the current paper
  // layout is remembered.
  if (isModel(*wanted)) {
    if (database->tilemode()) return Acad::eOk;
    database->nwSetHeaderInt(L"$TILEMODE", 70, 1);
    return Acad::eOk;
  }
  if (Acad::ErrorStatus s = makePaperBlockCurrent(database, wanted->blockId); s != Acad::eOk) return s;
  if (database->tilemode()) database->nwSetHeaderInt(L"$TILEMODE", 70, 0);
  return Acad::eOk;
}

// A null or unknown name, or no database, gives a null id.
AcDbObjectId AcDbLayoutManager::findLayoutNamed(const ACHAR* name, AcDbDatabase* database) const {
  const std::vector<LayoutEntry> layouts = layoutsOf(orWorking(database));
  const LayoutEntry* found = name ? findByName(layouts, name) : nullptr;
  return found ? found->layoutId : AcDbObjectId();
}

// Matches by the current space's block id. If no listed layout owns that block, the answer is
// "Model" with tilemode on and empty text otherwise.
std::wstring AcDbLayoutManager::getActiveLayoutName(AcDbDatabase* database) const {
  database = orWorking(database);
  if (!database) return {};
  const std::vector<LayoutEntry> layouts = layoutsOf(database);
  const AcDbObjectId space = database->currentSpaceId();
  for (const LayoutEntry& layout : layouts)
    if (layout.blockId == space) return layout.name;
  return database->tilemode() ? L"Model" : L"";
}

// Counts Model too, but only layouts that could be opened; 0 without a database.
int AcDbLayoutManager::countLayouts(AcDbDatabase* database) const {
  return static_cast<int>(layoutsOf(orWorking(database)).size());
}

// One manager for the whole process, made on the first call; callers must not delete it.
AcDbLayoutManager* acdbGetLayoutManager() {
  static AcDbLayoutManager manager;
  return &manager;
}

// Symbol tables and records.
#include "platform/cad/dbsymtb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <numbers>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbnamerefs.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/cad/rxbuiltins.h"
#include "platform/win/numtext.h"

using nw::cad::Group;
using nw::cad::GroupList;

NW_RX_DEFINE_MEMBERS(AcDbSymbolTable)
NW_RX_DEFINE_MEMBERS(AcDbSymbolTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbBlockTable)
NW_RX_DEFINE_MEMBERS(AcDbLayerTable)
NW_RX_DEFINE_MEMBERS(AcDbLinetypeTable)
NW_RX_DEFINE_MEMBERS(AcDbTextStyleTable)
NW_RX_DEFINE_MEMBERS(AcDbDimStyleTable)
NW_RX_DEFINE_MEMBERS(AcDbRegAppTable)
NW_RX_DEFINE_MEMBERS(AcDbViewTable)
NW_RX_DEFINE_MEMBERS(AcDbViewportTable)
NW_RX_DEFINE_MEMBERS(AcDbUCSTable)
NW_RX_DEFINE_MEMBERS(AcDbBlockTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbLayerTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbLinetypeTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbTextStyleTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbDimStyleTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbRegAppTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbAbstractViewTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbViewTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbViewportTableRecord)
NW_RX_DEFINE_MEMBERS(AcDbUCSTableRecord)

namespace {
constexpr const char* kRecord = "AcDbSymbolTableRecord";

std::wstring recordName(AcDbObjectId id) {
  if (id.isNull()) return {};
  AcDbStub* stub = id.stub();
  if (!stub->object && !stub->database->nwImpl().materialize(stub)) return {};
  auto* record = AcDbSymbolTableRecord::cast(stub->object.get());
  return record ? record->name() : std::wstring();
}

}  // namespace

// ---- iterators -----------------------------------------------------------------------

namespace nw::cad {

IdCursor::IdCursor(std::vector<AcDbObjectId> ids, bool skipErased) : ids_(std::move(ids)), skipErased_(skipErased) {
  skip();
}

void IdCursor::start(bool atBeginning, bool skipErased) {
  skipErased_ = skipErased;
  index_ = atBeginning ? 0 : ids_.size();
  skip();
}

void IdCursor::step(bool, bool skipErased) {
  skipErased_ = skipErased;
  if (!done()) ++index_;
  skip();
}

void IdCursor::skip() {
  while (skipErased_ && index_ < ids_.size() && ids_[index_].isErased()) ++index_;
}

Acad::ErrorStatus IdCursor::currentId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = ids_[index_];
  return Acad::eOk;
}

}  // namespace nw::cad

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased) const {
  entity = nullptr;
  AcDbObjectId id;
  if (const auto status = currentId(id); status != Acad::eOk) return status;
  return acdbOpenObject(entity, id, mode, openErased);
}

// ---- tables --------------------------------------------------------------------------

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErasedRecord) const {
  id.setNull();
  if (!name) return Acad::eInvalidInput;
  id = nameIndex_.find(records_, name, getErasedRecord);
  return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}

AcDbObjectId AcDbSymbolTable::nwFindStored(std::string_view storedName) const { return nameIndex_.findStored(records_, storedName); }

bool AcDbSymbolTable::has(AcDbObjectId id) const {
  return !id.isErased() && nameIndex_.contains(records_, id);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* record) {
  AcDbObjectId id;
  return add(id, record);
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record) { return addRecord(id, record, false); }

Acad::ErrorStatus AcDbSymbolTable::nwAddForCopy(AcDbObjectId& id, AcDbSymbolTableRecord* record) {
  return addRecord(id, record, true);
}

namespace {

// What adding an entity that is dropped at once leaves, without making it: its handle taken and
// journalled as added, the stub holding nothing and erased. No reactor is told of it.
AcDbObjectId addStandIn(nw::cad::DatabaseImpl& impl, std::string_view dxfName, AcDbObjectId owner) {
  AcDbStub* stub = impl.newStub(impl.allocateHandle(), dxfName);
  stub->isEntity = true;
  stub->ownerHandle = owner.handle().value();
  stub->erased = true;
  impl.journal.noteAdded(stub);
  impl.noteModified();
  return AcDbObjectId(stub);
}

}  // namespace

Acad::ErrorStatus AcDbSymbolTable::addRecord(AcDbObjectId& id, AcDbSymbolTableRecord* record, bool forCopy) {
  if (!record) return Acad::eNullObjectPointer;
  if (!record->objectId().isNull()) return Acad::eAlreadyInDb;
  if (!database()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // A copy's name was given and looked up by the clone that made it, just before: it is not
  // decoded again (its begin is a stand-in, which takes no name).
  std::wstring name;
  if (forCopy) {
    if (record->nwStoredName().empty()) return Acad::eInvalidInput;
  } else {
    name = record->name();
    if (name.empty()) return Acad::eInvalidInput;
    if (has(name.c_str())) return Acad::eDuplicateRecordName;
  }
  auto& impl = database()->nwImpl();
  id = impl.addObject(std::unique_ptr<AcDbObject>(record), objectId(), false);
  records_.push_back(id);
  // As in the CAD program, a new layer plots with the drawing's default plot style name; a
  // copy's was mapped by the clone.
  if (auto* layer = AcDbLayerTableRecord::cast(record); layer && !forCopy) layer->nwTakeDefaultPlotStyle();
  auto* block = AcDbBlockTableRecord::cast(record);
  if (block && forCopy) {
    // A copy's are replaced by the copied ones as soon as the record is filed in: only the
    // handles they would have are taken.
    block->blockBegin_ = addStandIn(impl, "BLOCK", id);
    block->blockEnd_ = addStandIn(impl, "ENDBLK", id);
  } else if (block) {
    auto begin = std::make_unique<AcDbBlockBegin>();
    begin->nwSetName(name);
    block->blockBegin_ = impl.addObject(std::move(begin), id, true);
    block->blockBegin_.stub()->writer = false;
    block->blockEnd_ = impl.addObject(std::make_unique<AcDbBlockEnd>(), id, true);
    block->blockEnd_.stub()->writer = false;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning, bool skipErased) const {
  iterator = new AcDbSymbolTableIterator(records_, skipErased);
  if (!atBeginning) iterator->start(false, skipErased);
  return Acad::eOk;
}

std::unique_ptr<AcDbSymbolTableIterator> AcDbSymbolTable::newIterator(bool skipErased) const {
  return std::make_unique<AcDbSymbolTableIterator>(records_, skipErased);
}

std::vector<AcDbObjectId> AcDbSymbolTable::nwRecordIds(bool includeErased) const {
  if (includeErased) return records_;
  std::vector<AcDbObjectId> ids;
  for (AcDbObjectId id : records_)
    if (!id.isErased()) ids.push_back(id);
  return ids;
}

std::wstring AcDbSymbolTable::nwTableName() const { return textOf("", 2); }

// ---- records -------------------------------------------------------------------------

// Read where the groups are: a record just read keeps them as the file's tags.
std::string_view AcDbSymbolTableRecord::nwStoredName() const {
  const nw::cad::GroupsView groups = nwGroupsView();
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (groups.code(i) == 2) return groups.value(i);
  return {};
}

AcDbSymbolTableRecord::GivenTexts& AcDbSymbolTableRecord::givenTexts() const {
  if (!givenTexts_) givenTexts_ = std::make_unique<GivenTexts>();
  return *givenTexts_;
}

std::wstring AcDbSymbolTableRecord::name() const { return nw::dxf::decodeValue(nwStoredName()); }

Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& n) const {
  std::wstring& given = givenTexts().name;
  given = name();
  n = given.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(std::wstring& n) const {
  n = name();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* newName) {
  const std::wstring oldName = name();
  if (Acad::ErrorStatus s = nwSetNameLeavingReferences(newName); s != Acad::eOk) return s;
  if (AcDbDatabase* db = database(); db != nullptr && !oldName.empty())
    if (auto kind = nw::cad::tableKindOf(db->nwImpl(), ownerId()))
      nw::cad::renameRecordReferences(db->nwImpl(), *kind, oldName, newName);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::nwSetNameLeavingReferences(const ACHAR* newName) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (!newName || !*newName) return Acad::eInvalidInput;
  AcDbObjectId owner = ownerId();
  if (!owner.isNull() && owner.stub()->object) {
    auto* table = AcDbSymbolTable::cast(owner.stub()->object.get());
    AcDbObjectId existing;
    if (table && table->getAt(newName, existing) == Acad::eOk && existing != objectId()) return Acad::eDuplicateRecordName;
  }
  ensureGroup("", 2).value = nw::dxf::encodeValue(newName);
  if (AcDbStub* stub = objectId().stub()) stub->database->nwImpl().noteRecordWritten(stub);
  if (auto* block = AcDbBlockTableRecord::cast(this)) {
    AcDbBlockBegin* begin = nullptr;
    if (acdbOpenObject(begin, block->blockBeginId(), AcDb::kForWrite) == Acad::eOk) {
      begin->nwSetName(newName);
      begin->close();
    }
  }
  return Acad::eOk;
}

void AcDbSymbolTableRecord::nwSetStoredName(std::string_view storedName) {
  // As setName gives it: the first name group, or one added at the end.
  nw::cad::GroupList& groups = bodyGroups();
  const auto named = std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 2; });
  if (named != groups.end()) {
    named->value = storedName;
  } else {
    groups.push_back({2, nw::cad::GroupValue(storedName)});
  }
}

bool AcDbSymbolTableRecord::isDependent() const { return name().find(L'|') != std::wstring::npos; }
bool AcDbSymbolTableRecord::isResolved() const { return (flags() & 32) != 0; }
int AcDbSymbolTableRecord::flags() const { return static_cast<int>(intOf("", 70, 0)); }

void AcDbSymbolTableRecord::setFlag(int bit, bool on) {
  int f = flags();
  f = on ? (f | bit) : (f & ~bit);
  const Group* g = findGroup("", 70);
  if (g) {
    const_cast<Group*>(g)->value = std::to_string(f);
  } else {
    bodyGroups().push_back({70, std::to_string(f)});
  }
}

// ---- block table record --------------------------------------------------------------

namespace {
constexpr const char* kBlock = "AcDbBlockTableRecord";

// Model space and the paper spaces ("*Paper_Space", "*Paper_Space0", ...), told from a decoded
// name without copying it.
bool isLayoutName(std::wstring_view name) {
  return nw::cad::sameName(name, ACDB_MODEL_SPACE) ||
         (name.size() >= 12 && nw::cad::sameName(name.substr(0, 12), ACDB_PAPER_SPACE));
}

AcDbBlockBegin* openBegin(AcDbObjectId id, AcDb::OpenMode mode) {
  AcDbBlockBegin* begin = nullptr;
  return acdbOpenObject(begin, id, mode) == Acad::eOk ? begin : nullptr;
}
}  // namespace

AcDbBlockTableRecord::AcDbBlockTableRecord() {
  // A record being read gets its groups whole; a drawing of many blocks makes one per block.
  if (nw::cad::ReadConstruction::inProgress()) return;
  addSubclass(kRecord);
  addSubclass(kBlock);
  appendGroup(kBlock, 2, "");
  appendGroup(kBlock, 70, "0");
  appendGroup(kBlock, 280, "1");
  appendGroup(kBlock, 281, "0");
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity) {
  if (!entity) return Acad::eNullEntityPointer;
  if (!entity->objectId().isNull()) return Acad::eAlreadyInDb;
  if (!database()) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  auto& impl = database()->nwImpl();
  id = impl.addObject(std::unique_ptr<AcDbObject>(entity), objectId(), true);
  // A space's name starts with "*" (or with an escape that may decode to it): only such a name
  // is decoded, as a copy of many blocks appends an entity per block.
  if (const std::string_view stored = nwStoredName(); stored.starts_with('*') || stored.starts_with('\\')) {
    const std::wstring n = name();
    if (nw::cad::sameName(n, ACDB_PAPER_SPACE) || (isLayoutName(n) && !nw::cad::sameName(n, ACDB_MODEL_SPACE))) {
      entity->nwSetInPaperSpace(true);
    }
  }
  entities_.push_back(id);
  if (auto* polyline = nw::cad::VertexPolyline::cast(entity)) {
    if (Acad::ErrorStatus s = polyline->nwAppendPendingVertices(); s != Acad::eOk) return s;
  }
  // Xdata an entity was given before it had a drawing names applications this drawing needs.
  for (const Group& g : entity->nwXdataGroups())
    if (g.code == 1001) nw::cad::ensureRegApp(database(), nw::dxf::decodeValue(g.value));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipErased) const {
  iterator = new AcDbBlockTableRecordIterator(entities_, skipErased);
  if (!atBeginning) iterator->start(false, skipErased);
  return Acad::eOk;
}

std::unique_ptr<AcDbBlockTableRecordIterator> AcDbBlockTableRecord::newIterator(bool skipErased) const {
  return std::make_unique<AcDbBlockTableRecordIterator>(entities_, skipErased);
}

std::vector<AcDbObjectId> AcDbBlockTableRecord::nwEntityIds(bool includeErased) const {
  if (includeErased) return entities_;
  std::vector<AcDbObjectId> ids;
  ids.reserve(entities_.size());
  for (AcDbObjectId id : entities_)
    if (!id.isErased()) ids.push_back(id);
  return ids;
}

bool AcDbBlockTableRecord::isLayout() const { return isLayoutName(name()); }

Acad::ErrorStatus AcDbBlockTableRecord::subErase(bool erasing) {
  const std::wstring n = name();
  if (erasing && (nw::cad::sameName(n, ACDB_MODEL_SPACE) || nw::cad::sameName(n, ACDB_PAPER_SPACE)))
    return Acad::eCannotBeErasedByCaller;
  return AcDbSymbolTableRecord::subErase(erasing);
}

AcDbObjectId AcDbBlockTableRecord::getLayoutId() const { return idOf(kBlock, 340); }

Acad::ErrorStatus AcDbBlockTableRecord::setLayoutId(AcDbObjectId layout) { return writeId(kBlock, 340, layout); }

namespace {
int beginFlags(AcDbObjectId begin, int fallback) {
  AcDbBlockBegin* b = openBegin(begin, AcDb::kForRead);
  if (!b) return fallback;
  const Group* g = nullptr;
  for (const Group& x : b->nwGroups())
    if (x.code == 70) g = &x;
  int flags = g ? static_cast<int>(nw::parseInteger(g->value).value_or(0)) : fallback;
  b->close();
  return flags;
}
}  // namespace

bool AcDbBlockTableRecord::isAnonymous() const { return nwIsAnonymousName(name()); }

bool AcDbBlockTableRecord::nwIsAnonymousName(std::wstring_view name) {
  return !name.empty() && name[0] == L'*' && !isLayoutName(name);
}

bool AcDbBlockTableRecord::isFromExternalReference() const { return (beginFlags(blockBegin_, 0) & 4) != 0; }
bool AcDbBlockTableRecord::isFromOverlayReference() const { return (beginFlags(blockBegin_, 0) & 8) != 0; }

Acad::ErrorStatus AcDbBlockTableRecord::setIsFromOverlayReference(bool overlay) { return setBeginFlag(8, overlay); }
Acad::ErrorStatus AcDbBlockTableRecord::nwSetIsFromExternalReference(bool xref) { return setBeginFlag(4, xref); }
Acad::ErrorStatus AcDbBlockTableRecord::nwSetIsAnonymous(bool anonymous) { return setBeginFlag(1, anonymous); }

Acad::ErrorStatus AcDbBlockTableRecord::setBeginFlag(int bit, bool on) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const int flags = beginFlags(blockBegin_, 0);
  AcDbBlockBegin* b = openBegin(blockBegin_, AcDb::kForWrite);
  if (!b) return Acad::eNotApplicable;
  b->nwSetFlags(on ? (flags | bit) : (flags & ~bit));
  b->close();
  return Acad::eOk;
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (AcDbObjectId id : nwEntityIds())
    if (std::wstring(id.objectClassName()) == L"AcDbAttributeDefinition") return true;
  return false;
}

std::wstring AcDbBlockTableRecord::pathName() const {
  AcDbBlockBegin* b = openBegin(blockBegin_, AcDb::kForRead);
  if (!b) return {};
  std::wstring path = b->nwPathName();
  b->close();
  return path;
}

Acad::ErrorStatus AcDbBlockTableRecord::pathName(const ACHAR*& path) const {
  std::wstring& given = givenTexts().path;
  given = pathName();
  path = given.c_str();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::setPathName(const ACHAR* path) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  AcDbBlockBegin* b = openBegin(blockBegin_, AcDb::kForWrite);
  if (!b) return Acad::eNotApplicable;
  b->nwSetPathName(path ? path : L"");
  b->close();
  return Acad::eOk;
}

std::wstring AcDbBlockTableRecord::comments() const {
  AcDbBlockBegin* b = openBegin(blockBegin_, AcDb::kForRead);
  if (!b) return {};
  std::wstring text = b->nwDescription();
  b->close();
  return text;
}

Acad::ErrorStatus AcDbBlockTableRecord::setComments(const ACHAR* text) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  AcDbBlockBegin* b = openBegin(blockBegin_, AcDb::kForWrite);
  if (!b) return Acad::eNotApplicable;
  b->nwSetDescription(text ? text : L"");
  b->close();
  return Acad::eOk;
}

AcGePoint3d AcDbBlockTableRecord::origin() const {
  AcDbBlockBegin* b = openBegin(blockBegin_, AcDb::kForRead);
  if (!b) return {};
  AcGePoint3d p = b->nwOrigin();
  b->close();
  return p;
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  AcDbBlockBegin* b = openBegin(blockBegin_, AcDb::kForWrite);
  if (!b) return Acad::eNotApplicable;
  b->nwSetOrigin(origin);
  b->close();
  return Acad::eOk;
}

AcDb::UnitsValue AcDbBlockTableRecord::blockInsertUnits() const {
  return static_cast<AcDb::UnitsValue>(intOf(kBlock, 70, 0));
}

Acad::ErrorStatus AcDbBlockTableRecord::setBlockInsertUnits(AcDb::UnitsValue units) { return writeInt(kBlock, 70, units); }

bool AcDbBlockTableRecord::explodable() const { return intOf(kBlock, 280, 1) != 0; }

Acad::ErrorStatus AcDbBlockTableRecord::setExplodable(bool value) { return writeInt(kBlock, 280, value ? 1 : 0); }

bool AcDbBlockTableRecord::blockScaling() const { return intOf(kBlock, 281, 0) != 0; }

Acad::ErrorStatus AcDbBlockTableRecord::setBlockScaling(bool uniform) { return writeInt(kBlock, 281, uniform ? 1 : 0); }

Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(std::vector<AcDbObjectId>& ids, bool, bool) const {
  ids.clear();
  AcDbDatabase* db = database();
  if (!db) return Acad::eNotInDatabase;
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return Acad::eOk;
  std::vector<AcDbObjectId> records = table->nwRecordIds();
  table->close();
  std::wstring me = name();
  for (AcDbObjectId recordId : records) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) continue;
    std::vector<AcDbObjectId> entities = record->nwEntityIds();
    record->close();
    for (AcDbObjectId id : entities) {
      AcDbStub* stub = id.stub();
      const std::string& type = db->nwImpl().dxfNameOf(stub);
      if (type != "INSERT" && type != "ACAD_TABLE" && !stub->object) continue;
      AcDbBlockReference* reference = nullptr;
      if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;
      if (reference->blockTableRecord() == objectId()) ids.push_back(id);
      reference->close();
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::getSortentsTable(AcDbObjectId& table, bool createIfNecessary) {
  table.setNull();
  AcDbObjectId dictionaryId = extensionDictionary();
  if (!dictionaryId.isNull()) {
    AcDbDictionary* dictionary = nullptr;
    if (acdbOpenObject(dictionary, dictionaryId, AcDb::kForRead) == Acad::eOk) {
      dictionary->getAt(L"ACAD_SORTENTS", table);
      dictionary->close();
      if (!table.isNull()) return Acad::eOk;
    }
  }
  if (!createIfNecessary) return Acad::eKeyNotFound;
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (dictionaryId.isNull()) {
    if (Acad::ErrorStatus s = createExtensionDictionary(); s != Acad::eOk) return s;
    dictionaryId = extensionDictionary();
  }
  AcDbDictionary* dictionary = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(dictionary, dictionaryId, AcDb::kForWrite); s != Acad::eOk) return s;
  auto* sortents = new AcDbSortentsTable();
  Acad::ErrorStatus status = dictionary->setAt(L"ACAD_SORTENTS", sortents, table);
  if (status == Acad::eOk) {
    sortents->nwSetBlockId(objectId());
    sortents->close();
  } else {
    delete sortents;
  }
  dictionary->close();
  return status;
}

AcDbObjectId AcDbBlockTableRecord::blockBeginId() const { return blockBegin_; }
AcDbObjectId AcDbBlockTableRecord::blockEndId() const { return blockEnd_; }

// ---- layer ---------------------------------------------------------------------------

namespace {
constexpr const char* kLayer = "AcDbLayerTableRecord";
}

AcDbLayerTableRecord::AcDbLayerTableRecord() {
  addSubclass(kRecord);
  addSubclass(kLayer);
  appendGroup(kLayer, 2, "");
  appendGroup(kLayer, 70, "0");
  appendGroup(kLayer, 62, "7");
  appendGroup(kLayer, 6, "Continuous");
  appendGroup(kLayer, 370, "-3");
  appendGroup(kLayer, 390, "0");
}

bool AcDbLayerTableRecord::isFrozen() const { return (flags() & 1) != 0; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool frozen) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setFlag(1, frozen);
  return Acad::eOk;
}
bool AcDbLayerTableRecord::isOff() const { return intOf(kLayer, 62, 7) < 0; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsOff(bool off) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  long long c = intOf(kLayer, 62, 7);
  if (c == 0) c = 7;
  setInt(kLayer, 62, off ? -std::llabs(c) : std::llabs(c));
  return Acad::eOk;
}
bool AcDbLayerTableRecord::isLocked() const { return (flags() & 4) != 0; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsLocked(bool locked) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setFlag(4, locked);
  return Acad::eOk;
}
bool AcDbLayerTableRecord::VPDFLT() const { return (flags() & 2) != 0; }
bool AcDbLayerTableRecord::isPlottable() const { return intOf(kLayer, 290, 1) != 0; }
Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable) { return writeInt(kLayer, 290, plottable ? 1 : 0); }

AcCmColor AcDbLayerTableRecord::color() const {
  AcCmColor c;
  const Group* rgb = findGroup(kLayer, 420);
  if (rgb) {
    auto v = static_cast<std::uint32_t>(nw::parseInteger(rgb->value).value_or(0));
    c.setRGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
  } else {
    c.setColorIndex(static_cast<Adesk::UInt16>(std::llabs(intOf(kLayer, 62, 7))));
  }
  return c;
}

Acad::ErrorStatus AcDbLayerTableRecord::setColor(const AcCmColor& c) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const int index = c.colorIndex();
  if (!c.isByColor() && (!c.isByACI() || index < 1 || index > 255)) return Acad::eInvalidInput;
  setInt(kLayer, 62, isOff() ? -index : index);
  if (c.isByColor()) {
    setInt(kLayer, 420, c.rgb());
  } else {
    removeGroups(kLayer, 420);
  }
  return Acad::eOk;
}

AcDbObjectId AcDbLayerTableRecord::linetypeObjectId() const {
  AcDbDatabase* db = database();
  return db ? db->nwImpl().findRecord(nw::cad::TableKind::Ltype, textOf(kLayer, 6, L"Continuous")) : AcDbObjectId();
}

Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId linetype) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  std::wstring name = recordName(linetype);
  if (name.empty()) return Acad::eInvalidInput;
  setText(kLayer, 6, name);
  return Acad::eOk;
}

AcDb::LineWeight AcDbLayerTableRecord::lineWeight() const {
  return static_cast<AcDb::LineWeight>(intOf(kLayer, 370, AcDb::kLnWtByLwDefault));
}

Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight weight) {
  if (!AcDb::nwIsLineWeight(weight) || weight == AcDb::kLnWtByLayer || weight == AcDb::kLnWtByBlock)
    return Acad::eInvalidInput;
  return writeInt(kLayer, 370, weight);
}

void AcDbLayerTableRecord::nwTakeDefaultPlotStyle() {
  if (idOf(kLayer, 390).isNull()) setId(kLayer, 390, acdbDefaultPlotStyleNameId(database()));
}

std::wstring AcDbLayerTableRecord::plotStyleName() const {
  std::wstring name;
  if (AcDbDictionary* names = acdbOpenPlotStyleNames(database())) {
    names->nameAt(idOf(kLayer, 390), name);
    names->close();
  }
  return name;
}

std::wstring AcDbLayerTableRecord::description() const {
  bool in = false;
  int texts = 0;
  for (const Group& g : nwXdataGroups()) {
    if (g.code == 1001) in = g.value == "AcAecLayerStandard", texts = 0;
    else if (in && g.code == 1000 && ++texts == 2) return nw::dxf::decodeValue(g.value);
  }
  return {};
}

Acad::ErrorStatus AcDbLayerTableRecord::setDescription(const ACHAR* text) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (AcDbDatabase* db = database()) nw::cad::ensureRegApp(db, L"AcAecLayerStandard");
  resbuf* name = acutNewRb(1001);
  resbuf* first = acutNewRb(1000);
  resbuf* second = acutNewRb(1000);
  auto copy = [](const std::wstring& s) {
    auto* buffer = new ACHAR[s.size() + 1];
    std::wcscpy(buffer, s.c_str());
    return buffer;
  };
  name->resval.rstring = copy(L"AcAecLayerStandard");
  first->resval.rstring = copy(L"");
  second->resval.rstring = copy(text ? text : L"");
  name->rbnext = first;
  first->rbnext = second;
  Acad::ErrorStatus status = setXData(name);
  acutRelRb(name);
  return status;
}

Adesk::UInt32 AcDbLayerTableRecord::transparency() const {
  bool in = false;
  for (const Group& g : nwXdataGroups()) {
    if (g.code == 1001) in = g.value == "AcCmTransparency";
    else if (in && g.code == 1071) return static_cast<Adesk::UInt32>(nw::parseInteger(g.value).value_or(0));
  }
  return 0;
}

// ---- linetype ------------------------------------------------------------------------

namespace {
constexpr const char* kLtype = "AcDbLinetypeTableRecord";
}

AcDbLinetypeTableRecord::AcDbLinetypeTableRecord() {
  addSubclass(kRecord);
  addSubclass(kLtype);
  appendGroup(kLtype, 2, "");
  appendGroup(kLtype, 70, "0");
  appendGroup(kLtype, 3, "");
  appendGroup(kLtype, 72, "65");
  appendGroup(kLtype, 73, "0");
  appendGroup(kLtype, 40, "0");
}

std::wstring AcDbLinetypeTableRecord::comments() const { return textOf(kLtype, 3); }
Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* text) { return writeText(kLtype, 3, text ? text : L""); }
double AcDbLinetypeTableRecord::patternLength() const { return realOf(kLtype, 40, 0); }
Acad::ErrorStatus AcDbLinetypeTableRecord::setPatternLength(double length) { return writeReal(kLtype, 40, length); }
int AcDbLinetypeTableRecord::numDashes() const { return static_cast<int>(intOf(kLtype, 73, 0)); }

Acad::ErrorStatus AcDbLinetypeTableRecord::setNumDashes(int count) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (count < 0) return Acad::eInvalidInput;
  int current = numDashes();
  GroupList section = sectionGroups(kLtype);
  GroupList kept;
  int dash = -1;
  for (const Group& g : section) {
    if (g.code == 49) ++dash;
    if (dash >= count) continue;
    kept.push_back(g);
  }
  for (int k = current; k < count; ++k) {
    kept.push_back({49, "0"});
    kept.push_back({74, "0"});
  }
  for (Group& g : kept)
    if (g.code == 73) g.value = std::to_string(count);
  replaceSection(kLtype, kept);
  return Acad::eOk;
}

GroupList AcDbLinetypeTableRecord::dashGroups(int index) const {
  GroupList out;
  int dash = -1;
  for (const Group& g : sectionGroups(kLtype)) {
    if (g.code == 49) ++dash;
    if (dash == index) out.push_back(g);
    else if (dash > index) break;
  }
  return out;
}

namespace {
// The groups of a dash's element in the order AutoCAD writes them.
constexpr int kDashOrder[] = {49, 74, 75, 340, 46, 50, 44, 45, 9};

int dashRank(int code) {
  for (std::size_t i = 0; i < std::size(kDashOrder); ++i)
    if (kDashOrder[i] == code) return static_cast<int>(i);
  return -1;
}

const Group* groupIn(const GroupList& groups, int code) {
  for (const Group& g : groups)
    if (g.code == code) return &g;
  return nullptr;
}

double realIn(const GroupList& groups, int code, double fallback = 0) {
  const Group* g = groupIn(groups, code);
  return g ? nw::parseDouble(g->value).value_or(fallback) : fallback;
}

long long intIn(const GroupList& groups, int code, long long fallback = 0) {
  const Group* g = groupIn(groups, code);
  return g ? nw::parseInteger(g->value).value_or(fallback) : fallback;
}

// Sets `code` in a dash's groups, placing a new group after those that come before it.
void placeDashGroup(GroupList& dash, int code, std::string value) {
  for (Group& g : dash)
    if (g.code == code) {
      g.value = std::move(value);
      return;
    }
  const int rank = dashRank(code);
  auto at = dash.begin();
  for (auto it = dash.begin(); it != dash.end(); ++it)
    if (dashRank(it->code) >= 0 && dashRank(it->code) < rank) at = it + 1;
  dash.insert(at, Group{code, std::move(value)});
}

// 74 from the element's content; an element gets the groups AutoCAD always writes with it.
void settleDashFlags(GroupList& dash) {
  const Group* text = groupIn(dash, 9);
  const bool isText = text && !text->value.empty();
  const bool isShape = !isText && intIn(dash, 75) != 0;
  int flags = static_cast<int>(intIn(dash, 74)) & 1;
  if (isText) flags |= 2;
  if (isShape) flags |= 4;
  placeDashGroup(dash, 74, std::to_string(flags));
  if (!isText && !isShape) return;
  const std::pair<int, const char*> defaults[] = {{75, "0"}, {46, "1"}, {50, "0"}, {44, "0"}, {45, "0"}};
  for (const auto& [code, value] : defaults)
    if (!groupIn(dash, code)) placeDashGroup(dash, code, value);
}
}  // namespace

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashGroup(int index, int code, std::string value) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (index < 0 || index >= numDashes()) return Acad::eInvalidIndex;
  GroupList section = sectionGroups(kLtype);
  GroupList kept;
  GroupList dash;
  int current = -1;
  bool placed = false;
  for (const Group& g : section) {
    if (g.code == 49) ++current;
    if (current == index) {
      dash.push_back(g);
      continue;
    }
    if (current > index && !placed) {
      placeDashGroup(dash, code, std::move(value));
      settleDashFlags(dash);
      kept.insert(kept.end(), dash.begin(), dash.end());
      placed = true;
    }
    kept.push_back(g);
  }
  if (!placed) {
    if (dash.empty()) return Acad::eInvalidIndex;
    placeDashGroup(dash, code, std::move(value));
    settleDashFlags(dash);
    kept.insert(kept.end(), dash.begin(), dash.end());
  }
  replaceSection(kLtype, kept);
  return Acad::eOk;
}

double AcDbLinetypeTableRecord::dashLengthAt(int index) const { return realIn(dashGroups(index), 49); }

Acad::ErrorStatus AcDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
  return setDashGroup(index, 49, nw::cad::realText(length));
}

int AcDbLinetypeTableRecord::shapeFlagsAt(int index) const { return static_cast<int>(intIn(dashGroups(index), 74)); }
int AcDbLinetypeTableRecord::shapeNumberAt(int index) const { return static_cast<int>(intIn(dashGroups(index), 75)); }

Acad::ErrorStatus AcDbLinetypeTableRecord::setShapeNumberAt(int index, int shapeNumber) {
  return setDashGroup(index, 75, std::to_string(shapeNumber));
}

AcDbObjectId AcDbLinetypeTableRecord::shapeStyleAt(int index) const {
  const GroupList dash = dashGroups(index);
  const Group* g = groupIn(dash, 340);
  std::uint64_t handle = 0;
  if (!g || !database() || !nw::dxf::parseHandle(g->value, handle) || handle == 0) return AcDbObjectId();
  return database()->nwImpl().idOf(handle);
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setShapeStyleAt(int index, AcDbObjectId style) {
  return setDashGroup(index, 340, nw::cad::handleText(style));
}

double AcDbLinetypeTableRecord::shapeScaleAt(int index) const { return realIn(dashGroups(index), 46, 1.0); }

Acad::ErrorStatus AcDbLinetypeTableRecord::setShapeScaleAt(int index, double scale) {
  return setDashGroup(index, 46, nw::cad::realText(scale));
}

double AcDbLinetypeTableRecord::shapeRotationAt(int index) const { return realIn(dashGroups(index), 50) * std::numbers::pi / 180.0; }

Acad::ErrorStatus AcDbLinetypeTableRecord::setShapeRotationAt(int index, double rotation) {
  return setDashGroup(index, 50, nw::cad::realText(rotation * 180.0 / std::numbers::pi));
}

AcGeVector2d AcDbLinetypeTableRecord::shapeOffsetAt(int index) const {
  const GroupList dash = dashGroups(index);
  return AcGeVector2d(realIn(dash, 44), realIn(dash, 45));
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setShapeOffsetAt(int index, const AcGeVector2d& offset) {
  if (Acad::ErrorStatus s = setDashGroup(index, 44, nw::cad::realText(offset.x)); s != Acad::eOk) return s;
  return setDashGroup(index, 45, nw::cad::realText(offset.y));
}

std::wstring AcDbLinetypeTableRecord::textAt(int index) const {
  const GroupList dash = dashGroups(index);
  const Group* g = groupIn(dash, 9);
  return g ? nw::dxf::decodeValue(g->value) : std::wstring();
}

Acad::ErrorStatus AcDbLinetypeTableRecord::setTextAt(int index, const ACHAR* text) {
  return setDashGroup(index, 9, nw::dxf::encodeValue(text ? text : L""));
}

bool AcDbLinetypeTableRecord::shapeIsUcsOrientedAt(int index) const { return (shapeFlagsAt(index) & 1) != 0; }

Acad::ErrorStatus AcDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int index, bool ucsOriented) {
  return setDashGroup(index, 74, std::to_string(ucsOriented ? (shapeFlagsAt(index) | 1) : (shapeFlagsAt(index) & ~1)));
}

bool AcDbLinetypeTableRecord::isScaledToFit() const { return false; }

// ---- text style ----------------------------------------------------------------------

namespace {
constexpr const char* kStyle = "AcDbTextStyleTableRecord";
}

AcDbTextStyleTableRecord::AcDbTextStyleTableRecord() {
  addSubclass(kRecord);
  addSubclass(kStyle);
  appendGroup(kStyle, 2, "");
  appendGroup(kStyle, 70, "0");
  appendGroup(kStyle, 40, "0");
  appendGroup(kStyle, 41, "1");
  appendGroup(kStyle, 50, "0");
  appendGroup(kStyle, 71, "0");
  appendGroup(kStyle, 42, "2.5");
  appendGroup(kStyle, 3, "txt");
  appendGroup(kStyle, 4, "");
}

std::wstring AcDbTextStyleTableRecord::fileName() const { return textOf(kStyle, 3); }
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* file) { return writeText(kStyle, 3, file ? file : L""); }
std::wstring AcDbTextStyleTableRecord::bigFontFileName() const { return textOf(kStyle, 4); }
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* file) { return writeText(kStyle, 4, file ? file : L""); }
double AcDbTextStyleTableRecord::textSize() const { return realOf(kStyle, 40, 0); }
Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double size) {
  if (!(size >= 0) || !std::isfinite(size)) return Acad::eInvalidInput;
  return writeReal(kStyle, 40, size);
}
double AcDbTextStyleTableRecord::xScale() const { return realOf(kStyle, 41, 1); }
Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double scale) {
  if (!(scale > 0) || !std::isfinite(scale)) return Acad::eInvalidInput;
  return writeReal(kStyle, 41, scale);
}
double AcDbTextStyleTableRecord::obliquingAngle() const { return realOf(kStyle, 50, 0) * std::numbers::pi / 180.0; }
double AcDbTextStyleTableRecord::priorSize() const { return realOf(kStyle, 42, 0); }
Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double radians) {
  const double degrees = radians * 180.0 / std::numbers::pi;
  // Single precision, as styles store it, may read 85 a hair above.
  if (!(std::abs(degrees) <= 85.0 + 1e-4)) return Acad::eInvalidInput;
  return writeReal(kStyle, 50, degrees);
}
bool AcDbTextStyleTableRecord::isShapeFile() const { return (flags() & 1) != 0; }
bool AcDbTextStyleTableRecord::isVertical() const { return (flags() & 4) != 0; }

Acad::ErrorStatus AcDbTextStyleTableRecord::setIsShapeFile(bool shapeFile) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setFlag(1, shapeFile);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setIsVertical(bool vertical) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  setFlag(4, vertical);
  return Acad::eOk;
}

Adesk::UInt8 AcDbTextStyleTableRecord::flagBits() const { return static_cast<Adesk::UInt8>(intOf(kStyle, 71, 0) & 6); }

Acad::ErrorStatus AcDbTextStyleTableRecord::setFlagBits(Adesk::UInt8 bits) { return writeInt(kStyle, 71, bits & 6); }

Acad::ErrorStatus AcDbTextStyleTableRecord::font(std::wstring& typeface, bool& bold, bool& italic, int& charset,
                                                 int& pitchAndFamily) const {
  typeface.clear();
  bold = italic = false;
  charset = pitchAndFamily = 0;
  bool in = false;
  for (const Group& g : nwXdataGroups()) {
    if (g.code == 1001) {
      in = g.value == "ACAD";
    } else if (in && g.code == 1000 && typeface.empty()) {
      typeface = nw::dxf::decodeValue(g.value);
    } else if (in && g.code == 1071) {
      auto v = static_cast<std::uint32_t>(nw::parseInteger(g.value).value_or(0));
      italic = (v >> 24) & 1;
      bold = (v >> 25) & 1;
      charset = (v >> 8) & 0xFF;
      pitchAndFamily = v & 0xFF;
    }
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const ACHAR* typeface, bool bold, bool italic, int charset,
                                                    int pitchAndFamily) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  resbuf* app = acutNewRb(1001);
  resbuf* face = acutNewRb(1000);
  resbuf* bits = acutNewRb(1071);
  std::wstring a = L"ACAD", f = typeface ? typeface : L"";
  app->resval.rstring = new ACHAR[a.size() + 1];
  std::wcscpy(app->resval.rstring, a.c_str());
  face->resval.rstring = new ACHAR[f.size() + 1];
  std::wcscpy(face->resval.rstring, f.c_str());
  bits->resval.rlong = static_cast<std::int32_t>((italic ? 1u << 24 : 0) | (bold ? 1u << 25 : 0) |
                                                 ((static_cast<unsigned>(charset) & 0xFF) << 8) |
                                                 (static_cast<unsigned>(pitchAndFamily) & 0xFF));
  app->rbnext = face;
  face->rbnext = bits;
  Acad::ErrorStatus status = setXData(app);
  acutRelRb(app);
  if (status == Acad::eRegappIdNotFound) status = Acad::eOk;
  return status;
}

// ---- registered application, views, viewports, UCS ----------------------------------

Acad::ErrorStatus nw::cad::ensureRegApp(AcDbDatabase* database, std::wstring_view name) {
  if (!database->nwImpl().findRecord(TableKind::Appid, name).isNull()) return Acad::eOk;
  AcDbRegAppTable* apps = nullptr;
  if (Acad::ErrorStatus s = database->getRegAppTable(apps, AcDb::kForWrite); s != Acad::eOk) return s;
  auto app = std::make_unique<AcDbRegAppTableRecord>();
  const std::wstring text(name);
  Acad::ErrorStatus status = app->setName(text.c_str());
  if (status == Acad::eOk) status = apps->add(app.get());
  if (status == Acad::eOk) app.release()->close();
  apps->close();
  return status;
}

AcDbRegAppTableRecord::AcDbRegAppTableRecord() {
  addSubclass(kRecord);
  addSubclass("AcDbRegAppTableRecord");
  appendGroup("AcDbRegAppTableRecord", 2, "");
  appendGroup("AcDbRegAppTableRecord", 70, "0");
}

AcGePoint2d AcDbAbstractViewTableRecord::centerPoint() const {
  AcGePoint3d p = pointOf(subclassName(), centerCode());
  return AcGePoint2d(p.x, p.y);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setCenterPoint(const AcGePoint2d& p) { return writePoint(subclassName(), centerCode(), AcGePoint3d(p.x, p.y, 0), false); }
double AcDbAbstractViewTableRecord::height() const { return realOf(subclassName(), heightCode(), 1); }
Acad::ErrorStatus AcDbAbstractViewTableRecord::setHeight(double h) { return writeReal(subclassName(), heightCode(), h); }
double AcDbAbstractViewTableRecord::width() const {
  if (widthCode() < 0) return height() * realOf(subclassName(), 41, 1);
  return realOf(subclassName(), widthCode(), 1);
}
Acad::ErrorStatus AcDbAbstractViewTableRecord::setWidth(double w) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  if (widthCode() < 0) {
    double h = height();
    setReal(subclassName(), 41, h != 0 ? w / h : 1);
  } else {
    setReal(subclassName(), widthCode(), w);
  }
  return Acad::eOk;
}
AcGePoint3d AcDbAbstractViewTableRecord::target() const { return pointOf(subclassName(), targetCode()); }
AcGeVector3d AcDbAbstractViewTableRecord::viewDirection() const {
  return pointOf(subclassName(), directionCode(), AcGePoint3d(0, 0, 1)).asVector();
}
double AcDbAbstractViewTableRecord::viewTwist() const { return realOf(subclassName(), twistCode(), 0) * std::numbers::pi / 180.0; }

AcDbViewTableRecord::AcDbViewTableRecord() {
  addSubclass(kRecord);
  addSubclass("AcDbViewTableRecord");
  appendGroup("AcDbViewTableRecord", 2, "");
  appendGroup("AcDbViewTableRecord", 70, "0");
  appendGroup("AcDbViewTableRecord", 40, "1");
  appendGroup("AcDbViewTableRecord", 10, "0");
  appendGroup("AcDbViewTableRecord", 20, "0");
  appendGroup("AcDbViewTableRecord", 41, "1");
}

AcDbViewportTableRecord::AcDbViewportTableRecord() {
  addSubclass(kRecord);
  addSubclass("AcDbViewportTableRecord");
  appendGroup("AcDbViewportTableRecord", 2, "");
  appendGroup("AcDbViewportTableRecord", 70, "0");
  appendGroup("AcDbViewportTableRecord", 10, "0");
  appendGroup("AcDbViewportTableRecord", 20, "0");
  appendGroup("AcDbViewportTableRecord", 11, "1");
  appendGroup("AcDbViewportTableRecord", 21, "1");
  appendGroup("AcDbViewportTableRecord", 12, "0");
  appendGroup("AcDbViewportTableRecord", 22, "0");
  appendGroup("AcDbViewportTableRecord", 40, "1");
  appendGroup("AcDbViewportTableRecord", 41, "1");
}

AcGePoint2d AcDbViewportTableRecord::lowerLeftCorner() const {
  AcGePoint3d p = pointOf("AcDbViewportTableRecord", 10);
  return AcGePoint2d(p.x, p.y);
}

AcGePoint2d AcDbViewportTableRecord::upperRightCorner() const {
  AcGePoint3d p = pointOf("AcDbViewportTableRecord", 11, AcGePoint3d(1, 1, 0));
  return AcGePoint2d(p.x, p.y);
}

AcDbUCSTableRecord::AcDbUCSTableRecord() {
  addSubclass(kRecord);
  addSubclass("AcDbUCSTableRecord");
  appendGroup("AcDbUCSTableRecord", 2, "");
  appendGroup("AcDbUCSTableRecord", 70, "0");
}

AcGePoint3d AcDbUCSTableRecord::origin() const { return pointOf("AcDbUCSTableRecord", 10); }
AcGeVector3d AcDbUCSTableRecord::xAxis() const { return pointOf("AcDbUCSTableRecord", 11, AcGePoint3d(1, 0, 0)).asVector(); }
AcGeVector3d AcDbUCSTableRecord::yAxis() const { return pointOf("AcDbUCSTableRecord", 12, AcGePoint3d(0, 1, 0)).asVector(); }

// ---- dimension style -----------------------------------------------------------------

namespace {
constexpr const char* kDimstyle = "AcDbDimStyleTableRecord";

struct DimVar {
  const wchar_t* name;
  int code;
  const char* fallback;
};

// The dimension variables with their DXF codes and AutoCAD's (imperial) defaults.
const DimVar kDimVars[] = {
    {L"DIMPOST", 3, ""},       {L"DIMAPOST", 4, ""},      {L"DIMSCALE", 40, "1"},    {L"DIMASZ", 41, "0.18"},
    {L"DIMEXO", 42, "0.0625"}, {L"DIMDLI", 43, "0.38"},   {L"DIMEXE", 44, "0.18"},   {L"DIMRND", 45, "0"},
    {L"DIMDLE", 46, "0"},      {L"DIMTP", 47, "0"},       {L"DIMTM", 48, "0"},       {L"DIMFXL", 49, "1"},
    {L"DIMJOGANG", 50, "0.785398163397"}, {L"DIMTFILL", 69, "0"}, {L"DIMTFILLCLR", 70, "0"}, {L"DIMTOL", 71, "0"},
    {L"DIMLIM", 72, "0"},      {L"DIMTIH", 73, "1"},      {L"DIMTOH", 74, "1"},      {L"DIMSE1", 75, "0"},
    {L"DIMSE2", 76, "0"},      {L"DIMTAD", 77, "0"},      {L"DIMZIN", 78, "0"},      {L"DIMAZIN", 79, "0"},
    {L"DIMARCSYM", 90, "0"},   {L"DIMTXT", 140, "0.18"},  {L"DIMCEN", 141, "0.09"},  {L"DIMTSZ", 142, "0"},
    {L"DIMALTF", 143, "25.4"}, {L"DIMLFAC", 144, "1"},    {L"DIMTVP", 145, "0"},     {L"DIMTFAC", 146, "1"},
    {L"DIMGAP", 147, "0.09"},  {L"DIMALTRND", 148, "0"},  {L"DIMALT", 170, "0"},     {L"DIMALTD", 171, "2"},
    {L"DIMTOFL", 172, "0"},    {L"DIMSAH", 173, "0"},     {L"DIMTIX", 174, "0"},     {L"DIMSOXD", 175, "0"},
    {L"DIMCLRD", 176, "0"},    {L"DIMCLRE", 177, "0"},    {L"DIMCLRT", 178, "0"},    {L"DIMADEC", 179, "0"},
    {L"DIMUNIT", 270, "2"},    {L"DIMDEC", 271, "4"},     {L"DIMTDEC", 272, "4"},    {L"DIMALTU", 273, "2"},
    {L"DIMALTTD", 274, "2"},   {L"DIMAUNIT", 275, "0"},   {L"DIMFRAC", 276, "0"},    {L"DIMLUNIT", 277, "2"},
    {L"DIMDSEP", 278, "46"},   {L"DIMTMOVE", 279, "0"},   {L"DIMJUST", 280, "0"},    {L"DIMSD1", 281, "0"},
    {L"DIMSD2", 282, "0"},     {L"DIMTOLJ", 283, "1"},    {L"DIMTZIN", 284, "0"},    {L"DIMALTZ", 285, "0"},
    {L"DIMALTTZ", 286, "0"},   {L"DIMFIT", 287, "3"},     {L"DIMUPT", 288, "0"},     {L"DIMATFIT", 289, "3"},
    {L"DIMFXLON", 290, "0"},   {L"DIMTXTDIRECTION", 294, "0"}, {L"DIMTXSTY", 340, "0"}, {L"DIMLDRBLK", 341, "0"},
    {L"DIMBLK", 342, "0"},     {L"DIMBLK1", 343, "0"},    {L"DIMBLK2", 344, "0"},    {L"DIMLTYPE", 345, "0"},
    {L"DIMLTEX1", 346, "0"},   {L"DIMLTEX2", 347, "0"},   {L"DIMLWD", 371, "-2"},    {L"DIMLWE", 372, "-2"},
};

const DimVar* dimVar(std::wstring_view name) {
  for (const DimVar& v : kDimVars)
    if (nw::cad::sameName(name, v.name)) return &v;
  return nullptr;
}

AcCmColor colorOfIndex(int index) {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(index));
  return c;
}
}  // namespace

namespace nw::cad {
// Code of a dimension variable (0 when the name is not one); shared with dimension overrides.
int dimVarCode(std::wstring_view name) {
  const DimVar* v = dimVar(name);
  return v ? v->code : 0;
}
const char* dimVarDefault(std::wstring_view name) {
  const DimVar* v = dimVar(name);
  return v ? v->fallback : "";
}
// The text style (DIMTXSTY) a dimension or dimension style uses, given the one it names: a
// dimension or style that names none uses the drawing's Standard one, as the CAD host reads it.
AcDbObjectId dimTextStyle(const AcDbDatabase* database, AcDbObjectId named) {
  if (!named.isNull() || !database) return named;
  return database->nwImpl().findRecord(TableKind::Style, L"Standard");
}
}  // namespace nw::cad

AcDbDimStyleTableRecord::AcDbDimStyleTableRecord() {
  addSubclass(kRecord);
  addSubclass(kDimstyle);
  appendGroup(kDimstyle, 2, "");
  appendGroup(kDimstyle, 70, "0");
}

bool AcDbDimStyleTableRecord::nwGetVar(std::wstring_view name, Group& value) const {
  const DimVar* v = dimVar(name);
  if (!v) return false;
  const Group* g = findGroup(kDimstyle, v->code);
  value = g ? *g : Group{v->code, v->fallback};
  return true;
}

Acad::ErrorStatus AcDbDimStyleTableRecord::nwSetVar(std::wstring_view name, std::string_view value) {
  if (Acad::ErrorStatus s = assertWriteEnabled(); s != Acad::eOk) return s;
  const DimVar* v = dimVar(name);
  if (!v) return Acad::eInvalidInput;
  ensureGroup(kDimstyle, v->code).value = std::string(value);
  // A record read from R12 names its arrowheads in groups 5, 6 and 7, obsolete beside the
  // handles: a reader that still takes the name would see another arrowhead than the one set.
  if (v->code >= 342 && v->code <= 344) removeGroups(kDimstyle, v->code - 337);
  return Acad::eOk;
}

double AcDbDimStyleTableRecord::dimReal(std::wstring_view name) const {
  Group g;
  return nwGetVar(name, g) ? nw::parseDouble(g.value).value_or(0) : 0;
}

int AcDbDimStyleTableRecord::dimInt(std::wstring_view name) const {
  Group g;
  return nwGetVar(name, g) ? static_cast<int>(nw::parseInteger(g.value).value_or(0)) : 0;
}

AcDbObjectId AcDbDimStyleTableRecord::dimId(std::wstring_view name) const {
  const DimVar* v = dimVar(name);
  if (!v) return AcDbObjectId();
  if (v->code == 340) return nw::cad::dimTextStyle(database(), idOf(kDimstyle, v->code));
  // R12 to R14 name an arrowhead by its block's name (groups 5, 6, 7) where later versions hold
  // the handle; a built-in one is named without its block's underscore ("OPEN", "_OPEN").
  if (v->code >= 342 && v->code <= 344 && !findGroup(kDimstyle, v->code) && database()) {
    const std::optional<std::string_view> named = valueText(kDimstyle, v->code - 337);
    if (!named || named->empty()) return AcDbObjectId();
    const nw::cad::DatabaseImpl& impl = database()->nwImpl();
    const std::wstring block = nw::cad::wide(*named);
    const AcDbObjectId id = impl.findRecord(nw::cad::TableKind::BlockRecord, block);
    return id.isNull() && block.front() != L'_' ? impl.findRecord(nw::cad::TableKind::BlockRecord, L"_" + block) : id;
  }
  return idOf(kDimstyle, v->code);
}

AcCmColor AcDbDimStyleTableRecord::dimclrt() const { return colorOfIndex(dimInt(L"DIMCLRT")); }
AcCmColor AcDbDimStyleTableRecord::dimclre() const { return colorOfIndex(dimInt(L"DIMCLRE")); }
AcCmColor AcDbDimStyleTableRecord::dimclrd() const { return colorOfIndex(dimInt(L"DIMCLRD")); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimtxt(double v) { return nwSetVar(L"DIMTXT", nw::cad::realText(v)); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimscale(double v) { return nwSetVar(L"DIMSCALE", nw::cad::realText(v)); }
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimclrt(const AcCmColor& c) {
  return nwSetVar(L"DIMCLRT", std::to_string(c.colorIndex()));
}

std::vector<std::wstring> AcDbDimStyleTableRecord::nwVarNames() {
  std::vector<std::wstring> names;
  for (const DimVar& v : kDimVars) names.emplace_back(v.name);
  return names;
}

// ---- filing of the member lists ---------------------------------------------------------

namespace {

Acad::ErrorStatus fileOutIds(AcDbDwgFiler* filer, const std::vector<AcDbObjectId>& ids) {
  filer->writeInt32(static_cast<Adesk::Int32>(ids.size()));
  for (AcDbObjectId id : ids) filer->writeHardOwnershipId(id);
  return filer->filerStatus();
}

Acad::ErrorStatus fileInIds(AcDbDwgFiler* filer, std::vector<AcDbObjectId>& ids) {
  Adesk::Int32 count = 0;
  if (Acad::ErrorStatus s = filer->readInt32(&count); s != Acad::eOk) return s;
  std::vector<AcDbObjectId> read;
  for (Adesk::Int32 i = 0; i < count; ++i) {
    AcDbObjectId id;
    if (Acad::ErrorStatus s = filer->readHardOwnershipId(&id); s != Acad::eOk) return s;
    read.push_back(id);
  }
  ids = std::move(read);
  return Acad::eOk;
}

}  // namespace

Acad::ErrorStatus AcDbSymbolTable::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus s = AcDbObject::dwgOutFields(filer); s != Acad::eOk || !filer->nwFilesBaseParts()) return s;
  return fileOutIds(filer, records_);
}

Acad::ErrorStatus AcDbSymbolTable::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus s = AcDbObject::dwgInFields(filer); s != Acad::eOk || !filer->nwFilesBaseParts()) return s;
  nameIndex_.reset();
  return fileInIds(filer, records_);
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* filer) const {
  if (Acad::ErrorStatus s = AcDbSymbolTableRecord::dwgOutFields(filer); s != Acad::eOk || !filer->nwFilesBaseParts()) return s;
  fileOutIds(filer, entities_);
  filer->writeHardOwnershipId(blockBegin_);
  return filer->writeHardOwnershipId(blockEnd_);
}

Acad::ErrorStatus AcDbBlockTableRecord::nwFileInCopy(const AcDbObject& source, nw::cad::FiledGroupLists* prepared,
                                                     nw::cad::CopyIdTranslator& ids) {
  // After AcDbObject's items, as dwgOutFields files them: the entities, then BLOCK and ENDBLK,
  // taken before anything is read back, as the filer has them.
  const auto& block = static_cast<const AcDbBlockTableRecord&>(source);
  const std::vector<AcDbObjectId> entities = block.entities_;
  const AcDbObjectId begin = block.blockBegin_, end = block.blockEnd_;
  if (Acad::ErrorStatus s = AcDbSymbolTableRecord::nwFileInCopy(source, prepared, ids); s != Acad::eOk) return s;
  std::vector<AcDbObjectId> read;
  read.reserve(entities.size());
  for (AcDbObjectId id : entities) read.push_back(ids.translated(id.handle().value(), nw::cad::CopyReference::Ownership));
  entities_ = std::move(read);
  blockBegin_ = ids.translated(begin.handle().value(), nw::cad::CopyReference::Ownership);
  blockEnd_ = ids.translated(end.handle().value(), nw::cad::CopyReference::Ownership);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* filer) {
  if (Acad::ErrorStatus s = AcDbSymbolTableRecord::dwgInFields(filer); s != Acad::eOk || !filer->nwFilesBaseParts()) return s;
  if (Acad::ErrorStatus s = fileInIds(filer, entities_); s != Acad::eOk) return s;
  filer->readHardOwnershipId(&blockBegin_);
  return filer->readHardOwnershipId(&blockEnd_);
}

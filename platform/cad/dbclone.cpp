// Deep clone, wblock clone, wblock, insert and purge.
#include "platform/cad/dbclone.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/container/static_vector.hpp>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbnamerefs.h"
#include "platform/cad/dbreactor.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxfclasses.h"
#include "platform/cad/dxf/dxfio.h"
#include "platform/cad/dxf/dxftags.h"
#include "platform/cad/dxf/sidebyside.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/hugepages.h"
#include "platform/win/numtext.h"

// ---- AcDbIdMapping -------------------------------------------------------------------

bool AcDbIdMapping::byHandle(const AcDbStub* key) const {
  // Stubs not yet given a handle share handle 0.
  return key && key->database == reservedFor_ && key->handle != 0 && key->handle < atHandle_.size();
}

std::size_t AcDbIdMapping::find(const AcDbStub* key) const {
  if (byHandle(key)) return atHandle_[key->handle] == 0 ? kNone : atHandle_[key->handle] - std::size_t{1};
  const auto found = at_.find(key);
  return found == at_.end() ? kNone : found->second;
}

void AcDbIdMapping::index(const AcDbStub* key, std::size_t at) {
  if (byHandle(key)) {
    atHandle_[key->handle] = static_cast<std::uint32_t>(at + 1);
  } else {
    at_[key] = at;
  }
}

void AcDbIdMapping::nwReserve(const AcDbDatabase& source) {
  const nw::cad::DatabaseImpl& impl = source.nwImpl();
  pairs_.reserve(impl.stubs.size());
  // Handles far beyond the object count are rare, and hashed rather than given room.
  reservedFor_ = &source;
  atHandle_.assign(std::min<std::uint64_t>(impl.nextHandle, 4 * std::uint64_t{impl.stubs.size()} + 64), 0);
  at_.clear();
  for (std::size_t i = 0; i < pairs_.size(); ++i) index(pairs_[i].key().stub(), i);
}

Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  if (const std::size_t at = find(pair.key().stub()); at != kNone) {
    pairs_[at] = pair;
  } else {
    index(pair.key().stub(), pairs_.size());
    pairs_.push_back(pair);
  }
  return Acad::eOk;
}

bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  const std::size_t at = find(pair.key().stub());
  if (at == kNone) return false;
  pair = pairs_[at];
  return true;
}

bool AcDbIdMapping::change(const AcDbIdPair& pair) {
  const std::size_t at = find(pair.key().stub());
  if (at == kNone) return false;
  pairs_[at] = pair;
  return true;
}

bool AcDbIdMapping::del(AcDbObjectId key) {
  const std::size_t at = find(key.stub());
  if (at == kNone) return false;
  pairs_.erase(pairs_.begin() + static_cast<std::ptrdiff_t>(at));
  std::fill(atHandle_.begin(), atHandle_.end(), 0);
  at_.clear();
  for (std::size_t i = 0; i < pairs_.size(); ++i) index(pairs_[i].key().stub(), i);
  return true;
}

namespace nw::cad {

// One cloning run from a source database into a destination (maybe the same database).
class DeepCloner : private CopyIdTranslator {
 public:
  DeepCloner(AcDbDatabase& source, AcDbDatabase& dest, AcDbIdMapping& map, AcDb::DuplicateRecordCloning drc)
      : source_(source.nwImpl()), dest_(dest.nwImpl()), map_(map), drc_(drc) {
    map_.nwStart(&source, &dest, drc);
  }

  Acad::ErrorStatus clonePrimaries(const AcDbObjectIdArray& ids, AcDbObjectId owner);
  // Copies the source's model space entities (with what they need) into the owner, as insert does.
  static Acad::ErrorStatus cloneModelSpace(AcDbDatabase& source, AcDbObjectId owner, AcDbIdMapping& map, bool preserveSource);
  // Makes ahead, on several threads, what filing each entity and symbol table record of the
  // source for its copy keeps of its groups, and a blank for its copy: for a copy of a whole
  // drawing, which files nearly all of them. Each source object is made (opened) here; the
  // source must not change until the copy is done.
  void prepareGroupLists();
  // Unmakes again the objects prepareGroupLists made of the source's tags and nothing holds open,
  // each on the thread that made it (its memory is that thread's, freed side by side): the source
  // is as it was read, and its end has little left to free on this thread.
  void unmakePrepared();

 private:
  class Filer;
  bool crossDatabase() const { return &source_ != &dest_; }
  AcDbObjectId mapped(AcDbObjectId key) const {
    AcDbIdPair pair(key, AcDbObjectId(), false);
    return map_.compute(pair) ? pair.value() : AcDbObjectId();
  }
  AcDbObject* sourceObject(AcDbObjectId id) {
    AcDbStub* stub = id.stub();
    if (!stub || stub->database != source_.owner() || !source_.materialize(stub)) return nullptr;
    return stub->object.get();
  }
  // The copy gets every group from its source's filing: a built-in class leaves out its defaults.
  // One made ahead is taken.
  std::unique_ptr<AcDbObject> blankLike(const AcDbObject& source) {
    if (Prepared* prepared = preparedOf(source); prepared && prepared->blank) return std::move(prepared->blank);
    return madeBlankLike(source);
  }
  static std::unique_ptr<AcDbObject> madeBlankLike(const AcDbObject& source) {
    std::unique_ptr<AcRxObject> made;
    {
      ReadConstruction filledByFiling(source.isA()->isBuiltIn());
      made.reset(source.isA()->create());
    }
    std::unique_ptr<AcDbObject> object(AcDbObject::cast(made.get()));
    if (object) (void)made.release();
    return object;
  }
  Acad::ErrorStatus clonePrimary(AcDbObjectId id, AcDbObjectId owner);
  Acad::ErrorStatus cloneRecord(AcDbObject& record, AcDbObjectId id, AcDbObjectId table, bool primary, AcDbObjectId& clone);
  AcDbObjectId cloneOwned(AcDbObjectId id);
  using Reference = CopyReference;
  AcDbObjectId translate(AcDbObjectId id, Reference reference);
  // The copy's id for a handle the source's filing names, read back as `reference`: a reference
  // to an object not copied (yet) is noted for the copy being filed, to be filed again.
  AcDbObjectId translated(std::uint64_t sourceHandle, Reference reference) override;
  // The same for an id not in the map.
  AcDbObjectId translateUnmapped(AcDbObjectId id, Reference reference);
  AcDbObjectId recordInDestination(AcDbObjectId record);
  // Wblock cloning: a dictionary entry a copy points at by hard pointer exists in the
  // destination, under the same names.
  AcDbObjectId entryInDestination(AcDbObjectId entry);
  AcDbObjectId dictionaryInDestination(AcDbObjectId dictionary);
  void fileInto(AcDbObject& source, AcDbStub* clone);
  // The destination's index of a source object's DXF name.
  std::uint16_t destNameOf(const AcDbStub* source) {
    if (source->dxfName >= destNames_.size()) destNames_.resize(source->dxfName + 1, kNoName);
    std::uint32_t& index = destNames_[source->dxfName];
    if (index == kNoName) {
      index = dest_.nameIndex(source_.dxfNameOf(source));
      if (crossDatabase()) carryClassEntry(source_.dxfNameOf(source));
    }
    return static_cast<std::uint16_t>(index);
  }
  // The source's CLASSES entry of a DXF name the destination lists no class of goes with the
  // first copy of that name: a reader needs it for objects of a class it does not know (kept as
  // proxies). The built-in classes the writer lists itself, with their counts, are left to it.
  void carryClassEntry(const std::string& dxfName);
  void bindNamedRecords(AcDbObject& clone);
  // The DXF groups of a copy that name records, and the tables they name, in binding order.
  using NamedGroups = boost::container::static_vector<std::pair<int, TableKind>, 5>;
  // A copy: binding clones records, whose own binding may add to the answers kept.
  NamedGroups namedRecordGroups(const AcDbObject& clone);
  void registerApplications(AcDbObject& clone);
  // Files again the copies that referred to objects cloned after them, so that those references
  // reach the copies too.
  void translateLateReferences();
  // An associative hatch copied without every object its loops were made from is associative
  // to nothing there: such copies are made plain hatches.
  void detachHatchesFromWhatStayed();
  void cloneSubentities(AcDbStub* source, AcDbStub* clone);
  TableKind tableKindOf(AcDbObjectId table) const {
    for (int k = 0; k < static_cast<int>(TableKind::Count); ++k)
      if (source_.tables[k] == table) return static_cast<TableKind>(k);
    return TableKind::Count;
  }

  DatabaseImpl& source_;
  DatabaseImpl& dest_;
  AcDbIdMapping& map_;
  AcDb::DuplicateRecordCloning drc_;
  std::vector<AcDbStub*> filing_;  // the copies being filled, innermost last: owners of what they own
  std::vector<AcDbObject*> filingSources_;  // their sources, in step with filing_
  struct LateReference {
    AcDbStub* clone;
    AcDbObjectId source;      // the object the copy was filed from
    AcDbObjectId referenced;  // a source object not cloned when the copy was filed
  };
  std::vector<LateReference> lateReferences_;
  // The associative hatches copied, with their sources.
  std::vector<std::pair<AcDbStub*, AcDbObjectId>> associativeHatches_;
  // Filing buffers done with, kept with their room for the next copies (one per level of
  // copies filed inside others).
  std::vector<std::string> spareBuffers_;
  // The target's record for a table and record name as the copies store it, for the names met
  // lately, one slot per hash of the name: copies name a few layers and linetypes over and
  // over, and the references of a drawing of many blocks each its own block once, which then
  // costs no entry of its own.
  struct BoundRecord {
    TableKind kind = TableKind::Count;
    std::string name;
    AcDbObjectId target;
  };
  std::array<BoundRecord, 256> boundRecords_;
  // namedRecordGroups's answers, by the copy's DXF name in the destination and whether it is an
  // entity: every copy asks, and a drawing has few kinds of object.
  std::vector<std::optional<NamedGroups>> namedGroups_;
  // The destination's index of each of the source's DXF names, as far as met (kNoName: not yet).
  static constexpr std::uint32_t kNoName = ~std::uint32_t{0};
  std::vector<std::uint32_t> destNames_;
  // What prepareGroupLists made of a source object: its lists and, where the workers made them,
  // a blank of its class (a built-in one), whose memory is then first touched there.
  struct Prepared {
    FiledGroupLists lists;
    std::unique_ptr<AcDbObject> blank;
  };
  // Those of its i-th object are prepared_[i], and preparedAt_[source handle] is i + 1 (0: none,
  // or taken by the first filing of the object). Made on this thread before the workers start,
  // for a drawing of many objects in huge pages: a fault per 2 MiB rather than per 4 KiB.
  std::vector<Prepared, nw::dxf::UnclearedAllocator<Prepared>> prepared_;
  std::vector<std::uint32_t> preparedAt_;
  // The stubs whose objects prepareGroupLists made of their tags, those thread i made in madeAhead_[i].
  std::vector<std::vector<AcDbStub*>> madeAhead_;
  Prepared* preparedOf(const AcDbObject& source) {
    const std::uint64_t handle = source.objectId().handle().value();
    if (handle >= preparedAt_.size() || preparedAt_[handle] == 0) return nullptr;
    const std::size_t i = preparedAt_[handle] - 1;
    return &prepared_[i];
  }
  // The lists prepared for a source object, taken; null when there are none.
  FiledGroupLists* takePrepared(const AcDbObject& source) {
    Prepared* prepared = preparedOf(source);
    if (!prepared) return nullptr;
    preparedAt_[source.objectId().handle().value()] = 0;
    return &prepared->lists;
  }
};

// Files a source's state, its group lists handed over whole, and reads it back into its clone,
// translating every id through the cloner: one buffer and one set of lists, written then read.
class DeepCloner::Filer : public NwBufferFiler {
 public:
  Filer(DeepCloner& cloner, AcDb::FilerType type) : NwBufferFiler(cloner.dest_.owner(), type), cloner_(cloner) {}
  Acad::ErrorStatus readHardOwnershipId(AcDbHardOwnershipId* id) override { return read(id, Reference::Ownership); }
  Acad::ErrorStatus readSoftOwnershipId(AcDbSoftOwnershipId* id) override { return read(id, Reference::Ownership); }
  Acad::ErrorStatus readHardPointerId(AcDbHardPointerId* id) override { return read(id, Reference::Hard); }
  Acad::ErrorStatus readSoftPointerId(AcDbSoftPointerId* id) override { return read(id, Reference::Soft); }
  KeptGroupLists* nwKeptGroupLists() override { return &kept_; }

 private:
  Acad::ErrorStatus read(AcDbObjectId* id, Reference reference) {
    AcDbHandle handle;
    if (Acad::ErrorStatus s = readAcDbHandle(&handle); s != Acad::eOk) return s;
    *id = cloner_.translated(handle.value(), reference);
    return Acad::eOk;
  }
  DeepCloner& cloner_;
  KeptGroupLists kept_;
};

namespace {

// Runs f on the object of id open for write, whether or not its opener already has it so.
template <typename F>
Acad::ErrorStatus withWritable(AcDbObjectId id, F f) {
  AcDbStub* stub = id.stub();
  if (!stub) return Acad::eNullObjectId;
  if (stub->writer && stub->object) {
    f(*stub->object);
    return Acad::eOk;
  }
  AcDbObject* object = nullptr;
  if (Acad::ErrorStatus s = acdbOpenAcDbObject(object, id, AcDb::kForWrite); s != Acad::eOk) return s;
  f(*object);
  return object->close();
}

}  // namespace

Acad::ErrorStatus DeepCloner::clonePrimaries(const AcDbObjectIdArray& ids, AcDbObjectId owner) {
  if (owner.isNull()) return Acad::eNullObjectId;
  if (owner.database() != dest_.owner()) return Acad::eWrongDatabase;
  for (AcDbObjectId id : ids) {
    if (id.database() != source_.owner()) return Acad::eWrongDatabase;
    // The source owner becomes the destination owner, as for every primary.
    AcDbObject* object = sourceObject(id);
    if (!object) return Acad::eNullObjectId;
    AcDbObjectId sourceOwner = object->ownerId();
    if (!sourceOwner.isNull() && mapped(sourceOwner).isNull()) map_.assign(AcDbIdPair(sourceOwner, owner, false, false, true));
  }
  for (AcDbObjectId id : ids) {
    if (!mapped(id).isNull()) continue;
    if (Acad::ErrorStatus s = clonePrimary(id, owner); s != Acad::eOk) return s;
  }
  translateLateReferences();
  detachHatchesFromWhatStayed();
  return Acad::eOk;
}

void DeepCloner::prepareGroupLists() {
  // Handles far beyond the object count are rare, and left to be made as they are filed.
  preparedAt_.assign(std::min<std::uint64_t>(source_.nextHandle, 4 * std::uint64_t{source_.stubs.size()} + 64), 0);
  std::vector<AcDbStub*> sources;
  sources.reserve(source_.stubs.size());
  for (AcDbStub& stub : source_.stubs) {
    if (stub.handle == 0 || stub.handle >= preparedAt_.size()) continue;
    const bool record = stub.object && AcDbSymbolTableRecord::cast(stub.object.get());
    if (stub.isEntity || record) sources.push_back(&stub);
  }
  // A few thousand objects are made faster on this thread alone than threads can be started.
  constexpr std::size_t kPerThread = 4096;
  const std::size_t cores = std::max(1u, std::min(9u, std::thread::hardware_concurrency()));
  const std::size_t workers = std::clamp<std::size_t>(sources.size() / kPerThread, 1, std::max<std::size_t>(1, cores - 1));
  prepared_.clear();
  if (sources.size() < kPerThread) {
    for (std::size_t i = 0; i < sources.size(); ++i) {
      prepared_.push_back({source_.materialize(sources[i]) ? sources[i]->object->nwFiledGroupLists() : FiledGroupLists{}, nullptr});
      if (sources[i]->object) preparedAt_[sources[i]->handle] = static_cast<std::uint32_t>(i + 1);
    }
    return;
  }
  // The threads make the objects and their lists, a run of them at a time, each taking the next
  // run when done (a thread the machine gives less time takes fewer); the classes are asked here first,
  // and what may touch the source's shared state is made here, in order: an object whose head
  // names others by handle (finding them may add stubs). An object of an application class,
  // whose reading may open others, ends the preparation there: the objects from it on are made
  // as they are filed.
  std::vector<AcRxClass*> classes(sources.size(), nullptr);  // of those the threads make
  for (std::size_t i = 0; i < sources.size(); ++i) {
    AcDbStub* stub = sources[i];
    if (stub->object || stub->tagBegin == 0) continue;
    AcRxClass* cls = source_.builtInClassToMake(stub);
    if (!cls) {
      sources.resize(i);
      break;
    }
    const dxf::RawTag* tags = source_.tags.data() + stub->tagBegin;
    std::uint32_t k = 0;
    while (k < stub->tagCount && (tags[k].code == 5 || tags[k].code == 105)) ++k;
    if (k < stub->tagCount && tags[k].code == 102) {
      source_.makeBuiltIn(stub, cls);
    } else {
      classes[i] = cls;
    }
  }
  const std::size_t pieces = workers + 1;
  // Room of more than a huge page is rounded up to whole ones, which it then takes all: its tail
  // would otherwise be made in small pages, fault by fault, before the workers start.
  constexpr std::size_t kPerHugePage = nw::kHugePageBytes / sizeof(Prepared);
  if (sources.size() > kPerHugePage) prepared_.reserve((sources.size() + kPerHugePage - 1) / kPerHugePage * kPerHugePage);
  prepared_.resize(sources.size());
  madeAhead_.assign(pieces, {});
  constexpr std::size_t kRun = 64;
  std::atomic<std::size_t> next{0};
  nw::dxf::sideBySide(pieces, [&](std::size_t piece) {
    for (std::size_t from = next.fetch_add(kRun); from < sources.size(); from = next.fetch_add(kRun)) {
      for (std::size_t i = from; i < std::min(from + kRun, sources.size()); ++i) {
        if (classes[i]) {
          source_.makeBuiltIn(sources[i], classes[i]);
          madeAhead_[piece].push_back(sources[i]);
        }
        const AcDbObject* object = sources[i]->object.get();
        if (!object) continue;
        prepared_[i].lists = object->nwFiledGroupLists();
        // An application class's constructor may do anything: its blanks are made as they are needed.
        if (object->isA()->isBuiltIn()) prepared_[i].blank = madeBlankLike(*object);
        preparedAt_[sources[i]->handle] = static_cast<std::uint32_t>(i + 1);
      }
    }
  });
}

void DeepCloner::unmakePrepared() {
  prepared_.clear();
  nw::dxf::sideBySide(madeAhead_.size(), [&](std::size_t piece) {
    for (AcDbStub* stub : madeAhead_[piece]) {
      const AcDbObject* object = stub->object.get();
      // One with transient reactors stays, to be told of its end with the source's.
      const bool told = object && object->links_ && !object->links_->transientReactors.empty();
      if (object && !told && stub->readers == 0 && !stub->writer && !stub->notifying) stub->object.reset();
    }
  });
  madeAhead_.clear();
}

void DeepCloner::translateLateReferences() {
  std::vector<std::pair<AcDbStub*, AcDbObjectId>> refile;
  std::set<AcDbStub*> refiled;
  for (const LateReference& late : lateReferences_) {
    if (mapped(late.referenced).isNull()) continue;
    // Each copy has one source, so the copy alone says whether it is listed already.
    if (refiled.insert(late.clone).second) refile.emplace_back(late.clone, late.source);
  }
  lateReferences_.clear();
  for (auto [clone, sourceId] : refile) {
    AcDbObject* source = sourceObject(sourceId);
    if (!source || !dest_.materialize(clone)) continue;
    // The owner and a renamed record's name were settled by the first filing.
    const std::uint64_t ownerHandle = clone->ownerHandle;
    auto* record = AcDbSymbolTableRecord::cast(clone->object.get());
    const std::wstring name = record ? record->name() : std::wstring();
    fileInto(*source, clone);
    clone->ownerHandle = ownerHandle;
    if (record && record->name() != name) {
      bool writer = clone->writer;
      clone->writer = true;
      record->setName(name.c_str());
      clone->writer = writer;
    }
  }
}

void DeepCloner::detachHatchesFromWhatStayed() {
  for (auto [clone, sourceId] : associativeHatches_) {
    const auto* source = AcDbHatch::cast(sourceObject(sourceId));
    AcDbObjectIdArray boundary;
    if (!source || source->getAssocObjIds(boundary) != Acad::eOk || !dest_.materialize(clone)) continue;
    const bool whole = std::all_of(boundary.begin(), boundary.end(), [&](AcDbObjectId id) {
      AcDbIdPair pair(id, AcDbObjectId(), false);
      return map_.compute(pair) && pair.isCloned() && !pair.value().isNull();
    });
    auto* hatch = AcDbHatch::cast(clone->object.get());
    if (whole || !hatch) continue;
    const bool writer = clone->writer;
    clone->writer = true;
    hatch->setAssociative(false);
    hatch->removeAssocObjIds();
    clone->writer = writer;
  }
  associativeHatches_.clear();
}

Acad::ErrorStatus DeepCloner::clonePrimary(AcDbObjectId id, AcDbObjectId owner) {
  AcDbObject* object = sourceObject(id);
  if (!object) return Acad::eNullObjectId;
  if (id.isErased()) return Acad::eWasErased;
  AcDbStub* ownerStub = owner.stub();
  if (!dest_.materialize(ownerStub)) return Acad::eNullObjectId;
  AcDbObject& ownerObject = *ownerStub->object;
  AcDbObjectId clone;
  if (AcDbSymbolTable::cast(&ownerObject) && AcDbSymbolTableRecord::cast(object)) {
    return cloneRecord(*object, id, owner, true, clone);
  }
  std::unique_ptr<AcDbObject> blank = blankLike(*object);
  if (!blank) return Acad::eNotThatKindOfClass;
  Acad::ErrorStatus status = Acad::eOk;
  if (auto* entity = AcDbEntity::cast(blank.get()); entity && AcDbBlockTableRecord::cast(&ownerObject)) {
    status = withWritable(owner, [&](AcDbObject& o) {
      status = static_cast<AcDbBlockTableRecord&>(o).appendAcDbEntity(clone, entity);
      if (status == Acad::eOk) (void)blank.release();
    });
  } else if (AcDbDictionary::cast(&ownerObject)) {
    std::wstring name;
    if (auto* dictionary = AcDbDictionary::cast(sourceObject(object->ownerId()))) dictionary->nameAt(id, name);
    if (name.empty()) name = L"*A" + std::to_wstring(dest_.nextHandle);
    status = withWritable(owner, [&](AcDbObject& o) {
      AcDbObject* raw = blank.get();
      status = static_cast<AcDbDictionary&>(o).setAt(name.c_str(), raw, clone);
      if (status == Acad::eOk) (void)blank.release();
    });
  } else {
    clone = dest_.addObject(std::move(blank), owner, false);
    dest_.objectsOrder.push_back(clone);
  }
  if (status != Acad::eOk) return status;
  map_.assign(AcDbIdPair(id, clone, true, true, true));
  fileInto(*object, clone.stub());
  clone.stub()->ownerHandle = owner.handle().value();
  notifyCopied(*object, *clone.stub()->object);
  return clone.stub()->object->close();
}

Acad::ErrorStatus DeepCloner::cloneRecord(AcDbObject& record, AcDbObjectId id, AcDbObjectId table, bool primary,
                                          AcDbObjectId& clone) {
  const std::string_view storedName = static_cast<AcDbSymbolTableRecord&>(record).nwStoredName();
  auto& destTable = static_cast<AcDbSymbolTable&>(*table.stub()->object);
  // An anonymous block ("*D1", "*U4"; not a layout's) is always a new block of its own. Any
  // other record is looked up and named as the source stores its name, which is decoded only
  // for a block that may be anonymous: a copy of many blocks copies as many records.
  std::wstring name;
  bool renamed = false;
  // (A name stored with an escape first may decode to one starting so.)
  if (AcDbBlockTableRecord::cast(&record) && (storedName.starts_with('*') || storedName.starts_with('\\')) &&
      AcDbBlockTableRecord::nwIsAnonymousName(name = static_cast<AcDbSymbolTableRecord&>(record).name())) {
    std::wstring prefix = name.substr(0, 2);
    for (int n = 1; destTable.has(name.c_str()); ++n) {
      name = prefix + std::to_wstring(n);
      renamed = true;
    }
  }
  // A renamed block's name is one the table does not hold.
  const AcDbObjectId existing = renamed ? AcDbObjectId() : destTable.nwFindStored(storedName);
  if (!existing.isNull()) {
    clone = existing;
    if (drc_ != AcDb::kDrcReplace || existing == id) {
      map_.assign(AcDbIdPair(id, existing, false, primary, true));
      return Acad::eOk;
    }
    map_.assign(AcDbIdPair(id, existing, true, primary, true));
    return withWritable(existing, [&](AcDbObject& target) {
      std::vector<AcDbObjectId> replaced;
      if (auto* block = AcDbBlockTableRecord::cast(&target)) {
        replaced = block->nwEntityIds();
        replaced.push_back(block->blockBeginId());
        replaced.push_back(block->blockEndId());
      }
      fileInto(record, existing.stub());
      existing.stub()->ownerHandle = table.handle().value();
      notifyCopied(record, target);
      for (AcDbObjectId old : replaced) withWritable(old, [](AcDbObject& o) { o.erase(); });
    });
  }
  std::unique_ptr<AcDbObject> blank = blankLike(record);
  auto* blankRecord = AcDbSymbolTableRecord::cast(blank.get());
  if (!blankRecord) return Acad::eNotThatKindOfClass;
  if (renamed) {
    blankRecord->setName(name.c_str());
  } else {
    blankRecord->nwSetStoredName(storedName);
  }
  Acad::ErrorStatus status = Acad::eOk;
  withWritable(table, [&](AcDbObject& t) {
    status = static_cast<AcDbSymbolTable&>(t).nwAddForCopy(clone, blankRecord);
    if (status == Acad::eOk) (void)blank.release();
  });
  if (status != Acad::eOk) return status;
  map_.assign(AcDbIdPair(id, clone, true, primary, true));
  // The stand-ins for a block's begin and end give way to the source's.
  fileInto(record, clone.stub());
  // Filed, the copy's owner is the source's table translated, which is not in the map: the copy
  // is the target table's, or the next copy out of this drawing finds no table for it.
  clone.stub()->ownerHandle = table.handle().value();
  auto& copied = static_cast<AcDbSymbolTableRecord&>(*clone.stub()->object);
  // A copy that stores the source's name has its name: only a renamed or re-encoded one is decoded.
  if (renamed || copied.nwStoredName() != storedName) {
    if (!renamed) name = static_cast<AcDbSymbolTableRecord&>(record).name();
    if (copied.name() != name) copied.nwSetNameLeavingReferences(name.c_str());
  }
  notifyCopied(record, copied);
  return clone.stub()->object->close();
}

AcDbObjectId DeepCloner::cloneOwned(AcDbObjectId id) {
  AcDbObject* object = sourceObject(id);
  if (!object) return AcDbObjectId();
  std::unique_ptr<AcDbObject> blank = blankLike(*object);
  if (!blank) return AcDbObjectId();
  // An owned object's owner is the copy that owns it, whatever the source's pointer said.
  AcDbObjectId owner = filing_.empty() ? translate(object->ownerId(), Reference::Soft) : AcDbObjectId(filing_.back());
  bool entity = id.stub()->isEntity;
  AcDbObjectId clone = dest_.addObject(std::move(blank), owner, entity);
  if (!entity) dest_.objectsOrder.push_back(clone);
  map_.assign(AcDbIdPair(id, clone, true, false, true));
  fileInto(*object, clone.stub());
  clone.stub()->ownerHandle = owner.handle().value();
  clone.stub()->erased = id.isErased();
  notifyCopied(*object, *clone.stub()->object);
  clone.stub()->object->close();
  return clone;
}

AcDbObjectId DeepCloner::translate(AcDbObjectId id, Reference reference) {
  if (id.isNull()) return id;
  if (AcDbObjectId done = mapped(id); !done.isNull()) return done;
  return translateUnmapped(id, reference);
}

AcDbObjectId DeepCloner::translated(std::uint64_t sourceHandle, Reference reference) {
  const AcDbObjectId source = source_.idOf(sourceHandle);
  if (source.isNull()) return source;
  if (AcDbObjectId done = mapped(source); !done.isNull()) return done;
  const AcDbObjectId id = translateUnmapped(source, reference);
  if (reference != Reference::Ownership && mapped(source).isNull() && !filing_.empty())
    lateReferences_.push_back({filing_.back(), filingSources_.back()->objectId(), source});
  return id;
}

AcDbObjectId DeepCloner::translateUnmapped(AcDbObjectId id, Reference reference) {
  if (reference == Reference::Ownership) return cloneOwned(id);
  if (!crossDatabase()) return id;
  AcDbObject* object = sourceObject(id);
  if (object && AcDbSymbolTableRecord::cast(object)) return recordInDestination(id);
  if (object && reference == Reference::Hard) return entryInDestination(id);
  return AcDbObjectId();
}

AcDbObjectId DeepCloner::dictionaryInDestination(AcDbObjectId dictionary) {
  if (dictionary == source_.owner()->namedObjectsDictionaryId()) return dest_.owner()->namedObjectsDictionaryId();
  if (AcDbObjectId done = mapped(dictionary); !done.isNull()) return done;
  auto* source = AcDbDictionary::cast(sourceObject(dictionary));
  auto* parent = source ? AcDbDictionary::cast(sourceObject(source->ownerId())) : nullptr;
  std::wstring name;
  if (!parent || parent->nameAt(dictionary, name) != Acad::eOk) return AcDbObjectId();
  const AcDbObjectId destParent = dictionaryInDestination(parent->objectId());
  if (destParent.isNull()) return AcDbObjectId();
  // The destination's dictionary of that name, or a new empty one for what is copied into it.
  AcDbObjectId found;
  withWritable(destParent, [&](AcDbObject& o) {
    auto& into = static_cast<AcDbDictionary&>(o);
    if (into.getAt(name.c_str(), found) == Acad::eOk) return;
    auto made = std::make_unique<AcDbDictionary>();
    if (into.setAt(name.c_str(), made.get(), found) == Acad::eOk) made.release()->close();
  });
  if (!found.isNull()) map_.assign(AcDbIdPair(dictionary, found, false, false, true));
  return found;
}

AcDbObjectId DeepCloner::entryInDestination(AcDbObjectId entry) {
  AcDbObject* object = sourceObject(entry);
  auto* owner = object ? AcDbDictionary::cast(sourceObject(object->ownerId())) : nullptr;
  std::wstring name;
  if (!owner || owner->nameAt(entry, name) != Acad::eOk) return AcDbObjectId();
  const AcDbObjectId into = dictionaryInDestination(owner->objectId());
  auto* destination = !into.isNull() && dest_.materialize(into.stub()) ? AcDbDictionary::cast(into.stub()->object.get()) : nullptr;
  if (!destination) return AcDbObjectId();
  // An entry of that name is kept, as a record of that name is.
  if (AcDbObjectId existing; destination->getAt(name.c_str(), existing) == Acad::eOk) {
    map_.assign(AcDbIdPair(entry, existing, false, false, true));
    return existing;
  }
  std::unique_ptr<AcDbObject> blank = blankLike(*object);
  if (!blank) return AcDbObjectId();
  AcDbObjectId clone;
  withWritable(into, [&](AcDbObject& o) {
    if (static_cast<AcDbDictionary&>(o).setAt(name.c_str(), blank.get(), clone) == Acad::eOk) (void)blank.release();
  });
  if (clone.isNull()) return AcDbObjectId();
  map_.assign(AcDbIdPair(entry, clone, true, false, true));
  fileInto(*object, clone.stub());
  clone.stub()->ownerHandle = into.handle().value();
  notifyCopied(*object, *clone.stub()->object);
  clone.stub()->object->close();
  return clone;
}

AcDbObjectId DeepCloner::recordInDestination(AcDbObjectId record) {
  AcDbObject* object = sourceObject(record);
  if (!object) return AcDbObjectId();
  TableKind kind = tableKindOf(object->ownerId());
  if (kind == TableKind::Count) return AcDbObjectId();
  AcDbObjectId clone;
  // Records the copies depend on keep the target's record of the same name.
  AcDb::DuplicateRecordCloning drc = drc_;
  drc_ = AcDb::kDrcIgnore;
  cloneRecord(*object, record, dest_.table(kind), false, clone);
  drc_ = drc;
  return clone;
}

void DeepCloner::fileInto(AcDbObject& source, AcDbStub* clone) {
  AcDbObject& object = *clone->object;
  // The platform's own classes (but the tables) are filed in without the stream, which gives
  // the same; an application's class files itself.
  const bool streamed = !source.isA()->isBuiltIn() || object.isA() != source.isA() || AcDbSymbolTable::cast(&source);
  // Taken: a later filing of the object (a late reference's) makes its lists anew.
  FiledGroupLists* prepared = takePrepared(source);
  std::optional<Filer> filer;
  if (streamed) {
    filer.emplace(*this, crossDatabase() ? AcDb::kWblockCloneFiler : AcDb::kDeepCloneFiler);
    if (!spareBuffers_.empty()) {
      filer->setBytes(std::move(spareBuffers_.back()));
      spareBuffers_.pop_back();
    }
    filer->nwKeptGroupLists()->prepared = prepared;
    source.dwgOutFields(&*filer);
    filer->nwKeptGroupLists()->prepared = nullptr;
    filer->rewind();
  }
  bool writer = clone->writer;
  clone->writer = true;
  filing_.push_back(clone);
  filingSources_.push_back(&source);
  if (filer) {
    object.dwgInFields(&*filer);
  } else {
    object.nwFileInCopy(source, prepared, *this);
  }
  object.removePersistentReactor(AcDbObjectId());
  clone->writer = writer;
  clone->dxfName = destNameOf(source.objectId().stub());
  if (crossDatabase()) {
    bindNamedRecords(object);
    registerApplications(object);
  }
  cloneSubentities(source.objectId().stub(), clone);
  if (const auto* hatch = AcDbHatch::cast(&source); hatch && hatch->associative())
    associativeHatches_.emplace_back(clone, source.objectId());
  filingSources_.pop_back();
  filing_.pop_back();
  if (filer) {
    spareBuffers_.push_back(filer->takeBytes());
    spareBuffers_.back().clear();
  }
}

DeepCloner::NamedGroups DeepCloner::namedRecordGroups(const AcDbObject& clone) {
  const AcDbStub* stub = clone.objectId().stub();
  const bool entity = AcDbEntity::cast(&clone) != nullptr;
  const std::size_t at = 2 * std::size_t{stub->dxfName} + (entity ? 1 : 0);
  if (at >= namedGroups_.size()) namedGroups_.resize(at + 1);
  std::optional<NamedGroups>& known = namedGroups_[at];
  if (known) return *known;
  const std::string& dxfName = dest_.dxfNameOf(stub);
  // The references a rename keeps true are the ones a copy binds (application names apart,
  // registered on their own), so every kind of dimension takes its picture block along.
  NamedGroups named;
  for (const int code : {8, 6, 7, 3, 2})
    if (const auto kind = namedRecordTable(dxfName, entity, false, code)) named.push_back({code, *kind});
  return *(known = named);
}

namespace {

// Where the CLASS entry of `dxfName` begins in a CLASSES section's groups and where it ends
// (both the size when there is none).
std::pair<std::size_t, std::size_t> classEntry(const GroupList& classes, std::string_view dxfName) {
  for (std::size_t begin = 0; begin < classes.size(); ++begin) {
    if (classes[begin].code != 0) continue;
    std::size_t end = begin + 1;
    bool named = false;
    for (; end < classes.size() && classes[end].code != 0; ++end)
      if (classes[end].code == 1 && sameName(classes[end].value.view(), dxfName)) named = true;
    if (named) return {begin, end};
    begin = end - 1;
  }
  return {classes.size(), classes.size()};
}

}  // namespace

void DeepCloner::carryClassEntry(const std::string& dxfName) {
  if (classEntry(dest_.classes, dxfName).first != dest_.classes.size()) return;
  const auto builtins = dxf::builtinClasses();
  if (std::any_of(builtins.begin(), builtins.end(), [&](const dxf::BuiltinClass& cls) { return sameName(cls.dxfName, dxfName); }))
    return;
  const auto [begin, end] = classEntry(source_.classes, dxfName);
  dest_.classes.insert(dest_.classes.end(), source_.classes.begin() + static_cast<std::ptrdiff_t>(begin),
                       source_.classes.begin() + static_cast<std::ptrdiff_t>(end));
}

void DeepCloner::bindNamedRecords(AcDbObject& clone) {
  const NamedGroups named = namedRecordGroups(clone);
  if (named.empty()) return;
  // The first group of each code, found in one pass: binding changes values, never the list.
  std::array<const Group*, NamedGroups::static_capacity> firsts{};
  for (const Group& g : clone.nwGroups())
    for (std::size_t i = 0; i < named.size(); ++i)
      if (g.code == named[i].first && !firsts[i]) firsts[i] = &g;
  for (std::size_t i = 0; i < named.size(); ++i) {
    const TableKind kind = named[i].second;
    const Group* group = firsts[i];
    if (!group || group->value.empty()) continue;
    // Hashed and compared in place: a key string made for each copy would be thrown away.
    const std::string_view name = group->value.view();
    std::uint32_t hash = 2166136261u;  // FNV-1a over the kind's character, then the name: names are short
    const auto mix = [&hash](char c) { hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u; };
    mix(static_cast<char>(kind));
    for (const char c : name) mix(c);
    BoundRecord& bound = boundRecords_[hash % boundRecords_.size()];
    AcDbObjectId target;
    if (!bound.target.isNull() && bound.kind == kind && bound.name == name) {
      target = bound.target;
    } else {
      const AcDbObjectId record = source_.findStoredRecord(kind, name);
      if (record.isNull()) continue;
      // Cloning the record binds its own names, which may take the slot meanwhile.
      target = translate(record, Reference::Soft);
      if (!target.isNull()) {
        bound.kind = kind;
        bound.name.assign(name);
        bound.target = target;
      }
    }
    // The copy names the target's record as the target spells it (an anonymous block is
    // renamed when it is copied).
    auto* targetRecord = target.isNull() ? nullptr : AcDbSymbolTableRecord::cast(target.stub()->object.get());
    if (targetRecord && group->value != targetRecord->nwStoredName())
      const_cast<Group*>(group)->value = targetRecord->nwStoredName();
  }
}

// Xdata needs its applications registered in the destination: the source's records are copied
// (or the destination's own of the same name kept).
void DeepCloner::registerApplications(AcDbObject& clone) {
  for (const Group& g : clone.nwXdataGroups()) {
    if (g.code != 1001 || g.value.empty()) continue;
    const std::wstring name = wide(g.value);
    if (!dest_.findRecord(TableKind::Appid, name).isNull()) continue;
    AcDbObjectId record = source_.findRecord(TableKind::Appid, name);
    if (!record.isNull()) {
      translate(record, Reference::Soft);
      continue;
    }
    auto added = std::make_unique<AcDbRegAppTableRecord>();
    added->setName(name.c_str());
    withWritable(dest_.table(TableKind::Appid), [&](AcDbObject& table) {
      if (static_cast<AcDbSymbolTable&>(table).add(added.get()) == Acad::eOk) added.release()->close();
    });
  }
}

void DeepCloner::cloneSubentities(AcDbStub* source, AcDbStub* clone) {
  auto it = source_.subentities.find(source);
  if (it == source_.subentities.end()) return;
  std::vector<AcDbObjectId> subs = it->second;
  std::vector<AcDbObjectId> clones;
  for (AcDbObjectId sub : subs) {
    AcDbObjectId copy = translate(sub, Reference::Ownership);
    if (!copy.isNull()) clones.push_back(copy);
  }
  dest_.subentities[clone] = std::move(clones);
}

}  // namespace nw::cad

using nw::cad::DeepCloner;
using nw::cad::TableKind;

// ---- AcDbDatabase --------------------------------------------------------------------

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map, bool) {
  if (owner.isNull()) return Acad::eNullObjectId;
  DeepCloner cloner(*this, *owner.database(), map, AcDb::kDrcIgnore);
  return cloner.clonePrimaries(ids, owner);
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner, AcDbIdMapping& map,
                                                   AcDb::DuplicateRecordCloning drc, bool) {
  if (owner.isNull()) return Acad::eNullObjectId;
  DeepCloner cloner(*this, *owner.database(), map, drc);
  return cloner.clonePrimaries(ids, owner);
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output) {
  output = nullptr;
  auto copy = std::make_unique<AcDbDatabase>(false, true);
  if (!nw::cad::DxfReader::read(copy->nwImpl(), nwDxfText(), "wblock")) return Acad::eInvalidInput;
  copy->nwImpl().journal.clear();
  copy->nwImpl().modificationCount = 0;
  output = copy.release();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output, const AcDbObjectIdArray& ids, const AcGePoint3d& basePoint,
                                       AcDb::DuplicateRecordCloning drc) {
  output = nullptr;
  auto copy = std::make_unique<AcDbDatabase>(true, true);
  AcDbIdMapping map;
  if (Acad::ErrorStatus s = wblockCloneObjects(ids, copy->modelSpaceId(), map, drc); s != Acad::eOk) return s;
  copy->nwSetHeaderVar(L"$INSBASE", {{10, nw::cad::realText(basePoint.x)}, {20, nw::cad::realText(basePoint.y)},
                                     {30, nw::cad::realText(basePoint.z)}});
  output = copy.release();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output, AcDbObjectId blockId) {
  output = nullptr;
  AcDbBlockTableRecord* block = nullptr;
  if (Acad::ErrorStatus s = acdbOpenObject(block, blockId, AcDb::kForRead); s != Acad::eOk) return s;
  std::vector<AcDbObjectId> entities = block->nwEntityIds();
  AcGePoint3d origin = block->origin();
  block->close();
  return wblock(output, AcDbObjectIdArray(entities.begin(), entities.end()), origin, AcDb::kDrcIgnore);
}

namespace {

AcDbObjectIdArray modelSpaceEntities(AcDbDatabase& db) {
  AcDbObjectIdArray ids;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return ids;
  for (AcDbObjectId id : space->nwEntityIds()) ids.append(id);
  space->close();
  return ids;
}

}  // namespace

// The whole of model space is copied: the source's objects bound what the map will hold and
// how many objects and records the target gains, whose handles are then found without hashing
// and whose stubs and records are given room at once. A source thrown away after the insert has
// its objects made and their groups prepared ahead.
Acad::ErrorStatus DeepCloner::cloneModelSpace(AcDbDatabase& source, AcDbObjectId owner, AcDbIdMapping& map, bool preserveSource) {
  map.nwReserve(source);
  AcDbDatabase& target = *owner.database();
  target.nwImpl().byHandle.reserve(target.nwImpl().stubs.size() + source.nwImpl().stubs.size());
  target.nwImpl().reserveStubs(source.nwImpl().stubs.size());
  for (int k = 0; k < static_cast<int>(TableKind::Count); ++k)
    target.nwImpl().reserveRecords(static_cast<TableKind>(k), source.nwImpl().recordCount(static_cast<TableKind>(k)));
  const AcDbObjectIdArray primaries = modelSpaceEntities(source);
  DeepCloner cloner(source, target, map, AcDb::kDrcIgnore);
  if (preserveSource) return cloner.clonePrimaries(primaries, owner);
  cloner.prepareGroupLists();
  const Acad::ErrorStatus status = cloner.clonePrimaries(primaries, owner);
  cloner.unmakePrepared();
  return status;
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* name, AcDbDatabase* source,
                                      bool preserveSourceDatabase) {
  blockId.setNull();
  if (!source || !name || !*name) return Acad::eInvalidInput;
  if (source == this) return Acad::eWrongDatabase;
  AcDbBlockTable* blocks = nullptr;
  if (Acad::ErrorStatus s = getBlockTable(blocks, AcDb::kForWrite); s != Acad::eOk) return s;
  if (blocks->has(name)) {
    blocks->close();
    return Acad::eDuplicateRecordName;
  }
  auto* block = new AcDbBlockTableRecord;
  block->setName(name);
  Acad::ErrorStatus status = blocks->add(blockId, block);
  blocks->close();
  if (status != Acad::eOk) {
    delete block;
    return status;
  }
  nw::cad::GroupList base;
  AcGePoint3d origin;
  if (source->nwHeaderVar(L"$INSBASE", base))
    for (const nw::cad::Group& g : base) {
      double v = nw::parseDouble(g.value).value_or(0);
      if (g.code == 10) origin.x = v;
      if (g.code == 20) origin.y = v;
      if (g.code == 30) origin.z = v;
    }
  block->setOrigin(origin);
  block->close();
  AcDbIdMapping map;
  return DeepCloner::cloneModelSpace(*source, blockId, map, preserveSourceDatabase);
}

Acad::ErrorStatus AcDbDatabase::insert(const AcGeMatrix3d& transform, AcDbDatabase* source, bool preserveSourceDatabase) {
  if (!source) return Acad::eInvalidInput;
  if (source == this) return Acad::eWrongDatabase;
  AcDbIdMapping map;
  if (Acad::ErrorStatus s = DeepCloner::cloneModelSpace(*source, modelSpaceId(), map, preserveSourceDatabase); s != Acad::eOk)
    return s;
  for (const AcDbIdPair& pair : map.nwPairs()) {
    if (!pair.isPrimary() || !pair.isCloned()) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, pair.value(), AcDb::kForWrite) != Acad::eOk) continue;
    entity->transformBy(transform);
    entity->close();
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::purge(AcDbObjectIdArray& ids) {
  nw::cad::DatabaseImpl& impl = *impl_;
  const nw::cad::RecordReferences references = nw::cad::collectRecordReferences(impl);
  // Records a drawing always keeps.
  const std::pair<TableKind, const wchar_t*> kept[] = {
      {TableKind::Layer, L"0"},          {TableKind::Layer, L"Defpoints"},   {TableKind::Ltype, L"ByLayer"},
      {TableKind::Ltype, L"ByBlock"},    {TableKind::Ltype, L"Continuous"},  {TableKind::Style, L"Standard"},
      {TableKind::Dimstyle, L"Standard"}};
  auto referenced = [&](AcDbObjectId id) {
    if (references.handles.count(id.handle().value())) return true;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk) return true;
    bool used = false;
    if (auto* record = AcDbSymbolTableRecord::cast(object)) {
      const std::wstring name = record->name();
      if (auto kind = nw::cad::tableKindOf(impl, record->ownerId())) {
        used = references.uses(*kind, name, 0);
        for (auto [keptKind, keptName] : kept) used = used || (keptKind == *kind && nw::cad::sameName(keptName, name));
      }
      if (auto* block = AcDbBlockTableRecord::cast(object)) used = used || block->isLayout();
    }
    object->close();
    return used;
  };
  ids.erase(std::remove_if(ids.begin(), ids.end(), referenced), ids.end());
  return Acad::eOk;
}

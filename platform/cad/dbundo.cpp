// The undo journal: snapshots before changes, and their restoration in reverse order.
#include "platform/cad/dbundo.h"

#include <algorithm>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbreactor.h"
#include "platform/cad/dbsymtb.h"

namespace nw::cad {

namespace {

std::vector<std::pair<AcDbObjectId, bool>> subentityFlags(const DatabaseImpl& db, AcDbStub* stub) {
  std::vector<std::pair<AcDbObjectId, bool>> flags;
  auto it = db.subentities.find(stub);
  if (it == db.subentities.end()) return flags;
  for (AcDbObjectId id : it->second) flags.emplace_back(id, id.stub()->erased);
  return flags;
}

// The name of a block table record; empty for any other object.
std::wstring blockRecordName(const AcDbStub* stub) {
  const auto* record = stub->object ? AcDbBlockTableRecord::cast(stub->object.get()) : nullptr;
  return record ? record->name() : std::wstring();
}

// Renames a block record as the undo's own work (journalled by nothing). The name is free.
void renameInUndo(DatabaseImpl& db, AcDbStub* stub, const std::wstring& name) {
  const bool writer = stub->writer;
  stub->writer = true;
  static_cast<AcDbSymbolTableRecord*>(stub->object.get())->nwSetNameLeavingReferences(name.c_str());
  stub->writer = writer;
  db.noteRecordWritten(stub);
}

// A block record an undo gives back a name (`now`) that another record of its table took since
// without a journal entry: showing a paper layout as display, with undo recording off, swaps
// the paper space's name between two records. The other takes the name this one leaves, as the
// swap would have, so no two blocks share a name, and this one's block begin is named again.
void giveBackSwappedName(DatabaseImpl& db, AcDbStub* stub, const std::wstring& left) {
  const std::wstring now = blockRecordName(stub);
  if (left.empty() || now.empty() || sameName(left, now)) return;
  db.noteRecordWritten(stub);
  AcDbStub* owner = stub->ownerHandle ? db.stubOf(stub->ownerHandle) : nullptr;
  const auto* table = owner && owner->object ? AcDbSymbolTable::cast(owner->object.get()) : nullptr;
  if (!table) return;
  for (const AcDbObjectId id : table->nwRecordIds()) {
    AcDbStub* other = id.stub();
    if (other == stub || !sameName(blockRecordName(other), now)) continue;
    renameInUndo(db, other, left);
    renameInUndo(db, stub, now);
    return;
  }
}

}  // namespace

void UndoJournal::beginGroup() {
  if (depth_++ > 0) return;
  implicitOpen_ = false;
  entries_.push_back({changes_.size(), false});
  startSegment();
}

void UndoJournal::endGroup() {
  if (depth_ == 0) return;
  if (--depth_ > 0) return;
  // An empty group leaves no trace.
  if (!entries_.empty() && !entries_.back().mark && entries_.back().begin == changes_.size()) entries_.pop_back();
  startSegment();
}

void UndoJournal::setMark() {
  implicitOpen_ = false;
  withOpenGroupSetAside([&] { entries_.push_back({changes_.size(), true}); });
  startSegment();
}

int UndoJournal::markCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.mark; }));
}

template <typename Step>
void UndoJournal::withOpenGroupSetAside(Step step) {
  // The open group of the command doing the undo (empty, or holding that command's own
  // changes, which then count as the newest group) is reopened after the step.
  bool reopen = depth_ > 0;
  if (reopen && !entries_.empty() && !entries_.back().mark && entries_.back().begin == changes_.size()) entries_.pop_back();
  step();
  if (reopen) entries_.push_back({changes_.size(), false});
  implicitOpen_ = false;
  startSegment();
}

bool UndoJournal::undoNewestGroup(bool& crossedMark) {
  crossedMark = false;
  while (!entries_.empty() && entries_.back().mark) {
    entries_.pop_back();
    crossedMark = true;
  }
  if (entries_.empty()) return false;
  std::size_t begin = entries_.back().begin;
  std::vector<Change> inverse;
  while (changes_.size() > begin) {
    Change& change = changes_.back();
    if (change.undoable) inverse.push_back(revert(change));
    changes_.pop_back();
  }
  entries_.pop_back();
  if (!inverse.empty()) redo_.push_back({std::move(inverse), undoSteps_});
  return true;
}

int UndoJournal::redoStep() {
  if (redo_.empty()) return 0;
  const int step = redo_.back().step;
  int redone = 0;
  while (!redo_.empty() && redo_.back().step == step && redoGroup()) ++redone;
  return redone;
}

bool UndoJournal::redoGroup() {
  if (redo_.empty()) return false;
  std::vector<Change> group = std::move(redo_.back().inverse);
  redo_.pop_back();
  withOpenGroupSetAside([&] {
    entries_.push_back({changes_.size(), false});
    // Objects come back first, so that the states naming them by handle find them.
    for (bool objectsFirst : {true, false})
      for (auto it = group.rbegin(); it != group.rend(); ++it)
        if ((it->kind == ChangeKind::Removed) == objectsFirst) changes_.push_back(revert(*it));
  });
  return true;
}

int UndoJournal::undoGroups(int n) {
  ++undoSteps_;
  int undone = 0;
  withOpenGroupSetAside([&] {
    bool crossed = false;
    while (undone < n && undoNewestGroup(crossed)) ++undone;
  });
  return undone;
}

bool UndoJournal::undoBack() {
  ++undoSteps_;
  bool foundMark = false;
  withOpenGroupSetAside([&] {
    while (!entries_.empty()) {
      if (entries_.back().mark) {
        entries_.pop_back();
        foundMark = true;
        return;
      }
      bool crossed = false;
      undoNewestGroup(crossed);
    }
  });
  return foundMark;
}

void UndoJournal::rollBackTo(std::size_t position) {
  redo_.clear();
  while (changes_.size() > position) {
    revert(changes_.back());
    changes_.pop_back();
  }
  while (!entries_.empty() && entries_.back().begin > position) entries_.pop_back();
  while (!entries_.empty() && entries_.back().begin == position && (entries_.back().mark || depth_ == 0)) entries_.pop_back();
  if (depth_ > 0 && (entries_.empty() || entries_.back().mark)) entries_.push_back({changes_.size(), false});
  implicitOpen_ = false;
  startSegment();
}

void UndoJournal::clear() {
  // A deque that never held a change has no block map yet, and its clear() steps from that null
  // map (undefined behaviour clang's sanitizer stops on): only a journal with changes is cleared.
  if (!changes_.empty()) changes_.clear();
  entries_.clear();
  implicitOpen_ = false;
  if (depth_ > 0) entries_.push_back({0, false});
  startSegment();
}

void UndoJournal::enterTransaction() {
  ++transactions_;
  startSegment();
  // Objects already open for write change inside the transaction without being opened again.
  // Their snapshot here serves the abort; outside a group it is no step of UNDO.
  for (AcDbStub& stub : database_.stubs)
    if (stub.writer && stub.object && !stub.erased && seen_.mark(stub.handle)) snapshot(&stub, depth_ > 0 && undoRecording_);
}

void UndoJournal::leaveTransaction() {
  if (transactions_ > 0) --transactions_;
  startSegment();
}

void UndoJournal::ensureGroupForChange() {
  if (depth_ > 0 || implicitOpen_) return;
  entries_.push_back({changes_.size(), false});
  implicitOpen_ = true;
}

void UndoJournal::noteOpenForWrite(AcDbStub* stub) {
  forgetRedoUnlessUnrecorded();
  if (!recording() || !stub->object || !seen_.mark(stub->handle)) return;
  snapshot(stub, undoRecording_);
}

void UndoJournal::snapshot(AcDbStub* stub, bool undoable) {
  ensureGroupForChange();
  changes_.push_back(stateOf(database_, stub, undoable));
}

void UndoJournal::noteAdded(AcDbStub* stub) {
  forgetRedo();
  if (!recording()) return;
  seen_.mark(stub->handle);
  ensureGroupForChange();
  Change change;
  change.kind = ChangeKind::Added;
  change.undoable = undoRecording_;
  change.stub = stub;
  changes_.push_back(std::move(change));
}

void UndoJournal::noteHeaderChange(const std::string& name) {
  forgetRedoUnlessUnrecorded();
  if (!recording()) return;
  ensureGroupForChange();
  changes_.push_back(headerStateOf(database_, name, undoRecording_));
}

UndoJournal::Change UndoJournal::stateOf(DatabaseImpl& database, AcDbStub* stub, bool undoable) {
  NwBufferFiler filer(database.owner(), AcDb::kUndoFiler);
  stub->object->dwgOutFields(&filer);
  Change change;
  change.kind = ChangeKind::ObjectState;
  change.undoable = undoable;
  change.stub = stub;
  change.detail = std::make_unique<ChangeDetail>();
  change.detail->bytes = filer.bytes();
  change.detail->erased = stub->erased;
  change.detail->subentities = subentityFlags(database, stub);
  return change;
}

UndoJournal::Change UndoJournal::headerStateOf(const DatabaseImpl& database, const std::string& name, bool undoable) {
  Change change;
  change.kind = ChangeKind::Header;
  change.undoable = undoable;
  change.detail = std::make_unique<ChangeDetail>();
  change.detail->headerName = name;
  if (const HeaderVar* v = database.headerVar(name)) {
    change.detail->headerExisted = true;
    change.detail->headerGroups = v->groups;
  }
  return change;
}

UndoJournal::Change UndoJournal::revert(Change& change) {
  DatabaseImpl& db = database_;
  reverting_ = true;
  Change inverse;
  inverse.undoable = change.undoable;
  inverse.stub = change.stub;
  switch (change.kind) {
    case ChangeKind::ObjectState: {
      AcDbStub* stub = change.stub;
      inverse = stateOf(db, stub, change.undoable);
      const std::wstring blockName = blockRecordName(stub);
      bool writer = stub->writer;
      stub->writer = true;
      NwBufferFiler filer(db.owner(), AcDb::kUndoFiler);
      filer.setBytes(std::move(change.detail->bytes));
      stub->object->dwgInFields(&filer);
      stub->writer = writer;
      giveBackSwappedName(db, stub, blockName);
      stub->erased = change.detail->erased;
      if (!change.detail->subentities.empty()) {
        std::vector<AcDbObjectId>& subs = db.subentities[stub];
        subs.clear();
        for (auto& [id, erased] : change.detail->subentities) {
          subs.push_back(id);
          id.stub()->erased = erased;
        }
      } else {
        db.subentities.erase(stub);
      }
      notifyObjectModified(db, stub->object.get());
      break;
    }
    case ChangeKind::Added: {
      AcDbStub* stub = change.stub;
      inverse.kind = ChangeKind::Removed;
      stub->erased = true;
      if (db.stubOf(stub->handle) == stub) db.byHandle.erase(stub->handle);
      if (stub->handle + 1 == db.nextHandle) db.nextHandle = stub->handle;
      auto at = std::find(db.objectsOrder.begin(), db.objectsOrder.end(), AcDbObjectId(stub));
      if (at != db.objectsOrder.end()) {
        inverse.orderIndex = at - db.objectsOrder.begin();
        db.objectsOrder.erase(at);
      }
      if (auto subs = db.subentities.find(stub); subs != db.subentities.end()) {
        inverse.detail = std::make_unique<ChangeDetail>();
        inverse.detail->subentityIds = std::move(subs->second);
        db.subentities.erase(subs);
      }
      break;
    }
    case ChangeKind::Removed: {
      // Redo of an addition: the object comes back under its own handle.
      AcDbStub* stub = change.stub;
      inverse.kind = ChangeKind::Added;
      stub->erased = false;
      db.byHandle.set(stub->handle, stub);
      if (stub->handle >= db.nextHandle) db.nextHandle = stub->handle + 1;
      if (change.orderIndex >= 0)
        db.objectsOrder.insert(db.objectsOrder.begin() + std::min<std::ptrdiff_t>(change.orderIndex, db.objectsOrder.size()),
                               AcDbObjectId(stub));
      if (change.detail && !change.detail->subentityIds.empty()) db.subentities[stub] = std::move(change.detail->subentityIds);
      if (stub->object) notifyObjectAppended(db, stub->object.get());
      break;
    }
    case ChangeKind::Header: {
      ChangeDetail& was = *change.detail;
      inverse = headerStateOf(db, was.headerName, change.undoable);
      auto& header = db.header;
      auto it = std::find_if(header.begin(), header.end(), [&](const HeaderVar& v) { return sameName(v.name, was.headerName); });
      if (!was.headerExisted) {
        if (it != header.end()) header.erase(it);
      } else if (it != header.end()) {
        it->groups = std::move(was.headerGroups);
      } else {
        header.push_back({was.headerName, std::move(was.headerGroups)});
      }
      break;
    }
  }
  reverting_ = false;
  db.noteModified();
  return inverse;
}

}  // namespace nw::cad

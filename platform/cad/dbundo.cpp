// The undo journal: snapshots before changes, and their restoration in reverse order.
#include "platform/cad/dbundo.h"

#include <algorithm>

#include "platform/cad/dbimpl.h"
#include "platform/cad/dbreactor.h"

namespace nw::cad {

namespace {

std::vector<std::pair<AcDbObjectId, bool>> subentityFlags(const DatabaseImpl& db, AcDbStub* stub) {
  std::vector<std::pair<AcDbObjectId, bool>> flags;
  auto it = db.subentities.find(stub);
  if (it == db.subentities.end()) return flags;
  for (AcDbObjectId id : it->second) flags.emplace_back(id, id.stub()->erased);
  return flags;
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
  while (changes_.size() > begin) {
    Change& change = changes_.back();
    if (change.undoable) revert(change);
    changes_.pop_back();
  }
  entries_.pop_back();
  return true;
}

int UndoJournal::undoGroups(int n) {
  int undone = 0;
  withOpenGroupSetAside([&] {
    bool crossed = false;
    while (undone < n && undoNewestGroup(crossed)) ++undone;
  });
  return undone;
}

bool UndoJournal::undoBack() {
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
  changes_.clear();
  entries_.clear();
  implicitOpen_ = false;
  if (depth_ > 0) entries_.push_back({0, false});
  startSegment();
}

void UndoJournal::enterTransaction() {
  ++transactions_;
  startSegment();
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
  if (!recording() || !stub->object || !seen_.insert(stub).second) return;
  ensureGroupForChange();
  NwBufferFiler filer(database_.owner(), AcDb::kUndoFiler);
  stub->object->dwgOutFields(&filer);
  Change change;
  change.kind = ChangeKind::ObjectState;
  change.undoable = undoRecording_;
  change.stub = stub;
  change.bytes = filer.bytes();
  change.erased = stub->erased;
  change.subentities = subentityFlags(database_, stub);
  changes_.push_back(std::move(change));
}

void UndoJournal::noteAdded(AcDbStub* stub) {
  if (!recording()) return;
  seen_.insert(stub);
  ensureGroupForChange();
  Change change;
  change.kind = ChangeKind::Added;
  change.undoable = undoRecording_;
  change.stub = stub;
  changes_.push_back(std::move(change));
}

void UndoJournal::noteHeaderChange(const std::string& name) {
  if (!recording()) return;
  ensureGroupForChange();
  Change change;
  change.kind = ChangeKind::Header;
  change.undoable = undoRecording_;
  change.headerName = name;
  if (const HeaderVar* v = database_.headerVar(name)) {
    change.headerExisted = true;
    change.headerGroups = v->groups;
  }
  changes_.push_back(std::move(change));
}

void UndoJournal::revert(Change& change) {
  DatabaseImpl& db = database_;
  reverting_ = true;
  switch (change.kind) {
    case ChangeKind::ObjectState: {
      AcDbStub* stub = change.stub;
      bool writer = stub->writer;
      stub->writer = true;
      NwBufferFiler filer(db.owner(), AcDb::kUndoFiler);
      filer.setBytes(std::move(change.bytes));
      stub->object->dwgInFields(&filer);
      stub->writer = writer;
      stub->erased = change.erased;
      if (!change.subentities.empty()) {
        std::vector<AcDbObjectId>& subs = db.subentities[stub];
        subs.clear();
        for (auto& [id, erased] : change.subentities) {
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
      stub->erased = true;
      if (db.stubOf(stub->handle) == stub) db.byHandle.erase(stub->handle);
      if (stub->handle + 1 == db.nextHandle) db.nextHandle = stub->handle;
      db.objectsOrder.erase(std::remove(db.objectsOrder.begin(), db.objectsOrder.end(), AcDbObjectId(stub)),
                            db.objectsOrder.end());
      db.subentities.erase(stub);
      break;
    }
    case ChangeKind::Header: {
      auto& header = db.header;
      auto it = std::find_if(header.begin(), header.end(), [&](const HeaderVar& v) { return sameName(v.name, change.headerName); });
      if (!change.headerExisted) {
        if (it != header.end()) header.erase(it);
      } else if (it != header.end()) {
        it->groups = std::move(change.headerGroups);
      } else {
        header.push_back({change.headerName, std::move(change.headerGroups)});
      }
      break;
    }
  }
  reverting_ = false;
  db.noteModified();
}

}  // namespace nw::cad

// The undo journal of one drawing database.
//
// The journal records, before each change, what the change overwrites: an object's filed state
// (dwgOutFields through NwBufferFiler as an undo filer, with its erased flag and the list of its
// sub-entities) when it is first opened for write, an object's arrival when it is added, and a
// header variable's groups when it is set. Undoing restores those states in reverse order, so
// the same handles come back with byte-identical filed states: erased objects return, added
// objects go (erased for good, their handles free again and $HANDSEED falls back; an opener
// still holding one can close it). A block record given back a name that another record took
// since without a journal entry (a layout shown with undo recording off swaps the paper space's
// name) leaves that other record the name it gives up, so no two blocks share a name.
//
// Changes are journalled only while a group is open (one command, or one outermost document
// lock taken from application context: the editor calls beginGroup/endGroup) or while a
// transaction is active (see dbtrans.h), and only when undo recording is on for undo purposes:
// with recording disabled a change is still kept for a transaction's abort, never for UNDO.
// Nested beginGroup/endGroup pairs make one group. Marks ("UNDO M") sit between groups.
//
// UNDO maps onto the journal as follows (the editor's UNDO command runs inside its own group,
// which these calls set aside while they work):
//   "M"      setMark()                      UNDOMARKS is markCount()
//   "B"      undoBack()                     back to the newest mark (removed), or everything
//   n        undoGroups(n)                  n groups; marks crossed on the way are removed
//   "BE"/"E" beginGroup()/endGroup()
//   REDO     redoStep()                     every group the newest undo step took back
//   MREDO n  redoGroup() n times            "All": until none is left, "Last": once
// Each group an undo takes back can be redone, newest first, until the next change (which
// forgets them): any addition, and any other change made while undo recording is on, journalled
// or not. Changes made with recording off (a layout shown as display) leave them, as they leave
// the groups an undo can take back. A redo journals its groups again, so they can be undone.
//
// A transaction that starts while objects are open for write snapshots them first, so that
// its abort also takes back what is done to them inside it.
// Databases are used from the host's main thread only.
#pragma once

#include <boost/container/deque.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbhandlemarks.h"
#include "platform/cad/dbmain.h"

struct AcDbStub;

namespace nw::cad {

class DatabaseImpl;

class UndoJournal {
 public:
  explicit UndoJournal(DatabaseImpl& database) : database_(database) {}
  UndoJournal(const UndoJournal&) = delete;
  UndoJournal& operator=(const UndoJournal&) = delete;

  // ---- groups and marks (the editor's side) ----
  void beginGroup();
  void endGroup();  // without a matching beginGroup it does nothing
  int groupDepth() const { return depth_; }
  void setMark();
  int markCount() const;
  // Undoes up to n groups; returns how many were undone (0 when there was nothing to undo).
  int undoGroups(int n);
  // Undoes back to the newest mark and removes it. Returns false when there was no mark, in
  // which case everything journalled was undone ("Everything has been undone").
  bool undoBack();
  // Redoes the newest group an undo took back; false when there is none.
  bool redoGroup();
  // Redoes all the groups the newest undo step (one undoGroups or undoBack call) took back;
  // returns how many (0 when there was nothing to redo).
  int redoStep();
  int redoCount() const { return static_cast<int>(redo_.size()); }
  // Undo recording (AcDbDatabase::disableUndoRecording): while off, changes are not undoable.
  void setUndoRecording(bool on) { undoRecording_ = on; }
  bool undoRecording() const { return undoRecording_; }

  // Forgets everything journalled (a drawing just read starts with nothing to undo).
  void clear();

  // ---- positions for transactions ----
  std::size_t position() const { return changes_.size(); }
  // Reverts every change journalled after position, undoable or not.
  void rollBackTo(std::size_t position);
  // While a transaction is active every change is journalled.
  void enterTransaction();
  void leaveTransaction();
  bool inTransaction() const { return transactions_ > 0; }

  // ---- hooks the database calls before a change ----
  bool recording() const { return !reverting_ && ((depth_ > 0 && undoRecording_) || transactions_ > 0); }
  void noteOpenForWrite(AcDbStub* stub);
  void noteAdded(AcDbStub* stub);
  void noteHeaderChange(const std::string& name);

 private:
  // Removed: an added object an undo took away (its inverse, for redo).
  enum class ChangeKind { ObjectState, Added, Header, Removed };
  // What an object's state, a header variable or a removed object's sub-entities take; an
  // addition, the change a clone makes most, needs none of it.
  struct ChangeDetail {
    std::string bytes;  // the filed state (ObjectState)
    bool erased = false;
    std::vector<std::pair<AcDbObjectId, bool>> subentities;  // ids and their erased flags
    std::string headerName;
    bool headerExisted = false;
    GroupList headerGroups;
    std::vector<AcDbObjectId> subentityIds;  // Removed: its sub-entities
  };
  struct Change {
    ChangeKind kind = ChangeKind::ObjectState;
    bool undoable = true;
    AcDbStub* stub = nullptr;
    std::ptrdiff_t orderIndex = -1;  // Removed: its place in the OBJECTS order
    std::unique_ptr<ChangeDetail> detail;
  };
  struct Entry {
    std::size_t begin;  // first change of the group
    bool mark;
  };

  void startSegment() { seen_.clear(); }
  void ensureGroupForChange();
  // Restores what change recorded; returns the change that would restore the state before.
  Change revert(Change& change);
  void snapshot(AcDbStub* stub, bool undoable);
  // The object's filed state (with its erased flag and sub-entities) and a header variable's.
  static Change stateOf(DatabaseImpl& database, AcDbStub* stub, bool undoable);
  static Change headerStateOf(const DatabaseImpl& database, const std::string& name, bool undoable);
  // Any change ends what can be redone, journalled or not; an undo's or redo's own work does not.
  void forgetRedo() {
    if (!reverting_) redo_.clear();
  }
  // A change made with undo recording off (the drawing's display: a layout shown, highlights) is
  // not one UNDO takes back, so it leaves the redo too, which restores its states over it as an
  // undo does. An addition always ends the redo: it may take a handle the redo brings back.
  void forgetRedoUnlessUnrecorded() {
    if (undoRecording_) forgetRedo();
  }
  // Undoes the newest group (setting aside an empty open group). False when none is left.
  bool undoNewestGroup(bool& crossedMark);
  template <typename Step>
  void withOpenGroupSetAside(Step step);

  DatabaseImpl& database_;
  // In blocks: a copied drawing adds an object per change, and a growing array would move them
  // all and take twice the room at every growth.
  using ChangeBlocks = boost::container::deque_options_t<boost::container::block_size<256>>;
  boost::container::deque<Change, void, ChangeBlocks> changes_;
  std::vector<Entry> entries_;
  struct UndoneGroup {
    std::vector<Change> inverse;  // in undo order
    int step;                     // the undo step that took it back
  };
  std::vector<UndoneGroup> redo_;  // newest last
  int undoSteps_ = 0;
  HandleMarks seen_;  // objects snapshotted or added in the current segment
  int depth_ = 0;
  int transactions_ = 0;
  bool implicitOpen_ = false;  // a group opened for changes made outside any group
  bool undoRecording_ = true;
  bool reverting_ = false;  // changes reactors make while an undo restores are not journalled
};

}  // namespace nw::cad

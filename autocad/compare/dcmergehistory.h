// The merge history of the result dialog: the undo stack of user actions. One action (a list
// of merge-list items with their operations) becomes one transaction group holding the steps
// that succeeded and a snapshot of what the dialog showed; undoing the top group undoes its
// steps last to first, clears the items' fixed flags and brings the highlighter and both
// drawings' views back to the snapshot. A group is not undone while a drawing it changed holds
// changes journalled after it (the user's edits would go with it). All records of all steps
// live in one shared list that grows and shrinks only at its end. Messages are shown in message
// boxes titled "Normwright".
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "autocad/compare/dcusertransaction.h"
#include "autocad/reports/dchighlighter.h"

// A drawing a group changed, as the group left it: the position of its undo journal and the
// layouts it showed (the paper layout whose block was the paper space, and the current one).
// The compare shows layouts without journalling it, so they are shown again before the host's
// undo steps back over the group: stepping back from other layouts would give two layouts one
// block.
struct DcJournalMark {
  CString fileName;
  std::size_t position = 0;
  CString paperLayout;
  CString currentLayout;
};

class DcTransactionGroup {
 public:
  std::unique_ptr<DcGroupView> view;
  std::vector<std::unique_ptr<DcUserTransaction>> transactions;
  std::vector<DcTransactionResult> results;
  // The drawings the group changed.
  std::vector<DcJournalMark> journals;

  // Undoes the transactions last to first; stops (false) at the first failure. A group without
  // transactions shows "There are no transaction in transaction group.".
  bool Undo();
};

class DcMergeHistory {
 public:
  DcMergeHistory() = default;
  ~DcMergeHistory();
  DcMergeHistory(const DcMergeHistory&) = delete;
  DcMergeHistory& operator=(const DcMergeHistory&) = delete;

  void SetEngine(DcEngine* engine) { engine_ = engine; }
  void SetHighlighter(ElementHighlighter* highlighter) { highlighter_ = highlighter; }

  // Runs one user action; false only for an empty list or an exception. A group is pushed
  // when at least one step succeeded; each such item is marked fixed.
  bool Perform(const std::vector<std::pair<DcMergeItem*, std::uint32_t>>& steps);
  // Undoes the top group ("Nothing to undo" when there is none); the group stays when that
  // fails or when ChangedAfterLastGroup names a drawing.
  bool UndoLastGroup();
  // The file of a drawing the top group changed that has changes journalled after the group
  // (undoing the group would take them too); empty when there is none.
  CString ChangedAfterLastGroup() const;
  // The items of the top group's transactions; empty without a group.
  std::vector<DcMergeItem*> LastGroupItems() const;
  bool BothDrawingsOpen() const;
  // A transaction of the item's kind ("DCENTDATA", "LAYER", "LAYOUT", exact), or null.
  std::unique_ptr<DcUserTransaction> MakeTransaction(DcMergeItem* item, std::uint32_t operation);
  // Destroys all records, then all groups (before a drawing is saved).
  void Clear();
  // The records and views of the drawing `from` name it by `to`, so that its steps still undo
  // after it was saved under another name.
  void RenameFile(const CString& from, const CString& to);

  const DcRecordList& Records() const { return records_; }
  std::size_t GroupCount() const { return groups_.size(); }

 private:
  DcEngine* engine_ = nullptr;
  ElementHighlighter* highlighter_ = nullptr;
  DcRecordList records_;
  std::vector<std::unique_ptr<DcTransactionGroup>> groups_;
};

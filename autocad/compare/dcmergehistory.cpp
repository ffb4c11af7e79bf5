#include "autocad/compare/dcmergehistory.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/compare/dcundosteps.h"
#include "autocad/reports/dcdocumentview.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"

namespace {

void ShowMessage(const wchar_t* text) { MessageBoxW(nullptr, text, L"Normwright", MB_OK); }

// The drawing of `fileName` (open) as it is now: its journal position and the layouts it shows.
DcJournalMark MarkOf(const CString& fileName, std::size_t position) {
  DcJournalMark mark{fileName, position, CString(), CString()};
  if (const AcApDocument* document = AcadGfxGetDocument(fileName)) {
    AcDbDatabase* database = document->database();
    mark.paperLayout = AcadGfxGetLayoutNameOfBlock(database, database->paperSpaceId());
    mark.currentLayout = AcadGfxGetCurrentLayoutName(database);
  }
  return mark;
}

// Shows the layouts of the mark again; false when one cannot be made current.
bool ShowLayoutsOf(const DcJournalMark& mark) {
  for (const CString& layout : {mark.paperLayout, mark.currentLayout})
    if (!layout.IsEmpty() && !DcSwitchLayoutInDocument(mark.fileName, layout)) return false;
  return true;
}

}  // namespace

bool DcTransactionGroup::Undo() {
  try {
    if (transactions.empty()) {
      ShowMessage(L"There are no transaction in transaction group.");
      return false;
    }
    for (auto transaction = transactions.rbegin(); transaction != transactions.rend(); ++transaction) {
      if (!(*transaction)->UndoAll()) return false;
      if (DcMergeItem* item = (*transaction)->Item()) item->fixed = false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

DcMergeHistory::~DcMergeHistory() { Clear(); }

bool DcMergeHistory::Perform(const std::vector<std::pair<DcMergeItem*, std::uint32_t>>& steps) {
  try {
    if (steps.empty()) return false;
    auto group = std::make_unique<DcTransactionGroup>();
    group->view = std::make_unique<DcGroupView>();
    if (highlighter_) highlighter_->SaveToGroupView(*group->view);
    if (const DcMergeItem* first = steps.front().first) {
      group->view->handleOne = first->handleOne;
      group->view->handleTwo = first->handleTwo;
    }
    const CString files[] = {engine_ ? engine_->drawingOne.fileName : CString(),
                             engine_ ? engine_->drawingTwo.fileName : CString()};
    const std::optional<std::size_t> before[] = {DcUndoJournalPosition(files[0]), DcUndoJournalPosition(files[1])};
    for (std::size_t i = 0; i < steps.size(); ++i) {
      std::unique_ptr<DcUserTransaction> transaction = MakeTransaction(steps[i].first, steps[i].second);
      if (!transaction) continue;
      DcTransactionResult result;
      if (!transaction->Perform(result, i + 1 == steps.size()) || !result.ok) continue;
      transaction->SetRecordIndices(result.recordIndices);
      steps[i].first->fixed = true;
      group->transactions.push_back(std::move(transaction));
      group->results.push_back(std::move(result));
    }
    for (int side = 0; side < 2; ++side) {
      const std::optional<std::size_t> after = DcUndoJournalPosition(files[side]);
      if (after && after != before[side]) group->journals.push_back(MarkOf(files[side], *after));
    }
    if (!group->transactions.empty()) groups_.push_back(std::move(group));
    return true;
  } catch (...) {
    return false;
  }
}

bool DcMergeHistory::UndoLastGroup() {
  try {
    if (groups_.empty()) {
      ShowMessage(L"Nothing to undo");
      return false;
    }
    if (!ChangedAfterLastGroup().IsEmpty()) return false;
    DcTransactionGroup& group = *groups_.back();
    for (const DcJournalMark& mark : group.journals)
      if (!ShowLayoutsOf(mark)) return false;
    if (!group.Undo()) return false;
    if (highlighter_ && group.view) {
      const DcGroupView& view = *group.view;
      highlighter_->RestoreFromGroupView(view);
      if (!view.handleOne.IsEmpty() || !view.handleTwo.IsEmpty())
        highlighter_->ShowElementPair(view.layout, view.handleOne, view.handleTwo, true);
    }
    groups_.pop_back();
    return true;
  } catch (...) {
    return false;
  }
}

CString DcMergeHistory::ChangedAfterLastGroup() const {
  if (groups_.empty()) return CString();
  for (const DcJournalMark& mark : groups_.back()->journals) {
    const std::optional<std::size_t> now = DcUndoJournalPosition(mark.fileName);
    if (now && *now > mark.position) return mark.fileName;
  }
  return CString();
}

std::vector<DcMergeItem*> DcMergeHistory::LastGroupItems() const {
  std::vector<DcMergeItem*> items;
  if (groups_.empty()) return items;
  for (const auto& transaction : groups_.back()->transactions) items.push_back(transaction->Item());
  return items;
}

bool DcMergeHistory::BothDrawingsOpen() const {
  try {
    return engine_ && AcadGfxGetDocument(engine_->drawingOne.fileName) && AcadGfxGetDocument(engine_->drawingTwo.fileName);
  } catch (...) {
    return false;
  }
}

std::unique_ptr<DcUserTransaction> DcMergeHistory::MakeTransaction(DcMergeItem* item, std::uint32_t operation) {
  if (!item) return nullptr;
  if (item->kind == kDcKindElement)
    return std::make_unique<DcEntUserTransaction>(engine_, highlighter_, &records_, operation, item);
  if (item->kind == kDcKindLayer)
    return std::make_unique<DcLayerUserTransaction>(engine_, highlighter_, &records_, operation, item);
  if (item->kind == kDcKindLayout)
    return std::make_unique<DcLayoutUserTransaction>(engine_, highlighter_, &records_, operation, item);
  return nullptr;
}

void DcMergeHistory::Clear() {
  records_.clear();
  groups_.clear();
}

void DcMergeHistory::RenameFile(const CString& from, const CString& to) {
  for (const auto& record : records_)
    if (NameSameFile(record->fileName, from)) record->fileName = to;
  for (const auto& group : groups_) {
    if (group->view) RenameHighlightFile(group->view->entries, from, to);
    for (DcJournalMark& journal : group->journals)
      if (NameSameFile(journal.fileName, from)) journal.fileName = to;
  }
}

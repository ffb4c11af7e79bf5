#include "autocad/compare/dcusertransaction.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"

DcUserTransaction::DcUserTransaction(DcEngine* engine, ElementHighlighter* highlighter, DcRecordList* records,
                                     std::uint32_t operation, DcMergeItem* item)
    : engine(engine), highlighter(highlighter), records(records), operation(operation), item(item) {
  if (item) {
    kind = item->kind;
    name = item->name;
    layout = item->layout;
    handleOne = item->handleOne;
    handleTwo = item->handleTwo;
  }
}

bool DcUserTransaction::Perform(DcTransactionResult&, bool) { return false; }

bool DcUserTransaction::UndoLast() { return false; }

void DcUserTransaction::Record(std::unique_ptr<DcTransactionRecord> record) {
  if (record) Append(std::move(record));
}

bool DcUserTransaction::UndoAll() {
  try {
    while (!recordIndices.empty()) {
      if (!records || records->empty() || recordIndices.back() != records->size() - 1) return false;
      if (!UndoLast()) return false;
      recordIndices.pop_back();
    }
    return true;
  } catch (...) {
    return false;
  }
}

std::uint32_t DcUserTransaction::Append(std::unique_ptr<DcTransactionRecord> record) {
  const auto index = static_cast<std::uint32_t>(records->size());
  record->index = static_cast<std::int32_t>(index);
  records->push_back(std::move(record));
  return index;
}

bool DcUserTransaction::IsKind(const wchar_t* expected) const { return kind.CompareNoCase(expected) == 0; }

DcTransactionRecord* DcUserTransaction::LastRecordOfKind() const {
  if (!records || records->empty() || !records->back()) return nullptr;
  DcTransactionRecord* last = records->back().get();
  return last->kind.CompareNoCase(kind) == 0 ? last : nullptr;
}

DcDrawingData* DcUserTransaction::PrepareUndo(const DcTransactionRecord& record) const {
  AcApDocument* document = AcadGfxGetDocument(record.fileName);
  if (!document || !engine) return nullptr;
  DcDrawingData* data = engine->GetDrawingData(record.fileName);
  if (!data) return nullptr;
  // The undo steps go to the current document, which is the one whose state is checked.
  acDocManager->setCurDocument(document);
  acdbHostApplicationServices()->setWorkingDatabase(document->database());
  return data;
}

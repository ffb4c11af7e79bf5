#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/compare/dcclone.h"
#include "autocad/compare/dcdraworder.h"
#include "autocad/compare/dcundosteps.h"
#include "autocad/compare/dcusertransaction.h"
#include "autocad/reports/dccomautomation.h"
#include "autocad/reports/dchighlighter.h"
#include "platform/cad/acdocman.h"

namespace {

using acadgfx::Opened;
using acadgfx::WorkingDatabaseSwitch;

// The element's compare record; false (record untouched) when the handle does not open.
bool ReadRecord(AcDbDatabase* database, const CString& handle, DcEntData& record) {
  const WorkingDatabaseSwitch working(database);
  Opened<AcDbEntity> entity(AcadGfxOpenEntityByHandle(database, handle, AcDb::kForRead));
  if (!entity) return false;
  getDcEntData(record, entity.get());
  return true;
}

}  // namespace

bool DcEntUserTransaction::Perform(DcTransactionResult& out, bool isLast) {
  try {
    out.ok = false;
    if (!IsKind(kDcKindElement)) return true;
    if (operation == kDcCopyOneToTwo || operation == kDcCopyTwoToOne) {
      if (highlighter) highlighter->Clear();
      const bool oneToTwo = operation == kDcCopyOneToTwo;
      AcDbObjectId cloneId;
      out.ok = CopyElement(handleOne, handleTwo, layout, oneToTwo, cloneId, out.recordIndices, isLast);
      if (highlighter && engine) {
        const DcDrawingData& source = oneToTwo ? engine->drawingOne : engine->drawingTwo;
        const DcDrawingData& target = oneToTwo ? engine->drawingTwo : engine->drawingOne;
        highlighter->Add(source.fileName, oneToTwo ? handleOne : handleTwo);
        AcApDocument* targetDocument = AcadGfxGetDocument(target.fileName);
        if (!cloneId.isNull() && isLast && targetDocument)
          highlighter->Add(target.fileName, AcadGfxGetHandleTextInDatabase(targetDocument->database(), cloneId));
      }
      out.cloneId = cloneId;
    } else if (operation == kDcDelete) {
      out.ok = DeleteElement(handleOne, handleTwo, layout, out.recordIndices, isLast);
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool DcEntUserTransaction::CopyElement(const CString& one, const CString& two, const CString& layoutName,
                                       bool oneToTwo, AcDbObjectId& cloneId, std::vector<std::uint32_t>& indices,
                                       bool isLast) {
  if (!engine) return false;
  const DcDrawingData& source = oneToTwo ? engine->drawingOne : engine->drawingTwo;
  const DcDrawingData& target = oneToTwo ? engine->drawingTwo : engine->drawingOne;
  const CString& sourceHandle = oneToTwo ? one : two;
  const CString& targetHandle = oneToTwo ? two : one;
  AcApDocument* sourceDocument = AcadGfxGetDocument(source.fileName);
  AcApDocument* targetDocument = AcadGfxGetDocument(target.fileName);
  if (!sourceDocument || !targetDocument || sourceHandle.IsEmpty()) return false;
  AcDbDatabase* targetDatabase = targetDocument->database();
  const CString targetFile = target.fileName;

  acDocManager->setCurDocument(targetDocument);
  indices.clear();
  DcEntData oldRecord;
  if (!targetHandle.IsEmpty()) ReadRecord(targetDatabase, targetHandle, oldRecord);
  DcSetUndoMark();
  {
    // The clone, the erasing of what it replaces and its draw order are one undo group of the
    // target, so one step back takes them all back.
    const acadgfx::DocumentLock step(targetDatabase);
    if (step.granted())
      cloneId = DcCloneElement(sourceDocument->database(), sourceHandle, targetDatabase, targetHandle);
    if (!cloneId.isNull()) {
      DcEntData newRecord;
      if (ReadRecord(targetDatabase, AcadGfxGetHandleTextInDatabase(targetDatabase, cloneId), newRecord)) {
        std::unique_ptr<DcTransactionRecord> last;
        if (newRecord.handle != oldRecord.handle) {
          if (!oldRecord.handle.IsEmpty()) {
            auto removed = std::make_unique<DcTransactionRecord>(kDcRemoved, kDcKindElement, targetFile, layoutName);
            removed->SetOld(&oldRecord);
            Record(std::move(removed));
            indices.push_back(static_cast<std::uint32_t>(records->size() - 1));
          }
          last = std::make_unique<DcTransactionRecord>(kDcAdded, kDcKindElement, targetFile, layoutName);
          last->SetNew(&newRecord);
        } else {
          last = std::make_unique<DcTransactionRecord>(kDcReplaced, kDcKindElement, targetFile, layoutName);
          last->SetOld(&oldRecord);
          last->SetNew(&newRecord);
        }
        Record(std::move(last));
        indices.push_back(static_cast<std::uint32_t>(records->size() - 1));
      }
      DcCopyDrawOrder(engine, one, two, layoutName, oneToTwo);
    }
  }
  acDocManager->setCurDocument(targetDocument);
  if (isLast) DcRegen();
  return !cloneId.isNull();
}

bool DcEntUserTransaction::DeleteElement(const CString& one, const CString& two, const CString& layoutName,
                                         std::vector<std::uint32_t>& indices, bool isLast) {
  if (!engine) return false;
  AcApDocument* documentOne = AcadGfxGetDocument(engine->drawingOne.fileName);
  AcApDocument* documentTwo = AcadGfxGetDocument(engine->drawingTwo.fileName);
  if (!documentOne || !documentTwo) return false;
  const struct {
    AcApDocument* document;
    const CString& fileName;
    const CString& handle;
  } sides[] = {{documentOne, engine->drawingOne.fileName, one}, {documentTwo, engine->drawingTwo.fileName, two}};
  for (const auto& side : sides) {
    if (side.handle.IsEmpty()) continue;
    DcEntData record;
    if (!ReadRecord(side.document->database(), side.handle, record)) continue;
    acDocManager->setCurDocument(side.document);
    DcSetUndoMark();
    if (!DcEraseElement(side.document->database(), side.handle)) continue;
    auto removed = std::make_unique<DcTransactionRecord>(kDcRemoved, kDcKindElement, side.fileName, layoutName);
    removed->SetOld(&record);
    Record(std::move(removed));
    indices.push_back(static_cast<std::uint32_t>(records->size() - 1));
    if (isLast) DcRegen();
  }
  // Nothing erased is no deletion.
  return !indices.empty();
}

void DcEntUserTransaction::Record(std::unique_ptr<DcTransactionRecord> record) {
  if (!record) return;
  DcTransactionRecord& added = *record;
  Append(std::move(record));
  DcDrawingData* data = engine ? engine->GetDrawingData(added.fileName) : nullptr;
  if (!data) return;
  const auto layoutData = data->layouts.find(added.layout);
  if (layoutData == data->layouts.end()) return;
  const auto* before = static_cast<const DcEntData*>(added.OldPayload());
  const auto* after = static_cast<const DcEntData*>(added.NewPayload());
  // A replaced element leaves its keys before the new state is filed under the same handle.
  if ((added.change == kDcRemoved || added.change == kDcReplaced) && before)
    layoutData->second.RemoveElement(before->handle);
  if ((added.change == kDcAdded || added.change == kDcReplaced) && after) layoutData->second.AddElement(*after);
}

bool DcEntUserTransaction::UndoLast() {
  try {
    DcTransactionRecord* lastOfKind = LastRecordOfKind();
    if (!lastOfKind) return false;
    DcTransactionRecord& last = *lastOfKind;
    DcDrawingData* data = PrepareUndo(last);
    if (!data) return false;
    const auto layoutData = data->layouts.find(last.layout);
    if (layoutData == data->layouts.end()) return false;
    DcPayloadReply reply;
    switch (last.change) {
      case kDcRemoved:
        if (!last.Describe(true, reply) || !DcUndoUntil(kDcUndoUntilExists, reply.text, 0)) return false;
        layoutData->second.AddElement(*static_cast<const DcEntData*>(last.OldPayload()));
        break;
      case kDcAdded:
        if (!last.Describe(false, reply) || !DcUndoUntil(kDcUndoUntilGone, reply.text, 0)) return false;
        layoutData->second.RemoveElement(reply.text);
        break;
      default:
        // A change in place has no state the host's undo can be stepped back to; it is not
        // undone rather than reported undone.
        return false;
    }
    records->pop_back();
    return true;
  } catch (...) {
    return false;
  }
}

#include "autocad/branding/dcscansettings.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/compare/dcclone.h"
#include "autocad/compare/dcundosteps.h"
#include "autocad/compare/dcusertransaction.h"
#include "autocad/reports/dccomautomation.h"
#include "autocad/reports/dchighlighter.h"
#include "platform/cad/acdocman.h"

bool DcLayoutUserTransaction::Perform(DcTransactionResult& out, bool isLast) {
  try {
    out.ok = false;
    if (!IsKind(kDcKindLayout)) return true;
    if (highlighter) highlighter->Clear();
    if (operation == kDcCopyOneToTwo || operation == kDcCopyTwoToOne) {
      out.ok = CopyLayout(name, operation == kDcCopyOneToTwo, out.recordIndices);
      if (out.ok && isLast) {
        DcRegen();
        if (GetDcCompareOptions().comZoomMode)
          ComZoomExtents();
        else
          SendComCommand(L"_ZOOM E ");
      }
    } else {
      out.ok = DeleteLayout(out.recordIndices, true);
      if (out.ok && isLast) DcRegen();
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool DcLayoutUserTransaction::CopyLayout(const CString& layoutName, bool oneToTwo,
                                         std::vector<std::uint32_t>& indices) {
  if (!engine) return false;
  const DcDrawingData& source = oneToTwo ? engine->drawingOne : engine->drawingTwo;
  const DcDrawingData& target = oneToTwo ? engine->drawingTwo : engine->drawingOne;
  AcApDocument* sourceDocument = AcadGfxGetDocument(source.fileName);
  AcApDocument* targetDocument = AcadGfxGetDocument(target.fileName);
  if (!sourceDocument || !targetDocument) return false;
  acDocManager->setCurDocument(targetDocument);
  const std::optional<std::int32_t> groupNumber = DcCountedUndoStep(targetDocument->database(), [&] {
    AcDbObjectId layoutId;
    return DcCloneLayout(sourceDocument->database(), layoutName, targetDocument->database(), layoutId);
  });
  if (!groupNumber) return false;
  auto record = std::make_unique<DcTransactionRecord>(kDcAdded, kDcKindLayout, target.fileName, layoutName);
  record->name = layoutName;
  record->groupNumber = *groupNumber;
  Record(std::move(record));
  indices.push_back(static_cast<std::uint32_t>(records->size() - 1));
  return true;
}

bool DcLayoutUserTransaction::DeleteLayout(std::vector<std::uint32_t>& indices, bool regen) {
  if (!engine || !item) return false;
  const DcDrawingData& drawing = item->inOne ? engine->drawingOne : engine->drawingTwo;
  AcApDocument* document = AcadGfxGetDocument(drawing.fileName);
  if (!document) return false;
  // The undo mark goes to the current document, so the drawing changed must be current.
  acDocManager->setCurDocument(document);
  const std::optional<std::int32_t> groupNumber =
      DcCountedUndoStep(document->database(), [&] { return DcDeleteLayout(document->database(), name); });
  if (!groupNumber) return false;
  auto record = std::make_unique<DcTransactionRecord>(kDcRemoved, kDcKindLayout, drawing.fileName, name);
  record->groupNumber = *groupNumber;
  Record(std::move(record));
  indices.push_back(static_cast<std::uint32_t>(records->size() - 1));
  if (regen) DcRegen();
  return true;
}

void DcLayoutUserTransaction::Record(std::unique_ptr<DcTransactionRecord> record) {
  if (record) Append(std::move(record));
}

bool DcLayoutUserTransaction::UndoLast() {
  try {
    DcTransactionRecord* lastOfKind = LastRecordOfKind();
    if (!lastOfKind) return false;
    DcTransactionRecord& last = *lastOfKind;
    if (last.change != kDcAdded && last.change != kDcRemoved) return false;
    if (!PrepareUndo(last) || !DcUndoUntil(kDcUndoUntilCounter, CString(), last.groupNumber)) return false;
    DcRegen();
    records->pop_back();
    return true;
  } catch (...) {
    return false;
  }
}

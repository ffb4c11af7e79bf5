#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/compare/dcclone.h"
#include "autocad/compare/dcundosteps.h"
#include "autocad/compare/dcusertransaction.h"
#include "autocad/reports/dccomautomation.h"
#include "autocad/reports/dchighlighter.h"
#include "platform/cad/acdocman.h"

bool DcLayerUserTransaction::Perform(DcTransactionResult& out, bool isLast) {
  try {
    out.ok = false;
    if (!IsKind(kDcKindLayer)) return true;
    if (operation != kDcCopyOneToTwo && operation != kDcCopyTwoToOne) return false;
    if (highlighter) highlighter->Clear();
    out.ok = CopyLayer(name, operation == kDcCopyOneToTwo, out.recordIndices);
    if (out.ok && isLast) DcRegen();
    return true;
  } catch (...) {
    return false;
  }
}

bool DcLayerUserTransaction::CopyLayer(const CString& layerName, bool oneToTwo, std::vector<std::uint32_t>& indices) {
  if (!engine) return false;
  DcDrawingData& source = oneToTwo ? engine->drawingOne : engine->drawingTwo;
  DcDrawingData& target = oneToTwo ? engine->drawingTwo : engine->drawingOne;
  AcApDocument* sourceDocument = AcadGfxGetDocument(source.fileName);
  AcApDocument* targetDocument = AcadGfxGetDocument(target.fileName);
  if (!sourceDocument || !targetDocument) return false;
  AcDbDatabase* targetDatabase = targetDocument->database();
  acDocManager->setCurDocument(targetDocument);

  const auto known = target.layers.find(layerName);
  const bool existed = known != target.layers.end();
  const LayerRecord oldRecord = existed ? known->second : LayerRecord();
  LayerRecord newRecord;
  const std::optional<std::int32_t> groupNumber = DcCountedUndoStep(targetDatabase, [&] {
    AcDbObjectId cloneId;
    if (!DcCloneLayer(sourceDocument->database(), layerName, targetDatabase, cloneId)) return false;
    acadgfx::Opened<AcDbLayerTableRecord> layer(AcadGfxOpenLayer(targetDatabase, layerName, AcDb::kForRead));
    if (layer) newRecord.FromDwg(*layer.get(), targetDatabase);
    return true;
  });
  if (!groupNumber) return false;
  auto record = std::make_unique<DcTransactionRecord>(existed ? kDcReplaced : kDcAdded, kDcKindLayer, target.fileName,
                                                      CString());
  record->name = layerName;
  record->groupNumber = *groupNumber;
  if (existed) record->SetOld(&oldRecord);
  record->SetNew(&newRecord);
  Record(std::move(record));
  indices.push_back(static_cast<std::uint32_t>(records->size() - 1));
  return true;
}

void DcLayerUserTransaction::Record(std::unique_ptr<DcTransactionRecord> record) {
  if (!record) return;
  DcTransactionRecord& added = *record;
  Append(std::move(record));
  DcDrawingData* data = engine ? engine->GetDrawingData(added.fileName) : nullptr;
  if (!data) return;
  const auto* after = static_cast<const LayerRecord*>(added.NewPayload());
  const auto entry = data->layers.find(added.name);
  if (added.change == kDcAdded && after && entry == data->layers.end()) data->layers.emplace(added.name, *after);
  if (added.change == kDcRemoved && entry != data->layers.end()) data->layers.erase(entry);
  if (added.change == kDcReplaced && after && entry != data->layers.end()) entry->second = *after;
}

bool DcLayerUserTransaction::UndoLast() {
  try {
    DcTransactionRecord* lastOfKind = LastRecordOfKind();
    if (!lastOfKind) return false;
    DcTransactionRecord& last = *lastOfKind;
    DcDrawingData* data = PrepareUndo(last);
    if (!data) return false;
    const auto entry = data->layers.find(last.name);
    if (entry == data->layers.end()) return false;
    if (last.change != kDcAdded && last.change != kDcReplaced) return false;
    if (!DcUndoUntil(kDcUndoUntilCounter, CString(), last.groupNumber)) return false;
    if (last.change == kDcAdded)
      data->layers.erase(entry);
    else if (const auto* before = static_cast<const LayerRecord*>(last.OldPayload()))
      entry->second = *before;
    DcRegen();
    records->pop_back();
    return true;
  } catch (...) {
    return false;
  }
}

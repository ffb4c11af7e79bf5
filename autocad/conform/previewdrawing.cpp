#include "autocad/conform/previewdrawing.h"

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/conform/conformdialog.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/symbology/symbology.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbtrans.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

PreviewModeScope::PreviewModeScope() : previous_(GetSymbologyEnvironment().conformPreview) {
  GetSymbologyEnvironment().conformPreview = true;
}

PreviewModeScope::~PreviewModeScope() { GetSymbologyEnvironment().conformPreview = previous_; }

PreviewDrawing::PreviewDrawing(const CString& path, AcDbDatabase::OpenMode diskMode) {
  document_ = FindDocumentByFileName(path);
  if (document_ != nullptr) {
    locked_ = acDocManager->lockDocument(document_, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
    if (!locked_) return;
    database_ = document_->database();
    transaction_ = actrTransactionManager->startTransaction() != nullptr;
    return;
  }
  copy_ = std::make_unique<AcDbDatabase>(false, true);
  if (copy_->readDwgFile(path, diskMode) != Acad::eOk) {
    copy_.reset();
    return;
  }
  database_ = copy_.get();
}

PreviewDrawing::~PreviewDrawing() {
  if (transaction_) actrTransactionManager->abortTransaction();
  if (locked_) acDocManager->unlockDocument(document_);
}

CString WithTrailingSeparator(CString folder) {
  if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\") folder += L"/";
  return folder;
}

CString PreviewImageFolder(const CString& subFolder) { return WithTrailingSeparator(GetClientDataFolder(subFolder, true)); }

PreviewApplyResult ApplyPreviewTarget(AcDbDatabase* database, const Feature& feature, const CString& tableName,
                                      bool noRangesDialog, std::vector<CString>& handles) {
  acadgfx::WorkingDatabaseSwitch working(database);
  std::vector<AcDbEntity*> entities;
  auto closeAll = [&entities] {
    for (AcDbEntity* entity : entities)
      if (entity != nullptr) entity->close();
  };
  for (const CString& handle : handles) {
    AcDbEntity* entity = AcadGfxOpenEntityByHandle(database, handle, AcDb::kForWrite);
    if (entity == nullptr) {
      closeAll();
      return PreviewApplyResult::EntityNotOpened;
    }
    entities.push_back(entity);
  }
  // Styles the drawing lacks come from the standard of the feature's own table.
  GlobalCommands.currentTableName = tableName;
  std::unique_ptr<FeatureSymbology> target = MakeTargetSymbology(feature, noRangesDialog);
  if (!target) {
    closeAll();
    return PreviewApplyResult::NoTarget;
  }
  const double savedScale = GetSavedDrawingScale(database);
  if (target->iElementClass != FEATURETYPE_DIMENSION && savedScale > 0)
    ScaleSymbologyRecord(&target->rec, savedScale, true);
  PreviewModeScope previewMode;
  for (std::size_t index = 0; index < entities.size(); ++index) {
    AcDbEntity* entity = entities[index];
    Symbology symbology;
    symbology.ApplyToEntity(target.get(), &entity, savedScale > 0 ? savedScale : 1.0, &GlobalCommands, nullptr,
                            database);
    // The writer closes the entity; a replaced one comes back as the new object.
    if (entity != nullptr) {
      const CString handle = AcadGfxGetHandleTextOfId(entity->objectId());
      if (!handle.IsEmpty()) handles[index] = handle;
    }
    entities[index] = nullptr;
  }
  return PreviewApplyResult::Applied;
}

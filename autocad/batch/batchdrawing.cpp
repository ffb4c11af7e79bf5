#include "autocad/batch/batchdrawing.h"

#include <exception>
#include <memory>

#include "autocad/batch/batchconformjob.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxselection.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbmain.h"

bool OpenDrawingForWrite(const CString& path, AcDbDatabase*& database, AcApDocument*& document, CString& why) {
  database = nullptr;
  document = nullptr;
  why.Empty();
  try {
    if (AcApDocument* open = AcadGfxGetDocument(path)) {
      if (acDocManager->lockDocument(open, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) {
        why = L"Can not lock document for writing :" + path;
        return false;
      }
      database = open->database();
      document = open;
      return true;
    }
    auto side = std::make_unique<AcDbDatabase>(false, true);
    if (const Acad::ErrorStatus read = side->readDwgFile(path, AcDbDatabase::kForReadAndWriteNoShare);
        read != Acad::eOk) {
      why = read == Acad::eFileNotFound ? L"Can not find drawing :" + path
                                        : L"Can not open drawing :" + path + L" (" + side->nwLastError().c_str() + L")";
      return false;
    }
    database = side.release();
    return true;
  } catch (const std::exception&) {
    if (document) acDocManager->unlockDocument(document);
    database = nullptr;
    document = nullptr;
    why = L"Can not open drawing :" + path + L" (an unexpected error)";
    return false;
  }
}

AcDb::AcDbDwgVersion BatchSaveVersion(const BatchConformJob& job) {
  return job.saveInChosenFormat ? static_cast<AcDb::AcDbDwgVersion>(job.dwgVersion) : AcDb::kDHL_3200;
}

Acad::ErrorStatus SaveBatchDrawing(BatchConformJob& job, AcDbDatabase* database, const CString& path) {
  const AcDb::AcDbDwgVersion version = BatchSaveVersion(job);
  const bool firstSave = !job.backedUpFiles.contains(path);
  const Acad::ErrorStatus status = database->saveAs(path, firstSave, version);
  if (status == Acad::eOk) job.backedUpFiles.insert(path);
  return status;
}

bool DrawingForWrite::Open(const CString& path) {
  Finish();
  return OpenDrawingForWrite(path, database_, document_, whyNotOpened_);
}

void DrawingForWrite::Finish() {
  if (document_) {
    acDocManager->unlockDocument(document_);
    AcadGfxClearImpliedSelection();
    acDocManager->sendStringToExecute(document_, L"(command \"_regenall\")\n", true, true, true);
  } else {
    delete database_;
  }
  document_ = nullptr;
  database_ = nullptr;
}

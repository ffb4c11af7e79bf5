#include "autocad/batch/batchdrawing.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "autocad/batch/batchconformjob.h"
#include "autocad/batch/scanneddrawings.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxselection.h"
#include "autocad/scan/batchoutputs.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbmain.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"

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
    if (IsReadOnlyFile(path)) {
      why = L"Can not open file for writing :" + path + L" (the file is read-only)";
      return false;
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

Acad::ErrorStatus SaveBatchDrawing(BatchConformJob& job, const DrawingForWrite& drawing, const CString& path,
                                   bool& saved) {
  saved = false;
  AcDbDatabase* database = drawing.database();
  const AcDb::AcDbDwgVersion version = BatchSaveVersion(job);
  // A save of an unchanged drawing would replace its backup, the user's copy of the drawing
  // before an earlier run, with the drawing as it is.
  const bool convert = job.saveInChosenFormat && database->originalFileVersion() != version;
  if (drawing.document() || (!convert && !drawing.changed(version))) return Acad::eOk;
  const std::filesystem::path file = SavedFileKey(path);
  const bool backUp = !job.backedUpFiles.contains(file) && !KeepsEarlierRunsBackup(path);
  const Acad::ErrorStatus status = database->saveAs(path, backUp, version);
  if (status == Acad::eOk) {
    job.backedUpFiles.insert(file);
    RecordBatchRunOutput(path);
    // The run's own save keeps every handle the scan found.
    if (job.scannedDrawings) job.scannedDrawings->Note(path);
    saved = true;
  }
  return status;
}

bool DrawingForWrite::Open(const CString& path) {
  Finish();
  const bool opened = OpenDrawingForWrite(path, database_, document_, whyNotOpened_);
  path_ = path;
  modificationsAtOpen_ = opened ? database_->nwModificationCount() : 0;
  return opened;
}

bool DrawingForWrite::changed(AcDb::AcDbDwgVersion version) const {
  if (!database_ || database_->nwModificationCount() == modificationsAtOpen_) return false;
  // A fix that opened a record for writing and left it as it was changed nothing.
  const nw::ResolvedPath file = nw::resolveExisting(std::wstring_view(path_.GetString()));
  std::string held;
  if (!file || !nw::readFile(file.path, held)) return true;
  return database_->nwDxfText(version) != held;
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

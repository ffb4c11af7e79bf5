#include <algorithm>
#include <filesystem>

#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/win/faulthandler.h"

namespace {

// The current document's database becomes the working database, and its file names the
// drawing in a crash report.
void makeCurrent(AcApDocument* document) {
  acdbHostApplicationServices()->setWorkingDatabase(document ? document->database() : nullptr);
  nw::setFaultContextDrawing(document ? std::wstring_view(document->fileName()) : std::wstring_view());
}

}  // namespace

AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> database, std::wstring fileName)
    : database_(std::move(database)),
      fileName_(std::move(fileName)),
      title_(std::filesystem::path(fileName_).filename().wstring()) {}

AcApDocument::~AcApDocument() = default;

AcAp::DocLockMode AcApDocument::myLockMode() const { return locks_.empty() ? AcAp::kNotLocked : locks_.back(); }

AcAp::DocLockMode AcApDocument::lockMode(bool) const { return myLockMode(); }

std::unique_ptr<AcApDocumentIterator> AcApDocManager::newAcApDocumentIterator() const {
  std::vector<AcApDocument*> list;
  for (const auto& document : documents_) list.push_back(document.get());
  return std::make_unique<AcApDocumentIterator>(std::move(list));
}

AcApDocument* AcApDocManager::adopt(std::unique_ptr<AcApDocument> document) {
  documents_.push_back(std::move(document));
  current_ = documents_.back().get();
  makeCurrent(current_);
  if (listener_) listener_(*current_, true);
  return current_;
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const ACHAR* fileName) {
  lastOpenError_.clear();
  if (!fileName || !*fileName) {
    lastOpenError_ = L"no drawing name given";
    return Acad::eInvalidInput;
  }
  auto database = std::make_unique<AcDbDatabase>(false, false);
  const std::wstring path = std::filesystem::absolute(std::filesystem::path(fileName)).lexically_normal().wstring();
  const Acad::ErrorStatus status = database->readDwgFile(path.c_str());
  if (status != Acad::eOk) {
    lastOpenError_ = database->nwLastError();
    return status;
  }
  adopt(std::make_unique<AcApDocument>(std::move(database), path));
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const ACHAR*) {
  adopt(std::make_unique<AcApDocument>(std::make_unique<AcDbDatabase>(true, false), L"Drawing1.dxf"));
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* document) {
  const auto it = std::find_if(documents_.begin(), documents_.end(),
                               [&](const auto& owned) { return owned.get() == document; });
  if (it == documents_.end()) return Acad::eInvalidInput;
  if (listener_) listener_(*document, false);
  std::unique_ptr<AcApDocument> closing = std::move(*it);
  documents_.erase(it);
  if (current_ == document) {
    current_ = documents_.empty() ? nullptr : documents_.back().get();
    makeCurrent(current_);
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* document, AcAp::DocLockMode mode, bool) {
  if (!document || !this->document(document->database())) return Acad::eInvalidInput;
  current_ = document;
  makeCurrent(document);
  if (mode != AcAp::kNone) return lockDocument(document, mode);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* document, bool) {
  return setCurDocument(document);
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* document, AcAp::DocLockMode mode, const ACHAR*,
                                               const ACHAR*, bool) {
  if (!document) return Acad::eInvalidInput;
  document->locks_.push_back(mode);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* document) {
  if (!document || document->locks_.empty()) return Acad::eNotApplicable;
  document->locks_.pop_back();
  return Acad::eOk;
}

AcApDocument* AcApDocManager::document(const AcDbDatabase* database) const {
  for (const auto& document : documents_)
    if (document->database() == database) return document.get();
  return nullptr;
}

void AcApDocManager::closeAll() {
  while (!documents_.empty()) closeDocument(documents_.back().get());
}

namespace {
AcApDocManager theDocManager;
}  // namespace

AcApDocManager* const acDocManager = &theDocManager;

#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <filesystem>

#include "platform/cad/acdocman.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbtrans.h"
#include "platform/cad/edinput.h"
#include "platform/win/faulthandler.h"
#include "platform/win/pathresolve.h"

namespace {
// The reactors listed when an event begins, so that one may remove itself while told. Each
// changed object may take a lock, and the list is short: the copy stays off the heap.
using ToldReactors = boost::container::small_vector<AcApDocManagerReactor*, 8>;
}  // namespace

AcApDocument::AcApDocument(std::unique_ptr<AcDbDatabase> database, std::wstring fileName)
    : database_(std::move(database)),
      fileName_(std::move(fileName)),
      title_(nw::wideFromPath(nw::pathFromWide(fileName_).filename())) {}

AcApDocument::~AcApDocument() = default;

void AcApDocument::nwRename(const std::wstring& fileName) {
  fileName_ = fileName;
  title_ = nw::wideFromPath(nw::pathFromWide(fileName_).filename());
  // The file just written is this document's own, as a drawing it opens that no one else has:
  // a document that was read-only on another's drawing may save this one over itself.
  readOnly_ = !database_->nwHoldAsDocument();
}

AcAp::DocLockMode AcApDocument::myLockMode() const { return locks_.empty() ? AcAp::kNotLocked : locks_.back(); }

AcAp::DocLockMode AcApDocument::lockMode(bool) const { return myLockMode(); }

AcDbTransactionManager* AcApDocument::transactionManager() const { return acdbTransactionManagerInstance(); }

bool AcApDocument::isQuiescent() const {
  return nw::ed::commandProcessor().activeCommand().empty() && !editorState_.hasQueued();
}

// The current document's database becomes the working database, and its file names the
// drawing in a crash report.
void AcApDocManager::makeCurrent(AcApDocument* document) {
  const bool changed = current_.load() != document;
  current_ = document;
  acdbHostApplicationServices()->setWorkingDatabase(document ? document->database() : nullptr);
  nw::setFaultContextDrawing(document ? std::wstring_view(document->fileName()) : std::wstring_view());
  if (changed && document) notify(&AcApDocManagerReactor::documentBecameCurrent, document);
}

void AcApDocManager::notify(void (AcApDocManagerReactor::*event)(AcApDocument*), AcApDocument* document) {
  const ToldReactors told(reactors_.begin(), reactors_.end());
  for (AcApDocManagerReactor* reactor : told)
    if (std::find(reactors_.begin(), reactors_.end(), reactor) != reactors_.end()) (reactor->*event)(document);
}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end()) reactors_.push_back(reactor);
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) { std::erase(reactors_, reactor); }

std::unique_ptr<AcApDocumentIterator> AcApDocManager::newAcApDocumentIterator() const {
  std::vector<AcApDocument*> list;
  for (const auto& document : documents_) list.push_back(document.get());
  return std::make_unique<AcApDocumentIterator>(std::move(list));
}

AcApDocument* AcApDocManager::adopt(std::unique_ptr<AcApDocument> document) {
  documents_.push_back(std::move(document));
  AcApDocument* adopted = documents_.back().get();
  notify(&AcApDocManagerReactor::documentCreated, adopted);
  makeCurrent(adopted);
  notify(&AcApDocManagerReactor::documentActivated, adopted);
  if (listener_) listener_(*adopted, true);
  return adopted;
}

Acad::ErrorStatus AcApDocManager::appContextOpenDocument(const ACHAR* fileName) {
  lastOpenError_.clear();
  if (!fileName || !*fileName) {
    lastOpenError_ = L"no drawing name given";
    return Acad::eInvalidInput;
  }
  auto database = std::make_unique<AcDbDatabase>(false, false);
  const std::wstring path = nw::wideFromPath(std::filesystem::absolute(nw::pathFromWide(fileName)).lexically_normal());
  Acad::ErrorStatus status = database->readDwgFile(path.c_str());
  // A drawing another document holds opens read-only, as the CAD program does.
  bool readOnly = status == Acad::eFileSharingViolation;
  if (readOnly) {
    database = std::make_unique<AcDbDatabase>(false, false);
    status = database->readDwgFile(path.c_str(), AcDbDatabase::kForReadAndAllShare);
  }
  if (status != Acad::eOk) {
    lastOpenError_ = database->nwLastError();
    return status;
  }
  // A document's drawing is held, so side reads of it see that a document has it open; while
  // another reader denies writing, the document stays read-only on its read hold.
  if (!readOnly) readOnly = !database->nwHoldAsDocument();
  auto document = std::make_unique<AcApDocument>(std::move(database), path);
  document->readOnly_ = readOnly;
  adopt(std::move(document));
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::appContextNewDocument(const ACHAR* templateName) {
  if (templateName && *templateName) {
    auto database = std::make_unique<AcDbDatabase>(false, false);
    if (Acad::ErrorStatus status = database->readDwgFile(templateName); status != Acad::eOk) {
      lastOpenError_ = database->nwLastError();
      return status;
    }
    adopt(std::make_unique<AcApDocument>(std::move(database), L"Drawing" + std::to_wstring(++newDrawings_) + L".dxf"));
    return Acad::eOk;
  }
  adopt(std::make_unique<AcApDocument>(std::make_unique<AcDbDatabase>(true, false),
                                       L"Drawing" + std::to_wstring(++newDrawings_) + L".dxf"));
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* document) {
  const auto it = std::find_if(documents_.begin(), documents_.end(),
                               [&](const auto& owned) { return owned.get() == document; });
  if (it == documents_.end()) return Acad::eInvalidInput;
  AcDbDatabase* database = document->database();
  acedEditor->nwNotify([&](AcEditorReactor& reactor) { reactor.beginDocClose(database); });
  acedEditor->nwNotify([&](AcEditorReactor& reactor) { reactor.beginClose(database); });
  if (listener_) listener_(*document, false);
  notify(&AcApDocManagerReactor::documentToBeDestroyed, document);
  acedEditor->nwNotify([&](AcEditorReactor& reactor) { reactor.databaseToBeDestroyed(database); });
  std::unique_ptr<AcApDocument> closing = std::move(*it);
  documents_.erase(it);
  if (current_.load() == document) makeCurrent(documents_.empty() ? nullptr : documents_.back().get());
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* document, AcAp::DocLockMode mode, bool activate) {
  if (!document || !this->document(document->database())) return Acad::eInvalidInput;
  makeCurrent(document);
  if (activate) notify(&AcApDocManagerReactor::documentActivated, document);
  if (mode != AcAp::kNone) return lockDocument(document, mode);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* document, bool) {
  if (!document || !this->document(document->database())) return Acad::eInvalidInput;
  notify(&AcApDocManagerReactor::documentToBeActivated, document);
  return setCurDocument(document, AcAp::kNone, true);
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* document, AcAp::DocLockMode mode,
                                               const ACHAR* globalCommandName, const ACHAR*, bool) {
  if (!document) return Acad::eInvalidInput;
  const AcAp::DocLockMode before = document->myLockMode();
  // The outermost lock taken from application context is one undo group.
  if (document->locks_.empty() && isApplicationContext()) {
    document->database()->nwUndo().beginGroup();
    document->lockBeganUndoGroup_ = true;
  }
  document->locks_.push_back(mode);
  // Every reactor listed when the lock is taken is told, even one another removes meanwhile.
  const ToldReactors told(reactors_.begin(), reactors_.end());
  for (AcApDocManagerReactor* reactor : told)
    reactor->documentLockModeChanged(document, before, mode, mode, globalCommandName ? globalCommandName : L"");
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* document) {
  if (!document || document->locks_.empty()) return Acad::eNotApplicable;
  document->locks_.pop_back();
  // Only the group the lock opened: a lock taken inside a command joins the command's group,
  // which the command closes.
  if (document->locks_.empty() && document->lockBeganUndoGroup_) {
    document->lockBeganUndoGroup_ = false;
    document->database()->nwUndo().endGroup();
  }
  return Acad::eOk;
}

AcApDocument* AcApDocManager::document(const AcDbDatabase* database) const {
  for (const auto& document : documents_)
    if (document->database() == database) return document.get();
  return nullptr;
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* document, const ACHAR* text, bool activate,
                                                      bool, bool echoString) {
  if (!document || !this->document(document->database()) || !text) return Acad::eInvalidInput;
  if (activate && document != curDocument()) activateDocument(document);
  if (echoString) acutPrintf(L"%s", text);
  document->nwEditorState().enqueue({nw::ed::QueuedInput::Kind::Text, text});
  return Acad::eOk;
}

int AcApDocManager::inputPending(AcApDocument* document) const {
  if (!document) document = curDocument();
  return document ? -document->nwEditorState().queuedChars() : 0;
}

bool AcApDocManager::isApplicationContext() const { return nw::ed::commandProcessor().activeCommand().empty(); }

void AcApDocManager::executeInApplicationContext(void (*function)(void*), void* data) {
  if (function) function(data);
}

void AcApDocManager::closeAll() {
  while (!documents_.empty()) closeDocument(documents_.back().get());
}

namespace {
AcApDocManager theDocManager;
}  // namespace

AcApDocManager* const acDocManager = &theDocManager;

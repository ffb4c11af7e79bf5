// The document manager: the drawings open in the host, one of them current.
//
// A document owns its drawing database, read from a DXF file (or new). Opening a document
// makes it current and active; closing the current one makes the previous one current. The
// host registers a listener that tells loaded applications when a drawing has loaded and when
// it is about to unload (kLoadDwgMsg / kUnloadDwgMsg); document reactors hear of documents
// created, becoming current and closing, and editor reactors of beginDocClose and
// databaseToBeDestroyed. The outermost lock taken from application context (no command
// running) is one undo group of the document's drawing.
//
// sendStringToExecute queues text on a document; it runs when the current command ends (or at
// the host's idle, CommandProcessor::runQueued), while that document is current. inputPending
// is negative while text is queued, and with curDocument may be called from worker threads.
// Everything else is used from the host's main thread only.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/acadstrc.h"
#include "platform/cad/adesk.h"
#include "platform/cad/eddocstate.h"

class AcDbDatabase;
class AcDbTransactionManager;

namespace AcAp {
enum DocLockMode {
  kNone = 0x00,
  kAutoWrite = 0x01,
  kNotLocked = 0x02,
  kWrite = 0x04,
  kProtectedAutoWrite = 0x14,
  kRead = 0x20,
  kXWrite = 0x40,
};
}  // namespace AcAp

class AcApDocument {
 public:
  AcApDocument(std::unique_ptr<AcDbDatabase> database, std::wstring fileName);
  ~AcApDocument();
  AcApDocument(const AcApDocument&) = delete;
  AcApDocument& operator=(const AcApDocument&) = delete;

  AcDbDatabase* database() const { return database_.get(); }
  // The drawing's file. A save of the database alone (saveAs) leaves the document its name, as
  // in the CAD program; a save under another name renames it (nwRename: the host's SAVEAS, a
  // plug-in's own Save As).
  const ACHAR* fileName() const { return fileName_.c_str(); }
  // The file name without its folder, as the window title shows it.
  const ACHAR* docTitle() const { return title_.c_str(); }
  // The document is the file of that name (its drawing just saved there) from now on, held as
  // its document's: writable unless another holder denies it.
  void nwRename(const std::wstring& fileName);
  AcAp::DocLockMode myLockMode() const;
  AcAp::DocLockMode lockMode(bool includeMyLocks = false) const;
  // True when another program's document held the drawing when this one opened it: the
  // drawing may be saved elsewhere, not over its own file.
  bool isReadOnly() const { return readOnly_; }
  // The process's transaction manager (dbtrans.h), as every document shares it.
  AcDbTransactionManager* transactionManager() const;
  // True when no command runs and nothing is queued.
  bool isQuiescent() const;
  // The editor's state of this document (queued input, document variables, pickfirst).
  nw::ed::DocumentEditorState& nwEditorState() { return editorState_; }
  const nw::ed::DocumentEditorState& nwEditorState() const { return editorState_; }

 private:
  friend class AcApDocManager;
  std::unique_ptr<AcDbDatabase> database_;
  std::wstring fileName_;
  std::wstring title_;
  bool readOnly_ = false;
  std::vector<AcAp::DocLockMode> locks_;  // nested locks, innermost last
  bool lockBeganUndoGroup_ = false;        // the outermost lock opened an undo group its unlock closes
  nw::ed::DocumentEditorState editorState_;
};

class AcApDocManagerReactor {
 public:
  virtual ~AcApDocManagerReactor() = default;
  virtual void documentCreated(AcApDocument* document) {}
  virtual void documentToBeDestroyed(AcApDocument* document) {}
  virtual void documentBecameCurrent(AcApDocument* document) {}
  virtual void documentActivated(AcApDocument* document) {}
  virtual void documentToBeActivated(AcApDocument* document) {}
  virtual void documentLockModeChanged(AcApDocument* document, AcAp::DocLockMode myPreviousMode,
                                       AcAp::DocLockMode myCurrentMode, AcAp::DocLockMode currentMode,
                                       const ACHAR* globalCommandName) {}
};

class AcApDocumentIterator {
 public:
  explicit AcApDocumentIterator(std::vector<AcApDocument*> documents) : documents_(std::move(documents)) {}
  bool done() const { return index_ >= documents_.size(); }
  void step() { ++index_; }
  AcApDocument* document() const { return done() ? nullptr : documents_[index_]; }

 private:
  std::vector<AcApDocument*> documents_;
  std::size_t index_ = 0;
};

class AcApDocManager {
 public:
  AcApDocument* curDocument() const { return current_.load(); }
  AcApDocument* mdiActiveDocument() const { return current_.load(); }
  int documentCount() const { return static_cast<int>(documents_.size()); }
  std::unique_ptr<AcApDocumentIterator> newAcApDocumentIterator() const;

  // Opens a drawing file as a new current document. On failure nothing is opened and
  // lastOpenError() tells why (file, line, reason).
  Acad::ErrorStatus appContextOpenDocument(const ACHAR* fileName);
  Acad::ErrorStatus appContextNewDocument(const ACHAR* templateName);
  Acad::ErrorStatus closeDocument(AcApDocument* document);
  Acad::ErrorStatus setCurDocument(AcApDocument* document, AcAp::DocLockMode mode = AcAp::kNone,
                                   bool activate = false);
  Acad::ErrorStatus activateDocument(AcApDocument* document, bool passScript = false);
  Acad::ErrorStatus lockDocument(AcApDocument* document, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const ACHAR* globalCommandName = nullptr, const ACHAR* localCommandName = nullptr,
                                 bool prompt = true);
  Acad::ErrorStatus unlockDocument(AcApDocument* document);
  AcApDocument* document(const AcDbDatabase* database) const;

  // Queues text on the document's command line (see the header comment). Activating makes the
  // document current first; text for a document that is not current waits until it is. Echo
  // prints the text on the command line as it is queued.
  Acad::ErrorStatus sendStringToExecute(AcApDocument* document, const ACHAR* text, bool activate = true,
                                        bool wrapUpInactiveDoc = false, bool echoString = true);
  // Negative while the document has queued text, else 0.
  int inputPending(AcApDocument* document = nullptr) const;
  bool isApplicationContext() const;
  // Runs the function now (the host's main thread is the application context).
  void executeInApplicationContext(void (*function)(void*), void* data);

  void addReactor(AcApDocManagerReactor* reactor);
  void removeReactor(AcApDocManagerReactor* reactor);

  const std::wstring& lastOpenError() const { return lastOpenError_; }

  // Host hook: told after a document loaded (true) and before one unloads (false).
  using DocumentListener = std::function<void(AcApDocument&, bool loaded)>;
  void setDocumentListener(DocumentListener listener) { listener_ = std::move(listener); }

  // Closes every document (the host's shutdown).
  void closeAll();

 private:
  AcApDocument* adopt(std::unique_ptr<AcApDocument> document);
  std::vector<std::unique_ptr<AcApDocument>> documents_;  // in order of opening
  void notify(void (AcApDocManagerReactor::*event)(AcApDocument*), AcApDocument* document);
  void makeCurrent(AcApDocument* document);
  std::atomic<AcApDocument*> current_{nullptr};
  std::vector<AcApDocManagerReactor*> reactors_;
  std::wstring lastOpenError_;
  DocumentListener listener_;
  int newDrawings_ = 0;
};

// The host's document manager.
extern AcApDocManager* const acDocManager;

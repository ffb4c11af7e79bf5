// The editor: its reactors and the C interface (acedads.h).
//
// Editor reactors hear of commands (start, end, cancel, fail, with the command's global name),
// LISP evaluations, system-variable changes, pickfirst changes, documents closing and saves
// (beginSave before the file is written, then saveComplete, or abortSave when it failed). A
// reactor may add or remove reactors while it is told; the change applies from the next event.
// The editor does not own its reactors. Used from the host's main thread only.
#pragma once

#include <functional>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/edwinmsg.h"

class AcDbDatabase;

class AcEditorReactor {
 public:
  virtual ~AcEditorReactor() = default;
  virtual void commandWillStart(const ACHAR* globalName) {}
  virtual void commandEnded(const ACHAR* globalName) {}
  virtual void commandCancelled(const ACHAR* globalName) {}
  virtual void commandFailed(const ACHAR* globalName) {}
  virtual void unknownCommand(const ACHAR* name, void* reserved) {}
  virtual void lispWillStart(const ACHAR* firstLine) {}
  virtual void lispEnded() {}
  virtual void lispCancelled() {}
  virtual void sysVarWillChange(const ACHAR* name) {}
  virtual void sysVarChanged(const ACHAR* name, Adesk::Boolean success) {}
  virtual void pickfirstModified() {}
  virtual void beginDocClose(AcDbDatabase* database) {}
  virtual void beginClose(AcDbDatabase* database) {}
  virtual void databaseToBeDestroyed(AcDbDatabase* database) {}
  virtual void beginQuit() {}
  virtual void beginSave(AcDbDatabase* database, const ACHAR* fileName) {}
  virtual void saveComplete(AcDbDatabase* database, const ACHAR* fileName) {}
  virtual void abortSave(AcDbDatabase* database) {}
};

class AcEditor {
 public:
  void addReactor(AcEditorReactor* reactor);
  void removeReactor(AcEditorReactor* reactor);
  // Tells every reactor (those registered when the event starts and still registered).
  void nwNotify(const std::function<void(AcEditorReactor&)>& event);
  // Saves the database as fileName (keeping the file it replaces as its backup when `backup`),
  // told to the reactors as a save; the status of the save. A copy writes the file alone (no
  // backup) and leaves the database its own file name and modified state.
  Acad::ErrorStatus nwSave(AcDbDatabase& database, const ACHAR* fileName, bool backup, bool copy = false);

 private:
  std::vector<AcEditorReactor*> reactors_;
};

extern AcEditor* const acedEditor;

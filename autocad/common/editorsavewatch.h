// EditorSaveWatch: while it exists, tells its owner of every save the editor makes: `begin` as a
// save of a database starts, `end` when the file is written (saved true) or the save abandoned.
// For windows that show a drawing otherwise than the user left it, so that it is written as the
// user left it. Registered with the editor for its lifetime. Main thread only.
#pragma once

#include <functional>

#include "platform/cad/aced.h"

class EditorSaveWatch : public AcEditorReactor {
 public:
  using Begin = std::function<void(AcDbDatabase*)>;
  using End = std::function<void(AcDbDatabase*, bool saved)>;
  EditorSaveWatch(Begin begin, End end);
  ~EditorSaveWatch() override;
  EditorSaveWatch(const EditorSaveWatch&) = delete;
  EditorSaveWatch& operator=(const EditorSaveWatch&) = delete;

  void beginSave(AcDbDatabase* database, const ACHAR* fileName) override;
  void saveComplete(AcDbDatabase* database, const ACHAR* fileName) override;
  void abortSave(AcDbDatabase* database) override;

 private:
  Begin begin_;
  End end_;
};

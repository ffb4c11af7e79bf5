// A scope in which a database records no undo: its undo recording is switched off as the scope
// begins, when it was on, and on again as it ends. For the display tools' own showing and hiding
// around a save, which is no step of the user's to undo. Main thread only.
#pragma once

#include "platform/cad/dbmain.h"

class UndoRecordingPause {
 public:
  explicit UndoRecordingPause(AcDbDatabase* database)
      : database_(database), wasOn_(database != nullptr && database->undoRecording()) {
    if (wasOn_) database_->disableUndoRecording(true);
  }
  ~UndoRecordingPause() {
    if (wasOn_) database_->disableUndoRecording(false);
  }
  UndoRecordingPause(const UndoRecordingPause&) = delete;
  UndoRecordingPause& operator=(const UndoRecordingPause&) = delete;

 private:
  AcDbDatabase* database_;
  bool wasOn_;
};

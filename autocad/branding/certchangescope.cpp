/*
 * Remembers whether undo was recording, so that the destructor switches it back on only in that
 * case, and reverses the two steps so that the reactor resumes last.
 */
#include "autocad/branding/certchangescope.h"

#include "autocad/main/reactors.h"

CertEntityChangeScope::CertEntityChangeScope(AcDbDatabase* database)
    : database_(database), undoWasOn_(database != nullptr && database->undoRecording()) {
  if (auto* reactor = nw::plugin::DatabaseReactor()) reactor->Suspend(false);
  if (undoWasOn_) database_->disableUndoRecording(true);
}

CertEntityChangeScope::~CertEntityChangeScope() {
  if (undoWasOn_) database_->disableUndoRecording(false);
  if (auto* reactor = nw::plugin::DatabaseReactor()) reactor->Suspend(true);
}

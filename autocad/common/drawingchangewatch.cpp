#include "autocad/common/drawingchangewatch.h"

#include <utility>

#include "platform/cad/dbmain.h"

DrawingChangeWatch::DrawingChangeWatch(Watched watched, Changed changed)
    : watched_(std::move(watched)), changed_(std::move(changed)) {
  acedEditor->addReactor(this);
}

DrawingChangeWatch::~DrawingChangeWatch() { acedEditor->removeReactor(this); }

void DrawingChangeWatch::commandWillStart(const ACHAR* globalName) {
  Start();
  commands_.emplace_back(globalName != nullptr ? globalName : L"");
}

void DrawingChangeWatch::Start() {
  if (depth_++ > 0) return;
  database_ = watched_();
  modifications_ = database_ != nullptr ? database_->nwModificationCount() : 0;
  commands_.clear();
}

void DrawingChangeWatch::Over() {
  // An end without its start (the command that made the watch) tells nothing.
  if (depth_ == 0 || --depth_ > 0) return;
  // The drawing is read only when it is still the one watched: one closed meanwhile is gone.
  AcDbDatabase* database = watched_();
  if (database != nullptr && database == database_ && database->nwModificationCount() != modifications_)
    changed_(commands_);
  database_ = nullptr;
}

#include "autocad/common/editorsavewatch.h"

#include <utility>

EditorSaveWatch::EditorSaveWatch(Begin begin, End end) : begin_(std::move(begin)), end_(std::move(end)) {
  acedEditor->addReactor(this);
}

EditorSaveWatch::~EditorSaveWatch() { acedEditor->removeReactor(this); }

void EditorSaveWatch::beginSave(AcDbDatabase* database, const ACHAR*) { begin_(database); }

void EditorSaveWatch::saveComplete(AcDbDatabase* database, const ACHAR*) { end_(database, true); }

void EditorSaveWatch::abortSave(AcDbDatabase* database) { end_(database, false); }

#include <algorithm>

#include "platform/cad/aced.h"
#include "platform/cad/dbmain.h"

void AcEditor::addReactor(AcEditorReactor* reactor) {
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end()) reactors_.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor) { std::erase(reactors_, reactor); }

void AcEditor::nwNotify(const std::function<void(AcEditorReactor&)>& event) {
  const std::vector<AcEditorReactor*> told = reactors_;
  for (AcEditorReactor* reactor : told)
    if (std::find(reactors_.begin(), reactors_.end(), reactor) != reactors_.end()) event(*reactor);
}

Acad::ErrorStatus AcEditor::nwSave(AcDbDatabase& database, const ACHAR* fileName, bool backup, bool copy) {
  nwNotify([&](AcEditorReactor& r) { r.beginSave(&database, fileName); });
  const Acad::ErrorStatus status =
      copy ? database.dxfOut(fileName, 16, AcDb::kDHL_CURRENT) : database.saveAs(fileName, backup);
  if (status == Acad::eOk)
    nwNotify([&](AcEditorReactor& r) { r.saveComplete(&database, fileName); });
  else
    nwNotify([&](AcEditorReactor& r) { r.abortSave(&database); });
  return status;
}

namespace {
AcEditor theEditor;  // constant-initialised
}  // namespace

AcEditor* const acedEditor = &theEditor;

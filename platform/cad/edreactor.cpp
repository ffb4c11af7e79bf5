#include <algorithm>

#include "platform/cad/aced.h"

void AcEditor::addReactor(AcEditorReactor* reactor) {
  if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end()) reactors_.push_back(reactor);
}

void AcEditor::removeReactor(AcEditorReactor* reactor) { std::erase(reactors_, reactor); }

void AcEditor::nwNotify(const std::function<void(AcEditorReactor&)>& event) {
  const std::vector<AcEditorReactor*> told = reactors_;
  for (AcEditorReactor* reactor : told)
    if (std::find(reactors_.begin(), reactors_.end(), reactor) != reactors_.end()) event(*reactor);
}

namespace {
AcEditor theEditor;  // constant-initialised
}  // namespace

AcEditor* const acedEditor = &theEditor;

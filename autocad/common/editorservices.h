// What the subsystems below the feature table editor ask of it without including its windows:
// the quick check and batch conform have it save its changes before they run over the tables,
// interactive conform asks the version of a table it exports with the editor's version
// question. The plug-in core installs the services at start-up (autocad/main/subsystemwiring.cpp);
// unset, a service does nothing and a question counts as cancelled. Main thread only.
#pragma once

#include <functional>

#include "platform/mfc/afxstr.h"

class CWnd;

// A table version is "<major>.<minor>", each 0 to 999.
constexpr int kMaxTableVersionNumber = 999;

// The version proposed after `current` (the newest history version): minor + 1, or the next
// major with minor 0 after 999; a text without "." counts as "0.0".
void ProposeNextVersion(const CString& current, int& major, int& minor);

struct FeatureTableEditorServices {
  // The open editor closes its preview, keeps its tree's expansion and asks whether to save the
  // unsaved changes of a writable table.
  std::function<void()> promptSaveChanges;
  // The version question of a table export (dialog 4090) over a proposed major and minor number
  // (0 to 999 each), modal over the parent (null: the host's window); true after OK, with the
  // answer in both.
  std::function<bool(CWnd* parent, int& major, int& minor)> askTableVersion;
};
FeatureTableEditorServices& GetFeatureTableEditorServices();

// The services as their users call them.
void AskFeatureTableEditorToSaveChanges();
bool AskFeatureTableVersion(CWnd* parent, int& major, int& minor);

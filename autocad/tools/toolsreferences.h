// The process-wide references of the feature tools' windows:
// - the tools drafting menu: the holder of feature tables and their tree (a ToolsMenu without
//   a window) that the tools dialogs and the display filter share; the first tools dialog makes
//   it and it is kept until unload;
// - the tools event source: the window the tools tell about identified features and whose menu
//   and tool bar show the filter's state (the feature table editor after it was opened, else
//   the tools drafting menu);
// - the running tools dialog (only while a tools command runs) and the one display filter.
//
// A source is handed out only while it lives: a remembered editor that has gone gives way to
// the tools drafting menu, so no tool window registers with a freed window. Main thread only.
#pragma once

#include <memory>

class AcadSelectDisplayFilterDialog;
class AcadToolsDialog;
class ToolsMenu;
class ToolsEventSource;

std::unique_ptr<ToolsMenu>& ToolsDraftingMenu();
AcadToolsDialog*& RunningToolsDialog();
std::unique_ptr<AcadSelectDisplayFilterDialog>& DisplayFilterDialog();

// Remembers the source (null allowed).
void SetToolsEventSource(ToolsEventSource* source);
// The remembered source while it is live; otherwise the tools drafting menu (null before the
// first tools dialog).
ToolsEventSource* CurrentToolsEventSource();
// True for the tools drafting menu and the open feature table editor.
bool IsLiveToolsEventSource(const ToolsEventSource* source);

// What the feature table editor does as it closes: the running tools dialog and the filter
// forget their event source and their drafting menu.
void DetachToolWindows();
// Destroys the filter's window and frees the filter and the tools drafting menu; the source is
// forgotten. At unload.
void ReleaseToolsWindows();

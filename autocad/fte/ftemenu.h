// The feature table editor's menu (resource 4021): one popup holding "&File", "&Edit" and
// "&Tools" with every command of the editor. The editor is a palette page, a child window, so
// it carries no menu bar; the menu is reached by dropping popups of it down: the whole menu
// from the tool bar's Open... button, "Element Locate" from its button, "&Edit" from a right
// click in the tree. Their commands go to the editor.
#pragma once

#include "platform/ui/popupmenu.h"

constexpr UINT kFeatureTableEditorMenu = 4021;

// Declares the menu resource; again is harmless.
void RegisterFeatureTableEditorMenu();

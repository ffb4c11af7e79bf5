// The plug-in's own user interface inside the CAD application, built through its automation
// objects: the pull-down menu "Normwright" and the toolbars "Normwright Admin" and "Normwright
// User", and each toolbar's docking, position and visibility remembered per user and data
// source in "<toolbar>.xml" of the dictionary cache folder.
//
// Building is idempotent: a button or menu item that exists (by name or label, without case)
// is not added again, an existing popup is only put back on the menu bar. Macros end with
// exactly one space. Automation failures are silent and answer false; only
// AcadGfxCreateMenusAndToolbars reports ("Error creating menus and toolbars") when an exception
// escapes. The same popup operations serve other popups (the discipline menu). Main thread only.
#pragma once

#include <string>

#include "platform/com/acadapp.h"

inline constexpr const wchar_t* kAdminToolbar = L"Normwright Admin";
inline constexpr const wchar_t* kUserToolbar = L"Normwright User";
inline constexpr const wchar_t* kPluginPopup = L"Normwright";
inline constexpr const wchar_t* kBatchConformButton = L"Normwright Batch Conform";
inline constexpr const wchar_t* kBatchConformMacro = L"(command \"_qvsbatchconform\" \"\")";

bool AcadGfxGetApplicationDispatch(IAcadApplication*& application);
// The first menu group of type acBaseMenuGroup; the menu bar is fetched once the groups could
// be read.
bool AcadGfxGetBaseMenuGroup(IAcadMenuGroup*& group, IAcadMenuBar*& menuBar);
int AcadGfxCreateMenusAndToolbars();
bool AcadGfxAddToolbarButton(const std::wstring& toolbar, const std::wstring& button, const std::wstring& help,
                             const std::wstring& macro, const std::wstring& bitmap);
// An item whose label the popup already holds is skipped, so building a menu twice adds nothing;
// `keepSameLabels` adds it anyway, for menus whose items differ by their macros alone.
bool AcadGfxAddPopupMenuItem(const std::wstring& popup, const std::wstring& label, const std::wstring& macro,
                             bool keepSameLabels = false);
bool AcadGfxPopupMenuExists(const std::wstring& popup);
bool AcadGfxInsertPopupMenuInMenuBar(const std::wstring& popup);
// A popup that does not exist counts as removed.
bool AcadGfxRemovePopupMenuFromMenuBar(const std::wstring& popup);
// A missing toolbar changes nothing.
bool AcadGfxShowToolbar(const std::wstring& toolbar, bool visible);
bool SaveToolbarState(const std::wstring& toolbar);
// A missing or unreadable state file changes nothing and answers false.
bool RestoreToolbarState(const std::wstring& toolbar);
bool AcadGfxAddToolbarButtonInMenuGroup(const std::wstring& group, const std::wstring& toolbar,
                                        const std::wstring& button, const std::wstring& help,
                                        const std::wstring& macro, const std::wstring& bitmap);
bool AcadGfxRemoveToolbarButtonFromMenuGroup(const std::wstring& group, const std::wstring& toolbar,
                                             const std::wstring& button);

// The bitmap name for the colour theme: ".bmp" becomes "_2017.bmp", and "_2017ds.bmp" when
// COLORTHEME reads "0".
std::wstring ThemedBitmapName(const std::wstring& baseName, bool darkTheme);

namespace nw::plugin {
// At the end of a login: both toolbars shown with their saved state; at the first login of the
// run and whenever the Conform privilege changed since the last one (and the login is not
// silent), the batch-conform button of the "ACAD" group's Admin toolbar follows that privilege.
void ShowToolbarsForLogin(bool conformPrivilege, int& previousConformPrivilege, bool silent);
// At logout: the states saved, both toolbars hidden.
void SaveAndHideToolbars();
}  // namespace nw::plugin

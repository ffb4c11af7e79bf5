// The report viewer's export commands: the file choice they share and the installation of their
// handlers into the viewer page (ReportViewerCommandHooks of reportviewer.h).
#pragma once

#include "platform/mfc/afxstr.h"

// The dialog-data section of the viewer page, under which its exports remember their folders.
inline constexpr const wchar_t* kReportViewerDialogData = L"CReportViewer";

// Asks for an output file with the host's file navigation dialog (a save dialog, flags 257),
// starting in the folder remembered under (`section`, `key`); on a choice stores that file's
// folder followed by a separator under the same key. Empty when the user cancels.
CString ChooseExportFile(const wchar_t* section, const wchar_t* key, const wchar_t* title, const wchar_t* extension,
                         const wchar_t* dialogName);

// Installs the HTML, CSV, Excel and client-standard exports as the viewer's command handlers.
void InstallReportExportCommands();

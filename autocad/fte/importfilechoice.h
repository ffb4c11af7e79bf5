// The files the editor's imports remember: one full path per dialog-data key of a dialog
// (the keys end in "Dir" but hold the file), and the host's file dialog that offers it.
#pragma once

#include "platform/mfc/afxstr.h"

// The remembered path; empty when none.
CString LoadImportChoice(const wchar_t* section, const wchar_t* key);
void StoreImportChoice(const wchar_t* section, const wchar_t* key, const CString& path);
// The host's file dialog "Please select a file to import" for one existing file, offering the
// remembered one; the chosen path, empty when cancelled. REQUIRES: extensions.
CString PickImportFileFor(const wchar_t* section, const wchar_t* key, const wchar_t* extensions);

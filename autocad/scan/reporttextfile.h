// Writing a report's text file (the CSV summary, the text summary, the HTML report) and the
// batch conform's mappings file: UTF-8 with CR LF line ends, whole or not at all. The file is
// replaced atomically, so a failed write (a full disk, a file-size limit, a missing folder)
// leaves the previous file, or none, and never an empty or cut one.
#pragma once

#include "platform/mfc/afxstr.h"

// Writes `text` (any of its line ends becomes CR LF) to `path`. False with `error` set to
// "Cannot write the <what> <path>: <the system's cause>" when it failed; a read-only file is
// not replaced ("…: the file is read-only").
bool WriteReportTextFile(const CString& path, CString text, const wchar_t* what, CString& error);
// The same for a text whose line ends the caller made: written as it stands.
bool WriteReportFile(const CString& path, const CString& text, const wchar_t* what, CString& error);

// The two files of a custom report: the settings file (".crs": the drawings to check and the
// check-definition file) and the results file (".crr": a whole CustomReportResults, its text
// built by CustomReportResults::ToTaggedText). Both are tagged text (taggedtext.h) with each
// leaf value escaped (EscapeTaggedValue): a check's result or details (which hold tagged text of
// their own) read back whole even when they hold the files' markers, and a value holding neither
// "<" nor "&lt;" or "&amp;" is written as it stands, so files of earlier versions read the same.
// The drawings of a results file are joined with
// ",", each escaped as the result archive's lists are (tagmarkup.h), so a path holding "," reads
// back as one drawing, and paths without "," "&" "<" ">" are written as before; an empty list
// reads back empty.
//
// On disk both are UTF-16 (little-endian) text written whole; the reader takes the bytes as
// UTF-16 up to a zero character and skips a byte-order mark, so files of earlier versions load.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"

// The settings text: "customreportsettings" holding "dwgfiles" (one "file" per drawing) and
// "checkdefinitionfile".
std::wstring BuildCustomReportSettingsText(const std::vector<CString>& drawings, const CString& checkDefinitionPath);
// The drawings (every non-empty "file" element anywhere in the text) and the
// check-definition path of a settings text.
void ReadCustomReportSettingsText(const std::wstring& text, std::vector<CString>& drawings,
                                  CString& checkDefinitionPath);

// Writes the text whole (created or truncated); false with `error` naming the file when it
// cannot be written (a read-only file is refused), the previous file then unchanged.
bool WriteCustomReportFile(const CString& path, const std::wstring& text, CString& error);
// The whole text of the file; false when it cannot be read, with `error` (when given) naming the
// file and the cause.
bool ReadCustomReportFile(const CString& path, std::wstring& text, CString* error = nullptr);

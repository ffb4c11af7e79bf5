// The system-variable check list file: an XML document whose element AutoCADSystemVariableCheck
// holds one AcadCheckRecord element per check, with the children VariableName, VariableType,
// CompareOperation, CompareTo and Importance.
//
// Special characters are written as decimal character references, never named entities: in
// VariableName and CompareTo "&" "<" ">" "'" and the double quote become "&#38;" "&#60;" "&#62;"
// "&#39;" "&#34;"; in CompareOperation only "<" and ">" are replaced; VariableType and
// Importance go as they are. The scan engine reads the file as tagged text, so "<=" is stored as
// "&#60;=". The file is UTF-8, as its declaration says. A stored value is at most 254 bytes
// (UTF-8, references included); a value read is cut at 1,023 bytes.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"

inline constexpr int kMaxStoredValueBytes = 254;

// The checks of the file in order, decoded; the importance as its number text ("0" when
// missing). False, the checks left as they were, when the path is empty, the file cannot be
// read, holds no AutoCADSystemVariableCheck or leaves an element unclosed. A child a check
// element lacks reads as empty (Importance "0").
bool ReadCheckListFile(const CString& path, std::vector<AcadCheckRecord>& checks);
// Writes the checks (importance as its number text) atomically. False when the path is empty,
// names a read-only file or a folder, or the write fails.
bool WriteCheckListFile(const CString& path, const std::vector<AcadCheckRecord>& checks);

// The stored forms of the two encodings above, and their decoding.
CString EncodeCheckText(const CString& text);
CString EncodeCheckOperation(const CString& operation);
CString DecodeCheckText(const CString& text);
CString DecodeCheckOperation(const CString& operation);
// The byte length of a value as stored (UTF-8 of its encoded form).
int StoredValueBytes(const CString& encoded);

// The whole text is a base-10 integer (leading white space and a sign allowed) of 32 bits, as
// the check reads it.
bool IsIntegerText(const CString& text);
// The whole text is a decimal real number (exponent allowed) and not empty.
bool IsRealText(const CString& text);

// Document, entity and file operations of the standards module: activating or opening a drawing
// by path, finding an open document by its file name, the per-user client data folder, the
// checksum of one entity, and the hatch pattern names of the pattern file. Paths and file
// names compare without case. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/afx.h"

class AcApDocument;
class AcDbEntity;

// Activates the first open document whose file name equals the path without case; when none
// does, opens the path in application context. True when either succeeded.
bool ActivateDocumentByPath(const CString& path);
// The first open document whose file name equals the path without case; null when none does.
AcApDocument* FindDocumentByFileName(const CString& path);

// "<application data>/Kelnor Software/Normwright Client/AutoCAD/<subFolder>" (the temporary
// folder when application data cannot be had). Without `create` the path is returned as it is.
// With `create` the folder and its missing parents are made; the empty text when that fails,
// also when a file stands where the folder should be (the file is left alone).
CString GetClientDataFolder(const CString& subFolder, bool create);

// The SHA-1 of what the entity files (its handle and fields, references as handles) as five
// words; for a block reference whose definition opens, five more: the checksum of the
// definition's record and its entities in order. False (and `words` empty) when the document
// cannot be locked, nothing was filed, or on a failure.
bool ComputeEntityChecksum(const AcDbEntity* entity, std::vector<std::uint32_t>& words);

// The names of the patterns of "acadiso.pat" (metric working drawing) or "acad.pat", found
// along the support path: for each line with a "*", the text after the first "*" up to the
// first "," after it; a line without that comma adds nothing. File order, case kept; empty
// when the file cannot be found or read.
std::vector<CString> ReadHatchPatternNames();

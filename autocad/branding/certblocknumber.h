// Numbered copies of the certification block: every watermark shows its own texts, so each
// certification imports the user's block again and renames it NAME001, NAME002 and so on.
#pragma once

#include <optional>
#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

// 1 plus the largest integer that follows `name` in the names that begin with it (compared
// case-sensitively) and are not the name itself (compared ignoring case); names whose
// remainder is not an integer do not count; 1 when none does.
int CheckNameInList(const std::vector<CString>& names, const CString& name);
// Renames the block of that name, as imported into the database, to its name followed by its
// number ("%03d"); the new name, nothing when it could not be renamed.
std::optional<CString> NumberImportedCertificationBlock(AcDbDatabase* database, const CString& blockName);

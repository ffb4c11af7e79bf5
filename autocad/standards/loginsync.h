// Keeping the standards of the connected data source in step with their template drawings:
// run once after every successful login. Reports on the command line.
//
// Every feature table's current template list (FeatureTableDB::GetSyncHistory) is examined: a
// template is found at its recorded path, else by its file name along the support path; its
// present stamp (templatestamps.h) is compared with the recorded one. When nothing changed it
// says so; when a template cannot be found it lists the paths and memorises nothing; otherwise
// it memorises the changed tables again from their recorded templates (once for all of them
// when they share one template list). Rewriting the shared standards needs a logged-in user with
// the right to edit feature tables and the standards write lock (standardswritelock.h); without
// either, the tables are left for a later login and the command line says why. A table whose
// memorising fails keeps its standards and stamps (memorise.h tells the user why) and the
// command line says the run did not complete. A run that did not complete (a template not found,
// a table left as it was) also ends the command that logged in as failed with that line; the
// login stands. Main thread only.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

// The connected database's tables whose names begin with "Table_" (first six characters
// compared without case), without that prefix, in the database's order. Clears the last-error
// text; empty when the tables cannot be listed.
std::vector<CString> NcadGfxGetCurrentDatasourceTableNames();

void NcadGfxVerifyCurrentDatasourceSyncData();

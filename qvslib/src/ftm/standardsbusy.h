// Whether the standards database refused a statement because another program held it (SQLite's
// "database is locked" once the connection's busy timeout ran out), so that a caller can tell the
// user the database is busy instead of reporting a table as missing. Main thread only.
#pragma once

// Forgets an earlier refusal; call before the statements in question.
void ForgetStandardsBusy();
// Looks at the failure text recorded for `status` (a failed database export's result).
void NoteIfStandardsBusy(int status);
// True when a statement was refused as busy since ForgetStandardsBusy.
bool StandardsWereBusy();

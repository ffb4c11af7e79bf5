// Whether the standards database refused a statement because another program held it (SQLite's
// "database is locked" once the connection's busy timeout ran out), so that a caller can tell the
// user the database is busy instead of reporting a table as missing. The style tables are not
// made again while it stands, so a command waits for a busy database once, not once a table.
// Main thread only.
#pragma once

// Forgets an earlier refusal; called where each command starts.
void ForgetStandardsBusy();
// Looks at the failure text recorded for `status` (a failed database export's result).
void NoteIfStandardsBusy(int status);
// True when a statement was refused as busy since ForgetStandardsBusy.
bool StandardsWereBusy();

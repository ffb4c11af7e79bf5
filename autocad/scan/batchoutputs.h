// The drawings batch runs saved (batch conform, its certification, a report's Run Batch
// Certify), as they saved them, kept per user: a later run tells a drawing that is still a run's
// output from one saved since by its user, so that its save never makes the already-conformed
// drawing the backup in place of the drawing before the first run.
//
// Promises: a drawing counts as a run's output only while its bytes are those the run wrote
// (their size and CRC-32); a record that cannot be read counts nothing as a run's output, one
// that cannot be written is left as it was. Every spelling of a file's path (links, "." and
// "..") names the same record. Main thread only.
#pragma once

#include <filesystem>

#include "platform/mfc/afxstr.h"

// The file a path names, the same for every spelling of it (links, "." and ".." followed).
std::filesystem::path SavedFileKey(const CString& path);
// Whether a save of `path` is to keep the backup there: the drawing is still as a batch run
// saved it, and that run's backup (NAME.bak) is there.
bool KeepsEarlierRunsBackup(const CString& path);
// Records the drawing's bytes as they are now as a batch run's output.
void RecordBatchRunOutput(const CString& path);

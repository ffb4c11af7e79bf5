// The drawings batch runs saved, as they saved them, kept per user: a later run tells a drawing
// that is still a run's output from one saved since by its user, so that its save never makes
// the already-conformed drawing the backup in place of the drawing before the first run.
//
// Promises: a drawing counts as a run's output only while its bytes are those the run wrote
// (their size and CRC-32); a record that cannot be read counts nothing as a run's output, one
// that cannot be written is left as it was. Main thread only.
#pragma once

#include <filesystem>

// Whether `file` (one spelling per file: the caller's key) holds what a batch run last saved.
bool IsBatchRunOutput(const std::filesystem::path& file);
// Records `file`'s bytes as they are now as a batch run's output.
void RecordBatchRunOutput(const std::filesystem::path& file);

/*
 * Stamps a drawing with its size and last write time under the key SavedFileKey makes of its path,
 * and later compares that stamp with the file on disk.
 */
#include "autocad/batch/scanneddrawings.h"

#include <system_error>

#include "autocad/scan/batchoutputs.h"

bool ScannedDrawings::StampOf(const std::filesystem::path& file, Stamp& stamp) {
  std::error_code error;
  stamp.size = std::filesystem::file_size(file, error);
  if (error) return false;
  stamp.written = std::filesystem::last_write_time(file, error);
  return !error;
}

void ScannedDrawings::Note(const CString& path) {
  const std::filesystem::path file = SavedFileKey(path);
  if (Stamp stamp; StampOf(file, stamp))
    stamps_[file] = stamp;
  else
    stamps_.erase(file);
}

bool ScannedDrawings::ChangedSince(const CString& path) const {
  const std::filesystem::path file = SavedFileKey(path);
  const auto noted = stamps_.find(file);
  if (noted == stamps_.end()) return false;
  Stamp now;
  // A noted file whose stamp cannot be read now, as when it was deleted, counts as changed.
  return !StampOf(file, now) || !(now == noted->second);
}

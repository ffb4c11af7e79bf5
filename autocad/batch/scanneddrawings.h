// The drawings a scan read, as their files were then: a batch run applies the scan's element
// handles only to a drawing still as scanned (or as a run saved it since), since in a file saved
// over in between the same handles may name other entities, or ones the user has changed.
//
// Promises: a file counts as changed when its size or the time of its last write differs from
// what was noted; a file never noted, or one not there when noted, never counts as changed.
// Every spelling of a path names the same file. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

#include "platform/mfc/afxstr.h"

class ScannedDrawings {
 public:
  // Notes the file as it is now.
  void Note(const CString& path);
  bool ChangedSince(const CString& path) const;

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const Stamp&) const = default;
  };
  static bool StampOf(const std::filesystem::path& file, Stamp& stamp);

  std::map<std::filesystem::path, Stamp> stamps_;
};

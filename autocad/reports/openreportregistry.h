// OpenReportRegistry: the one list of report specifications that the report settings dialogs
// have open, and the path of the one that is current.
//
// Entries keep their order of registration; paths are keys that name one report file as
// NameSameFile says: two spellings that differ only in case are two reports when each is a file
// of its own, else one.
// The registry owns the specifications: Clear deletes them, so a dialog never keeps a pointer to
// a specification past a Clear. It lives from the first GetOpenReportRegistry until the plug-in
// unloads. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "autocad/scan/reportspec.h"
#include "platform/mfc/afxstr.h"

struct OpenReportEntry {
  std::unique_ptr<CReportSpec> spec;
  CString path;  // the key, as the dialogs show it
  CString name;  // the file the specification is saved to (the dialogs register the path here too)
  bool modified = false;
};

class OpenReportRegistry {
 public:
  // The first entry whose path names the same file as `path`; null when none.
  OpenReportEntry* Find(const CString& path);
  // A copy of the found entry's name; empty when no entry has the path.
  CString GetName(const CString& path) const;
  // Appends {spec, path, name, not modified} and takes the specification; false (the
  // specification is deleted) when the path is registered already.
  bool Register(const CString& path, const CString& name, std::unique_ptr<CReportSpec> spec);
  // Deletes every entry and empties the current path.
  void Clear();
  // The current entry; null when the current path is empty or not registered.
  OpenReportEntry* Current() { return current.IsEmpty() ? nullptr : Find(current); }

  const std::vector<OpenReportEntry>& entries() const { return entries_; }

  CString current;  // the report the settings dialogs show; empty when none

 private:
  std::vector<OpenReportEntry> entries_;
};

OpenReportRegistry& GetOpenReportRegistry();

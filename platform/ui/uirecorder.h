// UiRecorder: what a UI driver showed and took, kept for the person who drives the windows.
//
//  - The transcript (`nwhost --transcript FILE`, `-v`): each window, message box, dialog and
//    prompt in its text rendering (with its control ids and menu) when it waits for a step,
//    then the step that answered it ("> click IDOK"), or why a step was refused.
//  - The snapshots (`nwhost --snapshots DIR`): each window as a PNG (snapshot.h) the first time
//    it waits for a step and after each step answered in it, named
//    "<number>-<template id>-shown.png" / "-after.png" in the order taken; the path of each is
//    written to `paths` when given (the terminal of --interactive), each fault the snapshot's
//    checks found in the picture on a "snapshot fault:" line under it.
// A snapshot that cannot be written is a line in the transcript and on `paths`, never a failure
// of the run.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/steps.h"
#include "platform/ui/winuser.h"

namespace nw::ui {

class UiRecorder {
 public:
  // Writes the transcript to `out` too (a file, the terminal); not owned.
  void addTranscript(std::ostream& out) { transcripts_.push_back(&out); }
  void setSnapshots(const std::filesystem::path& folder, std::ostream* paths);

  // `text` waits for a step; `window` is the window shown (null for boxes, dialogs, prompts).
  void shown(const std::wstring& text, HWND window);
  // `step` was applied to what was shown last.
  void answered(const Step& step, HWND window);
  void refused(const Step& step, const std::string& reason, HWND window);

 private:
  void snapshot(HWND window, const char* moment);
  void write(const std::string& text);

  std::vector<std::ostream*> transcripts_;
  std::optional<std::filesystem::path> snapshots_;
  std::ostream* paths_ = nullptr;
  std::set<HWND> snapshotted_;
  int count_ = 0;
};

}  // namespace nw::ui

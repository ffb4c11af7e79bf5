// The open-file table: drawing files held by databases, with their share modes.
//
// A database that reads a drawing holds the file until it is destroyed or closes its input
// (closeInput(true)). The holds live in the kernel as open-file-description locks (fcntl
// F_OFD_SETLK) on marker bytes past any real data, so holders in this process and in other
// processes see one table. Each hold declares the access it takes (read; a document also
// write) and what it denies others (write, or everything):
//   kForReadAndReadShare (1)     read, deny write        kForReadAndAllShare (3)  read, deny nothing
//   kForReadAndWriteNoShare (2)  read, deny everything   kTryForReadShare (4)     as 1, else as 3
//   a document's drawing          read and write, deny write
// A request that conflicts with a hold fails with eFileSharingViolation (433) when a document
// holds the file, else with eFileAccessErr (72); a missing file gives eFileNotFound (76).
// The marker bytes are locked, never written: the drawing file itself is not changed.
#pragma once

#include <string>

#include "platform/cad/acadstrc.h"

namespace nw::cad {

enum class ShareMode { ReadShare = 1, NoShare = 2, AllShare = 3, TryReadShare = 4, Document = 5 };

class OpenFileHold {
 public:
  OpenFileHold() = default;
  ~OpenFileHold() { release(); }
  OpenFileHold(OpenFileHold&& other) noexcept;
  OpenFileHold& operator=(OpenFileHold&& other) noexcept;
  OpenFileHold(const OpenFileHold&) = delete;
  OpenFileHold& operator=(const OpenFileHold&) = delete;

  // Takes a hold on path in the mode, replacing any hold this object had. eOk, or the status
  // of the conflict (above) with nothing held.
  Acad::ErrorStatus acquire(const std::wstring& path, ShareMode mode);
  // Turns this hold into a document's (read and write, deny write), as the document manager
  // does for the drawing a document opens. False when another holder denies it.
  bool becomeDocument();
  // Whether path may be replaced: eOk when no holder but this one denies writing it (or it does
  // not exist); else eFileSharingViolation (433) when a document holds it, eFileAccessErr (72).
  Acad::ErrorStatus checkWritable(const std::wstring& path) const;
  void release();
  bool held() const { return fd_ >= 0; }
  ShareMode mode() const { return mode_; }

 private:
  int fd_ = -1;
  ShareMode mode_ = ShareMode::ReadShare;
};

}  // namespace nw::cad

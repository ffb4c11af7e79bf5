// nw::AtomicCFile: a CFile written as a whole, for results that must never be seen half made.
//
// The name resolves as a CFile opened with modeCreate does; the writes go to an nw::AtomicFile
// (platform/win/filewrite.h), and Commit puts the complete file in place of the target in one
// step. A file that is not committed (an exception, a kill) leaves the target as it was and
// nothing beside it. It is written sequentially (WriteAt mends bytes written before) and never
// read; failures throw CFileException naming the file, with the real cause. A read-only target
// is refused (access denied) before anything is written.
#pragma once

#include <optional>

#include "platform/mfc/afxfile.h"
#include "platform/win/filewrite.h"

namespace nw {

class AtomicCFile : public CFile {
 public:
  explicit AtomicCFile(LPCTSTR fileName);  // throws CFileException
  ~AtomicCFile() override = default;

  void Write(const void* buffer, UINT count) override;
  // Replaces `count` bytes written before at `position`; the position of Write stays.
  void WriteAt(ULONGLONG position, const void* buffer, UINT count);
  void Flush() override {}  // Commit flushes
  ULONGLONG GetPosition() const override { return written_; }
  ULONGLONG GetLength() const override { return written_; }
  // REQUIRES: everything is written. Puts the file in place; the object is closed after it.
  void Commit();
  void Close() override;  // drops an uncommitted file, as Abort
  void Abort() override;

 private:
  std::optional<AtomicFile> file_;
  ULONGLONG written_ = 0;
};

}  // namespace nw

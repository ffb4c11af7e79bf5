#include "platform/mfc/atomiccfile.h"

#include <cerrno>

#include "platform/win/pathresolve.h"

namespace nw {

AtomicCFile::AtomicCFile(LPCTSTR fileName) {
  nameFile(fileName);
  const ResolvedPath resolved = resolveForCreate(std::wstring_view(GetFilePath().str()));
  if (!resolved) fail(resolved.error == ERROR_FILE_NOT_FOUND ? ENOENT : ENOTDIR);
  // CFile's modeCreate is denied a read-only file on Windows, whoever asks.
  if (isReadOnlyFile(resolved.path)) fail(EACCES);
  file_.emplace(resolved.path);
  if (const FileStatus status = file_->open(); !status) {
    file_.reset();
    fail(status.error);
  }
}

void AtomicCFile::Write(const void* buffer, UINT count) {
  if (!file_) fail(EBADF);
  if (const FileStatus status = file_->write(std::string_view(static_cast<const char*>(buffer), count)); !status)
    fail(status.error);
  written_ += count;
}

void AtomicCFile::WriteAt(ULONGLONG position, const void* buffer, UINT count) {
  if (!file_) fail(EBADF);
  if (position + count > written_) fail(EINVAL);
  if (const FileStatus status = file_->writeAt(position, std::string_view(static_cast<const char*>(buffer), count));
      !status)
    fail(status.error);
}

void AtomicCFile::Commit() {
  if (!file_) fail(EBADF);
  const FileStatus status = file_->commit();
  file_.reset();
  if (!status) fail(status.error);
}

void AtomicCFile::Close() { Abort(); }

void AtomicCFile::Abort() { file_.reset(); }

}  // namespace nw

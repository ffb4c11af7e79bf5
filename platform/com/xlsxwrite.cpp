/*
 * Lets the caller fill a workbook in a uniquely named temporary file, then copies the finished
 * bytes to the target.
 */
#include "platform/com/xlsxwrite.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace nw::com {

nw::FileStatus writeNewXlsx(const std::filesystem::path& target, const std::function<bool(lxw_workbook*)>& fill) {
  std::error_code ec;
  std::string scratch = (std::filesystem::temp_directory_path(ec) / "nw-workbook-XXXXXX").string();
  // Replaces the X characters in place, so scratch holds the real file name afterwards.
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) return nw::FileStatus::failure(errno, scratch, "cannot write");
  ::close(fd);
  // Removes the scratch file on every return below.
  struct RemoveScratch {
    const std::string& path;
    ~RemoveScratch() { ::unlink(path.c_str()); }
  } removeScratch{scratch};
  lxw_workbook* book = workbook_new(scratch.c_str());
  if (book == nullptr) return nw::FileStatus::failure(ENOMEM, scratch, "cannot write");
  const bool filled = fill(book);
  errno = 0;
  // Called even when filling failed, because it also frees the workbook. errno is cleared first so
  // that an older error is not reported.
  const lxw_error closed = workbook_close(book);
  if (!filled || closed != LXW_NO_ERROR) return nw::FileStatus::failure(errno != 0 ? errno : EIO, target, "cannot write");
  std::string bytes;
  if (const nw::FileStatus read = nw::readFile(scratch, bytes); !read) return read;
  return nw::writeFileAtomic(target, bytes);
}

}  // namespace nw::com

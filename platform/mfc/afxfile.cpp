/*
 * Opens a disk file through up to three separate handles: one for reading, an output object for
 * writing, and one that carries the share marks. Open resolves the name, claims sharing, opens the
 * output and then the read handle; a failure at any step releases whatever was already taken. Read
 * and Seek work on the read handle, Write on the output object. Errors travel as errno values
 * until fail or Open turns them into a CFileException.
 */
#include "platform/mfc/afxfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/pathresolve.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Translates the resolver's Windows codes to errno, the one error form the rest of this file uses.
int errnoForResolve(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_PATH_NOT_FOUND: return ENOTDIR;
    default: return EINVAL;
  }
}

// Each open marks what it does and what it denies with shared locks on one byte each, far
// beyond any data; an open first checks for the marks it conflicts with.
enum ShareMark : off_t { readerMark, writerMark, denyReadMark, denyWriteMark };
// The marks sit at consecutive bytes from here, so writerMark locks byte 2^62 + 1. Locks may lie
// past the end of a file without making it grow.
constexpr off_t kMarkBase = off_t{1} << 62;

struct flock markRange(short type, ShareMark mark) {
  struct flock range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = kMarkBase + mark;
  range.l_len = 1;
  return range;
}

// Asks whether a write lock could be placed. A write lock conflicts with shared locks too, so one
// held through another open shows up, while locks of this same open file description never
// conflict with it.
bool markHeld(int fd, ShareMark mark) {
  struct flock probe = markRange(F_WRLCK, mark);
  return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// The lock is shared, so two readers can both hold readerMark. F_OFD_SETLK returns at once instead
// of waiting, and a shared lock needs a descriptor open for reading.
bool setMark(int fd, ShareMark mark) {
  struct flock lock = markRange(F_RDLCK, mark);
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// 0 when the open may proceed (its marks then set), else EBUSY.
int claimSharing(int fd, bool reads, bool writes, UINT share) {
  // Compat and exclusive match neither exception and so deny both ways. shareDenyWrite (0x20)
  // gives denyRead false and denyWrite true.
  const bool denyRead = share != CFile::shareDenyNone && share != CFile::shareDenyWrite;
  const bool denyWrite = share != CFile::shareDenyNone && share != CFile::shareDenyRead;
  if ((reads && markHeld(fd, denyReadMark)) || (writes && markHeld(fd, denyWriteMark)) ||
      (denyRead && markHeld(fd, readerMark)) || (denyWrite && markHeld(fd, writerMark)))
    return EBUSY;
  // If a later mark fails, the earlier ones stay set until the caller closes the descriptor, which
  // Open does on any error.
  const bool marked = (!reads || setMark(fd, readerMark)) && (!writes || setMark(fd, writerMark)) &&
                      (!denyRead || setMark(fd, denyReadMark)) && (!denyWrite || setMark(fd, denyWriteMark));
  return marked ? 0 : EBUSY;
}

}  // namespace

// The destructor doesn't run when a constructor throws; Open has already released its handles by
// then.
CFile::CFile(LPCTSTR fileName, UINT openFlags) {
  CFileException error;
  if (!Open(fileName, openFlags, &error)) throw error;
}

CFile::~CFile() { releaseHandles(); }

void CFile::fail(int error) const { throw CFileException::fromErrno(error, filePath_); }

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
  Abort();
  flags_ = openFlags;
  // Stored before resolving, so that an error names the file as the caller wrote it.
  filePath_ = fileName;
  auto failWith = [&](int err) {
    releaseHandles();
    if (error) *error = CFileException::fromErrno(err, filePath_);
    return FALSE;
  };
  const UINT access = openFlags & 3;
  const bool writes = access == modeWrite || access == modeReadWrite;
  const bool reads = access == modeRead || access == modeReadWrite;
  const bool create = (openFlags & modeCreate) != 0;
  const nw::ResolvedPath resolved = create ? nw::resolveForCreate(std::wstring_view(filePath_.str()))
                                            : nw::resolveExisting(std::wstring_view(filePath_.str()));
  if (!resolved) return failWith(errnoForResolve(resolved.error));
  diskPath_ = resolved.path;

  std::error_code ec;
  const bool existed = std::filesystem::exists(diskPath_, ec);
  if (!existed && !create) return failWith(ENOENT);
  if (existed && std::filesystem::is_directory(diskPath_, ec)) return failWith(EISDIR);

  // Only a regular file is opened: a FIFO or a device is refused, never waited on.
  nw::FileStatus refused;
  auto openLock = [&]() -> int {
    lockFd_ = nw::openForReading(diskPath_, refused);
    if (lockFd_ < 0) return refused.error;
    return claimSharing(lockFd_, reads, writes, openFlags & 0x70);
  };

  // Sharing is settled before a write open truncates anything.
  if (existed)
    if (const int err = openLock()) return failWith(err);
  // modeCreate alone empties an existing file; adding modeNoTruncate keeps its content and
  // appends.
  const bool truncate = create && !(openFlags & modeNoTruncate);
  if (writes || (create && (truncate || !existed))) {
    // A read-only create still makes or empties the file, as on Windows.
    const nw::FileStatus status =
        output_.open(diskPath_, truncate ? nw::OutputFile::Mode::Truncate : nw::OutputFile::Mode::Append);
    if (!status) return failWith(status.error);
    if (!writes) {
      const nw::FileStatus closed = output_.close();
      if (!closed) return failWith(closed.error);
    }
  }
  // A new file has nothing to lock until the output open has made it, so its sharing is claimed
  // only here.
  if (!existed)
    if (const int err = openLock()) return failWith(err);
  if (reads) {
    // A second descriptor, apart from lockFd_. The marks belong to lockFd_'s open file
    // description, so closing other descriptors of the file leaves them in place.
    readFd_ = nw::openForReading(diskPath_, refused);
    if (readFd_ < 0) return failWith(refused.error);
  }
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  // A file open only for writing gives EACCES, a closed one EBADF; Write makes the same
  // distinction the other way round.
  if (readFd_ < 0) fail(output_.isOpen() ? EACCES : EBADF);
  auto* out = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    // One read may deliver less than asked, so the loop goes on until count is reached or 0
    // signals the end. An interrupted call is simply repeated.
    const ssize_t n = ::read(readFd_, out + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    if (n == 0) break;
    done += static_cast<UINT>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, UINT count) {
  if (!output_.isOpen()) fail(readFd_ >= 0 ? EACCES : EBADF);
  const nw::FileStatus status = output_.write(std::string_view(static_cast<const char*>(buffer), count));
  if (!status) fail(status.error);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (readFd_ < 0) {
    if (!output_.isOpen()) fail(EBADF);
    // Writes always go to the end of the file: only the end can be sought.
    if (!(from == end && offset == 0) && static_cast<ULONGLONG>(offset) != GetLength()) fail(ESPIPE);
    return GetLength();
  }
  // Any value other than begin and current counts as end.
  const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
  const off_t position = ::lseek(readFd_, offset, whence);
  if (position < 0) fail(errno);
  return static_cast<ULONGLONG>(position);
}

// Without a read handle the position is the file's length, since writes go to the end.
ULONGLONG CFile::GetPosition() const {
  if (readFd_ >= 0) {
    const off_t position = ::lseek(readFd_, 0, SEEK_CUR);
    if (position < 0) fail(errno);
    return static_cast<ULONGLONG>(position);
  }
  if (!output_.isOpen()) fail(EBADF);
  return GetLength();
}

ULONGLONG CFile::GetLength() const {
  if (!IsOpen()) fail(EBADF);
  struct stat info = {};
  const int fd = readFd_ >= 0 ? readFd_ : lockFd_;
  if (fd >= 0 ? ::fstat(fd, &info) != 0 : ::stat(diskPath_.c_str(), &info) != 0) fail(errno);
  return static_cast<ULONGLONG>(info.st_size);
}

void CFile::Flush() {
  if (!output_.isOpen()) return;
  const nw::FileStatus status = output_.flush();
  if (!status) fail(status.error);
}

// The handles are gone before the exception is thrown, so the object is closed even when Close
// fails.
void CFile::Close() {
  if (const int err = releaseHandles()) fail(err);
}

void CFile::Abort() { releaseHandles(); }

// Only the output's close error is returned, as it can mean lost data. The output is closed before
// lockFd_, so the marks last until writing is over. Resetting to -1 makes a repeated call
// harmless.
int CFile::releaseHandles() {
  int err = 0;
  if (output_.isOpen()) {
    const nw::FileStatus status = output_.close();
    if (!status) err = status.error;
  }
  if (readFd_ >= 0) ::close(readFd_);
  if (lockFd_ >= 0) ::close(lockFd_);
  readFd_ = -1;
  lockFd_ = -1;
  return err;
}

CString CFile::GetFileName() const {
  // ReverseFind gives -1 when nothing is found, so a bare name is returned whole. For
  // C:\data/a.txt the larger index is 7 and the name starts at 8.
  const int slash = std::max(filePath_.ReverseFind(L'/'), filePath_.ReverseFind(L'\\'));
  return filePath_.Mid(slash + 1);
}

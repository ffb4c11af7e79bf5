// Share-mode holds as open-file-description locks on marker bytes.
#include "platform/cad/dbopenfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace nw::cad {

namespace {

// Marker bytes far past any drawing's data.
constexpr off_t kMarkerBase = static_cast<off_t>(0x7FFF0000) << 16;
enum Marker : off_t { kReadAccess = 0, kWriteAccess = 1, kDenyRead = 2, kDenyWrite = 3, kDocument = 4 };

// The markers a hold of the mode takes: its accesses, its denials, and whether it is a document's.
std::vector<Marker> markersOf(ShareMode mode) {
  switch (mode) {
    case ShareMode::NoShare: return {kReadAccess, kDenyRead, kDenyWrite};
    case ShareMode::AllShare: return {kReadAccess};
    case ShareMode::Document: return {kReadAccess, kWriteAccess, kDenyWrite, kDocument};
    case ShareMode::ReadShare:
    case ShareMode::TryReadShare: break;
  }
  return {kReadAccess, kDenyWrite};
}

// The marker whose hold by another conflicts with taking `marker`.
Marker opposite(Marker marker) {
  switch (marker) {
    case kReadAccess: return kDenyRead;
    case kWriteAccess: return kDenyWrite;
    case kDenyRead: return kReadAccess;
    case kDenyWrite: return kWriteAccess;
    case kDocument: break;
  }
  return kDocument;
}

struct flock markerLock(Marker marker, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kMarkerBase + marker;
  lock.l_len = 1;
  return lock;
}

// True when a holder other than this open file description holds the marker.
bool heldByOther(int fd, Marker marker) {
  struct flock lock = markerLock(marker, F_WRLCK);
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

Acad::ErrorStatus conflictOf(int fd, ShareMode mode) {
  for (Marker marker : markersOf(mode)) {
    if (marker == kDocument || !heldByOther(fd, opposite(marker))) continue;
    return heldByOther(fd, kDocument) ? Acad::eFileSharingViolation : Acad::eFileAccessErr;
  }
  return Acad::eOk;
}

bool take(int fd, ShareMode mode) {
  for (Marker marker : markersOf(mode)) {
    struct flock lock = markerLock(marker, F_RDLCK);
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0) return false;
  }
  return true;
}

}  // namespace

OpenFileHold::OpenFileHold(OpenFileHold&& other) noexcept : fd_(other.fd_), mode_(other.mode_) { other.fd_ = -1; }

OpenFileHold& OpenFileHold::operator=(OpenFileHold&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    mode_ = other.mode_;
    other.fd_ = -1;
  }
  return *this;
}

Acad::ErrorStatus OpenFileHold::acquire(const std::wstring& path, ShareMode mode) {
  release();
  nw::FileStatus opened;
  int fd = nw::openForReading(nw::pathFromWide(path), opened);
  if (fd < 0) return opened.error == ENOENT || opened.error == ENOTDIR ? Acad::eFileNotFound : Acad::eFileAccessErr;
  Acad::ErrorStatus status = conflictOf(fd, mode);
  if (status != Acad::eOk && mode == ShareMode::TryReadShare) {
    mode = ShareMode::AllShare;
    status = conflictOf(fd, mode);
  }
  if (status == Acad::eOk && !take(fd, mode)) status = Acad::eFileAccessErr;
  if (status != Acad::eOk) {
    ::close(fd);
    return status;
  }
  fd_ = fd;
  mode_ = mode;
  return Acad::eOk;
}

bool OpenFileHold::becomeDocument() {
  if (fd_ < 0 || conflictOf(fd_, ShareMode::Document) != Acad::eOk) return false;
  struct flock unlock = markerLock(kDenyRead, F_UNLCK);
  fcntl(fd_, F_OFD_SETLK, &unlock);
  if (!take(fd_, ShareMode::Document)) return false;
  mode_ = ShareMode::Document;
  return true;
}

Acad::ErrorStatus OpenFileHold::checkWritable(const std::wstring& path) const {
  struct stat onDisk {};
  if (::stat(nw::pathFromWide(path).c_str(), &onDisk) != 0) return Acad::eOk;  // nothing there to hold
  // Asked through this hold's own description when it holds that file, so it does not count.
  struct stat mine {};
  const bool own = fd_ >= 0 && ::fstat(fd_, &mine) == 0 && mine.st_dev == onDisk.st_dev && mine.st_ino == onDisk.st_ino;
  nw::FileStatus opened;
  const int fd = own ? fd_ : nw::openForReading(nw::pathFromWide(path), opened);
  if (fd < 0) return Acad::eOk;  // the write itself reports what is wrong
  Acad::ErrorStatus status = Acad::eOk;
  if (heldByOther(fd, kDenyWrite)) status = heldByOther(fd, kDocument) ? Acad::eFileSharingViolation : Acad::eFileAccessErr;
  if (!own) ::close(fd);
  return status;
}

void OpenFileHold::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the last descriptor of the description drops its locks
  fd_ = -1;
}

}  // namespace nw::cad

#include "platform/win/filewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <sstream>

#include "platform/win/codepage.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

const char* kindOf(mode_t mode) {
  return S_ISDIR(mode) ? "a folder" : S_ISFIFO(mode) ? "a FIFO" : S_ISSOCK(mode) ? "a socket" : "a device";
}

// The refusal of a path that is not a regular file: EISDIR for a folder, EINVAL for a FIFO, a
// device or a socket, the message naming the file and what it is.
FileStatus notRegularFile(mode_t mode, const fs::path& path, std::string_view what) {
  FileStatus status = FileStatus::failure(S_ISDIR(mode) ? EISDIR : EINVAL, path, what);
  status.message = std::string(what) + " \"" + shownInput(path.string()) + "\": it is " + kindOf(mode) +
                   ", not a regular file";
  return status;
}

constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

std::size_t diskFreeFromEnvironment() {
  const char* text = std::getenv(WriteFaults::kDiskFreeVariable);
  if (!text || !*text) return kUnlimited;
  char* end = nullptr;
  const unsigned long long bytes = std::strtoull(text, &end, 10);
  return *end == '\0' ? static_cast<std::size_t>(bytes) : kUnlimited;
}

struct FaultPlan {
  std::mutex mutex;
  std::size_t failAt = 0;  // 0: no write fails
  std::size_t writes = 0;
  int error = 0;
  std::size_t diskFree = diskFreeFromEnvironment();
  bool refuseHardLinks = false;
  bool refuseUnnamedFiles = false;
  bool crashBeforeRename = false;
};

FaultPlan& faultPlan() {
  static FaultPlan plan;
  return plan;
}

const std::string& hostName() {
  static const std::string name = [] {
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0 || !*buffer) return std::string("localhost");
    return std::string(buffer);
  }();
  return name;
}

// "<name>.~<pid>.<random>.<n>.<host>.tmp" beside `path`.
fs::path temporaryNameFor(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  std::ostringstream out;
  out << ".~" << std::hex << ::getpid() << '.' << device() << '.' << counter++ << '.' << hostName() << ".tmp";
  fs::path temp = path;
  temp += out.str();
  return temp;
}

// The process id in a temporary name of ours made on this host, or 0 for any other name. The
// fields are read from the end, so a target name may hold anything.
pid_t temporaryOwner(const std::string& name) {
  const std::string suffix = "." + hostName() + ".tmp";
  if (!name.ends_with(suffix)) return 0;
  const std::string rest = name.substr(0, name.size() - suffix.size());
  const std::size_t mark = rest.rfind(".~");
  if (mark == std::string::npos || mark == 0) return 0;
  // After the mark exactly "<pid>.<random>.<n>", in hex: a host name with more dots is another's.
  const std::string fields = rest.substr(mark + 2);
  if (fields.empty() || std::count(fields.begin(), fields.end(), '.') != 2 ||
      fields.find_first_not_of("0123456789abcdef.") != std::string::npos || fields.find("..") != std::string::npos ||
      fields.front() == '.' || fields.back() == '.')
    return 0;
  const unsigned long pid = std::strtoul(fields.c_str(), nullptr, 16);
  return static_cast<pid_t>(pid);
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

fs::path folderOf(const fs::path& path) { return path.parent_path().empty() ? fs::path(".") : path.parent_path(); }

// Removes what killed writers left in `folder` under a temporary name of ours (where the file
// system took no unnamed file, or a kill came between naming and renaming).
void removeStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const pid_t owner = temporaryOwner(entry.path().filename().string());
    if (owner != 0 && !processRuns(owner)) fs::remove(entry.path(), ec);
  }
}

void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) || fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

// The file `path` names, through any symbolic links; a link to a missing file names where that
// file is made. ELOOP in `error` when the links go round.
fs::path throughLinks(const fs::path& path, int& error) {
  constexpr int kMostLinks = 40;  // as the kernel allows
  fs::path at = path;
  for (int hops = 0; hops < kMostLinks; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) return at;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  error = ELOOP;
  return at;
}

std::string descriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Opens where the new content of `destination` is written until it is complete: an unnamed file
// in its folder where the file system has them (a kill then leaves nothing), else a file under a
// temporary name of ours (set in `temp`), which the next write in that folder removes if a kill
// left it.
FileStatus openStaging(OutputFile& file, const fs::path& destination, unsigned permissions, fs::path& temp) {
  const fs::path folder = folderOf(destination);
  removeStaleTemporaries(folder);
  temp.clear();
  if (!WriteFaults::unnamedFilesRefused() && file.openUnnamed(folder, permissions)) {
    // Naming it later goes through /proc; without /proc it could never be named.
    if (::access(descriptorPath(file.descriptor()).c_str(), F_OK) == 0) return FileStatus::ok();
    file.close();
  }
  temp = temporaryNameFor(destination);
  return file.open(temp, OutputFile::Mode::Truncate, permissions);
}

// Puts the complete, flushed staging file in place of `destination` in one step, and closes it.
FileStatus placeStaging(OutputFile& file, fs::path& temp, const fs::path& destination) {
  if (temp.empty()) {
    const std::string self = descriptorPath(file.descriptor());
    // A new file is named at once; an existing one is replaced by a rename, which needs a name.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW) == 0) return file.close();
    if (errno != EEXIST) return FileStatus::failure(errno, destination, "cannot write");
    temp = temporaryNameFor(destination);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      const int error = errno;
      temp.clear();
      return FileStatus::failure(error, destination, "cannot write");
    }
  }
  if (auto status = file.close(); !status) return status;
  if (::rename(temp.c_str(), destination.c_str()) != 0) {
    const int error = errno;
    std::error_code ignored;
    fs::remove(temp, ignored);
    return FileStatus::failure(error, destination, "cannot replace");
  }
  temp.clear();
  return FileStatus::ok();
}

// Removes a staging file that will not be placed.
void discardStaging(OutputFile& file, fs::path& temp) {
  file.close();
  std::error_code ignored;
  if (!temp.empty()) fs::remove(temp, ignored);
  temp.clear();
}

// Makes a whole copy of `source` the `backup`, with `mode`, through OutputFile so that a full
// disk is seen as such.
FileStatus copyAsBackup(const fs::path& source, const fs::path& backup, unsigned mode) {
  std::string bytes;
  if (auto status = readFile(source, bytes); !status) return status;
  OutputFile out;
  fs::path temp;
  FileStatus status = openStaging(out, backup, mode, temp);
  if (status) status = out.write(bytes);
  if (status && ::fchmod(out.descriptor(), static_cast<mode_t>(mode)) != 0)  // the umask aside
    status = FileStatus::failure(errno, backup, "cannot set the mode of");
  if (status) status = out.flush();
  if (status) status = placeStaging(out, temp, backup);
  if (!status) discardStaging(out, temp);
  return status;
}

// Makes the current `target` (a file, not a link) the `backup`: a hard link, or else a copy,
// put in place in one step, so the backup is at every moment the old one or the new one.
FileStatus replaceBackup(const fs::path& target, const fs::path& backup) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return FileStatus::ok();  // nothing to keep yet
  if (!WriteFaults::hardLinksRefused()) {
    removeStaleTemporaries(folderOf(backup));
    if (::link(target.c_str(), backup.c_str()) == 0) return FileStatus::ok();
    if (errno == EEXIST) {
      const fs::path temp = temporaryNameFor(backup);
      if (::link(target.c_str(), temp.c_str()) == 0) {
        if (::rename(temp.c_str(), backup.c_str()) == 0) return FileStatus::ok();
        const int error = errno;
        std::error_code ignored;
        fs::remove(temp, ignored);
        return FileStatus::failure(error, backup, "cannot replace the backup");
      }
    }
  }
  if (FileStatus copied = copyAsBackup(target, backup, st.st_mode & 07777); !copied)
    return FileStatus::failure(copied.error, backup, "cannot write the backup");
  return FileStatus::ok();
}

}  // namespace

FileStatus FileStatus::failure(int error, const fs::path& path, std::string_view what) {
  FileStatus status;
  status.error = error == 0 ? EIO : error;
  status.message = std::string(what) + " \"" + shownInput(path.string()) + "\": " + std::strerror(status.error);
  return status;
}

void WriteFaults::failWriteAt(std::size_t n, int error) {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  plan.failAt = n;
  plan.writes = 0;
  plan.error = error;
}

void WriteFaults::diskFree(std::size_t bytes) {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  plan.diskFree = bytes;
}

void WriteFaults::refuseHardLinks(bool on) {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  plan.refuseHardLinks = on;
}

void WriteFaults::refuseUnnamedFiles(bool on) {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  plan.refuseUnnamedFiles = on;
}

void WriteFaults::crashBeforeRename(bool on) {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  plan.crashBeforeRename = on;
}

void WriteFaults::reset() {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  plan.failAt = 0;
  plan.writes = 0;
  plan.error = 0;
  plan.diskFree = kUnlimited;
  plan.refuseHardLinks = false;
  plan.refuseUnnamedFiles = false;
  plan.crashBeforeRename = false;
}

std::size_t WriteFaults::writable(std::size_t wanted, int& error) {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  if (plan.failAt != 0 && ++plan.writes >= plan.failAt) {
    error = plan.error;
    return 0;
  }
  if (plan.diskFree == kUnlimited) return wanted;
  const std::size_t granted = std::min(wanted, plan.diskFree);
  plan.diskFree -= granted;
  if (granted < wanted) error = ENOSPC;
  return granted;
}

bool WriteFaults::hardLinksRefused() {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  return plan.refuseHardLinks;
}

bool WriteFaults::unnamedFilesRefused() {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  return plan.refuseUnnamedFiles;
}

bool WriteFaults::renameCrashes() {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  return plan.crashBeforeRename;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
}

OutputFile::OutputFile(OutputFile&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

FileStatus OutputFile::open(const fs::path& path, Mode mode, unsigned permissions) {
  close();
  path_ = path;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC);
  fd_ = ::open(path.c_str(), flags, static_cast<mode_t>(permissions));
  if (fd_ < 0) return FileStatus::failure(errno, path, "cannot open for writing");
  return FileStatus::ok();
}

FileStatus OutputFile::openUnnamed(const fs::path& folder, unsigned permissions) {
  close();
  path_ = folder;
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(permissions));
  if (fd_ < 0) return FileStatus::failure(errno, folder, "cannot make an unnamed file in");
  return FileStatus::ok();
}

FileStatus OutputFile::write(std::string_view bytes) { return put(bytes, -1); }

FileStatus OutputFile::writeAt(std::uint64_t offset, std::string_view bytes) {
  return put(bytes, static_cast<long long>(offset));
}

FileStatus OutputFile::put(std::string_view bytes, long long offset) {
  if (fd_ < 0) return FileStatus::failure(EBADF, path_, "file is not open for writing");
  int injected = 0;
  const std::size_t allowed = WriteFaults::writable(bytes.size(), injected);
  std::string_view now = bytes.substr(0, allowed);
  while (!now.empty()) {
    const ssize_t n = offset < 0 ? ::write(fd_, now.data(), now.size()) : ::pwrite(fd_, now.data(), now.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileStatus::failure(errno, path_, "cannot write");
    }
    now.remove_prefix(static_cast<std::size_t>(n));
    if (offset >= 0) offset += n;
  }
  if (allowed < bytes.size()) return FileStatus::failure(injected, path_, "cannot write");
  return FileStatus::ok();
}

FileStatus OutputFile::flush() {
  if (fd_ < 0) return FileStatus::failure(EBADF, path_, "file is not open for writing");
  if (::fsync(fd_) != 0) return FileStatus::failure(errno, path_, "cannot flush");
  return FileStatus::ok();
}

void OutputFile::startFlush() {
#ifdef SYNC_FILE_RANGE_WRITE
  // Only a start: flush() waits for the data and reports what failed.
  if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

FileStatus OutputFile::close() {
  if (fd_ < 0) return FileStatus::ok();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return FileStatus::failure(errno, path_, "cannot close");
  return FileStatus::ok();
}

AtomicFile::AtomicFile(fs::path target, unsigned permissions)
    : target_(std::move(target)), permissions_(permissions) {}

AtomicFile::~AtomicFile() {
  // A simulated crash leaves what a real one would: a named temporary file stays.
  if (!committed_ && !(WriteFaults::renameCrashes() && !temp_.empty())) discardStaging(file_, temp_);
}

FileStatus AtomicFile::open() {
  int loop = 0;
  destination_ = throughLinks(target_, loop);
  if (loop != 0) return FileStatus::failure(loop, target_, "cannot follow the links of");
  struct stat old {};
  const bool exists = ::stat(destination_.c_str(), &old) == 0;
  // A folder, FIFO, device or socket is never replaced by a file (as root, /dev/null would be).
  if (exists && !S_ISREG(old.st_mode)) return notRegularFile(old.st_mode, target_, "cannot replace");
  const bool replacing = exists;
  // A replaced file's mode is set below; until then the new file is private.
  if (auto status = openStaging(file_, destination_, replacing ? 0600 : permissions_, temp_); !status)
    return FileStatus::failure(status.error, target_, "cannot create a temporary file beside");
  if (replacing) {
    if (::fchmod(file_.descriptor(), old.st_mode & 07777) != 0)
      return FileStatus::failure(errno, target_, "cannot give the new file the mode of");
    // Only an owner who belongs to the group may set it; otherwise the new file keeps the
    // owner's group, as any file the owner creates.
    if (::fchown(file_.descriptor(), static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
      return FileStatus::failure(errno, target_, "cannot give the new file the group of");
  }
  return FileStatus::ok();
}

FileStatus AtomicFile::write(std::string_view bytes) {
  if (auto status = file_.write(bytes); !status) return FileStatus::failure(status.error, target_, "cannot write");
  file_.startFlush();
  return FileStatus::ok();
}

FileStatus AtomicFile::writeAt(std::uint64_t offset, std::string_view bytes) {
  if (auto status = file_.writeAt(offset, bytes); !status)
    return FileStatus::failure(status.error, target_, "cannot write");
  return FileStatus::ok();
}

FileStatus AtomicFile::commit(const fs::path& backup) {
  if (auto status = file_.flush(); !status) return FileStatus::failure(status.error, target_, "cannot write");
  if (WriteFaults::renameCrashes()) {
    file_.close();
    return FileStatus::failure(EIO, target_, "simulated crash before replacing");
  }
  if (!backup.empty() && !sameFile(backup, destination_))
    if (auto status = replaceBackup(destination_, backup); !status) return status;
  if (auto status = placeStaging(file_, temp_, destination_); !status)
    return FileStatus::failure(status.error, target_, "cannot replace");
  committed_ = true;
  syncFolder(destination_.parent_path());
  return FileStatus::ok();
}

FileStatus writeFileAtomic(const fs::path& target, std::string_view bytes, const fs::path& backup,
                           unsigned permissions) {
  AtomicFile file(target, permissions);
  if (auto status = file.open(); !status) return status;
  if (auto status = file.write(bytes); !status) return status;
  return file.commit(backup);
}

FileStatus writeFileIfChanged(const std::filesystem::path& target, std::string_view bytes, unsigned permissions) {
  std::string held;
  if (readFile(target, held) && held == bytes) return FileStatus::ok();
  return writeFileAtomic(target, bytes, {}, permissions);
}

std::string nonRegularKind(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return kindOf(st.st_mode);
}

bool isReadOnlyFile(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

std::string whyNotWritable(const fs::path& path) {
  if (const std::string kind = nonRegularKind(path); !kind.empty()) return "it is " + kind + ", not a regular file";
  struct stat st {};
  const bool existed = ::stat(path.c_str(), &st) == 0;
  if (isReadOnlyFile(path)) return "the file is read-only";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
  return {};
}

int openForReading(const fs::path& path, FileStatus& status) {
  // Not blocking, so that a FIFO without a writer is opened and seen for what it is.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    status = FileStatus::failure(errno, path, "cannot open");
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    status = FileStatus::failure(errno, path, "cannot open");
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    status = notRegularFile(st.st_mode, path, "cannot open");
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  status = FileStatus::ok();
  return fd;
}

FileStatus readFile(const std::filesystem::path& path, std::string& bytes) {
  FileStatus opened;
  const int fd = openForReading(path, opened);
  if (fd < 0) return opened;
  bytes.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      return FileStatus::failure(error, path, "cannot read");
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return FileStatus::ok();
}

}  // namespace nw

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

namespace nw {
namespace {

namespace fs = std::filesystem;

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

// The process id in a temporary name of `target` made on this host, or 0 for any other name.
pid_t temporaryOwner(const std::string& name, const std::string& target) {
  const std::string prefix = target + ".~", suffix = "." + hostName() + ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return 0;
  // Between them exactly "<pid>.<random>.<n>", in hex: a host name with more dots is another's.
  const std::string fields = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (std::count(fields.begin(), fields.end(), '.') != 2 ||
      fields.find_first_not_of("0123456789abcdef.") != std::string::npos || fields.find("..") != std::string::npos ||
      fields.front() == '.' || fields.back() == '.')
    return 0;
  const unsigned long pid = std::strtoul(fields.c_str(), nullptr, 16);
  return static_cast<pid_t>(pid);
}

bool processRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Removes what killed writers of `target` left behind.
void removeStaleTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string name = target.filename().string();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const pid_t owner = temporaryOwner(entry.path().filename().string(), name);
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

// Copies `source` into a new `copy` through OutputFile, so a full disk is seen as such.
FileStatus copyInto(const fs::path& source, const fs::path& copy, unsigned permissions) {
  std::string bytes;
  if (auto status = readFile(source, bytes); !status) return status;
  OutputFile out;
  FileStatus status = out.open(copy, OutputFile::Mode::Truncate, permissions);
  if (status) status = out.write(bytes);
  if (status) status = out.flush();
  if (FileStatus closed = out.close(); status) status = closed;
  if (status && ::chmod(copy.c_str(), static_cast<mode_t>(permissions)) != 0)  // the umask aside
    status = FileStatus::failure(errno, copy, "cannot set the mode of");
  return status;
}

// Makes the current `target` the `backup`: a link or copy at a temporary name, renamed over it.
FileStatus replaceBackup(const fs::path& target, const fs::path& backup) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) return FileStatus::ok();  // nothing to keep yet
  removeStaleTemporaries(backup);
  const fs::path temp = temporaryNameFor(backup);
  if (WriteFaults::hardLinksRefused() || ::link(target.c_str(), temp.c_str()) != 0) {
    if (FileStatus copied = copyInto(target, temp, st.st_mode & 07777); !copied) {
      std::error_code ignored;
      fs::remove(temp, ignored);
      return FileStatus::failure(copied.error, backup, "cannot write the backup");
    }
  }
  if (::rename(temp.c_str(), backup.c_str()) != 0) {
    const int error = errno;
    std::error_code ignored;
    fs::remove(temp, ignored);
    return FileStatus::failure(error, backup, "cannot replace the backup");
  }
  return FileStatus::ok();
}

}  // namespace

FileStatus FileStatus::failure(int error, const fs::path& path, std::string_view what) {
  FileStatus status;
  status.error = error == 0 ? EIO : error;
  status.message = std::string(what) + " \"" + path.string() + "\": " + std::strerror(status.error);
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

FileStatus OutputFile::write(std::string_view bytes) {
  if (fd_ < 0) return FileStatus::failure(EBADF, path_, "file is not open for writing");
  int injected = 0;
  const std::size_t allowed = WriteFaults::writable(bytes.size(), injected);
  std::string_view now = bytes.substr(0, allowed);
  while (!now.empty()) {
    const ssize_t n = ::write(fd_, now.data(), now.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileStatus::failure(errno, path_, "cannot write");
    }
    now.remove_prefix(static_cast<std::size_t>(n));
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
  if (!committed_ && !temp_.empty() && !WriteFaults::renameCrashes()) {
    file_.close();
    std::error_code ignored;
    fs::remove(temp_, ignored);
  }
}

FileStatus AtomicFile::open() {
  removeStaleTemporaries(target_);
  temp_ = temporaryNameFor(target_);
  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A replaced file's mode is set below; until then the temporary file is private.
  if (auto status = file_.open(temp_, OutputFile::Mode::Truncate, replacing ? 0600 : permissions_); !status)
    return FileStatus::failure(status.error, target_, "cannot create a temporary file beside");
  if (replacing) {
    if (::chmod(temp_.c_str(), old.st_mode & 07777) != 0)
      return FileStatus::failure(errno, target_, "cannot give the new file the mode of");
    // Only an owner who belongs to the group may set it; otherwise the new file keeps the
    // owner's group, as any file the owner creates.
    if (::chown(temp_.c_str(), static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
      return FileStatus::failure(errno, target_, "cannot give the new file the group of");
  }
  return FileStatus::ok();
}

FileStatus AtomicFile::write(std::string_view bytes) {
  if (auto status = file_.write(bytes); !status) return FileStatus::failure(status.error, target_, "cannot write");
  file_.startFlush();
  return FileStatus::ok();
}

FileStatus AtomicFile::commit(const fs::path& backup) {
  if (auto status = file_.flush(); !status) return FileStatus::failure(status.error, target_, "cannot write");
  if (auto status = file_.close(); !status) return FileStatus::failure(status.error, target_, "cannot write");
  if (WriteFaults::renameCrashes()) return FileStatus::failure(EIO, target_, "simulated crash before replacing");
  if (!backup.empty() && !sameFile(backup, target_))
    if (auto status = replaceBackup(target_, backup); !status) return status;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return FileStatus::failure(errno, target_, "cannot replace");
  committed_ = true;
  syncFolder(target_.parent_path());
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

FileStatus readFile(const std::filesystem::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FileStatus::failure(errno, path, "cannot open");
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

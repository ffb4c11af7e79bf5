#include "platform/win/filewrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace nw {
namespace {

struct FaultPlan {
  std::mutex mutex;
  std::size_t failAt = 0;  // 0: no write fails
  std::size_t writes = 0;
  int error = 0;
  bool crashBeforeRename = false;
};

FaultPlan& faultPlan() {
  static FaultPlan plan;
  return plan;
}

std::string randomSuffix() {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  std::ostringstream out;
  out << std::hex << ::getpid() << '.' << device() << '.' << counter++;
  return out.str();
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

FileStatus FileStatus::failure(int error, const std::filesystem::path& path, std::string_view what) {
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
  plan.crashBeforeRename = false;
}

bool WriteFaults::nextWriteFails(int& error) {
  auto& plan = faultPlan();
  std::lock_guard lock(plan.mutex);
  if (plan.failAt == 0) return false;
  if (++plan.writes < plan.failAt) return false;
  error = plan.error;
  return true;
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

FileStatus OutputFile::open(const std::filesystem::path& path, Mode mode, unsigned permissions) {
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
  if (WriteFaults::nextWriteFails(injected)) return FileStatus::failure(injected, path_, "cannot write");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileStatus::failure(errno, path_, "cannot write");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return FileStatus::ok();
}

FileStatus OutputFile::flush() {
  if (fd_ < 0) return FileStatus::failure(EBADF, path_, "file is not open for writing");
  if (::fsync(fd_) != 0) return FileStatus::failure(errno, path_, "cannot flush");
  return FileStatus::ok();
}

FileStatus OutputFile::close() {
  if (fd_ < 0) return FileStatus::ok();
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return FileStatus::failure(errno, path_, "cannot close");
  return FileStatus::ok();
}

AtomicFile::AtomicFile(std::filesystem::path target, unsigned permissions)
    : target_(std::move(target)), permissions_(permissions) {}

AtomicFile::~AtomicFile() {
  if (!committed_ && !temp_.empty() && !WriteFaults::renameCrashes()) {
    file_.close();
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
  }
}

FileStatus AtomicFile::open() {
  temp_ = target_;
  temp_ += ".~" + randomSuffix() + ".tmp";
  return file_.open(temp_, OutputFile::Mode::Truncate, permissions_);
}

FileStatus AtomicFile::write(std::string_view bytes) { return file_.write(bytes); }

FileStatus AtomicFile::commit(const std::filesystem::path& backup) {
  if (auto status = file_.flush(); !status) return status;
  if (auto status = file_.close(); !status) return status;
  if (WriteFaults::renameCrashes())
    return FileStatus::failure(EIO, target_, "simulated crash before replacing");
  std::error_code ec;
  if (!backup.empty() && std::filesystem::exists(target_, ec)) {
    std::filesystem::remove(backup, ec);
    std::filesystem::copy_file(target_, backup, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return FileStatus::failure(ec.value(), backup, "cannot write the backup");
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return FileStatus::failure(errno, target_, "cannot replace");
  committed_ = true;
  syncFolder(target_.parent_path());
  return FileStatus::ok();
}

FileStatus writeFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& backup) {
  AtomicFile file(target);
  if (auto status = file.open(); !status) return status;
  if (auto status = file.write(bytes); !status) return status;
  return file.commit(backup);
}

FileStatus writeFileIfChanged(const std::filesystem::path& target, std::string_view bytes) {
  std::string held;
  if (readFile(target, held) && held == bytes) return FileStatus::ok();
  return writeFileAtomic(target, bytes);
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

// The one place where the system writes files.
//
// Every file the system writes goes through OutputFile (a plain write) or AtomicFile (write a
// temporary file in the same folder, flush it to disk, then rename it over the target). The
// WriteFaults plan lets tests make these writes fail in the ways a disk fails: an I/O error or
// a full disk at the n-th write call, a disk with only so many bytes free, or a crash just
// before the rename. A save that reports success has reached the disk; a save that fails leaves
// the previous file and its backup as they were, names the cause (a full disk is "No space left
// on device") and leaves no temporary file behind.
//
// Temporary files are named "<target>.~<pid>.<random>.<n>.<host>.tmp". A crash (kill -9) can
// still leave one; the next AtomicFile of the same target removes those whose process no longer
// runs on this host. A replaced file keeps its mode and, where the owner may set it, its group;
// a new file gets the permissions asked for (less the umask).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace nw {

// Result of a file operation: ok, or the errno-style cause with a message naming the file.
struct FileStatus {
  int error = 0;  // 0 when the operation succeeded, else an errno value
  std::string message;
  explicit operator bool() const { return error == 0; }
  static FileStatus ok() { return {}; }
  static FileStatus failure(int error, const std::filesystem::path& path, std::string_view what);
};

// Fault injection for tests. Counting starts at the arm() call; the n-th write call (1-based)
// fails with the given errno. diskFree(n) lets the next n bytes reach the files and fails the
// write that would go past them with ENOSPC after writing what fits, as a full disk does; a
// process started with the environment variable NW_TEST_DISK_FREE=<bytes> starts so (how tests
// fill the disk under another program). refuseHardLinks makes backups take the copying way, as
// on a file system without hard links. crashBeforeRename makes AtomicFile::commit stop after
// the temporary file is written and before the rename, as a crash there would, leaving the
// temporary file behind and the target untouched.
class WriteFaults {
 public:
  static constexpr const char* kDiskFreeVariable = "NW_TEST_DISK_FREE";
  static void failWriteAt(std::size_t n, int error);
  static void diskFree(std::size_t bytes);
  static void refuseHardLinks(bool on);
  static void crashBeforeRename(bool on);
  static void reset();  // no faults, whatever the environment said
  // Called by the writers: how many of `wanted` bytes may be written now (0 with `error` set
  // when the write must fail at once; fewer than wanted when the disk fills up part way).
  static std::size_t writable(std::size_t wanted, int& error);
  static bool hardLinksRefused();
  static bool renameCrashes();
};

// A file opened for writing (truncating) or appending, closed by the destructor.
class OutputFile {
 public:
  enum class Mode { Truncate, Append };
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;

  // A new file gets `permissions` (less the umask); 0600 keeps a secret from other users.
  FileStatus open(const std::filesystem::path& path, Mode mode = Mode::Truncate, unsigned permissions = 0666);
  FileStatus write(std::string_view bytes);
  FileStatus flush();  // data reaches the disk (fsync)
  // Starts the data written so far on its way to the disk without waiting for it, so a later
  // flush has less to wait for (AtomicFile does so after each write).
  void startFlush();
  FileStatus close();
  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

 private:
  int fd_ = -1;
  std::filesystem::path path_;
};

// Writes a whole file atomically: the target is either the old file or the complete new one.
class AtomicFile {
 public:
  // `permissions` is for a new target; a replaced one keeps its own mode and group.
  explicit AtomicFile(std::filesystem::path target, unsigned permissions = 0666);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Removes stale temporary files of the target, then creates this one.
  FileStatus open();
  // Failures name the target, not the temporary file.
  FileStatus write(std::string_view bytes);
  // Flushes, closes and renames the temporary file over the target. With a backup path (other
  // than the target), the previous target (when there is one) becomes the backup first: hard-
  // linked, or else copied, to a temporary name beside the backup and renamed over it, so the
  // backup is at every moment either the old one or the complete new one.
  FileStatus commit(const std::filesystem::path& backup = {});
  const std::filesystem::path& target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  unsigned permissions_;
  OutputFile file_;
  bool committed_ = false;
};

// Convenience: atomically replaces `target` with `bytes`; `permissions` as for AtomicFile.
FileStatus writeFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& backup = {}, unsigned permissions = 0666);

// writeFileAtomic, unless `target` already holds exactly `bytes`: then nothing is written and the
// file keeps its time stamp (for settings that are saved whether or not they changed).
FileStatus writeFileIfChanged(const std::filesystem::path& target, std::string_view bytes,
                              unsigned permissions = 0666);

// Reads a whole file as bytes; the status names the file on failure.
FileStatus readFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace nw

// The one place where the system writes files.
//
// Every file the system writes goes through OutputFile (a plain write) or AtomicFile (write a
// temporary file in the same folder, flush it to disk, then rename it over the target). The
// WriteFaults plan lets tests make these writes fail in the ways a disk fails: an I/O error or
// a full disk at the n-th write call, or a crash just before the rename. A save that reports
// success has reached the disk; a save that fails leaves the previous file as it was.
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
// fails with the given errno. crashBeforeRename makes AtomicFile::commit stop after the
// temporary file is written and before the rename, as a crash there would, leaving the
// temporary file behind and the target untouched.
class WriteFaults {
 public:
  static void failWriteAt(std::size_t n, int error);
  static void crashBeforeRename(bool on);
  static void reset();
  // Called by the writers; true when this write must fail, with the errno in `error`.
  static bool nextWriteFails(int& error);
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
  explicit AtomicFile(std::filesystem::path target, unsigned permissions = 0666);
  ~AtomicFile();  // removes the temporary file unless committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  FileStatus open();
  FileStatus write(std::string_view bytes);
  // Flushes, closes and renames the temporary file over the target. With a backup path, the
  // previous target (when there is one) is first hard-linked or copied there.
  FileStatus commit(const std::filesystem::path& backup = {});
  const std::filesystem::path& target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  unsigned permissions_;
  OutputFile file_;
  bool committed_ = false;
};

// Convenience: atomically replaces `target` with `bytes`.
FileStatus writeFileAtomic(const std::filesystem::path& target, std::string_view bytes,
                           const std::filesystem::path& backup = {});

// writeFileAtomic, unless `target` already holds exactly `bytes`: then nothing is written and the
// file keeps its time stamp (for settings that are saved whether or not they changed).
FileStatus writeFileIfChanged(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file as bytes; the status names the file on failure.
FileStatus readFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace nw

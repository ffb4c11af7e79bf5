// The one place where the system writes files.
//
// Every file the system writes goes through OutputFile (a plain write) or AtomicFile (write the
// new content where no one sees it, flush it to disk, then put it in place of the target in one
// step). The
// WriteFaults plan lets tests make these writes fail in the ways a disk fails: an I/O error or
// a full disk at the n-th write call, a disk with only so many bytes free, or a crash just
// before the rename. A save that reports success has reached the disk; a save that fails leaves
// the previous file and its backup as they were, names the cause (a full disk is "No space left
// on device") and leaves no temporary file behind.
//
// The new content is written to an unnamed file in the target's folder (O_TMPFILE), so a crash
// (kill -9) leaves nothing; it is named only when complete, for the moment of the rename. Where
// the file system has no unnamed files, it is written to "<target>.~<pid>.<random>.<n>.<host>.tmp";
// the next AtomicFile in that folder removes every such file whose process no longer runs on
// this host. A target that is a symbolic link is written through it: the file it names is
// replaced (its backup is a copy of that file) and the link stays. A target that is a folder,
// FIFO, device or socket is refused (EISDIR for a folder, EINVAL for the others), never
// replaced by a file. A replaced file keeps its mode
// and, where the owner may set it, its group; a new file gets the permissions asked for (less
// the umask).
#pragma once

#include <cstddef>
#include <cstdint>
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
// on a file system without hard links; refuseUnnamedFiles makes AtomicFile write under a
// temporary name, as on a file system without unnamed files. crashBeforeRename makes
// AtomicFile::commit stop after the new content is written and before it is put in place, as a
// crash there would: the target is untouched, and a temporary file written under a name stays.
class WriteFaults {
 public:
  static constexpr const char* kDiskFreeVariable = "NW_TEST_DISK_FREE";
  static void failWriteAt(std::size_t n, int error);
  static void diskFree(std::size_t bytes);
  static void refuseHardLinks(bool on);
  static void refuseUnnamedFiles(bool on);
  static void crashBeforeRename(bool on);
  static void reset();  // no faults, whatever the environment said
  // Called by the writers: how many of `wanted` bytes may be written now (0 with `error` set
  // when the write must fail at once; fewer than wanted when the disk fills up part way).
  static std::size_t writable(std::size_t wanted, int& error);
  static bool hardLinksRefused();
  static bool unnamedFilesRefused();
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
  // An unnamed file in `folder` (O_TMPFILE), gone unless linked to a name before it is closed;
  // fails where the file system has none.
  FileStatus openUnnamed(const std::filesystem::path& folder, unsigned permissions);
  FileStatus write(std::string_view bytes);
  // Replaces bytes written before, at `offset` from the start (the position for write stays).
  FileStatus writeAt(std::uint64_t offset, std::string_view bytes);
  FileStatus flush();  // data reaches the disk (fsync)
  // Starts the data written so far on its way to the disk without waiting for it, so a later
  // flush has less to wait for (AtomicFile does so after each write).
  void startFlush();
  FileStatus close();
  bool isOpen() const { return fd_ >= 0; }
  int descriptor() const { return fd_; }  // for the calls that take one (mode, links); -1 when closed
  const std::filesystem::path& path() const { return path_; }

 private:
  // Writes at the file's position, or at `offset` when it is not negative.
  FileStatus put(std::string_view bytes, long long offset);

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

  // Removes stale temporary files in the folder, then creates the file the new content goes to.
  FileStatus open();
  // Failures name the target, not the temporary file.
  FileStatus write(std::string_view bytes);
  // Replaces bytes of the new content written before (a count known only at the end).
  FileStatus writeAt(std::uint64_t offset, std::string_view bytes);
  // Flushes the new content and puts it in place of the target. With a backup path (other than
  // the target), the previous target (when there is one) becomes the backup first: hard-linked,
  // or else copied, and put in place in one step, so the backup is at every moment either the
  // old one or the complete new one, and always a plain file.
  FileStatus commit(const std::filesystem::path& backup = {});
  const std::filesystem::path& target() const { return target_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path destination_;  // the target through its links
  std::filesystem::path temp_;         // the new content's name while it has one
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

// What `path` names (through its links) when it is not a regular file: "a folder", "a FIFO", "a
// socket" or "a device"; empty for a regular file and for a path that names nothing.
std::string nonRegularKind(const std::filesystem::path& path);

// Whether `path` names an existing file its owner may not write: read-only, as on Windows the
// attribute stops every user, also where this process could write it regardless.
bool isReadOnlyFile(const std::filesystem::path& path);

// Why a file cannot be made or replaced at `path`, asked before any work; empty when it can: "it
// is a folder, not a regular file" (a FIFO, socket or device alike), "the file is read-only" for
// a read-only file (isReadOnlyFile), else the reason it cannot be opened for writing (a folder
// that is not there). A file the question makes is removed again.
std::string whyNotWritable(const std::filesystem::path& path);

// Opens an existing file to read it: only a regular file (or a link to one) is opened; a
// folder, FIFO, device or socket is refused at once, never waited on (EISDIR for a folder,
// EINVAL for the others, the message naming the file and what it is). The descriptor (close
// it), or -1 with `status` set.
int openForReading(const std::filesystem::path& path, FileStatus& status);

// Reads a whole file as bytes, through openForReading; the status names the file on failure.
FileStatus readFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace nw

#include "platform/cad/dxf/dxffile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/cad/dxf/sidebyside.h"

namespace nw::dxf {

namespace {

// Pieces of about this many bytes are read side by side; smaller files are read in one. A file
// under about 2 MB, and what a larger one leaves of its last huge page, takes small pages
// (bigroom.h): their first touches, one per page, are shared out among the threads too.
constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
constexpr unsigned kMostPieces = 8;

// Reads [at, at + size) of the file into `into`; the bytes read (fewer at the file's end), or -1
// with errno set.
ssize_t readAt(int fd, char* into, std::size_t size, off_t at) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, into + done, size - done, at + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

struct Piece {
  std::size_t begin = 0;
  std::size_t size = 0;
  std::size_t got = 0;
  int error = 0;
};

FileStatus readOpen(int fd, const std::filesystem::path& path, FileBytes& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FileStatus::failure(errno, path, "cannot read");
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  // One byte past the end, so that a file that ends where its size said is read without the
  // room moving; one that grew since is read on in steps of kMore. Only that byte more: room
  // comes in huge pages by the size asked for (bigroom.h), and more would take a whole 2 MiB
  // page for a file that fills too little of it.
  constexpr std::size_t kMore = std::size_t{1} << 16;
  bytes.resize(size + 1);
  std::vector<Piece> pieces(pieceCount(size, kPieceBytes, kMostPieces));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    pieces[i].begin = size / pieces.size() * i;
    pieces[i].size = (i + 1 == pieces.size() ? size : size / pieces.size() * (i + 1)) - pieces[i].begin;
  }
  sideBySide(pieces.size(), [&](std::size_t i) {
    Piece& piece = pieces[i];
    const ssize_t n = readAt(fd, bytes.data() + piece.begin, piece.size, static_cast<off_t>(piece.begin));
    if (n < 0) piece.error = errno;
    piece.got = n < 0 ? 0 : static_cast<std::size_t>(n);
  });
  // The file as far as the pieces read it whole; then on from there to its end as it is now (a
  // file that shrank ends early, one that grew goes on).
  std::size_t whole = 0;
  for (const Piece& piece : pieces) {
    if (piece.error) return FileStatus::failure(piece.error, path, "cannot read");
    whole = piece.begin + piece.got;
    if (piece.got < piece.size) break;
  }
  for (;;) {
    const ssize_t n = readAt(fd, bytes.data() + whole, bytes.size() - whole, static_cast<off_t>(whole));
    if (n < 0) return FileStatus::failure(errno, path, "cannot read");
    whole += static_cast<std::size_t>(n);
    if (whole < bytes.size()) break;
    bytes.resize(bytes.size() + kMore);
  }
  bytes.resize(whole);
  return FileStatus::ok();
}

}  // namespace

FileStatus readFileBytes(const std::filesystem::path& path, FileBytes& bytes) {
  FileStatus opened;
  const int fd = openForReading(path, opened);
  if (fd < 0) return opened;
  bytes.clear();
  FileStatus status = readOpen(fd, path, bytes);
  ::close(fd);
  if (!status) bytes.clear();
  return status;
}

}  // namespace nw::dxf

/*
 * Implements events as two-byte files whose state is changed under file locks, so that processes
 * can share them without a server. Creating and opening both go through openEvent, which finds the
 * folder, opens the file, decides under the state lock whether the event is already in use, and
 * then puts an Event into the handle table. Setting, resetting and waiting find that Event again
 * through its handle and take the same lock for each read or write of the state.
 */
#include "platform/win/namedevent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/codepage.h"

namespace fs = std::filesystem;

namespace {

// Layout of an event file: byte 0 the state ('1' signalled), byte 1 the reset mode ('1'
// manual). Byte range 0-1 is locked while the state is read or changed; byte 16 is held
// read-locked by every open handle, so an exclusive lock on it means nobody has it open.
constexpr off_t kPresenceByte = 16;

// Open-file-description locks belong to one open() call, so two handles to the same event exclude
// each other even within one process. Without waitForIt a conflicting lock gives false at once; a
// call interrupted by a signal is tried again.
bool lockRange(int fd, short type, off_t start, off_t length, bool waitForIt) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  while (::fcntl(fd, waitForIt ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0)
    if (errno != EINTR) return false;
  return true;
}

class StateLock {
 public:
  explicit StateLock(int fd) : fd_(fd) { lockRange(fd_, F_WRLCK, 0, 2, true); }
  ~StateLock() { lockRange(fd_, F_UNLCK, 0, 2, false); }
  StateLock(const StateLock&) = delete;
  StateLock& operator=(const StateLock&) = delete;

 private:
  int fd_;
};

class Event : public nw::KernelObject {
 public:
  explicit Event(int fd) : fd_(fd) {}
  // Closing the descriptor also drops its read lock on byte 16, which is how this handle stops
  // counting as a user of the event.
  ~Event() override { ::close(fd_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  bool set(bool signalled) {
    StateLock lock(fd_);
    const char state = signalled ? '1' : '0';
    return ::pwrite(fd_, &state, 1, 0) == 1;
  }

  DWORD wait(DWORD milliseconds) override {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      {
        // The lock ends with this inner block, before the sleep; held any longer, it would keep
        // SetEvent in another handle from writing the state.
        StateLock lock(fd_);
        char bytes[2] = {'0', '1'};
        if (::pread(fd_, bytes, 2, 0) != 2) {
          SetLastError(ERROR_INVALID_HANDLE);
          return WAIT_FAILED;
        }
        if (bytes[0] == '1') {
          // An auto-reset event is cleared under the same lock that saw it signalled, so of
          // several waiting handles one takes the signal. A manual-reset event stays '1' and lets
          // them all through.
          if (bytes[1] != '1') {
            const char reset = '0';
            if (::pwrite(fd_, &reset, 1, 0) != 1) return WAIT_FAILED;
          }
          return WAIT_OBJECT_0;
        }
      }
      const auto waited = std::chrono::steady_clock::now() - start;
      // The state is read before the time is checked, so a wait of 0 still tests the event once. A
      // wait of 5 ms polls at about 0, 2, 4 and 6 ms and times out after the last.
      if (milliseconds != INFINITE && waited >= std::chrono::milliseconds(milliseconds)) return WAIT_TIMEOUT;
      const timespec pause{0, 2'000'000};
      ::nanosleep(&pause, nullptr);
    }
  }

 private:
  int fd_;
};

// The user's private folder for event files; empty when it cannot be made safely.
fs::path eventFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const fs::path base = runtime && *runtime ? fs::path(runtime) / "normwright"
                                            : fs::path("/tmp") / ("normwright-" + std::to_string(::getuid()));
  const fs::path folder = base / "events";
  // The base comes first because mkdir makes one level at a time. Its result is ignored since the
  // folder may exist already; lstat decides instead, and as it does not follow links, a symbolic
  // link or another user's folder gives the empty path.
  for (const fs::path& f : {base, folder}) {
    ::mkdir(f.c_str(), 0700);
    struct stat st {};
    if (::lstat(f.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
  }
  return folder;
}

// Bytes outside letters, digits, '_' and '-' become %XX, so a name cannot hold a path separator,
// and as '%' is escaped too, different names keep different files. "Global\My Event" gives
// "ev-My%20Event".
std::string fileNameOf(std::wstring_view name) {
  for (std::wstring_view prefix : {L"Global\\", L"Local\\"})
    if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
  std::string out = "ev-";
  for (unsigned char c : nw::toUtf8(name)) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += "0123456789ABCDEF"[c >> 4];
      out += "0123456789ABCDEF"[c & 0xF];
    }
  }
  return out;
}

// Opens (create: or makes) the event's file and registers this handle's presence.
HANDLE openEvent(LPCWSTR name, bool create, bool manualReset, bool initialState) {
  const fs::path folder = eventFolder();
  if (folder.empty()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  const bool named = name && *name;
  // O_CLOEXEC keeps a started program from inheriting the descriptor, which would hold the
  // presence lock after this process closed its handle. An unnamed event gets a file without a
  // directory entry, so no other open can find it.
  const int fd = named ? ::open((folder / fileNameOf(name)).c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600)
                       : ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Owns the descriptor from here on, so the early returns below close it; the state lock,
  // declared later, is released before that.
  auto event = std::make_shared<Event>(fd);
  bool existed = false;
  {
    StateLock lock(fd);
    // The exclusive lock on the presence byte succeeds when no other handle holds its read lock.
    // Whatever the file contains is then stale: opening fails, and creating writes both bytes
    // anew.
    const bool alone = lockRange(fd, F_WRLCK, kPresenceByte, 1, false);
    if (alone && !create) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    if (alone) {
      const char bytes[2] = {initialState ? '1' : '0', manualReset ? '1' : '0'};
      if (::pwrite(fd, bytes, 2, 0) != 2) {
        SetLastError(ERROR_WRITE_FAULT);
        return nullptr;
      }
    }
    existed = !alone;
    // Turns the exclusive lock into a shared one, or adds a shared one beside those of other
    // handles. Doing this before the state lock ends keeps a second opener from also finding
    // itself alone.
    lockRange(fd, F_RDLCK, kPresenceByte, 1, true);
  }
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return nw::addHandle(std::move(event));
}

}  // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  return openEvent(name, true, manualReset != FALSE, initialState != FALSE);
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return openEvent(name, false, false, false);
}

BOOL SetEvent(HANDLE event) {
  // The typed lookup gives null both for an unknown number and for a handle to another kind of
  // object.
  const auto e = nw::handleObjectAs<Event>(event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return e->set(true) ? TRUE : FALSE;
}

BOOL ResetEvent(HANDLE event) {
  const auto e = nw::handleObjectAs<Event>(event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return e->set(false) ? TRUE : FALSE;
}

/*
 * Carries out Win32 file calls on a POSIX file system. A call first turns its Windows path into a
 * real one through the resolver, then makes the system call, and turns errno into a Windows code
 * for GetLastError; the two shell functions return their code directly instead. Listing takes a
 * snapshot into a Search object kept behind a handle, which FindNextFileW steps through and
 * FindClose releases. Copies of all kinds end in nw::copyFile, which replaces the target
 * atomically and then gives it the source's mode and times.
 */
#include "platform/win/fileops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/win/casefold.h"
#include "platform/win/clock.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace fs = std::filesystem;

namespace nw {
namespace {

// Gives back FALSE so that a caller can set the error and return in one expression.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Call it directly after the failed system call, before anything else can overwrite errno.
BOOL failErrno() { return fail(errorFromErrno(errno)); }

// Resolves an existing entry; on failure sets the last error and gives an empty path.
fs::path existing(LPCWSTR path) {
  // Null and empty paths are refused here, so callers need only test the result for empty() and
  // return; the last error is already set.
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return {};
  }
  const ResolvedPath r = resolveExisting(std::wstring_view(path));
  if (!r) SetLastError(r.error);
  return r.path;
}

// Like existing(), but the last component may be missing; the folder it lies in may not, which
// gives ERROR_PATH_NOT_FOUND.
fs::path forCreate(LPCWSTR path) {
  if (!path || !*path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return {};
  }
  const ResolvedPath r = resolveForCreate(std::wstring_view(path));
  if (!r) SetLastError(r.error);
  return r.path;
}

// forCreate, making the missing folders on the way, and the last one too when `folder`; each
// name matched without case as resolving does. Empty, with the last error set, when one
// cannot be made.
fs::path makeFoldersFor(LPCWSTR path, bool folder) {
  fs::path to = forCreate(path);
  // Only a missing parent is worth going on for; another error goes back to the caller as
  // forCreate set it.
  if (to.empty() && GetLastError() != ERROR_PATH_NOT_FOUND) return {};
  if (to.empty()) {
    const fs::path given = fromWindowsPath(path);
    const std::vector<fs::path> parts(given.begin(), given.end());
    fs::path current;
    // Stops before the last component, which is left to the second forCreate and, when `folder`,
    // to the create_directory at the end.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      if (parts[i].empty()) continue;
      if (parts[i] == "/" || parts[i] == "." || parts[i] == ".." || (i == 0 && parts[i].has_root_name())) {
        current /= parts[i];
        continue;
      }
      const ResolvedPath found = findInFolder(current.empty() ? fs::path(".") : current, parts[i]);
      if (found) {
        // Takes the spelling on disk: with "/data" present, "/Data/new/x" goes on below "/data"
        // and makes "/data/new", not a second tree "/Data".
        current /= found.path.filename();
        continue;
      }
      std::error_code ec;
      current /= parts[i];
      // create_directory also gives false, without an error, when the folder is already there, for
      // instance made meanwhile by another process; so `ec` decides.
      if (!fs::create_directory(current, ec) && ec) {
        fail(errorFromErrno(ec.value()));
        return {};
      }
    }
    to = forCreate(path);
    if (to.empty()) return {};
  }
  std::error_code ec;
  if (folder && !fs::exists(to, ec) && !fs::create_directory(to, ec) && ec) {
    fail(errorFromErrno(ec.value()));
    return {};
  }
  return to;
}

// What a listing and the attribute calls report about an entry, already in Windows form. infoOf
// fills it, and leaves it untouched on failure.
struct EntryInfo {
  DWORD attributes = 0;
  FILETIME created{}, accessed{}, written{};
  std::uint64_t size = 0;
};

FILETIME fileTimeOf(const struct statx_timestamp& t) {
  return toFileTime(Clock::WallTime(std::chrono::duration_cast<Clock::WallTime::duration>(
      std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec))));
}

// On failure errno is still that of statx, and callers read it from there.
bool infoOf(const fs::path& path, EntryInfo& info) {
  // With no flags statx follows symbolic links: a link is described by what it points to, and a
  // dangling one fails.
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
  const bool folder = S_ISDIR(st.stx_mode);
  info.attributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Looks at the owner's write bit alone, not at whether this process may write.
  if (!(st.stx_mode & S_IWUSR)) info.attributes |= FILE_ATTRIBUTE_READONLY;
  const std::string name = path.filename().string();
  // "." and ".." begin with a dot but are not hidden; ".profile" is.
  if (name.size() > 1 && name[0] == '.' && name != "..") info.attributes |= FILE_ATTRIBUTE_HIDDEN;
  info.written = fileTimeOf(st.stx_mtime);
  info.accessed = fileTimeOf(st.stx_atime);
  // The mask tells whether the file system supplied a birth time; without that bit the field holds
  // no usable value.
  info.created = (st.stx_mask & STATX_BTIME) ? fileTimeOf(st.stx_btime) : fileTimeOf(st.stx_ctime);
  info.size = folder ? 0 : st.stx_size;
  return true;
}

bool isFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Looks at the name itself without following a link, so a dangling link counts as taken and is not
// replaced unasked.
bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The state behind a find handle. The entries are gathered once in FindFirstFileW, so files made
// or deleted later do not disturb the walk; `next` is the index of the entry to hand out next.
class Search : public KernelObject {
 public:
  struct Entry {
    std::wstring name;
    EntryInfo info;
  };
  std::vector<Entry> entries;
  std::size_t next = 0;
};

void fill(const Search::Entry& entry, WIN32_FIND_DATAW& out) {
  std::memset(&out, 0, sizeof out);
  out.dwFileAttributes = entry.info.attributes;
  out.ftCreationTime = entry.info.created;
  out.ftLastAccessTime = entry.info.accessed;
  out.ftLastWriteTime = entry.info.written;
  // The size is split into two halves: 5 GiB, 0x140000000, gives high 1 and low 0x40000000.
  out.nFileSizeHigh = static_cast<DWORD>(entry.info.size >> 32);
  out.nFileSizeLow = static_cast<DWORD>(entry.info.size & 0xFFFFFFFFu);
  // Longer names are cut to leave room for the terminating zero.
  const std::size_t n = std::min<std::size_t>(entry.name.size(), MAX_PATH - 1);
  std::wmemcpy(out.cFileName, entry.name.data(), n);
  out.cFileName[n] = L'\0';
}

bool matchHere(std::wstring_view p, std::wstring_view n) {
  // Greedy-with-backtrack matching of '*' and '?'.
  std::size_t pi = 0, ni = 0, star = std::wstring_view::npos, mark = 0;
  // On a mismatch the last '*' takes one more character and matching resumes behind it. "a*c"
  // against "abcc": '*' first takes nothing, then "b"; 'c' matches but a character is left over,
  // so '*' takes "bc" and the last 'c' matches. Going back to the latest '*' is enough, as an
  // earlier one could gain nothing by growing.
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == L'?' || equalsNoCase(p.substr(pi, 1), n.substr(ni, 1)))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == L'*') {
      star = pi++;
      mark = ni;
    } else if (star != std::wstring_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == L'*') ++pi;
  // The name is used up; the pattern matches only if nothing but stars was left of it.
  return pi == p.size();
}

// Copies depth first and stops at the first error; what was copied until then stays.
DWORD copyTree(const fs::path& source, const fs::path& target) {
  if (!isFolder(source)) return copyFile(source, target);
  std::error_code ec;
  // An existing target folder is no error, so the source is merged into it and files of the same
  // name are replaced.
  fs::create_directory(target, ec);
  if (ec) return errorFromErrno(ec.value());
  for (const auto& entry : fs::directory_iterator(source, ec))
    if (const DWORD rc = copyTree(entry.path(), target / entry.path().filename()); rc) return rc;
  return ec ? errorFromErrno(ec.value()) : 0;
}

// The paths of a double-zero-ended list, wildcards of the last component expanded.
std::vector<fs::path> expandList(LPCWSTR list, DWORD& error) {
  std::vector<fs::path> paths;
  error = 0;
  // Each step passes one text and its zero: "a\0b\0\0" yields "a", then "b", then meets the empty
  // text that ends the list.
  for (LPCWSTR p = list; p && *p; p += std::wcslen(p) + 1) {
    const std::wstring item(p);
    if (item.find_first_of(L"*?") == std::wstring::npos) {
      const ResolvedPath r = resolveExisting(std::wstring_view(item));
      if (!r) {
        // One missing plain name fails the whole list, before the caller has touched a file.
        error = r.error;
        return {};
      }
      paths.push_back(r.path);
      continue;
    }
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(item.c_str(), &found);
    // A pattern that matches nothing is no error, so deleting "*.tmp" where there are none
    // succeeds.
    if (search == INVALID_HANDLE_VALUE) continue;
    fs::path parent = fromWindowsPath(item).parent_path();
    // The search gives bare names, so the folder is resolved again to make whole paths of them.
    const ResolvedPath folder = resolveExisting(parent.empty() ? fs::path(".") : parent);
    do {
      const std::wstring name = found.cFileName;
      // Without this, deleting "*" would reach the folder itself and its parent.
      if (name != L"." && name != L"..") paths.push_back(folder.path / pathFromWide(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  return paths;
}

}  // namespace

DWORD errorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_HANDLE_DISK_FULL;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBUSY:
    case ETXTBSY: return ERROR_SHARING_VIOLATION;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // MoveFileExW catches EXDEV before it comes here, to try a copy or to report
    // ERROR_NOT_SAME_DEVICE.
    case EXDEV: return ERROR_NOT_SUPPORTED;
    // Anything not listed ends here, failed reads included.
    default: return ERROR_WRITE_FAULT;
  }
}

bool matchesWildcard(std::wstring_view pattern, std::wstring_view name) {
  if (pattern == L"*.*") return true;
  // "read*.*" fails here for "README", which has no dot; below, the pattern is cut to "read*", and
  // that matches.
  if (matchHere(pattern, name)) return true;
  // "name.*" also matches "name", as on Windows.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == L".*" &&
         name.find(L'.') == std::wstring_view::npos && matchHere(pattern.substr(0, pattern.size() - 2), name);
}

DWORD copyFile(const fs::path& source, const fs::path& target) {
  struct stat st {};
  // The times are taken before the content is read. If the source is changed during the copy, the
  // target keeps the older time, and the next copyFileIfChanged sees the difference.
  if (::stat(source.c_str(), &st) != 0) return errorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return ERROR_ACCESS_DENIED;
  std::string bytes;
  if (const FileStatus read = readFile(source, bytes); !read) return errorFromErrno(read.error);
  if (const FileStatus written = writeFileAtomic(target, bytes); !written) return errorFromErrno(written.error);
  ::chmod(target.c_str(), st.st_mode & 07777);
  // Set after the content is in place, since writing gives the file a new time. copyFileIfChanged
  // depends on the last-write time being carried over to the nanosecond.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(AT_FDCWD, target.c_str(), times, 0);
  return 0;
}

DWORD copyFileIfChanged(const fs::path& source, const fs::path& target) {
  struct stat from {}, to {};
  // If either file cannot be examined, the test fails and copyFile runs, which makes a missing
  // target or reports a missing source.
  if (::stat(source.c_str(), &from) == 0 && ::stat(target.c_str(), &to) == 0 && S_ISREG(to.st_mode) &&
      from.st_size == to.st_size && from.st_mtim.tv_sec == to.st_mtim.tv_sec && from.st_mtim.tv_nsec == to.st_mtim.tv_nsec &&
      !writtenTooRecentlyToTrust(from.st_mtim))
    return 0;
  return copyFile(source, target);
}

std::optional<FileStamp> fileStampOf(const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  // An atomic replacement puts a new file under the old name, so the inode differs even where size
  // and time agree.
  return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool writtenTooRecentlyToTrust(const timespec& modified) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Compares whole seconds. A time stamp in the future gives a negative difference and so also
  // counts as too recent.
  return now.tv_sec - modified.tv_sec < 2;
}

}  // namespace nw

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  const fs::path target = nw::forCreate(path);
  if (target.empty()) return FALSE;
  // The process's umask takes its bits off 0777. A name that differs only in case from an existing
  // one has been resolved to that one, so mkdir reports it as taken.
  if (::mkdir(target.c_str(), 0777) != 0) return nw::failErrno();
  return TRUE;
}

int SHCreateDirectoryExW(HWND, LPCWSTR path, const SECURITY_ATTRIBUTES*) {
  if (!path || !*path) return ERROR_BAD_PATHNAME;
  const fs::path wanted = nw::fromWindowsPath(path);
  if (!wanted.is_absolute()) return ERROR_BAD_PATHNAME;
  // Walk down, matching existing parts without case and creating the rest.
  fs::path current = "/";
  // Tells success from ERROR_ALREADY_EXISTS at the end: it stays false when the walk found each
  // part in place.
  bool created = false;
  const fs::path parts = wanted.relative_path();
  for (auto it = parts.begin(); it != parts.end(); ++it) {
    const fs::path& part = *it;
    if (part.empty()) continue;
    const nw::ResolvedPath found = nw::findInFolder(current, part);
    if (found) {
      // For "/a/b/c", a file "c" gives ERROR_FILE_EXISTS, but a file "b" gives
      // ERROR_PATH_NOT_FOUND, as nothing can lie below it.
      if (!nw::isFolder(found.path)) return std::next(it) == parts.end() ? ERROR_FILE_EXISTS : ERROR_PATH_NOT_FOUND;
      current = found.path;
      continue;
    }
    if (found.error == static_cast<DWORD>(ERROR_INVALID_NAME)) return ERROR_INVALID_NAME;
    current /= part;
    // Folders made earlier in the walk stay when a later one fails.
    if (::mkdir(current.c_str(), 0777) != 0) return static_cast<int>(nw::errorFromErrno(errno));
    created = true;
  }
  return created ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  const fs::path target = nw::existing(path);
  if (target.empty()) return FALSE;
  if (!nw::isFolder(target)) return nw::fail(ERROR_DIRECTORY);
  if (::rmdir(target.c_str()) != 0) return nw::failErrno();
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  const fs::path target = nw::existing(path);
  if (target.empty()) return FALSE;
  if (nw::isFolder(target)) return nw::fail(ERROR_ACCESS_DENIED);
  if (::unlink(target.c_str()) != 0) return nw::failErrno();
  return TRUE;
}

BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists) {
  const fs::path from = nw::existing(source);
  if (from.empty()) return FALSE;
  const fs::path to = nw::forCreate(target);
  if (to.empty()) return FALSE;
  // Must come before the copy, which would replace the target without asking.
  if (failIfExists && nw::exists(to)) return nw::fail(ERROR_FILE_EXISTS);
  if (const DWORD rc = nw::copyFile(from, to); rc) return nw::fail(rc);
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR source, LPCWSTR target, DWORD flags) {
  const fs::path from = nw::existing(source);
  if (from.empty()) return FALSE;
  fs::path to = nw::forCreate(target);
  if (to.empty()) return FALSE;
  // A change of case only: the target resolves to the source itself; take the name as given.
  if (to == from) to = to.parent_path() / nw::fromWindowsPath(target).filename();
  const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
  // A move onto the very same path passes both checks, and rename then leaves the file as it is.
  if (nw::exists(to) && to != from) {
    if (!replace) return nw::fail(ERROR_ALREADY_EXISTS);
    if (nw::isFolder(to)) return nw::fail(ERROR_ACCESS_DENIED);
  }
  if (::rename(from.c_str(), to.c_str()) == 0) return TRUE;
  if (errno != EXDEV) return nw::failErrno();
  // The fallback copies a single file, so a folder cannot be moved to another file system even
  // with MOVEFILE_COPY_ALLOWED.
  if (!(flags & MOVEFILE_COPY_ALLOWED) || nw::isFolder(from)) return nw::fail(ERROR_NOT_SAME_DEVICE);
  if (const DWORD rc = nw::copyFile(from, to); rc) return nw::fail(rc);
  // The source goes only once the copy is complete. If unlink fails, both files remain and the
  // call reports failure.
  if (::unlink(from.c_str()) != 0) return nw::failErrno();
  return TRUE;
}

// Without MOVEFILE_REPLACE_EXISTING, an existing target fails with ERROR_ALREADY_EXISTS.
BOOL MoveFileW(LPCWSTR source, LPCWSTR target) { return MoveFileExW(source, target, MOVEFILE_COPY_ALLOWED); }

DWORD GetFileAttributesW(LPCWSTR path) {
  const fs::path target = nw::existing(path);
  nw::EntryInfo info;
  if (target.empty()) return INVALID_FILE_ATTRIBUTES;
  if (!nw::infoOf(target, info)) {
    SetLastError(nw::errorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return info.attributes;
}

// The level is not looked at: `out` must point to a WIN32_FILE_ATTRIBUTE_DATA, which is written
// only on success.
BOOL GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS, LPVOID out) {
  if (!out) return nw::fail(ERROR_INVALID_PARAMETER);
  const fs::path target = nw::existing(path);
  if (target.empty()) return FALSE;
  nw::EntryInfo info;
  if (!nw::infoOf(target, info)) return nw::failErrno();
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(out);
  *data = WIN32_FILE_ATTRIBUTE_DATA{info.attributes, info.created, info.accessed, info.written,
                                    static_cast<DWORD>(info.size >> 32), static_cast<DWORD>(info.size & 0xFFFFFFFFu)};
  return TRUE;
}

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW found) {
  if (!pattern || !*pattern || !found) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const fs::path whole = nw::fromWindowsPath(pattern);
  const std::wstring last = nw::wideFromPath(whole.filename());
  auto search = std::make_shared<nw::Search>();
  if (last.find_first_of(L"*?") == std::wstring::npos) {
    const fs::path target = nw::existing(pattern);
    nw::EntryInfo info;
    if (target.empty() || !nw::infoOf(target, info)) return INVALID_HANDLE_VALUE;
    // Reports the name as resolved, so asking for "readme.TXT" can return "Readme.txt".
    search->entries.push_back({nw::wideFromPath(target.filename()), info});
  } else {
    fs::path folder = whole.parent_path();
    if (folder.empty()) folder = ".";
    const nw::ResolvedPath dir = nw::resolveExisting(folder);
    if (!dir || !nw::isFolder(dir.path)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return INVALID_HANDLE_VALUE;
    }
    // directory_iterator leaves these two out, while a Windows listing has them.
    std::vector<fs::path> names{".", ".."};
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.path, ec)) names.push_back(entry.path().filename());
    for (const auto& name : names) {
      const std::wstring wide = nw::wideFromPath(name);
      nw::EntryInfo info;
      // An entry that cannot be examined, such as a dangling link or a file deleted meanwhile, is
      // left out and does not fail the listing.
      if (nw::matchesWildcard(last, wide) && nw::infoOf(dir.path / name, info)) search->entries.push_back({wide, info});
    }
    // directory_iterator promises no order, so sorting is what makes listings repeatable.
    std::sort(search->entries.begin(), search->entries.end(), [](const auto& a, const auto& b) {
      return nw::foldCase(a.name) < nw::foldCase(b.name);
    });
  }
  if (search->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The first entry is handed out here, so the search starts its life with `next` at 1.
  nw::fill(search->entries[search->next++], *found);
  return nw::addHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW found) {
  const auto search = nw::handleObjectAs<nw::Search>(handle);
  if (!search || !found) return nw::fail(ERROR_INVALID_HANDLE);
  // `next` stays at the end, so further calls give the same answer until the handle is closed.
  if (search->next >= search->entries.size()) return nw::fail(ERROR_NO_MORE_FILES);
  nw::fill(search->entries[search->next++], *found);
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // The type check keeps a handle of another kind from being closed through this call.
  if (!nw::handleObjectAs<nw::Search>(handle)) return nw::fail(ERROR_INVALID_HANDLE);
  return CloseHandle(handle);
}

DWORD GetCurrentDirectoryW(DWORD bufferChars, LPWSTR buffer) {
  std::error_code ec;
  const std::wstring text = nw::wideFromPath(fs::current_path(ec));
  if (ec) {
    SetLastError(nw::errorFromErrno(ec.value()));
    return 0;
  }
  // The result counts the terminating zero only when the buffer is missing or too small: for a
  // text of 4 characters, a buffer of 4 returns 5 and one of 5 returns 4.
  if (!buffer || bufferChars < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  std::wmemcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  const fs::path target = nw::existing(path);
  if (target.empty()) return FALSE;
  // The current folder belongs to the process, so this changes what relative paths mean in other
  // threads too.
  if (::chdir(target.c_str()) != 0) return nw::failErrno();
  return TRUE;
}

int SHFileOperationW(SHFILEOPSTRUCTW* op) {
  if (!op || !op->pFrom) return ERROR_INVALID_PARAMETER;
  op->fAnyOperationsAborted = FALSE;
  DWORD error = 0;
  const std::vector<fs::path> sources = nw::expandList(op->pFrom, error);
  if (error) return static_cast<int>(error);
  if (op->wFunc == FO_DELETE) {
    for (const auto& s : sources) {
      std::error_code ec;
      // remove_all takes whole trees and does not mind a missing path, so an item listed both by
      // name and by pattern does no harm.
      fs::remove_all(s, ec);
      if (ec) return static_cast<int>(nw::errorFromErrno(ec.value()));
    }
    return 0;
  }
  if (op->wFunc != FO_COPY || !op->pTo || !*op->pTo) return ERROR_INVALID_PARAMETER;
  // As the shell does: a pattern or several sources go into pTo as a folder, and the folders
  // missing on the way are made (the shell asks first, except under FOF_NOCONFIRMMKDIR).
  bool pattern = false;
  // `sources` no longer shows whether a pattern was given, so the list is walked again.
  for (LPCWSTR p = op->pFrom; *p; p += std::wcslen(p) + 1)
    pattern = pattern || std::wstring_view(p).find_first_of(L"*?") != std::wstring_view::npos;
  // A pattern counts even when it matched one file: under FOF_NOCONFIRMMKDIR, "*.txt" copied to a
  // missing "out" gives "out/a.txt", not a file named "out".
  const bool toFolder = pattern || sources.size() > 1;
  const fs::path to = (op->fFlags & FOF_NOCONFIRMMKDIR) ? nw::makeFoldersFor(op->pTo, toFolder) : nw::forCreate(op->pTo);
  if (to.empty()) return static_cast<int>(GetLastError());
  // Asked only now, since makeFoldersFor may just have made the folder.
  const bool intoFolder = nw::isFolder(to);
  for (const auto& s : sources)
    if (const DWORD rc = nw::copyTree(s, intoFolder ? to / s.filename() : to); rc) return static_cast<int>(rc);
  return 0;
}

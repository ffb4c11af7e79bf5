// The users file (.pwl): one line per user, 18 fields separated by ";", CR LF line ends; its
// lock file beside it (.plf, every ".pwl" of the file name replaced) and the scratch file
// (.tmp) that measures the lock's age on the file server's clock.
//
// Passwords are kept as a salted PBKDF2-SHA256 text ("pbkdf2$<iterations>$<salt>$<hash>", hex)
// in the password field. An old file's unsalted check value (the "old form") lets many other
// passwords in, so it matches only where the caller allows it (a server setting) and is never
// replaced by what a login typed: the administrator sets a new password. Lines whose
// check value (field 14) does not match their fields are left out on reading and counted, and
// kept as they stand by a save of the users file itself. A file an editor saved with a UTF-8
// byte-order mark or as UTF-16 (by its mark) reads as its lines are; a save writes UTF-8
// without a mark. Result codes: 0 success, 0x8000 failure, 32868 missing, 32869 cancelled,
// 32870 locked, 32871 changed since it was read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nw::plugin {

inline constexpr int kUsersFileOk = 0;
inline constexpr int kUsersFileFailed = 0x8000;
inline constexpr int kUsersFileMissing = 32868;
inline constexpr int kUsersFileCancelled = 32869;
inline constexpr int kUsersFileLocked = 32870;
// Another save changed the file after the caller read it (WriteUsersFile with `readAs`).
inline constexpr int kUsersFileChanged = 32871;
inline constexpr int kLockFreshSeconds = 300;
// What callers show for kUsersFileLocked.
inline constexpr const wchar_t* kUsersFileLockedText =
    L"Password file is locked.  Please try again.  If message continues please contact system adminstrator.";

struct UserRecord {
  std::wstring login;
  std::wstring fullName;
  std::wstring password;  // the stored form: PBKDF2 text, or an old check value in decimal
  int passwordLength = 0;
  std::uint32_t privileges = 0;
  std::wstring featureDataSource;
  std::wstring reportDataSource;
  std::wstring markerBlock = L"marker";
  std::wstring watermarkBlock;
  std::wstring lockedFeatureTables;
  std::wstring blockLibrary;
};

std::wstring LockFilePath(const std::wstring& usersFile);     // empty when the file name has no ".pwl"
std::wstring ScratchFilePath(const std::wstring& usersFile);  // empty when the file name has no ".pwl"

// A lock is fresh while at most 300 seconds old.
bool IsLockFresh(long long lockAgeSeconds);
// 32870 for a fresh lock file, else 0; a stale one is deleted.
int CheckUsersFileLock(const std::wstring& usersFile);
void RemoveUsersFileLock(const std::wstring& usersFile);

// The users file as it stands (whether it exists, its bytes), so that a window's save can tell
// another's save made after the window read it.
struct UsersFileContents {
  bool exists = false;
  std::string bytes;
  bool operator==(const UsersFileContents&) const = default;
};
UsersFileContents UsersFileContentsOf(const std::wstring& path);

// `rejectedLines` counts lines whose check value does not match (left out).
int ReadUsersFile(const std::wstring& path, std::vector<UserRecord>& users, int* rejectedLines = nullptr);
// Takes the lock file while it writes, and refuses while another holder's fresh lock exists.
// With `keepLinesLeftOut`, the lines of the file there that the reader leaves out are written
// again after the users, as they stand (a save of the users file loses no line it could not read).
// With `readAs`, the file is written only while it still holds what the caller read (checked
// under the lock file); otherwise nothing is written and 32871 returned.
int WriteUsersFile(const std::wstring& path, std::vector<UserRecord>& users, bool keepLinesLeftOut = false,
                   const UsersFileContents* readAs = nullptr);

// The checks made before every save, record by record in list order; each failure shows its
// message (title "Normwright") and the first failing record's index is returned, -1 when all
// pass. A text field holding the file's separator ";" fails. Empty marker blocks become
// "marker". Two of the checks ask (OK/Cancel); Cancel fails the record. Password and
// confirmation are compared where they are typed (the stored forms are salted, so two of them
// never compare equal).
int ValidateUsers(std::vector<UserRecord>& users);

std::wstring HashPassword(const std::wstring& password);
// True when the record's password is still an old check value.
bool HoldsOldFormPassword(const UserRecord& user);
// True when `typed` is the record's password: of the record's password length, and then an old
// check value is compared only with `allowOldForm`, else it matches nothing. The slow hash runs
// for every typed text but an empty one (whatever its length, so timing tells nothing of the
// password's), once per stored form and typed value in a process; asking again is cheap.
bool PasswordMatches(const UserRecord& user, const std::wstring& typed, bool allowOldForm);
// The first record with exactly this login and this password (as PasswordMatches), changing
// nothing.
const UserRecord* MatchUser(const std::vector<UserRecord>& users, const std::wstring& login, const std::wstring& typed,
                            bool allowOldForm);

}  // namespace nw::plugin

#include "autocad/main/usersfile.h"

#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <array>
#include <deque>
#include <functional>
#include <utility>
#include <mutex>
#include <cwctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "autocad/main/passwordhash.h"
#include "kelnorlib/knmath.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace nw::plugin {

namespace {

namespace fs = std::filesystem;

constexpr int kPbkdf2Iterations = 200000;
constexpr const wchar_t* kHashPrefix = L"pbkdf2$";

// Bytes from the kernel's random source, waiting until it is seeded; false when it fails. Not
// OpenSSL's generator: seeding it at first use costs a login about a tenth of what the process
// does besides the password hash.
bool RandomBytes(unsigned char* out, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::getrandom(out, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// The file beside the users file: ".pwl" is replaced in its name only, as one in a folder's
// name would put the file in a folder that is not there (and the users file could never be
// saved).
std::wstring Replaced(const std::wstring& path, const std::wstring& with) {
  const size_t name = path.find_last_of(L"/\\") + 1;  // 0 without a folder
  if (path.find(L".pwl", name) == std::wstring::npos) return {};
  std::wstring result = path;
  for (size_t at = result.find(L".pwl", name); at != std::wstring::npos; at = result.find(L".pwl", at + with.size()))
    result.replace(at, 4, with);
  return result;
}

std::wstring Upper(std::wstring text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

std::wstring CheckValueText(const std::wstring& text) {
  return std::to_wstring(static_cast<std::int32_t>(knMath_encodeStringW(text.c_str())));
}

std::vector<std::wstring> Split(const std::wstring& line) {
  std::vector<std::wstring> fields;
  for (size_t start = 0;;) {
    const size_t end = line.find(L';', start);
    fields.push_back(line.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    if (end == std::wstring::npos) return fields;
    start = end + 1;
  }
}

// The line's fields (at least 18); false when its check value (field 14) does not match fields
// 1 to 13, as for a line changed outside the User Manager or written by another program.
bool ChecksOut(const std::wstring& line, std::vector<std::wstring>& fields) {
  fields = Split(line);
  fields.resize(std::max<size_t>(fields.size(), 18));
  std::wstring signedPart = fields[0];
  for (int i = 1; i < 13; ++i) signedPart += L";" + fields[i];
  return line.empty() || fields[13] == CheckValueText(signedPart);
}

// The file's text as 8-bit bytes: the UTF-8 byte-order mark an editor may add dropped, and a
// file an editor saved as UTF-16 (by its mark) made UTF-8, so its lines read as they were.
std::string EightBitText(std::string_view bytes) {
  if (!bytes.starts_with("\xEF\xBB\xBF") && !bytes.starts_with("\xFF\xFE")) return std::string(bytes);
  return nw::toUtf8(nw::fromTextFileBytes(bytes));
}

// The file's lines, each without its line end.
std::vector<std::string_view> LinesOf(std::string_view bytes) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

std::string Hex(const unsigned char* bytes, size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

std::string Pbkdf2(const std::wstring& password, const std::string& saltHex, int iterations) {
  if (iterations <= 0) return {};
  const std::string secret = nw::toUtf8(password);
  std::uint8_t key[kPasswordHashBytes];
  Pbkdf2HmacSha256(reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size(),
                   reinterpret_cast<const std::uint8_t*>(saltHex.data()), saltHex.size(),
                   static_cast<unsigned>(iterations), key);
  return Hex(key, sizeof key);
}

// The answers of the slow password check already given in this process, so that a login window
// that looks at one typed value several times hashes it once. Kept under a keyed hash of the
// stored form and the typed value, with a key made afresh each run: the typed text is not kept,
// and a changed stored form is a new question.
class VerifiedPasswords {
 public:
  bool Matches(const std::wstring& stored, const std::wstring& typed, const std::function<bool()>& verify) {
    const std::string question = Question(stored, typed);
    {
      std::lock_guard lock(mutex_);
      for (const auto& [asked, answer] : answers_)
        if (!question.empty() && asked == question) return answer;
    }
    const bool answer = verify();
    if (question.empty()) return answer;
    std::lock_guard lock(mutex_);
    answers_.emplace_front(question, answer);
    if (answers_.size() > kKept) answers_.pop_back();
    return answer;
  }

 private:
  static constexpr std::size_t kKept = 16;

  // Empty when no key could be made (then nothing is remembered).
  std::string Question(const std::wstring& stored, const std::wstring& typed) {
    std::call_once(keyMade_, [this] { haveKey_ = RandomBytes(key_.data(), key_.size()); });
    if (!haveKey_) return {};
    const std::string text = nw::toUtf8(stored) + '\0' + nw::toUtf8(typed);
    hmac_sha256_ctx hmac;
    hmac_sha256_set_key(&hmac, key_.size(), key_.data());
    hmac_sha256_update(&hmac, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    hmac_sha256_digest(&hmac, digest.size(), digest.data());
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
  }

  std::once_flag keyMade_;
  bool haveKey_ = false;
  std::array<unsigned char, 32> key_{};
  std::mutex mutex_;
  std::deque<std::pair<std::string, bool>> answers_;
};

VerifiedPasswords& TheVerifiedPasswords() {
  static VerifiedPasswords verified;
  return verified;
}

bool Ask(const std::wstring& path) {
  const std::wstring text = L"WARNING: Couldn't read the user profile file:\n '" + path +
                            L"'\n\nThe file may be being written to by another user. Retry ?";
  return MessageBoxW(nullptr, text.c_str(), L"Normwright", MB_RETRYCANCEL | MB_ICONQUESTION) == IDRETRY;
}

}  // namespace

std::wstring LockFilePath(const std::wstring& usersFile) { return Replaced(usersFile, L".plf"); }
std::wstring ScratchFilePath(const std::wstring& usersFile) { return Replaced(usersFile, L".tmp"); }

bool IsLockFresh(long long lockAgeSeconds) { return lockAgeSeconds <= kLockFreshSeconds; }

int CheckUsersFileLock(const std::wstring& usersFile) {
  const fs::path lock = nw::pathFromWide(LockFilePath(usersFile));
  std::error_code ec;
  if (lock.empty() || !fs::exists(lock, ec)) return 0;
  const fs::path scratch = nw::pathFromWide(ScratchFilePath(usersFile));
  if (!nw::writeFileAtomic(scratch, "")) return 0;
  const auto now = fs::last_write_time(scratch, ec);
  const auto locked = fs::last_write_time(lock, ec);
  fs::remove(scratch, ec);
  if (ec) return 0;
  const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - locked).count();
  if (IsLockFresh(age)) return kUsersFileLocked;
  fs::remove(lock, ec);
  return 0;
}

void RemoveUsersFileLock(const std::wstring& usersFile) {
  const fs::path lock = nw::pathFromWide(LockFilePath(usersFile));
  std::error_code ec;
  if (!lock.empty()) fs::remove(lock, ec);
}

UsersFileContents UsersFileContentsOf(const std::wstring& path) {
  UsersFileContents contents;
  contents.exists = static_cast<bool>(nw::readFile(nw::pathFromWide(path), contents.bytes));
  if (!contents.exists) contents.bytes.clear();
  return contents;
}

int ReadUsersFile(const std::wstring& path, std::vector<UserRecord>& users, int* rejectedLines) {
  if (CheckUsersFileLock(path) == kUsersFileLocked) return kUsersFileLocked;
  users.clear();
  if (rejectedLines) *rejectedLines = 0;
  std::error_code ec;
  if (!fs::exists(nw::pathFromWide(path), ec)) return kUsersFileMissing;
  std::string bytes;
  for (nw::FileStatus read = nw::readFile(nw::pathFromWide(path), bytes); !read; read = nw::readFile(nw::pathFromWide(path), bytes)) {
    // A folder or a FIFO will not become readable by waiting.
    if (read.error == EISDIR || read.error == EINVAL) {
      MessageBoxW(nullptr, nw::fromAnsi("The users file cannot be read: " + read.message).c_str(), L"Normwright",
                  MB_OK | MB_ICONSTOP);
      return kUsersFileFailed;
    }
    if (!Ask(path)) return kUsersFileCancelled;
  }
  const std::string text = EightBitText(bytes);
  std::vector<std::wstring> f;
  for (const std::string_view bytesOfLine : LinesOf(text)) {
    if (!ChecksOut(nw::fromAnsi(bytesOfLine), f)) {
      if (rejectedLines) ++*rejectedLines;
      continue;
    }
    UserRecord user;
    user.login = f[0];
    user.fullName = f[2];
    user.password = f[4];
    user.passwordLength = static_cast<int>(nw::parseInteger(std::wstring_view(f[5])).value_or(0));
    user.privileges = static_cast<std::uint32_t>(nw::parseInteger(std::wstring_view(f[6])).value_or(0));
    user.featureDataSource = f[7];
    user.reportDataSource = f[8];
    user.markerBlock = Upper(f[9]);
    user.watermarkBlock = Upper(f[10]);
    user.lockedFeatureTables = f[11];
    user.blockLibrary = f[12];
    if (user.privileges & 0x2) user.privileges |= 0x1000;
    if (!(user.privileges & 0x8)) user.privileges &= ~0x4u;
    users.push_back(std::move(user));
  }
  return kUsersFileOk;
}

int WriteUsersFile(const std::wstring& path, std::vector<UserRecord>& users, bool keepLinesLeftOut,
                   const UsersFileContents* readAs) {
  const fs::path target = nw::pathFromWide(path);
  std::error_code ec;
  if (!fs::exists(target, ec) && !fs::exists(target.parent_path(), ec) &&
      !fs::create_directory(target.parent_path(), ec)) {
    MessageBoxW(nullptr, L"Error creating directory for .pwl file. \r\nValidate USERSFILELOCATION in AutoCAD.cfg file !!!",
                L"Error", MB_OK | MB_ICONERROR);
    return kUsersFileFailed;
  }
  const std::wstring lock = LockFilePath(path);
  // A read-only file does not open for writing on Windows: it is asked about as a file another
  // user holds, never replaced.
  while ((!lock.empty() && CheckUsersFileLock(path) == kUsersFileLocked) || nw::isReadOnlyFile(target))
    if (!Ask(path)) return kUsersFileCancelled;
  if (!lock.empty() && !nw::writeFileAtomic(nw::pathFromWide(lock), "")) return kUsersFileFailed;
  if (readAs != nullptr && UsersFileContentsOf(path) != *readAs) {
    RemoveUsersFileLock(path);
    return kUsersFileChanged;
  }
  std::wstring text;
  for (auto& user : users) {
    user.markerBlock = Upper(user.markerBlock);
    user.watermarkBlock = Upper(user.watermarkBlock);
    const std::wstring first = user.login + L";" + std::to_wstring(knMath_encodeStringW(user.login.c_str())) + L";" + user.fullName + L";" +
                               std::to_wstring(knMath_encodeStringW(user.fullName.c_str())) + L";" + user.password +
                               L";" + std::to_wstring(user.passwordLength) + L";" + std::to_wstring(user.privileges) +
                               L";" + user.featureDataSource + L";" + user.reportDataSource + L";" + user.markerBlock +
                               L";" + user.watermarkBlock + L";" + user.lockedFeatureTables + L";" + user.blockLibrary;
    const std::wstring second = L"MARKER;;";
    text += first + L";" + CheckValueText(first) + L";" + second + L";" + CheckValueText(second) + L"\r\n";
  }
  std::string bytes = nw::toUtf8(text);
  // The reader left these lines out: they stay for the administrator to look at, not lost.
  if (std::string held; keepLinesLeftOut && nw::readFile(target, held)) {
    held = EightBitText(held);
    std::vector<std::wstring> fields;
    for (const std::string_view line : LinesOf(held))
      if (!ChecksOut(nw::fromAnsi(line), fields)) bytes.append(line).append("\r\n");
  }
  // Every password hash is in it: a new file is the owner's alone, a replaced one keeps its mode.
  const auto status = nw::writeFileAtomic(target, bytes, {}, 0600);
  RemoveUsersFileLock(path);
  return status ? kUsersFileOk : kUsersFileFailed;
}

int ValidateUsers(std::vector<UserRecord>& users) {
  const auto warn = [](const std::wstring& text, UINT type = MB_OK) {
    return MessageBoxW(nullptr, text.c_str(), L"Normwright", type);
  };
  for (size_t i = 0; i < users.size(); ++i) {
    UserRecord& user = users[i];
    const int index = static_cast<int>(i);
    user.privileges &= ~0x10000u;
    const std::wstring quoted = L"'" + user.login + L"'";
    if (user.login.empty()) {
      warn(L"WARNING: There is no user login defined for user number " + std::to_wstring(i + 1) +
           L".\n\nPlease enter a user login for this person.");
      return index;
    }
    if (user.login.find(L'\'') != std::wstring::npos || user.fullName.find(L'\'') != std::wstring::npos) {
      warn(L"WARNING: User name:\n " + user.login +
           L"\ncontains an apostrophe character. Please remove it before continuing");
      return index;
    }
    // The file's fields are separated by ";": one inside a field would shift the line's fields,
    // and the reader would leave the user out.
    const std::pair<const wchar_t*, const std::wstring*> texts[] = {
        {L"login", &user.login},
        {L"full name", &user.fullName},
        {L"feature data source", &user.featureDataSource},
        {L"report data source", &user.reportDataSource},
        {L"marker block", &user.markerBlock},
        {L"watermark block", &user.watermarkBlock},
        {L"locked feature tables", &user.lockedFeatureTables},
        {L"block library", &user.blockLibrary}};
    for (const auto& [what, text] : texts) {
      if (text->find(L';') == std::wstring::npos) continue;
      warn(L"WARNING: The " + std::wstring(what) + L" of user " + quoted +
           L" contains a semicolon character, which the users file cannot hold.\n\nPlease remove it before continuing.");
      return index;
    }
    if (user.password.empty() || user.password == L"0") {
      warn(L"WARNING: There is no password set for user " + quoted + L".\n\nPlease enter a user password for this person.");
      return index;
    }
    if ((user.privileges & 0x2000) && user.lockedFeatureTables.empty()) {
      warn(L"WARNING: No Feature Tables have been set for user " + quoted +
           L".\n\nPlease enter at least one Feature Table to lock in for this person, or disable the 'Lock Feature "
           L"Tables' privilege.");
      return index;
    }
    if (!(user.privileges & 0x111B)) {
      warn(L"WARNING: User " + quoted +
           L" has no tool privileges.\n\nPlease select at least one tool privilege toggle for this person.");
      return index;
    }
    if ((user.privileges & 0x80) && user.blockLibrary.empty()) {
      warn(L"WARNING: User " + quoted + L" does not have the watermarking block library defined.");
      return index;
    }
    if ((user.privileges & 0x80) && user.watermarkBlock.empty()) {
      warn(L"WARNING: User " + quoted +
           L" does not have a Watermark block defined.\n\nThis block name is required for the watermarking tools to "
           L"function correctly.");
      return index;
    }
    if (user.markerBlock.empty()) user.markerBlock = L"marker";
    if ((user.privileges & 0x2) && (user.privileges & 0x2000) && !(user.privileges & 0x8000) &&
        warn(L"WARNING: The user " + quoted +
                 L" has the feature tables locked. This will prevent them from being able to create or delete feature "
                 L"tables, despite having full edit privileges. Are you sure you want to do this?",
             MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return index;
    if ((user.privileges & 0x3) && (user.privileges & 0x200) &&
        warn(L"Security Warning:\n\nUser " + quoted +
                 L" has administrative privileges. It is not recommended that administrators be allowed to store local "
                 L"passwords due to the decrease in security this can entail.\n\nAre you sure you want to continue?",
             MB_OKCANCEL | MB_ICONWARNING) != IDOK)
      return index;
    const auto sameLogin = std::count_if(users.begin(), users.end(), [&](const UserRecord& other) {
      return Upper(other.login) == Upper(user.login);
    });
    if (sameLogin > 1) {
      warn(L"WARNING: There are " + std::to_wstring(sameLogin) + L" instances of User login '" + user.login +
               L"'. The login field must be unique.",
           MB_OK | MB_ICONWARNING);
      return index;
    }
  }
  return -1;
}

std::wstring HashPassword(const std::wstring& password) {
  unsigned char salt[16];
  if (!RandomBytes(salt, sizeof salt)) return {};
  const std::string saltHex = Hex(salt, sizeof salt);
  return kHashPrefix + std::to_wstring(kPbkdf2Iterations) + L"$" + nw::fromAnsi(saltHex) + L"$" +
         nw::fromAnsi(Pbkdf2(password, saltHex, kPbkdf2Iterations));
}

bool HoldsOldFormPassword(const UserRecord& user) { return !user.password.starts_with(kHashPrefix); }

bool PasswordMatches(const UserRecord& user, const std::wstring& typed, bool allowOldForm) {
  // The record keeps its password's length (under the line's check value): a typed text of
  // another length is no match. Only the empty box, as the login window opens with, is refused
  // before hashing; any other text costs its hash whatever its length, so the time a guess takes
  // does not tell the password's length.
  const bool lengthMatches = static_cast<int>(typed.size()) == user.passwordLength;
  if (typed.empty() && !lengthMatches) return false;
  if (!HoldsOldFormPassword(user)) {
    const auto parts = [&] {
      std::vector<std::wstring> p;
      for (size_t start = 0;;) {
        const size_t end = user.password.find(L'$', start);
        p.push_back(user.password.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) return p;
        start = end + 1;
      }
    }();
    if (parts.size() != 4) return false;
    const auto iterations = nw::parseInteger(std::wstring_view(parts[1]));
    if (!iterations || *iterations < 1 || *iterations > 10000000) return false;
    const bool verified = TheVerifiedPasswords().Matches(user.password, typed, [&] {
      const std::string expected = nw::toUtf8(parts[3]);
      const std::string actual = Pbkdf2(typed, nw::toUtf8(parts[2]), static_cast<int>(*iterations));
      return actual.size() == expected.size() && nettle_memeql_sec(actual.data(), expected.data(), actual.size()) != 0;
    });
    return verified && lengthMatches;
  }
  if (!allowOldForm) return false;
  const auto check = nw::parseInteger(std::wstring_view(user.password));
  if (!check || *check == 0 || !lengthMatches) return false;
  return static_cast<std::uint32_t>(*check) == knMath_encodeStringW(typed.c_str());
}

const UserRecord* MatchUser(const std::vector<UserRecord>& users, const std::wstring& login, const std::wstring& typed,
                            bool allowOldForm) {
  for (const auto& user : users)
    if (user.login == login && PasswordMatches(user, typed, allowOldForm)) return &user;
  return nullptr;
}

}  // namespace nw::plugin

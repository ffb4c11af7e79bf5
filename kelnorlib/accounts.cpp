// Accounts of this computer, from the password database.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kelnorlib/knsystem.h"
#include "kelnorlib/libtext.h"
#include "platform/win/accounts.h"

namespace kn {
namespace {

constexpr int kErrorNotEnoughMemory = 8;
constexpr int kErrorBadNetPath = 53;
constexpr int kNerrInvalidComputer = 2351;
constexpr int kNerrUserNotFound = 2221;

struct Account {
  std::string name;
  std::string fullName;
};

// A null or empty server name means this computer. Leading backslashes are removed first, so
// "\\HOST" is compared as "HOST"; the comparison is exact, including case.
bool isLocalServer(const char* server) {
  if (server == nullptr || *server == 0) return true;
  std::string name = server;
  while (!name.empty() && name[0] == '\\') name.erase(0, 1);
  // The buffer starts zeroed and its last byte is held back from gethostname, which may leave a
  // cut name without a terminator.
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  return name == "localhost" || name == host;
}

// The full name is the part of the field before the first comma: "Full Name,Room 4" gives "Full
// Name". Without a comma find returns npos and the whole field is taken; a null field gives an
// empty name.
std::string fullNameOf(const passwd& entry) {
  std::string gecos = entry.pw_gecos ? entry.pw_gecos : "";
  return gecos.substr(0, gecos.find(','));
}

// Normal accounts: people's logins, not system or nobody accounts.
std::vector<Account> normalAccounts() {
  std::vector<Account> accounts;
  // Rewinds the database, so each call lists it from the first entry.
  setpwent();
  while (passwd* entry = getpwent()) {
    // Keeps user ids 1000 to 65533. getpwent may reuse its storage on the next call, so the texts
    // are copied into strings at once.
    if (entry->pw_uid < 1000 || entry->pw_uid >= 65534) continue;
    accounts.push_back({entry->pw_name, fullNameOf(*entry)});
  }
  endpwent();
  return accounts;
}

// Entries may be null, since free ignores null; a partly filled array can therefore be passed with
// its full count.
void freeTexts(char** texts, int count) {
  if (texts == nullptr) return;
  for (int i = 0; i < count; ++i) std::free(texts[i]);
  std::free(texts);
}

}  // namespace
}  // namespace kn

using namespace kn;

extern "C" {

// The outputs are cleared before the first check, so a failed call leaves null and 0 behind.
// Either array may be declined with a null pointer; when both are asked for, the same index is the
// same account. The caller releases them with knDomain_freeAllUsers.
int knDomain_getAllUsers(const char* server, char*** names, char*** fullNames, int* count) {
  if (names) *names = nullptr;
  if (fullNames) *fullNames = nullptr;
  if (count) *count = 0;
  if (!isLocalServer(server)) return kErrorBadNetPath;
  std::vector<Account> accounts = normalAccounts();
  std::size_t n = accounts.size();
  // The extra slot keeps the request above zero bytes, as calloc may answer a zero-size request
  // with null, which would look like a failure. It also leaves a null pointer at the end of the
  // array.
  char** nameArray = names ? static_cast<char**>(std::calloc(n + 1, sizeof(char*))) : nullptr;
  char** fullArray = fullNames ? static_cast<char**>(std::calloc(n + 1, sizeof(char*))) : nullptr;
  bool failed = (names && !nameArray) || (fullNames && !fullArray);
  std::size_t listed = 0;
  for (; !failed && listed < n; ++listed) {
    if (nameArray && !(nameArray[listed] = heapCopy(accounts[listed].name))) failed = true;
    if (fullArray && !(fullArray[listed] = heapCopy(accounts[listed].fullName))) failed = true;
  }
  if (failed) {
    // A listing cut short by memory is reported, not passed off as complete.
    freeTexts(nameArray, static_cast<int>(n));
    freeTexts(fullArray, static_cast<int>(n));
    return kErrorNotEnoughMemory;
  }
  if (names) *names = nameArray;
  if (fullNames) *fullNames = fullArray;
  if (count) *count = static_cast<int>(n);
  return 0;
}

void knDomain_freeAllUsers(char** names, char** fullNames, int count) {
  freeTexts(names, count);
  freeTexts(fullNames, count);
}

int knDomain_getCurrentLoginName(char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  wchar_t name[256] = L"";
  DWORD chars = 256;
  if (!GetUserNameW(name, &chars)) return static_cast<int>(GetLastError());
  std::string login = narrow(name);
  // The display name is the account's full name where one is recorded.
  if (passwd* entry = getpwnam(login.c_str())) {
    std::string full = fullNameOf(*entry);
    if (!full.empty()) login = full;
  }
  // A name that does not fit is refused, not cut: with size 5, "abcd" is copied, while "abcde"
  // returns the error and leaves out unwritten.
  if (login.size() + 1 > static_cast<std::size_t>(size)) return ERROR_INSUFFICIENT_BUFFER;
  copyCut(out, login, static_cast<std::size_t>(size - 1));
  return 0;
}

int knDomain_getUserFullName(const char* server, char* out256, const char* account) {
  if (out256 == nullptr) return 0;
  if (!isLocalServer(server)) return kNerrInvalidComputer;
  std::string name;
  // A null account asks for the current login. Its login name is written first, as the fallback
  // for an entry that records no full name.
  if (account == nullptr) {
    wchar_t login[256] = L"";
    DWORD chars = 256;
    if (GetUserNameW(login, &chars)) name = narrow(login);
    copyCut(out256, name, 255);
  } else {
    name = account;
  }
  passwd* entry = getpwnam(name.c_str());
  if (entry == nullptr) return kNerrUserNotFound;
  std::string full = fullNameOf(*entry);
  if (!full.empty()) copyCut(out256, full, 255);
  return 0;
}

}  // extern "C"

/*
 * Seals and opens small secrets with AES-256-GCM under one key file per user, behind the Windows
 * data-protection calls. Both directions check their arguments, get the crypto module, then the
 * user's key, and only then build or take apart a blob. The associated data must be rebuilt
 * identically on opening, so both use the same helper for it. Failures go through one function
 * that sets the last error, and results leave in malloc buffers that the caller gives to
 * LocalFree.
 */
#include "platform/win/dataprotect.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/cryptomodule.h"
#include "platform/win/filewrite.h"
#include "platform/win/ondemandmodule.h"
#include "platform/win/shellfolders.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "NWDP\x01";
constexpr std::size_t kKeyBytes = 32, kNonceBytes = 12, kTagBytes = 16;

// Sets the error and gives the FALSE to return, so a failing path is one statement.
BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

const std::uint8_t* bytes(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }
std::uint8_t* bytes(char* text) { return reinterpret_cast<std::uint8_t*>(text); }

// The crypto module, or null when it cannot be loaded (its failure is told to the module
// failure listener, so the command fails naming it). Asked for before anything else is held.
nw::Crypto* cryptoModule() {
  try {
    return &nw::crypto();
  } catch (const nw::ModuleLoadError&) {
    return nullptr;
  }
}

// Reads the user's key, making it first when there is none (under a lock, so two processes
// starting at once agree on one key).
std::optional<std::string> userKey(nw::Crypto& crypto) {
  const fs::path folder = nw::specialFolder(nw::SpecialFolder::UserSettings);
  const fs::path file = folder / ".dataprotect.key";
  std::string key;
  // The usual case needs no lock: a key of the right size is returned at once, and one of another
  // size is refused without being touched.
  if (nw::readFile(file, key)) {
    if (key.size() == kKeyBytes) return key;
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
  }
  // The lock is taken on the folder because the key file may not exist yet. Closing the descriptor
  // further down releases it.
  const int lockFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lockFd < 0) return std::nullopt;
  ::flock(lockFd, LOCK_EX);
  std::optional<std::string> result;
  // Read again under the lock: another process may have made the key since the first read, and a
  // second key would make blobs sealed under the first one unreadable.
  if (nw::readFile(file, key)) {
    if (key.size() == kKeyBytes) result = key;
  } else if (!fs::exists(file, ec)) {
    key.assign(kKeyBytes, '\0');
    if (crypto.randomBytes(bytes(key.data()), kKeyBytes)) {
      nw::AtomicFile out(file, 0600);
      // The key counts only once it is committed to disk; otherwise a secret could be sealed under
      // a key that no later run can find.
      if (out.open() && out.write(key) && out.commit()) result = key;
    }
  }
  ::close(lockFd);
  return result;
}

// Authenticated but not stored as a whole: the magic with its version byte, then the caller's
// entropy. Null entropy and entropy of zero bytes give the same result, so a blob sealed with one
// opens with the other.
std::string associatedData(const DATA_BLOB* entropy) {
  std::string aad(kMagic);
  if (entropy && entropy->pbData) aad.append(reinterpret_cast<const char*>(entropy->pbData), entropy->cbData);
  return aad;
}

bool output(const std::string& bytes, DATA_BLOB* out) {
  // At least one byte is asked for, since malloc(0) may return null and an empty result would then
  // look like a lack of memory.
  out->pbData = static_cast<BYTE*>(std::malloc(bytes.empty() ? 1 : bytes.size()));
  if (!out->pbData) return false;
  std::memcpy(out->pbData, bytes.data(), bytes.size());
  out->cbData = static_cast<DWORD>(bytes.size());
  return true;
}

}  // namespace

BOOL CryptProtectData(DATA_BLOB* dataIn, LPCWSTR description, DATA_BLOB* entropy, LPVOID, LPVOID, DWORD flags,
                      DATA_BLOB* dataOut) {
  if (!dataIn || !dataOut || (dataIn->cbData && !dataIn->pbData)) return fail(ERROR_INVALID_PARAMETER);
  if (flags & CRYPTPROTECT_LOCAL_MACHINE) return fail(ERROR_NOT_SUPPORTED);
  nw::Crypto* const crypto = cryptoModule();
  if (!crypto) return fail(ERROR_INVALID_DATA);
  const auto key = userKey(*crypto);
  if (!key) return fail(ERROR_INVALID_DATA);

  const std::string text = description ? nw::toUtf8(description) : std::string();
  std::string plain;
  // The byte count goes first, lowest byte first, so that opening can tell description from data:
  // "ab" gives 02 00 00 00 61 62 and then the data. A null description is stored as count 0.
  for (int i = 0; i < 4; ++i) plain += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
  plain += text;
  plain.append(reinterpret_cast<const char*>(dataIn->pbData), dataIn->cbData);

  // A fresh nonce for each blob: using one twice under the same key breaks GCM's secrecy and its
  // tag. It is no secret and travels in the blob.
  unsigned char nonce[kNonceBytes];
  if (!crypto->randomBytes(nonce, kNonceBytes)) {
    explicit_bzero(plain.data(), plain.size());
    return fail(ERROR_INVALID_DATA);
  }
  const std::string aad = associatedData(entropy);
  std::string sealed(plain.size(), '\0');
  unsigned char tag[kTagBytes];
  const bool ok = crypto->sealGcm(bytes(key->data()), nonce, bytes(aad.data()), aad.size(), bytes(plain.data()),
                                  plain.size(), bytes(sealed.data()), tag);
  // Wiped before the result is looked at, so the plaintext is cleared on success and failure
  // alike.
  explicit_bzero(plain.data(), plain.size());
  if (!ok) return fail(ERROR_INVALID_DATA);
  std::string blob(kMagic);
  blob.append(reinterpret_cast<const char*>(nonce), kNonceBytes);
  blob += sealed;
  blob.append(reinterpret_cast<const char*>(tag), kTagBytes);
  if (!output(blob, dataOut)) return fail(ERROR_NOT_ENOUGH_MEMORY);
  return TRUE;
}

BOOL CryptUnprotectData(DATA_BLOB* dataIn, LPWSTR* description, DATA_BLOB* entropy, LPVOID, LPVOID, DWORD,
                        DATA_BLOB* dataOut) {
  if (!dataIn || !dataOut || (dataIn->cbData && !dataIn->pbData)) return fail(ERROR_INVALID_PARAMETER);
  const std::string_view blob(reinterpret_cast<const char*>(dataIn->pbData), dataIn->cbData);
  // The smallest blob is 5 + 12 + 4 + 16 = 37 bytes, an empty description and no data. This check
  // keeps the slices below in range and makes the plaintext at least 4 bytes long, so plain.size()
  // - 4 cannot wrap.
  if (blob.size() < kMagic.size() + kNonceBytes + 4 + kTagBytes || blob.substr(0, kMagic.size()) != kMagic)
    return fail(ERROR_INVALID_DATA);
  nw::Crypto* const crypto = cryptoModule();
  if (!crypto) return fail(ERROR_INVALID_DATA);
  const auto key = userKey(*crypto);
  if (!key) return fail(ERROR_INVALID_DATA);
  const auto* nonce = reinterpret_cast<const unsigned char*>(blob.data() + kMagic.size());
  // The ciphertext is what lies between nonce and tag: for a 37-byte blob, 37 - 5 - 12 - 16 = 4
  // bytes, just the count.
  const std::string_view sealed = blob.substr(kMagic.size() + kNonceBytes, blob.size() - kMagic.size() - kNonceBytes - kTagBytes);
  const std::string_view tag = blob.substr(blob.size() - kTagBytes);
  const std::string aad = associatedData(entropy);
  std::string plain(sealed.size(), '\0');
  const bool ok = crypto->openGcm(bytes(key->data()), nonce, bytes(aad.data()), aad.size(), bytes(sealed.data()),
                                  sealed.size(), bytes(tag.data()), bytes(plain.data()));
  std::size_t textBytes = 0;
  // The count is read only after the tag has matched; before that the bytes mean nothing.
  if (ok)
    for (int i = 0; i < 4; ++i) textBytes |= static_cast<std::size_t>(static_cast<unsigned char>(plain[i])) << (8 * i);
  // A count larger than what follows it would put the substr calls below out of range.
  if (!ok || textBytes > plain.size() - 4) {
    explicit_bzero(plain.data(), plain.size());
    return fail(ERROR_INVALID_DATA);
  }
  if (!output(plain.substr(4 + textBytes), dataOut)) return fail(ERROR_NOT_ENOUGH_MEMORY);
  if (description) {
    // The description was sealed as UTF-8, which fromAnsi decodes as such. The copy below takes
    // one character more than the text for its terminator.
    const std::wstring text = nw::fromAnsi(std::string_view(plain).substr(4, textBytes));
    *description = static_cast<LPWSTR>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
    if (*description) std::wmemcpy(*description, text.c_str(), text.size() + 1);
  }
  explicit_bzero(plain.data(), plain.size());
  return TRUE;
}

// Pairs with the malloc calls above, so it must not be given memory from new.
HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

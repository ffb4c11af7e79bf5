#include "platform/win/dataprotect.h"

#include <fcntl.h>
#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/shellfolders.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMagic = "NWDP\x01";
constexpr std::size_t kKeyBytes = 32, kNonceBytes = 12, kTagBytes = 16;

BOOL fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// Fills the buffer from the system's random source.
bool randomBytes(void* buffer, std::size_t size) {
  auto* at = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    const ssize_t got = ::getrandom(at, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// AES-256-GCM keyed with the user's key, at the nonce, over the associated data.
struct Sealer {
  gcm_aes256_ctx ctx;
  Sealer(const std::string& key, const unsigned char* nonce, const std::string& aad) {
    gcm_aes256_set_key(&ctx, reinterpret_cast<const std::uint8_t*>(key.data()));
    gcm_aes256_set_iv(&ctx, kNonceBytes, nonce);
    gcm_aes256_update(&ctx, aad.size(), reinterpret_cast<const std::uint8_t*>(aad.data()));
  }
  ~Sealer() { explicit_bzero(&ctx, sizeof ctx); }
};

// Reads the user's key, making it first when there is none (under a lock, so two processes
// starting at once agree on one key).
std::optional<std::string> userKey() {
  const fs::path folder = nw::specialFolder(nw::SpecialFolder::UserSettings);
  const fs::path file = folder / ".dataprotect.key";
  std::string key;
  if (nw::readFile(file, key)) {
    if (key.size() == kKeyBytes) return key;
    return std::nullopt;
  }
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
  }
  const int lockFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lockFd < 0) return std::nullopt;
  ::flock(lockFd, LOCK_EX);
  std::optional<std::string> result;
  if (nw::readFile(file, key)) {
    if (key.size() == kKeyBytes) result = key;
  } else if (!fs::exists(file, ec)) {
    key.assign(kKeyBytes, '\0');
    if (randomBytes(key.data(), kKeyBytes)) {
      nw::AtomicFile out(file, 0600);
      if (out.open() && out.write(key) && out.commit()) result = key;
    }
  }
  ::close(lockFd);
  return result;
}

std::string associatedData(const DATA_BLOB* entropy) {
  std::string aad(kMagic);
  if (entropy && entropy->pbData) aad.append(reinterpret_cast<const char*>(entropy->pbData), entropy->cbData);
  return aad;
}

bool output(const std::string& bytes, DATA_BLOB* out) {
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
  const auto key = userKey();
  if (!key) return fail(ERROR_INVALID_DATA);

  const std::string text = description ? nw::toUtf8(description) : std::string();
  std::string plain;
  for (int i = 0; i < 4; ++i) plain += static_cast<char>((text.size() >> (8 * i)) & 0xFF);
  plain += text;
  plain.append(reinterpret_cast<const char*>(dataIn->pbData), dataIn->cbData);

  unsigned char nonce[kNonceBytes];
  if (!randomBytes(nonce, kNonceBytes)) {
    explicit_bzero(plain.data(), plain.size());
    return fail(ERROR_INVALID_DATA);
  }
  std::string sealed(plain.size(), '\0');
  unsigned char tag[kTagBytes];
  {
    Sealer sealer(*key, nonce, associatedData(entropy));
    gcm_aes256_encrypt(&sealer.ctx, plain.size(), reinterpret_cast<std::uint8_t*>(sealed.data()),
                       reinterpret_cast<const std::uint8_t*>(plain.data()));
    gcm_aes256_digest(&sealer.ctx, kTagBytes, tag);
  }
  explicit_bzero(plain.data(), plain.size());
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
  if (blob.size() < kMagic.size() + kNonceBytes + 4 + kTagBytes || blob.substr(0, kMagic.size()) != kMagic)
    return fail(ERROR_INVALID_DATA);
  const auto key = userKey();
  if (!key) return fail(ERROR_INVALID_DATA);
  const auto* nonce = reinterpret_cast<const unsigned char*>(blob.data() + kMagic.size());
  const std::string_view sealed = blob.substr(kMagic.size() + kNonceBytes, blob.size() - kMagic.size() - kNonceBytes - kTagBytes);
  const std::string_view tag = blob.substr(blob.size() - kTagBytes);
  std::string plain(sealed.size(), '\0');
  unsigned char computed[kTagBytes];
  {
    Sealer sealer(*key, nonce, associatedData(entropy));
    gcm_aes256_decrypt(&sealer.ctx, sealed.size(), reinterpret_cast<std::uint8_t*>(plain.data()),
                       reinterpret_cast<const std::uint8_t*>(sealed.data()));
    gcm_aes256_digest(&sealer.ctx, kTagBytes, computed);
  }
  const bool ok = memeql_sec(computed, tag.data(), kTagBytes) != 0;
  std::size_t textBytes = 0;
  if (ok)
    for (int i = 0; i < 4; ++i) textBytes |= static_cast<std::size_t>(static_cast<unsigned char>(plain[i])) << (8 * i);
  if (!ok || textBytes > plain.size() - 4) {
    explicit_bzero(plain.data(), plain.size());
    return fail(ERROR_INVALID_DATA);
  }
  if (!output(plain.substr(4 + textBytes), dataOut)) return fail(ERROR_NOT_ENOUGH_MEMORY);
  if (description) {
    const std::wstring text = nw::fromAnsi(std::string_view(plain).substr(4, textBytes));
    *description = static_cast<LPWSTR>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
    if (*description) std::wmemcpy(*description, text.c_str(), text.size() + 1);
  }
  explicit_bzero(plain.data(), plain.size());
  return TRUE;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

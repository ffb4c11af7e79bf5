#include "platform/win/dataprotect.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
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
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(kKeyBytes)) == 1) {
      nw::AtomicFile out(file, 0600);
      if (out.open() && out.write(key) && out.commit()) result = key;
    }
  }
  ::close(lockFd);
  return result;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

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
  if (RAND_bytes(nonce, kNonceBytes) != 1) return fail(ERROR_INVALID_DATA);
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  const std::string aad = associatedData(entropy);
  std::string sealed(plain.size(), '\0');
  int n = 0, tail = 0;
  unsigned char tag[kTagBytes];
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                reinterpret_cast<const unsigned char*>(key->data()), nonce) == 1 &&
      EVP_EncryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(sealed.data()), &n,
                        reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(sealed.data()) + n, &tail) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag) == 1;
  OPENSSL_cleanse(plain.data(), plain.size());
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
  if (blob.size() < kMagic.size() + kNonceBytes + 4 + kTagBytes || blob.substr(0, kMagic.size()) != kMagic)
    return fail(ERROR_INVALID_DATA);
  const auto key = userKey();
  if (!key) return fail(ERROR_INVALID_DATA);
  const auto* nonce = reinterpret_cast<const unsigned char*>(blob.data() + kMagic.size());
  const std::string_view sealed = blob.substr(kMagic.size() + kNonceBytes, blob.size() - kMagic.size() - kNonceBytes - kTagBytes);
  std::string tag(blob.substr(blob.size() - kTagBytes));
  const std::string aad = associatedData(entropy);
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  std::string plain(sealed.size(), '\0');
  int n = 0, tail = 0;
  const bool ok =
      ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                                reinterpret_cast<const unsigned char*>(key->data()), nonce) == 1 &&
      EVP_DecryptUpdate(ctx.get(), nullptr, &n, reinterpret_cast<const unsigned char*>(aad.data()),
                        static_cast<int>(aad.size())) == 1 &&
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &n,
                        reinterpret_cast<const unsigned char*>(sealed.data()), static_cast<int>(sealed.size())) == 1 &&
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + n, &tail) == 1;
  std::size_t textBytes = 0;
  if (ok)
    for (int i = 0; i < 4; ++i) textBytes |= static_cast<std::size_t>(static_cast<unsigned char>(plain[i])) << (8 * i);
  if (!ok || textBytes > plain.size() - 4) {
    OPENSSL_cleanse(plain.data(), plain.size());
    return fail(ERROR_INVALID_DATA);
  }
  if (!output(plain.substr(4 + textBytes), dataOut)) return fail(ERROR_NOT_ENOUGH_MEMORY);
  if (description) {
    const std::wstring text = nw::fromAnsi(std::string_view(plain).substr(4, textBytes));
    *description = static_cast<LPWSTR>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
    if (*description) std::wmemcpy(*description, text.c_str(), text.size() + 1);
  }
  OPENSSL_cleanse(plain.data(), plain.size());
  return TRUE;
}

HLOCAL LocalFree(HLOCAL memory) {
  std::free(memory);
  return nullptr;
}

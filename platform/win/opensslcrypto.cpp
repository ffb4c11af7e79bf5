// The crypto module's entry: AES, Ed25519 and PBKDF2 from OpenSSL's libcrypto (cryptomodule.h).
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <memory>

#include "platform/win/cryptomodule.h"

namespace nw {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Gives an empty pointer when OpenSSL cannot make a context, so callers test it before use.
CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free); }

// Runs AES on single 16-byte blocks. The key and the direction are already set in the context that
// aesBlocks hands over, and the context is reused from call to call.
class OpenSslAesBlocks final : public AesBlocks {
 public:
  explicit OpenSslAesBlocks(CipherContext context) : context_(std::move(context)) {}
  bool run(const std::uint8_t* input, std::uint8_t* output) override {
    int written = 0;
    // Padding must be off in the context: with it on, decryption holds back the last block, so the
    // first call would write 0 bytes and count as failed.
    return EVP_CipherUpdate(context_.get(), output, &written, input, kBlock) == 1 && written == kBlock;
  }

 private:
  static constexpr int kBlock = 16;
  CipherContext context_;
};

// Holds no state of its own; sealing, opening and verifying each make a fresh context, so nothing
// carries over between calls.
class OpenSslCrypto final : public Crypto {
 public:
  bool randomBytes(std::uint8_t* buffer, std::size_t size) override {
    return RAND_bytes(buffer, static_cast<int>(size)) == 1;
  }

  // The order is fixed by GCM: key and nonce, then the additional data (a null output marks it as
  // such), then the text, and the tag after the final step. The key is 32 bytes and the nonce 12,
  // OpenSSL's default length for GCM. The sealed text is as long as the plain one, with the tag
  // apart. A nonce must not be used twice with the same key.
  bool sealGcm(const std::uint8_t* key, const std::uint8_t* nonce, const std::uint8_t* aad, std::size_t aadSize,
               const std::uint8_t* plain, std::size_t size, std::uint8_t* sealed, std::uint8_t* tag) override {
    CipherContext ctx = newContext();
    int n = 0, tail = 0;
    return ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
           EVP_EncryptUpdate(ctx.get(), nullptr, &n, aad, static_cast<int>(aadSize)) == 1 &&
           EVP_EncryptUpdate(ctx.get(), sealed, &n, plain, static_cast<int>(size)) == 1 &&
           EVP_EncryptFinal_ex(ctx.get(), sealed + n, &tail) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagBytes, tag) == 1;
  }

  // The tag is compared in the final step, so it has to be set before that. The plain buffer is
  // already written by then: after a false result its contents are unauthenticated and must not be
  // used.
  bool openGcm(const std::uint8_t* key, const std::uint8_t* nonce, const std::uint8_t* aad, std::size_t aadSize,
               const std::uint8_t* sealed, std::size_t size, const std::uint8_t* tag, std::uint8_t* plain) override {
    CipherContext ctx = newContext();
    unsigned char expected[kGcmTagBytes];
    // The control call takes a non-const pointer, so the caller's const tag is copied first.
    std::copy(tag, tag + kGcmTagBytes, expected);
    int n = 0, tail = 0;
    return ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key, nonce) == 1 &&
           EVP_DecryptUpdate(ctx.get(), nullptr, &n, aad, static_cast<int>(aadSize)) == 1 &&
           EVP_DecryptUpdate(ctx.get(), plain, &n, sealed, static_cast<int>(size)) == 1 &&
           EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagBytes, expected) == 1 &&
           EVP_DecryptFinal_ex(ctx.get(), plain + n, &tail) == 1;
  }

  std::unique_ptr<AesBlocks> aesBlocks(const std::uint8_t* key, std::size_t keyBytes, bool encrypt) override {
    // The key length picks the cipher: 16 bytes give AES-128, 24 AES-192 and 32 AES-256. Any other
    // length, 20 for example, gives a null result.
    const EVP_CIPHER* cipher = keyBytes == 16   ? EVP_aes_128_ecb()
                               : keyBytes == 24 ? EVP_aes_192_ecb()
                               : keyBytes == 32 ? EVP_aes_256_ecb()
                                                : nullptr;
    CipherContext ctx = newContext();
    if (cipher == nullptr || !ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key, nullptr, encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
      return nullptr;
    }
    return std::make_unique<OpenSslAesBlocks>(std::move(ctx));
  }

  Signature verifyEd25519(const std::uint8_t* publicKey, const std::uint8_t* signature, const std::uint8_t* message,
                          std::size_t size) override {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey, kEd25519KeyBytes), EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    // Failing to set up the key or context is reported apart from a bad signature. No digest is
    // named because Ed25519 does its own hashing.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
      return Signature::kCannotCheck;
    }
    // Ed25519 needs the whole message in one call. Any result but 1, errors included, counts as
    // not genuine.
    return EVP_DigestVerify(context.get(), signature, kEd25519SignatureBytes, message, size) == 1
               ? Signature::kGenuine
               : Signature::kNotGenuine;
  }
};

}  // namespace
}  // namespace nw

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up by
// name at run time. The object is static, so callers must not delete it.
extern "C" __attribute__((visibility("default"))) nw::Crypto* nwCrypto() {
  static nw::OpenSslCrypto crypto;
  return &crypto;
}

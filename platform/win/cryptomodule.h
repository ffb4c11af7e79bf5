// The crypto module (libnwcrypto.so): OpenSSL's AES and Ed25519 for the protected-data store,
// the text cipher and the build signature check, loaded the first time one of them is used (see
// ondemandmodule.h), so a run that seals, enciphers and checks nothing never loads libcrypto.
//
// The module offers only the operations those callers need; blob layouts, modes and messages
// stay with the callers. crypto() throws nw::ModuleLoadError, naming the module and the cause,
// when it cannot be loaded. Safe to use from any thread; an AesBlocks object is used by one
// thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace nw {

// One AES key set up for one direction, ciphering single 16-byte blocks (ECB, no padding).
class AesBlocks {
 public:
  virtual ~AesBlocks() = default;
  // Ciphers one block; false when the cipher fails.
  virtual bool run(const std::uint8_t* input, std::uint8_t* output) = 0;
};

class Crypto {
 public:
  static constexpr std::size_t kGcmKeyBytes = 32, kGcmNonceBytes = 12, kGcmTagBytes = 16;
  static constexpr std::size_t kEd25519KeyBytes = 32, kEd25519SignatureBytes = 64;
  enum class Signature { kGenuine, kNotGenuine, kCannotCheck };

  // Fills the buffer from a cryptographically secure source; false when it cannot.
  virtual bool randomBytes(std::uint8_t* buffer, std::size_t size) = 0;
  // AES-256-GCM: seals `size` bytes of `plain` into `sealed` (as many bytes) and the tag;
  // false when the cipher fails.
  virtual bool sealGcm(const std::uint8_t* key, const std::uint8_t* nonce, const std::uint8_t* aad,
                       std::size_t aadSize, const std::uint8_t* plain, std::size_t size, std::uint8_t* sealed,
                       std::uint8_t* tag) = 0;
  // Opens what sealGcm made; false when the tag does not match (then `plain` is to be discarded).
  virtual bool openGcm(const std::uint8_t* key, const std::uint8_t* nonce, const std::uint8_t* aad,
                       std::size_t aadSize, const std::uint8_t* sealed, std::size_t size, const std::uint8_t* tag,
                       std::uint8_t* plain) = 0;
  // An AES key of 16, 24 or 32 bytes set up to encrypt or decrypt; null when it cannot be set up.
  virtual std::unique_ptr<AesBlocks> aesBlocks(const std::uint8_t* key, std::size_t keyBytes, bool encrypt) = 0;
  // Whether `signature` is the Ed25519 signature of the message under the public key;
  // kCannotCheck when the key is not one (such as 32 bytes that are not a point of the curve).
  virtual Signature verifyEd25519(const std::uint8_t* publicKey, const std::uint8_t* signature,
                                  const std::uint8_t* message, std::size_t size) = 0;

 protected:
  ~Crypto() = default;
};

Crypto& crypto();

}  // namespace nw

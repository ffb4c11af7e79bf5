// The login's PBKDF2-HMAC-SHA-256 gives the keys of the published vectors and the same keys as
// Nettle's own PBKDF2, which hashed the passwords stored before.
#include <gtest/gtest.h>
#include <nettle/pbkdf2.h>

#include <cstdint>
#include <string>
#include <vector>

#include "autocad/main/passwordhash.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string hex(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const auto byte : bytes) text += {digits[byte >> 4], digits[byte & 15]};
  return text;
}

Bytes loginKey(const Bytes& password, const Bytes& salt, unsigned iterations) {
  Bytes key(nw::plugin::kPasswordHashBytes);
  nw::plugin::Pbkdf2HmacSha256(password.data(), password.size(), salt.data(), salt.size(), iterations, key.data());
  return key;
}

Bytes nettleKey(const Bytes& password, const Bytes& salt, unsigned iterations) {
  Bytes key(nw::plugin::kPasswordHashBytes);
  pbkdf2_hmac_sha256(password.size(), password.data(), iterations, salt.size(), salt.data(), key.size(), key.data());
  return key;
}

TEST(Pbkdf2, PublishedVectorsGiveTheirKeys) {
  struct Vector {
    const char* password;
    const char* salt;
    unsigned iterations;
    const char* key;  // the first 32 bytes
  };
  const Vector vectors[] = {
      // RFC 7914, section 11
      {"passwd", "salt", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
      {"Password", "NaCl", 80000, "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"},
      // The RFC 6070 cases run with SHA-256
      {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"},
  };
  for (const auto& vector : vectors)
    EXPECT_EQ(hex(loginKey(bytesOf(vector.password), bytesOf(vector.salt), vector.iterations)), vector.key)
        << vector.password << " / " << vector.salt << " / " << vector.iterations;
}

// Password lengths around the HMAC block (64 bytes: longer keys are hashed first), empty ones,
// bytes of every value; salts empty, of a stored hash's length and longer than a block; the
// first rounds, where the first block gives way to the fixed one, and the login's count.
TEST(Pbkdf2, KeysMatchNettlesOverPasswordsSaltsAndRounds) {
  Bytes everyByte(256);
  for (std::size_t i = 0; i < everyByte.size(); ++i) everyByte[i] = static_cast<std::uint8_t>(i);
  const std::vector<Bytes> passwords = {
      {}, bytesOf("p"), bytesOf("pa$$w\xc3\xb6rd"), Bytes(63, 'a'), Bytes(64, 'a'), Bytes(65, 'a'), everyByte};
  const std::vector<Bytes> salts = {{}, bytesOf("ea3bffbac145d05baa7c7c448823765c"), Bytes(200, 0xa5)};
  for (const auto& password : passwords)
    for (const auto& salt : salts)
      for (const unsigned iterations : {1U, 2U, 3U, 4096U})
        EXPECT_EQ(hex(loginKey(password, salt, iterations)), hex(nettleKey(password, salt, iterations)))
            << "password of " << password.size() << " bytes, salt of " << salt.size() << ", " << iterations
            << " rounds";
  for (const auto& password : {bytesOf("VbPZx0XaHd7bCk4cy95idUYi"), Bytes(65, 'a')}) {
    const Bytes salt = bytesOf("ea3bffbac145d05baa7c7c448823765c");
    EXPECT_EQ(hex(loginKey(password, salt, 200000)), hex(nettleKey(password, salt, 200000)))
        << "password of " << password.size() << " bytes";
  }
}

}  // namespace

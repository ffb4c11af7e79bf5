/*
 * Makes signed or unsigned builds for tests with OpenSSL's Ed25519 functions. The constructor
 * creates a new key pair, Sign uses its private half on one file at a time, and MakeBuild writes
 * the program files and has each signed after its bytes are on disk.
 */
#include "tests/support/buildsigning.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/testenv.h"

namespace nwtest {

namespace fs = std::filesystem;

BuildSigner::BuildSigner() {
  EVP_PKEY* made = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                      EVP_PKEY_CTX_free);
  EXPECT_EQ(EVP_PKEY_keygen_init(context.get()), 1);
  EXPECT_EQ(EVP_PKEY_keygen(context.get(), &made), 1);
  // From here the unique_ptr owns the key; until then it is a bare pointer.
  key.reset(made);
  unsigned char raw[32];
  size_t length = sizeof raw;
  EXPECT_EQ(EVP_PKEY_get_raw_public_key(key.get(), raw, &length), 1);
  static const wchar_t* digits = L"0123456789abcdef";
  for (unsigned char byte : raw) {
    // High half first: byte 0x3f adds "3" and then "f", so 32 bytes give 64 digits.
    publicHex += digits[byte >> 4];
    publicHex += digits[byte & 15];
  }
}

void BuildSigner::Sign(const fs::path& file) const {
  std::ifstream in(file, std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // Ed25519 takes no separate digest, hence the null, and signs the whole content in one call.
  ASSERT_EQ(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()), 1);
  unsigned char signature[64];
  size_t length = sizeof signature;
  ASSERT_EQ(EVP_DigestSign(context.get(), signature, &length, reinterpret_cast<const unsigned char*>(content.data()),
                           content.size()),
            1);
  std::ofstream(fs::path(file.string() + ".sig"), std::ios::binary)
      .write(reinterpret_cast<const char*>(signature), static_cast<std::streamsize>(length));
}

void MakeBuild(const fs::path& folder, const BuildSigner* signer) {
  fs::create_directories(folder);
  for (const char* name : {"normwright.so", "libkelnorlib.so"}) {
    // The content includes the file's name, so one file's signature does not fit the other.
    writeText(folder / name, std::string("program ") + name);
    if (signer != nullptr) signer->Sign(folder / name);
  }
}

}  // namespace nwtest

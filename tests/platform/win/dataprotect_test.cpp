/*
 * Seals short secrets with CryptProtectData and opens them again with CryptUnprotectData, checking
 * the round trip as well as the refusals. The helpers sealed and opened wrap the two calls, so the
 * tests deal in strings and the helpers free the output. The key is a file below XDG_CONFIG_HOME,
 * which is state of the whole process: two tests point the variable at a temporary folder to act
 * as another user, and set it back afterwards.
 */
#include "platform/win/dataprotect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// The blob borrows the string's buffer, so the string must outlive the call and keep its size
// meanwhile.
DATA_BLOB blobOf(std::string& bytes) { return DATA_BLOB{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())}; }

std::string sealed(const std::string& secret, std::string entropy = {}) {
  std::string in = secret;
  DATA_BLOB input = blobOf(in), extra = blobOf(entropy), out{};
  // Empty entropy goes in as a null pointer, not as a blob of length zero.
  EXPECT_TRUE(CryptProtectData(&input, L"Normwright auto login", entropy.empty() ? nullptr : &extra, nullptr, nullptr,
                               CRYPTPROTECT_UI_FORBIDDEN, &out));
  std::string result(reinterpret_cast<char*>(out.pbData), out.cbData);
  LocalFree(out.pbData);
  return result;
}

bool opened(std::string blob, std::string& secret, std::string entropy = {}) {
  DATA_BLOB input = blobOf(blob), extra = blobOf(entropy), out{};
  LPWSTR description = nullptr;
  if (!CryptUnprotectData(&input, &description, entropy.empty() ? nullptr : &extra, nullptr, nullptr, 0, &out)) return false;
  secret.assign(reinterpret_cast<char*>(out.pbData), out.cbData);
  EXPECT_EQ(std::wstring(description), L"Normwright auto login");
  // The call allocates both the bytes and the description, so each is released here once it has
  // been copied or compared.
  LocalFree(out.pbData);
  LocalFree(description);
  return true;
}

TEST(DataProtect, SealsWithAPrivateUserKeyAndOpensOnlyTheUntouchedBlob) {
  const std::string secret = "pa$$w\xc3\xb6rd";
  const std::string blob = sealed(secret);
  EXPECT_EQ(blob.find(secret), std::string::npos);
  EXPECT_NE(sealed(secret), blob);  // a fresh nonce each time
  std::string back;
  ASSERT_TRUE(opened(blob, back));
  EXPECT_EQ(back, secret);

  const fs::path keyFile = fs::path(std::getenv("XDG_CONFIG_HOME")) / "normwright/.dataprotect.key";
  struct stat st {};
  ASSERT_EQ(::stat(keyFile.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);

  // Each round flips one bit in a new copy of the good blob, from its first byte to its last, so a
  // refusal can only come from that bit.
  for (std::size_t at : {std::size_t{0}, std::size_t{7}, blob.size() / 2, blob.size() - 1}) {
    std::string damaged = blob;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
    EXPECT_FALSE(opened(damaged, back)) << at;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
  }
  EXPECT_FALSE(opened(blob.substr(0, 20), back));

  const std::string withEntropy = sealed(secret, "salt");
  EXPECT_FALSE(opened(withEntropy, back));
  EXPECT_FALSE(opened(withEntropy, back, "pepper"));
  ASSERT_TRUE(opened(withEntropy, back, "salt"));
  EXPECT_EQ(back, secret);
}

TEST(DataProtect, AnotherUsersKeyCannotOpenTheBlob) {
  const std::string blob = sealed("secret");
  nwtest::TempDir other;
  const std::string mine = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", other.path().c_str(), 1);
  std::string back;
  EXPECT_FALSE(opened(blob, back));
  // A damaged key file is an error, never replaced.
  nwtest::writeText(other / "normwright/.dataprotect.key", "short");
  std::string in = "x";
  DATA_BLOB input = blobOf(in), out{};
  EXPECT_FALSE(CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, 0, &out));
  EXPECT_EQ(nwtest::readText(other / "normwright/.dataprotect.key"), "short");
  setenv("XDG_CONFIG_HOME", mine.c_str(), 1);
  ASSERT_TRUE(opened(blob, back));
  // The user's own key is back and has just opened the blob, so this refusal comes from the flag
  // and not from the key.
  EXPECT_FALSE(CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_LOCAL_MACHINE, &out));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
}

// A blob sealed by an earlier build (the user's remembered passwords) still opens: the format,
// AES-256-GCM with the magic and the entropy as associated data, stays as it was.
TEST(DataProtect, ABlobSealedByAnEarlierBuildOpens) {
  nwtest::TempDir user;
  const std::string mine = std::getenv("XDG_CONFIG_HOME");
  setenv("XDG_CONFIG_HOME", user.path().c_str(), 1);
  fs::create_directories(user / "normwright");
  // The fixed blob needs a known key, which is written to a temporary folder so that the key of
  // the other tests stays untouched.
  nwtest::writeText(user / "normwright/.dataprotect.key", "0123456789abcdef0123456789abcdef");
  const std::string hex =
      "4e574450019885af28d8806e45523eb88f53fa9ad09d3a6e87a17123847213e9e810925309691f36cb9a69df6169a6977cbc289dfb6479f7e0"
      "43f22d8a5c59e9382e5c";
  std::string blob;
  // Two hex digits make one byte, so the number of digits must be even.
  for (std::size_t i = 0; i < hex.size(); i += 2) blob += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  std::string back;
  EXPECT_TRUE(opened(blob, back, "salt"));
  EXPECT_EQ(back, "pa$$w\xc3\xb6rd");
  setenv("XDG_CONFIG_HOME", mine.c_str(), 1);
}

}  // namespace

// Builds of the plug-in for the build check's tests: a publisher's Ed25519 key pair made here,
// its public key as the setting writes it (64 hex digits), and a build folder holding the two
// program files, each signed beside it ("<file>.sig") or left unsigned.
#pragma once

#include <openssl/evp.h>

#include <filesystem>
#include <memory>
#include <string>

namespace nwtest {

struct BuildSigner {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  std::wstring publicHex;

  BuildSigner();
  // Writes the signature of the file's bytes into "<file>.sig".
  void Sign(const std::filesystem::path& file) const;
};

// Makes `folder` with normwright.so and libkelnorlib.so, signed by `signer` unless it is null.
void MakeBuild(const std::filesystem::path& folder, const BuildSigner* signer);

}  // namespace nwtest

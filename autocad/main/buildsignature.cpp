#include "autocad/main/buildsignature.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/win/cryptomodule.h"
#include "platform/win/pathresolve.h"

namespace nw::plugin {

namespace {

constexpr std::size_t kKeyBytes = nw::Crypto::kEd25519KeyBytes;
constexpr std::size_t kSignatureBytes = nw::Crypto::kEd25519SignatureBytes;

std::optional<std::vector<unsigned char>> FromHex(const std::wstring& text) {
  if (text.size() % 2 != 0) return std::nullopt;
  const auto digit = [](wchar_t c) -> int {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
  };
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return bytes;
}

std::optional<std::vector<unsigned char>> ReadAll(const std::wstring& path) {
  std::ifstream in(nw::pathFromWide(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

bool VerifyFileSignature(const std::wstring& file, const std::wstring& publicKeyHex, std::wstring& reason) {
  const auto key = FromHex(publicKeyHex);
  if (!key || key->size() != kKeyBytes) {
    reason = L"no valid publisher key is set (_NORMWRIGHT_BUILD_PUBLICKEY)";
    return false;
  }
  const auto signature = ReadAll(file + L".sig");
  if (!signature || signature->size() != kSignatureBytes) {
    reason = L"it has no signature";
    return false;
  }
  const auto content = ReadAll(file);
  if (!content) {
    reason = L"it cannot be read";
    return false;
  }
  switch (nw::crypto().verifyEd25519(key->data(), signature->data(), content->data(), content->size())) {
    case nw::Crypto::Signature::kGenuine: return true;
    case nw::Crypto::Signature::kCannotCheck: reason = L"the signature check could not be set up"; return false;
    case nw::Crypto::Signature::kNotGenuine: break;
  }
  reason = L"its signature is not the publisher's";
  return false;
}

}  // namespace nw::plugin

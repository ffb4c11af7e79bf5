#include "autocad/common/textcipher.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/win/codepage.h"
#include "platform/win/cryptomodule.h"

namespace {

constexpr std::size_t kMaxPlainBytes = 99;     // text form: at most 7 blocks
constexpr std::size_t kMaxCipherBytes = 288;   // text form: at most 18 blocks
constexpr std::size_t kKeyUnits = 32;
constexpr std::size_t kMaxHexTextBytes = 1000;

int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

std::wstring trimBlanks(const std::wstring& text) {
  const auto first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// The 32 key bytes of a key text: its first 32 UTF-16 units in UTF-8, cut to 32 bytes
// (zero-filled when shorter).
std::vector<std::uint8_t> keyBytes(const std::wstring& keyText) {
  auto units = nw::toUtf16(keyText);
  if (units.size() > kKeyUnits) units.resize(kKeyUnits);
  const auto utf8 = nw::toUtf8(nw::fromUtf16(units));
  std::vector<std::uint8_t> key(32, 0);
  std::copy_n(utf8.begin(), std::min(utf8.size(), key.size()), key.begin());
  return key;
}

}  // namespace

struct TextCipher::Engine {
  std::unique_ptr<nw::AesBlocks> blocks;
};

TextCipher::TextCipher() = default;
TextCipher::~TextCipher() = default;
TextCipher::TextCipher(TextCipher&&) noexcept = default;
TextCipher& TextCipher::operator=(TextCipher&&) noexcept = default;

int TextCipher::InitCipher(int mode, int direction, const std::uint8_t* key, int keySizeCode,
                           const std::uint8_t* iv) {
  state_ = 1;
  if (mode < kEcb || mode > kCfb1) return kBadMode;
  if (direction < kEncrypt || direction > kDecrypt) return kBadDirection;
  if (iv) {
    std::memcpy(iv_, iv, kBlockBytes);
  } else {
    std::memset(iv_, 0, kBlockBytes);
  }
  std::size_t keyBytes = 0;
  switch (keySizeCode) {
    case 0: keyBytes = 16; break;
    case 1: keyBytes = 24; break;
    case 2: keyBytes = 32; break;
    default: return kBadKeySize;
  }
  if (!key) return kNoKey;
  auto engine = std::make_unique<Engine>();
  const bool forward = direction == kEncrypt || mode == kCfb1;
  engine->blocks = nw::crypto().aesBlocks(key, keyBytes, forward);
  if (!engine->blocks) throw std::runtime_error("AES key set-up failed");
  engine_ = std::move(engine);
  mode_ = mode;
  direction_ = direction;
  state_ = 0;
  return 0;
}

void TextCipher::runBlock(const std::uint8_t* input, std::uint8_t* output) const {
  std::uint8_t block[kBlockBytes];
  if (!engine_->blocks->run(input, block)) throw std::runtime_error("AES block operation failed");
  std::memcpy(output, block, kBlockBytes);
}

int TextCipher::EncryptBlock(const std::uint8_t* input, std::uint8_t* output) const {
  if (state_ != 0) return kNotReady;
  if (direction_ != kEncrypt && mode_ != kCfb1) return kWrongDirection;
  runBlock(input, output);
  return 128;
}

int TextCipher::DecryptBlock(const std::uint8_t* input, std::uint8_t* output) const {
  if (state_ != 0) return kNotReady;
  if (direction_ != kDecrypt || mode_ == kCfb1) return kWrongDirection;
  runBlock(input, output);
  return 128;
}

// The mode loop over whole blocks; the engine already holds the right cipher direction.
int TextCipher::cipherBlocks(bool encrypt, const std::uint8_t* input, std::size_t blocks,
                             std::uint8_t* output) const {
  std::uint8_t chain[kBlockBytes];
  std::memcpy(chain, iv_, kBlockBytes);
  for (std::size_t b = 0; b < blocks; ++b) {
    const std::uint8_t* in = input + b * kBlockBytes;
    std::uint8_t* out = output + b * kBlockBytes;
    std::uint8_t block[kBlockBytes];
    std::memcpy(block, in, kBlockBytes);
    switch (mode_) {
      case kEcb:
        runBlock(block, out);
        break;
      case kCbc:
        if (encrypt) {
          for (std::size_t i = 0; i < kBlockBytes; ++i) block[i] ^= chain[i];
          runBlock(block, out);
          std::memcpy(chain, out, kBlockBytes);
        } else {
          std::uint8_t plain[kBlockBytes];
          runBlock(block, plain);
          for (std::size_t i = 0; i < kBlockBytes; ++i) out[i] = plain[i] ^ chain[i];
          std::memcpy(chain, block, kBlockBytes);
        }
        break;
      case kCfb1:
        // The register runs on across blocks; the cipher-text bit is shifted in from the right.
        for (int k = 0; k < 128; ++k) {
          std::uint8_t keystream[kBlockBytes];
          runBlock(chain, keystream);
          const int inBit = (block[k >> 3] >> (7 - (k & 7))) & 1;
          const int outBit = inBit ^ (keystream[0] >> 7);
          const int cipherBit = encrypt ? outBit : inBit;
          for (std::size_t i = 0; i + 1 < kBlockBytes; ++i) {
            chain[i] = static_cast<std::uint8_t>((chain[i] << 1) | (chain[i + 1] >> 7));
          }
          chain[kBlockBytes - 1] = static_cast<std::uint8_t>((chain[kBlockBytes - 1] << 1) | cipherBit);
          const auto mask = static_cast<std::uint8_t>(0x80 >> (k & 7));
          out[k >> 3] = static_cast<std::uint8_t>(outBit ? (out[k >> 3] | mask) : (out[k >> 3] & ~mask));
        }
        break;
      default:
        return kBadMode;
    }
  }
  return static_cast<int>(blocks * 128);
}

int TextCipher::EncryptBlocks(const std::uint8_t* input, int lengthBits, std::uint8_t* output) const {
  if (state_ != 0) return kNotReady;
  if (direction_ != kEncrypt) return kWrongDirection;
  if (!input || lengthBits <= 0) return 0;
  return cipherBlocks(true, input, static_cast<std::size_t>(lengthBits) / 128, output);
}

int TextCipher::DecryptBlocks(const std::uint8_t* input, int lengthBits, std::uint8_t* output) const {
  if (state_ != 0) return kNotReady;
  if (direction_ != kDecrypt && mode_ != kCfb1) return kWrongDirection;
  if (!input || lengthBits <= 0) return 0;
  return cipherBlocks(false, input, static_cast<std::size_t>(lengthBits) / 128, output);
}

int TextCipher::EncryptPadded(const std::uint8_t* input, int length, std::uint8_t* output) const {
  if (state_ != 0 || direction_ != kEncrypt) return kNotReady;
  if (!input || length <= 0) return 0;
  if (mode_ != kEcb && mode_ != kCbc) return kBadMode;
  const auto size = static_cast<std::size_t>(length);
  const std::size_t fill = kBlockBytes - size % kBlockBytes;
  std::vector<std::uint8_t> padded(input, input + size);
  padded.insert(padded.end(), fill, static_cast<std::uint8_t>(fill));
  cipherBlocks(true, padded.data(), padded.size() / kBlockBytes, output);
  return static_cast<int>(padded.size());
}

int TextCipher::DecryptPadded(const std::uint8_t* input, int length, std::uint8_t* output) const {
  if (state_ != 0) return kNotReady;
  if (direction_ != kDecrypt) return kWrongDirection;
  if (!input || length <= 0) return 0;
  const auto size = static_cast<std::size_t>(length);
  if (size % kBlockBytes != 0) return kBadData;
  if (mode_ != kEcb && mode_ != kCbc) return kBadMode;
  std::vector<std::uint8_t> plain(size);
  cipherBlocks(false, input, size / kBlockBytes, plain.data());
  // A fill of 0 bytes cannot be told from data, so it is refused in ECB as in CBC.
  const std::size_t fill = plain.back();
  if (fill < 1 || fill > kBlockBytes) return kBadData;
  if (!std::all_of(plain.end() - static_cast<std::ptrdiff_t>(fill), plain.end(),
                   [fill](std::uint8_t b) { return b == fill; })) {
    return kBadData;
  }
  std::memcpy(output, plain.data(), size - fill);
  return static_cast<int>(size - fill);
}

int TextCipher::initForText(int direction, const std::wstring& keyText) {
  const auto key = keyBytes(keyText);
  return InitCipher(kCbc, direction, key.data(), 2, nullptr);
}

std::wstring TextCipher::EncryptToHexString(const std::wstring& plain, const std::wstring& keyText) {
  if (plain.empty()) return {};
  const auto utf8 = nw::toUtf8(plain);
  if (utf8.size() > kMaxPlainBytes) return {};
  if (initForText(kEncrypt, keyText) != 0) return {};
  std::vector<std::uint8_t> cipher(utf8.size() + kBlockBytes);
  const int n = EncryptPadded(reinterpret_cast<const std::uint8_t*>(utf8.data()),
                              static_cast<int>(utf8.size()), cipher.data());
  if (n <= 0) return {};
  return BytesToHex(cipher.data(), static_cast<std::size_t>(n));
}

std::wstring TextCipher::DecryptHexString(const std::wstring& hex, const std::wstring& keyText) {
  const auto digits = trimBlanks(hex);
  // A digit left over is a stored text cut or mistyped: decrypting the pairs before it would give a
  // wrong password as a right one.
  if (digits.empty() || digits.size() % 2 != 0) return {};
  std::vector<std::uint8_t> cipher;
  if (!HexToBytes(digits, cipher)) return {};
  if (cipher.size() % kBlockBytes != 0 || cipher.size() > kMaxCipherBytes) return {};
  if (initForText(kDecrypt, keyText) != 0) return {};
  std::vector<std::uint8_t> plain(cipher.size());
  const int n = DecryptPadded(cipher.data(), static_cast<int>(cipher.size()), plain.data());
  if (n < 0) return {};
  const auto text = nw::fromUtf8Strict(
      std::string_view(reinterpret_cast<const char*>(plain.data()), static_cast<std::size_t>(n)));
  return text ? *text : std::wstring();
}

bool TextCipher::IsEncryptedHexText(const std::wstring& text) {
  const auto digits = trimBlanks(text);
  return !digits.empty() && digits.size() % 16 == 0 &&
         std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return hexDigit(c) >= 0; });
}

bool TextCipher::HexToBytes(const std::wstring& hex, std::vector<std::uint8_t>& bytes) {
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int high = hexDigit(hex[i]);
    const int low = hexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return hex.size() % 2 == 0 || hexDigit(hex.back()) >= 0;
}

std::wstring TextCipher::BytesToHex(const std::uint8_t* bytes, std::size_t count) {
  static constexpr wchar_t kDigits[] = L"0123456789abcdef";
  std::wstring hex;
  hex.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    hex.push_back(kDigits[bytes[i] >> 4]);
    hex.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return hex;
}

std::wstring TextCipher::HexToText(const std::wstring& hex) {
  std::vector<std::uint8_t> bytes;
  if (!HexToBytes(hex, bytes)) return {};
  if (bytes.size() > kMaxHexTextBytes) bytes.resize(kMaxHexTextBytes);
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return nw::fromUtf16(units);
}

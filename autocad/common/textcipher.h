// TextCipher: AES (FIPS 197) with 128-bit blocks and 128-, 192- or 256-bit keys in ECB, CBC and
// 1-bit CFB modes, padded block operations, and the hexadecimal text form of cipher texts.
//
// The block cipher itself is OpenSSL's AES, from the crypto module (platform/win/cryptomodule.h,
// loaded on first use; InitCipher throws nw::ModuleLoadError when it cannot be); the modes, the
// fill rule (1 to 16 bytes each holding the fill length, as PKCS#7) and the result codes are
// this class's. The text operations encrypt
// the UTF-8 bytes of a text with AES-256-CBC under a zero IV and write lower-case hexadecimal;
// the key text is always the caller's (the object keeps no key of its own). Cipher texts made by
// the password tool are stored in data sources, so the text form must not change.
//
// Result codes of the cipher operations: 0 success, or the amount processed (bits for the block
// operations, bytes for the padded ones); negative codes below. A failing operation writes
// nothing. An object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TextCipher {
 public:
  enum Mode { kEcb = 0, kCbc = 1, kCfb1 = 2 };
  enum Direction { kEncrypt = 0, kDecrypt = 1 };
  enum Result {
    kBadMode = -1,
    kBadDirection = -2,
    kBadKeySize = -3,
    kNoKey = -4,
    kNotReady = -5,
    kWrongDirection = -6,
    kBadData = -7,
  };
  static constexpr std::size_t kBlockBytes = 16;

  TextCipher();  // not ready (state 1) until InitCipher succeeds
  ~TextCipher();
  TextCipher(const TextCipher&) = delete;
  TextCipher& operator=(const TextCipher&) = delete;
  TextCipher(TextCipher&&) noexcept;
  TextCipher& operator=(TextCipher&&) noexcept;

  // Installs mode, direction, IV (16 bytes; zeros when null) and key (keySizeCode 0, 1, 2 for
  // 16, 24, 32 bytes). 0, or kBadMode, kBadDirection, kBadKeySize, kNoKey (object not ready).
  // A CFB object always holds the forward cipher, since CFB uses it in both directions.
  int InitCipher(int mode, int direction, const std::uint8_t* key, int keySizeCode,
                 const std::uint8_t* iv);
  bool IsReady() const { return state_ == 0; }

  // One block through the forward or inverse cipher (no mode). REQUIRES: input and output
  // hold 16 bytes. 128, or kNotReady / kWrongDirection.
  int EncryptBlock(const std::uint8_t* input, std::uint8_t* output) const;
  int DecryptBlock(const std::uint8_t* input, std::uint8_t* output) const;

  // lengthBits / 128 whole blocks in the object's mode (a remainder is ignored); the number of
  // bits processed, 0 for no input, or kNotReady / kWrongDirection. Input and output may be the
  // same buffer. DecryptBlocks accepts either direction in CFB mode.
  int EncryptBlocks(const std::uint8_t* input, int lengthBits, std::uint8_t* output) const;
  int DecryptBlocks(const std::uint8_t* input, int lengthBits, std::uint8_t* output) const;

  // ECB or CBC with the fill: REQUIRES output room for 16 * (length / 16) + 16 bytes. The output
  // length, 0 for no input, kNotReady (also for a decryption key) or kBadMode.
  int EncryptPadded(const std::uint8_t* input, int length, std::uint8_t* output) const;
  // REQUIRES output room for `length` bytes. The plain length without the fill, 0 for no input,
  // kNotReady, kWrongDirection, kBadMode, or kBadData for a length that is not a multiple of 16
  // or a fill that is not 1 to 16 bytes of its own length.
  int DecryptPadded(const std::uint8_t* input, int length, std::uint8_t* output) const;

  // The UTF-8 bytes of `plain` (fewer than 100) encrypted with AES-256-CBC, zero IV, under the
  // first 32 bytes of the UTF-8 form of the key text's first 32 UTF-16 units, as lower-case
  // hexadecimal (32 to 224 digits). Empty for an empty or too long text. Re-initialises the
  // object.
  std::wstring EncryptToHexString(const std::wstring& plain, const std::wstring& keyText);
  // The reverse: blanks at both ends are ignored, digits in either case; empty for a text that
  // is not hexadecimal, an odd number of digits, not whole blocks, longer than 288 bytes, or does not decrypt to a
  // correctly filled UTF-8 text under this key.
  std::wstring DecryptHexString(const std::wstring& hex, const std::wstring& keyText);

  // True when the text, blanks at both ends removed, is a non-empty run of hexadecimal digits
  // whose length is a multiple of 16.
  static bool IsEncryptedHexText(const std::wstring& text);
  // One byte per pair of digits (either case), appended to `bytes`; false at the first
  // character that is not a digit (the bytes before it are kept). A trailing single digit is
  // ignored.
  static bool HexToBytes(const std::wstring& hex, std::vector<std::uint8_t>& bytes);
  // Two lower-case digits per byte.
  static std::wstring BytesToHex(const std::uint8_t* bytes, std::size_t count);
  // The digit pairs read as UTF-16LE text up to its first zero unit (at most 1000 bytes); empty
  // when a character is not a digit.
  static std::wstring HexToText(const std::wstring& hex);

 private:
  struct Engine;
  int state_ = 1;
  int mode_ = kEcb;
  int direction_ = kEncrypt;
  std::uint8_t iv_[kBlockBytes] = {};
  std::unique_ptr<Engine> engine_;

  void runBlock(const std::uint8_t* input, std::uint8_t* output) const;
  int cipherBlocks(bool encrypt, const std::uint8_t* input, std::size_t blocks,
                   std::uint8_t* output) const;
  int initForText(int direction, const std::wstring& keyText);
};

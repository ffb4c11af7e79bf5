/*
 * Checks AES against the FIPS 197 vectors and the installed openssl program, then the fill rules,
 * the hexadecimal helpers and the text form built on them. An object takes its mode, direction and
 * key from InitCipher, and the block and padded calls depend on that state. Block calls count in
 * bits and padded calls in bytes, with negative results for errors. The text calls get their key
 * text as an argument and work on an object that was not initialised before.
 */
#include "autocad/common/textcipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns a hexadecimal sample into bytes. A bad digit fails the test through EXPECT_TRUE, yet the
// bytes read up to there are still returned.
Bytes hexBytes(const std::wstring& hex) {
  Bytes bytes;
  EXPECT_TRUE(TextCipher::HexToBytes(hex, bytes)) << hex;
  return bytes;
}

std::wstring hexOf(const Bytes& bytes) { return TextCipher::BytesToHex(bytes.data(), bytes.size()); }

std::string narrow(const std::wstring& text) { return nw::toUtf8(text); }

// Runs `openssl enc` on the input and returns its output as hexadecimal.
std::wstring opensslEnc(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> all = {"enc"};
  all.insert(all.end(), args.begin(), args.end());
  // The raw input goes to the program as a string, and the output is read back by its size, so
  // zero bytes in it do no harm. The test needs openssl at this path.
  const auto run = nwtest::runProgram("/usr/bin/openssl", all, {}, input);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return TextCipher::BytesToHex(reinterpret_cast<const std::uint8_t*>(run.out.data()), run.out.size());
}

TEST(TextCipher, Fips197AppendixC) {
  const std::wstring plain = L"00112233445566778899aabbccddeeff";
  const std::wstring key = L"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
  struct Case {
    int sizeCode;
    std::size_t keyBytes;
    const wchar_t* cipher;
  };
  // The size codes 0, 1 and 2 stand for keys of 16, 24 and 32 bytes.
  const Case cases[] = {
      {0, 16, L"69c4e0d86a7b0430d8cdb78070b4c55a"},
      {1, 24, L"dda97ca4864cdfe06eaf70a0ec0d7191"},
      {2, 32, L"8ea2b7ca516745bfeafc49904b496089"},
  };
  for (const auto& c : cases) {
    // Two digits make a byte, so the 16 byte key is the first 32 digits of the longest one.
    const Bytes k = hexBytes(key.substr(0, c.keyBytes * 2));
    const Bytes p = hexBytes(plain);
    Bytes out(16);
    TextCipher enc;
    ASSERT_EQ(enc.InitCipher(TextCipher::kEcb, TextCipher::kEncrypt, k.data(), c.sizeCode, nullptr), 0);
    // The result is the number of bits handled, 128 for one block.
    EXPECT_EQ(enc.EncryptBlock(p.data(), out.data()), 128);
    EXPECT_EQ(hexOf(out), c.cipher);
    TextCipher dec;
    ASSERT_EQ(dec.InitCipher(TextCipher::kEcb, TextCipher::kDecrypt, k.data(), c.sizeCode, nullptr), 0);
    const Bytes ct = hexBytes(c.cipher);
    EXPECT_EQ(dec.DecryptBlock(ct.data(), out.data()), 128);
    EXPECT_EQ(hexOf(out), plain);
    // An object set up for decryption refuses to encrypt and reports the direction.
    EXPECT_EQ(dec.EncryptBlock(ct.data(), out.data()), TextCipher::kWrongDirection);
  }
}

TEST(TextCipher, InitAndStateCodes) {
  const Bytes key(32, 7);
  TextCipher cipher;
  Bytes out(16);
  const Bytes in(16, 1);
  EXPECT_EQ(cipher.EncryptBlocks(in.data(), 128, out.data()), TextCipher::kNotReady);
  // Each of these four calls has one wrong argument, so each error code is tied to its own cause.
  EXPECT_EQ(cipher.InitCipher(3, 0, key.data(), 0, nullptr), TextCipher::kBadMode);
  EXPECT_EQ(cipher.InitCipher(0, 2, key.data(), 0, nullptr), TextCipher::kBadDirection);
  EXPECT_EQ(cipher.InitCipher(0, 0, nullptr, 0, nullptr), TextCipher::kNoKey);
  EXPECT_EQ(cipher.InitCipher(0, 0, key.data(), 3, nullptr), TextCipher::kBadKeySize);
  // Failed calls leave the object unready, and the next block call still reports kNotReady.
  EXPECT_FALSE(cipher.IsReady());
  EXPECT_EQ(cipher.EncryptBlocks(in.data(), 128, out.data()), TextCipher::kNotReady);
  ASSERT_EQ(cipher.InitCipher(TextCipher::kCbc, TextCipher::kDecrypt, key.data(), 2, nullptr), 0);
  EXPECT_EQ(cipher.EncryptBlocks(in.data(), 128, out.data()), TextCipher::kWrongDirection);
  // With the wrong direction, EncryptPadded answers kNotReady where EncryptBlocks answers
  // kWrongDirection. Callers that tell the codes apart depend on this difference.
  EXPECT_EQ(cipher.EncryptPadded(in.data(), 16, out.data()), TextCipher::kNotReady);
}

// The modes agree with OpenSSL's own: ECB, CBC with an IV, and CFB-1 in both directions.
TEST(TextCipher, ModesMatchOpensslEnc) {
  const Bytes key = hexBytes(L"2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = hexBytes(L"000102030405060708090a0b0c0d0e0f");
  Bytes plain;
  // Gives 48 varied bytes, three whole blocks, so that chaining from block to block shows in the
  // result. The cast wraps the values: i = 7 gives 264, stored as 8.
  for (int i = 0; i < 48; ++i) plain.push_back(static_cast<std::uint8_t>(i * 37 + 5));
  const std::string plainText(plain.begin(), plain.end());
  // The fill is turned off because EncryptBlocks adds none; otherwise openssl would put out a
  // fourth block.
  const std::vector<std::string> keyArgs = {"-K", narrow(hexOf(key)), "-iv", narrow(hexOf(iv)), "-nopad"};
  struct Case {
    int mode;
    const char* name;
  };
  for (const Case c : {Case{TextCipher::kEcb, "-aes-128-ecb"}, Case{TextCipher::kCbc, "-aes-128-cbc"},
                       Case{TextCipher::kCfb1, "-aes-128-cfb1"}}) {
    std::vector<std::string> args = {c.name};
    args.insert(args.end(), keyArgs.begin(), keyArgs.end());
    // ECB has no initial vector. The list is the mode name, "-K", the key, "-iv", the vector and
    // "-nopad", so positions 3 and 4 are the vector option and its value.
    if (c.mode == TextCipher::kEcb) args.erase(args.begin() + 3, args.begin() + 5);
    const auto expected = opensslEnc(args, plainText);
    TextCipher enc;
    ASSERT_EQ(enc.InitCipher(c.mode, TextCipher::kEncrypt, key.data(), 0, iv.data()), 0);
    Bytes out(plain.size());
    // Asks for 389 bits; the 5 bits past the last whole block are ignored and 384 are reported.
    EXPECT_EQ(enc.EncryptBlocks(plain.data(), 48 * 8 + 5, out.data()), 384) << c.name;
    EXPECT_EQ(hexOf(out), expected) << c.name;
    TextCipher dec;
    ASSERT_EQ(dec.InitCipher(c.mode, TextCipher::kDecrypt, key.data(), 0, iv.data()), 0);
    Bytes back = out;  // in place
    // Source and target are the same buffer, so a chained mode must keep each cipher block until
    // the next one has used it.
    EXPECT_EQ(dec.DecryptBlocks(back.data(), 384, back.data()), 384) << c.name;
    EXPECT_EQ(back, plain) << c.name;
  }
}

TEST(TextCipher, PaddedOperations) {
  const Bytes key(16, 0x42);
  TextCipher enc;
  ASSERT_EQ(enc.InitCipher(TextCipher::kCbc, TextCipher::kEncrypt, key.data(), 0, nullptr), 0);
  const Bytes sixteen(16, 'x');
  Bytes out(48);
  // A text of exactly 16 bytes gets a whole block of fill, which makes 32. An empty input gives 0
  // and no fill block, and 5 bytes fill up to 16.
  EXPECT_EQ(enc.EncryptPadded(sixteen.data(), 16, out.data()), 32);
  EXPECT_EQ(enc.EncryptPadded(sixteen.data(), 0, out.data()), 0);
  EXPECT_EQ(enc.EncryptPadded(sixteen.data(), 5, out.data()), 16);

  TextCipher dec;
  ASSERT_EQ(dec.InitCipher(TextCipher::kCbc, TextCipher::kDecrypt, key.data(), 0, nullptr), 0);
  Bytes plain(48);
  // Decrypts the result of the last EncryptPadded call, which lies at the start of out. It comes
  // back right only if that call began again from the initial vector and did not chain on from the
  // calls before it.
  EXPECT_EQ(dec.DecryptPadded(out.data(), 16, plain.data()), 5);
  EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 5), Bytes(5, 'x'));
  // 24 bytes are not a whole number of blocks.
  EXPECT_EQ(dec.DecryptPadded(out.data(), 24, plain.data()), TextCipher::kBadData);

  // Blocks whose last plain bytes are not a valid fill, in each block mode.
  struct Case {
    int mode;
    std::uint8_t last;
    int expected;
  };
  for (const Case c : {Case{TextCipher::kCbc, 17, TextCipher::kBadData},
                       Case{TextCipher::kEcb, 0, TextCipher::kBadData},
                       Case{TextCipher::kEcb, 16, 0}, Case{TextCipher::kEcb, 1, 15}}) {
    // The whole block holds one repeated value, encrypted without fill, so the decrypted last byte
    // is read as a fill length. 17 is longer than a block and 0 is no length, so both are refused;
    // 16 leaves 0 bytes of text and 1 leaves 15.
    Bytes block(16, c.last);
    TextCipher raw;
    ASSERT_EQ(raw.InitCipher(c.mode, TextCipher::kEncrypt, key.data(), 0, nullptr), 0);
    Bytes cipher(16);
    ASSERT_EQ(raw.EncryptBlocks(block.data(), 128, cipher.data()), 128);
    TextCipher back;
    ASSERT_EQ(back.InitCipher(c.mode, TextCipher::kDecrypt, key.data(), 0, nullptr), 0);
    // The marker value shows whether DecryptPadded touched the output before it refused the data.
    Bytes result(16, 0xEE);
    EXPECT_EQ(back.DecryptPadded(cipher.data(), 16, result.data()), c.expected) << int(c.last);
    if (c.expected < 0) {
      EXPECT_EQ(result, Bytes(16, 0xEE)) << "nothing written on failure";
    }
  }
}

TEST(TextCipher, HexConversions) {
  const Bytes bytes = {0x0A, 0xFF};
  EXPECT_EQ(TextCipher::BytesToHex(bytes.data(), 2), L"0aff");
  Bytes read;
  EXPECT_TRUE(TextCipher::HexToBytes(L"0AfF", read));
  EXPECT_EQ(read, bytes);
  read.clear();
  EXPECT_FALSE(TextCipher::HexToBytes(L"0aG1", read));
  // The pair before the bad digit stays in the output, so a caller must look at the result and not
  // at the bytes.
  EXPECT_EQ(read, Bytes{0x0A});
  EXPECT_TRUE(TextCipher::IsEncryptedHexText(L" 0123456789abcdef "));
  EXPECT_FALSE(TextCipher::IsEncryptedHexText(L"0123456789abcde"));
  EXPECT_FALSE(TextCipher::IsEncryptedHexText(L""));
  EXPECT_FALSE(TextCipher::IsEncryptedHexText(L"0123456789abcdeg"));
  // The digits are UTF-16 units with the low byte first: 4100 is "A", 6200 is "b" and E900 is
  // U+00E9. The zero unit ends the text, and the 43 after it is dropped.
  EXPECT_EQ(TextCipher::HexToText(L"41006200E900000043"), L"Ab\u00e9");
  EXPECT_EQ(TextCipher::HexToText(L"41x0"), L"");
}

TEST(TextCipher, TextFormMatchesOpensslAndRoundTrips) {
  // 32 ASCII characters, so its UTF-8 form has the 32 bytes of an AES-256 key.
  const std::wstring keyText = L"user-name-derived-key-text-of-32";
  TextCipher cipher;
  const auto hex = cipher.EncryptToHexString(L"Stra\u00dfe", keyText);
  // The text is 7 bytes in UTF-8, as U+00DF takes two; filled up to one block of 16 bytes, it
  // gives 32 digits.
  EXPECT_EQ(hex.size(), 32u);
  const std::string keyBytes = nw::toUtf8(keyText);
  const auto expected = opensslEnc(
      {"-aes-256-cbc", "-K", narrow(TextCipher::BytesToHex(reinterpret_cast<const std::uint8_t*>(keyBytes.data()), 32)),
       "-iv", std::string(32, '0')},
      nw::toUtf8(L"Stra\u00dfe"));
  EXPECT_EQ(hex, expected);
  std::wstring upper = hex;
  for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(c));
  EXPECT_EQ(cipher.DecryptHexString(L" " + upper + L" ", keyText), L"Stra\u00dfe");
  // Under another key the decrypted block has no valid fill, which gives an empty text.
  EXPECT_EQ(cipher.DecryptHexString(hex, L"another-key-text-of-32-units-abc"), L"");

  for (std::size_t n = 1; n <= 99; ++n) {
    const std::wstring text(n, static_cast<wchar_t>(L'a' + n % 26));
    const auto h = cipher.EncryptToHexString(text, keyText);
    // A full block of fill is added at multiples of 16: 15 characters give 32 digits, 16 give 64
    // and 99 give 224.
    ASSERT_EQ(h.size(), (n / 16 + 1) * 32) << n;
    EXPECT_EQ(cipher.DecryptHexString(h, keyText), text) << n;
  }
  // 99 characters is the longest text taken here; 100 gives an empty result, the same as for empty
  // input.
  EXPECT_EQ(cipher.EncryptToHexString(std::wstring(100, L'a'), keyText), L"");
  EXPECT_EQ(cipher.EncryptToHexString(L"", keyText), L"");
  EXPECT_EQ(cipher.DecryptHexString(L"", keyText), L"");
  // 30 digits are 15 bytes, less than one block.
  EXPECT_EQ(cipher.DecryptHexString(hex.substr(0, 30), keyText), L"");
  // A digit past the last whole pair: the pairs before it decrypt, so the text is refused whole.
  for (const wchar_t* extra : {L"0", L"f", L"F"})
    EXPECT_EQ(cipher.DecryptHexString(hex + extra, keyText), L"") << extra;
  EXPECT_EQ(cipher.DecryptHexString(std::wstring(608, L'0'), keyText), L"");
}

}  // namespace

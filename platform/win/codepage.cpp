/*
 * Converts text between wide strings holding one code point per character and UTF-8, UTF-16,
 * Windows-1252, other code pages by way of iconv, and single-byte "C" locale text. Decoding of
 * UTF-8 rests on one validating step, utf8SequenceAt; its callers differ in what they do with a
 * bad byte: refuse the text, read it as Windows-1252, or keep it as a character in U+DC80..U+DCFF.
 * That last form lets file names survive a round trip, so the UTF-16 functions preserve it too.
 * Writers of UTF-16 size their buffers with utf16Length, which must agree with what
 * forEachUtf16Unit emits. Functions returning an optional give nullopt if the text cannot be
 * converted whole.
 */
#include "platform/win/codepage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iconv.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace nw {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogates are excluded: they are halves of UTF-16 pairs, not characters.
bool isValidCodePoint(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Calls put(unit) for each UTF-16 unit of the text: a pair for a code point above U+FFFF,
// U+FFFD for one that is not valid.
template <class Put>
void forEachUtf16Unit(std::wstring_view text, Put put) {
  for (wchar_t wc : text) {
    auto c = static_cast<char32_t>(wc);
    // A file name's byte that is not UTF-8 (U+DC80..U+DCFF) stays a unit of its own, so the
    // name comes back whole from a file that holds UTF-16.
    if (!isValidCodePoint(c) && !(c >= 0xDC80 && c <= 0xDCFF)) c = kReplacement;
    if (c < 0x10000) {
      put(static_cast<char16_t>(c));
    } else {
      // The 20 bits left after the subtraction are split in two tens: U+1F600 gives 0xF600, so
      // 0xD83D and then 0xDE00.
      c -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (c >> 10)));
      put(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
}

// Invalid code points are replaced first, so the output is well-formed UTF-8. This includes the
// escaped bytes of file names, which fileNameBytes must therefore handle before calling here.
void appendUtf8(std::string& out, char32_t c) {
  if (!isValidCodePoint(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Length of the valid UTF-8 sequence starting at pos, or 0 when it is not valid.
std::size_t utf8SequenceAt(std::string_view s, std::size_t pos, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  // Smallest code point that needs this length. It rejects overlong forms such as C0 80, which
  // would otherwise decode to 0 and give one character several spellings.
  char32_t minimum;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and the loop below never reads past the
  // end.
  if (pos + len > s.size()) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < minimum || !isValidCodePoint(cp)) return 0;
  return len;
}

// A byte of a file name that is not UTF-8, as a character (see fileNameText).
constexpr char32_t kEscapedByteBase = 0xDC00;
bool isEscapedByte(wchar_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// How a message shows a character of outside text; empty when as it is.
std::string escapeFor(char32_t c) {
  switch (c) {
    case U'\0': return "\\0";
    case U'\t': return "\\t";
    case U'\n': return "\\n";
    case U'\v': return "\\v";
    case U'\f': return "\\f";
    case U'\r': return "\\r";
    default: break;
  }
  char buffer[16];
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
    std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(c));
    return buffer;
  }
  if (c >= 0xDC80 && c <= 0xDCFF) {
    std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned>(c - kEscapedByteBase));
    return buffer;
  }
  // The Unicode line and paragraph separators can break a line of output just as a newline does.
  if (c == 0x2028 || c == 0x2029) {
    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
    return buffer;
  }
  return {};
}

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes (kept as the C1 control).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80..0x9F equal their code point, so the table covers only that range: 0x80 gives
// U+20AC, 0xE9 stays U+00E9.
wchar_t cp1252ToWide(unsigned char b) {
  if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) return kCp1252High[b - 0x80];
  return b;
}

}  // namespace

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) appendUtf8(out, static_cast<char32_t>(c));
  return out;
}

// One bad byte refuses the whole text. Empty input succeeds with an empty string, so test the
// optional rather than the text.
std::optional<std::wstring> fromUtf8Strict(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp;
    const std::size_t len = utf8SequenceAt(bytes, i, cp);
    if (len == 0) return std::nullopt;
    out.push_back(static_cast<wchar_t>(cp));
    i += len;
  }
  return out;
}

namespace {

// UTF-8 decoded as it stands; each byte that starts no valid sequence becomes `stray(byte)`.
template <typename Stray>
std::wstring decodeUtf8Or(std::string_view bytes, Stray stray) {
  std::wstring out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp;
    const std::size_t len = utf8SequenceAt(bytes, i, cp);
    if (len == 0) {
      out.push_back(stray(static_cast<unsigned char>(bytes[i])));
      // Only one byte is skipped, so decoding picks up again at the next possible start: E2 41
      // gives stray(E2) and then 'A', not a lost letter.
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(cp));
      i += len;
    }
  }
  return out;
}

}  // namespace

// UTF-8 and Windows-1252 may be mixed in one text: C3 A9 and a lone E9 both come out as U+00E9.
std::wstring fromAnsi(std::string_view bytes) {
  return decodeUtf8Or(bytes, [](unsigned char byte) { return cp1252ToWide(byte); });
}

std::wstring fromTextFileBytes(std::string_view bytes) {
  // A leading FF FE marks little-endian UTF-16. Neither mark reaches the result, where it would
  // sit as an invisible first character.
  if (bytes.starts_with("\xFF\xFE")) return fromUtf16(utf16FromLeBytes(bytes.substr(2)));
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return fromAnsi(bytes);
}

// Bytes below 0x80 always decode, so a stray byte is at least 0x80 and lands in U+DC80..U+DCFF.
// Valid UTF-8 can never produce those characters, since the decoder refuses surrogates, so
// fileNameBytes can tell them apart and restore the exact bytes.
std::wstring fileNameText(std::string_view bytes) {
  return decodeUtf8Or(bytes, [](unsigned char byte) { return static_cast<wchar_t>(kEscapedByteBase + byte); });
}

std::string fileNameBytes(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (isEscapedByte(c))
      out.push_back(static_cast<char>(c - kEscapedByteBase));
    else
      appendUtf8(out, static_cast<char32_t>(c));
  }
  return out;
}

// Makes control characters and undecodable bytes visible as escapes, line breaks and tabs
// included; shownLines is the variant that keeps those.
std::wstring shownInput(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (const std::string escape = escapeFor(static_cast<char32_t>(c)); !escape.empty())
      out.append(escape.begin(), escape.end());
    else
      out.push_back(c);
  }
  return out;
}

std::wstring shownLines(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  // The bound is <= so that the piece after the last newline is handled even when empty. With no
  // newline left, end is text.size() and the next start ends the loop.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find(L'\n', start), text.size());
    std::wstring_view line = text.substr(start, end - start);
    // A carriage return is kept only as part of a line end. One inside a line, or last in the text
    // with no newline after it, goes through shownInput and shows as \r.
    const bool crlf = line.ends_with(L'\r') && end < text.size();
    if (crlf) line.remove_suffix(1);
    // The line is cut at tabs because shownInput would escape them; each tab is put back between
    // the pieces.
    for (std::size_t tab = 0; tab <= line.size();) {
      const std::size_t next = std::min(line.find(L'\t', tab), line.size());
      out += shownInput(line.substr(tab, next - tab));
      if (next < line.size()) out += L'\t';
      tab = next + 1;
    }
    if (end < text.size()) out += crlf ? L"\r\n" : L"\n";
    start = end + 1;
  }
  return out;
}

std::string shownInput(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp;
    std::size_t len = utf8SequenceAt(utf8, i, cp);
    if (len == 0) {
      // Mapped into the escaped range, an invalid byte always gets an escape, so the raw byte is
      // never copied to the output.
      cp = kEscapedByteBase + static_cast<unsigned char>(utf8[i]);
      len = 1;
    }
    if (const std::string escape = escapeFor(cp); !escape.empty())
      out += escape;
    else
      out.append(utf8.substr(i, len));
    i += len;
  }
  return out;
}

std::wstring fromCp1252(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char b : bytes) out.push_back(cp1252ToWide(static_cast<unsigned char>(b)));
  return out;
}

std::optional<std::string> toCp1252(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    bool found = false;
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
      // The limit on c matters because the cast keeps only 16 bits: U+120AC would otherwise match
      // the entry 0x20AC and be written as byte 0x80.
      if (kCp1252High[i] != 0 && kCp1252High[i] == static_cast<char16_t>(c) && c <= 0xFFFF) {
        out.push_back(static_cast<char>(0x80 + i));
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  return out;
}

namespace {

// One conversion through iconv: the whole input or nothing.
class Converter {
 public:
  // An unknown encoding name does not throw; check opened() before calling run().
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (opened()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool opened() const { return cd_ != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }
  std::optional<std::string> run(const char* data, std::size_t size) {
    // Room enough for most conversions in one pass; the loop below enlarges it if not.
    std::string out(size * 4 + 16, '\0');
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    char* put = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
      if (iconv(cd_, &in, &inLeft, &put, &outLeft) != static_cast<std::size_t>(-1)) break;
      // Only a full output buffer is worth another try. Other errors mean input that is malformed
      // or has no counterpart in the target, and the partial output is discarded.
      if (errno != E2BIG) return std::nullopt;
      // resize may move the buffer, so the write position is kept as an offset and rebuilt. in and
      // inLeft already stand after the converted part, so the next round continues from there.
      const std::size_t done = static_cast<std::size_t>(put - out.data());
      out.resize(out.size() * 2);
      put = out.data() + done;
      outLeft = out.size() - done;
    }
    // A call without input writes the closing shift sequence that stateful encodings need to
    // return to their initial state.
    if (iconv(cd_, nullptr, nullptr, &put, &outLeft) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(static_cast<std::size_t>(put - out.data()));
    return out;
  }

 private:
  iconv_t cd_;
};

std::string codePageName(int codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

// Code page 1252 uses the built-in table and does not depend on iconv. An unsupported code page
// and bytes invalid in it both give nullopt.
std::optional<std::wstring> fromCodePage(std::string_view bytes, int codePage) {
  if (codePage == 1252) return fromCp1252(bytes);
  Converter converter("WCHAR_T", codePageName(codePage).c_str());
  if (!converter.opened()) return std::nullopt;
  const auto units = converter.run(bytes.data(), bytes.size());
  if (!units) return std::nullopt;
  // iconv's WCHAR_T output is the raw memory of wide characters, hence the division of the byte
  // count and the plain copy.
  std::wstring text(units->size() / sizeof(wchar_t), L'\0');
  std::memcpy(text.data(), units->data(), text.size() * sizeof(wchar_t));
  return text;
}

std::optional<std::string> toCodePage(std::wstring_view text, int codePage) {
  if (codePage == 1252) return toCp1252(text);
  Converter converter(codePageName(codePage).c_str(), "WCHAR_T");
  if (!converter.opened()) return std::nullopt;
  return converter.run(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Characters 1 to 0xFF map to the byte of the same value; a NUL or anything higher refuses the
// whole text.
std::optional<std::string> toCLocale(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    if (c < 1 || c > 0xFF) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

std::wstring fromCLocale(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  // Without the unsigned cast, a byte such as 0xE9 would become a negative character where char is
  // signed.
  for (char b : bytes) out.push_back(static_cast<unsigned char>(b));
  return out;
}

std::size_t utf16Length(std::wstring_view text) {
  // A pair for each valid code point above U+FFFF.
  std::size_t pairs = 0, at = 0;
#ifdef __SSE2__
  // Four characters a step (reports write megabytes of text through here): c - 0x10000 <=
  // 0xFFFFF unsigned, compared signed with the top bit flipped.
  const __m128i shift = _mm_set1_epi32(static_cast<int>(0x80000000u - 0x10000u));
  // U+1F600 plus shift is 0x8000F600, below the limit 0x80100000 as a signed number, so it counts.
  // 'A' gives 0x7FFF0041, which is positive and does not; 0x110000 lands exactly on the limit and
  // does not either.
  const __m128i limit = _mm_set1_epi32(static_cast<int>(0x80000000u + 0x100000u));
  __m128i counts = _mm_setzero_si128();
  for (; at + 4 <= text.size(); at += 4) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    // A true comparison yields -1 in its lane, so subtracting it adds one.
    counts = _mm_sub_epi32(counts, _mm_cmplt_epi32(_mm_add_epi32(c, shift), limit));
  }
  alignas(16) std::uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
  for (std::uint32_t lane : lanes) pairs += lane;
#endif
  // Finishes the last zero to three characters, or all of them without SSE2. Characters below
  // 0x10000 wrap to huge unsigned values and fail the test.
  for (; at < text.size(); ++at) pairs += static_cast<char32_t>(text[at]) - 0x10000u <= 0x10FFFFu - 0x10000u;
  return text.size() + pairs;
}

std::u16string toUtf16(std::wstring_view text) {
  // Sized once and filled in place: reports write megabytes of text through here.
  std::u16string out(utf16Length(text), u'\0');
  std::size_t at = 0;
  forEachUtf16Unit(text, [&](char16_t unit) { out[at++] = unit; });
  return out;
}

std::wstring fromUtf16(std::u16string_view units) {
  std::wstring out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // Complete pairs are joined first, so a low half in 0xDC80..0xDCFF is taken as an escaped byte
    // only when it stands alone. 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; other
    // lone halves become U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF && !(u >= 0xDC80 && u <= 0xDCFF)) {
      out.push_back(static_cast<wchar_t>(kReplacement));
    } else {
      out.push_back(static_cast<wchar_t>(u));
    }
  }
  return out;
}

// The caller provides at least 2 * utf16Length(text) bytes. No terminator is written, and the
// result is the number of bytes used.
std::size_t putUtf16Le(std::wstring_view text, char* out) {
  char* const start = out;
  const auto put = [&](char16_t unit) {
    *out++ = static_cast<char>(unit & 0xFF);
    *out++ = static_cast<char>(unit >> 8);
  };
  // Most characters lie below the surrogates and take one unit each, their low two bytes.
  std::size_t at = 0;
#ifdef __SSE2__
  // Eight characters a step when all are such (0 <= c < 0xD800, compared signed with the top bit
  // flipped): each shifted to the low half with its sign, so the signed narrowing keeps its bits.
  constexpr std::size_t kBlock = 8;
  const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i limit = _mm_set1_epi32(static_cast<int>(0x80000000u + 0xD800u));
  for (; at + kBlock <= text.size(); at += kBlock) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 4));
    const __m128i plain = _mm_and_si128(_mm_cmplt_epi32(_mm_xor_si128(a, flip), limit),
                                        _mm_cmplt_epi32(_mm_xor_si128(b, flip), limit));
    // One character outside the plain range sends all eight through the general path, which moves
    // out by as much as it writes; the loop still steps by eight characters.
    if (_mm_movemask_epi8(plain) != 0xFFFF) {
      forEachUtf16Unit(text.substr(at, kBlock), put);
      continue;
    }
    // The narrowing saturates: 0x9000 is 36864 and would be clamped to 0x7FFF. Sign-extended from
    // 16 bits it is -28672, which fits and keeps the bits 0x9000.
    const __m128i units = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                                          _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
    out += 2 * kBlock;
  }
#endif
  for (; at < text.size(); ++at) {
    const auto c = static_cast<char32_t>(text[at]);
    if (c < 0xD800) {
      put(static_cast<char16_t>(c));
    } else {
      forEachUtf16Unit(text.substr(at, 1), put);
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::string toUtf16LeBytes(std::wstring_view text) {
  std::string out(2 * utf16Length(text), '\0');
  putUtf16Le(text, out.data());
  return out;
}

std::u16string utf16FromLeBytes(std::string_view bytes) {
  // An odd last byte is ignored. The unsigned casts below keep a low byte such as 0xAC from
  // sign-extending over the high byte.
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return units;
}

// Cuts without splitting a character, by moving the end back to a lead byte: 61 E2 82 AC with a
// limit of 3 keeps only 61. The result is a view into the caller's bytes and lives no longer than
// they do.
std::string_view utf8Prefix(std::string_view bytes, std::size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes;
  // bytes[end] is the first byte left out; it exists because the text is longer than maxBytes.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
  return bytes.substr(0, end);
}

}  // namespace nw

// Text conversions at the platform's boundaries.
//
// Inside the system text is std::wstring (UTF-32 on Linux). These functions convert at the
// edges: files, ODBC SQLWCHAR buffers, filers and checksums. Each 8-bit encoding is named:
//  - UTF-8, the "ANSI code page" of this platform; reading falls back to Windows-1252 for
//    bytes that are not valid UTF-8, so files written on Windows still load;
//  - the "C" locale: U+0001..U+00FF one byte each, anything above fails;
//  - UTF-16 code units (little-endian bytes where a byte stream is asked for).
// No function depends on the process locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nw {

// UTF-8 encoding of a wide text. Code points that are not valid (surrogates, > U+10FFFF)
// become U+FFFD.
std::string toUtf8(std::wstring_view text);

// Strict UTF-8 decoding: nullopt when the bytes are not valid UTF-8.
std::optional<std::wstring> fromUtf8Strict(std::string_view bytes);

// "ANSI" decoding: valid UTF-8 sequences are decoded as UTF-8, every other byte is taken as
// Windows-1252.
std::wstring fromAnsi(std::string_view bytes);

// A text file's bytes as Windows programs save them: UTF-16LE when they start with its byte-order
// mark (FF FE), else "ANSI" as fromAnsi, a UTF-8 byte-order mark left out.
std::wstring fromTextFileBytes(std::string_view bytes);

// Windows-1252 decoding and encoding (encoding fails on characters outside the code page).
std::wstring fromCp1252(std::string_view bytes);
std::optional<std::string> toCp1252(std::wstring_view text);

// The Windows code page of that number (1250..1258, 874, 932, 936, 949, 950, the DOS pages 437,
// 850, 866 …), through the C library's converters: nullopt when the platform has no converter
// for the page, or when the bytes are not valid in it (decoding) or a character is outside it
// (encoding).
std::optional<std::wstring> fromCodePage(std::string_view bytes, int codePage);
std::optional<std::string> toCodePage(std::wstring_view text, int codePage);

// "C"-locale conversion: one byte per character for U+0001..U+00FF; nullopt above.
std::optional<std::string> toCLocale(std::wstring_view text);
std::wstring fromCLocale(std::string_view bytes);

// UTF-16 code units and their little-endian byte form. A file name's byte that is not UTF-8
// (U+DC80..U+DCFF, see fileNameText) is one unit of that value both ways; any other surrogate or
// invalid code point becomes U+FFFD.
std::u16string toUtf16(std::wstring_view text);
std::wstring fromUtf16(std::u16string_view units);
std::string toUtf16LeBytes(std::wstring_view text);
// The UTF-16 code units of little-endian bytes (an odd last byte is left out).
std::u16string utf16FromLeBytes(std::string_view bytes);
// How many UTF-16 units the text takes (toUtf16(text).size()).
std::size_t utf16Length(std::wstring_view text);
// Writes toUtf16LeBytes(text) at `out` and returns its size, without allocating.
// REQUIRES: room for 4 bytes per character of the text at `out`.
std::size_t putUtf16Le(std::wstring_view text, char* out);

// File names are bytes on this platform. As a wide text, a name that is valid UTF-8 is decoded
// as such, and each byte that is not takes U+DC80..U+DCFF (the byte's value above U+DC00, as
// Python's "surrogateescape"), so every name comes back as the same bytes: fileNameBytes undoes
// fileNameText exactly. Such characters are never valid text, so no other name collides.
std::wstring fileNameText(std::string_view bytes);
std::string fileNameBytes(std::wstring_view text);

// Text from outside (a drawing's values, a file's lines, a file name) as a message quotes it, so
// that nothing in it can clear, move or recolour the terminal, or split or cut the message:
// control characters (U+0000..U+001F, U+007F..U+009F, U+2028, U+2029) are shown escaped, "\r",
// "\n", "\t", "\v", "\f", "\0" or "\x1b" (or "\u2028"), and a byte of a file name that is
// not UTF-8 (U+DC80..U+DCFF above) as "\xff". Everything else stays as it is. The 8-bit form
// takes UTF-8 and shows each byte that is not valid UTF-8 as "\xNN".
std::wstring shownInput(std::wstring_view text);
std::string shownInput(std::string_view utf8);
// shownInput line by line, for a text of several lines: line ends (LF, or CR LF) and tabs are
// kept as they are.
std::wstring shownLines(std::wstring_view text);

// Cuts a UTF-8 text to at most maxBytes bytes without splitting a sequence.
std::string_view utf8Prefix(std::string_view bytes, std::size_t maxBytes);

}  // namespace nw

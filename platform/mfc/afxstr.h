// The class library's string classes: CStringW (= CString) and the 8-bit CStringA.
//
// A CStringT is a value type holding a std::basic_string. Positions and lengths count the
// string's own characters (wchar_t code points for CStringW, bytes for CStringA). Out-of-range
// positions are clamped as the class library clamps them (Left, Mid, Insert, Delete, Find…);
// GetAt/SetAt/operator[] outside the text throw std::out_of_range instead of failing an assertion.
// Width conversions: an 8-bit text is "ANSI" (UTF-8, Windows-1252 for invalid bytes) and a wide
// text becomes UTF-8 in a CStringA. Format is printf-style and locale-free (see strformat.h:
// the argument's own type decides how %s reads it, CString arguments are passed directly).
// Case mapping is Unicode simple mapping for CStringW and ASCII for CStringA; Compare orders by
// UTF-16 code units; CompareNoCase compares the lower-case forms.
// A CStringT converts implicitly to const CharT* and std::basic_string_view<CharT>; str() gives
// the std::basic_string.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/mfc/strformat.h"

template <class CharT>
class CStringT {
 public:
  using XCHAR = CharT;
  using YCHAR = std::conditional_t<std::is_same_v<CharT, wchar_t>, char, wchar_t>;
  using PCXSTR = const CharT*;
  using PXSTR = CharT*;
  using StringType = std::basic_string<CharT>;
  using ViewType = std::basic_string_view<CharT>;

  CStringT() = default;
  CStringT(const CharT* text) : text_(text ? text : StringType()) {}
  CStringT(const CharT* text, int length) : text_(text && length > 0 ? StringType(text, static_cast<std::size_t>(length)) : StringType()) {}
  CStringT(const YCHAR* text);
  CStringT(const CStringT<YCHAR>& other);
  CStringT(CharT ch, int repeat = 1) : text_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}
  CStringT(const StringType& text) : text_(text) {}
  CStringT(StringType&& text) : text_(std::move(text)) {}
  CStringT(ViewType text) : text_(text) {}

  CStringT& operator=(const CharT* text) { text_ = text ? text : StringType(); return *this; }
  CStringT& operator=(const YCHAR* text) { return *this = CStringT(text); }
  CStringT& operator=(CharT ch) { text_.assign(1, ch); return *this; }
  CStringT& operator=(const StringType& text) { text_ = text; return *this; }
  CStringT& operator=(StringType&& text) { text_ = std::move(text); return *this; }

  // Access.
  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  CharT GetAt(int index) const;
  void SetAt(int index, CharT ch);
  template <std::integral I>
  CharT operator[](I index) const { return GetAt(static_cast<int>(index)); }
  PCXSTR GetString() const { return text_.c_str(); }
  operator PCXSTR() const { return text_.c_str(); }
  operator ViewType() const { return text_; }
  const StringType& str() const { return text_; }

  // Pieces.
  CStringT Left(int count) const;
  CStringT Right(int count) const;
  CStringT Mid(int first) const;
  CStringT Mid(int first, int count) const;
  CStringT SpanIncluding(PCXSTR charSet) const;
  CStringT SpanExcluding(PCXSTR charSet) const;
  // The next token after `start` separated by any character of `delimiters`; at the end returns
  // an empty text and sets start to -1.
  CStringT Tokenize(PCXSTR delimiters, int& start) const;

  // Searching; -1 when not found.
  int Find(CharT ch, int start = 0) const;
  int Find(PCXSTR sub, int start = 0) const;
  int ReverseFind(CharT ch) const;
  int FindOneOf(PCXSTR charSet) const;

  // Changes; counts and new lengths are returned as the class library returns them.
  int Replace(CharT oldCh, CharT newCh);
  int Replace(PCXSTR oldText, PCXSTR newText);
  int Remove(CharT ch);
  int Insert(int index, CharT ch);
  int Insert(int index, PCXSTR text);
  int Delete(int index, int count = 1);
  CStringT& Trim();
  CStringT& Trim(CharT ch);
  CStringT& Trim(PCXSTR charSet);
  CStringT& TrimLeft();
  CStringT& TrimLeft(CharT ch);
  CStringT& TrimLeft(PCXSTR charSet);
  CStringT& TrimRight();
  CStringT& TrimRight(CharT ch);
  CStringT& TrimRight(PCXSTR charSet);
  CStringT& MakeUpper();
  CStringT& MakeLower();
  CStringT& MakeReverse();
  void Append(PCXSTR text) { if (text) text_ += text; }
  void Append(PCXSTR text, int length) { if (text && length > 0) text_.append(text, static_cast<std::size_t>(length)); }
  // Room for `length` characters, so that appending up to them copies nothing.
  void Preallocate(int length) { if (length > 0) text_.reserve(static_cast<std::size_t>(length)); }
  void Append(const CStringT& text) { text_ += text.text_; }
  void AppendChar(CharT ch) { text_ += ch; }
  void SetString(PCXSTR text) { *this = text; }
  void SetString(PCXSTR text, int length) { *this = CStringT(text, length); }

  // Comparison: <0, 0, >0.
  int Compare(PCXSTR other) const;
  int CompareNoCase(PCXSTR other) const;

  // Direct buffer access: GetBuffer gives room for at least minLength characters plus a
  // terminator; ReleaseBuffer(-1) takes the text up to the first terminator, ReleaseBuffer(n)
  // the first n characters.
  PXSTR GetBuffer();
  PXSTR GetBuffer(int minLength);
  PXSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }

  // printf-style formatting (see the file comment).
  template <class... Args>
  void Format(PCXSTR format, const Args&... args) {
    const nw::mfc::FormatArg captured[] = {nw::mfc::makeFormatArg(args)..., nw::mfc::FormatArg{}};
    assignFormatted(format, std::span<const nw::mfc::FormatArg>(captured, sizeof...(Args)), false);
  }
  template <class... Args>
  void AppendFormat(PCXSTR format, const Args&... args) {
    const nw::mfc::FormatArg captured[] = {nw::mfc::makeFormatArg(args)..., nw::mfc::FormatArg{}};
    assignFormatted(format, std::span<const nw::mfc::FormatArg>(captured, sizeof...(Args)), true);
  }

  CStringT& operator+=(const CStringT& other) { text_ += other.text_; return *this; }
  CStringT& operator+=(PCXSTR other) { if (other) text_ += other; return *this; }
  CStringT& operator+=(CharT ch) { text_ += ch; return *this; }
  CStringT& operator+=(const StringType& other) { text_ += other; return *this; }

  friend CStringT operator+(const CStringT& a, const CStringT& b) { return CStringT(a.text_ + b.text_); }
  friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT r(a); r += b; return r; }
  friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT r(a); r += b; return r; }
  friend CStringT operator+(const CStringT& a, CharT b) { CStringT r(a); r += b; return r; }
  friend CStringT operator+(CharT a, const CStringT& b) { CStringT r(a); r += b; return r; }

  friend bool operator==(const CStringT& a, const CStringT& b) { return a.text_ == b.text_; }
  friend bool operator==(const CStringT& a, PCXSTR b) { return a.text_ == (b ? ViewType(b) : ViewType()); }
  friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) { return a.Compare(b.GetString()) <=> 0; }
  friend std::strong_ordering operator<=>(const CStringT& a, PCXSTR b) { return a.Compare(b) <=> 0; }

 private:
  void assignFormatted(PCXSTR format, std::span<const nw::mfc::FormatArg> args, bool append);

  StringType text_;
};

extern template class CStringT<wchar_t>;
extern template class CStringT<char>;

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CString = CStringW;

template <class CharT>
struct std::hash<CStringT<CharT>> {
  std::size_t operator()(const CStringT<CharT>& s) const noexcept { return std::hash<std::basic_string<CharT>>()(s.str()); }
};

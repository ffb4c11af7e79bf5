/*
 * Implements the members of CStringT that its header only declares, for wide and for 8-bit text.
 * The methods work on the one std::basic_string text_, and if constexpr picks the wide or the
 * 8-bit helper where the two differ. Caller positions are clamped or rejected as int before they
 * become std::size_t, and found positions go back through clampToInt. Null character sets pass
 * through viewOf and act as empty ones. The explicit instantiations at the end supply the code
 * that the header's extern template lines refer to.
 */
#include "platform/mfc/afxstr.h"

#include <algorithm>
#include <stdexcept>

#include "platform/mfc/strcase.h"
#include "platform/win/codepage.h"

namespace {

template <class CharT>
using View = std::basic_string_view<CharT>;

template <class CharT>
View<CharT> viewOf(const CharT* text) {
  // Building a view from a null pointer is undefined, so null is turned into an empty view first.
  return text ? View<CharT>(text) : View<CharT>();
}

template <class CharT>
constexpr const CharT* whitespace() {
  if constexpr (std::is_same_v<CharT, wchar_t>) return L" \t\n\v\f\r";
  else return " \t\n\v\f\r";
}

std::wstring widenText(std::string_view bytes) { return nw::fromAnsi(bytes); }
std::string narrowText(std::wstring_view text) { return nw::toUtf8(text); }

// The 8-bit form changes only a to z and leaves bytes above 0x7F alone, so multi-byte UTF-8
// sequences stay whole.
template <class CharT>
CharT upper(CharT c) {
  if constexpr (std::is_same_v<CharT, wchar_t>) return nw::mfc::toUpperChar(c);
  else return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

template <class CharT>
CharT lower(CharT c) {
  if constexpr (std::is_same_v<CharT, wchar_t>) return nw::mfc::toLowerChar(c);
  else return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

int clampToInt(std::size_t n) { return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n); }

}  // namespace

template <class CharT>
CStringT<CharT>::CStringT(const YCHAR* text) {
  if (!text) return;
  if constexpr (std::is_same_v<CharT, wchar_t>) text_ = widenText(text);
  else text_ = narrowText(text);
}

template <class CharT>
CStringT<CharT>::CStringT(const CStringT<YCHAR>& other) {
  if constexpr (std::is_same_v<CharT, wchar_t>) text_ = widenText(other.str());
  else text_ = narrowText(other.str());
}

template <class CharT>
CharT CStringT<CharT>::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) throw std::out_of_range("CString::GetAt: index outside the text");
  return text_[static_cast<std::size_t>(index)];
}

template <class CharT>
void CStringT<CharT>::SetAt(int index, CharT ch) {
  if (index < 0 || index >= GetLength()) throw std::out_of_range("CString::SetAt: index outside the text");
  text_[static_cast<std::size_t>(index)] = ch;
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CStringT(text_.substr(0, static_cast<std::size_t>(count)));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Right(int count) const {
  // The clamp keeps the subtraction below from wrapping: Right(9) of "abc" uses 3 and starts at 0.
  count = std::clamp(count, 0, GetLength());
  return CStringT(text_.substr(text_.size() - static_cast<std::size_t>(count)));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Mid(int first) const {
  return Mid(first, GetLength());
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::Mid(int first, int count) const {
  // first is clamped before count because count's limit depends on it, and a negative limit would
  // break std::clamp. Mid(3, 10) of "abcde" gives first 3 and count 2, so "de".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CStringT(text_.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::SpanIncluding(PCXSTR charSet) const {
  // An empty set stops at the first character, so the result is empty; SpanExcluding with an empty
  // set gives the whole text.
  const auto n = text_.find_first_not_of(viewOf(charSet));
  return Left(n == StringType::npos ? GetLength() : clampToInt(n));
}

template <class CharT>
CStringT<CharT> CStringT<CharT>::SpanExcluding(PCXSTR charSet) const {
  const auto n = text_.find_first_of(viewOf(charSet));
  return Left(n == StringType::npos ? GetLength() : clampToInt(n));
}

// Leading delimiters are skipped, so empty tokens are not reported. With ",a,,b" and the delimiter
// ",", start goes 0, 3, 6, -1 while the results are "a", "b" and an empty text.
template <class CharT>
CStringT<CharT> CStringT<CharT>::Tokenize(PCXSTR delimiters, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CStringT();
  }
  const View<CharT> set = viewOf(delimiters);
  if (set.empty()) {
    CStringT token = Mid(start);
    start = GetLength();
    return token;
  }
  const std::size_t from = text_.find_first_not_of(set, static_cast<std::size_t>(start));
  if (from == StringType::npos) {
    start = -1;
    return CStringT();
  }
  std::size_t until = text_.find_first_of(set, from);
  if (until == StringType::npos) until = text_.size();
  // Steps over the delimiter that ended the token. After a token that reaches the end of the text,
  // start is length + 1, which the check at the top of the next call turns into -1.
  start = clampToInt(until + 1);
  return CStringT(text_.substr(from, until - from));
}

template <class CharT>
int CStringT<CharT>::Find(CharT ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const auto n = text_.find(ch, static_cast<std::size_t>(start));
  return n == StringType::npos ? -1 : clampToInt(n);
}

template <class CharT>
int CStringT<CharT>::Find(PCXSTR sub, int start) const {
  // Unlike in the character form, start may equal the length, so an empty sub is found there:
  // Find("", 3) in "abc" gives 3.
  if (start < 0 || start > GetLength() || !sub) return -1;
  const auto n = text_.find(sub, static_cast<std::size_t>(start));
  return n == StringType::npos ? -1 : clampToInt(n);
}

template <class CharT>
int CStringT<CharT>::ReverseFind(CharT ch) const {
  const auto n = text_.rfind(ch);
  return n == StringType::npos ? -1 : clampToInt(n);
}

template <class CharT>
int CStringT<CharT>::FindOneOf(PCXSTR charSet) const {
  const View<CharT> set = viewOf(charSet);
  if (set.empty()) return -1;
  const auto n = text_.find_first_of(set);
  return n == StringType::npos ? -1 : clampToInt(n);
}

template <class CharT>
int CStringT<CharT>::Replace(CharT oldCh, CharT newCh) {
  int count = 0;
  for (CharT& c : text_)
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  return count;
}

template <class CharT>
int CStringT<CharT>::Replace(PCXSTR oldText, PCXSTR newText) {
  const View<CharT> from = viewOf(oldText);
  const View<CharT> to = viewOf(newText);
  // An empty search text would match at the same pos for ever, since the loop advances by
  // from.size().
  if (from.empty()) return 0;
  int count = 0;
  StringType result;
  std::size_t pos = 0;
  // The search goes on behind the match in the old text, so inserted text is not searched again:
  // "aaa" with "aa" replaced by "b" becomes "ba", count 1. text_ stays unchanged until the end, so
  // either argument may point into it.
  for (std::size_t hit; (hit = text_.find(from, pos)) != StringType::npos; pos = hit + from.size()) {
    result.append(text_, pos, hit - pos);
    result.append(to);
    ++count;
  }
  if (count == 0) return 0;
  result.append(text_, pos, StringType::npos);
  text_ = std::move(result);
  return count;
}

template <class CharT>
int CStringT<CharT>::Remove(CharT ch) {
  const auto before = text_.size();
  std::erase(text_, ch);
  return clampToInt(before - text_.size());
}

template <class CharT>
int CStringT<CharT>::Insert(int index, CharT ch) {
  index = std::clamp(index, 0, GetLength());
  text_.insert(static_cast<std::size_t>(index), 1, ch);
  return GetLength();
}

template <class CharT>
int CStringT<CharT>::Insert(int index, PCXSTR text) {
  index = std::clamp(index, 0, GetLength());
  text_.insert(static_cast<std::size_t>(index), viewOf(text));
  return GetLength();
}

template <class CharT>
int CStringT<CharT>::Delete(int index, int count) {
  // A negative index becomes 0 without shortening count: Delete(-2, 3) removes the first three
  // characters.
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) {
    count = std::min(count, GetLength() - index);
    text_.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
  }
  return GetLength();
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft(PCXSTR charSet) {
  const auto n = text_.find_first_not_of(viewOf(charSet));
  // If the whole text consists of set characters, n is npos and everything goes; an empty set
  // gives n = 0 and removes nothing.
  text_.erase(0, n == StringType::npos ? text_.size() : n);
  return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight(PCXSTR charSet) {
  const auto n = text_.find_last_not_of(viewOf(charSet));
  text_.erase(n == StringType::npos ? 0 : n + 1);
  return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft(CharT ch) {
  // A terminated one-character set lets the set form do the work; a null ch makes the set empty
  // and trims nothing.
  const CharT set[2] = {ch, CharT()};
  return TrimLeft(set);
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight(CharT ch) {
  const CharT set[2] = {ch, CharT()};
  return TrimRight(set);
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimLeft() { return TrimLeft(whitespace<CharT>()); }
template <class CharT>
CStringT<CharT>& CStringT<CharT>::TrimRight() { return TrimRight(whitespace<CharT>()); }
template <class CharT>
CStringT<CharT>& CStringT<CharT>::Trim() { return TrimRight().TrimLeft(); }
template <class CharT>
CStringT<CharT>& CStringT<CharT>::Trim(CharT ch) { return TrimRight(ch).TrimLeft(ch); }
template <class CharT>
CStringT<CharT>& CStringT<CharT>::Trim(PCXSTR charSet) { return TrimRight(charSet).TrimLeft(charSet); }

template <class CharT>
CStringT<CharT>& CStringT<CharT>::MakeUpper() {
  for (CharT& c : text_) c = upper(c);
  return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::MakeLower() {
  for (CharT& c : text_) c = lower(c);
  return *this;
}

template <class CharT>
CStringT<CharT>& CStringT<CharT>::MakeReverse() {
  std::reverse(text_.begin(), text_.end());
  return *this;
}

template <class CharT>
int CStringT<CharT>::Compare(PCXSTR other) const {
  if constexpr (std::is_same_v<CharT, wchar_t>) return nw::mfc::compareOrdinal(text_, viewOf(other));
  else {
    const int c = View<char>(text_).compare(viewOf(other));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
}

template <class CharT>
int CStringT<CharT>::CompareNoCase(PCXSTR other) const {
  if constexpr (std::is_same_v<CharT, wchar_t>) return nw::mfc::compareNoCase(text_, viewOf(other));
  else {
    CStringT a(*this), b(other);
    return a.MakeLower().Compare(b.MakeLower());
  }
}

template <class CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBuffer() {
  return text_.data();
}

template <class CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBuffer(int minLength) {
  // The added characters are zero, and GetLength counts them until ReleaseBuffer: "abc" after
  // GetBuffer(10) has length 10, and ReleaseBuffer() cuts it at the first zero, back to 3 if
  // nothing was written. The pointer is valid until the string is next resized or reassigned.
  if (minLength > GetLength()) text_.resize(static_cast<std::size_t>(minLength));
  return text_.data();
}

template <class CharT>
typename CStringT<CharT>::PXSTR CStringT<CharT>::GetBufferSetLength(int length) {
  text_.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text_.data();
}

template <class CharT>
void CStringT<CharT>::ReleaseBuffer(int newLength) {
  // With no zero in the text, or a newLength beyond the current length, the text keeps its size.
  if (newLength < 0) {
    const auto n = text_.find(CharT());
    if (n != StringType::npos) text_.resize(n);
  } else if (newLength < GetLength()) {
    text_.resize(static_cast<std::size_t>(newLength));
  }
}

template <class CharT>
void CStringT<CharT>::assignFormatted(PCXSTR format, std::span<const nw::mfc::FormatArg> args, bool append) {
  // Built apart from text_, so that format may point into this string. The 8-bit form is formatted
  // as wide text and converted back to UTF-8.
  StringType result;
  if constexpr (std::is_same_v<CharT, wchar_t>) result = nw::mfc::formatPrintf(viewOf(format), args);
  else result = narrowText(nw::mfc::formatPrintf(widenText(viewOf(format)), args));
  if (append) text_ += result;
  else text_ = std::move(result);
}

template class CStringT<wchar_t>;
template class CStringT<char>;

// printf-style formatting for CString::Format, type-safe and locale-free.
//
// The caller's arguments are captured as FormatArg values (integers with their size and
// signedness, reals, wide or 8-bit texts, pointers), so a conversion never reads memory the
// caller did not pass. Conversions follow the Windows runtime's rules: %s and %S take a text of
// either width (the argument's own type decides), %c/%C a character, %d %i %u %o %x %X with the
// length modifiers hh h l ll I I32 I64 z j t (l is 32 bits, as on Windows), %f %F %e %E %g %G
// through nw::formatDouble ('.' decimal point whatever the locale), %p as 16 upper-case hex
// digits, %% a percent sign. Flags - + space # 0, width and precision (also '*') apply ('#' with
// %g keeps the point, not trailing zeros; %a is not supported and is copied). %n writes nothing.
// A conversion without an argument produces nothing; an unknown conversion is copied.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace nw::mfc {

struct FormatArg {
  enum class Kind { Signed, Unsigned, Real, WideText, NarrowText, Pointer };
  Kind kind = Kind::Signed;
  int bytes = 4;                 // size of the integer argument
  long long integer = 0;         // Signed
  unsigned long long natural = 0;  // Unsigned, Pointer
  double real = 0;
  const wchar_t* wide = nullptr;
  const char* narrow = nullptr;
  std::size_t length = 0;        // text length when the text is not null-terminated-only
};

template <class T>
FormatArg makeFormatArg(const T& value) {
  using U = std::remove_cvref_t<T>;
  FormatArg arg;
  if constexpr (std::is_array_v<U>) {
    return makeFormatArg(static_cast<const std::remove_extent_t<U>*>(value));
  } else if constexpr (std::is_enum_v<U>) {
    return makeFormatArg(static_cast<std::underlying_type_t<U>>(value));
  } else if constexpr (std::is_same_v<U, bool>) {
    arg.integer = value ? 1 : 0;
  } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>) {
    arg.integer = value;
    arg.bytes = static_cast<int>(sizeof(U));
  } else if constexpr (std::is_integral_v<U>) {
    arg.kind = FormatArg::Kind::Unsigned;
    arg.natural = value;
    arg.bytes = static_cast<int>(sizeof(U));
  } else if constexpr (std::is_floating_point_v<U>) {
    arg.kind = FormatArg::Kind::Real;
    arg.real = static_cast<double>(value);
  } else if constexpr (std::is_convertible_v<U, const wchar_t*> && std::is_pointer_v<std::decay_t<U>>) {
    arg.kind = FormatArg::Kind::WideText;
    arg.wide = value;
    arg.length = value ? std::char_traits<wchar_t>::length(value) : 0;
  } else if constexpr (std::is_convertible_v<U, const char*> && std::is_pointer_v<std::decay_t<U>>) {
    arg.kind = FormatArg::Kind::NarrowText;
    arg.narrow = value;
    arg.length = value ? std::char_traits<char>::length(value) : 0;
  } else if constexpr (std::is_same_v<U, std::wstring> || std::is_same_v<U, std::wstring_view>) {
    arg.kind = FormatArg::Kind::WideText;
    arg.wide = value.data();
    arg.length = value.size();
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
    arg.kind = FormatArg::Kind::NarrowText;
    arg.narrow = value.data();
    arg.length = value.size();
  } else if constexpr (requires { value.GetString(); value.GetLength(); }) {
    arg = makeFormatArg(value.GetString());
    arg.length = static_cast<std::size_t>(value.GetLength());
  } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
    arg.kind = FormatArg::Kind::Pointer;
    arg.natural = reinterpret_cast<std::uintptr_t>(static_cast<const volatile void*>(value));
    arg.bytes = static_cast<int>(sizeof(void*));
  } else {
    static_assert(sizeof(U) == 0, "type cannot be formatted");
  }
  return arg;
}

// Formats `format` with the captured arguments.
std::wstring formatPrintf(std::wstring_view format, std::span<const FormatArg> args);

}  // namespace nw::mfc

#include "platform/mfc/strformat.h"

#include <charconv>
#include <cmath>

#include "platform/win/codepage.h"
#include "platform/win/numtext.h"

namespace nw::mfc {
namespace {

struct Spec {
  bool left = false, plus = false, space = false, alternate = false, zero = false;
  int width = 0;
  int precision = -1;
  int lengthBits = 0;  // 0 = no length modifier
  wchar_t conversion = 0;
};

class ArgReader {
 public:
  explicit ArgReader(std::span<const FormatArg> args) : args_(args) {}
  const FormatArg* next() { return index_ < args_.size() ? &args_[index_++] : nullptr; }
  int nextInt() {
    const FormatArg* a = next();
    if (!a) return 0;
    switch (a->kind) {
      case FormatArg::Kind::Signed: return static_cast<int>(a->integer);
      case FormatArg::Kind::Unsigned: return static_cast<int>(a->natural);
      case FormatArg::Kind::Real: return static_cast<int>(a->real);
      default: return 0;
    }
  }

 private:
  std::span<const FormatArg> args_;
  std::size_t index_ = 0;
};

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int readNumber(std::wstring_view f, std::size_t& i) {
  int n = 0;
  while (i < f.size() && isDigit(f[i])) {
    if (n < 100000) n = n * 10 + (f[i] - L'0');
    ++i;
  }
  return n;
}

// Parses the length modifier at f[i]; returns the bits it names (0 for none).
int readLength(std::wstring_view f, std::size_t& i) {
  auto starts = [&](std::wstring_view s) { return f.substr(i, s.size()) == s; };
  if (starts(L"I64")) { i += 3; return 64; }
  if (starts(L"I32")) { i += 3; return 32; }
  if (starts(L"hh")) { i += 2; return 8; }
  if (starts(L"ll")) { i += 2; return 64; }
  if (i >= f.size()) return 0;
  switch (f[i]) {
    case L'h': ++i; return 16;
    case L'l': case L'w': ++i; return 32;
    case L'L': case L'q': case L'j': case L'z': case L't': case L'I': ++i; return 64;
    default: return 0;
  }
}

void pad(std::wstring& out, const std::wstring& body, const Spec& spec) {
  const int fill = spec.width - static_cast<int>(body.size());
  if (fill <= 0) { out += body; return; }
  if (spec.left) { out += body; out.append(static_cast<std::size_t>(fill), L' '); return; }
  out.append(static_cast<std::size_t>(fill), L' ');
  out += body;
}

// Sign or prefix, then zero padding up to the width, then digits.
void padNumber(std::wstring& out, const std::wstring& prefix, const std::wstring& digits, const Spec& spec,
               bool zeroAllowed) {
  if (spec.zero && !spec.left && zeroAllowed) {
    const int fill = spec.width - static_cast<int>(prefix.size() + digits.size());
    out += prefix;
    if (fill > 0) out.append(static_cast<std::size_t>(fill), L'0');
    out += digits;
    return;
  }
  pad(out, prefix + digits, spec);
}

std::wstring widen(std::string_view s) { return std::wstring(s.begin(), s.end()); }

void formatInteger(std::wstring& out, const FormatArg& arg, const Spec& spec) {
  const wchar_t c = spec.conversion;
  const bool isSigned = c == L'd' || c == L'i';
  int bits = spec.lengthBits;
  unsigned long long raw = 0;
  int argBits = 32;
  switch (arg.kind) {
    case FormatArg::Kind::Signed: raw = static_cast<unsigned long long>(arg.integer); argBits = arg.bytes * 8; break;
    case FormatArg::Kind::Unsigned:
    case FormatArg::Kind::Pointer: raw = arg.natural; argBits = arg.bytes * 8; break;
    case FormatArg::Kind::Real: raw = static_cast<unsigned long long>(static_cast<long long>(arg.real)); argBits = 64; break;
    default: break;
  }
  if (bits == 0) bits = argBits < 32 ? 32 : argBits;
  const unsigned long long mask = bits >= 64 ? ~0ULL : ((1ULL << bits) - 1);
  unsigned long long magnitude = raw & mask;
  bool negative = false;
  if (isSigned && bits < 64 && (magnitude >> (bits - 1)) & 1) {
    negative = true;
    magnitude = ((~magnitude) & mask) + 1;
  } else if (isSigned && bits >= 64 && static_cast<long long>(magnitude) < 0) {
    negative = true;
    magnitude = 0 - magnitude;
  }
  const int base = (c == L'o') ? 8 : (c == L'x' || c == L'X') ? 16 : 10;
  char buffer[72];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base).ptr;
  std::wstring digits = widen(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
  if (c == L'X')
    for (wchar_t& d : digits) if (d >= L'a' && d <= L'f') d = static_cast<wchar_t>(d - L'a' + L'A');
  if (spec.precision == 0 && magnitude == 0) digits.clear();
  if (spec.precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), L'0');
  std::wstring prefix;
  if (negative) prefix = L"-";
  else if (isSigned && spec.plus) prefix = L"+";
  else if (isSigned && spec.space) prefix = L" ";
  if (spec.alternate && magnitude != 0) {
    if (base == 16) prefix = (c == L'X') ? L"0X" : L"0x";
    if (base == 8 && (digits.empty() || digits[0] != L'0')) digits.insert(0, 1, L'0');
  }
  padNumber(out, prefix, digits, spec, spec.precision < 0);
}

void formatReal(std::wstring& out, const FormatArg& arg, const Spec& spec) {
  double value = 0;
  switch (arg.kind) {
    case FormatArg::Kind::Real: value = arg.real; break;
    case FormatArg::Kind::Signed: value = static_cast<double>(arg.integer); break;
    case FormatArg::Kind::Unsigned: value = static_cast<double>(arg.natural); break;
    default: break;
  }
  char conversion = static_cast<char>(spec.conversion == L'F' ? L'f' : spec.conversion);
  std::wstring body = formatDoubleW(std::fabs(value), conversion, spec.precision);
  if (spec.alternate && body.find(L'.') == std::wstring::npos && std::isfinite(value)) {
    const auto e = body.find_first_of(L"eE");
    body.insert(e == std::wstring::npos ? body.size() : e, 1, L'.');
  }
  std::wstring prefix;
  if (std::signbit(value)) prefix = L"-";
  else if (spec.plus) prefix = L"+";
  else if (spec.space) prefix = L" ";
  padNumber(out, prefix, body, spec, std::isfinite(value));
}

void formatText(std::wstring& out, const FormatArg& arg, const Spec& spec) {
  std::wstring text;
  if (arg.kind == FormatArg::Kind::WideText)
    text = arg.wide ? std::wstring(arg.wide, arg.length) : L"(null)";
  else if (arg.kind == FormatArg::Kind::NarrowText)
    text = arg.narrow ? fromAnsi(std::string_view(arg.narrow, arg.length)) : L"(null)";
  else if (arg.kind == FormatArg::Kind::Pointer && arg.natural == 0)
    text = L"(null)";
  if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size())
    text.resize(static_cast<std::size_t>(spec.precision));
  pad(out, text, spec);
}

void formatChar(std::wstring& out, const FormatArg& arg, const Spec& spec) {
  wchar_t ch = 0;
  if (arg.kind == FormatArg::Kind::Signed) ch = static_cast<wchar_t>(arg.integer);
  if (arg.kind == FormatArg::Kind::Unsigned) ch = static_cast<wchar_t>(arg.natural);
  pad(out, std::wstring(1, ch), spec);
}

void formatPointer(std::wstring& out, const FormatArg& arg, const Spec& spec) {
  unsigned long long value = arg.kind == FormatArg::Kind::Signed ? static_cast<unsigned long long>(arg.integer) : arg.natural;
  std::wstring digits(16, L'0');
  for (int i = 15; i >= 0; --i, value >>= 4) digits[static_cast<std::size_t>(i)] = L"0123456789ABCDEF"[value & 15];
  pad(out, digits, spec);
}

}  // namespace

std::wstring formatPrintf(std::wstring_view f, std::span<const FormatArg> args) {
  std::wstring out;
  out.reserve(f.size() + 16);
  ArgReader reader(args);
  std::size_t i = 0;
  while (i < f.size()) {
    if (f[i] != L'%') { out += f[i++]; continue; }
    const std::size_t start = i++;
    if (i < f.size() && f[i] == L'%') { out += L'%'; ++i; continue; }
    Spec spec;
    for (bool more = true; more && i < f.size();) {
      switch (f[i]) {
        case L'-': spec.left = true; ++i; break;
        case L'+': spec.plus = true; ++i; break;
        case L' ': spec.space = true; ++i; break;
        case L'#': spec.alternate = true; ++i; break;
        case L'0': spec.zero = true; ++i; break;
        default: more = false;
      }
    }
    if (i < f.size() && f[i] == L'*') {
      ++i;
      spec.width = reader.nextInt();
      if (spec.width < 0) { spec.left = true; spec.width = -spec.width; }
    } else {
      spec.width = readNumber(f, i);
    }
    if (i < f.size() && f[i] == L'.') {
      ++i;
      if (i < f.size() && f[i] == L'*') { ++i; spec.precision = reader.nextInt(); if (spec.precision < 0) spec.precision = -1; }
      else spec.precision = readNumber(f, i);
    }
    spec.lengthBits = readLength(f, i);
    if (i >= f.size()) { out.append(f.substr(start)); break; }
    spec.conversion = f[i++];
    if (std::wstring_view(L"diuoxXfFeEgGsScCpn").find(spec.conversion) == std::wstring_view::npos) {
      out.append(f.substr(start, i - start));
      continue;
    }
    const FormatArg* arg = reader.next();
    if (!arg) continue;
    switch (spec.conversion) {
      case L'd': case L'i': case L'u': case L'o': case L'x': case L'X': formatInteger(out, *arg, spec); break;
      case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': formatReal(out, *arg, spec); break;
      case L's': case L'S': formatText(out, *arg, spec); break;
      case L'c': case L'C': formatChar(out, *arg, spec); break;
      case L'p': formatPointer(out, *arg, spec); break;
      default: break;  // %n writes nothing
    }
  }
  return out;
}

}  // namespace nw::mfc

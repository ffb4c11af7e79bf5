#include "autocad/main/seexception.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

#include "platform/win/faulthandler.h"

IMPLEMENT_DYNAMIC(CSeException, CException)

namespace {

struct KnownCode {
  DWORD code;
  const char* name;
};

constexpr KnownCode kKnownCodes[] = {
    {0x80000001, "GUARD_PAGE"},          {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},          {0x80000004, "SINGLE_STEP"},
    {0xC0000005, "ACCESS_VIOLATION"},    {0xC0000006, "IN_PAGE_ERROR"},
    {0xC0000008, "INVALID_HANDLE"},      {0xC000001D, "ILLEGAL_INSTRUCTION"},
    {0xC0000025, "NONCONTINUABLE_EXCEPTION"}, {0xC0000026, "INVALID_DISPOSITION"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},  {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"}, {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},     {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},  {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},    {0xC00000FD, "STACK_OVERFLOW"},
};

const char* CodeName(DWORD code) {
  for (const auto& known : kKnownCodes)
    if (known.code == code) return known.name;
  return nullptr;
}

// Appends to a fixed buffer without allocating; cuts at the end.
struct FixedText {
  char* text;
  std::size_t size;
  std::size_t length = 0;
  void add(const char* part) {
    for (; *part && length + 1 < size; ++part) text[length++] = *part;
    text[length] = '\0';
  }
  void addHex8(std::uint32_t value) {
    char digits[9];
    for (int i = 7; i >= 0; --i, value >>= 4) digits[i] = "0123456789abcdef"[value & 15];
    digits[8] = '\0';
    add(digits);
  }
};

void FormatInto(DWORD code, const void* address, char* text, std::size_t size) {
  if (size == 0) return;
  FixedText out{text, size};
  text[0] = '\0';
  const char* name = CodeName(code);
  if (!name) {
    out.add("Unknown exception.");
    return;
  }
  out.add("Exception ");
  out.add(name);
  out.add(" (0x");
  out.addHex8(code);
  out.add(") at address 0x");
  out.addHex8(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address)));
  out.add(".");
}

}  // namespace

void* CSeException::GetFaultAddress() const {
  return pointers_ && pointers_->ExceptionRecord ? pointers_->ExceptionRecord->ExceptionAddress : nullptr;
}

bool CSeException::FormatFaultText(CString& text) const {
  text = ErrorText();
  return CodeName(code_) != nullptr;
}

CString CSeException::ErrorText() const {
  char buffer[128];
  FormatInto(code_, GetFaultAddress(), buffer, sizeof buffer);
  std::wstring wide(buffer, buffer + std::strlen(buffer));
  return CString(wide.c_str());
}

BOOL CSeException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) const {
  if (helpContext) *helpContext = 0;
  const CString text = ErrorText();
  const std::wstring_view view(text.GetString());
  if (!error || maxError == 0) return FALSE;
  if (view.size() >= maxError) {
    error[0] = L'\0';
    return FALSE;
  }
  std::wmemcpy(error, view.data(), view.size());
  error[view.size()] = L'\0';
  return TRUE;
}

BOOL CSeException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext) {
  return static_cast<const CSeException*>(this)->GetErrorMessage(error, maxError, helpContext);
}

namespace nw::plugin {

void DescribeFault(EXCEPTION_POINTERS* fault, char* text, std::size_t size) {
  const EXCEPTION_RECORD* record = fault ? fault->ExceptionRecord : nullptr;
  FormatInto(record ? record->ExceptionCode : 0, record ? record->ExceptionAddress : nullptr, text, size);
}

void InstallFaultTexts() { nw::setFaultDescriber(&DescribeFault); }

}  // namespace nw::plugin

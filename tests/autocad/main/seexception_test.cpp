// Fault texts: known and unknown codes, the address's low 32 bits, the buffer rule.
#include "autocad/main/seexception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(SeException, TextsOfKnownAndUnknownCodes) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = 0xC0000005;
  // The address has twelve hex digits and the text keeps the last eight, so 0x123456789abc is
  // shown as 0x56789abc.
  record.ExceptionAddress = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x123456789abcULL));
  EXCEPTION_POINTERS pointers{&record, nullptr};
  CSeException fault(0xC0000005, &pointers);
  CString text;
  EXPECT_TRUE(fault.FormatFaultText(text));
  EXPECT_EQ(std::wstring(text.GetString()), L"Exception ACCESS_VIOLATION (0xc0000005) at address 0x56789abc.");
  char described[128];
  nw::plugin::DescribeFault(&pointers, described, sizeof described);
  EXPECT_STREQ(described, "Exception ACCESS_VIOLATION (0xc0000005) at address 0x56789abc.");

  // The code given to the constructor decides, since the record behind the pointers still holds
  // 0xC0000005. A false result still replaces the text left from the first fault.
  CSeException unknown(0x12345678, &pointers);
  EXPECT_FALSE(unknown.FormatFaultText(text));
  EXPECT_EQ(std::wstring(text.GetString()), L"Unknown exception.");
}

TEST(SeException, MessageMustFitWithItsTerminator) {
  CSeException unknown(0x1, nullptr);
  const std::wstring expected = L"Unknown exception.";
  wchar_t buffer[64];
  UINT help = 7;
  // The text has 18 characters, so a size of 18 leaves no room for the terminator and 19 is the
  // smallest that works. A refusal still empties the buffer and sets the help id to 0.
  EXPECT_FALSE(unknown.GetErrorMessage(buffer, static_cast<UINT>(expected.size()), &help));
  EXPECT_EQ(buffer[0], L'\0');
  EXPECT_EQ(help, 0u);
  EXPECT_TRUE(unknown.GetErrorMessage(buffer, static_cast<UINT>(expected.size() + 1), &help));
  EXPECT_EQ(std::wstring(buffer), expected);
}

}  // namespace

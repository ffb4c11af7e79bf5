// CSeException: a processor or system fault (access violation, division by zero …) with its
// Windows exception code, and its message "Exception <NAME> (0x<code>) at address 0x<low 32
// bits>." or "Unknown exception." for a code outside the known table.
//
// Faults are never resumed here: instead of a translator that throws, InstallFaultTexts makes
// the host's crash report word the fault with this class's text. DescribeFault is that
// describer; it allocates nothing and is safe inside a signal handler.
#pragma once

#include <cstddef>

#include "platform/mfc/afxexcept.h"
#include "platform/win/wintypes.h"

class CSeException : public CException {
 public:
  DECLARE_DYNAMIC(CSeException)
  CSeException(DWORD code, EXCEPTION_POINTERS* pointers) : code_(code), pointers_(pointers) {}
  CSeException(const CSeException&) = default;

  DWORD GetCode() const { return code_; }
  EXCEPTION_POINTERS* GetExceptionPointers() const { return pointers_; }
  void* GetFaultAddress() const;

  // False (with the unknown-code text) for a code outside the table.
  bool FormatFaultText(CString& text) const;
  // True when the text fits the buffer with its terminator; otherwise an empty buffer and false.
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) const override;
  BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr) override;
  CString ErrorText() const override;

 private:
  DWORD code_;
  EXCEPTION_POINTERS* pointers_;
};

namespace nw::plugin {

// The fault text into `text` (at most `size` bytes with the terminator); async-signal-safe.
void DescribeFault(EXCEPTION_POINTERS* fault, char* text, std::size_t size);
void InstallFaultTexts();

}  // namespace nw::plugin

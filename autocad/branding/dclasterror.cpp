#include "autocad/branding/dclasterror.h"

namespace {

struct DcLastError {
  std::int32_t code = 0;
  CString text;
};

DcLastError& LastError() {
  static DcLastError error;
  return error;
}

}  // namespace

void DcClearLastError() { LastError() = DcLastError{}; }

void DcSetLastError(std::int32_t code, const CString& text) { LastError() = {code, text}; }

std::int32_t DcGetLastErrorCode() { return LastError().code; }

CString DcGetLastErrorText() { return LastError().text; }

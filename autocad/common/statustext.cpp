/*
 * Writes the status as its number, not a symbolic name.
 */
#include "autocad/common/statustext.h"

#include <string>

CString ErrorStatusText(Acad::ErrorStatus status) {
  return CString(L"Acad::ErrorStatus " + std::to_wstring(static_cast<int>(status)));
}

/*
 * Keeps one flag that a busy failure raises and later successes leave standing, until
 * ForgetStandardsBusy clears it.
 */
#include "qvslib/src/ftm/standardsbusy.h"

#include <cwchar>

#include "kelnorlib/qzdbwin.h"

namespace {
bool busy = false;
}  // namespace

void ForgetStandardsBusy() { busy = false; }

void NoteIfStandardsBusy(int status) {
  if (status == 0) return;
  wchar_t text[512] = {};
  if (qzDBWin_getErrorTextW(text, status) && std::wcsstr(text, L"database is locked") != nullptr) busy = true;
}

bool StandardsWereBusy() { return busy; }

// The fault handler: a crash report instead of a silent death, and no attempt to go on.
//
// installFaultHandler() catches SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (on an alternate
// stack, so a stack overflow is reported too). On a fault it writes to stderr:
//   *** Normwright fatal fault: SIGSEGV (segmentation fault)
//   <the describer's text, by default "Exception ACCESS_VIOLATION (0xc0000005) at address 0x…">
//   Current command: <text>     Drawing: <text>
//   Backtrace: <frames>
// and leaves with _exit(128 + signal): no atexit handler, destructor or save runs, so files on
// disk stay as their last completed (atomic) write left them. A fault is never resumed.
//
// The report's context texts are set by the host through setFaultContext*; they are formatted
// into fixed buffers when set, so the handler itself only copies bytes (async-signal-safe).
// The signal is translated to the Windows exception code it stands for (faultCodeForSignal);
// system code that keeps its own exception texts registers a FaultDescriber to word that line
// (no line for SIGABRT, which stands for no exception code). REQUIRES of a describer: no allocation, locks or stdio (it runs inside the
// signal handler); a describer that hangs is cut off by an alarm and the process still exits.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/win/wintypes.h"

namespace nw {

// Writes the text of a fault into `text` (at most `size` bytes with the terminating zero).
using FaultDescriber = void (*)(EXCEPTION_POINTERS* fault, char* text, std::size_t size);

// Installs the handlers for the process (idempotent). Call from the main thread at start-up.
void installFaultHandler();
// Alternate signal stack for the calling thread, so its stack overflows are reported.
void prepareFaultStackForThread();

// Context texts of the report; empty clears. Longer texts are cut (not inside a UTF-8 sequence).
void setFaultContextCommand(std::wstring_view command);
void setFaultContextDrawing(std::wstring_view drawing);

// Registers the describer of the exception line (nullptr: the built-in text).
void setFaultDescriber(FaultDescriber describer);

// The Windows exception code a fault signal stands for (si_code refines it: FPE_INTDIV is
// EXCEPTION_INT_DIVIDE_BY_ZERO, FPE_FLTDIV EXCEPTION_FLT_DIVIDE_BY_ZERO, BUS_ADRALN
// EXCEPTION_DATATYPE_MISALIGNMENT …). 0 for SIGABRT and other signals without one.
DWORD faultCodeForSignal(int signal, int siCode);

// The name of a known exception code without its EXCEPTION_ prefix ("ACCESS_VIOLATION"), or
// nullptr. Async-signal-safe.
const char* faultCodeName(DWORD code);

}  // namespace nw

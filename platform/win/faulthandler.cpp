/*
 * Turns a fatal signal into a report on standard error and then ends the process.
 * installFaultHandler sets up the signals once; from then on a fault runs onFault, which maps the
 * signal to a Windows exception code, describes it, and prints the current command, the drawing
 * and a backtrace. The host supplies those texts, and optionally its own describer, ahead of time
 * through atomics that the handler reads without a lock. Code reached from the handler must avoid
 * allocation, locks and stdio, since the fault may have struck in the middle of any of them.
 */
#include "platform/win/faulthandler.h"

#include <execinfo.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/win/codepage.h"

namespace nw {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kContextBytes = 512;
// Seconds for the whole report, not just the describer: the alarm is set once, at the start of
// onFault.
constexpr unsigned kDescriberSeconds = 2;

// A context text, written by the host and read by the handler. Two buffers: the writer fills
// the one not in use, then flips `current`, so the handler never reads a half-written text.
struct ContextText {
  char buffers[2][kContextBytes] = {};
  std::atomic<int> current{0};
  // Keeps two writers from filling the same spare buffer. The handler never takes it, as the
  // thread that faulted might be holding it.
  std::mutex writer;

  void set(std::wstring_view text) {
    const std::string utf8 = toUtf8(text);
    // One byte is kept for the terminator, so at most 511 bytes of text are stored, cut between
    // UTF-8 sequences.
    const std::string_view cut = utf8Prefix(utf8, kContextBytes - 1);
    std::lock_guard lock(writer);
    const int next = 1 - current.load();
    std::memcpy(buffers[next], cut.data(), cut.size());
    buffers[next][cut.size()] = '\0';
    // The flip comes last, after text and terminator are in place; done earlier, it would show the
    // handler an unfinished buffer.
    current.store(next);
  }
  const char* get() const { return buffers[current.load()]; }
};

ContextText& commandText() {
  static ContextText text;
  return text;
}
ContextText& drawingText() {
  static ContextText text;
  return text;
}
std::atomic<FaultDescriber>& describer() {
  static std::atomic<FaultDescriber> d{nullptr};
  return d;
}

struct CodeName {
  DWORD code;
  const char* name;
};
// Holds more codes than faultCodeForSignal returns, such as BREAKPOINT, so faultCodeName can name
// those too.
constexpr CodeName kCodeNames[] = {
    {EXCEPTION_GUARD_PAGE, "GUARD_PAGE"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "DATATYPE_MISALIGNMENT"},
    {EXCEPTION_BREAKPOINT, "BREAKPOINT"},
    {EXCEPTION_SINGLE_STEP, "SINGLE_STEP"},
    {EXCEPTION_ACCESS_VIOLATION, "ACCESS_VIOLATION"},
    {EXCEPTION_IN_PAGE_ERROR, "IN_PAGE_ERROR"},
    {EXCEPTION_INVALID_HANDLE, "INVALID_HANDLE"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "ILLEGAL_INSTRUCTION"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "NONCONTINUABLE_EXCEPTION"},
    {EXCEPTION_INVALID_DISPOSITION, "INVALID_DISPOSITION"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "FLT_DENORMAL_OPERAND"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "FLT_DIVIDE_BY_ZERO"},
    {EXCEPTION_FLT_INEXACT_RESULT, "FLT_INEXACT_RESULT"},
    {EXCEPTION_FLT_INVALID_OPERATION, "FLT_INVALID_OPERATION"},
    {EXCEPTION_FLT_OVERFLOW, "FLT_OVERFLOW"},
    {EXCEPTION_FLT_STACK_CHECK, "FLT_STACK_CHECK"},
    {EXCEPTION_FLT_UNDERFLOW, "FLT_UNDERFLOW"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, "INT_OVERFLOW"},
    {EXCEPTION_PRIV_INSTRUCTION, "PRIV_INSTRUCTION"},
    {EXCEPTION_STACK_OVERFLOW, "STACK_OVERFLOW"},
};

const char* signalText(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "unexpected signal";
  }
}

// Async-signal-safe output helpers.
void put(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    // write may take only part of the text, so the loop goes on from where it stopped. An error
    // ends the output quietly, as there is nowhere left to report it.
    const ssize_t n = ::write(STDERR_FILENO, text, left);
    if (n <= 0) return;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Appends to a text that must already be terminated, and cuts what does not fit. The result is
// terminated in every case.
void appendText(char* out, std::size_t size, const char* text) {
  std::size_t used = std::strlen(out);
  while (*text && used + 1 < size) out[used++] = *text++;
  out[used] = '\0';
}

void appendHex(char* out, std::size_t size, std::uint64_t value, int digits) {
  // Room for "0x", 16 digits and the terminator, so `digits` may be at most 16. The highest digit
  // comes first: with 8 digits, 0xC0000005 is shifted by 28 for its 'c' and by 0 for its '5'.
  char hex[19] = "0x";
  for (int i = 0; i < digits; ++i)
    hex[2 + i] = "0123456789abcdef"[(value >> (4 * (digits - 1 - i))) & 0xF];
  hex[2 + digits] = '\0';
  appendText(out, size, hex);
}

// Built by hand from the append helpers because the printf family is not async-signal-safe. Gives
// "Exception NAME (0x........) at address 0x................."
void builtInDescription(EXCEPTION_POINTERS* fault, char* text, std::size_t size) {
  const DWORD code = fault->ExceptionRecord->ExceptionCode;
  text[0] = '\0';
  const char* name = faultCodeName(code);
  appendText(text, size, "Exception ");
  appendText(text, size, name ? name : "(none)");
  appendText(text, size, " (");
  appendHex(text, size, code, 8);
  appendText(text, size, ") at address ");
  appendHex(text, size, reinterpret_cast<std::uintptr_t>(fault->ExceptionRecord->ExceptionAddress), 16);
  appendText(text, size, ".");
}

// Takes the program counter from the registers saved at the fault. On other processors the address
// is null, and the report shows it as zeros.
void* instructionAddress(void* context) {
#if defined(__x86_64__)
  return reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return reinterpret_cast<void*>(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
  return nullptr;
#endif
}

// Each piece is written out at once, so what is already printed survives if a later step faults or
// the alarm goes off. The process ends through _exit, which runs no destructors or atexit handlers
// on top of damaged state, with the shell's status for a signal: 128 + 11 = 139 for SIGSEGV.
[[noreturn]] void onFault(int signal, siginfo_t* info, void* context) {
  // A describer or backtrace that hangs must not keep the process alive.
  ::alarm(kDescriberSeconds);

  EXCEPTION_RECORD record{};
  record.ExceptionCode = faultCodeForSignal(signal, info ? info->si_code : 0);
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = instructionAddress(context);
  // For these two signals si_addr is the memory address that was touched, unlike ExceptionAddress,
  // which is the instruction that touched it.
  if (info && (signal == SIGSEGV || signal == SIGBUS)) {
    record.NumberParameters = 2;
    record.ExceptionInformation[1] = reinterpret_cast<ULONG_PTR>(info->si_addr);
  }
  EXCEPTION_POINTERS pointers{&record, context};

  put("\n*** Normwright fatal fault: ");
  put(signalText(signal));
  put("\n");
  // SIGABRT has no exception code, so its report goes straight from the signal's name to the
  // context texts.
  if (record.ExceptionCode != 0) {
    char text[512] = {};
    const FaultDescriber custom = describer().load();
    (custom ? custom : builtInDescription)(&pointers, text, sizeof text);
    // A describer that fills the whole buffer without a terminator must not send put past its end.
    text[sizeof text - 1] = '\0';
    put(text);
    put("\n");
  }
  put("Current command: ");
  put(commandText().get());
  put("\nDrawing: ");
  put(drawingText().get());
  put("\nBacktrace:\n");
  void* frames[64];
  // The frames are written straight to the descriptor because backtrace_symbols would allocate its
  // result with malloc.
  const int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
  put("Nothing was saved.\n");
  ::_exit(128 + signal);
}

}  // namespace

// A stack overflow leaves no room to run the handler on the normal stack, so it gets one of its
// own. Alternate stacks belong to one thread: installFaultHandler prepares only the thread that
// first calls it, and other threads must call this themselves. Repeated calls do nothing.
void prepareFaultStackForThread() {
  // The stack lives as long as its thread, which is as long as a handler can run on it.
  static thread_local std::unique_ptr<char[]> stack;
  if (stack) return;
  const std::size_t size = 64 * 1024;
  stack = std::make_unique<char[]>(size);
  stack_t alt{};
  alt.ss_sp = stack.get();
  alt.ss_size = size;
  ::sigaltstack(&alt, nullptr);
}

void installFaultHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    // backtrace() loads its unwinder on first use; do that now, not inside the handler.
    void* warm[1];
    ::backtrace(warm, 1);
    prepareFaultStackForThread();
    struct sigaction action {};
    action.sa_sigaction = onFault;
    // SA_SIGINFO passes the fault's details and registers, and SA_ONSTACK selects the prepared
    // stack. SA_RESETHAND puts back the default action, so the handler is not entered again for
    // the same signal.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // The other fault signals are blocked while the handler runs. A real fault inside it then
    // kills the process instead of starting a second report within the first.
    for (int s : kFaultSignals) sigaddset(&action.sa_mask, s);
    for (int s : kFaultSignals) ::sigaction(s, &action, nullptr);
  });
}

void setFaultContextCommand(std::wstring_view command) { commandText().set(command); }
void setFaultContextDrawing(std::wstring_view drawing) { drawingText().set(drawing); }
// The describer runs inside the signal handler, so it is bound by the same limits. Null brings
// back the built-in description.
void setFaultDescriber(FaultDescriber d) { describer().store(d); }

// Uses si_code to tell apart faults that share a signal: an integer division by zero arrives as
// SIGFPE with FPE_INTDIV and becomes INT_DIVIDE_BY_ZERO. A SIGFPE with a code not listed counts as
// an invalid operation. 0 means that no exception code fits.
DWORD faultCodeForSignal(int signal, int siCode) {
  switch (signal) {
    case SIGSEGV:
      return EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
      return siCode == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGFPE:
      switch (siCode) {
        case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND: return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default: return EXCEPTION_FLT_INVALID_OPERATION;
      }
    case SIGILL:
      return (siCode == ILL_PRVOPC || siCode == ILL_PRVREG) ? EXCEPTION_PRIV_INSTRUCTION
                                                             : EXCEPTION_ILLEGAL_INSTRUCTION;
    default:
      return 0;
  }
}

// A plain scan of a constant table, so the handler can use it. Null for a code not listed, which
// callers must check.
const char* faultCodeName(DWORD code) {
  for (const auto& entry : kCodeNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

}  // namespace nw

/*
 * Starts a helper program that faults on purpose and judges it by its exit code and error output,
 * because a fatal fault would end the test process itself. The tests that fault pass a mode, a
 * kind of fault and a drawing path through wintest::runHelper. The mapping from signals to
 * exception codes needs no child process and is called directly.
 */
#include "platform/win/faulthandler.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "tests/platform/win/wintest.h"
#include "tests/support/testenv.h"

namespace {

TEST(FaultHandler, AFaultPrintsTheReportSavesNothingAndExitsNonZero) {
  struct Case {
    const char* kind;
    int signal;
    const char* signalName;
    // Null where the signal has no Windows exception, as for SIGABRT; the check for the exception
    // line is then skipped.
    const char* exception;
  };
  const Case cases[] = {
      {"segv", SIGSEGV, "SIGSEGV (segmentation fault)", "Exception ACCESS_VIOLATION (0xc0000005) at address 0x"},
      {"fpe", SIGFPE, "SIGFPE (arithmetic fault)", "Exception INT_DIVIDE_BY_ZERO (0xc0000094)"},
      {"ill", SIGILL, "SIGILL (illegal instruction)", "Exception ILLEGAL_INSTRUCTION (0xc000001d)"},
      {"abort", SIGABRT, "SIGABRT (abort)", nullptr},
  };
  for (const auto& c : cases) {
    nwtest::TempDir dir;
    const auto drawing = dir / "plan.dxf";
    // The text is a marker: reading it back unchanged after the fault shows that the handler did
    // not write to the drawing.
    nwtest::writeText(drawing, "the saved drawing");
    const auto run = wintest::runHelper({"fault", c.kind, drawing.string()});
    // The exit code follows the shell's convention for a process ended by a signal, so SIGSEGV,
    // number 11, gives 139.
    EXPECT_EQ(run.exitCode, 128 + c.signal) << c.kind;
    EXPECT_NE(run.err.find(std::string("*** Normwright fatal fault: ") + c.signalName), std::string::npos) << run.err;
    if (c.exception) {
      EXPECT_NE(run.err.find(c.exception), std::string::npos) << run.err;
    }
    EXPECT_NE(run.err.find("Current command: QVSCHECK\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Drawing: /drawings/plan \u00e9.dxf\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Backtrace:\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nwwin_helper"), std::string::npos) << "frames name the program: " << run.err;
    EXPECT_EQ(nwtest::readText(drawing), "the saved drawing") << c.kind;
  }
}

TEST(FaultHandler, ARegisteredDescriberWordsTheException) {
  nwtest::TempDir dir;
  const auto run = wintest::runHelper({"fault-described", "segv", (dir / "a.dxf").string()});
  EXPECT_EQ(run.exitCode, 128 + SIGSEGV);
  // The line breaks on both sides make sure the describer's text stands on a line of its own.
  EXPECT_NE(run.err.find("\ndescribed code c0000005\n"), std::string::npos) << run.err;
}

TEST(FaultHandler, SignalsMapToTheWindowsExceptionCodes) {
  struct Case {
    int signal, code;
    DWORD expected;
  };
  // The signal alone is not enough: SIGFPE stands for four different exceptions here, and only the
  // second number tells them apart.
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, EXCEPTION_ACCESS_VIOLATION},     {SIGBUS, BUS_ADRERR, EXCEPTION_IN_PAGE_ERROR},
      {SIGBUS, BUS_ADRALN, EXCEPTION_DATATYPE_MISALIGNMENT},  {SIGFPE, FPE_INTDIV, EXCEPTION_INT_DIVIDE_BY_ZERO},
      {SIGFPE, FPE_FLTDIV, EXCEPTION_FLT_DIVIDE_BY_ZERO},     {SIGFPE, FPE_INTOVF, EXCEPTION_INT_OVERFLOW},
      {SIGFPE, FPE_FLTINV, EXCEPTION_FLT_INVALID_OPERATION},  {SIGILL, ILL_ILLOPC, EXCEPTION_ILLEGAL_INSTRUCTION},
      {SIGILL, ILL_PRVOPC, EXCEPTION_PRIV_INSTRUCTION},       {SIGABRT, 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nw::faultCodeForSignal(c.signal, c.code), c.expected) << c.signal;
  EXPECT_STREQ(nw::faultCodeName(EXCEPTION_STACK_OVERFLOW), "STACK_OVERFLOW");
  // A code without a name gives null, so callers must test the result before printing it.
  EXPECT_EQ(nw::faultCodeName(0x12345678), nullptr);
}

}  // namespace

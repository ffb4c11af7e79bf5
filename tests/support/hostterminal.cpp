/*
 * Runs nwhost as the child of a pseudo-terminal and feeds it typed lines while gathering what it
 * shows. One poll loop does both: it writes only while lines are left and reads until the terminal
 * closes or stays silent. A turn holds back the end of input until its text has appeared.
 */
#include "tests/support/hostterminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nwtest {

RunResult hostOnTerminal(const DefaultSetup& setup, const std::vector<std::string>& args, const std::string& input,
                         const TerminalTurn* turn) {
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) setup.execHost(args);
  RunResult result;
  if (pid < 0) return result;
  std::string typed = input + (turn == nullptr ? "\x04" : "");
  bool waiting = turn != nullptr;
  std::size_t written = 0;
  char buffer[4096];
  for (;;) {
    if (waiting && result.out.find(turn->shown) != std::string::npos) {
      if (turn->meanwhile) turn->meanwhile();
      typed += turn->then + "\x04";
      waiting = false;
    }
    pollfd fd{master, static_cast<short>(POLLIN | (written < typed.size() ? POLLOUT : 0)), 0};
    if (::poll(&fd, 1, 60000) <= 0) break;
    if ((fd.revents & POLLOUT) != 0 && written < typed.size()) {
      // One line at a time, so the end of input comes after the lines.
      const std::size_t end = typed.find('\n', written);
      const std::size_t size = (end == std::string::npos ? typed.size() : end + 1) - written;
      const ssize_t n = ::write(master, typed.data() + written, size);
      if (n > 0) written += static_cast<std::size_t>(n);
    }
    if ((fd.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      // On Linux, reading the master fails with EIO once the child has closed the terminal, so an
      // error here is the normal end.
      if (n <= 0) break;
      result.out.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal gets 128 plus its number, as in a shell: SIGKILL gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace nwtest

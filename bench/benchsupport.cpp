#include "bench/benchsupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace nw::bench {

std::string RunProgram(const std::vector<std::string>& argv) {
  int pipefd[2];
  if (pipe(pipefd) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pipefd[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipefd[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  close(pipefd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

std::vector<std::string> DrawingsToMeasure(int argc, char** argv, const std::filesystem::path& source) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--large" && i + 1 < argc) {
      const std::string large = argv[++i];
      if (!std::filesystem::exists(large)) {
        std::printf("making %s with ezdxf …\n", large.c_str());
        RunProgram({"/usr/bin/python3", (source / "make_large_dxf.py").string(), large});
      }
      files.push_back(large);
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) files.push_back((source / "../../shared/corpus/dxf/3_us_main.dxf").string());
  return files;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace nw::bench

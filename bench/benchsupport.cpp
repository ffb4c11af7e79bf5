#include "bench/benchsupport.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace nw::bench {

std::string RunProgram(const std::vector<std::string>& argv, long* peakKiB) {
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
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (peakKiB) *peakKiB = usage.ru_maxrss;
  return out;
}

std::vector<std::string> DrawingsToMeasure(int argc, char** argv, const std::filesystem::path& source) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool varied = option == "--varied" && i + 2 < argc;
    if ((option == "--large" && i + 1 < argc) || varied) {
      const std::string file = argv[++i];
      std::vector<std::string> make = {"/usr/bin/python3", (source / "make_large_dxf.py").string(), file};
      if (varied) make.insert(make.end(), {argv[++i], "--varied"});
      if (!std::filesystem::exists(file)) {
        std::printf("making %s with ezdxf …\n", file.c_str());
        std::fflush(stdout);
        RunProgram(make);
      }
      files.push_back(file);
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) files.push_back((source / "../../shared/corpus/dxf/3_us_main.dxf").string());
  return files;
}

long PeakResidentKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace nw::bench

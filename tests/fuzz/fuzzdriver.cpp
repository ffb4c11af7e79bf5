// A small stand-in for libFuzzer's driver, for compilers without -fsanitize=fuzzer.
//
// Usage: <target> [-max_total_time=SECONDS] [-seed=N] [-max_len=BYTES] CORPUS_FILE_OR_DIR...
// Calls LLVMFuzzerInitialize when the target has one, runs every corpus input once (cut to
// -max_len, as libFuzzer does), then
// mutated copies (byte flips, truncation, spliced and repeated lines, numbers replaced by odd
// texts) until the time is up. An input that crashes the target ends the process; the last
// input is in "fuzz-last-input" for reproduction.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::size_t maxLen = 0;  // 0: no limit

void runOne(std::string input) {
  if (maxLen != 0 && input.size() > maxLen) input.resize(maxLen);
  {
    std::ofstream last("fuzz-last-input", std::ios::binary | std::ios::trunc);
    last << input;
  }
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string mutate(const std::string& base, const std::vector<std::string>& corpus, std::mt19937_64& rng) {
  std::string s = base;
  auto pick = [&](std::size_t n) { return n ? static_cast<std::size_t>(rng() % n) : 0; };
  static const char* kOdd[] = {"", "-", "1e999", "nan", "x", "-32769", "99999999999", "\xff\xfe", "0", "SECTION", "EOF", "{ACAD_REACTORS", "}"};
  int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    switch (rng() % 6) {
      case 0: s[pick(s.size())] = static_cast<char>(rng()); break;
      case 1: s.resize(pick(s.size())); break;
      case 2: {  // replace a line with an odd text
        std::size_t at = s.find('\n', pick(s.size()));
        if (at == std::string::npos) break;
        std::size_t end = s.find('\n', at + 1);
        if (end == std::string::npos) end = s.size();
        s.replace(at + 1, end - at - 1, kOdd[pick(sizeof kOdd / sizeof *kOdd)]);
        break;
      }
      case 3: {  // repeat a stretch
        std::size_t at = pick(s.size()), len = pick(std::min<std::size_t>(s.size() - at, 400));
        s.insert(at, s.substr(at, len));
        break;
      }
      case 4: {  // splice another input
        const std::string& other = corpus[pick(corpus.size())];
        std::size_t at = pick(other.size());
        s = s.substr(0, pick(s.size())) + other.substr(at, pick(other.size() - at));
        break;
      }
      default: s.erase(pick(s.size()), pick(64)); break;
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  double seconds = 10;
  std::uint64_t seed = 1;
  std::vector<std::string> corpus;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("-max_total_time=", 0) == 0) {
      seconds = std::atof(arg.c_str() + 16);
    } else if (arg.rfind("-max_len=", 0) == 0) {
      maxLen = std::strtoull(arg.c_str() + 9, nullptr, 10);
    } else if (arg.rfind("-seed=", 0) == 0) {
      seed = std::strtoull(arg.c_str() + 6, nullptr, 10);
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg))
        if (entry.is_regular_file()) corpus.push_back(readAll(entry.path()));
    } else if (!arg.empty() && arg[0] != '-') {
      corpus.push_back(readAll(arg));
    }
  }
  if (corpus.empty()) corpus.emplace_back("  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  for (const auto& input : corpus) runOne(input);
  std::mt19937_64 rng(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    runOne(mutate(corpus[rng() % corpus.size()], corpus, rng));
    ++runs;
  }
  std::printf("fuzz: %ld mutated inputs in %.0f s, no failure\n", runs, seconds);
  return 0;
}

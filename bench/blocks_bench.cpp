// Loading many block definitions against loading as many plain entities, with ezdxf's figures.
//
// Usage: blocks_bench [COUNT...]   (40000 by default)
// For each COUNT, make_blocks_dxf.py writes (once, into the temporary folder) a drawing of COUNT
// block definitions of one line each and one of COUNT lines in model space. Each load runs in a
// process of its own; it prints our load times, ezdxf.readfile's, and the ratio of the block
// drawing's load to the plain one's (goal: at most 2). Two counts show how the cost grows.
// Then, as -INSERT does, the insert of a drawing of as many blocks each referenced into an
// empty drawing, within an undo group, the source thrown away after: the insert and the end of
// its source against the load of that drawing (goal: at most 2).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbmain.h"

namespace {

namespace fs = std::filesystem;

// Child mode: load one drawing; print the load's milliseconds.
int measure(const std::string& file) {
  const auto t0 = std::chrono::steady_clock::now();
  AcDbDatabase db(false, true);
  if (db.readDwgFile(fs::path(file).wstring().c_str()) != Acad::eOk) return 2;
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
  return 0;
}

// Child mode: load one drawing, then insert it into an empty one as -INSERT does; print the
// milliseconds of the insert and the source's end.
int measureInsert(const std::string& file) {
  AcDbDatabase target(true, true);
  auto source = std::make_unique<AcDbDatabase>(false, true);
  if (source->readDwgFile(fs::path(file).wstring().c_str()) != Acad::eOk) return 2;
  const auto t0 = std::chrono::steady_clock::now();
  target.nwImpl().journal.beginGroup();
  AcDbObjectId block;
  if (target.insert(block, L"BIG", source.get(), false) != Acad::eOk) return 2;
  source.reset();
  target.nwImpl().journal.endGroup();
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
  return 0;
}

// The drawing of `count` blocks, of as many plain lines (`kind` "--plain") or of as many blocks
// each referenced ("--referenced").
fs::path drawing(const fs::path& source, int count, const std::string& kind = "") {
  const std::string stem = kind == "--plain" ? "nwbench_plain_" : kind == "--referenced" ? "nwbench_referenced_" : "nwbench_blocks_";
  const fs::path file = fs::temp_directory_path() / (stem + std::to_string(count) + ".dxf");
  if (!fs::exists(file)) {
    std::printf("making %s with ezdxf …\n", file.c_str());
    std::fflush(stdout);
    std::vector<std::string> make = {"/usr/bin/python3", (source / "make_blocks_dxf.py").string(), file.string(), std::to_string(count)};
    if (!kind.empty()) make.push_back(kind);
    nw::bench::RunProgram(make);
  }
  return file;
}

double ours(const std::string& self, const fs::path& file, const char* mode = "--measure") {
  return std::atof(nw::bench::RunProgram({self, mode, file.string()}).c_str());
}

// The median of five runs: an insert of a few tens of milliseconds moves with the machine's load.
double median(const std::string& self, const fs::path& file, const char* mode) {
  std::vector<double> runs;
  for (int i = 0; i < 5; ++i) runs.push_back(ours(self, file, mode));
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

double ezdxf(const fs::path& file) {
  const std::string script = "import sys,time,ezdxf\nt=time.perf_counter()\nezdxf.readfile(sys.argv[1])\nprint(time.perf_counter()-t)\n";
  return std::atof(nw::bench::RunProgram({"/usr/bin/python3", "-c", script, file.string()}).c_str()) * 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--measure") return measure(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--insert") return measureInsert(argv[2]);
  const std::string self = fs::canonical("/proc/self/exe").string();
  const fs::path source = fs::path(NW_BENCH_SOURCE_DIR);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts.push_back(40000);
  for (int count : counts) {
    const fs::path blocks = drawing(source, count), plain = drawing(source, count, "--plain");
    const double blocksMs = ours(self, blocks), plainMs = ours(self, plain);
    std::printf("%d block definitions (%.1f MB): load %.1f ms, ezdxf.readfile %.1f ms\n", count,
                static_cast<double>(fs::file_size(blocks)) / 1e6, blocksMs, ezdxf(blocks));
    std::printf("%d plain entities (%.1f MB): load %.1f ms, ezdxf.readfile %.1f ms\n", count,
                static_cast<double>(fs::file_size(plain)) / 1e6, plainMs, ezdxf(plain));
    std::printf("  blocks / plain %.2f (goal <= 2)\n", blocksMs / plainMs);
    const fs::path referenced = drawing(source, count, "--referenced");
    const double loadMs = median(self, referenced, "--measure"), insertMs = median(self, referenced, "--insert");
    std::printf("%d blocks, each referenced: load %.1f ms, insert into an empty drawing %.1f ms (medians of 5)\n", count,
                loadMs, insertMs);
    std::printf("  insert / load %.2f (goal <= 2)\n", insertMs / loadMs);
  }
  return 0;
}

// Load and save speed of the DXF layer against ezdxf, and peak memory against the file size.
//
// Usage: nwcad_bench [--large FILE] [DRAWING...]
// With no drawings, the largest corpus drawing is used; --large names a drawing made by
// make_large_dxf.py (made on the spot, 500,000 entities, when the file does not exist). For
// each drawing it prints our load and save times, ezdxf.readfile's time, the ratio (goal: at
// least 30), our peak memory over the file size (goal: at most 3), and the load against
// `cat FILE > /dev/null` with the file cached, medians of paired rounds (goal: at most 3 times).
// Each measurement runs in its own process so peak memory is that drawing's alone.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchsupport.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"

namespace {

long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Child mode: load and save one drawing, print "load_ms save_ms peak_kb baseline_kb
// serialise_ms" (peak_kb: after the load and the save; the last: making the DXF text in memory
// without writing and flushing the file, measured after the peak was taken).
int measure(const std::string& file) {
  long baseline = peakKb();
  auto t0 = std::chrono::steady_clock::now();
  AcDbDatabase db(false, true);
  if (db.readDwgFile(std::filesystem::path(file).wstring().c_str()) != Acad::eOk) return 2;
  auto t1 = std::chrono::steady_clock::now();
  std::filesystem::path saved = std::filesystem::temp_directory_path() / ("nwcad_bench_" + std::to_string(getpid()) + ".dxf");
  if (db.saveAs(saved.wstring().c_str()) != Acad::eOk) return 3;
  auto t2 = std::chrono::steady_clock::now();
  long peak = peakKb();
  std::string text = db.nwDxfText();
  auto t3 = std::chrono::steady_clock::now();
  std::filesystem::remove(saved);
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::printf("%.3f %.3f %ld %ld %.3f\n", ms(t0, t1), ms(t1, t2), peak, baseline, ms(t2, t3));
  return 0;
}

// Child mode: load one drawing only; print "load_ms".
int measureLoad(const std::string& file) {
  auto t0 = std::chrono::steady_clock::now();
  AcDbDatabase db(false, true);
  if (db.readDwgFile(std::filesystem::path(file).wstring().c_str()) != Acad::eOk) return 2;
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  return 0;
}

// Child mode: load one drawing and open every model-space entity once for read, reading its
// symbology as a check does (what a check pays for making the objects of a freshly loaded
// drawing); print "load_ms open_ms entities open_kb" (open_kb: the peak memory that added).
int measureOpen(const std::string& file) {
  auto t0 = std::chrono::steady_clock::now();
  AcDbDatabase db(false, true);
  if (db.readDwgFile(std::filesystem::path(file).wstring().c_str()) != Acad::eOk) return 2;
  auto t1 = std::chrono::steady_clock::now();
  const long loaded = peakKb();
  AcDbBlockTable* blocks = nullptr;
  if (db.getBlockTable(blocks, AcDb::kForRead) != Acad::eOk) return 3;
  AcDbBlockTableRecord* model = nullptr;
  Acad::ErrorStatus es = blocks->getAt(ACDB_MODEL_SPACE, model, AcDb::kForRead);
  blocks->close();
  if (es != Acad::eOk) return 3;
  long entities = 0;
  for (AcDbObjectId id : model->nwEntityIds()) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    (void)entity->color();
    (void)entity->layer();
    (void)entity->linetype();
    (void)entity->lineWeight();
    entity->close();
    ++entities;
  }
  model->close();
  auto t2 = std::chrono::steady_clock::now();
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::printf("%.3f %.3f %ld %ld\n", ms(t0, t1), ms(t1, t2), entities, peakKb() - loaded);
  return 0;
}

// Wall milliseconds of `cat FILE > /dev/null` as a whole process; negative when cat fails.
double catMs(const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int sink = open("/dev/null", O_WRONLY);
    if (sink < 0 || dup2(sink, STDOUT_FILENO) < 0) _exit(127);
    execlp("cat", "cat", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The load (in a process of its own, timed inside it) against `cat FILE > /dev/null`, in rounds
// of one each, so that a drift of a shared machine's speed weighs on both; a first cat brings
// the file into the cache. Prints both medians and the median of the rounds' ratios.
void loadAgainstCat(const std::string& self, const std::string& file) {
  constexpr int kRounds = 7;
  if (catMs(file) < 0) return;
  std::vector<double> loads, cats, ratios;
  for (int round = 0; round < kRounds; ++round) {
    const double load = std::atof(nw::bench::RunProgram({self, "--load", file}).c_str());
    const double cat = catMs(file);
    if (load <= 0 || cat <= 0) return;
    loads.push_back(load);
    cats.push_back(cat);
    ratios.push_back(load / cat);
  }
  std::printf("  load against `cat FILE > /dev/null` with the file cached, %d paired rounds: load %.1f ms, cat %.1f ms,"
              " load/cat %.1f (rounds %.1f-%.1f; goal <= 3)\n",
              kRounds, median(loads), median(cats), median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
}

void bench(const std::string& self, const std::string& file) {
  double fileMb = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
  double load = 0, save = 0, serialise = 0;
  long peak = 0, baseline = 0;
  if (std::sscanf(nw::bench::RunProgram({self, "--measure", file}).c_str(), "%lf %lf %ld %ld %lf", &load, &save, &peak, &baseline, &serialise) != 5) {
    std::printf("%s: our reader failed\n", file.c_str());
    return;
  }
  std::string script = "import sys,time,ezdxf\nt=time.perf_counter()\nezdxf.readfile(sys.argv[1])\nprint(time.perf_counter()-t)\n";
  double ezdxfSeconds = std::atof(nw::bench::RunProgram({"/usr/bin/python3", "-c", script, file}).c_str());
  double memoryRatio = static_cast<double>(peak - baseline) / 1024.0 / fileMb;
  std::printf("%s (%.1f MB)\n", std::filesystem::path(file).filename().c_str(), fileMb);
  std::printf("  load %.1f ms, save %.1f ms (writing the text as it is made, then flushing; making it alone in memory "
              "%.1f ms), ezdxf.readfile %.1f ms\n", load, save, serialise, ezdxfSeconds * 1000);
  double openLoad = 0, open = 0;
  long entities = 0, openKb = 0;
  if (std::sscanf(nw::bench::RunProgram({self, "--open", file}).c_str(), "%lf %lf %ld %ld", &openLoad, &open, &entities,
                  &openKb) == 4)
    std::printf("  load then first open of every model-space entity with its symbology read: %.1f + %.1f ms, adding"
                " %.0f bytes of peak memory per entity\n",
                openLoad, open, static_cast<double>(openKb) * 1024.0 / static_cast<double>(std::max(1L, entities)));
  std::printf("  speed-up %.1fx (goal >= 30x), peak memory of load and save %.2fx the file (goal <= 3x), save/load %.2f (goal <= 1)\n",
              ezdxfSeconds * 1000 / load, memoryRatio, save / load);
  loadAgainstCat(self, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--measure") return measure(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--open") return measureOpen(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--load") return measureLoad(argv[2]);
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  std::filesystem::path source = std::filesystem::path(NW_BENCH_SOURCE_DIR);
  const std::vector<std::string> files = nw::bench::DrawingsToMeasure(argc, argv, source);
  for (const auto& f : files) bench(self, f);
  return 0;
}

// Quick check speed against the same check written with ezdxf (quickcheck_peer.py).
//
// Usage: quickcheck_bench [--large FILE] [--varied FILE COUNT] [DRAWING...]
// With no drawings, the largest corpus drawing is used; --large names a drawing made by
// make_large_dxf.py (made on the spot, 500,000 entities, when the file does not exist), --varied
// one with COUNT entities and realistic variety of symbologies (make_large_dxf.py --varied). Each
// drawing is measured in a process of its own, so its peak memory is its own. For each
// drawing it loads it, checks its model space (LayoutResult::Check: class counts, symbol-table
// checks, grouping by symbology and matching) against a feature list — the first three quarters
// of the drawing's layer names in sorted order, each with a Linear, a Text and a Block feature
// requiring that layer and colour by layer, kept in a SQLite standard that a process of its own
// stores beforehand, as a real standard is made before any check — and prints our load and
// check times (and the page faults each took) beside the peer's, with the ratios of the checks
// alone and of load plus check (goal: at least 50), the time and memory per entity and per group
// (to show both stay level as drawings grow), the connection to the standard and the symbol-table
// checks that the user's command also runs, timed apart and with the ratio they leave, and the
// peak memory of each side against the file's size, ours also net of what the process held
// before loading (its libraries and start-up), with the file-backed pages the load and check
// first touched broken down by mapping.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autocad/common/commands.h"
#include "bench/benchsupport.h"
#include "autocad/common/scantypes.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/layoutcheck.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"

namespace {

namespace fs = std::filesystem;

const char kMapping[] =
    "[MappingCommands]\r\n"
    "active level = -layer s %s\r\n"
    "active color = -color %s\r\n"
    "place line = _line\r\n"
    "wordprocessor place text icon = _mtext\r\n"
    "place cell icon = _qvsinsert\r\n";

// Raw element types each feature class accepts.
const std::vector<int> kLinearTypes = {3, 4, 6, 11, 12, 14, 15, 16, 27, 36};
const std::vector<int> kTextTypes = {7, 17, 37};
const std::vector<int> kBlockTypes = {1, 2, 34, 35};

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// The resident memory of this process now, and the part of it backed by files (mostly program
// code run so far); 0 when /proc cannot tell.
struct Resident {
  long kib = 0, fileBackedKiB = 0;
};
Resident ResidentNow() {
  long pages = 0, resident = 0, shared = 0;
  std::ifstream statm("/proc/self/statm");
  if (!(statm >> pages >> resident >> shared)) return {};
  const long pageKiB = sysconf(_SC_PAGESIZE) / 1024;
  return {resident * pageKiB, shared * pageKiB};
}

// The resident KiB of the pages each file has mapped into this process, by file name and access
// ("r-xp" is code), from /proc/self/smaps; a mapping with an inode is backed by a file. Empty when
// /proc cannot tell.
std::map<std::string, long> FileResidentKiB() {
  std::map<std::string, long> byMapping;
  std::ifstream smaps("/proc/self/smaps");
  std::string line, mapping;
  while (std::getline(smaps, line)) {
    char access[8] = {};
    unsigned long inode = 0;
    int fileAt = 0;
    long kib = 0;
    // A mapping's header: range, access, offset, device, inode, file.
    if (std::sscanf(line.c_str(), "%*x-%*x %7s %*x %*s %lu %n", access, &inode, &fileAt) == 2)
      mapping = inode != 0 ? fs::path(line.substr(fileAt)).filename().string() + " " + access : std::string();
    else if (std::sscanf(line.c_str(), "Rss: %ld", &kib) == 1 && !mapping.empty())
      byMapping[mapping] += kib;
  }
  return byMapping;
}

// Prints the mappings whose resident pages grew from `before` to `after`, largest first.
void PrintFileGrowth(const std::map<std::string, long>& before, const std::map<std::string, long>& after) {
  std::vector<std::pair<long, std::string>> growth;
  for (const auto& [mapping, kib] : after) {
    const auto was = before.find(mapping);
    const long grown = kib - (was == before.end() ? 0 : was->second);
    if (grown > 0) growth.emplace_back(grown, mapping);
  }
  std::sort(growth.begin(), growth.end(), std::greater<>());
  const std::size_t shown = std::min<std::size_t>(growth.size(), 8);
  long rest = 0;
  for (std::size_t i = shown; i < growth.size(); ++i) rest += growth[i].first;
  for (std::size_t i = 0; i < shown; ++i)
    std::printf("           %6ld KiB %s\n", growth[i].first, growth[i].second.c_str());
  if (rest > 0) std::printf("           %6ld KiB in %zu other mappings\n", rest, growth.size() - shown);
}


std::vector<CString> LayerNames(AcDbDatabase& database) {
  std::vector<CString> names;
  AcDbLayerTable* table = nullptr;
  if (database.getLayerTable(table, AcDb::kForRead) != Acad::eOk) return names;
  for (AcDbObjectId id : table->nwRecordIds()) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, id, AcDb::kForRead) != Acad::eOk) continue;
    std::wstring name;
    if (layer->getName(name) == Acad::eOk) names.emplace_back(name);
    layer->close();
  }
  // The peer sorts Python strings: by code point, as std::wstring compares.
  std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
  return names;
}

std::unique_ptr<Feature> MakeFeature(int id, int type, const CString& keyins, const std::vector<int>& matchTypes) {
  auto feature = std::make_unique<Feature>();
  feature->Id = id;
  feature->Flags = id == 0 ? 0x18 : 2;
  feature->Name.Format(L"F%d", id);
  feature->Keyins = keyins;
  feature->Symbology.rec.elm.iType = type;
  for (int matchType : matchTypes) feature->Symbology.Check(bMatchType + matchType) = 1;
  return feature;
}

// The feature list of the peer, stored as the table "Bench".
bool StoreFeatureList(const std::vector<CString>& layers) {
  FeatureTable table(CString(L"Bench"));
  table.AddFeature(MakeFeature(0, 0, L"", {}));
  int id = 1;
  for (std::size_t i = 0; i < layers.size() * 3 / 4; ++i) {
    const CString level = L"active level " + layers[i] + L";active color ByLevel;";
    table.AddFeature(MakeFeature(id++, 3, level + L"place line", kLinearTypes));
    table.AddFeature(MakeFeature(id++, 17, level + L"wordprocessor place text icon", kTextTypes));
    table.AddFeature(MakeFeature(id++, 2, level + L"place cell icon", kBlockTypes));
  }
  return table.ExportToDatabase(L"bench", L"1.0", false);
}

// Stores the feature list of the drawing's layers in a child process, so building it counts in
// no peak memory of the check.
bool StoreFeatureListApart(const std::wstring& connect, const std::string& file) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    AcDbDatabase database(false, true);
    const bool stored = qzDBWin_attachDatabaseW(connect.c_str()) == 0 &&
                        database.readDwgFile(fs::path(file).wstring().c_str()) == Acad::eOk &&
                        StoreFeatureList(LayerNames(database));
    qzDBWin_disconnectDatabase();
    std::fflush(stdout);
    _exit(stored ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Peer {
  double loadSeconds = 0, checkSeconds = 0;
  long entities = 0, errors = 0, groups = 0;
};

Peer RunPeer(const fs::path& script, const std::string& file, long& peakKiB) {
  Peer peer;
  const std::string out = nw::bench::RunProgram({"/usr/bin/python3", script.string(), file}, &peakKiB);
  if (std::sscanf(out.c_str(), "%lf %lf %ld %ld %ld", &peer.loadSeconds, &peer.checkSeconds, &peer.entities,
                  &peer.errors, &peer.groups) != 5)
    std::printf("  the peer failed: %s\n", out.c_str());
  return peer;
}

void Bench(const fs::path& source, const std::string& file) {
  // The peer first, while this process is small: a child's peak memory counts what it shares of
  // its parent until it runs the peer.
  long peerPeak = 0;
  const Peer peer = RunPeer(source / "quickcheck_peer.py", file, peerPeak);
  const fs::path work = fs::temp_directory_path() / ("quickcheck_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  const std::wstring connect = L"DRIVER=SQLite3;Database=" + (work / "standard.db").wstring();
  SetObjectCacheFolder(CString(work.wstring()));
  DictionaryCache().SetFolder(L"", L"");
  std::ofstream(work / "commands.mapping") << kMapping;
  GlobalCommands.CreateMapping(L"File", CString((work / "commands.mapping").wstring()));
  if (!StoreFeatureListApart(connect, file)) std::printf("  the feature list could not be stored\n");
  const auto connecting = std::chrono::steady_clock::now();
  const bool connected = qzDBWin_attachDatabaseW(connect.c_str()) == 0;
  const double connection = Ms(connecting, std::chrono::steady_clock::now());
  if (!connected) {
    std::printf("%s: cannot open the SQLite standard\n", file.c_str());
    return;
  }

  const std::map<std::string, long> filesBeforeLoad = FileResidentKiB();
  const Resident beforeLoad = ResidentNow();
  const long faults0 = nw::bench::MinorFaults();
  const auto t0 = std::chrono::steady_clock::now();
  AcDbDatabase database(false, true);
  if (database.readDwgFile(fs::path(file).wstring().c_str()) != Acad::eOk) {
    std::printf("%s: our reader failed\n", file.c_str());
    return;
  }
  const auto t1 = std::chrono::steady_clock::now();
  const long faults1 = nw::bench::MinorFaults();
  const long peakAfterLoad = nw::bench::PeakResidentKiB();
  acdbHostApplicationServices()->setWorkingDatabase(&database);
  AnalysisEngine& engine = GetAnalysisEngine();
  engine.LoadSessionFeatureTables({L"Bench"});
  engine.ResetCounters();

  // The symbol-table checks the user's command runs first. A real standard holds its style tables
  // and their caches already: the first run makes them, the second is timed, apart from the
  // model-space check.
  const auto checkTables = [&database] {
    std::vector<CString> names;
    int items = 0;
    QuickCheckLayers(&database, nullptr, names, items);
    QuickCheckLinetypes(&database, nullptr, names, items);
    QuickCheckTextStyles(&database, nullptr, names, items);
    QuickCheckDimStyles(&database, nullptr, names, items);
    QuickCheckMLeaderStyles(&database, nullptr, names, items);
  };
  checkTables();
  const auto tablesStart = std::chrono::steady_clock::now();
  checkTables();
  const double tables = Ms(tablesStart, std::chrono::steady_clock::now());

  const long faults2 = nw::bench::MinorFaults();
  const auto t2 = std::chrono::steady_clock::now();
  LayoutResult model;
  model.name = L"Model";
  model.isModelSpace = true;
  model.Check(database.modelSpaceId(), nullptr, nullptr, 0, nullptr);
  const auto t3 = std::chrono::steady_clock::now();
  const long faults3 = nw::bench::MinorFaults();
  const long peakAfterCheck = nw::bench::PeakResidentKiB();
  const Resident afterCheck = ResidentNow();
  const std::map<std::string, long> filesAfterCheck = FileResidentKiB();
  const std::size_t groups = engine.featureSummaries.size();

  engine.UnloadSessionFeatureTables();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  qzDBWin_disconnectDatabase();
  fs::remove_all(work);

  const double load = Ms(t0, t1), check = Ms(t2, t3);
  const double peerLoad = peer.loadSeconds * 1000, peerCheck = peer.checkSeconds * 1000;
  const double fileMiB = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
  std::printf("%s (%.1f MB)\n", fs::path(file).filename().c_str(), fileMiB);
  std::printf("  ours:  load %.1f ms, check %.1f ms (%d entities, %zu groups, %zu unmatched, %d unsupported)\n", load,
              check, model.entityCount, groups, model.elementErrors.size(), engine.unsupportedCount);
  const double entities = std::max(1, model.entityCount);
  std::printf("         check per 1,000 entities %.2f ms, per 100 groups %.2f ms; memory of the check per entity"
              " %.0f bytes, per group %.1f KiB\n",
              check * 1000.0 / entities, check * 100.0 / static_cast<double>(std::max<std::size_t>(1, groups)),
              static_cast<double>(peakAfterCheck - peakAfterLoad) * 1024.0 / entities,
              static_cast<double>(peakAfterCheck - peakAfterLoad) / static_cast<double>(std::max<std::size_t>(1, groups)));
  std::printf("         peak memory: after load %.0f MiB (%.1fx the file), after the check %.0f MiB (%.1fx; goal <= 4x)\n",
              peakAfterLoad / 1024.0, peakAfterLoad / 1024.0 / fileMiB, peakAfterCheck / 1024.0,
              peakAfterCheck / 1024.0 / fileMiB);
  const double netAfterCheck = static_cast<double>(peakAfterCheck - beforeLoad.kib) / 1024.0;
  std::printf("         peak memory net of the %.0f MiB resident before loading (libraries, start-up): after the"
              " check %.0f MiB (%.1fx the file)\n",
              beforeLoad.kib / 1024.0, netAfterCheck, netAfterCheck / fileMiB);
  // Program code is paged in as it first runs: a part of the figure above that a second check in
  // the same process would not add again.
  const double codeMiB = static_cast<double>(afterCheck.fileBackedKiB - beforeLoad.fileBackedKiB) / 1024.0;
  std::printf("         of it, file-backed pages first touched (program code run for the first time) %.1f MiB;"
              " the rest %.1f MiB (%.1fx the file)\n",
              codeMiB, netAfterCheck - codeMiB, (netAfterCheck - codeMiB) / fileMiB);
  PrintFileGrowth(filesBeforeLoad, filesAfterCheck);
  std::printf("         page faults (first touches of fresh memory): load %ld, check %ld\n", faults1 - faults0,
              faults3 - faults2);
  std::printf("  ezdxf: load %.1f ms, check %.1f ms (%ld entities, %ld unmatched, %ld groups), peak memory %.0f MiB\n",
              peerLoad, peerCheck, peer.entities, peer.errors, peer.groups, peerPeak / 1024.0);
  std::printf("  speed-up: check %.1fx, load and check %.1fx (goal >= 50x)\n", peerCheck / check,
              (peerLoad + peerCheck) / (load + check));
  std::printf("  as the user's command also runs them: connection %.1f ms, symbol-table checks %.1f ms; load, checks"
              " and connection %.1f ms, %.1fx the peer (goal >= 50x)\n",
              connection, tables, load + check + tables + connection,
              (peerLoad + peerCheck) / (load + check + tables + connection));
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path source = fs::path(NW_BENCH_SOURCE_DIR);
  EnabledScanTypes().assign(kScanTypeCodes.begin(), kScanTypeCodes.end());
  GetAnalysisEngine().AttachSettings(&GlobalCommands);
  const std::vector<std::string> files = nw::bench::DrawingsToMeasure(argc, argv, source);
  for (const auto& file : files) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
      Bench(source, file);
      std::fflush(stdout);
      _exit(0);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
  }
  return 0;
}

// Conformance checking speed on one core (CPU time): 1,000,000 element symbologies, each compared with the features of
// a 500-feature table until one conforms (as the scan's matching does), with
// Symbology::CompareWithFeature. Goal: more than 2,000,000 comparisons per second on one core.
//
// The elements are read from entities of a drawing (lines, polylines, circles, texts, block
// references, dimensions, hatches, leaders) and varied in layer and colour; a tenth of them
// conform to no feature and are compared with all 500. A record is about 27 KB, so the
// 1,000,000 elements cycle through 4,000 distinct ones. The figure is printed with its ratio to
// the goal, for the search that only needs the answer and for the one that also builds the
// difference texts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "autocad/symbology/symbology.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/feature.h"

namespace {

constexpr int kElementCount = 1000000;
constexpr int kDistinctElements = 4000;
constexpr int kFeatureCount = 500;
constexpr int kLayerCount = 50;
constexpr double kGoal = 2000000.0;

AcDbObjectId Append(AcDbDatabase& database, AcDbEntity* entity) {
  AcDbBlockTableRecord* space = nullptr;
  acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite);
  AcDbObjectId id;
  space->appendAcDbEntity(id, entity);
  entity->close();
  space->close();
  return id;
}

// One symbology per kind of entity, read from a drawing.
std::vector<Symbology> ReadSamples() {
  static AcDbDatabase database(true);
  acdbHostApplicationServices()->setWorkingDatabase(&database);
  AcDbBlockTable* blocks = nullptr;
  database.getBlockTable(blocks, AcDb::kForWrite);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"Door");
  AcDbObjectId blockId;
  blocks->add(blockId, block);
  block->close();
  blocks->close();
  auto* polyline = new AcDbPolyline();
  polyline->addVertexAt(0, AcGePoint2d(0, 0));
  polyline->addVertexAt(1, AcGePoint2d(5, 5));
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(3, 3, 0));
  const std::vector<AcDbEntity*> entities = {
      new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)),
      polyline,
      new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2),
      new AcDbText(AcGePoint3d(0, 0, 0), L"note", AcDbObjectId::kNull, 2.5),
      new AcDbBlockReference(AcGePoint3d(0, 0, 0), blockId),
      new AcDbRotatedDimension(),
      hatch,
      leader,
  };
  std::vector<Symbology> samples;
  for (AcDbEntity* entity : entities) {
    const AcDbObjectId id = Append(database, entity);
    AcDbEntity* opened = nullptr;
    acdbOpenAcDbEntity(opened, id, AcDb::kForRead);
    Symbology symbology;
    symbology.ReadFromEntity(opened, &database);
    opened->close();
    samples.push_back(symbology);
  }
  return samples;
}

void Vary(SymbologyRecord& record, int layer, int colour) {
  wchar_t name[16];
  std::swprintf(name, 16, L"LAYER-%02d", layer);
  SetText(record.cLevelNameA, name);
  record.iColour = colour;
}

struct Workload {
  std::vector<FeatureSymbology> features;
  std::vector<Symbology> elements;
};

const Workload& TheWorkload() {
  static const Workload workload = [] {
    Workload w;
    const std::vector<Symbology> samples = ReadSamples();
    for (int i = 0; i < kFeatureCount; ++i) {
      Feature feature;
      SymbologyRecord record = samples[static_cast<std::size_t>(i) % samples.size()].record;
      Vary(record, i % kLayerCount, 1 + i / kLayerCount);
      feature.SetSymbology(record);
      w.features.push_back(feature.Symbology);
    }
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> pick(0, kFeatureCount - 1);
    w.elements.reserve(kDistinctElements);
    for (int i = 0; i < kDistinctElements; ++i) {
      const int target = pick(random);
      Symbology element = samples[static_cast<std::size_t>(target) % samples.size()];
      // Every tenth element carries a colour no feature has.
      Vary(element.record, target % kLayerCount, i % 10 == 0 ? 200 : 1 + target / kLayerCount);
      w.elements.push_back(element);
    }
    return w;
  }();
  return workload;
}

// state.range(0) elements, each compared with the features until one conforms.
void MatchAll(benchmark::State& state, bool withTexts) {
  const Workload& w = TheWorkload();
  const DrawingScaleFacts drawingScale;
  long long comparisons = 0, matched = 0;
  CString differences;
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) {
      const Symbology& element = w.elements[static_cast<std::size_t>(i) % w.elements.size()];
      for (const FeatureSymbology& feature : w.features) {
        ++comparisons;
        if (element.CompareWithFeature(&feature, 1.0, nullptr, withTexts ? &differences : nullptr, 0, 0, &drawingScale,
                                       0)) {
          ++matched;
          break;
        }
      }
    }
  }
  // The counters are observed through state.counters, so nothing is left for the compiler to drop.
  // No DoNotOptimize(matched): GCC 12 at -O3 keeps the counter of its "+m,r" in-out asm in a stack
  // slot it also gives to another variable, and the counter read 0 in the Release build.
  state.counters["comparisons"] = static_cast<double>(comparisons);
  state.counters["matched"] = static_cast<double>(matched);
  state.counters["per_second"] = benchmark::Counter(static_cast<double>(comparisons), benchmark::Counter::kIsRate);
}

void BM_MatchAnswerOnly(benchmark::State& state) { MatchAll(state, false); }
void BM_MatchWithDifferenceTexts(benchmark::State& state) { MatchAll(state, true); }

BENCHMARK(BM_MatchAnswerOnly)->Arg(kElementCount)->Iterations(1)->Unit(benchmark::kMillisecond);
// Building the texts of every failed comparison is slower; a fifth of the elements shows it.
BENCHMARK(BM_MatchWithDifferenceTexts)->Arg(kElementCount / 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The console report, then each run's comparisons per second and its ratio to the goal.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find("per_second");
      if (rate == run.counters.end()) continue;
      std::printf("%s: %.0f comparisons per second, %.2f times the goal of %.0f\n", run.benchmark_name().c_str(),
                  rate->second.value, rate->second.value / kGoal, kGoal);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

// The block statistics of a report run, driven through nwhost from the default set-up: each
// named block's counts and nesting, read from the run's result archive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;

// The archive's block records, by block name: "refs nested total inBlock depth path". The
// archive keeps its texts in UTF-16 at either byte alignment, so both are read.
std::map<std::string, std::string> ArchivedBlocks(const fs::path& archive) {
  std::ifstream in(archive, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto leaf = [](const std::string& record, const std::string& tag) {
    const std::size_t at = record.find("<" + tag + ">");
    if (at == std::string::npos) return std::string("?");
    const std::size_t from = at + tag.size() + 2;
    return record.substr(from, record.find("</" + tag + ">", from) - from);
  };
  std::map<std::string, std::string> blocks;
  for (std::size_t alignment = 0; alignment < 2; ++alignment) {
    std::string text;
    for (std::size_t i = alignment; i + 1 < bytes.size(); i += 2)
      text.push_back(bytes[i + 1] == 0 ? bytes[i] : '?');
    const std::string open = "<BlockRecordInfo>", close = "</BlockRecordInfo>";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      const std::string record = text.substr(at, text.find(close, at) - at);
      blocks[leaf(record, "BlockName")] = leaf(record, "BlockRefCount") + " " + leaf(record, "NestedBlocks") + " " +
                                          leaf(record, "TotalEntCount") + " " + leaf(record, "InBlockEntCount") + " " +
                                          leaf(record, "NestedDepth") + " " + leaf(record, "NestedPath");
    }
  }
  return blocks;
}

// Blocks that nest each other in a loop (A holds B, B holds A) or hold themselves, as a
// damaged drawing may: the run walks each block down to the first block met again, counts what
// it met on the way and ends, where it recursed until the host crashed.
TEST(BlockStatsE2E, BlocksNestingEachOtherInALoopAreWalkedOnce) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_BLOCKSTAT_REPORTING=1\n");
  const fs::path drawing = setup / "in/loop.dxf", rpt = setup / "in/loop.rpt";
  const auto made = setup.python("loop.py",
                                 "import sys, ezdxf\n"
                                 "doc = ezdxf.new('R2018')\n"
                                 "a, b, own = doc.blocks.new('A'), doc.blocks.new('B'), doc.blocks.new('OWN')\n"
                                 "a.add_line((0, 0), (1, 0)); a.add_blockref('B', (0, 0))\n"
                                 "b.add_line((0, 0), (0, 1)); b.add_blockref('A', (1, 1))\n"
                                 "own.add_line((0, 0), (1, 1)); own.add_blockref('OWN', (2, 2))\n"
                                 "doc.modelspace().add_blockref('A', (0, 0))\n"
                                 "doc.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  ASSERT_EQ(nwtest::runPython(nwtest::sourceDir() / "data/demo/write_spec.py",
                              {rpt.string(), (setup / "out/loop.csv").string(), "Standards", "Demo", drawing.string()})
                .exitCode,
            0);
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSREPORTEXECSILENT\n" + rpt.string()}, setup.loginAnswers());
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(ArchivedBlocks(setup / "out/loop.ccr"), (std::map<std::string, std::string>{
                                                        {"A", "2 2 4 2 1 A,B"},
                                                        {"B", "1 2 4 2 1 B,A"},
                                                        {"OWN", "1 1 2 1 0 "},
                                                    }));
}

}  // namespace

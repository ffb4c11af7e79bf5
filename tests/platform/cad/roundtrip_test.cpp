// Load -> save -> load of the corpus, checked by an independent reader (ezdxf) and LibreCAD.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/cad/dbmain.h"
#include "platform/win/codepage.h"
#include "tests/support/corpus.h"
#include "tests/support/testenv.h"

namespace {

std::filesystem::path checks() { return nwtest::sourceDir() / "tests" / "checks"; }

// Lines of the comparer's report that are expected: ezdxf adds the standard arrow blocks
// ("_ORIGIN", …) with their entities to drawings older than R2000 when it reads them, and an
// entity that a noted repair removed is missing from the save. Nothing else may differ.
bool expectedDifference(const std::string& line, const std::string& acadver,
                        const std::vector<std::wstring>& repairs) {
  const bool missingEntity = line.rfind("entity #", 0) == 0 && line.find("is missing from the saved file") != std::string::npos;
  if (acadver < "AC1015" && (line.rfind("block_records record '_", 0) == 0 || line.rfind("_", 0) == 0 ||
                             (missingEntity && line.find(" in _") != std::string::npos)))
    return true;
  // "<block>: <TYPE> on layer <L>: <n> before, <m> after": as many fewer as repairs removed.
  int before = 0, after = 0;
  char type[64] = "";
  const auto colon = line.find(": ");
  if (colon != std::string::npos &&
      std::sscanf(line.c_str() + colon + 2, "%63s on layer %*s %d before, %d after", type, &before, &after) == 3) {
    int removed = 0;
    for (const auto& repair : repairs) {
      const std::string text = nw::toUtf8(repair);
      if (text.find(std::string(" ") + type + " ") != std::string::npos && text.find("removed") != std::string::npos)
        ++removed;
    }
    return removed > 0 && before - after == removed;
  }
  if (!missingEntity) return false;
  const std::string handle = line.substr(8, line.find(' ', 8) - 8);
  for (const auto& repair : repairs) {
    const std::string text = nw::toUtf8(repair);
    if (text.find(" " + handle + " ") != std::string::npos && text.find("removed") != std::string::npos) return true;
  }
  return false;
}

class CorpusRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(CorpusRoundTrip, SurvivesSaveAndReload) {
  nwtest::TempDir dir;
  const std::string name = GetParam();
  const std::filesystem::path original = nwtest::corpusDir() / name;
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(original.wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
  std::filesystem::path saved = dir / name;
  ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(saved.wstring().c_str()), Acad::eOk) << nw::toUtf8(again.nwLastError());
  EXPECT_EQ(again.nwDxfText(), db.nwDxfText()) << "a second save differs from the first";

  nwtest::RunResult audit = nwtest::runPython(checks() / "dxf_audit.py", {saved.string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  // layout_missing_block_record.dxf itself cannot be read by ezdxf (its layout names a block
  // record that does not exist); our repaired save can, which the audit above shows.
  if (name == "layout_missing_block_record.dxf") return;
  nwtest::RunResult compare = nwtest::runPython(checks() / "dxf_compare.py", {original.string(), saved.string()});
  if (compare.exitCode == 0) return;
  ASSERT_EQ(compare.exitCode, 1) << compare.out << compare.err;
  std::istringstream lines(compare.out);
  const auto repairs = db.nwRepairLog();
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(expectedDifference(line, nw::toUtf8(db.nwHeaderText(L"$ACADVER")), repairs)) << line;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoundTrip, testing::ValuesIn(nwtest::corpusDrawingNames()),
                         nwtest::corpusTestName);

TEST(RoundTrip, SavedDrawingsConvertInLibreCad) {
  nwtest::TempDir dir;
  for (const char* name : {"3_us_main.dxf", "hatches_1.dxf", "text.dxf"}) {
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile((nwtest::corpusDir() / name).wstring().c_str()), Acad::eOk);
    std::filesystem::path saved = dir / name;
    ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk);
    // LibreCAD names the PDF after the drawing, in the folder of the -o path.
    std::filesystem::path pdf = dir / saved.filename().replace_extension(".pdf");
    nwtest::RunResult run = nwtest::runProgram("/usr/bin/xvfb-run", {"-a", "librecad", "dxf2pdf", "-o", pdf.string(), saved.string()});
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(std::filesystem::exists(pdf)) << name;
  }
}

// An R12 drawing (no handles on tables, no subclass markers, no owners) saved as R2018 gets the
// R2018 structure: ezdxf's strict audit finds nothing to fix, and no entity is lost.
TEST(RoundTrip, R12DrawingSavedAsR2018PassesTheAudit) {
  nwtest::TempDir dir;
  const auto script = dir / "make_r12.py";
  nwtest::writeText(script, R"(import sys, ezdxf
d = ezdxf.new('R12')
d.layers.add('WALL', color=1)
m = d.modelspace()
m.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALL'})
m.add_circle((5, 5), 2)
m.add_text('Hi', dxfattribs={'height': 2})
b = d.blocks.new('BLK')
b.add_line((0, 0), (1, 1))
b.add_attdef('TAG', (0, 0))
m.add_blockref('BLK', (3, 3)).add_attrib('TAG', 'value', (3, 3))
m.add_polyline2d([(0, 0), (1, 1), (2, 0)])
d.saveas(sys.argv[1])
)");
  const auto original = dir / "r12.dxf";
  ASSERT_EQ(nwtest::runPython(script, {original.string()}).exitCode, 0);
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(original.wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
  const auto saved = dir / "r2018.dxf";
  ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk);
  nwtest::RunResult audit = nwtest::runPython(checks() / "dxf_audit.py", {"--strict", saved.string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  nwtest::RunResult compare = nwtest::runPython(checks() / "dxf_compare.py", {original.string(), saved.string()});
  EXPECT_EQ(compare.exitCode, 0) << compare.out << compare.err;
}

// A drawing in a code page other than Windows-1252, saved again as R2000, is written in its own
// code page: ezdxf reads its layer, texts and XDATA strings and its $DWGCODEPAGE as they were.
TEST(RoundTrip, R2000DrawingKeepsItsCodePage) {
  nwtest::TempDir dir;
  for (const std::string codec : {"cp1251", "cp932"}) {
    SCOPED_TRACE(codec);
    const auto original = dir / (codec + ".dxf");
    ASSERT_EQ(nwtest::runPython(checks() / "codepage_dxf.py", {original.string(), codec}).exitCode, 0);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(original.wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    const auto saved = dir / (codec + "-saved.dxf");
    ASSERT_EQ(db.saveAs(saved.wstring().c_str(), false, AcDb::kDHL_1500), Acad::eOk) << nw::toUtf8(db.nwLastError());
    const auto before = nwtest::runPython(checks() / "codepage_dxf.py", {"--show", original.string()});
    const auto after = nwtest::runPython(checks() / "codepage_dxf.py", {"--show", saved.string()});
    EXPECT_EQ(after.out, before.out) << after.err;
  }
}

}  // namespace

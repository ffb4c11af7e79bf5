// Load -> save -> load of the corpus, checked by an independent reader (ezdxf) and LibreCAD.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/cad/dbmain.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

std::filesystem::path checks() { return nwtest::sourceDir() / "tests" / "checks"; }

// Lines of the comparer's report that are expected: ezdxf adds the standard arrow blocks
// ("_ORIGIN", …) to drawings older than R2000 when it reads them, and drawings we repaired
// lose the entities that could not be kept.
bool expectedDifference(const std::string& line, const std::string& acadver, bool repaired) {
  if (acadver < "AC1015" && line.rfind("block_records record '_", 0) == 0) return true;
  return repaired;
}

TEST(RoundTrip, CorpusSurvivesSaveAndReload) {
  nwtest::TempDir dir;
  for (const auto& entry : std::filesystem::directory_iterator(nwtest::corpusDir())) {
    if (entry.path().extension() != ".dxf") continue;
    std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(entry.path().wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    std::filesystem::path saved = dir / name;
    ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    AcDbDatabase again(false, true);
    ASSERT_EQ(again.readDwgFile(saved.wstring().c_str()), Acad::eOk) << nw::toUtf8(again.nwLastError());
    EXPECT_EQ(again.nwDxfText(), db.nwDxfText()) << "a second save differs from the first";

    nwtest::RunResult audit = nwtest::runPython(checks() / "dxf_audit.py", {saved.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
    // layout_missing_block_record.dxf itself cannot be read by ezdxf (its layout names a block
    // record that does not exist); our repaired save can, which the audit above shows.
    if (name == "layout_missing_block_record.dxf") continue;
    nwtest::RunResult compare = nwtest::runPython(checks() / "dxf_compare.py", {entry.path().string(), saved.string()});
    if (compare.exitCode == 0) continue;
    ASSERT_EQ(compare.exitCode, 1) << compare.out << compare.err;
    std::istringstream lines(compare.out);
    bool repaired = !db.nwRepairLog().empty();
    for (std::string line; std::getline(lines, line);)
      EXPECT_TRUE(expectedDifference(line, nw::toUtf8(db.nwHeaderText(L"$ACADVER")), repaired)) << line;
  }
}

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

}  // namespace

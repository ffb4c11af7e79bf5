// The check scripts themselves: a clean drawing passes, a changed one is caught, a spreadsheet
// dumps its cells.
#include <gtest/gtest.h>

#include "tests/support/checkscripts.h"

namespace {

// The exit code carries the verdict: 0 for a drawing the audit accepts, 2 for one it cannot read,
// in which case the reason stands in the script's standard output.
TEST(CheckScripts, AuditPassesACorpusDrawingAndRejectsAnUnreadableOne) {
  const nwtest::RunResult ok = nwtest::dxfAudit(nwtest::corpusDir() / "colors.dxf");
  EXPECT_EQ(ok.exitCode, 0) << ok.out << ok.err;
  nwtest::TempDir dir;
  // The text stops inside a LINE: neither ENDSEC nor EOF follows, so the entity and its section
  // stay open.
  nwtest::writeText(dir / "broken.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n");
  const nwtest::RunResult broken = nwtest::dxfAudit(dir / "broken.dxf");
  EXPECT_EQ(broken.exitCode, 2) << broken.out << broken.err;
  EXPECT_NE(broken.out.find("cannot read"), std::string::npos) << broken.out;
}

TEST(CheckScripts, CompareFindsNoDifferenceInACopyAndEachChangeInAnEditedOne) {
  const auto original = nwtest::corpusDir() / "colors.dxf";
  const nwtest::RunResult same = nwtest::dxfCompare(original, original);
  EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
  EXPECT_EQ(same.out, "same\n");

  nwtest::TempDir dir;
  const auto edited = dir / "edited.dxf";
  // The script takes the entity list before it deletes, so entities[2] is still the third of the
  // original. Each of its four edits answers to one text expected below: colour, layer, missing
  // entity, new layer.
  const nwtest::RunResult edit = nwtest::runProgram(
      "/usr/bin/python3",
      {"-c",
       "import ezdxf, sys\n"
       "doc = ezdxf.readfile(sys.argv[1])\n"
       "entities = list(doc.modelspace())\n"
       "entities[0].dxf.color = 5\n"
       "entities[1].dxf.layer = 'MOVED'\n"
       "doc.modelspace().delete_entity(entities[2])\n"
       "doc.layers.add('EXTRA')\n"
       "doc.saveas(sys.argv[2])\n",
       original.string(), edited.string()});
  ASSERT_EQ(edit.exitCode, 0) << edit.err;
  const nwtest::RunResult changed = nwtest::dxfCompare(original, edited);
  EXPECT_EQ(changed.exitCode, 1);
  // The first text also rests on the corpus: the first entity of colors.dxf must read as colour
  // 256 for it to hold.
  for (const char* expected : {"color was 256, is 5", "layer was", "is missing from the saved file",
                               "layers record 'EXTRA' is new"})
    EXPECT_NE(changed.out.find(expected), std::string::npos) << expected << "\n" << changed.out;
}

TEST(CheckScripts, XlsxDumpGivesSheetsCellsAndStyles) {
  nwtest::TempDir dir;
  const auto book = dir / "book.xlsx";
  const nwtest::RunResult made = nwtest::runProgram(
      "/usr/bin/python3",
      {"-c",
       "import openpyxl, sys\n"
       "from openpyxl.styles import Font\n"
       "wb = openpyxl.Workbook(); ws = wb.active; ws.title = 'Layers'\n"
       "ws['A1'] = 'Name'; ws['A1'].font = Font(bold=True); ws['B2'] = 2.5; ws.merge_cells('A3:B3')\n"
       "wb.save(sys.argv[1])\n",
       book.string()});
  // Without the workbook the dump has nothing to show, so a failure here ends the test.
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const nwtest::RunResult dump = nwtest::xlsxDump(book, true);
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  for (const char* expected : {"\"name\": \"Layers\"", "\"A1\": \"Name\"", "\"B2\": 2.5", "\"A3:B3\"", "\"bold\": true"})
    EXPECT_NE(dump.out.find(expected), std::string::npos) << expected << "\n" << dump.out;
  // A missing workbook gives 2, the code the audit gives for an unreadable drawing.
  EXPECT_EQ(nwtest::xlsxDump(dir / "missing.xlsx").exitCode, 2);
}

}  // namespace

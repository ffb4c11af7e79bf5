// Real files of other programs' quirks, generated: each is refused with a clear error or loads,
// saves as a file ezdxf reads with a clean audit, and keeps what ezdxf sees of its entities.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cad/dbdict.h"
#include "platform/cad/dblayoutmanager.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dxf/dxfio.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

const char* kMakeDrawing = R"(import sys, ezdxf
doc = ezdxf.new(sys.argv[2])
msp = doc.modelspace()
doc.layers.add('WALL', color=1)
msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'WALL'})
msp.add_circle((5, 5), 2)
if sys.argv[3] == 'columns':
    msp.add_mtext_static_columns(['first column', 'second column', 'third'], width=10, gutter_width=1, height=20)
doc.saveas(sys.argv[1])
)";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string Section(const std::string& text, const std::string& name) {
  const std::string start = "  0\nSECTION\n  2\n" + name + "\n";
  const auto begin = text.find(start);
  const auto end = text.find("  0\nENDSEC\n", begin);
  return begin == std::string::npos || end == std::string::npos ? std::string() : text.substr(begin, end + 11 - begin);
}

struct Quirk {
  const char* name;
  const char* version;
  const char* content;  // "columns" adds an MTEXT with three static columns
  std::string (*edit)(const std::string& text);
  const char* refusal;  // the error's text when the file is refused, else null
  const char* entities;  // what ezdxf reads of our saved model space (dxf_entities.py)
};

const Quirk kQuirks[] = {
    {"tables_twice", "R2018", "", [](const std::string& t) { return Replaced(t, Section(t, "BLOCKS"), Section(t, "TABLES") + Section(t, "BLOCKS")); },
     "section TABLES appears twice", nullptr},
    {"file_twice", "R2018", "", [](const std::string& t) { return t + t; }, "a second drawing follows the end of the file", nullptr},
    {"mtext_columns_r2007", "R2007", "columns", [](const std::string& t) { return t; }, nullptr,
     "LINE\nCIRCLE 2.0\nMTEXT first column second column third\n"},
    {"layer_without_name", "R2018", "",
     [](const std::string& t) { return Replaced(t, "  2\nWALL\n 70\n", " 70\n"); }, nullptr, "LINE\nCIRCLE 2.0\n"},
    {"circles_of_no_radius", "R2018", "",
     [](const std::string& t) {
       const std::string circle = t.substr(t.find("  0\nCIRCLE\n"), t.find("  0\nENDSEC\n", t.find("  0\nCIRCLE\n")) - t.find("  0\nCIRCLE\n"));
       std::string zero = Replaced(Replaced(circle, " 40\n2.0\n", " 40\n0.0\n"), "  5\n", "  5\n1"), negative = Replaced(Replaced(circle, " 40\n2.0\n", " 40\n-1.0\n"), "  5\n", "  5\n2");
       return Replaced(t, circle, circle + zero + negative);
     },
     nullptr, "LINE\nCIRCLE 2.0\nCIRCLE 0.0\nCIRCLE -1.0\n"},
    {"byte_order_mark", "R2018", "", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }, nullptr, "LINE\nCIRCLE 2.0\n"},
};

TEST(RealFiles, QuirksAreRefusedClearlyOrReadWhole) {
  nwtest::TempDir dir;
  const auto script = dir / "make.py";
  nwtest::writeText(script, kMakeDrawing);
  for (const Quirk& quirk : kQuirks) {
    SCOPED_TRACE(quirk.name);
    const auto made = dir / (std::string(quirk.name) + "_made.dxf");
    const auto run = nwtest::runPython(script, {made.string(), quirk.version, quirk.content});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto file = dir / (std::string(quirk.name) + ".dxf");
    nwtest::writeText(file, quirk.edit(nwtest::readText(made)));

    AcDbDatabase db(false, true);
    const Acad::ErrorStatus read = db.readDwgFile(file.wstring().c_str());
    if (quirk.refusal) {
      EXPECT_EQ(read, Acad::eBadDxfFile);
      EXPECT_NE(nw::toUtf8(db.nwLastError()).find(quirk.refusal), std::string::npos) << nw::toUtf8(db.nwLastError());
      continue;
    }
    ASSERT_EQ(read, Acad::eOk) << nw::toUtf8(db.nwLastError());
    const auto saved = dir / (std::string(quirk.name) + "_saved.dxf");
    ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    const auto audit = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_audit.py", {saved.string()});
    EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
    const auto seen = nwtest::runPython(nwtest::sourceDir() / "tests/platform/cad/dxf_entities.py", {saved.string()});
    EXPECT_EQ(seen.out, quirk.entities) << seen.err;
  }
}

// Files before R2000 hold no layouts (R12 not even the dictionary they are kept in), and a
// minimal newer one may leave them out: opened, each has "Model" for model space and "Layout1"
// for paper space, as the host gives them, and only the newer file, which should have had
// them, gets a note. Written as R12 again, the drawing has no objects: R12 has none.
TEST(RealFiles, DrawingsWithoutLayoutsAreGivenModelAndLayout1) {
  nwtest::TempDir dir;
  const std::filesystem::path r12 = dir / "r12.dxf";
  nwtest::writeText(dir / "make_r12.py", R"(import sys, ezdxf
doc = ezdxf.new('R12')
doc.modelspace().add_line((0, 0), (1, 0))
doc.layout('Layout1').add_line((0, 0), (0, 1))
doc.saveas(sys.argv[1])
)");
  ASSERT_EQ(nwtest::runPython(dir / "make_r12.py", {r12.string()}).exitCode, 0);
  const std::pair<std::filesystem::path, bool> drawings[] = {{r12, false},
                                                             {nwtest::corpusDir() / "small_r13.dxf", false},
                                                             {nwtest::corpusDir() / "small_r14.dxf", false},
                                                             {nwtest::corpusDir() / "Minimal_DXF_AC1021.dxf", true}};
  for (const auto& [path, noted] : drawings) {
    SCOPED_TRACE(path.filename().string());
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(path.wstring().c_str()), Acad::eOk) << nw::toUtf8(db.nwLastError());
    EXPECT_EQ(acdbGetLayoutManager()->countLayouts(&db), 2);
    for (const auto& [layoutName, space] : {std::pair{L"Model", db.modelSpaceId()}, std::pair{L"Layout1", db.paperSpaceId()}}) {
      AcDbLayout* layout = nullptr;
      ASSERT_EQ(acdbOpenObject(layout, acdbGetLayoutManager()->findLayoutNamed(layoutName, &db), AcDb::kForRead), Acad::eOk);
      EXPECT_EQ(layout->getBlockTableRecordId(), space);
      EXPECT_FALSE(layout->canonicalMediaName().empty()) << "the plot settings of a new drawing's layout";
      layout->close();
    }
    EXPECT_EQ(db.nwRepairLog().size(), noted ? 2u : 0u);
    if (path != r12) continue;
    const std::string text = nw::cad::DxfWriter::write(db.nwImpl(), "AC1009");
    for (const char* absent : {"OBJECTS", "DICTIONARY", "LAYOUT", "BLOCK_RECORD", "Layout1"})
      EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  }
}

}  // namespace

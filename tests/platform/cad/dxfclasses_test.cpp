// The CLASSES section: entries for the built-in classes whose objects the drawing holds, with
// their instance counts, and the classes of a read file written back as read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cad/dbdimblock.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/support/corpus.h"
#include "tests/support/testenv.h"

namespace {

// Every CLASS entry of a file as "name cpp app flags count wasProxy isEntity" lines.
constexpr const char* kListClasses =
    "import sys\n"
    "from ezdxf.lldxf.tagger import ascii_tags_loader\n"
    "def classes(path):\n"
    "    with open(path, encoding='utf-8', errors='replace') as f:\n"
    "        tags = list(ascii_tags_loader(f))\n"
    "    out, inside, entry = [], False, None\n"
    "    for code, value in tags:\n"
    "        if code == 2 and value == 'CLASSES': inside = True\n"
    "        if not inside: continue\n"
    "        if code == 0 and entry is not None: out.append(' '.join(entry)); entry = None\n"
    "        if code == 0 and value == 'ENDSEC': break\n"
    "        if code == 0 and value == 'CLASS': entry = []\n"
    "        elif entry is not None: entry.append(str(value).strip().replace(' ', '_'))\n"
    "    return out\n";

// Puts the class listing code in front of the body, so that a body can use sys and classes()
// without importing or defining them; the arguments arrive as sys.argv[1] onward. A script that
// fails is reported here with its error text, but the output is still returned and the caller goes
// on to compare it.
std::string runScript(const nwtest::TempDir& dir, const std::string& body, const std::vector<std::string>& args) {
  const auto script = dir / "classes.py";
  nwtest::writeText(script, std::string(kListClasses) + body);
  const nwtest::RunResult run = nwtest::runPython(script, args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

// Dimensions a quarter circle about the origin. With radius 10 the extension points are (10, 0)
// and (0, 10), and the dimension arc passes through (10, 10), about 14.14 from the centre. The
// dimension gets its block before it is appended. After the append the database owns it, so it is
// closed and not deleted.
AcDbObjectId appendArcDimension(AcDbDatabase& db, double radius) {
  const AcGePoint3d center(0, 0, 0), first(radius, 0, 0), second(0, radius, 0), arcPoint(radius, radius, 0);
  auto* dimension = new AcDbArcDimension(center, first, second, arcPoint);
  EXPECT_EQ(dimension->nwSetDimensionBlock(
                nw::cad::makeArcLengthDimensionBlock(db, db.dimstyle(), center, first, second, arcPoint, 0, L"1")),
            Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  EXPECT_EQ(space->appendAcDbEntity(id, dimension), Acad::eOk);
  dimension->close();
  space->close();
  return id;
}

// Arc dimensions get their entry with the count of those left; a drawing without one has none.
TEST(DxfClasses, ArcDimensionsAreListedWithTheirCount) {
  // The numbers at the end of an expected line are the flags, the instance count, whether the
  // class was a proxy and whether it is an entity. Three made and one erased leave a count of 2;
  // one made and erased leaves no entry at all, not an entry with count 0.
  struct {
    int made, erased;
    std::string expected;
  } cases[] = {
      {0, 0, ""},
      {1, 0, "ARC_DIMENSION AcDbArcDimension ObjectDBX_Classes 1025 1 0 1\n"},
      {3, 1, "ARC_DIMENSION AcDbArcDimension ObjectDBX_Classes 1025 2 0 1\n"},
      {1, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.made) + " made, " + std::to_string(c.erased) + " erased");
    nwtest::TempDir dir;
    // A new database for each case keeps the dimensions of one case out of the next one's count.
    AcDbDatabase db(true, true);
    for (int k = 0; k < c.made; ++k) {
      const AcDbObjectId id = appendArcDimension(db, 10.0 + k);
      // The first ones made are those erased: with 3 made and 1 erased, k = 0 is erased and k = 1
      // and 2 stay.
      if (k >= c.erased) continue;
      AcDbEntity* entity = nullptr;
      ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
      EXPECT_EQ(entity->erase(), Acad::eOk);
      // An erased object is still open and has to be closed like any other before the save.
      entity->close();
    }
    const auto file = dir / "arcdims.dxf";
    ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
    // The entry is read through ezdxf's own class table, and other classes are passed over, so the
    // test does not depend on what else the drawing lists. The spaces in the application name
    // become underscores to keep each value one word.
    EXPECT_EQ(runScript(dir,
                        "import ezdxf\n"
                        "for c in ezdxf.readfile(sys.argv[1]).classes:\n"
                        "    d = c.dxf\n"
                        "    if d.name == 'ARC_DIMENSION':\n"
                        "        print(d.name, d.cpp_class_name, d.app_name.replace(' ', '_'), d.flags,\n"
                        "              d.instance_count, d.was_a_proxy, d.is_an_entity)\n",
                        {file.string()}),
              c.expected);
    const nwtest::RunResult audit = nwtest::dxfAudit(file);
    EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  }
}

// Every class a corpus drawing lists comes back in its saved copy with the values it had.
class CorpusClasses : public testing::TestWithParam<std::string> {};

// Compares whole entries, instance counts included, so a changed count shows up as a missing line.
// The check goes one way: the saved copy may list further classes, and neither order nor repeated
// entries matter.
TEST_P(CorpusClasses, ClassesOfTheDrawingAreWrittenBackAsRead) {
  nwtest::TempDir dir;
  const std::filesystem::path original = nwtest::corpusDir() / GetParam();
  AcDbDatabase db(false, true);
  // Whether every drawing loads is the round trip's to say.
  if (db.readDwgFile(original.wstring().c_str()) != Acad::eOk) GTEST_SKIP() << "does not load";
  // The copy keeps the drawing's name but goes to the temporary folder, so the corpus file is not
  // overwritten.
  const auto saved = dir / GetParam();
  ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk);
  const std::string missing = runScript(dir,
                                        "saved = set(classes(sys.argv[2]))\n"
                                        "for line in classes(sys.argv[1]):\n"
                                        "    if line not in saved: print('missing', line)\n",
                                        {original.string(), saved.string()});
  // Empty output means that each entry was found. A script that broke off early could print
  // nothing too, but runScript reports its exit code.
  EXPECT_EQ(missing, "");
}

// Makes one test for each corpus drawing, named through corpusTestName, so a failure tells which
// drawing it was.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusClasses, testing::ValuesIn(nwtest::corpusDrawingNames()),
                         nwtest::corpusTestName);

}  // namespace

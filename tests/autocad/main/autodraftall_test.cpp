// QVSAUTODRAFTALL on a SQLite standard: one sample per feature in rows, each with its feature's
// symbology, checked in the drawing and again with ezdxf on the saved DXF; blocks missing from
// their library, the row break, the count, the flags around the run and the closing message.
#include "autocad/main/autodraftall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autocad/common/commandline.h"
#include "autocad/common/commands.h"
#include "autocad/conform/featurepreviewsamples.h"
#include "autocad/main/commandtable.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/qvslib/keyinmapping.h"
#include "tests/support/testenv.h"

namespace {

using nw::plugin::CmdAutoDraftAll;
using nw::plugin::DraftAllFeatureSamples;

struct Row {
  int type;
  const wchar_t* name;
  const wchar_t* keyins;
};

// An entity of model space: whether it is a sample's main element (the line samples' polyline),
// its colour and where it lies.
struct Drawn {
  bool main;
  int colour;
  AcDbExtents extents;
};

// Where the line sample lies when it is made: its polyline, the box of the polyline and the
// origin, and that box widened by the sample's end squares.
struct LineSample {
  AcDbExtents main;
  AcDbExtents box;
  AcDbExtents wholeBox;
};

class AutoDraftAll : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    drawing_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir_.path().wstring()));
    DictionaryCache().SetFolder(L"", L"");
    nwtest::writeText(dir_ / "commands.mapping", keyintest::MappingCommandsSection() + keyintest::kVocabulary);
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_ / "commands.mapping").wstring())));
  }
  void TearDown() override {
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
    GlobalCommands.mapping.reset();
    SetObjectCacheFolder(CString());
    acDocManager->closeAll();
  }

  // A table of the standard: its root folder, then the rows with Ids from 1.
  static void StoreTable(const CString& name, const std::vector<Row>& rows) {
    FeatureTable table(name);
    table.AddFeature(MakeRow(0, 0x18, 0, name, L""));
    int id = 1;
    for (const Row& row : rows) table.AddFeature(MakeRow(id++, 2, row.type, row.name, row.keyins));
    ASSERT_TRUE(table.ExportToDatabase(L"tester", L"1.0", false));
  }
  static std::unique_ptr<Feature> MakeRow(int id, int flags, int type, const CString& name, const CString& keyins) {
    auto row = std::make_unique<Feature>();
    row->Id = id;
    row->Flags = flags;
    row->Name = name;
    row->Keyins = keyins;
    row->Symbology.rec.elm.iType = type;
    return row;
  }

  // The model space's entities in drawing order.
  std::vector<Drawn> ModelSpace() const {
    std::vector<Drawn> drawn;
    AcDbBlockTableRecord* space = nullptr;
    EXPECT_EQ(acdbOpenObject(space, drawing_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    if (space == nullptr) return drawn;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbEntity* entity = nullptr;
      if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
      Drawn one{dynamic_cast<AcDbPolyline*>(entity) != nullptr, entity->colorIndex(), {}};
      EXPECT_EQ(entity->getGeomExtents(one.extents), Acad::eOk);
      drawn.push_back(one);
      entity->close();
    }
    delete it;
    space->close();
    return drawn;
  }

  static AcDbExtents ExtentsOf(AcDbObjectId id) {
    AcDbExtents extents;
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    if (entity == nullptr) return extents;
    entity->getGeomExtents(extents);
    entity->close();
    return extents;
  }
  static LineSample MadeLineSample() {
    AcDbDatabase scratch(true, true);
    Feature line;
    SetText(line.Symbology.cDraftCommandA, L"_line");
    std::vector<AcDbObjectId> extras;
    LineSample sample;
    sample.main = ExtentsOf(BuildFeatureSampleGeometry(&scratch, line, &extras, false));
    sample.box = sample.main;
    sample.box.addPoint(AcGePoint3d::kOrigin);
    sample.wholeBox = sample.box;
    for (AcDbObjectId id : extras) sample.wholeBox.addExt(ExtentsOf(id));
    return sample;
  }
  static std::vector<Drawn> MainElements(const std::vector<Drawn>& drawn) {
    std::vector<Drawn> main;
    for (const Drawn& one : drawn)
      if (one.main) main.push_back(one);
    return main;
  }

  nwtest::TempDir dir_;
  AcDbDatabase* drawing_ = nullptr;
};

TEST_F(AutoDraftAll, OneSamplePerFeatureSideBySideInItsColourAlsoInTheSavedDxf) {
  StoreTable(L"Roads", {{3, L"Kerb", L"active color 1;place line"}, {3, L"Verge", L"active color 3;place line"}});
  StoreTable(L"Rails", {{3, L"Track", L"active color 2;place line"}});
  std::vector<CString> sent;
  ScopedCommandLineHost host({[&](AcApDocument*, const CString& text) {
                                sent.push_back(text);
                                return Acad::eOk;
                              },
                              [](const CString&) {}});

  EXPECT_EQ(DraftAllFeatureSamples(), 3) << "the root folders draw nothing and are not counted";
  EXPECT_EQ(sent, (std::vector<CString>{L"(command \"_zoom\" \"all\")\n"}));

  const LineSample sample = MadeLineSample();
  const double width = sample.wholeBox.maxPoint().x - sample.wholeBox.minPoint().x;
  ASSERT_GT(width, 0);
  const std::vector<Drawn> drawn = ModelSpace();
  const std::vector<Drawn> main = MainElements(drawn);
  ASSERT_EQ(main.size(), 3u);
  const int colours[] = {1, 3, 5};
  for (std::size_t i = 0; i < main.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(main[i].colour, colours[i]);
    // Each starts 1.1 whole widths after the last, raised by the top of its own box (it was made
    // at positive coordinates, so it ends up above the row base).
    EXPECT_NEAR(main[i].extents.minPoint().x,
                sample.main.minPoint().x - sample.box.minPoint().x + 1.1 * width * static_cast<double>(i), 1e-9);
    EXPECT_NEAR(main[i].extents.minPoint().y, sample.main.minPoint().y + sample.box.maxPoint().y, 1e-9);
  }
  // The end squares follow their sample in the drawing and take its colour.
  int extras = 0;
  int sampleColour = -1;
  for (const Drawn& one : drawn) {
    if (one.main) {
      sampleColour = one.colour;
      continue;
    }
    EXPECT_EQ(one.colour, sampleColour);
    ++extras;
  }
  EXPECT_GT(extras, 0);

  const std::filesystem::path saved = dir_ / "samples.dxf";
  ASSERT_EQ(drawing_->dxfOut(saved.wstring().c_str()), Acad::eOk);
  const std::filesystem::path script = dir_ / "samples.py";
  nwtest::writeText(script,
                    "import sys, ezdxf\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "for e in doc.modelspace().query('LWPOLYLINE'):\n"
                    "    print(e.dxf.color, '%.6f' % min(p[0] for p in e.get_points()))\n"
                    "solids = doc.modelspace().query('SOLID')\n"
                    "print(sorted(set(s.dxf.color for s in solids)), len(solids))\n");
  const nwtest::RunResult run = nwtest::runPython(script, {saved.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string expected;
  for (std::size_t i = 0; i < main.size(); ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%d %.6f\n", colours[i], main[i].extents.minPoint().x);
    expected += text;
  }
  expected += "[1, 3, 5] " + std::to_string(extras) + "\n";
  EXPECT_EQ(run.out, expected);
}

// Every kind of sample is moved to its place in the row, not only polylines: multiline texts,
// dimensions, hatches, leaders, multilines and multileaders stand side by side, each moved by
// the move its own box gives, as ezdxf reads them back from the saved DXF.
TEST_F(AutoDraftAll, TextsDimensionsHatchesLeadersAndMultilinesStandInTheRow) {
  const std::vector<std::pair<const wchar_t*, const wchar_t*>> kinds = {
      {L"Label", L"wordprocessor place text icon"}, {L"Size", L"dimension element"},
      {L"Area", L"place hatch"},                    {L"Note", L"place note"},
      {L"Wall", L"place mline"},                    {L"Callout", L"place multileader"}};
  std::vector<Row> rows;
  for (const auto& [name, keyins] : kinds) rows.push_back({3, name, keyins});
  StoreTable(L"Annotations", rows);
  ScopedCommandLineHost host({[](AcApDocument*, const CString&) { return Acad::eOk; }, [](const CString&) {}});
  ASSERT_EQ(DraftAllFeatureSamples(), static_cast<int>(kinds.size()));

  // The same samples made where they are made (about the origin), and the moves that place
  // them: each starts 1.1 whole widths after the last, raised by the top of its main box.
  AcDbDatabase scratch(true, true);
  std::vector<AcGeVector3d> moves;
  double cursor = 0;
  for (const auto& [name, keyins] : kinds) {
    Feature feature;
    const CString command = CString(L"_") + (std::wstring(keyins) == L"wordprocessor place text icon" ? L"mtext"
                                             : std::wstring(keyins) == L"dimension element"           ? L"qdim"
                                             : std::wstring(keyins) == L"place note"                  ? L"leader"
                                             : std::wstring(keyins) == L"place multileader"           ? L"mleader"
                                             : std::wstring(keyins) == L"place mline"                 ? L"mline"
                                                                                                      : L"hatch");
    SetText(feature.Symbology.cDraftCommandA, command);
    std::vector<AcDbObjectId> extras;
    const AcDbObjectId main = BuildFeatureSampleGeometry(&scratch, feature, &extras, false);
    ASSERT_FALSE(main.isNull()) << nw::toUtf8(std::wstring_view(command));
    AcDbExtents box(AcGePoint3d::kOrigin, AcGePoint3d::kOrigin);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, main, AcDb::kForRead), Acad::eOk);
    AcDbExtents extents;
    if (entity->getGeomExtents(extents) == Acad::eOk) box.addExt(extents);
    entity->close();
    moves.push_back(AcGeVector3d(cursor - box.minPoint().x, box.maxPoint().y, 0));
    for (std::size_t k = 0; k < extras.size(); ++k) moves.push_back(moves.back());
    for (AcDbObjectId id : extras) box.addExt(ExtentsOf(id));
    cursor += 1.1 * (box.maxPoint().x - box.minPoint().x);
  }

  const std::filesystem::path made = dir_ / "made.dxf", saved = dir_ / "drafted.dxf";
  ASSERT_EQ(scratch.saveAs(made.wstring().c_str()), Acad::eOk);
  ASSERT_EQ(drawing_->dxfOut(saved.wstring().c_str()), Acad::eOk);
  const std::filesystem::path script = dir_ / "points.py";
  nwtest::writeText(script,
                    "import sys, ezdxf\n"
                    "def point(e):\n"
                    "    t = e.dxftype()\n"
                    "    if t == 'MTEXT': return e.dxf.insert\n"
                    "    if t == 'DIMENSION': return e.dxf.defpoint\n"
                    "    if t == 'HATCH':\n"
                    "        path = e.paths[0]\n"
                    "        return path.vertices[0] if path.type.name == 'POLYLINE' else path.edges[0].start_point\n"
                    "    if t == 'LEADER': return e.vertices[0]\n"
                    "    if t == 'MLINE': return e.vertices[0].location\n"
                    "    if t == 'MULTILEADER': return e.context.leaders[0].lines[0].vertices[0]\n"
                    "    return None\n"
                    "for e in ezdxf.readfile(sys.argv[1]).modelspace():\n"
                    "    p = point(e)\n"
                    "    print(e.dxftype(), 'none' if p is None else '%.6f %.6f' % (p[0], p[1]))\n");
  const nwtest::RunResult before = nwtest::runPython(script, {made.string()});
  const nwtest::RunResult after = nwtest::runPython(script, {saved.string()});
  ASSERT_EQ(before.exitCode, 0) << before.err;
  ASSERT_EQ(after.exitCode, 0) << after.err;
  std::istringstream beforeLines(before.out), afterLines(after.out);
  std::string expected, kindsSeen;
  std::string type, x, y;
  for (const AcGeVector3d& move : moves) {
    ASSERT_TRUE(beforeLines >> type >> x);
    kindsSeen += type + " ";
    if (x == "none") {
      expected += type + " none\n";
      continue;
    }
    beforeLines >> y;
    char text[96];
    std::snprintf(text, sizeof text, "%s %.6f %.6f\n", type.c_str(), std::stod(x) + move.x, std::stod(y) + move.y);
    expected += text;
  }
  for (const char* kind : {"MTEXT", "DIMENSION", "HATCH", "LEADER", "MLINE", "MULTILEADER"})
    EXPECT_NE(kindsSeen.find(kind), std::string::npos) << kind << " in " << kindsSeen;
  EXPECT_EQ(after.out, expected);
}

TEST_F(AutoDraftAll, ABlockMissingFromItsLibraryIsReportedAndTheOthersAreStillDrawn) {
  const std::string library = (dir_ / "missing.dwg").string();
  const std::wstring keyins = L"active cell Valve;attach library " + std::wstring(library.begin(), library.end()) +
                              L";place cell icon";
  StoreTable(L"Pipes", {{2, L"Valve", keyins.c_str()}, {3, L"Pipe", L"active color 1;place line"}});
  ScopedCommandLineHost host({[](AcApDocument*, const CString&) { return Acad::eOk; }, [](const CString&) {}});

  testing::internal::CaptureStdout();
  const int generated = DraftAllFeatureSamples();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(generated, 1) << "only entries that produced an element count";
  EXPECT_NE(printed.find("Can not load Valve block from " + library + " library.\r\n"), std::string::npos) << printed;
  const std::vector<Drawn> main = MainElements(ModelSpace());
  ASSERT_EQ(main.size(), 1u);
  EXPECT_EQ(main[0].colour, 1);
}

TEST_F(AutoDraftAll, AfterNinetyNineEntriesANewRowBeginsHigher) {
  // The root folder is the first entry: the 98th line is entry 99.
  std::vector<Row> rows(100, Row{3, L"Kerb", L"place line"});
  StoreTable(L"Roads", rows);
  ScopedCommandLineHost host({[](AcApDocument*, const CString&) { return Acad::eOk; }, [](const CString&) {}});

  ASSERT_EQ(DraftAllFeatureSamples(), 100);
  const LineSample sample = MadeLineSample();
  const double rowHeight = sample.wholeBox.maxPoint().y - sample.wholeBox.minPoint().y;
  const double firstColumn = sample.main.minPoint().x - sample.box.minPoint().x;
  const double rowBase = sample.main.minPoint().y + sample.box.maxPoint().y;
  const std::vector<Drawn> main = MainElements(ModelSpace());
  ASSERT_EQ(main.size(), 100u);
  struct Case {
    std::size_t line;  // from 0
    std::size_t column;
    int row;
  };
  const Case cases[] = {{0, 0, 0}, {97, 97, 0}, {98, 0, 1}, {99, 1, 1}};
  const double width = sample.wholeBox.maxPoint().x - sample.wholeBox.minPoint().x;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_NEAR(main[c.line].extents.minPoint().x, firstColumn + 1.1 * width * static_cast<double>(c.column), 1e-6);
    EXPECT_NEAR(main[c.line].extents.minPoint().y, rowBase + 1.1 * rowHeight * c.row, 1e-6);
  }
}

TEST_F(AutoDraftAll, TheCommandTellsTheCountAndLeavesTheMessageFlagsAsTheyWere) {
  StoreTable(L"Roads", {{3, L"Kerb", L"active color 1;place line"}, {3, L"Verge", L"active color 3;place line"}});
  ScopedCommandLineHost host({[](AcApDocument*, const CString&) { return Acad::eOk; }, [](const CString&) {}});
  for (const bool warnings : {true, false}) {
    SCOPED_TRACE(warnings);
    ShowMessagesInBoxes = warnings;
    nw::ui::ScriptedDriver driver{"msgbox ok \"Generated totaly 2 elements.\""};
    nw::ui::ScopedUiDriver installed(driver);
    CmdAutoDraftAll();
    driver.finish();
    EXPECT_EQ(ShowMessagesInBoxes, warnings);
    EXPECT_FALSE(GetSymbologyEnvironment().unattendedDrafting);
  }
  ShowMessagesInBoxes = true;

  qzDBWin_disconnectDatabase();
  nw::ui::ScriptedDriver driver{"msgbox ok \"Generated totaly 0 elements.\""};
  nw::ui::ScopedUiDriver installed(driver);
  CmdAutoDraftAll();
  driver.finish();
}

TEST_F(AutoDraftAll, TheCommandNeedsALogin) {
  StoreTable(L"Roads", {{3, L"Kerb", L"place line"}});
  const auto row = std::find_if(nw::plugin::CommandTable().begin(), nw::plugin::CommandTable().end(),
                                [](const nw::plugin::CommandRow& r) { return std::wstring(r.name) == L"QVSAUTODRAFTALL"; });
  ASSERT_NE(row, nw::plugin::CommandTable().end());
  nw::ui::ScriptedDriver driver{"msgbox ok \"You must be logged in to use Normwright.\""};
  nw::ui::ScopedUiDriver installed(driver);
  nw::plugin::RunCommandRow(*row);
  driver.finish();
  EXPECT_TRUE(ModelSpace().empty());
}

}  // namespace

// The drawing compare run on two small drawings that differ in known ways, the merge list and
// issue count built from it, the element keys, and the difference report texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/compare/dcengine.h"
#include "autocad/branding/dclasterror.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "tests/autocad/compare/comparesettingsscope.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

using Handles = std::set<CString>;

// Append takes over the new text, so it is not deleted here. The returned id is what callers turn
// into a handle.
AcDbObjectId AddMText(AcDbDatabase& database, const AcGePoint3d& location, const wchar_t* contents) {
  auto* text = new AcDbMText();
  text->setLocation(location);
  text->setContents(contents);
  return drawingfixture::Append(database, text);
}

// Handles of the elements that the two drawings are built with.
struct Elements {
  // Each drawing fills its own set, so the tests never assume that an element has the same handle
  // in both. For drawing two onlyHere stays empty, because that line is not added.
  CString kept, moved, onlyHere, note;
};

class CompareRun : public ::testing::Test {
 protected:

  // Drawing one has layer Wall, a line at (10,0) and the circle at (5,5); drawing two has WALL
  // instead, no such line, the circle at (6,5), another colour of layer Shared, another font
  // file of text style Notes and another MText text at the same place.
  CString Save(const char* name, bool second, Elements& elements, const wchar_t* blockLine = nullptr) {
    // The first argument builds the default contents, such as model space and layer 0. The second
    // keeps the database apart from any document.
    AcDbDatabase drawing(true, true);
    drawingfixture::AddLayer(drawing, second ? L"WALL" : L"Wall");
    drawingfixture::AddLayer(drawing, L"Same", 2);
    drawingfixture::AddLayer(drawing, L"Shared", second ? 3 : 1);
    drawingfixture::AddTextStyle(drawing, L"Notes", second ? L"b.shx" : L"a.shx");
    const auto handle = [](AcDbObjectId id) { return AcadGfxGetHandleTextOfId(id); };
    elements.kept = handle(drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
    elements.moved = handle(drawingfixture::Append(
        drawing, new AcDbCircle(AcGePoint3d(second ? 6 : 5, 5, 0), AcGeVector3d(0, 0, 1), 1)));
    if (!second)
      elements.onlyHere = handle(drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(10, 0, 0), AcGePoint3d(11, 0, 0))));
    elements.note = handle(AddMText(drawing, AcGePoint3d(20, 20, 0), second ? L"Bye" : L"Hello"));
    // Only the first letter of blockLine counts: L"long" draws the line in block Door to x = 9,
    // while other text, such as L"short", draws it to x = 1. Two drawings can thus hold a block of
    // one name with different contents.
    if (blockLine) {
      const AcDbObjectId block = drawingfixture::AddBlock(drawing, L"Door");
      drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(blockLine[0] == L'l' ? 9 : 1, 0, 0)));
    }
    const auto file = dir_ / name;
    // This is EXPECT and not ASSERT because ASSERT macros return without a value, which a function
    // returning CString does not allow.
    EXPECT_EQ(drawing.saveAs(file.wstring().c_str()), Acad::eOk);
    return CString(file.wstring().c_str());
  }

  // settings_ must stay declared before dir_: members are initialised in declaration order, and
  // the reference is bound to the folder that settings_ owns.
  nwtest::CompareSettingsScope settings_;
  const nwtest::TempDir& dir_ = settings_.dir();
};

TEST_F(CompareRun, KnownDifferencesAreFoundAndNothingElse) {
  Elements one, two;
  const CString pathOne = Save("one.dxf", false, one);
  const CString pathTwo = Save("two.dxf", true, two);
  DcEngine engine;
  ASSERT_TRUE(engine.Run(pathOne, pathTwo)) << DcGetLastErrorText().GetString();

  EXPECT_EQ(engine.layers.onlyInOne, (std::set<CString>{L"Wall"})) << "layer names keep their case";
  EXPECT_EQ(engine.layers.onlyInTwo, (std::set<CString>{L"WALL"}));
  EXPECT_EQ(engine.layers.different, (std::set<CString>{L"Shared"}));
  EXPECT_TRUE(engine.layers.identical.contains(L"Same"));
  EXPECT_EQ(engine.onlyInOne.layers, (std::vector<CString>{L"Wall"}));
  EXPECT_EQ(engine.onlyInTwo.layers, (std::vector<CString>{L"WALL"}));
  EXPECT_EQ(engine.textStyles.different, (std::set<CString>{L"Notes"}));
  // The two drawings are built alike in these tables, so a count here would mean that a difference
  // was made up.
  for (const DcTableComparison* table : {&engine.linetypes, &engine.dimStyles, &engine.mleaderStyles, &engine.blocks, &engine.xrefs})
    EXPECT_EQ(table->GetIssueCount(), 0);
  EXPECT_TRUE(engine.onlyInOne.layouts.empty());
  EXPECT_TRUE(engine.onlyInTwo.layouts.empty());

  ASSERT_TRUE(engine.layoutComparisons.contains(L"Model"));
  const DcLayoutComparison& model = engine.layoutComparisons.at(L"Model");
  // The circle's point is part of what it is matched by, so (5,5) and (6,5) do not pair up: its
  // old handle is only in one, its new handle only in two. Comparing as a set leaves the order of
  // the two handles open.
  EXPECT_EQ(Handles(model.onlyInOne.begin(), model.onlyInOne.end()), (Handles{one.moved, one.onlyHere}))
      << "a moved element is a delete plus an add";
  EXPECT_EQ(model.onlyInTwo, (std::vector<CString>{two.moved}));
  EXPECT_EQ(model.different, (std::vector<std::pair<CString, CString>>{{one.note, two.note}}));
  EXPECT_EQ(model.identical, (std::vector<std::pair<CString, CString>>{{one.kept, two.kept}}));
  // The default drawing brings layouts besides Model. Nothing was drawn on them, so they must come
  // out without differences.
  for (const auto& [name, layout] : engine.layoutComparisons) {
    if (name == L"Model") continue;
    EXPECT_TRUE(layout.onlyInOne.empty() && layout.onlyInTwo.empty() && layout.different.empty()) << name.GetString();
  }

  // Three layers (Wall, WALL, Shared), one text style (Notes), two elements only in one, one only
  // in two and one different pair: 8 in all.
  EXPECT_EQ(engine.GetTotalIssueCount(), 3 + 1 + 2 + 1 + 1);

  std::vector<DcMergeItem> rows;
  engine.BuildMergeList(rows);
  std::vector<std::tuple<CString, CString, bool, bool>> seen;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].number, static_cast<int>(i));
    // Element rows found only in drawing one are left out of seen, because the order of the moved
    // circle and the extra line is not under test. They still count in rows.size(): 3 layer rows
    // and 4 element rows make 7. Text style Notes is counted as an issue above but has no row.
    if (rows[i].kind != L"DCENTDATA" || rows[i].inTwo) seen.emplace_back(rows[i].kind, rows[i].name, rows[i].inOne, rows[i].inTwo);
  }
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(seen, (std::vector<std::tuple<CString, CString, bool, bool>>{{L"LAYER", L"Wall", true, false},
                                                                          {L"LAYER", L"Shared", true, true},
                                                                          {L"LAYER", L"WALL", false, true},
                                                                          {L"DCENTDATA", L"ACDBMTEXT", true, true},
                                                                          {L"DCENTDATA", L"ACDBCIRCLE", false, true}}));
  EXPECT_EQ(rows.back().handleTwo, two.moved);
  EXPECT_TRUE(rows.back().handleOne.IsEmpty());
  // Rows 0 to 2 are the layers and 3 and 4 the elements only in one, which puts the different
  // MText pair at 5 and the circle only in two last.
  EXPECT_EQ(rows[5].handleOne, one.note);
  EXPECT_EQ(rows[5].layout, L"Model");

  CString text;
  std::vector<std::unique_ptr<RichTextRun>> runs;
  DcTableComparison::BuildReportText(text, engine.layers, runs);
  EXPECT_EQ(text, L"Exists in file one but not in file two : \r\n\tWall\r\n\r\n"
                  L"Exists in both files but with different properties : \r\n\tShared\r\n\r\n"
                  L"Exists in file two but not in file one : \r\n\tWALL\r\n\r\n");
  // The last seven characters, "one.dxf", are replaced by capitals. Getting the address of
  // drawingOne back shows that a drawing is looked up by path without regard to case.
  EXPECT_EQ(engine.GetDrawingData(pathOne.Mid(0, pathOne.GetLength() - 7) + L"ONE.DXF"), &engine.drawingOne);
}

TEST_F(CompareRun, AnUnreadableSecondDrawingStopsTheRun) {
  Elements one;
  const CString pathOne = Save("one.dxf", false, one);
  const CString missing = CString((dir_ / "missing.dxf").wstring().c_str());
  DcEngine engine;
  EXPECT_FALSE(engine.Run(pathOne, missing));
  EXPECT_EQ(DcGetLastErrorCode(), 1);
  EXPECT_EQ(DcGetLastErrorText(), L"Can not process file " + missing + L".");
  // Drawing one is read before drawing two fails, so its data is there, while nothing that needs
  // both drawings has been filled in.
  EXPECT_TRUE(engine.drawingOne.layers.contains(L"Wall"));
  EXPECT_TRUE(engine.inBoth.layers.empty());
  EXPECT_TRUE(engine.layoutComparisons.empty());
  EXPECT_EQ(engine.GetTotalIssueCount(), 0);
}

TEST_F(CompareRun, ABlockRescanReplacesTheBlockResults) {
  Elements one, two;
  // Both drawings get a block Door, its line ending at x = 1 here and at x = 9 in the other. Only
  // a compare of block contents can tell them apart.
  const CString pathOne = Save("one.dxf", false, one, L"short");
  const CString pathTwo = Save("two.dxf", true, two, L"long");
  DcEngine engine;
  ASSERT_TRUE(engine.Run(pathOne, pathTwo));
  EXPECT_EQ(engine.blocks.identical, (std::set<CString>{L"Door"})) << "without block checksums blocks compare by name";
  EXPECT_FALSE(engine.IsBlockCrcComputed());
  // The rescan works on the engine that has already run. Door must move from identical to
  // different, and still be listed once among the blocks in both.
  ASSERT_TRUE(engine.RescanBlocks());
  EXPECT_TRUE(engine.IsBlockCrcComputed());
  EXPECT_EQ(engine.blocks.different, (std::set<CString>{L"Door"}));
  EXPECT_TRUE(engine.blocks.identical.empty()) << "a block is never both identical and different";
  EXPECT_EQ(engine.inBoth.blocks, (std::vector<CString>{L"Door"}));
}

TEST(CompareElements, KeysFollowClassAndPoint) {
  AcDbDatabase drawing(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  // This line starts where the first one does and only its end differs. The key is made from class
  // and start point, so the two lines share a key.
  drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 4, 0)));
  const AcDbObjectId note = AddMText(drawing, AcGePoint3d(3, 4, 0), L"x");
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, drawing.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  DcLayoutData layout;
  layout.GatherEntities(model, false);
  // The ids are copied while the record is open. They stay valid after close(), which must come
  // before the record is opened in any conflicting mode.
  const std::vector<AcDbObjectId> ids = model->nwEntityIds();
  model->close();

  ASSERT_EQ(layout.keysByHandle.size(), 3u);
  const CString first = AcadGfxGetHandleTextOfId(ids[0]);
  const CString second = AcadGfxGetHandleTextOfId(ids[1]);
  const DcEntData* record = layout.Lookup(second);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->handle, second) << "an element whose key is taken is still found by its handle";
  EXPECT_EQ(layout.byKey.at(record->keys[0]).handle, first) << "the key map holds the first element filed";
  // byKey has room for one element per key, so the second line is reachable only through
  // ElementsUnder or by its handle.
  ASSERT_EQ(layout.ElementsUnder(record->keys[0]).size(), 2u);
  // The fixed number pins the key's exact text: class name in capitals, six decimals, no spaces. A
  // change to any of these changes the key.
  EXPECT_EQ(record->keys[0], 0x57438d86u) << "CRC-32 of the UTF-16LE text ACDBLINE(0.000000,0.000000,0.000000)";
  EXPECT_EQ(record->className, L"ACDBLINE");
  EXPECT_FALSE(record->hasAltKey);

  const DcEntData* text = layout.Lookup(AcadGfxGetHandleTextOfId(note));
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->hasAltKey);
  EXPECT_EQ(text->keys[1], text->keys[0]) << "a multiline text's second key is its key";
  // Both keys are filed under the handle even though they are equal, so the list has two entries
  // and not one.
  EXPECT_EQ(layout.keysByHandle.at(text->handle), (std::vector<std::uint32_t>{text->keys[0], text->keys[1]}));
  EXPECT_NE(text->dataCrc, 0);
  // The working database is a global pointer and drawing is a local, so the pointer is cleared
  // before the database is destroyed.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

// Elements sharing a key: equal data pairs first whatever the order, then the rest in walk
// order; none is left out. Taking the filed element out puts the next of its key in its place.
TEST(CompareElements, ElementsSharingAKeyAreAllCompared) {
  // Builds a bare element record. Key 1 is the default, so records made without a third argument
  // all share one key and differ only in handle and data checksum.
  const auto record = [](const wchar_t* handle, std::int32_t crc, std::uint32_t key = 1) {
    DcEntData data;
    data.handle = handle;
    data.className = L"ACDBLINE";
    data.dataCrc = crc;
    data.keys = {key, 0, 0};
    return data;
  };
  DcLayoutData one;
  for (const DcEntData& data : {record(L"A", 10), record(L"B", 20), record(L"C", 30), record(L"D", 40, 2)})
    one.AddElement(data);
  DcLayoutData two;
  for (const DcEntData& data : {record(L"1", 20), record(L"2", 99), record(L"3", 40, 2), record(L"4", 50, 3)})
    two.AddElement(data);
  DcLayoutComparison out;
  // Under key 1, B and 1 have equal data (20) and pair first. Of the rest, A (10) comes before C
  // (30) and takes 2 (99) as a different pair, which leaves C only in one. Under key 2, D and 3
  // are equal (40). Key 3 exists only in two, so 4 has no partner.
  DcLayoutComparison::Compare(out, one, two);
  using Pairs = std::vector<std::pair<CString, CString>>;
  EXPECT_EQ(out.identical, (Pairs{{L"B", L"1"}, {L"D", L"3"}}));
  EXPECT_EQ(out.different, (Pairs{{L"A", L"2"}}));
  EXPECT_EQ(out.onlyInOne, (std::vector<CString>{L"C"}));
  EXPECT_EQ(out.onlyInTwo, (std::vector<CString>{L"4"}));

  // A was added first and holds the place under key 1, so C has to be found among the elements
  // sharing that key.
  ASSERT_NE(one.Lookup(L"C"), nullptr);
  EXPECT_EQ(one.Lookup(L"C")->dataCrc, 30);
  // Both removals are covered: B merely shares the key, while A is the one filed. After both, C is
  // alone under key 1 and nothing is left in sharingKey.
  one.RemoveElement(L"B");
  EXPECT_EQ(one.byKey.at(1).handle, L"A") << "an element sharing the key leaves the filed one";
  one.RemoveElement(L"A");
  EXPECT_EQ(one.byKey.at(1).handle, L"C") << "the next of the key takes the place";
  EXPECT_TRUE(one.sharingKey.empty());
}

TEST(CompareReportText, HeadingRunsCountALineEndAsOnePosition) {
  DcTableComparison comparison;
  comparison.onlyInOne = {L"A"};
  comparison.different = {L"C", L"B"};
  comparison.identical = {L"Z"};
  CString text;
  std::vector<std::unique_ptr<RichTextRun>> runs;
  EXPECT_EQ(DcTableComparison::BuildReportText(text, comparison, runs), text);
  EXPECT_EQ(text.Find(L"Z"), -1);
  // The set sorts its names, so B is printed before C although C was given first.
  EXPECT_NE(text.Find(L"\tB\r\n\tC\r\n"), -1);
  const std::vector<std::pair<int, int>> expected{{0, 42}, {46, 100}, {107, 149}};
  ASSERT_EQ(runs.size(), expected.size());
  for (std::size_t i = 0; i < runs.size(); ++i)
    EXPECT_EQ(std::make_pair(runs[i]->start, runs[i]->end), expected[i]) << i;

  runs.clear();
  // A comparison without entries still prints its three headings, each with its run. Clearing runs
  // first makes sure that the three counted belong to this report.
  DcTableComparison::BuildReportText(text, DcTableComparison{}, runs);
  EXPECT_EQ(text, L"Exists in file one but not in file two : \r\n\r\n"
                  L"Exists in both files but with different properties : \r\n\r\n"
                  L"Exists in file two but not in file one : \r\n\r\n");
  EXPECT_EQ(runs.size(), 3u);
}

TEST(CompareXrefs, PathAndKindIgnoreCaseStatusMustMatch) {
  struct Case {
    DcXrefInfo two;
    bool identical;
  };
  const DcXrefInfo one{L"Site", L"ATTACHED", L"C:\\Site.dwg", 1};
  // The first case differs from one only in the letter case of kind and path, the second in the
  // kind itself, the third in the status, 2 against 1.
  for (const Case& c : {Case{{L"Site", L"attached", L"c:\\site.DWG", 1}, true},
                        Case{{L"Site", L"OVERLAY", L"C:\\Site.dwg", 1}, false},
                        Case{{L"Site", L"ATTACHED", L"C:\\Site.dwg", 2}, false}}) {
    DcTableComparison comparison;
    // The name is the same on both sides, so the xref lands in identical or different, never among
    // those in one drawing only.
    comparison.CompareXrefs({{L"Site", one}}, {{L"Site", c.two}});
    EXPECT_EQ(comparison.identical.size(), c.identical ? 1u : 0u) << c.two.kind.GetString() << c.two.status;
    EXPECT_EQ(comparison.different.size(), c.identical ? 0u : 1u);
  }
}

}  // namespace

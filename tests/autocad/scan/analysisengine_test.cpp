// The analysis engine's walk over a space: grouping, matching, set-asides, what it records, the
// order tables are tried in, the reuse of loaded tables, the block rules and cancelling.
#include <cstdio>

#include "autocad/scan/readopened.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/autocad/scan/enginefixture.h"

namespace {

using enginetest::EngineTest;

// Builds small drawings in memory, walks them with the analysis engine and checks what a walk
// leaves behind: errors, feature summaries, counts by type, unsupported entities and the table of
// unmatched symbologies. A test adds entities, loads feature tables by name, scans a space and
// compares handles. The engine and the unmatched table are reached through global accessors, so
// the results of several scans in one test add up unless it clears them. Against these rows a line
// on Walls in colour 1 conforms, and so does a text on Notes in colour 3.
const std::vector<enginetest::FeatureRow> kSiteRows = {
    {3, L"Walls", L"active level Walls;active color 1;place line"},
    {7, L"Notes", L"active level Notes;active color 3;wordprocessor place text icon", 2, {17}},
};

// Keeps the order of the list, so one comparison checks both which entities failed and where their
// errors stand.
std::vector<CString> HandlesOf(const std::vector<ElementError>& errors) {
  std::vector<CString> handles;
  for (const ElementError& error : errors) handles.push_back(error.Handle());
  return handles;
}

CString HandleOf(AcDbObjectId id) { return CString(id.handle().text().c_str()); }

// Stores the Site table but does not load it: a test that wants entities matched has to call
// LoadSessionFeatureTables() itself before it scans.
class Walk : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StoreTable(L"Site", kSiteRows);
  }
  // A null space stands for the one that the Add helpers fill. Errors are appended to the member
  // list, which is not cleared here, so a second call in one test adds to the first.
  bool Scan(AcDbObjectId space = AcDbObjectId::kNull, const ScanExclusions* exclusions = nullptr) {
    return GetAnalysisEngine().ScanBlockTableRecord(&drawing, space, errors, exclusions, true);
  }
  std::vector<ElementError> errors;
};

TEST_F(Walk, GroupsMatchOnceAndUnmatchedEntitiesBecomeErrors) {
  // Seven entities make four groups: the two good lines, the line in the wrong colour, the note
  // and the two Junk lines; the proxy joins none. Summaries 0 to 3 follow this order, that of the
  // first entity of the group in the walk.
  const AcDbObjectId good1 = AddLine(L"Walls", 1), good2 = AddLine(L"Walls", 1);
  const AcDbObjectId wrongColour = AddLine(L"Walls", 2);
  const AcDbObjectId note = AddText(L"Notes", 3);
  const AcDbObjectId wrongLayer1 = AddLine(L"Junk", 1), wrongLayer2 = AddLine(L"Junk", 1);
  const AcDbObjectId proxy = Add(new AcDbProxyEntity(), L"Junk");
  AnalysisEngine& engine = GetAnalysisEngine();
  ASSERT_TRUE(engine.LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan());

  EXPECT_EQ(HandlesOf(errors), (std::vector<CString>{HandleOf(wrongColour), HandleOf(wrongLayer1), HandleOf(wrongLayer2)}));
  EXPECT_EQ(errors[0].layer, L"Walls");
  EXPECT_EQ(errors[0].elementClass, L"1");
  EXPECT_EQ(errors[0].X(), L"0.000");
  // The 19 characters are exactly the length of the expected prefix. The feature's description
  // follows it, with its line breaks turned into commas so that the error text stays on one line.
  EXPECT_EQ(errors[0].description.get().Left(19), L"Acad Type:AcDbLine;");
  EXPECT_EQ(errors[0].description.get().Find(L"\r\n"), -1);
  EXPECT_EQ(errors[0].symbologyIndex, 0);
  EXPECT_EQ(errors[1].symbologyIndex, 1);
  EXPECT_EQ(errors[2].symbologyIndex, 1) << "one group, one entry";
  // One entry for the wrong colour and one for Junk; groups that match a feature add nothing to
  // this table.
  EXPECT_EQ(GetUnmatchedSymbologyTable().size(), 2u);
  ElementError described;
  // Describing a single entity outside a walk has to give the same text, class and handle as the
  // walk recorded for it.
  ASSERT_TRUE(engine.DescribeElement(wrongColour, described));
  EXPECT_EQ(described.description.get(), errors[0].description.get());
  EXPECT_EQ(described.elementClass, errors[0].elementClass);
  EXPECT_EQ(described.Handle(), errors[0].Handle());
  EXPECT_FALSE(engine.DescribeElement(AcDbObjectId::kNull, described));

  ASSERT_EQ(engine.featureSummaries.size(), 4u);
  const FeatureSummaryEntry& walls = engine.featureSummaries[0];
  EXPECT_TRUE(walls.matched);
  EXPECT_EQ(walls.elementCount, 2);
  EXPECT_EQ(walls.featureName, L"Walls");
  EXPECT_EQ(walls.featureTable, L"Site");
  EXPECT_EQ(walls.handles.Texts(), (std::vector<CString>{HandleOf(good1), HandleOf(good2)}));
  EXPECT_FALSE(engine.featureSummaries[1].matched);
  // An unmatched group still gets a summary, with -1 in place of a feature id.
  EXPECT_EQ(engine.featureSummaries[1].featureId, -1);
  EXPECT_TRUE(engine.featureSummaries[2].matched) << "the note";
  EXPECT_EQ(engine.featureSummaries[3].elementCount, 2);

  // Matched and unmatched entities count alike: 2 good lines, 1 in the wrong colour and 2 on Junk
  // make 5.
  EXPECT_EQ(engine.scanTypeCounts[FEATURETYPE_LINEAR], 5);
  EXPECT_EQ(engine.scanTypeCounts[FEATURETYPE_TEXT], 1);
  EXPECT_EQ(engine.scanTypeHandles[FEATURETYPE_TEXT], std::vector<AcDbHandle>{note.handle()});
  // The proxy shows up in four places that have to agree: the count for the unsupported type, the
  // total, the count by class name and the list of ids.
  EXPECT_EQ(engine.scanTypeCounts[kUnsupportedScanType], 1);
  EXPECT_EQ(engine.unsupportedCount, 1);
  EXPECT_EQ(engine.unsupportedClasses, (std::map<CString, int>{{L"AcDbProxyEntity", 1}}));
  EXPECT_EQ(engine.unsupportedIds, AcDbObjectIdArray{proxy});
}

TEST_F(Walk, ErrorCoordinatesAreWrittenAsPrintfWritesThem) {
  // Ties and near-ties in thousandths, signs, zero, and magnitudes beyond exact arithmetic.
  const double values[] = {0.0,       -0.0,         0.0004,        -0.0004,         0.0005,
                           -0.0005,   1.0005,       2.0015,        0.1 + 0.2,       123456.7895,
                           -987.6543, 999.9995,     999999999.9995, 1e9 + 0.25,     -1e12 - 0.0625,
                           1e300,     12345.000499, 12345.0005001, 0.00049999999999, 7.9999996};
  AnalysisEngine& engine = GetAnalysisEngine();
  for (const double x : values) {
    // The value goes into X and its negation into Y, so both signs of a magnitude are tried with
    // one line. No table is loaded: describing an entity does not need one.
    const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(x, -x, 0), AcGePoint3d(10, 0, 0)), L"Walls", 2);
    ElementError described;
    ASSERT_TRUE(engine.DescribeElement(line, described));
    // Large enough for 1e300, which takes 301 digits before the point, then the point, three
    // decimals and perhaps a sign.
    char expectedX[400], expectedY[400];
    std::snprintf(expectedX, sizeof expectedX, "%.3f", x);
    std::snprintf(expectedY, sizeof expectedY, "%.3f", -x);
    EXPECT_EQ(described.X(), CString(expectedX)) << x;
    EXPECT_EQ(described.Y(), CString(expectedY)) << -x;
  }
}

TEST_F(Walk, SummariesAndUnmatchedEntriesAccumulateAcrossWalks) {
  AddLine(L"Walls", 2);
  const AcDbObjectId block = drawingfixture::AddBlock(drawing, L"Detail");
  // The line gets just its colour here; its layer is set by id further down, when the line is
  // already in the drawing.
  drawingfixture::Append(block, [] {
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    line->setColorIndex(2);
    return line;
  }());
  AcDbObjectId walls;
  {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(drawing.getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    // The layer exists by now because the first line of this test was added on it.
    layers->getAt(L"Walls", walls);
    layers->close();
  }
  {
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
    const AcDbObjectId lineId = record->nwEntityIds().front();
    record->close();
    AcDbEntity* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
    line->setLayer(walls);
    line->close();
  }
  ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan());
  // The line in the block has the layer and colour of the one in the first space, so this walk
  // must find the entry the first walk made. The error list grows to two, while there is still one
  // unmatched symbology and one summary, whose count goes from 1 to 2.
  ASSERT_TRUE(Scan(block));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1].symbologyIndex, errors[0].symbologyIndex);
  EXPECT_EQ(GetUnmatchedSymbologyTable().size(), 1u);
  ASSERT_EQ(GetAnalysisEngine().featureSummaries.size(), 1u) << "same drawing, same record";
  EXPECT_EQ(GetAnalysisEngine().featureSummaries[0].elementCount, 2);
  EXPECT_EQ(GetAnalysisEngine().featureSummaries[0].handles.Texts(), HandlesOf(errors)) << "in walk order";
}

// One feature describes every group in turn: each description is still that of a fresh feature,
// whatever kinds of groups came before it.
TEST_F(Walk, EachGroupIsDescribedAsAFreshFeatureDescribesIt) {
  const AcDbObjectId block = drawingfixture::AddBlock(drawing, L"Detail");
  // Texts, lines, a block reference, a circle and two kinds of leader follow one another, so
  // anything one kind left behind in the shared feature would show up in a later description. The
  // first text and the last line conform, which leaves six errors out of eight groups.
  AddText(L"Notes", 3);
  AddLine(L"Junk", 2);
  drawingfixture::AddReference(drawing, block, AcGePoint3d(0, 0, 0));
  AddText(L"Junk", 5);
  Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2.0), L"Junk", 2);
  Add(new AcDbMLeader(), L"Junk", 2);
  auto* leader = new AcDbLeader();
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(5, 5, 0));
  Add(leader, L"Junk", 2);
  AddLine(L"Walls", 1);
  ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan());

  // Makes a new Feature for each call, so its text cannot carry anything over from an earlier
  // group and can serve as the yardstick for both loops below.
  const auto freshDescription = [](const SymbologyRecord& record) {
    Feature fresh;
    fresh.SetSymbology(record);
    return fresh.GetDescription(true);
  };
  const std::vector<FeatureSummaryEntry>& summaries = GetAnalysisEngine().featureSummaries;
  ASSERT_EQ(summaries.size(), 8u);
  for (const FeatureSummaryEntry& summary : summaries)
    EXPECT_EQ(summary.description, freshDescription(summary.symbology->Unpacked().record));
  ASSERT_EQ(errors.size(), 6u);
  for (const ElementError& error : errors) {
    // The entity is opened again and its symbology read afresh, so the expected text does not
    // depend on anything the walk stored. Unlike the summary, the error carries the class name in
    // front and commas in place of line breaks.
    ReadOpened<AcDbEntity> entity(error.objectId);
    ASSERT_TRUE(entity.get());
    Symbology symbology;
    symbology.ReadFromEntity(entity.get());
    CString expected = freshDescription(symbology.record);
    expected.Replace(L"\r\n", L",");
    EXPECT_EQ(error.description.get(), L"Acad Type:" + CString(entity.get()->isA()->name()) + L";" + expected);
  }
}

// Symbologies whose names differ only in case (plain or not), as those of drawings of one report
// run can, share the entry the identity comparison finds, the first in table order; others get
// entries of their own.
TEST_F(Walk, UnmatchedEntriesAreFoundAsTheComparisonFindsThem) {
  const AcDbObjectId line = AddLine(L"Junk", 1);
  // A real line is read once and copied for each case, so the symbologies below differ in nothing
  // but layer name and colour.
  Symbology read;
  {
    ReadOpened<AcDbEntity> entity(line);
    ASSERT_NE(entity.get(), nullptr);
    read.ReadFromEntity(entity.get(), &drawing);
  }
  const std::pair<const wchar_t*, int> symbologies[] = {
      {L"Junk", 1}, {L"Other", 1}, {L"JUNK", 1}, {L"\u00c4pfel", 1}, {L"\u00e4PFEL", 1}, {L"junk", 4}, {L"jUNK", 4}};
  std::vector<int> indexes;
  for (const auto& [layer, colour] : symbologies) {
    Symbology symbology = read;
    SetText(symbology.record.cLevelNameA, layer);
    symbology.record.iColour = colour;
    // A group that holds nothing but its symbology is enough here: the call returns the index of
    // the entry it found or added.
    ScanGroup group;
    group.symbology = std::make_shared<const PackedSymbology>(symbology);
    indexes.push_back(InternUnmatchedSymbology(group));
  }
  // Traced: Junk and Other open entries 0 and 1, JUNK finds 0, the two accented names share 2. The
  // last two repeat the name Junk in colour 4, and the other colour gives them entry 3 instead of
  // 0.
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 0, 2, 2, 3, 3}));
  EXPECT_EQ(GetUnmatchedSymbologyTable().size(), 4u);
}

TEST_F(Walk, ExclusionsLeaveEntitiesOutOfGroupsAndCounts) {
  AddLine(L"Junk", 1);
  AddLine(L"Walls", 2);
  ScanExclusions exclusions;
  // Written in capitals while the entity is on Junk: ignored layers are compared without regard to
  // case.
  exclusions.ignoredLayers = {L"JUNK"};
  ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan(AcDbObjectId::kNull, &exclusions));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].layer, L"Walls");
  // Two lines were added, but the one on the ignored layer is not even counted.
  EXPECT_EQ(GetAnalysisEngine().scanTypeCounts[FEATURETYPE_LINEAR], 1);
}

// Groups and walks share layer names; names longer than a record keeps join one group and each
// error still names its entity's own layer.
TEST_F(Walk, EachErrorNamesItsEntitysLayer) {
  // The two long names differ in character 301 alone, which lies beyond what a record keeps, so
  // their lines look the same to the grouping and just the entity itself can tell them apart.
  const CString longName(L'L', 300);
  const CString first = longName + L"1", second = longName + L"2";
  for (const CString& layer : {CString(L"Junk"), first, CString(L"Junk"), second}) AddLine(layer.GetString(), 2);
  AddText(L"Junk", 1);
  ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan());
  ASSERT_TRUE(Scan());
  std::vector<CString> layers;
  for (const ElementError& error : errors) layers.push_back(error.layer);
  // The entities are added as Junk, first, Junk, second and a text on Junk. Listed group by group,
  // the two Junk lines come first, then the two long names in their one group, then the text; the
  // second walk appends the same five again.
  const std::vector<CString> walk = {L"Junk", L"Junk", first, second, L"Junk"};
  std::vector<CString> expected = walk;
  expected.insert(expected.end(), walk.begin(), walk.end());
  EXPECT_EQ(layers, expected);
  // The line and the text are groups of their own on one layer: their errors hold one text of it.
  EXPECT_EQ(&errors[0].layer.get(), &errors[4].layer.get());
}

TEST_F(Walk, WithoutTablesEveryCheckedEntityIsAnError) {
  AddLine(L"Walls", 1);
  AddText(L"Notes", 3);
  // Both entities would conform to Site, which is stored but not loaded here. With nothing to
  // match against the walk still succeeds and lists them as errors.
  ASSERT_TRUE(Scan());
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(Walk, ASpaceThatDoesNotOpenFails) {
  // The id of the layer table is valid but does not name a block table record. It has to fail,
  // unlike a null id, which selects the default space.
  EXPECT_FALSE(Scan(drawing.layerTableId()));
  EXPECT_TRUE(errors.empty());
}

TEST_F(Walk, UncheckedScanTypesAreRecordedAsUnsupported) {
  AddLine(L"Walls", 2);
  AddText(L"Notes", 1);
  // With just text checked, the line in the wrong colour goes to the unsupported classes and not
  // to the errors.
  GetAnalysisEngine().SetScanCriteria({FEATURETYPE_TEXT});
  ASSERT_TRUE(Scan());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].layer, L"Notes");
  EXPECT_EQ(GetAnalysisEngine().unsupportedClasses, (std::map<CString, int>{{L"AcDbLine", 1}}));
}

// Entities of one symbology are read once and share what the walk does with them: each is still
// left out, recorded as unsupported or grouped on its own, in walk order.
TEST_F(Walk, EntitiesOfOneSymbologyShareTheirOutcome) {
  std::vector<AcDbObjectId> lines, texts;
  for (int i = 0; i < 3; ++i) {
    // A round adds one entity for each outcome: left out by layer, unmatched, and of a type that
    // is not checked. Entities of one symbology are therefore not neighbours, and an outcome that
    // is reused must be found again after others came in between.
    AddLine(L"Junk", 1);
    lines.push_back(AddLine(L"Walls", 2));
    texts.push_back(AddText(L"Notes", 3));
  }
  ScanExclusions exclusions;
  exclusions.ignoredLayers = {L"junk"};
  AnalysisEngine& engine = GetAnalysisEngine();
  engine.SetScanCriteria({FEATURETYPE_LINEAR});
  ASSERT_TRUE(engine.LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan(AcDbObjectId::kNull, &exclusions));

  EXPECT_EQ(HandlesOf(errors), (std::vector<CString>{HandleOf(lines[0]), HandleOf(lines[1]), HandleOf(lines[2])}));
  for (const ElementError& error : errors) EXPECT_EQ(error.symbologyIndex, errors[0].symbologyIndex);
  EXPECT_EQ(engine.scanTypeCounts[FEATURETYPE_LINEAR], 3);
  EXPECT_EQ(engine.unsupportedIds, (AcDbObjectIdArray{texts[0], texts[1], texts[2]}));
  EXPECT_EQ(engine.unsupportedClasses, (std::map<CString, int>{{L"AcDbText", 3}}));
  // Entities that were left out or unsupported get no summary; the single one here covers the
  // three Walls lines.
  ASSERT_EQ(engine.featureSummaries.size(), 1u);
  EXPECT_EQ(engine.featureSummaries[0].elementCount, 3);
}

// Several groups, each handled after the progress window advanced; a cancel at the window's
// second step stops the walk there.
TEST_F(Walk, CancelStopsBetweenGroups) {
  // Four colours on one layer make four groups of one line, and none conforms because Walls wants
  // colour 1. The number of errors is thus also the number of groups handled.
  for (int colour : {2, 4, 5, 6}) AddLine(L"Walls", colour);
  ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  nw::ui::ScriptedDriver driver{"cancel 2"};
  nw::ui::ScopedUiDriver installed(driver);
  // The window belongs to the caller: it is opened and given its range before the scan, and closed
  // afterwards even when the scan was cancelled.
  CProgressDlg::Open(false)->SetRange(4);
  const bool finished = Scan();
  CProgressDlg::Close();
  driver.finish();
  EXPECT_FALSE(finished);
  EXPECT_EQ(errors.size(), 2u) << "the groups before the cancel are fully recorded";
  EXPECT_EQ(GetAnalysisEngine().featureSummaries.size(), 2u);
}

// The entities of two unmatched groups come in turns: their errors stand group by group, each
// group in walk order after the errors already listed, whether the walk ends or is cancelled after
// the first group.
TEST_F(Walk, ErrorsOfInterleavedGroupsStandGroupByGroup) {
  std::vector<CString> first, second;
  for (int i = 0; i < 5; ++i) (i % 2 ? second : first).push_back(HandleOf(AddLine(L"Junk", i % 2 ? 2 : 1)));
  std::vector<CString> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan());
  EXPECT_EQ(HandlesOf(errors), expected);
  EXPECT_EQ(errors[2].symbologyIndex, errors[0].symbologyIndex);
  EXPECT_NE(errors[3].symbologyIndex, errors[0].symbologyIndex);

  nw::ui::ScriptedDriver driver{"cancel 1"};
  nw::ui::ScopedUiDriver installed(driver);
  CProgressDlg::Open(false)->SetRange(5);
  EXPECT_FALSE(Scan());
  CProgressDlg::Close();
  driver.finish();
  // The cancelled walk adds the three errors of the first group to the five already there. The one
  // at index 5 is thus the first of the new walk, and it shares the symbology entry of the earlier
  // walk.
  expected.insert(expected.end(), first.begin(), first.end());
  EXPECT_EQ(HandlesOf(errors), expected) << "the earlier errors kept, then only the group handled before the cancel";
  EXPECT_EQ(errors[5].symbologyIndex, errors[0].symbologyIndex);
}

// Both tables accept the same lines: the table named first in the request wins, whatever the
// names are.
TEST_F(EngineTest, TablesAreTriedInTheOrderRequested) {
  StoreTable(L"Alpha", kSiteRows);
  StoreTable(L"Zeta", kSiteRows);
  AddLine(L"Walls", 1);
  // The second request has the same names in the other order, so it must not be taken for the
  // tables already loaded. If names or storage decided the order, one of the two passes would
  // fail.
  for (const std::vector<CString>& order : {std::vector<CString>{L"Zeta", L"Alpha"}, {L"Alpha", L"Zeta"}}) {
    AnalysisEngine& engine = GetAnalysisEngine();
    // Summaries pile up from scan to scan, so those of the first pass have to go before the size
    // can be checked again.
    engine.featureSummaries.clear();
    ASSERT_TRUE(engine.LoadSessionFeatureTables(order));
    std::vector<ElementError> errors;
    ASSERT_TRUE(engine.ScanBlockTableRecord(&drawing, AcDbObjectId::kNull, errors, nullptr, false));
    ASSERT_EQ(engine.featureSummaries.size(), 1u);
    EXPECT_EQ(engine.featureSummaries[0].featureTable, order.front());
  }
}

TEST_F(EngineTest, LoadedTablesAreKeptOnlyForTheSameRequest) {
  StoreTable(L"Alpha", kSiteRows);
  // A table without rows still loads, so it can take part in a request.
  StoreTable(L"Zeta", {});
  AnalysisEngine& engine = GetAnalysisEngine();
  ASSERT_TRUE(engine.LoadSessionFeatureTables({L"Alpha", L"Zeta"}));
  // The address serves as the table's identity: finding the same object after the second request
  // shows that the tables were not built again.
  const SessionFeatureTable* first = engine.SessionTables()[0].get();
  ASSERT_TRUE(engine.LoadSessionFeatureTables({L"Alpha", L"Zeta"}));
  EXPECT_EQ(engine.SessionTables()[0].get(), first) << "kept";
  // Zeta is already held as part of the longer request, yet asking for it alone must not leave
  // Alpha loaded beside it.
  ASSERT_TRUE(engine.LoadSessionFeatureTables({L"Zeta"}));
  EXPECT_EQ(engine.SessionFeatureTableNames(), std::vector<CString>{L"Zeta"}) << "another standard replaces them";
  engine.UnloadSessionFeatureTables();
  EXPECT_FALSE(HasSessionFeatureTables());
}

TEST_F(EngineTest, ATableThatDoesNotLoadFailsTheRequestNamingIt) {
  StoreTable(L"Alpha", kSiteRows);
  AnalysisEngine& engine = GetAnalysisEngine();
  // The bad name stands last in one case and first in the other, so the request has to fail as a
  // whole whether or not a good table came before it.
  const struct {
    std::vector<CString> names;
    const wchar_t* failure;
  } cases[] = {
      {{L"Alpha", L"Missing"}, L"The feature table 'Missing' is missing from the standards database or cannot be read."},
      {{L"Bad'name", L"Alpha"}, L"'Bad'name' is not a valid feature table name."},
  };
  for (const auto& c : cases) {
    // Loaded again for each case so that there is something to lose: a failed request must drop
    // the tables held before it as well.
    ASSERT_TRUE(engine.LoadSessionFeatureTables({L"Alpha"}));
    CString failure;
    EXPECT_FALSE(engine.LoadSessionFeatureTables(c.names, &failure));
    EXPECT_EQ(failure, CString(c.failure));
    EXPECT_FALSE(engine.HasSessionFeatureTables()) << "no table is held, so nothing is measured against part of it";
  }
}

// A drawing with a block "Door" whose definition holds a conforming wall line, optionally a
// nested reference, and a reference to an external drawing.
class Blocks : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StoreTable(L"Site", kSiteRows);
    door_ = drawingfixture::AddBlock(drawing, L"Door");
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    line->setLayer(EnsureLayer(L"Walls"));
    line->setColorIndex(1);
    drawingfixture::Append(door_, line);
    reference_ = drawingfixture::AddReference(drawing, door_, AcGePoint3d(5, 5, 0));
    ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  }
  // Once: the cases after the first nested one keep it.
  void NestInDoor() {
    if (!handle_.isNull()) return;
    handle_ = drawingfixture::AddBlock(drawing, L"Handle");
    // The last argument places this reference inside Door and not in the space that is scanned.
    // The nested block itself stays empty, so it brings in no entity that could fail to match.
    drawingfixture::AddReference(drawing, handle_, AcGePoint3d(0, 0, 0), {}, door_);
  }
  AcDbObjectId AddXrefReference() {
    const AcDbObjectId xref = drawingfixture::AddBlock(drawing, L"Survey");
    AcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(acdbOpenObject(record, xref, AcDb::kForWrite), Acad::eOk);
    // Marks an ordinary block as coming from another drawing, so the test needs no second file.
    record->nwSetIsFromExternalReference(true);
    record->close();
    return drawingfixture::AddReference(drawing, xref, AcGePoint3d(0, 0, 0));
  }
  AcDbObjectId door_, reference_, handle_;
};

TEST_F(Blocks, RulesDecideWhatAnUnmatchedReferenceGives) {
  struct Case {
    const char* name;
    // As the case names show, the three flags say in turn whether blocks are checked, whether a
    // block with conforming content is accepted, and whether such content may hold nested
    // references.
    AnalysisBlockRules rules;
    bool nested;
    // A reference accepted for its content leaves no trace at all, not even a summary, whereas one
    // that is not checked is counted as unsupported.
    int errors, unsupported, summaries;
  } cases[] = {
      {"checked and unmatched", {true, false, false}, false, 1, 0, 1},
      {"blocks not checked", {false, false, false}, false, 0, 1, 0},
      {"conforming content accepted", {true, true, false}, false, 0, 0, 0},
      {"nested reference not allowed", {true, true, false}, true, 1, 0, 1},
      {"nested reference allowed, its empty content conforms", {true, true, true}, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nesting is not undone, so the cases that need a Door without a nested reference have to
    // stand before those that need one.
    if (c.nested) NestInDoor();
    AnalysisEngine& engine = GetAnalysisEngine();
    engine.blockRules = c.rules;
    // The cases share one engine, so the counts and summaries of the previous one are cleared
    // before the next scan.
    engine.ResetUnsupported();
    engine.featureSummaries.clear();
    std::vector<ElementError> errors;
    ASSERT_TRUE(engine.ScanBlockTableRecord(&drawing, drawing.modelSpaceId(), errors, nullptr, false));
    EXPECT_EQ(static_cast<int>(errors.size()), c.errors);
    EXPECT_EQ(engine.unsupportedCount, c.unsupported);
    EXPECT_EQ(static_cast<int>(engine.featureSummaries.size()), c.summaries);
  }
}

// The errors of a group that may still pass as a conforming block are filled after the walk,
// the others while it runs: both give the same errors in the same order.
TEST_F(Blocks, ErrorsAreAlikeWhetherTheBlockRuleDefersThem) {
  NestInDoor();  // with nesting not allowed the reference stays unmatched under both rules
  // This line is added after the first Door reference and before the second. If errors filled late
  // were simply appended, it would come first under the second set of rules; the expected order is
  // both references, then the line.
  AddLine(L"Junk", 1);
  drawingfixture::AddReference(drawing, door_, AcGePoint3d(7, 8, 0));
  AnalysisEngine& engine = GetAnalysisEngine();
  auto scan = [&engine, this](AnalysisBlockRules rules) {
    engine.blockRules = rules;
    // Emptied so that both scans number their symbologies from the start and the second does not
    // just find the entries of the first.
    ClearUnmatchedSymbologyTable();
    std::vector<ElementError> errors;
    EXPECT_TRUE(engine.ScanBlockTableRecord(&drawing, drawing.modelSpaceId(), errors, nullptr, false));
    return errors;
  };
  // The first rules do not accept blocks by content, so errors are filled while the walk runs. The
  // second rules do, so those of the Door group wait until it has ended.
  const std::vector<ElementError> during = scan({true, false, false});
  const std::vector<ElementError> after = scan({true, true, false});
  ASSERT_EQ(during.size(), 3u);
  ASSERT_EQ(after.size(), during.size());
  EXPECT_EQ(HandlesOf(during)[0], HandleOf(reference_)) << "the group founded first comes first";
  for (std::size_t i = 0; i < during.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].Handle(), during[i].Handle());
    EXPECT_EQ(after[i].layer, during[i].layer);
    EXPECT_EQ(after[i].Location(), during[i].Location());
    EXPECT_EQ(after[i].elementClass, during[i].elementClass);
    EXPECT_EQ(after[i].description.get(), during[i].description.get());
    EXPECT_EQ(after[i].symbologyIndex, during[i].symbologyIndex);
    EXPECT_EQ(after[i].objectId, during[i].objectId);
  }
}

TEST_F(Blocks, ReferencesToExternalDrawingsAreUnsupported) {
  const AcDbObjectId xref = AddXrefReference();
  AnalysisEngine& engine = GetAnalysisEngine();
  std::vector<ElementError> errors;
  ASSERT_TRUE(engine.ScanBlockTableRecord(&drawing, drawing.modelSpaceId(), errors, nullptr, false));
  // The reference to Door is an ordinary unmatched entity, while the one to the external drawing
  // is listed as unsupported and gives no error.
  EXPECT_EQ(HandlesOf(errors), std::vector<CString>{HandleOf(reference_)});
  EXPECT_EQ(engine.unsupportedIds, AcDbObjectIdArray{xref});
}

TEST_F(Blocks, ExcludedBlocksAreLeftOut) {
  ScanExclusions exclusions;
  exclusions.excludedBlocks[L"Door"] = {reference_};
  std::vector<ElementError> errors;
  ASSERT_TRUE(GetAnalysisEngine().ScanBlockTableRecord(&drawing, drawing.modelSpaceId(), errors, &exclusions, false));
  EXPECT_TRUE(errors.empty());
  // The same name in capitals no longer excludes the reference, in contrast to ignored layers. The
  // first scan left the list empty, so the one error expected next comes from this second scan
  // alone.
  exclusions.excludedBlocks = {{L"DOOR", {}}};
  ASSERT_TRUE(GetAnalysisEngine().ScanBlockTableRecord(&drawing, drawing.modelSpaceId(), errors, &exclusions, false));
  EXPECT_EQ(errors.size(), 1u) << "block names compare exactly";
}

TEST_F(EngineTest, ScanScopeText) {
  struct Case {
    std::vector<int> checked;
    // Selects the wording for the layers: 1 gives all layers in the drawing, 0 those displayed in
    // the view, and 2 a list of layers.
    int layerScope;
    const wchar_t* expected;
  } cases[] = {
      {{0, 1, 3, 6, 7, 8, 9}, 1, L"Conforming all features on all layers in the current drawing at current scale '1.00000'."},
      {{3, 0}, 0, L"Conforming Block, Text and Dimension features on all layers displayed in view Current in the current drawing at current scale '1.00000'."},
      {{8}, 2, L"Conforming no features on layers: '1-63' in the current drawing at current scale '1.00000'."},
  };
  AnalysisEngine& engine = GetAnalysisEngine();
  for (const Case& c : cases) {
    engine.SetScanCriteria(c.checked);
    engine.layerScope = c.layerScope;
    // The string is both template and result: its placeholders are filled in place, so it has to
    // be built anew for each case.
    CString text = L"Conforming %s features on %s %s at current scale %s.";
    engine.DescribeScanScope(text);
    EXPECT_EQ(text, c.expected);
  }
  // The last case leaves the scope at 2, and the engine is not local to this test, so it is set to
  // 1 again.
  engine.layerScope = 1;
}

// Stand-ins of the certification entities: block references of the plug-in's class names.
template <const wchar_t* Name>
class CertificationEntity : public AcDbBlockReference {
 public:
  // Reports the registered class, so code that looks at the class name sees the template argument
  // and not AcDbBlockReference.
  AcRxClass* isA() const override { return Class(); }
  static AcRxClass* Class() {
    // Registered once, on first use. Each instantiation has its own static, so the two names get
    // separate classes.
    static AcRxClass* registered = newAcRxClass(Name, L"AcDbBlockReference");
    return registered;
  }
};
// Named arrays are needed because a string literal cannot be a template argument for a pointer
// parameter.
constexpr wchar_t kWatermark[] = L"KnDbWatermark";
constexpr wchar_t kMarker[] = L"KnDbMarker";

TEST_F(Walk, CertificationEntitiesAndViewportsAreNeitherGroupedNorUnsupported) {
  const AcDbObjectId block = drawingfixture::AddBlock(drawing, L"Stamp");
  // The two instantiations are unrelated types, so both are cast to the common base to let the
  // braced list have one element type.
  for (AcDbBlockReference* stamp : {static_cast<AcDbBlockReference*>(new CertificationEntity<kWatermark>()),
                                    static_cast<AcDbBlockReference*>(new CertificationEntity<kMarker>())}) {
    stamp->setBlockTableRecord(block);
    // Nothing in Site accepts a block reference on Walls, so if these were grouped like other
    // entities they would turn up as errors or as unsupported.
    Add(stamp, L"Walls");
  }
  Add(new AcDbViewport(), L"Walls");
  ASSERT_TRUE(GetAnalysisEngine().LoadSessionFeatureTables({L"Site"}));
  ASSERT_TRUE(Scan());
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(GetAnalysisEngine().featureSummaries.empty());
  EXPECT_EQ(GetAnalysisEngine().unsupportedCount, 0);

  int readerCalls = 0;
  // Replaces the reader for the whole process. The lambda refers to a local counter, so it must be
  // taken out again before this test returns.
  GetWatermarkStateReader() = [&](const AcDbEntity&, int& state, watermarkDataContainer&) {
    ++readerCalls;
    state = 2;
    return true;
  };
  LayoutResult layout;
  layout.isModelSpace = true;
  layout.Check(drawing.modelSpaceId(), nullptr, nullptr, 0, nullptr);
  GetWatermarkStateReader() = nullptr;
  // The layout check sorts the same three entities its own way: the viewport goes into a count of
  // its own, and none is counted as a plain entity.
  EXPECT_EQ(layout.entityCount, 0);
  EXPECT_EQ(layout.viewportCount, 1);
  ASSERT_EQ(layout.watermarks.size(), 1u);
  EXPECT_EQ(layout.watermarks[0].state, 2);
  // Two certification entities are in the space but the reader runs once: it is asked about the
  // watermark and not about the marker.
  EXPECT_EQ(readerCalls, 1);
  EXPECT_EQ(layout.conformingCount, 0);
}

}  // namespace

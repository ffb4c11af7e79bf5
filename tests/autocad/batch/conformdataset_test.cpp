// The conform data set: building from scan results, filtering, counting, removing, the two
// orderings, targets and their copies, layer renames and the file error summary.
#include "autocad/conform/conformdataset.h"

#include <gtest/gtest.h>

#include <string>

#include "qvslib/src/ftm/elementclass.h"

namespace {

SymbologyRecord Record(const wchar_t* layer, int rawType = 3, int colour = 1) {
  SymbologyRecord record;
  SetText(record.cLevelNameA, layer);
  record.elm.iType = rawType;
  record.iColour = colour;
  return record;
}

// An unmatched-symbology table of records on these layers.
std::vector<std::shared_ptr<const PackedSymbology>> Table(std::initializer_list<SymbologyRecord> records) {
  std::vector<std::shared_ptr<const PackedSymbology>> table;
  for (const SymbologyRecord& record : records) table.push_back(std::make_shared<const PackedSymbology>(Symbology(record)));
  return table;
}

ElementError Error(const wchar_t* handle, int index) {
  ElementError error;
  error.SetHandle(handle);
  error.symbologyIndex = index;
  return error;
}

LayoutResult Layout(const wchar_t* name, std::vector<ElementError> errors) {
  LayoutResult layout;
  layout.name = name;
  layout.elementErrors = std::move(errors);
  return layout;
}

FileReportResult File(const wchar_t* path, std::vector<LayoutResult> layouts) {
  FileReportResult result;
  result.filePath = path;
  result.layouts = std::move(layouts);
  return result;
}

std::vector<CString> HandlesOf(const SymbologyGroup& group) {
  std::vector<CString> handles;
  for (const GroupElement& element : group.elements) handles.push_back(element.handle);
  return handles;
}

std::vector<int> NumbersOf(const SymbologyGroup& group) {
  std::vector<int> numbers;
  for (const GroupElement& element : group.elements) numbers.push_back(element.number);
  return numbers;
}

std::vector<CString> LayersOf(const std::vector<SymbologyGroup*>& groups) {
  std::vector<CString> layers;
  for (const SymbologyGroup* group : groups) layers.push_back(group->LayerName());
  return layers;
}

// A set of groups on the given layers with the given element counts, elements of one drawing.
std::unique_ptr<ConformDataSet> SetWithCounts(const std::vector<std::pair<const wchar_t*, int>>& groups) {
  auto set = std::make_unique<ConformDataSet>();
  for (const auto& [layer, count] : groups) {
    auto group = std::make_unique<SymbologyGroup>();
    group->symbology = Record(layer);
    for (int i = 0; i < count; ++i) {
      GroupElement element;
      element.file = L"c:\\dwg\\a.dxf";
      element.layout = L"Model";
      group->elements.push_back(element);
    }
    set->groups.push_back(std::move(group));
  }
  return set;
}

TEST(ConformDataSetBuild, OneGroupPerTableEntryAndNumbersOnlyForErrorsInsideTheTable) {
  const auto table = Table({Record(L"A"), Record(L"B"), Record(L"C")});
  const std::vector<FileReportResult> results = {
      File(L"c:\\dwg\\one.dxf",
           {Layout(L"Model", {Error(L"1A", 1), Error(L"1B", -1), Error(L"1C", 1)}),
            Layout(L"Sheet", {Error(L"2A", 3), Error(L"2B", 1)})}),
      File(L"c:\\dwg\\two.dxf", {Layout(L"Model", {Error(L"3A", 1)})}),
  };
  const std::unique_ptr<ConformDataSet> set = BuildConformDataSet(table, results);

  ASSERT_EQ(set->groups.size(), 3u);
  EXPECT_TRUE(set->groups[0]->elements.empty());
  EXPECT_TRUE(set->groups[2]->elements.empty());
  const SymbologyGroup& used = *set->groups[1];
  EXPECT_EQ(used.LayerName(), L"B");
  EXPECT_EQ(HandlesOf(used), (std::vector<CString>{L"1A", L"1C", L"2B", L"3A"}));
  EXPECT_EQ(NumbersOf(used), (std::vector<int>{1, 2, 3, 4})) << "skipped errors take no number";
  EXPECT_EQ(used.elements[2].layout, L"Sheet");
  EXPECT_EQ(used.elements[3].file, L"c:\\dwg\\two.dxf");
  EXPECT_EQ(used.elements[0].symbologyIndex, 1);
  EXPECT_FALSE(used.elements[0].HasTargetInForce());
  EXPECT_FALSE(used.target.HasTarget());
  EXPECT_EQ(used.target.featureId, -1);
  EXPECT_EQ(set->CountElements(), 4);
}

TEST(ConformDataSetFilter, FileAndLayoutIgnoreCaseAndGroupsWithoutElementsAreLeftOut) {
  const auto table = Table({Record(L"A"), Record(L"B")});
  const std::unique_ptr<ConformDataSet> set = BuildConformDataSet(
      table, {File(L"c:\\dwg\\one.dxf", {Layout(L"Model", {Error(L"1", 0)}), Layout(L"Sheet", {Error(L"2", 1)})}),
              File(L"c:\\dwg\\two.dxf", {Layout(L"Model", {Error(L"3", 1)})})});
  set->groups[1]->elements[0].targetInForce = TargetInForce::Own;
  set->groups[1]->elements[0].ownTarget = RemapTarget::DeletionMarker();

  const auto allLayouts = set->Filter(L"C:\\DWG\\ONE.DXF", L"");
  ASSERT_EQ(allLayouts->groups.size(), 2u);
  EXPECT_EQ(HandlesOf(*allLayouts->groups[1]), std::vector<CString>{L"2"});
  EXPECT_FALSE(allLayouts->groups[1]->elements[0].HasTargetInForce()) << "target in force is not copied";
  EXPECT_TRUE(allLayouts->groups[1]->elements[0].ownTarget.IsDeletionMarker()) << "the own target is";

  const auto model = set->Filter(L"c:\\dwg\\one.dxf", L"MODEL");
  ASSERT_EQ(model->groups.size(), 1u);
  EXPECT_EQ(model->groups[0]->LayerName(), L"A");

  const auto none = set->Filter(L"c:\\dwg\\three.dxf", L"");
  EXPECT_TRUE(none->groups.empty());

  set->Release();
  EXPECT_TRUE(set->groups.empty());
  EXPECT_EQ(HandlesOf(*allLayouts->groups[0]), std::vector<CString>{L"1"}) << "the filtered set owns its groups";
}

TEST(ConformDataSetCounts, ExcludedLayersMatchExactlyFilesAndLayoutsIgnoreCase) {
  const auto table = Table({Record(L"0"), Record(L"O"), Record(L"Walls", 17)});
  const std::unique_ptr<ConformDataSet> set = BuildConformDataSet(
      table, {File(L"c:\\a.dxf", {Layout(L"Model", {Error(L"1", 0), Error(L"2", 1), Error(L"3", 2)}),
                                  Layout(L"Sheet", {Error(L"4", 2)})})});
  EXPECT_EQ(set->CountUnmatched(L"C:\\A.DXF", L"", {L"0"}), 3) << "layer O stays";
  EXPECT_EQ(set->CountUnmatched(L"c:\\a.dxf", L"model", {L"0"}), 2);
  EXPECT_EQ(set->CountUnmatched(L"c:\\a.dxf", L"", {L"walls"}), 4) << "exclusions keep their case";

  set->groups[2]->target = RemapTarget::DeletionMarker();
  set->groups[2]->TargetAllElements();
  int elements = -1, targeted = -1;
  set->CountLayerElements(L"WALLS", elements, targeted);
  EXPECT_EQ(elements, 2);
  EXPECT_EQ(targeted, 2);
  set->CountClassElements(FEATURETYPE_TEXT, elements, targeted);
  EXPECT_EQ(elements, 2) << "raw type 17 is text";
  set->CountTargeted(elements, targeted);
  EXPECT_EQ(elements, 4);
  EXPECT_EQ(targeted, 2);
}

TEST(ConformDataSetOrder, ExchangeSortAndInsertionViewPutTheLaterOfEqualGroupsFirst) {
  const auto set = SetWithCounts({{L"A", 2}, {L"B", 5}, {L"C", 2}, {L"D", 7}});
  const std::vector<CString> expected = {L"D", L"B", L"C", L"A"};
  EXPECT_EQ(LayersOf(set->SortedByElementCount()), expected);
  set->SortByElementCount(false);
  std::vector<SymbologyGroup*> inPlace;
  for (const auto& group : set->groups) inPlace.push_back(group.get());
  EXPECT_EQ(LayersOf(inPlace), expected);

  set->SortByElementCount(true);
  inPlace.clear();
  for (const auto& group : set->groups) inPlace.push_back(group.get());
  EXPECT_EQ(LayersOf(inPlace).front(), L"C");
  EXPECT_EQ(LayersOf(inPlace).back(), L"D");
}

TEST(ConformDataSetOrder, GroupsOnLayerOfClassFollowTheInsertionOrder) {
  const auto set = SetWithCounts({{L"Walls", 1}, {L"walls", 3}, {L"Other", 9}, {L"WALLS", 3}});
  set->groups[2]->symbology.elm.iType = 17;
  EXPECT_EQ(LayersOf(set->GroupsOnLayerOfClass(L"Walls", FEATURETYPE_LINEAR)),
            (std::vector<CString>{L"WALLS", L"walls", L"Walls"}));
  EXPECT_TRUE(set->GroupsOnLayerOfClass(L"Walls", FEATURETYPE_TEXT).empty());
}

TEST(ConformDataSetRemove, TargetedElementsGoAndEmptyGroupsWithThem) {
  const auto set = SetWithCounts({{L"Full", 2}, {L"Empty", 0}, {L"Half", 3}});
  set->groups[0]->target = RemapTarget::DeletionMarker();
  set->groups[0]->TargetAllElements();
  set->groups[2]->elements[1].targetInForce = TargetInForce::Own;
  set->groups[2]->elements[0].handle = L"first";
  set->groups[2]->elements[2].handle = L"last";
  set->RemoveTargetedElements();
  ASSERT_EQ(set->groups.size(), 1u);
  EXPECT_EQ(HandlesOf(*set->groups[0]), (std::vector<CString>{L"first", L"last"}));

  const auto layers = SetWithCounts({{L"Keep", 1}, {L"drop", 1}, {L"Also", 1}, {L"DROP", 2}});
  layers->RemoveLayers({L"Drop", L"also"});
  ASSERT_EQ(layers->groups.size(), 1u);
  EXPECT_EQ(layers->groups[0]->LayerName(), L"Keep");
}

TEST(RemapTargetState, DeletionMarkerAndSetTargets) {
  struct Case {
    const wchar_t* dataSource;
    const wchar_t* table;
    int id;
    bool symbology;
    bool marker;
    bool set;
  };
  const Case cases[] = {
      {L"DeLeTe", L"DELETE", -1, false, true, true},
      {L"DELETE", L"", -1, false, false, false},
      {L"DELETE", L"DELETE", 4, false, false, true},  // a table named DELETE with a real feature
      {L"", L"", -1, true, false, true},
      {L"Site", L"Roads", 3, false, false, true},
      {L"", L"", -1, false, false, false},
  };
  for (const Case& c : cases) {
    RemapTarget target;
    target.dataSource = c.dataSource;
    target.featureTable = c.table;
    target.featureId = c.id;
    if (c.symbology) target.featureSymbology = std::make_unique<FeatureSymbology>();
    EXPECT_EQ(target.IsDeletionMarker(), c.marker) << c.dataSource << "/" << c.table;
    EXPECT_EQ(target.HasTarget(), c.set) << c.dataSource << "/" << c.table;
  }
}

TEST(RemapTargetState, CopiesAreDeepAndClearFreesTheSymbology) {
  RemapTarget source;
  source.featureTable = L"Roads";
  source.featureId = 7;
  source.auxText = L"<BlockName>Tree</BlockName>";
  source.featureSymbology = std::make_unique<FeatureSymbology>();
  source.featureSymbology->iElementClass = 3;

  SymbologyGroup group;
  group.target = source;
  GroupElement element;
  element.ownTarget = source;
  element.targetInForce = TargetInForce::Own;
  group.elements.push_back(element);
  SymbologyGroup copy = group;
  copy.elements[0].ownTarget.featureSymbology->iElementClass = 9;
  EXPECT_EQ(group.elements[0].ownTarget.featureSymbology->iElementClass, 3);
  EXPECT_EQ(copy.TargetOf(copy.elements[0]), &copy.elements[0].ownTarget) << "the copy's own target";
  EXPECT_EQ(source.BlockName(), L"Tree");

  RemapTarget withoutSymbology;
  copy.target.Assign(withoutSymbology);
  EXPECT_FALSE(copy.target.featureSymbology);
  EXPECT_EQ(copy.target.featureId, -1);

  group.TargetAllElements();
  EXPECT_FALSE(group.elements[0].ownTarget.HasTarget());
  EXPECT_EQ(group.TargetOf(group.elements[0]), &group.target);
  group.elements[0].ownTarget = source;
  group.elements[0].ownTarget.Clear();
  EXPECT_FALSE(group.elements[0].ownTarget.featureSymbology);
  EXPECT_TRUE(group.elements[0].ownTarget.featureTable.IsEmpty());
}

TEST(ConformDataSetTargets, CollectTargetedElementsOfOneDrawingInGroupAndElementOrder) {
  const auto table = Table({Record(L"A"), Record(L"B")});
  const std::unique_ptr<ConformDataSet> set = BuildConformDataSet(
      table, {File(L"c:\\one.dxf", {Layout(L"Model", {Error(L"1", 1), Error(L"2", 0), Error(L"3", 1)})}),
              File(L"c:\\two.dxf", {Layout(L"Model", {Error(L"4", 1)})})});
  set->groups[1]->target.featureTable = L"Roads";
  set->groups[1]->TargetAllElements();
  set->groups[0]->elements[0].targetInForce = TargetInForce::Own;
  set->groups[0]->elements[0].ownTarget = RemapTarget::DeletionMarker();

  std::vector<TargetedElement> collected(3);
  set->CollectTargetedElements(L"C:\\ONE.DXF", collected);
  ASSERT_EQ(collected.size(), 3u);
  EXPECT_EQ(collected[0].element->handle, L"2");
  EXPECT_TRUE(collected[0].Target()->IsDeletionMarker());
  EXPECT_EQ(collected[1].element->handle, L"1");
  EXPECT_EQ(collected[1].Target()->featureTable, L"Roads");
  EXPECT_EQ(collected[2].element->handle, L"3");
}

TEST(ConformDataSetLayers, RenameMappedLayersLooksUpExactlyAndCutsLongNames) {
  const auto set = SetWithCounts({{L"old", 1}, {L"OLD", 1}, {L"keep", 1}});
  LayerMapping mapping;
  const CString longName(L'x', 300);
  mapping.SetAt(L"old", CBatchConformLayerMap{L"old", L"New", L"Site", L"Src"});
  mapping.SetAt(L"keep2", CBatchConformLayerMap{L"keep2", L"Other", L"Site", L"Src"});
  mapping.SetAt(L"OLD", CBatchConformLayerMap{L"OLD", longName, L"Site", L"Src"});
  std::vector<SymbologyGroup*> renamed;
  set->RenameMappedLayers(renamed, mapping);
  EXPECT_EQ(LayersOf(renamed), (std::vector<CString>{L"New", CString(L'x', 255)}));
  EXPECT_EQ(set->groups[2]->LayerName(), L"keep");
}

TEST(FileErrorSummaryBuild, FirstLayoutCountsPerLayoutErrorsAndLaterPathsReplace) {
  FileReportResult first = File(L"c:\\b.dxf", {Layout(L"Model", {}), Layout(L"Sheet", {})});
  first.layouts[0].faultyLayerCount = 2;
  first.layouts[0].faultyMleaderStyleCount = 1;
  first.layouts[0].entityCount = 10;
  first.layouts[0].conformingCount = 7;
  first.layouts[1].faultyLayerCount = 99;
  first.layouts[1].entityCount = 4;
  first.layouts[1].conformingCount = 4;
  FileReportResult empty = File(L"c:\\a.dxf", {});
  FileReportResult replaced = File(L"c:\\b.dxf", {Layout(L"Model", {})});
  replaced.layouts[0].entityCount = 1;

  FileErrorSummaryMap summary;
  BuildFileErrorSummary(summary, {first, empty});
  ASSERT_EQ(summary.size(), 2u);
  EXPECT_EQ(summary.begin()->first, L"c:\\a.dxf");
  EXPECT_EQ(summary[L"c:\\a.dxf"].faultyLayers, 0);
  EXPECT_TRUE(summary[L"c:\\a.dxf"].layouts.empty());
  const FileErrorSummary& b = summary[L"c:\\b.dxf"];
  EXPECT_EQ(b.faultyLayers, 2);
  EXPECT_EQ(b.faultyMleaderStyles, 1);
  EXPECT_EQ(b.layouts.at(L"Model").errorCount, 3);
  EXPECT_EQ(b.layouts.at(L"Sheet").errorCount, 0);
  EXPECT_EQ(b.layouts.at(L"Sheet").file, L"c:\\b.dxf");

  BuildFileErrorSummary(summary, {replaced});
  EXPECT_EQ(summary[L"c:\\b.dxf"].layouts.size(), 1u);
  EXPECT_EQ(summary[L"c:\\b.dxf"].faultyLayers, 0);
}

}  // namespace

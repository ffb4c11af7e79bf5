// The mapping file: its text, a round trip of every kind of mapping into a fresh data set, the
// refusals (an item whose symbology does not read among them), table versions, duplicate layer
// items and values holding markup.
#include "autocad/batch/mappingfile.h"

#include <cwchar>

#include "autocad/common/taggedtext.h"
#include "qvslib/src/ftm/elementclass.h"
#include "tests/autocad/batch/batchfixture.h"

namespace {

using batchtest::HandleOf;

class MappingFile : public batchtest::BatchTest {
 protected:
  CString DataSource() { return job.FindTable(L"Site")->GetDataSourceName(); }
  // A data set built again from the same scan, without targets.
  std::unique_ptr<ConformDataSet> FreshSet() {
    FileReportResult result;
    result.filePath = path;
    LayoutResult model;
    model.name = L"Model";
    for (const auto& group : set->groups)
      for (const GroupElement& element : group->elements) {
        ElementError error;
        error.SetHandle(element.handle);
        error.symbologyIndex = element.symbologyIndex;
        model.elementErrors.push_back(error);
      }
    result.layouts.push_back(model);
    return BuildConformDataSet(GetUnmatchedSymbologyTable(), {result});
  }
  SymbologyGroup& GroupIn(ConformDataSet& data, AcDbObjectId id) {
    for (auto& group : data.groups)
      for (const GroupElement& element : group->elements)
        if (element.handle == HandleOf(id)) return *group;
    return *data.groups.front();
  }
  LayerMapping layers;
  LayerToFeatureMapping associations;
};

TEST_F(MappingFile, AnEmptyFileHoldsTheHeaderAndThreeEmptySectionsAndAppliesToNothing) {
  const CString text = BuildMappingFileText(job.tables, *set, layers, associations);
  EXPECT_EQ(text.Left(24), L"<BatchConformMappings>\r\n");
  EXPECT_NE(text.Find(L"<NWXVersion>8.30.07</NWXVersion>\r\n"), -1);
  EXPECT_NE(text.Find(L"<FeatureTableName>Site</FeatureTableName>\r\n"), -1);
  for (const wchar_t* section : {L"<LayerMapping>\r\n</LayerMapping>\r\n", L"<SymMapping>\r\n</SymMapping>\r\n",
                                 L"<LayerToFeatureMapping>\r\n</LayerToFeatureMapping>\r\n"})
    EXPECT_NE(text.Find(section), -1) << section;
  CString message;
  ASSERT_TRUE(ApplyMappingFile(job.tables, *set, layers, associations, text, &message));
  EXPECT_EQ(message, L"Mappings created from file :\r\nLayer mappings\t\t0\r\nSymbology mappings\t0\r\nElement "
                     L"mappings\t\t0\r\n");
}

TEST_F(MappingFile, EveryKindOfMappingComesBackIntoAFreshDataSet) {
  layers.SetAt(L"Junk", CBatchConformLayerMap{L"Junk", L"Walls", L"Site", DataSource()});
  SymbologyGroup& walls = GroupOf(junk1);
  walls.target.dataSource = DataSource();
  walls.target.featureTable = L"Site";
  walls.target.featureId = 1;
  walls.target.featureName = L"Walls";
  walls.target.auxText = L"<BlockName>Tree</BlockName>";
  walls.target.featureSymbology = std::make_unique<FeatureSymbology>(job.FindTable(L"Site")->FindById(1)->Symbology);
  walls.target.featureSymbology->rec.iColour = 5;
  GroupOf(doomed).target = RemapTarget::DeletionMarker();
  associations.push_back(LayerToFeatureMappingItem{L"Scribble", DataSource(), L"Site", L"Notes", 2, FEATURETYPE_TEXT,
                                                   L"", L""});
  const CString text = BuildMappingFileText(job.tables, *set, layers, associations);

  const auto fresh = FreshSet();
  LayerMapping readLayers;
  LayerToFeatureMapping readAssociations;
  CString message;
  ASSERT_TRUE(ApplyMappingFile(job.tables, *fresh, readLayers, readAssociations, text, &message)) << message.GetString();
  EXPECT_EQ(message, L"Mappings created from file :\r\nLayer mappings\t\t1\r\nSymbology mappings\t3\r\nElement "
                     L"mappings\t\t4\r\n");
  CBatchConformLayerMap layer;
  ASSERT_TRUE(readLayers.Lookup(L"Junk", layer));
  EXPECT_EQ(layer.DbLayer, L"Walls");
  EXPECT_EQ(layer.DbFeatureTable, L"Site");

  const SymbologyGroup& back = GroupIn(*fresh, junk1);
  EXPECT_EQ(back.target.featureId, 1);
  EXPECT_EQ(back.target.BlockName(), L"Tree") << "aux text with markup survives";
  ASSERT_TRUE(back.target.featureSymbology);
  EXPECT_EQ(back.target.featureSymbology->rec.iColour, 5);
  EXPECT_EQ(back.CountTargetedElements(), 2);
  EXPECT_TRUE(GroupIn(*fresh, doomed).target.IsDeletionMarker()) << "deletion targets come back";
  EXPECT_EQ(GroupIn(*fresh, scribble).target.featureName, L"Notes") << "by the layer's association";
  EXPECT_FALSE(GroupIn(*fresh, lost).target.HasTarget());
  ASSERT_EQ(readAssociations.size(), 1u);
  EXPECT_EQ(readAssociations[0].DbFeatureType, FEATURETYPE_TEXT);
}

// A symbology that does not read would map a zeroed or half-read symbology: the whole file is
// refused, naming the item, before any of it (here the layer mapping) is applied.
TEST_F(MappingFile, RefusesAFileWithAnItemWhoseSymbologyDoesNotReadAndAppliesNoneOfIt) {
  layers.SetAt(L"Junk", CBatchConformLayerMap{L"Junk", L"Walls", L"Site", DataSource()});
  SymbologyGroup& walls = GroupOf(junk1);
  walls.target.dataSource = DataSource();
  walls.target.featureTable = L"Site";
  walls.target.featureId = 1;
  walls.target.featureName = L"Walls";
  walls.target.featureSymbology = std::make_unique<FeatureSymbology>(job.FindTable(L"Site")->FindById(1)->Symbology);
  const CString text = BuildMappingFileText(job.tables, *set, layers, associations);
  for (const wchar_t* element : {L"<DwgSym>", L"<DbSym>"}) {
    SCOPED_TRACE(element);
    CString damaged = text;
    const int value = damaged.Find(element) + static_cast<int>(wcslen(element));
    const int end = damaged.Find(L"</", value);
    ASSERT_GT(end, value) << text.GetString();
    damaged.Delete(value + 20, end - value - 20);  // the XML cut short
    const auto fresh = FreshSet();
    LayerMapping readLayers;
    LayerToFeatureMapping readAssociations;
    CString message;
    EXPECT_FALSE(ApplyMappingFile(job.tables, *fresh, readLayers, readAssociations, damaged, &message));
    EXPECT_EQ(message, L"symbology mapping 1 (to Walls) does not read");
    EXPECT_EQ(readLayers.GetCount(), 0);
    EXPECT_FALSE(GroupIn(*fresh, junk1).target.HasTarget());
  }
}

TEST_F(MappingFile, RefusesWithoutTablesOrForAnotherDataSourceAndListsMissingTables) {
  ASSERT_NE(DataSource().MakeUpper(), DataSource()) << "a name with small letters: " << DataSource().GetString();
  const CString text = BuildMappingFileText(job.tables, *set, layers, associations);
  CString message;
  EXPECT_FALSE(ApplyMappingFile({}, *set, layers, associations, text, &message));
  EXPECT_EQ(message, L"Empty Data Set");

  CString other = text;
  other.Replace(L"<DataSource>" + DataSource() + L"</DataSource>", L"<DataSource>Elsewhere</DataSource>");
  EXPECT_FALSE(ApplyMappingFile(job.tables, *set, layers, associations, other, &message));
  EXPECT_EQ(message, L"Datasources not matching!!!");

  CString recased = text;
  CString upper = DataSource();
  upper.MakeUpper();
  recased.Replace(L"<DataSource>" + DataSource() + L"</DataSource>", L"<DataSource>" + upper + L"</DataSource>");
  recased.Replace(L"<FeatureTableName>Site</FeatureTableName>", L"<FeatureTableName>Gone</FeatureTableName>");
  ASSERT_TRUE(ApplyMappingFile(job.tables, *set, layers, associations, recased, &message));
  EXPECT_NE(message.Find(L"but not in report data set : \r\nGone\r\n"), -1) << message.GetString();
}

TEST_F(MappingFile, NamesTheTablesThatGotNewerSinceTheFileWasWritten) {
  const CString text = BuildMappingFileText(job.tables, *set, layers, associations);
  const int start = text.Find(L"<FeatureTableVersion>") + 21;
  const CString stored = text.Mid(start, text.Find(L"</FeatureTableVersion>") - start);
  ASSERT_FALSE(stored.IsEmpty()) << "the fixture's table has a stored version";
  const struct {
    CString recorded;
    bool named;
  } cases[] = {{L"0.1", true}, {stored, false}, {L"999.0", false}};
  for (const auto& c : cases) {
    CString file = text;
    file.Replace(L"<FeatureTableVersion>" + stored + L"</FeatureTableVersion>",
                 L"<FeatureTableVersion>" + c.recorded + L"</FeatureTableVersion>");
    CString message;
    ASSERT_TRUE(ApplyMappingFile(job.tables, *set, layers, associations, file, &message));
    EXPECT_EQ(message.Find(L"is newer than it was when mapping file has been created : \r\nSite\r\n") != -1, c.named)
        << "recorded " << c.recorded.GetString() << " against stored " << stored.GetString() << ": " << message.GetString();
  }
}

TEST_F(MappingFile, DuplicateLayerItemsGiveOneMappingAndValuesMayHoldTheirOwnTag) {
  const CString item = CString(L"<LayerMappingItem>\r\n<DwgLayer>A</DwgLayer>\r\n<DbLayer>First</DbLayer>\r\n</LayerMappingItem>\r\n");
  const CString second = CString(L"<LayerMappingItem>\r\n<DwgLayer>A</DwgLayer>\r\n<DbLayer>") +
                         CString(EscapeTaggedValue(L"x</DbLayer>y").c_str()) + L"</DbLayer>\r\n</LayerMappingItem>\r\n";
  int count = -1;
  ASSERT_TRUE(ReadLayerMapping(layers, L"<LayerMapping>\r\n" + item + second + L"</LayerMapping>\r\n", &count));
  EXPECT_EQ(count, 1);
  CBatchConformLayerMap entry;
  ASSERT_TRUE(layers.Lookup(L"A", entry));
  EXPECT_EQ(entry.DbLayer, L"x</DbLayer>y");
  EXPECT_FALSE(ReadLayerMapping(layers, L"<Other/>", &count));
  EXPECT_EQ(layers.GetCount(), 1) << "left alone";
}

TEST(TableVersions, CompareAsDottedNumbers) {
  struct Case {
    const wchar_t* current;
    const wchar_t* recorded;
    bool newer;
  };
  const Case cases[] = {
      {L"10.0", L"9.0", true}, {L"9.0", L"10.0", false}, {L"1.2", L"1.2.0", false},
      {L"1.2.1", L"1.2", true}, {L" 2.0 ", L"2.0", false}, {L"b", L"A", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsNewerTableVersion(c.current, c.recorded), c.newer) << c.current << " vs " << c.recorded;
}

}  // namespace

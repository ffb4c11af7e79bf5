// The drawing compare's scan settings and the element data fed into a CRC accumulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "autocad/common/crcaccumulator.h"
#include "autocad/compare/dcengine.h"
#include "autocad/branding/dcentitydata.h"
#include "autocad/branding/dcscansettings.h"
#include "autocad/main/pluginstate.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/autocad/compare/comparesettingsscope.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

class ScanSettings : public ::testing::Test {
 protected:
  nwtest::CompareSettingsScope settings_;
  const nwtest::TempDir& dir_ = settings_.dir();
};

TEST_F(ScanSettings, WithoutAFileTheDefaultsAreTheStoredText) {
  DcEngine().ReadConfig();
  EXPECT_EQ(GetDcScanSettings().ToText(),
            L"<DcScanSettings><ScanExtData>1</ScanExtData>\r\n<CalcBlockCrc>0</CalcBlockCrc>\r\n<ExcludeDxfData>"
            L"<ExcludeDxfNode><ExcludeDxfCode>2</ExcludeDxfCode>\r\n<ExcludeType>*</ExcludeType>\r\n</ExcludeDxfNode>\r\n"
            L"<ExcludeDxfNode><ExcludeDxfCode>71</ExcludeDxfCode>\r\n<ExcludeType>*</ExcludeType>\r\n</ExcludeDxfNode>\r\n"
            L"<ExcludeDxfNode><ExcludeDxfCode>97</ExcludeDxfCode>\r\n<ExcludeType>*</ExcludeType>\r\n</ExcludeDxfNode>\r\n"
            L"<ExcludeDxfNode><ExcludeDxfCode>102</ExcludeDxfCode>\r\n<ExcludeType>*</ExcludeType>\r\n</ExcludeDxfNode>\r\n"
            L"<ExcludeDxfNode><ExcludeDxfCode>1005</ExcludeDxfCode>\r\n<ExcludeType>*</ExcludeType>\r\n</ExcludeDxfNode>\r\n"
            L"</ExcludeDxfData>\r\n</DcScanSettings>\r\n");
}

TEST_F(ScanSettings, TheFileSetsExtendedDataAndExcludedCodes) {
  nwtest::writeText(dir_ / "config/DcCompare.cfg",
                    "[DcCompare]\nCalcExtCode=off\nExcludeDxfCode=(8,AcDbLine);(x1,*);(62, AcDbCircle);(40,AcDbLine);(1,2,3)\n");
  GetDcScanSettings().ScanExtData = true;
  testing::internal::CaptureStdout();
  DcEngine().ReadConfig();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Error processing DcCompare.cfg dxf codes"), std::string::npos);
  const DcScanSettings& settings = GetDcScanSettings();
  EXPECT_FALSE(settings.ScanExtData);
  EXPECT_EQ(settings.exclusions.size(), 3u);
  EXPECT_TRUE(settings.IsExcluded(8, L"acdbline")) << "class names compare without case";
  EXPECT_FALSE(settings.IsExcluded(8, L"AcDbCircle"));
  EXPECT_TRUE(settings.IsExcluded(62, L"AcDbCircle"));
  EXPECT_FALSE(settings.IsExcluded(5, L"AcDbLine"));
}

TEST_F(ScanSettings, ExcludedCodeValuesAsATable) {
  struct Case {
    const char* value;
    std::map<std::int32_t, std::vector<CString>> exclusions;
    bool error;
  };
  const Case cases[] = {
      {"(8,*);(62,AcDbLine)", {{8, {L"*"}}, {62, {L"AcDbLine"}}}, false},
      {"(8,AcDbLine);(8,*)", {{8, {L"AcDbLine", L"*"}}}, false},
      {"(x,*)", {}, true},
      {"(8,*,1)", {}, false},
      {"(8,*); (9,*)", {{8, {L"*"}}}, true},
      {"  (-3, AcDbCircle )  ", {{-3, {L"AcDbCircle"}}}, false},
      {"(99999999999,*)", {}, true},
  };
  for (const Case& c : cases) {
    nwtest::writeText(dir_ / "config/DcCompare.cfg", std::string("[DcCompare]\nExcludeDxfCode=") + c.value + "\n");
    testing::internal::CaptureStdout();
    DcEngine().ReadConfig();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetDcScanSettings().exclusions, c.exclusions) << c.value;
    EXPECT_EQ(printed.find("Error processing DcCompare.cfg dxf codes") != std::string::npos, c.error) << c.value;
  }
}

TEST_F(ScanSettings, FlagsAndSystemVariablesKeepTheirValueWhenAbsent) {
  GetDcScanSettings().ScanExtData = true;
  GetDcCompareOptions().showMergeButtons = true;
  nwtest::writeText(dir_ / "config/DcCompare.cfg", "[DcCompare]\nCalcExtCode=\nCalcSysVar=LTSCALE, DIMSCALE\nCOMZoomMode= yes \n");
  DcEngine().ReadConfig();
  EXPECT_TRUE(GetDcScanSettings().ScanExtData) << "an empty value keeps the setting";
  EXPECT_TRUE(GetDcCompareOptions().showMergeButtons);
  EXPECT_TRUE(GetDcCompareOptions().comZoomMode);
  EXPECT_EQ(GetDcCompareOptions().calcSysVars, (std::vector<CString>{L"LTSCALE", L"DIMSCALE"}));
  nwtest::writeText(dir_ / "config/DcCompare.cfg", "[DcCompare]\nCalcExtCode=no\n");
  DcEngine().ReadConfig();
  EXPECT_FALSE(GetDcScanSettings().ScanExtData);
  EXPECT_TRUE(GetDcCompareOptions().calcSysVars.empty()) << "every read starts a new list";
}

TEST_F(ScanSettings, TheStoredTextReadsBack) {
  DcScanSettings written;
  written.ScanExtData = true;
  written.CalcBlockCrc = true;
  written.AddExclusion(62, {L"AcDbLine", L"AcDbCircle"});
  written.AddExclusion(1005, {L"*"});
  DcScanSettings read;
  read.AddExclusion(8, {L"*"});
  ASSERT_TRUE(read.FromText(written.ToText()));
  EXPECT_EQ(read.ToText(), written.ToText());

  DcScanSettings kept;
  kept.AddExclusion(8, {L"*"});
  EXPECT_TRUE(kept.FromText(L"<ScanExtData>0</ScanExtData>\r\n<ExcludeDxfData></ExcludeDxfData>\r\n"));
  EXPECT_EQ(kept.exclusions.size(), 1u) << "an empty list leaves the exclusions in place";

  testing::internal::CaptureStdout();
  EXPECT_FALSE(kept.FromText(L"<ExcludeDxfData><ExcludeDxfNode><ExcludeDxfCode>x</ExcludeDxfCode>\r\n"
                             L"<ExcludeType>*</ExcludeType>\r\n</ExcludeDxfNode>\r\n</ExcludeDxfData>\r\n"));
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Error(parsing DcScanSettings xml)."), std::string::npos);
}

TEST_F(ScanSettings, ElementDataFollowsTheGroupsTheSettingsKeep) {
  AcDbDatabase drawing(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  const AcDbObjectId lineId = drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0)));
  const auto crcOf = [&] {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, lineId, AcDb::kForRead), Acad::eOk);
    CrcAccumulator sink;
    sink.keepLog = true;
    EXPECT_TRUE(DcGatherEntityData(entity, sink, true));
    entity->close();
    std::vector<std::int32_t> codes;
    for (const auto& [code, text] : sink.log) codes.push_back(code);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 5), 0) << "the handle is never part of the data";
    return sink.GetCrc();
  };
  const std::uint32_t all = crcOf();
  EXPECT_EQ(crcOf(), all);
  GetDcScanSettings().AddExclusion(11, {L"AcDbLine"});
  const std::uint32_t withoutEnd = crcOf();
  EXPECT_NE(withoutEnd, all);
  AcDbLine* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
  line->setEndPoint(AcGePoint3d(5, 5, 0));
  line->close();
  EXPECT_EQ(crcOf(), withoutEnd) << "an excluded group does not count";
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

// The element data's checksum of an entity of the working drawing.
std::uint32_t DataCrcOf(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  CrcAccumulator sink;
  EXPECT_TRUE(DcGatherEntityData(entity, sink, true));
  entity->close();
  return sink.GetCrc();
}

TEST_F(ScanSettings, ADimensionsDataFollowsEachOfItsEightVariables) {
  // Dimension overrides travel as extended data, which a dimension's group list leaves out: only
  // the variables themselves can show them.
  const std::pair<const wchar_t*, const char*> overrides[] = {
      {L"DIMCLRT", "3"},    {L"DIMTXT", "7.5"}, {L"DIMGAP", "1.25"}, {L"DIMTAD", "1"},
      {L"DIMCLRE", "5"},    {L"DIMLWE", "50"},  {L"DIMEXO", "2.5"},  {L"DIMEXE", "3.5"},
  };
  AcDbDatabase drawing(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  for (const auto& [name, value] : overrides) {
    const AcDbObjectId id = drawingfixture::Append(drawing, new AcDbRotatedDimension());
    const std::uint32_t before = DataCrcOf(id);
    AcDbDimension* dimension = nullptr;
    ASSERT_EQ(acdbOpenObject(dimension, id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(dimension->nwSetOverride(name, value), Acad::eOk);
    dimension->close();
    const std::wstring_view variable(name);
    EXPECT_NE(DataCrcOf(id), before) << std::string(variable.begin(), variable.end());
  }
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST_F(ScanSettings, ExtendedDataCountsForElementsButNotForDimensions) {
  GetDcScanSettings().ScanExtData = true;
  AcDbDatabase drawing(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  AcDbRegAppTable* apps = nullptr;
  ASSERT_EQ(drawing.getRegAppTable(apps, AcDb::kForWrite), Acad::eOk);
  auto* app = new AcDbRegAppTableRecord;
  app->setName(L"SURVEY");
  ASSERT_EQ(apps->add(app), Acad::eOk);
  app->close();
  apps->close();
  const auto tag = [](AcDbObjectId id, const wchar_t* text) {
    nw::ResbufList xdata(acutNewRb(1001));
    xdata->resval.rstring = drawingfixture::NewText(L"SURVEY");
    xdata->rbnext = acutNewRb(1000);
    xdata->rbnext->resval.rstring = drawingfixture::NewText(text);
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk);
    EXPECT_EQ(entity->setXData(xdata.get()), Acad::eOk);
    entity->close();
  };
  const struct {
    const char* what;
    AcDbEntity* entity;
    bool counts;
  } cases[] = {
      {"line", new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 2, 0)), true},
      {"dimension", new AcDbRotatedDimension(), false},
  };
  for (const auto& each : cases) {
    const AcDbObjectId id = drawingfixture::Append(drawing, each.entity);
    tag(id, L"north");
    const std::uint32_t north = DataCrcOf(id);
    tag(id, L"south");
    EXPECT_EQ(DataCrcOf(id) != north, each.counts) << each.what;
  }
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace

// Feature pictures of a feature table: where they live, generating them for a table (all
// features, or a list), finding and deleting them. Pictures are read back with the platform's
// BMP reader.
#include "autocad/conform/featurepreviews.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "autocad/common/commands.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/render/bmpfile.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const CString& text) { return fs::path(std::wstring(text)); }

// Looks at regular files directly in the folder and returns them as a set, so the order in which
// the directory lists them does not matter. A folder that does not exist gives an empty set, where
// the iterator alone would throw.
std::set<std::string> FileNames(const fs::path& folder) {
  std::set<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  return names;
}

TEST(FeaturePreviewFolders, PicturesLiveByDataSourceTitleAndTable) {
  const CString base = GetClientDataFolder(L"", false);
  struct Case {
    const wchar_t* dataSource;
    const wchar_t* table;
    int id;
    const wchar_t* path;  // below the client data folder; empty: the table has no folder
  };
  // The folder name joins the data source's title and the table. A directory, the .dsn extension
  // and trailing semicolons are dropped, so "/srv/standards/Standard.dsn;" with ROADS becomes
  // Standard_ROADS. A table name holding path parts gives an empty path, which keeps pictures
  // inside the preview folder.
  const Case cases[] = {
      {L"C:\\Standards\\Standard.dsn", L"ROADS", 12, L"FeaturePreview/Standard_ROADS/12.bmp"},
      {L"/srv/standards/Standard.dsn;", L"ROADS", 3, L"FeaturePreview/Standard_ROADS/3.bmp"},
      {L"DSN=Standard;;", L"ROADS", 1, L"FeaturePreview/DSN=Standard_ROADS/1.bmp"},
      {L"Standard.dsn", L"../../x", 1, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nw::toUtf8(std::wstring(c.dataSource) + L" " + c.table));
    // The base folder already ends in a separator, so the parts are simply joined. A case without
    // a folder expects an empty string, not the bare base.
    const CString expected = *c.path ? base + c.path : CString();
    EXPECT_EQ(GetFeaturePreviewPath(c.id, c.dataSource, c.table), expected);
  }
  const CString staging = GetFeaturePreviewTempPath(5, L"Standard.dsn", L"ROADS");
  EXPECT_EQ(staging, base + L"FeaturePreview/Temp/Standard_ROADS/5.bmp");
  EXPECT_TRUE(fs::is_directory(PathOf(staging).parent_path())) << "the staging folder is made";
  EXPECT_EQ(GetFeaturePreviewTempPath(5, L"Standard.dsn", L"a/b"), CString());
}

TEST(FeaturePreviewFolders, OnlyFilesCountAsPictures) {
  const fs::path folder = PathOf(FeaturePreviewTableFolder(L"Standard.dsn", L"WATER", true));
  // The answer stays 0 for an empty folder, for a subfolder and for a file inside that subfolder;
  // a file in the table's own folder turns it to 1.
  EXPECT_EQ(FeaturePreviewsExist(L"Standard.dsn", L"WATER"), 0);
  fs::create_directories(folder / "sub");
  EXPECT_EQ(FeaturePreviewsExist(L"Standard.dsn", L"WATER"), 0);
  nwtest::writeText(folder / "sub" / "1.bmp", "x");
  EXPECT_EQ(FeaturePreviewsExist(L"Standard.dsn", L"WATER"), 0);
  nwtest::writeText(folder / "1.bmp", "x");
  EXPECT_EQ(FeaturePreviewsExist(L"Standard.dsn", L"WATER"), 1);
}

// Seven features, of which 1, 2, 5 and 7 can be drawn. The block feature 3, the separator 4 and
// feature 6, whose command has no sample, must be passed over without failing the run.
class FeaturePreviews : public ::testing::Test {
 protected:
  void SetUp() override {
    table_.SetName(L"ROADS");
    Add(1, 3, L"_line", [](Feature& f) {
      f.Symbology.Check(bCheckColour) = 1;
      // Colour index 1 is red in AutoCAD, which is why the picture test counts pure red pixels.
      f.Symbology.rec.iColour = 1;
    });
    Add(2, 17, L"_mtext", [](Feature& f) {
      f.Symbology.Check(bCheckTextHeight) = 1;
      f.Symbology.rec.elm.text.dFontSizeY = 2.5;
    });
    Add(3, 2, L"_qvsinsert");   // a block feature
    Add(4, -5, L"_line");       // a separator
    Add(5, 9999, L"_circle");   // an element type without a class is still tried
    Add(6, 3, L"_box");         // no sample
    Add(7, 19, L"_sphere");
    folder_ = PathOf(FeaturePreviewTableFolder(table_.GetDataSourceName(), L"ROADS", false));
    // The picture folder lies in the client data folder and outlasts a single test, so pictures
    // from an earlier one are removed here.
    fs::remove_all(folder_);
  }
  // The adjust function runs last, on the feature as the table holds it, so it can override
  // anything set before it.
  void Add(int id, int rawType, const wchar_t* command, void (*adjust)(Feature&) = nullptr) {
    auto feature = std::make_unique<Feature>();
    feature->Id = id;
    feature->Symbology.rec.elm.iType = rawType;
    ASSERT_TRUE(table_.AddFeature(std::move(feature)));
    Feature& added = *table_.FindById(id);
    // Looked up from the raw type so that the two agree; 9999 is the type without a class.
    added.Symbology.iElementClass = LookupElementClass(rawType);
    SetText(added.Symbology.cDraftCommandA, command);
    if (adjust) adjust(added);
  }

  FeatureTable table_;
  fs::path folder_;
};

TEST_F(FeaturePreviews, EveryDrawableFeatureGetsItsPicture) {
  ShowMessagesInBoxes = true;
  // Both globals get values that the run has to put back, so the checks below would notice if it
  // did not.
  GlobalCommands.currentTableName = L"OTHER";
  // The result 1 means success and is no count: this run makes four pictures.
  ASSERT_EQ(GenerateFeaturePreviews(table_), 1);
  EXPECT_TRUE(ShowMessagesInBoxes) << "restored";
  EXPECT_EQ(GlobalCommands.currentTableName, CString(L"OTHER")) << "restored";
  EXPECT_EQ(FileNames(folder_), (std::set<std::string>{"1.bmp", "2.bmp", "5.bmp", "7.bmp"}));
  const auto picture = nw::render::readBmp(folder_ / "1.bmp");
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->width(), 32);
  EXPECT_EQ(picture->height(), 32);
  int red = 0;
  for (std::uint32_t p : picture->pixels()) red += (p & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
  // A minimum instead of an exact count leaves the sample line's place and length free to change.
  EXPECT_GT(red, 10) << "the line is drawn in the feature's colour";
  EXPECT_EQ(FeaturePreviewsExist(table_.GetDataSourceName(), L"ROADS"), 1);
}

TEST_F(FeaturePreviews, AListKeepsTheOtherPicturesAndAFullRunStartsAfresh) {
  fs::create_directories(folder_);
  nwtest::writeText(folder_ / "99.bmp", "a deleted feature's picture");
  // Feature 3 is a block feature and gets no picture, yet the run still returns 1. The file 99.bmp
  // belongs to no feature and survives because only the listed ids are worked on; the full run
  // below removes it.
  const std::vector<int> ids = {1, 3};
  ASSERT_EQ(GenerateFeaturePreviews(table_, &ids), 1);
  EXPECT_EQ(FileNames(folder_), (std::set<std::string>{"1.bmp", "99.bmp"}));
  ASSERT_EQ(GenerateFeaturePreviews(table_), 1);
  EXPECT_EQ(FileNames(folder_), (std::set<std::string>{"1.bmp", "2.bmp", "5.bmp", "7.bmp"}));
}

TEST_F(FeaturePreviews, DeletingSaysSoAndLeavesNoPicture) {
  ASSERT_EQ(GenerateFeaturePreviews(table_), 1);
  // The quotes around the table name are escaped twice, once for C++ and once for the script.
  nw::ui::ScriptedDriver driver{"msgbox ok \"Feature icons for table \\\"ROADS\\\" deleted.\""};
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_EQ(DeleteFeaturePreviews(table_), 1);
  driver.finish();
  EXPECT_EQ(FeaturePreviewsExist(table_.GetDataSourceName(), L"ROADS"), 0);
  // The table's folder goes too, not just the pictures in it.
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(FeaturePreviews, OneFeatureIntoAGivenFile) {
  nwtest::TempDir dir;
  const fs::path out = dir.path() / "currentrngfeature.bmp";
  EXPECT_TRUE(RenderFeaturePreview(L"ROADS", *table_.FindById(3), CString(out.wstring().c_str())) == false)
      << "a block feature has no sample here";
  // Writes to the file name the refused call was given, so the picture read back next is that of
  // feature 1.
  EXPECT_TRUE(RenderFeaturePreview(L"ROADS", *table_.FindById(1), CString(out.wstring().c_str())));
  EXPECT_TRUE(nw::render::readBmp(out).has_value());
}

}  // namespace

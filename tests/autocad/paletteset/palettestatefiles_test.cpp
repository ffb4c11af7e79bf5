// The palette state files: a restart restores the layout, the open sets, the history, the
// favorites and the torn-off folders; the default layout's height; the entry lines' edge cases.
#include "autocad/paletteset/palettestatefiles.h"
#include "autocad/reports/xmlchildnodes.h"

#include "autocad/paletteset/palettetoolbar.h"
#include "tests/autocad/paletteset/palettefixture.h"

namespace palettetest {
namespace {

using PaletteStateFiles = PaletteFixture;

TEST_F(PaletteStateFiles, ARestartRestoresLayoutOpenSetsHistoryFavoritesAndTearOffs) {
  OpenPalettes();
  EXPECT_NE(PaletteFile("Draft.xml").find("<PS><CAdUiDockControlBar"), std::string::npos)
      << "the first start writes the default layout";
  Draft().floatAt(RECT{300, 200, 560, 800});
  OpenHistoryPaletteSet();
  AddToHistory(Draft(), 1, 2);
  AddToFavorites(Draft(), 0, 1);
  SetFolderTearOff(Draft(), 0, 2, L"Roads", false);
  OpenFindPaletteSet();

  nw::plugin::CloseModelessWindows(true, false);
  ASSERT_FALSE(PaletteSets().draft);
  OpenPalettes();

  RECT rect{};
  Draft().GetWindowRect(&rect);
  EXPECT_EQ(rect.left, 300);
  EXPECT_EQ(rect.top, 200);
  EXPECT_EQ(rect.right, 560);
  EXPECT_TRUE(Draft().IsFloating());
  ASSERT_TRUE(PaletteSets().history);
  EXPECT_EQ(Rows(*PaletteOf(*PaletteSets().history, 0).list), (std::vector<std::wstring>{L"Water:Valve"}));
  EXPECT_FALSE(PaletteSets().find) << "Find records no open state, so it starts closed";
  EXPECT_EQ(Draft().history, (std::vector<PaletteFeatureRef>{{1, 2}}));
  EXPECT_EQ(Draft().favorites, (std::vector<PaletteFeatureRef>{{0, 1}}));
  EXPECT_TRUE(IsFolderTornOff(0, 2));
  CMyTearOffPaletteSet* tearOff = FindOpenTearOffSet(2);
  ASSERT_NE(tearOff, nullptr);
  EXPECT_EQ(tearOff->GetName(), L"Roads");
  EXPECT_TRUE(std::filesystem::exists(PaletteFolder() / "Civil 2.xml"));
}

TEST_F(PaletteStateFiles, DeletedOpenStatesStartEverySetClosedButTheDraftSet) {
  OpenPalettes();
  OpenHistoryPaletteSet();
  OpenFavoritesPaletteSet();
  nw::plugin::CloseModelessWindows(true, false);
  for (const char* name : {"palettes.sta", "history.sta", "favorites.sta", "find.sta"})
    std::filesystem::remove(PaletteFolder() / name);
  OpenPalettes();
  EXPECT_TRUE(PaletteSets().draft);
  EXPECT_FALSE(PaletteSets().history);
  EXPECT_FALSE(PaletteSets().favorites);
}

TEST_F(PaletteStateFiles, EntryLinesLoadTheNewestTenHistoryEntriesAndMissingIdsAsZero) {
  std::filesystem::create_directories(PaletteFolder());
  std::string history;
  // Civil holds the features 1 to 8; duplicates are not looked for.
  for (int i = 0; i < 12; ++i) history += "featuretable=Civil,feature=" + std::to_string(i % 8 + 1) + "\n";
  nwtest::writeText(PaletteFolder() / "history", history);
  nwtest::writeText(PaletteFolder() / "favorites",
                    "featuretable=Water,feature=\nfeature=3\nfeaturetable=Gone,feature=1\nfeaturetable=Water,feature=2x\n");
  OpenPalettes();
  ASSERT_EQ(Draft().history.size(), 10u);
  EXPECT_EQ(Draft().history.front(), (PaletteFeatureRef{0, 3})) << "the two oldest lines are dropped";
  EXPECT_EQ(Draft().history.back(), (PaletteFeatureRef{0, 4}));
  EXPECT_EQ(Draft().favorites, (std::vector<PaletteFeatureRef>{{1, 0}, {1, 2}}))
      << "no id reads 0; lines without a table or of a table not loaded are left out";
  EXPECT_EQ(Draft().otherTablesFavorites, (std::vector<CString>{L"featuretable=Gone,feature=1"}))
      << "the line of a table not loaded is kept for the next save";
}

TEST_F(PaletteStateFiles, AFolderListedTwiceIsTornOffOnceAndStaysTornOff) {
  std::filesystem::create_directories(PaletteFolder());
  nwtest::writeText(PaletteFolder() / "features.tof", "featuretable=Civil\nfeature=2\nfeature=2\nfeaturetable=Water\n");
  OpenPalettes();
  EXPECT_TRUE(IsFolderTornOff(0, 2));
  EXPECT_EQ(TearOffSets().size(), 1u);
}

TEST_F(PaletteStateFiles, DefaultLayoutHeightFollowsTheFirstPalettesRows) {
  OpenPalettes();
  CMyListCtrl& list = *PaletteOf(Draft(), 0).list;
  const struct {
    int rows;
    int height;
  } cases[] = {{0, 95}, {3, 95}, {4, 80}, {34, 680}, {35, 700}, {60, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    list.DeleteAllItems();
    for (int i = 0; i < c.rows; ++i) list.InsertItem(i, L"row");
    const std::filesystem::path path = dir_ / "layout.xml";
    Draft().WriteDefaultLayout(CString(path.wstring()));
    const std::string text = nwtest::readText(path);
    EXPECT_NE(text.find("Width=\"100\" Height=\"" + std::to_string(c.height) + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("Left=\"910\" Top=\"" + std::to_string(540 - c.height / 2) + "\""), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  }
}

TEST_F(PaletteStateFiles, XmlChildLookupIgnoresCaseAndLooksOneLevelDown) {
  pugi::xml_document document;
  document.load_string("<root><ps a=\"1\"/><PS a=\"2\"/></root>");
  EXPECT_STREQ(FindXmlChildNode(document.document_element(), "PS").attribute("a").value(), "1");
  EXPECT_EQ(FindXmlChildNode(document.document_element(), "ROOT"), document.document_element());
  EXPECT_FALSE(FindXmlChildNode(document.document_element(), "other"));
  EXPECT_FALSE(FindXmlChildNode(pugi::xml_node(), "PS"));
  EXPECT_FALSE(CreateXmlChildNode(pugi::xml_node(), "PS"));
}

TEST_F(PaletteStateFiles, WithoutACacheFolderNothingIsWrittenAnywhere) {
  nw::plugin::Plugin().connection.userName = L"../escape";
  EXPECT_TRUE(GetPaletteFilePath(L"history").IsEmpty());
  WriteOpenStateFile(L"palettes.sta", 1);
  EXPECT_EQ(ReadOpenStateFile(L"palettes.sta"), 0);
  EXPECT_FALSE(std::filesystem::exists("palettes.sta")) << "no file in the current folder";
}

}  // namespace
}  // namespace palettetest

// The discipline configuration file, the switch of the working drawing to a discipline (its
// template layers and their filters), the discipline menu and QVSSWITCHDISCIPLINE.
#include "autocad/paletteset/disciplinepicker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "autocad/common/layerfilters.h"
#include "autocad/main/disciplinecommand.h"
#include "autocad/main/menucommands.h"
#include "autocad/main/menusandtoolbars.h"
#include "autocad/paletteset/layerfilterpalette.h"
#include "platform/cad/acly.h"
#include "platform/cad/edinput.h"
#include "platform/com/acadapp.h"
#include "platform/ui/messageloop.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/clock.h"
#include "qvslib/src/base/serverfile.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/main/popupentries.h"
#include "tests/autocad/paletteset/palettefixture.h"

namespace {

std::vector<std::wstring> Texts(const std::vector<CString>& values) {
  std::vector<std::wstring> texts;
  for (const CString& value : values) texts.emplace_back(value.GetString());
  return texts;
}

TEST(DisciplineKeywords, SplitTrimAndSingleKeyword) {
  const struct {
    const wchar_t* text;
    std::vector<std::wstring> keywords;
  } cases[] = {
      {L"A- ; ;S-", {L"A-", L"S-"}},
      {L" M-DUCT ", {L" M-DUCT "}},  // no ';': the whole text, spaces kept
      {L"", {}},
      {L";", {}},
      {L"E-;", {L"E-"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(ParseLayerKeywords(c.text)), c.keywords) << CString(c.text).GetString();
}

// The plug-in's menu group: the items of a popup as "label|macro", and whether it is on the bar.
std::vector<std::wstring> PopupItems(const std::wstring& name) {
  std::vector<std::wstring> items;
  for (const PopupEntry& entry : PopupEntries(name)) items.push_back(entry.label + L"|" + entry.macro);
  return items;
}

bool OnMenuBar(const std::wstring& name) {
  IAcadMenuBar* bar = nullptr;
  acedGetAcadApplication()->get_MenuBar(&bar);
  long count = 0;
  bar->get_Count(&count);
  for (long i = 0; i < count; ++i) {
    IAcadPopupMenu* menu = nullptr;
    bar->Item(i, &menu);
    std::wstring text;
    menu->get_Name(&text);
    if (text == name) return true;
  }
  return false;
}

// A server folder with a discipline configuration, a template drawing with the layers A-DOOR,
// A-WALL, S-BEAM and M-DUCT and the layer groups Arch (A-DOOR) { Doors (A-DOOR) } and Struct
// (S-BEAM), and the working drawing of the palette fixture.
class DisciplineFixture : public palettetest::PaletteFixture {
 protected:
  void SetUp() override {
    PaletteFixture::SetUp();
    std::filesystem::create_directories(dir_ / "server" / "config");
    SetServerFolder(CString((dir_ / "server").wstring().c_str()));
    GlobalDisciplinePickerConfig = DisciplinePickerConfig{};
    AcDbDatabase source(true, true);
    drawingfixture::AddLayer(source, L"A-DOOR", 1);
    drawingfixture::AddLayer(source, L"A-WALL", 2);
    const AcDbObjectId beam = drawingfixture::AddLayer(source, L"S-BEAM", 3);
    drawingfixture::AddLayer(source, L"M-DUCT", 4);
    AcLyLayerFilterManager* manager = aclyGetLayerFilterManager(&source);
    AcLyLayerFilter* root = nullptr;
    AcLyLayerFilter* current = nullptr;
    ASSERT_EQ(manager->getFilters(root, current), Acad::eOk);
    AcDbLayerTable* table = nullptr;
    AcDbObjectId door;
    ASSERT_EQ(source.getLayerTable(table, AcDb::kForRead), Acad::eOk);
    table->getAt(L"A-DOOR", door);
    table->close();
    AcLyLayerFilter* arch = AddGroup(root, L"Arch", door);
    AddGroup(arch, L"Doors", door);
    AddGroup(root, L"Struct", beam);
    ASSERT_EQ(manager->setFilters(root, nullptr), Acad::eOk);
    templatePath_ = (dir_ / "template.dwg").wstring();
    ASSERT_EQ(source.saveAs(templatePath_.c_str()), Acad::eOk);
  }
  void TearDown() override {
    CloseAndDeleteLayerFilterSet();
    SetServerFolder(CString());
    PaletteFixture::TearDown();
  }

  static AcLyLayerFilter* AddGroup(AcLyLayerFilter* parent, const wchar_t* name, AcDbObjectId layer) {
    auto group = std::make_unique<AcLyLayerGroup>();
    group->setName(name);
    group->addLayerId(layer);
    parent->addNested(group.get());
    return group.release();
  }

  void WriteConfig(const std::string& disciplines) {
    nwtest::writeText(dir_ / "server" / "config" / "DisciplinePicker.cfg",
                      "<?xml version=\"1.0\"?>\n<picker>\n<disciplinelayersfile>" + nw::toUtf8(templatePath_) +
                          "</disciplinelayersfile>\n<disciplines>\n" + disciplines + "</disciplines>\n</picker>\n");
  }

  static std::vector<std::wstring> WorkingLayers() {
    std::vector<std::wstring> names;
    for (const LayerProperties& layer : AcadGfxGetLayerProperties(nullptr)) names.emplace_back(layer.name.GetString());
    return names;
  }
  static std::vector<std::wstring> WorkingFilters() {
    int counter = 0;
    std::vector<std::wstring> names;
    for (const LayerFilterItem& item :
         AcadGfxGetLayerFilters(&counter, acdbHostApplicationServices()->workingDatabase())) {
      names.emplace_back(item.name.GetString());
      for (const LayerFilterItem& child : item.children) names.push_back(L"  " + std::wstring(child.name.GetString()));
    }
    return names;
  }

  std::wstring templatePath_;
};

TEST_F(DisciplineFixture, LoadReadsDisciplinesAndKeepsThemWhenTheFileIsGone) {
  WriteConfig(
      "<arch><name>Arch &amp; Co</name><profile>P1</profile><workspace>W1</workspace>"
      "<toolpalettegroup>G1</toolpalettegroup><layerkeywords>A- ; ;D-</layerkeywords></arch>\n"
      "<other><name>Structure</name><layerkeywords>S-</layerkeywords></other>\n");
  ASSERT_EQ(GlobalDisciplinePickerConfig.Load(), 1);
  const DisciplinePickerConfig& config = GlobalDisciplinePickerConfig;
  EXPECT_EQ(config.layersFile, CString(templatePath_.c_str()));
  ASSERT_EQ(config.disciplines.size(), 2u);
  EXPECT_EQ(config.disciplines[0].name, L"Arch &amp; Co") << "values are taken as stored";
  EXPECT_EQ(Texts(config.disciplines[0].layerKeywords), (std::vector<std::wstring>{L"A-", L"D-"}));
  EXPECT_EQ(config.disciplines[0].toolPaletteGroup, L"G1");
  EXPECT_EQ(config.disciplines[1].profile, L"") << "a missing element gives an empty value, not the one before";
  EXPECT_EQ(Texts(config.disciplines[1].layerKeywords), (std::vector<std::wstring>{L"S-"}));

  std::filesystem::remove(dir_ / "server" / "config" / "DisciplinePicker.cfg");
  EXPECT_EQ(GlobalDisciplinePickerConfig.Load(), 0);
  EXPECT_EQ(GlobalDisciplinePickerConfig.disciplines.size(), 2u);
}

TEST_F(DisciplineFixture, LoadReadsAWriteProtectedFile) {
  WriteConfig("<d><name>Only</name></d>\n");
  std::filesystem::permissions(dir_ / "server" / "config" / "DisciplinePicker.cfg", std::filesystem::perms::owner_read);
  EXPECT_EQ(GlobalDisciplinePickerConfig.Load(), 1);
  ASSERT_EQ(GlobalDisciplinePickerConfig.disciplines.size(), 1u);
  EXPECT_EQ(GlobalDisciplinePickerConfig.disciplines[0].name, L"Only");
}

TEST_F(DisciplineFixture, SwitchCopiesTheKeywordLayersAndTheirFilters) {
  WriteConfig("<d><name>Architecture</name><layerkeywords>a-</layerkeywords></d>\n");
  ASSERT_EQ(GlobalDisciplinePickerConfig.Load(), 1);
  testing::internal::CaptureStdout();
  GlobalDisciplinePickerConfig.SwitchDiscipline(1);  // one past the end: nothing
  GlobalDisciplinePickerConfig.SwitchDiscipline(-1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(sent_.empty());

  testing::internal::CaptureStdout();
  GlobalDisciplinePickerConfig.SwitchDiscipline(0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("Switching to discipline Architecture ..."), std::string::npos) << printed;
  EXPECT_NE(printed.find("2 layers(s) copied, 0 layers overwritten ..."), std::string::npos) << printed;
  EXPECT_NE(printed.find("2 layer filters(s) copied, 0 layer filter(s) overwritten ..."), std::string::npos) << printed;
  const std::vector<std::wstring> layers = WorkingLayers();
  EXPECT_NE(std::find(layers.begin(), layers.end(), L"A-DOOR"), layers.end());
  EXPECT_NE(std::find(layers.begin(), layers.end(), L"A-WALL"), layers.end());
  EXPECT_EQ(std::find(layers.begin(), layers.end(), L"S-BEAM"), layers.end());
  EXPECT_EQ(WorkingFilters(), (std::vector<std::wstring>{L"Arch", L"  Doors"}));
  ASSERT_FALSE(sent_.empty());
  EXPECT_EQ(sent_.back(), L"(command \"_qvsreloadmenu\"  )\n");

  testing::internal::CaptureStdout();
  GlobalDisciplinePickerConfig.SwitchDiscipline(0);
  const std::string again = testing::internal::GetCapturedStdout();
  EXPECT_NE(again.find("0 layers(s) copied, 2 layers overwritten ..."), std::string::npos) << again;
  // Arch is replaced, and its sub-filter made again under the new one.
  EXPECT_NE(again.find("1 layer filters(s) copied, 1 layer filter(s) overwritten ..."), std::string::npos) << again;
  EXPECT_EQ(WorkingFilters(), (std::vector<std::wstring>{L"Arch", L"  Doors"}));
}

TEST_F(DisciplineFixture, AnUnreadableTemplateStopsTheSwitch) {
  WriteConfig("<d><name>Arch</name><profile>Nobody</profile><layerkeywords>A-</layerkeywords></d>\n");
  ASSERT_EQ(GlobalDisciplinePickerConfig.Load(), 1);
  GlobalDisciplinePickerConfig.layersFile = CString((dir_ / "missing.dwg").wstring().c_str());
  nw::ui::ScriptedDriver driver{"msgbox ok \"Can not read discipline template file.\""};
  nw::ui::ScopedUiDriver scoped(driver);
  testing::internal::CaptureStdout();
  GlobalDisciplinePickerConfig.SwitchDiscipline(0);
  const std::string printed = testing::internal::GetCapturedStdout();
  driver.finish();
  EXPECT_EQ(printed.find("Switching to profile"), std::string::npos) << printed;
  EXPECT_TRUE(sent_.empty());
}

TEST_F(DisciplineFixture, TheMenuIsBuiltOnceWithOneItemPerIndex) {
  WriteConfig("<a><name>First</name></a>\n<b><name>Second</name></b>\n<c><name>Second</name></c>\n");
  ASSERT_EQ(GlobalDisciplinePickerConfig.Load(), 1);
  const bool existed = !PopupItems(kDisciplinePopup).empty();
  ASSERT_TRUE(BuildDisciplineMenu(GlobalDisciplinePickerConfig));
  EXPECT_TRUE(OnMenuBar(kDisciplinePopup));
  if (!existed) {
    EXPECT_EQ(PopupItems(kDisciplinePopup),
              (std::vector<std::wstring>{L"First|(command \"_qvsswitchdiscipline\" \"0\") ",
                                         L"Second|(command \"_qvsswitchdiscipline\" \"1\") ",
                                         L"Second|(command \"_qvsswitchdiscipline\" \"2\") "}));
  }
  const std::vector<std::wstring> built = PopupItems(kDisciplinePopup);
  GlobalDisciplinePickerConfig.disciplines.push_back(Discipline{L"Later", {}, {}, {}, {}});
  ASSERT_TRUE(AcadGfxRemovePopupMenuFromMenuBar(kDisciplinePopup));
  ASSERT_TRUE(BuildDisciplineMenu(GlobalDisciplinePickerConfig));
  EXPECT_TRUE(OnMenuBar(kDisciplinePopup));
  EXPECT_EQ(PopupItems(kDisciplinePopup), built) << "a built popup keeps its items";

  ASSERT_TRUE(AcadGfxRemovePopupMenuFromMenuBar(kDisciplinePopup));
  ReloadDisciplineMenu();
  EXPECT_FALSE(OnMenuBar(kDisciplinePopup)) << "without the Layer Filter set the menu is not rebuilt";
}

TEST_F(DisciplineFixture, TheMenuFollowsTheLayerFilterSet) {
  WriteConfig("<d><name>Architecture</name></d>\n");
  OpenLayerFilterPaletteSet();
  EXPECT_TRUE(OnMenuBar(kDisciplinePopup));
  nw::plugin::CmdReloadMenu();
  EXPECT_TRUE(OnMenuBar(kDisciplinePopup)) << "the reload takes it off and builds it again";
  Drive({"window \"Layer Filter\"", "close"});
  EXPECT_FALSE(OnMenuBar(kDisciplinePopup));
}

TEST(DisciplineIndex, OnlyWholeIntegersAreIndexes) {
  EXPECT_EQ(nw::plugin::ParseDisciplineIndex(L" 3 "), 3);
  EXPECT_EQ(nw::plugin::ParseDisciplineIndex(L"-1"), -1);
  for (const wchar_t* text : {L"", L"x", L"2x", L"1.5", L"99999999999"})
    EXPECT_FALSE(nw::plugin::ParseDisciplineIndex(text).has_value()) << text;
}

TEST_F(DisciplineFixture, SwitchCommandPostsToTheLayerFilterPaletteOncePerQuickRepeat) {
  WriteConfig("<d><name>Architecture</name><layerkeywords>A-</layerkeywords></d>\n");
  OpenLayerFilterPaletteSet();
  ASSERT_NE(GlobalLayerFilterPaletteSet, nullptr);
  nw::ed::commandProcessor().runQueued();  // failures an earlier test noted while no command ran
  {
    nw::ui::ScriptedDriver driver{"msgbox ok \"Invalid index entry !!!\""};
    nw::ui::ScopedUiDriver scoped(driver);
    nw::ed::commandProcessor().input().push(L"two\n");
    nw::plugin::CmdSwitchDiscipline();
    driver.finish();
  }
  // The reply that is no index failed the command (noted while no command ran); the switches do not.
  const auto refused = nw::ed::commandProcessor().runQueued();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_FALSE(refused[0].succeeded);
  testing::internal::CaptureStdout();
  for (int run = 0; run < 2; ++run) {
    nw::ed::commandProcessor().input().push(L"0\n");
    nw::plugin::CmdSwitchDiscipline();
    nw::ui::runIdleUntilQuiet();
  }
  const std::string printed = testing::internal::GetCapturedStdout();
  size_t switches = 0;
  for (size_t at = printed.find("Switching to discipline"); at != std::string::npos;
       at = printed.find("Switching to discipline", at + 1))
    ++switches;
  EXPECT_EQ(switches, 1u) << printed;
  EXPECT_TRUE(nw::ed::commandProcessor().runQueued().empty());
}

// The quick-repeat window is measured in elapsed time, not by the clock of the month: a run in a
// later month switches again, and one two seconds after the last, across the month's end, does not.
TEST_F(DisciplineFixture, TheQuickRepeatWindowHoldsAcrossTheEndOfAMonth) {
  using namespace std::chrono;
  WriteConfig("<d><name>Architecture</name><layerkeywords>A-</layerkeywords></d>\n");
  OpenLayerFilterPaletteSet();
  ASSERT_NE(GlobalLayerFilterPaletteSet, nullptr);
  nw::ed::commandProcessor().runQueued();
  struct Step {
    milliseconds after;  // since the run before
    bool switches;
  };
  nw::Clock::useManual(sys_days(2026y / 1 / 20) + 10h);
  // 20 January; 5 February; 28 February 23:59:59; 1 March 00:00:01; 1 March 00:00:05.
  const Step steps[] = {{5s, true}, {days(16) + 0ms, true}, {days(23) + 13h + 59min + 54s, true}, {2s, false},
                        {4s, true}};
  for (const Step& step : steps) {
    nw::Clock::advance(step.after);
    testing::internal::CaptureStdout();
    nw::ed::commandProcessor().input().push(L"0\n");
    nw::plugin::CmdSwitchDiscipline();
    nw::ui::runIdleUntilQuiet();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("Switching to discipline") != std::string::npos, step.switches)
        << duration_cast<seconds>(nw::Clock::now().time_since_epoch()).count() << "\n" << printed;
  }
  nw::Clock::useReal();
  EXPECT_TRUE(nw::ed::commandProcessor().runQueued().empty());
}

}  // namespace

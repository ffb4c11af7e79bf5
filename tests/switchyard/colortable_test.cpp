#include "switchyard/colortable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/cad/dbcolor.h"
#include "platform/ui/scripteddriver.h"
#include "switchyard/mappingsheet.h"
#include "tests/support/testenv.h"

namespace nw::switchyard {
namespace {

namespace fs = std::filesystem;

bool sameColor(const RgbTriple& a, const RgbTriple& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A colour table file: an unused first triple, then MicroStation colours 0..254, as
// `colorOf` gives them.
template <typename ColorOf>
std::string tableFile(ColorOf colorOf) {
  std::string bytes = {'\x11', '\x22', '\x33'};
  for (int color = 0; color < 255; ++color) {
    const RgbTriple rgb = colorOf(color);
    bytes += static_cast<char>(rgb.red);
    bytes += static_cast<char>(rgb.green);
    bytes += static_cast<char>(rgb.blue);
  }
  return bytes;
}

class ColorTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = nwtest::sandboxDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_);
    setenv("TEMP", folder_.string().c_str(), 1);
    mapping_ = folder_ / "commands.mapping";
  }
  CString write(const std::string& name, const std::string& bytes) {
    nwtest::writeText(folder_ / name, bytes);
    return CString((folder_ / name).wstring().c_str());
  }
  std::unique_ptr<CCMSheet> makeSheet() {
    return std::make_unique<CCMSheet>(1003, CString(mapping_.wstring().c_str()), nullptr, 0, tips_, CString());
  }
  INT_PTR run(CCMSheet& sheet, std::initializer_list<std::string> steps) {
    nw::ui::ScriptedDriver driver(steps);
    nw::ui::ScopedUiDriver installed(driver);
    const INT_PTR result = sheet.DoModal();
    driver.finish();
    return result;
  }

  CCMToolTipCtrl tips_;
  fs::path folder_;
  fs::path mapping_;
};

TEST_F(ColorTableTest, ReadsColourKFromTheTripleAfterIt) {
  const CString path = write("ramp.tbl", tableFile([](int k) {
    return RgbTriple{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k), static_cast<std::uint8_t>(k / 2)};
  }));
  ColorTable table{};
  CString error;
  ASSERT_TRUE(ReadColorTable(path, table, error)) << static_cast<LPCTSTR>(error);
  for (int k : {0, 1, 127, 254})
    EXPECT_TRUE(sameColor(table[k], RgbTriple{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k),
                                              static_cast<std::uint8_t>(k / 2)}))
        << "colour " << k;
}

TEST_F(ColorTableTest, DamagedOrMissingFilesLeaveTheTableAsItWas) {
  const std::string whole = tableFile([](int) { return RgbTriple{1, 2, 3}; });
  const struct {
    const char* name;
    std::string bytes;
    const wchar_t* says;
  } cases[] = {
      {"empty.tbl", "", L"damaged"},
      {"short.tbl", whole.substr(0, 767), L"damaged"},
      {"long.tbl", whole + "x", L"damaged"},
  };
  ColorTable before{};
  before[0] = before[254] = RgbTriple{9, 8, 7};
  for (const auto& c : cases) {
    ColorTable table = before;
    CString error;
    EXPECT_FALSE(ReadColorTable(write(c.name, c.bytes), table, error)) << c.name;
    EXPECT_NE(error.Find(c.says), -1) << c.name << ": " << CStringA(error).GetString();
    EXPECT_TRUE(sameColor(table[0], before[0]) && sameColor(table[1], before[1]) && sameColor(table[254], before[254]))
        << c.name;
  }
  ColorTable table = before;
  CString error;
  EXPECT_FALSE(ReadColorTable(CString((folder_ / "none.tbl").wstring().c_str()), table, error));
  EXPECT_NE(error.Find(L"cannot be read"), -1);
  EXPECT_TRUE(sameColor(table[0], before[0]));
}

TEST_F(ColorTableTest, NearestColourIsTheLowestIndexOfTheClosestPaletteEntry) {
  for (int index = 1; index <= 255; ++index) {
    const std::uint32_t rgb = AcCmColor::rgbOfIndex(index);
    int first = 1;
    while (AcCmColor::rgbOfIndex(first) != rgb) ++first;
    EXPECT_EQ(FindNearestColor({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                static_cast<std::uint8_t>(rgb)}),
              first)
        << "index " << index;
  }
  const struct {
    RgbTriple color;
    int index;
  } near[] = {{{250, 5, 5}, 1}, {{5, 5, 250}, 5}, {{250, 250, 250}, 7}};
  for (const auto& n : near) EXPECT_EQ(FindNearestColor(n.color), n.index);
  EXPECT_GE(FindNearestColor({0, 0, 0}), 1) << "by block is no colour to match";
}

TEST_F(ColorTableTest, MatchingGivesOneDecimalRowPerMicroStationColour) {
  ColorTable table{};
  table[0] = {255, 0, 0};
  table[254] = {255, 255, 255};
  const auto rows = MatchColorTable(table);
  ASSERT_EQ(rows.size(), 255u);
  EXPECT_EQ(rows[0], (std::pair<CString, CString>(L"0", L"1")));
  EXPECT_EQ(rows[100].first, CString(L"100"));
  EXPECT_EQ(rows[254], (std::pair<CString, CString>(L"254", L"7")));
}

TEST_F(ColorTableTest, LoadingOnTheColorsPageReplacesItsRowsAndIsSaved) {
  nwtest::writeText(mapping_, "[Colors]\nByLevel = ByLayer\n3 = 4\n[Levels]\n1 = A\n");
  const std::string table = tableFile([](int k) {
    return k == 0 ? RgbTriple{255, 0, 0} : k == 1 ? RgbTriple{255, 255, 255} : RgbTriple{0, 0, 255};
  });
  const CString path = write("colors.tbl", table);
  auto sheet = makeSheet();
  EXPECT_EQ(run(*sheet, {"window 107", "select 12320 1", "click 511",
                         "file \"" + std::string(CStringA(path).GetString()) + "\"", "click IDOK"}),
            IDOK);
  EXPECT_EQ(sheet->GetColorsPage().map().size(), 255u);
  EXPECT_TRUE(sameColor(sheet->colorTable()[1], RgbTriple{255, 255, 255}));
  const std::string saved = nwtest::readText(mapping_);
  // The kept key changes in place, the new ones follow it.
  EXPECT_NE(saved.find("[Colors]\n3 = 5\n0 = 1\n1 = 7\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\n254 = 5\n"), std::string::npos);
  EXPECT_EQ(saved.find("ByLevel"), std::string::npos);
  EXPECT_NE(saved.find("[Levels]\n1 = A\n"), std::string::npos);
}

TEST_F(ColorTableTest, MissingOrDamagedTableOnThePageChangesNothing) {
  nwtest::writeText(mapping_, "[Colors]\nByLevel = ByLayer\n");
  const std::string damaged = tableFile([](int) { return RgbTriple{255, 0, 0}; }).substr(0, 700);
  const CString path = write("damaged.tbl", damaged);
  const std::string missing = (folder_ / "missing.tbl").string();
  auto sheet = makeSheet();
  // Closing asks nothing: the page has no change to lose.
  EXPECT_EQ(run(*sheet, {"window 107", "select 12320 1", "click 511", "file cancel", "click 511",
                         "file \"" + missing + "\"", "click 511",
                         "file \"" + std::string(CStringA(path).GetString()) + "\"",
                         "msgbox ok \"color table file is damaged\"", "close"}),
            IDCANCEL);
  EXPECT_NE(sheet->helpText().Find(L"MicroStation color table"), -1);
  ASSERT_EQ(sheet->GetColorsPage().map().size(), 1u);
  EXPECT_EQ(sheet->GetColorsPage().GetValue(L"ByLevel"), CString(L"ByLayer"));
  EXPECT_TRUE(sameColor(sheet->colorTable()[0], RgbTriple{}));
  EXPECT_EQ(nwtest::readText(mapping_), "[Colors]\nByLevel = ByLayer\n");
}

}  // namespace
}  // namespace nw::switchyard

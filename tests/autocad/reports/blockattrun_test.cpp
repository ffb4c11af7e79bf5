// The block attribute report run over drawings made with ezdxf (tests/autocad/reports/
// blockattdrawings.py): the rows and entries it collects, layout order, open documents.
#include <gtest/gtest.h>

#include <map>
#include <cwctype>
#include <string>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/reports/blockattrun.h"
#include "platform/cad/acdocman.h"
#include "platform/ui/scripteddriver.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

BlockAttDef Definition(const wchar_t* block, const wchar_t* attribute, bool on) {
  BlockAttDef definition;
  definition.blockName = block;
  definition.attributeName = attribute;
  definition.doProcess = on;
  return definition;
}

class BlockAttRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const nwtest::RunResult made =
        nwtest::runPython(nwtest::sourceDir() / "tests/autocad/reports/blockattdrawings.py", {dir_.path().string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The fixture prints {"name": "handle", ...}: every second quoted text is a handle.
    std::vector<std::string> quoted;
    for (std::size_t open = made.out.find('"'); open != std::string::npos; open = made.out.find('"', open + 1)) {
      const std::size_t close = made.out.find('"', open + 1);
      if (close == std::string::npos) break;
      quoted.push_back(made.out.substr(open + 1, close - open - 1));
      open = close;
    }
    for (std::size_t i = 0; i + 1 < quoted.size(); i += 2)
      handles_[quoted[i]] = CString(std::wstring(quoted[i + 1].begin(), quoted[i + 1].end()).c_str());
    a_ = CString((dir_ / "a.dxf").wstring());
    b_ = CString((dir_ / "b.dxf").wstring());
  }
  void TearDown() override { acDocManager->closeAll(); }

  nwtest::TempDir dir_;
  std::map<std::string, CString> handles_;
  CString a_, b_;
};

// Distinct ids that are only compared, never opened.
AcDbObjectId FakeId(std::size_t i) { return AcDbObjectId(reinterpret_cast<AcDbStub*>(0x1000 + 16 * i)); }

struct ExpectedRow {
  const wchar_t* layout;
  const char* reference;
  const wchar_t* attribute;
  const wchar_t* value;
  bool missing;
};

}  // namespace

TEST_F(BlockAttRun, CollectsAskedAttributesOfEveryDrawing) {
  const CString missing((dir_ / "none.dxf").wstring());
  BlockAttReportSetting settings;
  settings.filesToProcess = {a_, b_, missing, a_};
  settings.definitions = {Definition(L"DOOR", L"NUMBER", true), Definition(L"WINDOW", L"TYPE", false),
                          Definition(L"DOOR", L"WIDTH", true), Definition(L"door", L"NUMBER", true)};
  settings.outputFileName = L"/r/x.attout";

  nw::ui::ScriptedDriver driver({"msgbox ok \"Can not read file :" + (dir_ / "none.dxf").string() + "\""});
  nw::ui::ScopedUiDriver installed(driver);
  BlockAttReportRun run;
  RunBlockAttributeReport(run, settings);
  driver.finish();

  // "door" NUMBER is DOOR's NUMBER again: block names and tags are one whatever their case.
  EXPECT_EQ(run.blockMap, (decltype(run.blockMap){{L"DOOR", {L"NUMBER", L"WIDTH"}}}));
  EXPECT_EQ(run.data.settings.ToTaggedText(), settings.ToTaggedText());
  ASSERT_EQ(run.data.rowsPerFile.size(), 2u);
  EXPECT_TRUE(run.data.rowsPerFile.at(b_).empty());
  // The unreadable drawing is among the error files, so the output tells it was not scanned.
  EXPECT_EQ(run.data.errorFiles, std::vector<CString>{missing});

  // Model first, then the layouts by name: A-101 (empty), b-201, C-301 (empty). The nested
  // DOOR of GROUP and the WINDOW (flag off) give nothing; the drawing listed twice is scanned
  // twice into the same entry.
  const ExpectedRow expected[] = {
      {L"Model", "d1", L"NUMBER", L"D1", false}, {L"Model", "d1", L"WIDTH", L"900", false},
      {L"Model", "d2", L"NUMBER", L"D2", false}, {L"Model", "d2", L"WIDTH", L"", true},
      {L"b-201", "d3", L"NUMBER", L"D3", false}, {L"b-201", "d3", L"WIDTH", L"800", false},
  };
  const std::vector<BlockRefAttData>& rows = run.data.rowsPerFile.at(a_);
  ASSERT_EQ(rows.size(), 2 * std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ExpectedRow& want = expected[i % std::size(expected)];
    EXPECT_EQ(rows[i].fileName, a_) << i;
    EXPECT_EQ(rows[i].layoutName, CString(want.layout)) << i;
    EXPECT_EQ(rows[i].handle, handles_.at(want.reference)) << i;
    EXPECT_EQ(rows[i].blockName, CString(L"DOOR")) << i;
    EXPECT_EQ(rows[i].attributeName, CString(want.attribute)) << i;
    EXPECT_EQ(rows[i].attributeValue, CString(want.value)) << i;
    EXPECT_EQ(rows[i].isMissing, want.missing) << i;
  }
  EXPECT_EQ(run.data.dateTime.GetLength(), 25) << run.data.dateTime.GetString();
  EXPECT_EQ(run.data.dateTime.Right(1), CString(L"\n"));
}

TEST_F(BlockAttRun, WithNothingAskedEveryReadableDrawingGetsAnEmptyEntry) {
  BlockAttReportSetting settings;
  settings.filesToProcess = {a_, b_};
  settings.definitions = {Definition(L"DOOR", L"NUMBER", false)};
  BlockAttReportRun run;
  run.data.errorFiles = {L"stale"};
  RunBlockAttributeReport(run, settings);
  EXPECT_TRUE(run.blockMap.empty());
  ASSERT_EQ(run.data.rowsPerFile.size(), 2u);
  EXPECT_TRUE(run.data.rowsPerFile.at(a_).empty());
  EXPECT_TRUE(run.data.rowsPerFile.at(b_).empty());
  EXPECT_TRUE(run.data.errorFiles.empty());
}

TEST_F(BlockAttRun, OpenDrawingIsReadWithItsUnsavedChanges) {
  ASSERT_EQ(acDocManager->appContextOpenDocument(a_), Acad::eOk);
  AcApDocument* document = AcadGfxGetDocument(a_);
  ASSERT_NE(document, nullptr);
  AcDbDatabase* database = document->database();
  const AcDbObjectId added = drawingfixture::AddReference(*database, AcadGfxGetBlockIdsByName(database).at(L"DOOR"),
                                                          AcGePoint3d(20, 0, 0), {{L"NUMBER", L"D9"}});

  BlockAttReportSetting settings;
  settings.filesToProcess = {a_};
  settings.definitions = {Definition(L"DOOR", L"NUMBER", true)};
  BlockAttReportRun run;
  RunBlockAttributeReport(run, settings);

  const std::vector<BlockRefAttData>& rows = run.data.rowsPerFile.at(a_);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].handle, AcadGfxGetHandleTextOfId(added));
  EXPECT_EQ(rows[2].attributeValue, CString(L"D9"));
  EXPECT_EQ(AcadGfxGetDocument(a_), document);
  EXPECT_EQ(document->database(), database);
}

TEST_F(BlockAttRun, CancelStopsBeforeTheNextDrawing) {
  BlockAttReportSetting settings;
  settings.filesToProcess = {a_, b_};
  settings.definitions = {Definition(L"DOOR", L"NUMBER", true)};
  nw::ui::ScriptedDriver driver({"cancel 1"});
  BlockAttReportRun run;
  {
    nw::ui::ScopedUiDriver installed(driver);
    RunBlockAttributeReport(run, settings);
  }
  driver.finish();
  EXPECT_EQ(run.data.rowsPerFile.count(a_), 1u);
  EXPECT_EQ(run.data.rowsPerFile.count(b_), 0u);
  EXPECT_FALSE(run.data.dateTime.IsEmpty());
}

TEST(BlockAttLayoutOrder, ModelFirstThenByNameIgnoringCase) {
  struct Case {
    std::vector<CString> names;
    std::vector<CString> ordered;
  };
  const Case cases[] = {
      {{L"C-301", L"b-201", L"MODEL", L"A-101"}, {L"MODEL", L"A-101", L"b-201", L"C-301"}},
      {{L"z", L"Y", L"x"}, {L"x", L"Y", L"z"}},
      {{L"Model"}, {L"Model"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<CString> names = c.names;
    std::vector<AcDbObjectId> ids;
    for (std::size_t i = 0; i < names.size(); ++i) ids.push_back(FakeId(i));
    OrderLayouts(names, ids);
    EXPECT_EQ(names, c.ordered);
    ASSERT_EQ(ids.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::size_t from = std::find(c.names.begin(), c.names.end(), names[i]) - c.names.begin();
      EXPECT_EQ(ids[i], FakeId(from)) << names[i].GetString();
    }
  }
}

TEST(BlockAttRunTime, AsctimeForm) {
  // "Www Mmm dd hh:mm:ss yyyy\n", the day padded with a blank.
  const std::wstring text = FormatRunTime().str();
  ASSERT_EQ(text.size(), 25u) << text;
  const auto oneOf = [](const std::wstring& names, const std::wstring& name) {
    const std::size_t at = names.find(name);
    return at != std::wstring::npos && at % 3 == 0;
  };
  EXPECT_TRUE(oneOf(L"SunMonTueWedThuFriSat", text.substr(0, 3))) << text;
  EXPECT_TRUE(oneOf(L"JanFebMarAprMayJunJulAugSepOctNovDec", text.substr(4, 3))) << text;
  const std::wstring shape = L"ddd ddd 09 09:09:09 0909\n";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (shape[i] == L'0' || shape[i] == L'9') {
      EXPECT_TRUE(std::iswdigit(text[i]) || (i == 8 && text[i] == L' ')) << text;
    } else if (shape[i] != L'd') {
      EXPECT_EQ(text[i], shape[i]) << text;
    }
  }
}

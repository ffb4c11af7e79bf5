// Bringing the current drawing in line with a template drawing: the comparison's lists, the
// creation and fixing with dependencies, and QVSSYNCWITHFILE driven through its dialogs.
#include <gtest/gtest.h>

#include "autocad/common/acadgfxlayers.h"
#include "autocad/common/acadgfxstyles.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/standards/synccommand.h"
#include "autocad/standards/templatecompare.h"
#include "autocad/standards/templatefix.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/ui/scripteddriver.h"
#include "qvslib/src/ftm/dimstylerecord.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

using Lists = std::vector<std::vector<CString>>;

// Builds a template and a current drawing from one base file, saves both and reads them back, so
// that tests compare drawings as they come from disk. The known differences are a linetype, two
// layers, a text style and a dimension style; the multileader styles are equal.
class SyncWithTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template: Walls on a dashed linetype the current drawing lacks, Kerb in another
    // colour, a text style and a dimension style that names both.
    // Both drawings start from a corpus drawing, which carries multileader styles.
    const fs::path base = dir_ / "base.dxf";
    fs::copy_file(nwtest::corpusDir() / "colors.dxf", base);
    // Built without default contents, since readDwgFile fills the database from the file.
    AcDbDatabase templateDrawing(false, true);
    ASSERT_EQ(templateDrawing.readDwgFile(base.wstring().c_str()), Acad::eOk);
    AcDbLinetypeTable* linetypes = nullptr;
    ASSERT_EQ(templateDrawing.getLinetypeTable(linetypes, AcDb::kForWrite), Acad::eOk);
    auto* dashed = new AcDbLinetypeTableRecord();
    dashed->setName(L"Dashed");
    dashed->setComments(L"Dashed __ __");
    // The number of dashes has to be set before the lengths, which are written to places 0 and 1.
    dashed->setNumDashes(2);
    dashed->setDashLengthAt(0, 0.5);
    dashed->setDashLengthAt(1, -0.25);
    // The pattern length is not worked out from the dashes here but given by hand: 0.5 + 0.25.
    dashed->setPatternLength(0.75);
    AcDbObjectId dashedId;
    ASSERT_EQ(linetypes->add(dashedId, dashed), Acad::eOk);
    dashed->close();
    linetypes->close();
    const AcDbObjectId walls = drawingfixture::AddLayer(templateDrawing, L"Walls", 2);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(acdbOpenObject(layer, walls, AcDb::kForWrite), Acad::eOk);
    // A layer refers to its linetype by id, so the linetype must already be in this same drawing.
    layer->setLinetypeObjectId(dashedId);
    layer->close();
    drawingfixture::AddLayer(templateDrawing, L"Kerb", 3);
    AcDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(templateDrawing.getTextStyleTable(styles, AcDb::kForWrite), Acad::eOk);
    auto* notes = new AcDbTextStyleTableRecord();
    notes->setName(L"Notes");
    notes->setFileName(L"txt.shx");
    notes->setTextSize(2.5);
    AcDbObjectId notesId;
    ASSERT_EQ(styles->add(notesId, notes), Acad::eOk);
    notes->close();
    styles->close();
    AcDbDimStyleTable* dimStyles = nullptr;
    ASSERT_EQ(templateDrawing.getDimStyleTable(dimStyles, AcDb::kForWrite), Acad::eOk);
    DimStyleRecord roadRecord;
    roadRecord.NAME = L"Road";
    roadRecord.value(L"DIMTXSTY").text = L"Notes";
    roadRecord.value(L"DIMLTYPE").text = L"Dashed";
    roadRecord.value(L"DIMTXT").number = 3.5;
    auto* road = new AcDbDimStyleTableRecord();
    // ToDwg looks up Notes and Dashed by name in the template, so both have to be added before
    // this point; an unknown text style would be replaced by Standard.
    roadRecord.ToDwg(*road, &templateDrawing);
    ASSERT_EQ(dimStyles->add(road), Acad::eOk);
    road->close();
    dimStyles->close();
    templatePath_ = dir_ / "template.dxf";
    ASSERT_EQ(templateDrawing.saveAs(templatePath_.wstring().c_str()), Acad::eOk);

    AcDbDatabase current(false, true);
    ASSERT_EQ(current.readDwgFile(base.wstring().c_str()), Acad::eOk);
    // Kerb exists in both drawings but with colour 1 here and 3 in the template, so it differs and
    // is not missing.
    drawingfixture::AddLayer(current, L"Kerb", 1);
    // The colour is that of the template's Walls; what differs is the linetype, and the name only
    // in case.
    drawingfixture::AddLayer(current, L"WALLS", 2);
    currentPath_ = dir_ / "current.dxf";
    ASSERT_EQ(current.saveAs(currentPath_.wstring().c_str()), Acad::eOk);
    ASSERT_EQ(current_.readDwgFile(currentPath_.wstring().c_str()), Acad::eOk);
    ASSERT_EQ(template_.readDwgFile(templatePath_.wstring().c_str()), Acad::eOk);
    // The command reads the files itself, denying others write access.
    current_.closeInput(true);
    // closeInput first loads what has not been read yet, so both databases stay usable after their
    // files are let go.
    template_.closeInput(true);
    acdbHostApplicationServices()->setWorkingDatabase(&current_);
  }
  // The databases are members and are destroyed only after TearDown, so the host forgets the
  // current one while it still exists.
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(nullptr); }

  // Missing and differing names of the five kinds, in the command's order.
  Lists Compare() {
    // Each kind adds two lists, first the missing and then the differing names. Kind k, counted
    // from 0, is found at 2k and 2k + 1: layers are 2 and 3, dimension styles 6 and 7.
    Lists lists;
    for (TemplateCompareFunction compare :
         {&NcadGfxCompareLinetypesWithTemplate, &NcadGfxCompareLayersWithTemplate, &NcadGfxCompareTextStylesWithTemplate,
          &NcadGfxCompareDimStylesWithTemplate, &NcadGfxCompareMLeaderStylesWithTemplate}) {
      std::vector<CString> missing;
      std::vector<CString> differing;
      // 1 says that the comparison could be made, whether or not it found differences; 0 is kept
      // for drawings that cannot be read.
      EXPECT_EQ(compare(&current_, &template_, missing, differing), 1) << NcadGfxGetLastError().str();
      lists.push_back(missing);
      lists.push_back(differing);
    }
    return lists;
  }
  CString LinetypeOfLayer(const wchar_t* name) {
    AcDbLayerTableRecord* layer = AcadGfxOpenLayer(&current_, name, AcDb::kForRead);
    // A missing layer gives a text that no linetype bears, so the caller's check fails with a
    // readable value instead of using a null pointer.
    if (!layer) return L"(none)";
    const CString linetype = AcadGfxGetLinetypeName(&current_, layer->linetypeObjectId());
    layer->close();
    return linetype;
  }

  // Declared first and so destroyed last, after both databases that were read from files in this
  // folder.
  nwtest::TempDir dir_;
  fs::path templatePath_;
  fs::path currentPath_;
  AcDbDatabase current_{false, true};
  AcDbDatabase template_{false, true};
};

TEST_F(SyncWithTemplate, ComparisonFindsTheDrawingsNamesWithoutCase) {
  const Lists lists = Compare();
  EXPECT_EQ(lists[0], std::vector<CString>{L"Dashed"});
  EXPECT_TRUE(lists[2].empty()) << "WALLS in the current drawing is the template's Walls";
  // The names are spelled as in the template, Walls and not WALLS, and these are the names that
  // the sync functions take.
  EXPECT_EQ(lists[3], (std::vector<CString>{L"Kerb", L"Walls"}));
  EXPECT_EQ(lists[4], std::vector<CString>{L"Notes"});
  EXPECT_EQ(lists[6], std::vector<CString>{L"Road"});

  std::vector<CString> missing;
  std::vector<CString> differing;
  EXPECT_EQ(NcadGfxCompareLayersWithTemplate(&current_, nullptr, missing, differing), 0);
  EXPECT_TRUE(missing.empty() && differing.empty());
  // The message stands alone, and so does the next one: each failing call replaces the error text
  // instead of adding to it.
  EXPECT_EQ(NcadGfxGetLastError(), L"Can not get template dwg layer definitions.\r\n");
  EXPECT_EQ(NcadGfxCompareMLeaderStylesWithTemplate(nullptr, &template_, missing, differing), 0);
  EXPECT_EQ(NcadGfxGetLastError(), L"Can not open current dwg dictionary.\r\n");
}

TEST_F(SyncWithTemplate, FixingBringsDependenciesAlongAndLeavesNothingToReport) {
  EXPECT_EQ(NcadGfxSyncLayersFromTemplate(&current_, &template_, {}), 1) << "an empty list changes nothing";
  // The same layer is asked for twice in different case; the second request finds it already fixed
  // and must still succeed.
  EXPECT_EQ(NcadGfxSyncLayersFromTemplate(&current_, &template_, {L"Kerb", L"kerb"}), 1);
  EXPECT_EQ(NcadGfxSyncLayersFromTemplate(&current_, &template_, {L"Walls"}), 1);
  EXPECT_EQ(LinetypeOfLayer(L"Walls"), L"Dashed") << "the missing linetype came along";
  // Road needs both Dashed and Notes. Dashed has already come with Walls, so the text style is
  // what this step has to bring.
  EXPECT_EQ(NcadGfxSyncDimStylesFromTemplate(&current_, &template_, {L"Road"}), 1) << NcadGfxGetLastError().str();
  EXPECT_FALSE(AcadGfxGetTextStyleId(L"Notes", &current_).isNull()) << "DIMTXSTY came along";
  const Lists lists = Compare();
  // The message after the check is evaluated only when it fails, so front() is never called on an
  // empty list.
  for (std::size_t i = 0; i < lists.size(); ++i) EXPECT_TRUE(lists[i].empty()) << i << ": " << lists[i].front().str();
}

TEST_F(SyncWithTemplate, CommandAsksAndFixesEveryKindThenReportsSuccess) {
  // The script lists the dialogs in the order in which the command shows them: the choice of file,
  // the window confirmed with OK, then the closing message.
  nw::ui::ScriptedDriver driver{"file \"" + templatePath_.string() + "\"", "window 4943", "click IDOK",
                                "msgbox ok \"Synchronization completed successfully.\""};
  // The driver has to be in place before the command runs, since the command opens its dialogs
  // through it.
  nw::ui::ScopedUiDriver installed(driver);
  CmdSyncWithFile();
  driver.finish();
  EXPECT_EQ(LinetypeOfLayer(L"Walls"), L"Dashed");
  // The command works on the working database, which is current_, so its effect is visible here
  // without reading a file again.
  const Lists lists = Compare();
  for (std::size_t i = 0; i < lists.size(); ++i) EXPECT_TRUE(lists[i].empty()) << i;
}

TEST_F(SyncWithTemplate, CommandChangesNothingOnNoOrForAnEqualTemplate) {
  {
    nw::ui::ScriptedDriver driver{"file \"" + templatePath_.string() + "\"", "window 4943", "click IDCANCEL"};
    nw::ui::ScopedUiDriver installed(driver);
    CmdSyncWithFile();
    driver.finish();
  }
  // Dashed is still missing after the window was cancelled, so nothing had been written before the
  // answer.
  EXPECT_EQ(Compare()[0], std::vector<CString>{L"Dashed"});
  {
    // The current drawing's own file serves as template, so there is nothing to fix. The script
    // holds no message step after OK, unlike the one for a successful synchronization.
    nw::ui::ScriptedDriver driver{"file \"" + currentPath_.string() + "\"", "window 4943", "click IDOK"};
    nw::ui::ScopedUiDriver installed(driver);
    CmdSyncWithFile();
    driver.finish();
  }
  {
    // A template that cannot be read ends the command before any report.
    nwtest::writeText(dir_ / "broken.dxf", "not a drawing\n");
    nw::ui::ScriptedDriver driver{"file \"" + (dir_ / "broken.dxf").string() + "\""};
    nw::ui::ScopedUiDriver installed(driver);
    CmdSyncWithFile();
    driver.finish();
  }
}

}  // namespace

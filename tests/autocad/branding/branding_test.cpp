// The brand and drawing-scale objects, BrandInfo and the drawing-scale state.
#include <gtest/gtest.h>

#include <filesystem>

#include "autocad/scan/brandinfo.h"
#include "autocad/scan/drawingscalestate.h"
#include "autocad/scan/knbrand.h"
#include "autocad/scan/kndrawingscale.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/edsysvar.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

// A new drawing open as the current document and working database, with the classes registered.
class Branding : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both classes are registered before a drawing exists, and TearDown closes the documents
    // before it unregisters them, because open drawings may hold objects of these classes.
    KnBrand::rxInit();
    KnDrawingScale::rxInit();
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    drawing_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
    // The scale state is shared between tests; freeing it makes the next GetDrawingScaleState
    // start afresh.
    FreeDrawingScaleState();
  }
  void TearDown() override {
    FreeDrawingScaleState();
    acDocManager->closeAll();
    KnDrawingScale::rxUninit();
    KnBrand::rxUninit();
  }

  BrandInfo Brand(CString source, std::vector<CString> tables, double scale, std::vector<double> allowed) {
    BrandInfo info;
    info.dataSourceName = source;
    info.featureTables = std::move(tables);
    info.drawingScale = scale;
    info.allowedScales = std::move(allowed);
    return info;
  }

  AcDbDatabase* drawing_ = nullptr;
};

TEST_F(Branding, BrandAndScaleSurviveADxfSaveAndLoad) {
  ASSERT_EQ(BrandDrawing(drawing_, Brand(L"Old", {L"X"}, 2.0, {})), 1);
  // The umlaut, the quotes, a comma inside a table name and an empty last name are there to catch
  // a save that garbles, splits or drops them.
  const BrandInfo info = Brand(L"Roads, Städte \"DSN\"", {L"Layers A", L"B,C", L""}, 50.0, {25.0, 100.0});
  ASSERT_EQ(BrandDrawing(drawing_, info), 1);  // the first brand is left detached in the drawing

  nwtest::TempDir dir;
  const std::filesystem::path file = dir / "branded.dxf";
  ASSERT_EQ(drawing_->saveAs(file.wstring().c_str()), Acad::eOk);
  nwtest::RunResult audit = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_audit.py", {file.string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  nwtest::RunResult read = nwtest::runPython(
      nwtest::sourceDir() / "tests/autocad/branding/brand_objects.py", {file.string()});
  EXPECT_EQ(read.exitCode, 0) << read.err;
  // The bar at the end stands before the empty third table name, so that name was kept in the
  // file.
  EXPECT_EQ(read.out, "KnBranding VAVIREDUVIVAVO Roads, Städte \"DSN\"|Layers A|B,C|\n"
                      "KnDrawingScale RIRIRIVAZUDUZIVIZU 50.0|25.0|100.0\n");

  // Built without the default drawing, because readDwgFile fills the database from the file.
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(loaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  EXPECT_TRUE(IsDrawingBranded(&loaded));
  EXPECT_EQ(BrandInfo(&loaded), info);
  EXPECT_EQ(GetSavedDrawingScale(&loaded), 50.0);
}

TEST_F(Branding, EntriesOfTheDrawingItself) {
  EXPECT_FALSE(IsDrawingBranded());
  EXPECT_EQ(BrandInfo(nullptr), BrandInfo());

  // A side drawing is branded on its own; the open drawing keeps its brand and scale.
  ASSERT_EQ(BrandDrawing(nullptr, Brand(L"Open", {L"T"}, 10.0, {5.0})), 1);
  AcDbDatabase side(true, true);
  ASSERT_EQ(BrandDrawing(&side, Brand(L"Side", {}, 20.0, {})), 1);
  EXPECT_EQ(BrandInfo(&side), Brand(L"Side", {}, 20.0, {}));
  EXPECT_EQ(BrandInfo(nullptr), Brand(L"Open", {L"T"}, 10.0, {5.0}));

  // Removing the brand keeps the scale object.
  EXPECT_EQ(RemoveDrawingBrand(), 1);
  EXPECT_FALSE(IsDrawingBranded());
  // Source and tables go with the brand, while scale 10 and the allowed list are read from the
  // scale object that remains.
  EXPECT_EQ(BrandInfo(nullptr), Brand(L"", {}, 10.0, {5.0}));
  EXPECT_EQ(RemoveDrawingBrand(), 1);

  // Following the annotation scale (-33) reads as scale 1.0 with the stored list.
  SetSavedDrawingScale(nullptr, kFollowAnnotationScale);
  EXPECT_EQ(BrandInfo(nullptr).drawingScale, 1.0);
  EXPECT_EQ(BrandInfo(nullptr).allowedScales, std::vector<double>{5.0});

  // An entry of another class counts as branded and gives no brand data.
  AcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(drawing_->getNamedObjectsDictionary(dictionary, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  auto* foreign = new AcDbXrecord();
  ASSERT_EQ(dictionary->setAt(L"KnBranding", foreign, id), Acad::eOk);
  foreign->close();
  dictionary->close();
  EXPECT_TRUE(IsDrawingBranded());
  EXPECT_TRUE(BrandInfo(nullptr).dataSourceName.IsEmpty());
}

TEST_F(Branding, SavedScaleOperations) {
  // Null here means no drawing and gives 0.0, whereas BrandInfo and BrandDrawing take null as the
  // open drawing. A drawing without a scale object gives -1.0, and one whose object holds allowed
  // scales alone gives 0.0.
  EXPECT_EQ(GetSavedDrawingScale(nullptr), 0.0);
  EXPECT_FALSE(HasSavedDrawingScale(nullptr));
  EXPECT_EQ(GetSavedDrawingScale(drawing_), -1.0);
  EXPECT_FALSE(HasSavedDrawingScale(drawing_));
  CString list = L"x";
  ShownScales shown;
  EXPECT_EQ(FormatSavedScaleList(list, shown), 1);
  EXPECT_EQ(list, CString(L"x"));

  // Without a scale object a refresh changes nothing.
  DrawingScaleState& state = GetDrawingScaleState();
  // The 4.0 is stored in no drawing, so finding it again later shows that the refreshes left the
  // current scale alone.
  state.currentScale = 4.0;
  EXPECT_FALSE(RefreshDrawingScaleState());
  EXPECT_EQ(state.CurrentScale(), 4.0);
  EXPECT_EQ(state.multipleScales, 0);

  // A list with an item that is no positive number stores nothing; an object made for allowed
  // scales only holds current scale 0.0.
  for (const wchar_t* refused : {L"10,abc,  20", L"10,0", L"-5"}) {
    // One bad item refuses the whole text: "10,abc,  20" has two usable scales, yet no scale
    // object is created.
    EXPECT_FALSE(SetSavedAllowedScalesFromText(refused, shown)) << nw::toUtf8(refused);
    EXPECT_FALSE(HasSavedDrawingScale(drawing_)) << nw::toUtf8(refused);
  }
  EXPECT_TRUE(SetSavedAllowedScalesFromText(L"10,  20", shown));
  EXPECT_TRUE(HasSavedDrawingScale(drawing_));
  EXPECT_EQ(GetSavedDrawingScale(drawing_), 0.0);
  std::vector<double> allowed;
  ReadSavedAllowedScales(drawing_, allowed);
  EXPECT_EQ(allowed, (std::vector<double>{10.0, 20.0}));
  // False speaks for the current scale alone. The stored 0.0 does not replace 4.0, but the allowed
  // scales are taken over into the state.
  EXPECT_FALSE(RefreshDrawingScaleState());
  EXPECT_EQ(state.CurrentScale(), 4.0);
  EXPECT_EQ(state.multipleScales, 1);
  EXPECT_EQ(state.allowedScalesText, CString(L"10.000,20.000"));

  SetSavedDrawingScale(drawing_, 75.0);
  EXPECT_TRUE(RefreshDrawingScaleState());
  EXPECT_EQ(state.CurrentScale(), 75.0);

  EXPECT_EQ(RemoveSavedDrawingScale(), 1);
  EXPECT_EQ(GetSavedDrawingScale(drawing_), -1.0);
}

TEST_F(Branding, FollowingTheAnnotationScale) {
  DrawingScaleState& state = GetDrawingScaleState();
  state.followAnnotationScale = 1;
  // An annotation scale of "1:50" means one paper unit for 50 drawing units, so the state has to
  // answer 50.
  ASSERT_EQ(nw::ed::setSysVar(L"CANNOSCALE", std::wstring(L"1:50")), RTNORM);
  EXPECT_EQ(state.CurrentScale(), 50.0);  // follows without a hook call

  state.OnScaleVariableChanged(50.0);  // the scale already current: nothing stored
  EXPECT_FALSE(HasSavedDrawingScale(drawing_));

  state.OnScaleVariableChanged(100.0);
  EXPECT_EQ(state.multipleScales, 1);
  EXPECT_EQ(state.allowedScalesText, CString(L"100.000"));
  // The drawing stores the follow marker and not 100, so the saved scale keeps tracking the
  // annotation scale; 100 goes into the allowed list.
  EXPECT_EQ(GetSavedDrawingScale(drawing_), kFollowAnnotationScale);
  std::vector<double> allowed;
  ReadSavedAllowedScales(drawing_, allowed);
  EXPECT_EQ(allowed, std::vector<double>{100.0});

  state.apply = 0;  // not applying: the hook does nothing
  // With the hook active, 20 would have joined the list as a second entry.
  state.OnScaleVariableChanged(20.0);
  EXPECT_EQ(state.allowedScalesText, CString(L"100.000"));
}

TEST_F(Branding, FiledFormsReadBack) {
  // An empty table list and one that begins with an empty name have to stay different after
  // reading back, so the count must be kept too.
  struct Case {
    std::vector<CString> tables;
  } cases[] = {{{}}, {{L"A"}}, {{L"", L"Größe, \"x\""}}};
  for (const Case& c : cases) {
    KnBrand brand;
    brand.setDataSourceName(L"DSN");
    brand.SetFeatureTables(c.tables);
    nw::cad::NwBufferFiler filer;
    ASSERT_EQ(brand.dwgOutFields(&filer), Acad::eOk);
    KnBrand read;
    filer.rewind();
    ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
    // Reading must use up exactly what was written; left-over bytes would shift the fields of
    // whatever is filed next.
    EXPECT_TRUE(filer.atEnd());
    EXPECT_EQ(read.dataSourceName(), CString(L"DSN"));
    EXPECT_EQ(read.featureTables(), c.tables);
  }
  KnDrawingScale scale;
  scale.setCurrentScale(kFollowAnnotationScale);
  scale.setAllowedScales({0.5, 2.0});
  nw::cad::NwBufferFiler filer;
  ASSERT_EQ(scale.dwgOutFields(&filer), Acad::eOk);
  KnDrawingScale read;
  filer.rewind();
  ASSERT_EQ(read.dwgInFields(&filer), Acad::eOk);
  EXPECT_EQ(read.currentScale(), kFollowAnnotationScale);
  EXPECT_EQ(read.allowedScales(), (std::vector<double>{0.5, 2.0}));
  // A stream cut short fails instead of leaving a half-read object unnoticed.
  nw::cad::NwBufferFiler cut;
  // The last four bytes are cut off, so the read runs out before the final field is complete.
  cut.setBytes(filer.bytes().substr(0, filer.bytes().size() - 4));
  KnDrawingScale partial;
  EXPECT_NE(partial.dwgInFields(&cut), Acad::eOk);
}

TEST(DrawingScaleList, MergeScaleIntoList) {
  CString many;
  // The text holds 33 scales, 10 to 330. The expected result keeps 1 and the first 32, so 330 is
  // left out.
  for (int i = 1; i <= 33; ++i) many.AppendFormat(L"%d,", i * 10);
  CString first32;
  for (int i = 1; i <= 32; ++i) first32.AppendFormat(L"%s%d.000", i == 1 ? L"" : L", ", i * 10);
  // Near-equal scales count as one: 50.0004 is dropped next to 50, and 2.0005 next to 2. Empty
  // items are skipped, and "abc" reads as 0, where SetSavedAllowedScalesFromText would refuse it.
  struct Case {
    CString text;
    double scale;
    CString expected;
  } cases[] = {
      {L"100, 50,50.0004", 25, L"25.000, 50.000, 100.000"},
      {L"", 1, L"1.000"},
      {L"2,,  3", 2.0005, L"2.000, 3.000"},
      {many, 1, L"1.000, " + first32},
      {L"abc", 5, L"0.000, 5.000"},
  };
  for (Case& c : cases) {
    CString text = c.text;
    ShownScales shown;
    MergeScaleIntoList(text, c.scale, shown);
    EXPECT_EQ(text, c.expected) << c.text.str().size();
  }
  double a = 1, b = 2;
  EXPECT_EQ(CompareScaleValues(&a, &b), -1);
  EXPECT_EQ(CompareScaleValues(&b, &a), 1);
  // The comparison goes through pointers, as qsort wants it; a null second argument gives 0, as
  // for equal values.
  EXPECT_EQ(CompareScaleValues(&a, nullptr), 0);
}

}  // namespace

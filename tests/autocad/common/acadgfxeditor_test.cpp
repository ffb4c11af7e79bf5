// The host-layer functions that go through the editor: the pickfirst selection, area
// selection, system variables and the version switch's LISP text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfxhost.h"
#include "autocad/common/acadgfxselection.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/win/registry.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// A drawing open as the current document: lines A and B overlap, C lies far away.
class OpenDrawing : public ::testing::Test {
 protected:
  // The file is saved and then opened through the document manager because the selection and
  // system variable calls below name no database and work on the current document. When an ASSERT
  // fails here, gtest skips the test body but still runs TearDown.
  void SetUp() override {
    const fs::path path = dir_ / "sel.dxf";
    {
      // This scope ends the building database before the file is opened. Its object ids end with
      // it, so the entities are remembered by handle text, which saving and loading preserve.
      AcDbDatabase database(true);
      a_ = AcadGfxGetHandleTextOfId(drawingfixture::Append(database, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0))));
      b_ = AcadGfxGetHandleTextOfId(drawingfixture::Append(database, new AcDbLine(AcGePoint3d(5, 0, 0), AcGePoint3d(5, 20, 0))));
      c_ = AcadGfxGetHandleTextOfId(drawingfixture::Append(database, new AcDbLine(AcGePoint3d(50, 50, 0), AcGePoint3d(60, 50, 0))));
      ASSERT_EQ(database.saveAs(path.wstring().c_str()), Acad::eOk);
    }
    ASSERT_EQ(acDocManager->appContextOpenDocument(path.wstring().c_str()), Acad::eOk);
    database_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(database_);
  }
  void TearDown() override { acDocManager->closeAll(); }

  // Returns the entity open for read. The caller closes it, or hands it to a selection call that
  // closes it on success.
  AcDbEntity* Open(const CString& handle) { return AcadGfxOpenEntityByHandle(database_, handle, AcDb::kForRead); }
  // Handles replace ids so that the expected lists can be written from a_, b_ and c_, and the
  // order of the selection is compared too.
  std::vector<CString> SelectedHandles() {
    std::vector<CString> handles;
    for (const AcDbObjectId& id : AcadGfxGetCurrentSelectionSet()) handles.push_back(AcadGfxGetHandleTextOfId(id));
    return handles;
  }

  nwtest::TempDir dir_;
  AcDbDatabase* database_ = nullptr;
  CString a_, b_, c_;
};

TEST_F(OpenDrawing, PickfirstSelection) {
  EXPECT_TRUE(AcadGfxGetCurrentSelectionSet().empty());
  // Clearing reports whether there was a selection to clear: false here on the empty one, true at
  // the end of the test while B is still selected.
  EXPECT_FALSE(AcadGfxClearImpliedSelection());
  EXPECT_EQ(AcadGfxAddToImpliedSelection(nullptr), -5001);
  EXPECT_EQ(AcadGfxRemoveFromImpliedSelection(nullptr), -5001);

  ASSERT_EQ(AcadGfxAddToImpliedSelection(Open(a_)), 0);  // closes the entity
  EXPECT_EQ(SelectedHandles(), (std::vector<CString>{a_}));
  ASSERT_EQ(AcadGfxAddToImpliedSelection(Open(b_)), 0);
  EXPECT_EQ(SelectedHandles(), (std::vector<CString>{a_, b_}));
  ASSERT_EQ(AcadGfxRemoveFromImpliedSelection(Open(a_)), 0);
  EXPECT_EQ(SelectedHandles(), (std::vector<CString>{b_}));
  // The pointer is kept because a refused removal leaves the entity open, so the test has to close
  // it itself. After the successful calls above no close follows.
  AcDbEntity* again = Open(a_);
  EXPECT_EQ(AcadGfxRemoveFromImpliedSelection(again), -5001);  // not in the selection: stays open
  again->close();
  EXPECT_TRUE(AcadGfxClearImpliedSelection());
  EXPECT_TRUE(AcadGfxGetCurrentSelectionSet().empty());
}

// A spans the square from (0,0) to (10,10). B runs along x = 5 up to y = 20, so it leaves the
// square at the top and still counts: overlapping is enough. C starts at (50,50) and stays out. A
// itself is part of the result.
TEST_F(OpenDrawing, EntitiesInTheExtentsOfAnEntity) {
  std::vector<CString> handles;
  for (const EntityHandleEntry& entry : AcadGfxGetEntitiesInExtentsOf(a_)) {
    EXPECT_EQ(entry.handle, AcadGfxGetHandleTextOfId(entry.id));
    handles.push_back(entry.handle);
  }
  // Both lists are sorted because the order in which entities are found is not part of what is
  // checked.
  std::sort(handles.begin(), handles.end());
  std::vector<CString> expected = {a_, b_};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(handles, expected);
  // A handle that no entity has gives an empty list.
  EXPECT_TRUE(AcadGfxGetEntitiesInExtentsOf(L"FFFFF0").empty());
}

// Values come back as text whatever their type: LUNITS is a number and CLAYER a string. EXTMIN is
// a point, which has no text form here and gives a fixed message, while an unknown name gives an
// empty string, so the two cases can be told apart.
TEST_F(OpenDrawing, SystemVariables) {
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"LUNITS"), L"2");
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"CLAYER"), L"0");
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"EXTMIN"), L"Not supported type");
  EXPECT_TRUE(AcadGfxGetSysVarText(nullptr, L"NOSUCHVARIABLE").IsEmpty());
  EXPECT_TRUE(AcadGfxSetSysVarInt(L"LUNITS", 4));
  EXPECT_EQ(AcadGfxGetSysVarText(nullptr, L"LUNITS"), L"4");
  EXPECT_FALSE(AcadGfxSetSysVarInt(L"NOSUCHVARIABLE", 1));
  EXPECT_EQ(AcadGfxGetLineweightUnits(), 1);
  EXPECT_DOUBLE_EQ(AcadGfxGetAnnotationScaleFactor(), 1.0);
  AcGePoint3d low, high;
  AcadGfxGetDrawingExtents(low, high);
  EXPECT_EQ(AcadGfxGetStandardWorkspaceNames().size(), 4u);
  AcGePoint3d world;
  EXPECT_EQ(AcadGfxUcsToWcs(AcGePoint3d(1, 2, 3), world), 5100);  // the world UCS: unchanged
  EXPECT_EQ(world, AcGePoint3d(1, 2, 3));
}

TEST(AcadGfxHost, VersionSwitchExpressionsQuoteTheirPaths) {
  nwtest::TempDir dir;
  const CString builds = CString((dir / "builds").wstring());
  // The path becomes a LISP string literal, so quotes and backslashes inside it are escaped: "x"
  // turns into \"x\", and below C:\Host turns into C:\\Host. Unescaped, a quote would end the
  // literal early.
  EXPECT_EQ(VersionSwitchLoadExpression(L"/opt/cad \"x\""), L"(load \"/opt/cad \\\"x\\\"/normwright.lsp\" )\n");
  // No win64 folder exists yet, so the expression names b1 itself. The same build gives b1/win64
  // at the end of the test, once that folder counts as a build folder.
  EXPECT_EQ(VersionSwitchCallExpression(L"C:\\Host", builds, L"b1"),
            CString(L"(normwrightversionswitch \"") + builds + L"/b1\" \"C:\\\\Host\" )\n");
  fs::create_directories(dir / "builds" / "b1" / "win64");
  nwtest::writeText(dir / "builds" / "b1" / "win64" / "libkelnorlib.so", "");
  // One of the two libraries is not enough for a build folder.
  EXPECT_FALSE(AcadGfxIsBuildFolder(builds + L"/b1/win64"));
  nwtest::writeText(dir / "builds" / "b1" / "win64" / "normwright.so", "");
  EXPECT_TRUE(AcadGfxIsBuildFolder(builds + L"/b1/win64"));
  EXPECT_EQ(VersionSwitchCallExpression(L"/h", builds, L"b1"),
            CString(L"(normwrightversionswitch \"") + builds + L"/b1/win64\" \"/h\" )\n");
}

// Opening does not create the key, so registerHostProduct must have run before. A failed ASSERT
// leaves only this helper and not the calling test.
void SetProductValue(const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, acdbHostApplicationServices()->getMachineRegistryProductRootKey(), 0,
                          KEY_WRITE, &key),
            ERROR_SUCCESS);
  // The size is in bytes and includes the terminating null, as REG_SZ data should.
  EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(AcadGfxHost, ProductNameAndFolderFromTheMachineKey) {
  ASSERT_EQ(nw::cad::registerHostProduct(L"/opt/cad host"), ERROR_SUCCESS);
  EXPECT_EQ(AcadGfxGetProductName(), L"AutoCAD 2020 - English");
  EXPECT_EQ(AcadGfxGetProductLocation(), L"/opt/cad host");
  EXPECT_EQ(AcadGfxGetProductNameShort(), L"2020");
  struct Case {
    const wchar_t* name;
    const wchar_t* shortName;
  };
  // The short name is the last word before the hyphen: "Civil 3D 2019 - Deutsch" gives 2019.
  // Without a space there is no such word and the result is empty, and a hyphen in first place
  // cuts nothing off, so "-Beta build" gives build.
  const Case cases[] = {{L"AutoCAD", L""}, {L"AutoCAD Map 3D 2021", L"2021"}, {L"Civil 3D 2019 - Deutsch", L"2019"},
                        {L"-Beta build", L"build"}};
  for (const Case& c : cases) {
    SetProductValue(L"ProductName", c.name);
    EXPECT_EQ(AcadGfxGetProductNameShort(), c.shortName) << c.name;
  }
  // The longest location that fits has 129 characters, the slash and 128 more. One character more
  // gives an empty string and not a shortened path.
  SetProductValue(L"Location", L"/" + std::wstring(129, L'x'));  // 130 characters do not fit
  EXPECT_TRUE(AcadGfxGetProductLocation().IsEmpty());
  SetProductValue(L"Location", L"/" + std::wstring(128, L'x'));
  EXPECT_EQ(AcadGfxGetProductLocation().GetLength(), 129);
}

}  // namespace

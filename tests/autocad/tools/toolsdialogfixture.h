// A drawing with a line on "Walls" and one on "Roads", a standards database (SQLite) with one
// feature table, and the tools drafting menu that loaded it: the table
// "Site": the folder "Walls" (Id 1) with the feature "Wall" (Id 2, a line on "Walls") and the
// feature "Road" (Id 3, a line on "Roads", at the top). The session works on "Site". The tool
// windows, the menu, the session's tables and the connection are released afterwards.
#pragma once

#include <memory>
#include <string>

#include "autocad/conform/ftmselecttables.h"
#include "autocad/paletteset/draftingmenu.h"
#include "autocad/tools/featuretools.h"
#include "autocad/tools/toolsreferences.h"
#include "kelnorlib/qzdbwin.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/tools/toolsfixture.h"
#include "tests/qvslib/keyinmapping.h"
#include "tests/support/testenv.h"

namespace toolstest {

class ToolsMenuTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    wall_ = AddLine(L"Walls");
    road_ = AddLine(L"Roads", 40);
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir_.path().wstring()));
    DictionaryCache().SetFolder(L"", L"");
    nwtest::writeText(dir_ / "commands.mapping", keyintest::MappingCommandsSection());
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_ / "commands.mapping").wstring())));
    FeatureTable table(CString(L"Site"));
    auto root = std::make_unique<Feature>();
    root->Name = L"Site";
    root->Flags = 0x18;
    table.AddFeature(std::move(root));
    auto folder = std::make_unique<Feature>();
    folder->Id = 1;
    folder->Name = L"Walls";
    folder->Flags = FEATUREFLAG_TYPE_FOLDER;
    table.AddFeature(std::move(folder));
    table.AddFeature(FeatureLike(wall_, 2, 1, L"Wall"));
    table.AddFeature(FeatureLike(road_, 3, 0, L"Road"));
    ASSERT_TRUE(table.ExportToDatabase(L"tester", L"1.0", false));

    auto menu = std::make_unique<DraftingMenu>(CString(), nullptr);
    menu->SetTableNames({L"Site"});
    ASSERT_TRUE(menu->LoadTables());
    menu->FillTreeFromTables();
    ToolsDraftingMenu() = std::move(menu);
    nw::conform::SessionTableNames().RemoveAll();
    nw::conform::SessionTableNames().AddTail(L"Site");
  }
  void TearDown() override {
    ReleaseToolsWindows();
    GlobalCommands.mapping.reset();
    nw::conform::SessionTableNames().RemoveAll();
    if (qzDBWin_isConnected()) qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
    DrawingTest::TearDown();
  }

  static std::unique_ptr<Feature> FeatureLike(AcDbObjectId sample, int id, int parentId, const wchar_t* name) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, sample, AcDb::kForRead), Acad::eOk);
    std::unique_ptr<Feature> feature = NewFeatureFromEntity(id, parentId, entity);
    entity->close();
    PrepareForDrawing(*feature, false);
    feature->Name = name;
    return feature;
  }
  static ToolsMenu& Menu() { return *ToolsDraftingMenu(); }
  static FeatureTable& Site() { return *Menu().FindTable(L"Site"); }
  static std::wstring CaretText() {
    DraftingTree& tree = Menu().Tree();
    HTREEITEM caret = tree.GetSelectedItem();
    return caret != nullptr ? tree.GetItemText(caret) : std::wstring();
  }
  // ASCII text for the step language.
  static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }
  // The handle as the step language's pick takes it.
  static std::string Handle(AcDbObjectId id) { return Narrow(id.handle().text()); }

  nwtest::TempDir dir_;
  AcDbObjectId wall_;
  AcDbObjectId road_;
};

}  // namespace toolstest

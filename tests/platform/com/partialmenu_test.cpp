// Partial menu files loaded into the application's menu groups and unloaded again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cad/edinput.h"
#include "platform/com/acadapp.h"
#include "platform/com/acmenucommands.h"
#include "platform/com/acpartialmenu.h"
#include "tests/platform/cad/editor/editorfixture.h"
#include "tests/support/testenv.h"

namespace {

// The tests share one application object, so it is reset before and after each of them. A reset
// leaves one group, the base group, and an empty menu bar; the counts expected below start from
// there.
class PartialMenu : public ::testing::Test {
 protected:
  void SetUp() override { acedGetAcadApplication()->nwReset(); }
  void TearDown() override { acedGetAcadApplication()->nwReset(); }

  static long groupCount() {
    IAcadMenuGroups* groups = nullptr;
    acedGetAcadApplication()->get_MenuGroups(&groups);
    long count = 0;
    groups->get_Count(&count);
    return count;
  }
  // Items count from zero and a newly loaded group goes to the end, so right after a load this is
  // the new group.
  static IAcadMenuGroup* lastGroup() {
    IAcadMenuGroups* groups = nullptr;
    acedGetAcadApplication()->get_MenuGroups(&groups);
    IAcadMenuGroup* group = nullptr;
    groups->Item(groupCount() - 1, &group);
    return group;
  }
  static long menuBarCount() {
    IAcadMenuBar* bar = nullptr;
    acedGetAcadApplication()->get_MenuBar(&bar);
    long count = 0;
    bar->get_Count(&count);
    return count;
  }
  nwtest::TempDir folder;
};

TEST_F(PartialMenu, LoadsGroupPopupsAndToolbarsAndUnloadsByPathOrName) {
  // The mixed case in the folder and file names gives the unload by path, further down, something
  // to match without case.
  const auto file = folder / "Menus" / "Normwright2017.cuix";
  std::filesystem::create_directories(file.parent_path());
  // Besides the entries, the text holds a comment line, a blank line and CRLF line ends, which the
  // loader has to accept.
  nwtest::writeText(file,
                    "; the site's menu\r\nMENUGROUP=NORMWRIGHT\r\nPOPUP=Normwright\r\nITEM=Login|^C^C_KLNRLOGIN\r\n"
                    "SEPARATOR\r\nITEM=About|^C^C_KLNRABOUT\r\n\r\nTOOLBAR=Normwright User\r\n"
                    "BUTTON=Login|Logs in|^C^C_KLNRLOGIN|login.bmp\r\n");
  ASSERT_TRUE(acedLoadPartialMenu(file.wstring().c_str()));
  // The base group and the new one. It is an ASSERT because lastGroup would otherwise hand back
  // the wrong group.
  ASSERT_EQ(groupCount(), 2);
  IAcadMenuGroup* group = lastGroup();
  std::wstring text;
  group->get_Name(&text);
  EXPECT_EQ(text, L"NORMWRIGHT");
  long type = -1;
  group->get_Type(&type);
  EXPECT_EQ(type, acPartialMenuGroup);
  group->get_MenuFileName(&text);
  EXPECT_EQ(text, file.wstring());

  IAcadPopupMenus* popups = nullptr;
  group->get_Menus(&popups);
  IAcadPopupMenu* popup = nullptr;
  // Loading alone puts the popup on the menu bar; no further call is made to show it.
  ASSERT_EQ(popups->Item(0, &popup), S_OK);
  bool shown = false;
  popup->get_OnMenuBar(&shown);
  EXPECT_TRUE(shown);
  long items = 0;
  popup->get_Count(&items);
  // The separator takes a place of its own: Login is 0, the separator 1 and About 2.
  ASSERT_EQ(items, 3);
  IAcadPopupMenuItem* item = nullptr;
  popup->Item(1, &item);
  EXPECT_TRUE(item->nwIsSeparator());
  popup->Item(2, &item);
  item->get_Macro(&text);
  EXPECT_EQ(text, L"^C^C_KLNRABOUT");

  IAcadToolbars* toolbars = nullptr;
  group->get_Toolbars(&toolbars);
  IAcadToolbar* toolbar = nullptr;
  ASSERT_EQ(toolbars->Item(0, &toolbar), S_OK);
  IAcadToolbarItem* button = nullptr;
  ASSERT_EQ(toolbar->Item(0, &button), S_OK);
  // BUTTON names one bitmap, which serves as both the small and the large one.
  std::wstring small, large;
  button->GetBitmaps(&small, &large);
  EXPECT_EQ(small, L"login.bmp");
  EXPECT_EQ(large, L"login.bmp");

  // A group of that name is loaded already.
  EXPECT_FALSE(acedLoadPartialMenu(file.wstring().c_str()));
  EXPECT_EQ(groupCount(), 2);

  // The Windows form of the path, in another case, names the same file.
  std::wstring windowsPath = (folder / "MENUS" / "normwright2017.CUIX").wstring();
  for (wchar_t& c : windowsPath)
    if (c == L'/') c = L'\\';
  // Unloading takes the popup off the menu bar along with the group, and a second unload of the
  // same file finds nothing and returns false.
  ASSERT_TRUE(acedUnloadPartialMenu(windowsPath.c_str()));
  EXPECT_EQ(groupCount(), 1);
  EXPECT_EQ(menuBarCount(), 0);
  EXPECT_FALSE(acedUnloadPartialMenu(file.wstring().c_str()));

  // An unloaded file can be loaded again. This time it goes by its group name, again without
  // regard to case: "normwright" finds NORMWRIGHT.
  ASSERT_TRUE(acedLoadPartialMenu(file.wstring().c_str()));
  EXPECT_TRUE(acedUnloadPartialMenu(L"normwright"));
  EXPECT_FALSE(acedUnloadPartialMenu(L"ACAD")) << "the base group is no partial menu";
  EXPECT_EQ(groupCount(), 1);
}

// A file with a bad line is refused whole. Several cases start with a valid MENUGROUP, and one has
// a valid POPUP before its bad ITEM, yet neither a group nor a menu bar entry may remain.
TEST_F(PartialMenu, FilesThatAreNotMenusLoadNothing) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
  } cases[] = {
      {"missing file", nullptr},
      {"empty file", ""},
      {"no menu group first", "POPUP=Normwright\nMENUGROUP=NORMWRIGHT\n"},
      {"item outside a popup", "MENUGROUP=NORMWRIGHT\nITEM=Login|_KLNRLOGIN\n"},
      {"item without a macro", "MENUGROUP=NORMWRIGHT\nPOPUP=N\nITEM=Login\n"},
      {"button with two fields", "MENUGROUP=NORMWRIGHT\nTOOLBAR=T\nBUTTON=Login|_KLNRLOGIN\n"},
      {"unknown key", "MENUGROUP=NORMWRIGHT\nRIBBON=Home\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder / (std::string(c.name) + ".cuix");
    // A null text leaves the file unwritten, whereas "" writes an empty one; the two are separate
    // cases.
    if (c.text) nwtest::writeText(file, c.text);
    EXPECT_FALSE(acedLoadPartialMenu(file.wstring().c_str()));
    EXPECT_EQ(groupCount(), 1);
    EXPECT_EQ(menuBarCount(), 0);
  }
}

// The command-line forms the plug-in queues: "_cuiload" with a file, "_menuunload" with a
// group's name.
class MenuCommands : public nwtest::EditorTest {
 protected:
  // The editor fixture is set up first and torn down last, so the application is reset while the
  // editor is still there.
  void SetUp() override {
    EditorTest::SetUp();
    acedGetAcadApplication()->nwReset();
    nw::com::registerMenuCommands();
    // A repeated registration must do no harm.
    nw::com::registerMenuCommands();  // once is enough
  }
  void TearDown() override {
    acedGetAcadApplication()->nwReset();
    EditorTest::TearDown();
  }
};

TEST_F(MenuCommands, LoadAndUnloadFromTheCommandLine) {
  nwtest::TempDir folder;
  const auto file = folder / "site.cuix";
  // A MENUGROUP line alone makes a loadable menu.
  nwtest::writeText(file, "MENUGROUP=SITE\n");
  IAcadMenuGroups* groups = nullptr;
  // Fetched once and kept: the same collection has to show the new count after each command.
  acedGetAcadApplication()->get_MenuGroups(&groups);
  long count = 0;
  run(L"_CUILOAD " + file.wstring() + L"\n");
  groups->get_Count(&count);
  EXPECT_EQ(count, 2);
  // The same kind of command sent through the LISP command function, with the group name as a
  // quoted argument.
  run(L"(command \"_menuunload\" \"SITE\") ");
  groups->get_Count(&count);
  EXPECT_EQ(count, 1);
  // Goes to the command processor directly to get at the outcome. SITE is already unloaded, so the
  // command has to end as failed with a message naming the group.
  const auto outcomes = nw::ed::commandProcessor().execute(L"_MENUUNLOAD SITE\n");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].succeeded);
  EXPECT_EQ(outcomes[0].message, L"Customization group \"SITE\" is not loaded.");
}

}  // namespace

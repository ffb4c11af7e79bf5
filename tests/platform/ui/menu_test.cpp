// Menus with sub-menus behind handles, and frame windows with a menu bar: finding items by
// command through sub-menus, moving popups between menus, radio marks, menu resources, the
// driver's choice of a menu-bar command and of a sub-menu's command in a tracked popup, and the
// command step on a dialog whose template names a menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/framewnd.h"
#include "platform/ui/dialog.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/render.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"

namespace {

UINT_PTR HandleOf(CMenu& popup) { return reinterpret_cast<UINT_PTR>(popup.Detach()); }

// File ▸ (Open 10, Recent ▸ (One 11, Two 12)), Edit ▸ (Cut 20)
void BuildSample(CMenu& bar) {
  CMenu file, recent, edit;
  file.CreatePopupMenu();
  recent.CreatePopupMenu();
  edit.CreatePopupMenu();
  recent.AppendMenu(MF_STRING, 11, L"One");
  recent.AppendMenu(MF_STRING, 12, L"Two");
  file.AppendMenu(MF_STRING, 10, L"&Open");
  file.AppendMenu(MF_POPUP, HandleOf(recent), L"Recent");
  edit.AppendMenu(MF_STRING, 20, L"Cut");
  bar.AppendMenu(MF_POPUP, HandleOf(file), L"&File");
  bar.AppendMenu(MF_POPUP, HandleOf(edit), L"&Edit");
}

std::wstring TextAt(const CMenu& menu, int position) {
  std::wstring text;
  menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
  return text;
}

TEST(Menus, ItemsAreFoundByCommandThroughSubMenusAndByPosition) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  BuildSample(bar);
  std::wstring text;
  EXPECT_EQ(bar.GetMenuString(12, text, MF_BYCOMMAND), 3);
  EXPECT_EQ(text, L"Two");
  EXPECT_EQ(bar.GetMenuItemID(0), static_cast<UINT>(-1)) << "a popup has no command id";
  CMenu* file = bar.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(bar.GetSubMenu(0), file) << "the same wrapper every time";
  EXPECT_EQ(file->GetMenuItemID(0), 10u);
  EXPECT_EQ(bar.CheckMenuItem(11, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(bar.GetMenuState(11, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(bar.GetMenuState(99, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(bar.GetMenuState(1, MF_BYPOSITION) & MF_POPUP, MF_POPUP);

  EXPECT_TRUE(bar.CheckMenuRadioItem(11, 12, 12, MF_BYCOMMAND));
  EXPECT_EQ(bar.GetMenuState(11, MF_BYCOMMAND) & MF_CHECKED, 0u);
  EXPECT_EQ(bar.GetMenuState(12, MF_BYCOMMAND) & (MF_CHECKED | MFT_RADIOCHECK), MF_CHECKED | MFT_RADIOCHECK);
  EXPECT_FALSE(bar.CheckMenuRadioItem(11, 12, 13, MF_BYCOMMAND));

  EXPECT_TRUE(bar.InsertMenu(20, MF_BYCOMMAND | MF_STRING, 21, L"Copy")) << "before Cut, in the Edit menu";
  EXPECT_EQ(TextAt(*bar.GetSubMenu(1), 0), L"Copy");
}

TEST(Menus, ATrackedPopupOffersTheCommandsOfItsSubMenusGreyedWithThem) {
  CMenu bar;
  ASSERT_TRUE(bar.CreateMenu());
  BuildSample(bar);
  CMenu* file = bar.GetSubMenu(0);
  {
    nw::ui::ScriptedDriver driver({"menu 12"});
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), 12);
    driver.finish();
  }
  file->EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
  nw::ui::ScriptedDriver driver({"menu 11"});
  nw::ui::ScopedUiDriver installed(driver);
  EXPECT_THROW(file->TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr), nw::ui::UnexpectedUi);
}

TEST(Menus, ARemovedPopupLivesOnAndMovesToAnotherMenuUntilDestroyed) {
  const std::size_t before = nw::ui::liveMenuCount();
  {
    CMenu bar, other;
    bar.CreateMenu();
    other.CreateMenu();
    BuildSample(bar);
    CMenu* file = bar.GetSubMenu(0);
    CMenu* recent = file->GetSubMenu(1);
    ASSERT_TRUE(file->RemoveMenu(1, MF_BYPOSITION));
    EXPECT_EQ(CMenu::FromHandle(recent->GetSafeHmenu()), recent) << "still alive";
    EXPECT_EQ(bar.GetMenuState(11, MF_BYCOMMAND), static_cast<UINT>(-1));
    ASSERT_TRUE(other.InsertMenu(0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(recent->GetSafeHmenu()), L"Recent"));
    EXPECT_EQ(other.GetSubMenu(0), recent);
    EXPECT_EQ(other.GetMenuItemID(0), static_cast<UINT>(-1));
    std::wstring text;
    other.GetMenuString(11, text, MF_BYCOMMAND);
    EXPECT_EQ(text, L"One");
    EXPECT_TRUE(bar.DeleteMenu(1, MF_BYPOSITION)) << "Edit goes, with its popup";
    EXPECT_EQ(bar.GetMenuItemCount(), 1);
  }
  EXPECT_EQ(nw::ui::liveMenuCount(), before) << "destroying the wrappers destroyed every sub-menu";
}

void BuildResource(CMenu& bar) { BuildSample(bar); }

class Frame : public CFrameWnd {
 public:
  LRESULT OnCreateWindow(WPARAM, LPARAM) { return refuse ? -1 : 0; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(static_cast<UINT>(wParam));
    return TRUE;
  }
  bool refuse = false;
  std::vector<UINT> commands;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Frame, CFrameWnd)
  ON_MESSAGE(WM_CREATE, &Frame::OnCreateWindow)
END_MESSAGE_MAP()

TEST(FrameWindows, CreateLoadsTheMenuAndARefusedCreationLeavesNoWindow) {
  nw::ui::registerMenuResource(777, BuildResource);
  Frame frame;
  ASSERT_TRUE(frame.Create(nullptr, L"Frame", WS_CAPTION, RECT{0, 0, 200, 100}, nullptr, MAKEINTRESOURCE(777)));
  ASSERT_NE(frame.GetMenu(), nullptr);
  EXPECT_EQ(TextAt(*frame.GetMenu(), 1), L"&Edit");
  EXPECT_NE(frame.GetExStyle() & WS_EX_CLIENTEDGE, 0u);
  frame.DestroyWindow();
  EXPECT_EQ(frame.GetMenu(), nullptr) << "the menu goes with the window";

  Frame refused;
  refused.refuse = true;
  EXPECT_FALSE(refused.Create(nullptr, L"Refused", WS_CAPTION, RECT{}, nullptr, MAKEINTRESOURCE(777)));
  EXPECT_FALSE(refused.IsWindow());
  Frame unknown;
  ASSERT_TRUE(unknown.Create(nullptr, L"No menu", WS_CAPTION, RECT{}, nullptr, MAKEINTRESOURCE(778)));
  EXPECT_EQ(unknown.GetMenu(), nullptr);
}

TEST(FrameWindows, AClickOnAMenuPathSendsTheFullCommandIdAndRefusesWhatIsNoCommand) {
  nw::ui::registerMenuResource(779, [](CMenu& bar) {
    CMenu tables;
    tables.CreatePopupMenu();
    tables.AppendMenu(MF_STRING, 0x1100005, L"Valve");
    tables.AppendMenu(MF_SEPARATOR);
    tables.AppendMenu(MF_STRING | MF_GRAYED, 0x1100006, L"Greyed");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(tables.Detach()), L"&Water");
  });
  Frame frame;
  ASSERT_TRUE(frame.Create(nullptr, L"Frame", WS_CAPTION, RECT{}, nullptr, MAKEINTRESOURCE(779)));
  frame.userClick({nw::ui::ItemRef::byText(L"Water"), nw::ui::ItemRef::byText(L"Valve")}, {}, false);
  EXPECT_EQ(frame.commands, (std::vector<UINT>{0x1100005}));
  using Path = nw::ui::ItemPath;
  for (const Path& path : {Path{nw::ui::ItemRef::byText(L"&Water")}, Path{nw::ui::ItemRef::byText(L"Water"), nw::ui::ItemRef::byIndex(1)},
                           Path{nw::ui::ItemRef::byText(L"Water"), nw::ui::ItemRef::byText(L"Greyed")},
                           Path{nw::ui::ItemRef::byText(L"Gas")}})
    EXPECT_THROW(frame.userClick(path, {}, false), nw::ui::GestureRefused) << nw::ui::describeItems(path).size();
  EXPECT_EQ(frame.commands.size(), 1u);
  EXPECT_NE(nw::ui::renderWindow(frame).find(L"  menu:\n    \"&Water\"\n      \"Valve\" 17825797\n      ----\n"
                                             L"      \"Greyed\" 17825798 (disabled)\n"),
            std::wstring::npos)
      << nw::toUtf8(nw::ui::renderWindow(frame));
}

// A dialog whose template names a menu: Edit ▸ (Delete 40057, Delete All 40058 greyed), Close 40099.
void BuildDialogMenu(CMenu& bar) {
  CMenu edit;
  edit.CreatePopupMenu();
  edit.AppendMenu(MF_STRING, 40057, L"&Delete");
  edit.AppendMenu(MF_STRING | MF_GRAYED, 40058, L"Delete &All");
  bar.AppendMenu(MF_POPUP, HandleOf(edit), L"&Edit");
  bar.AppendMenu(MF_STRING, 40099, L"Close");
}

inline constexpr nw::ui::ControlTemplate kMenuDialogControls[] = {
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON, 0, 0, 50, 14},
};
inline constexpr nw::ui::DialogTemplate kMenuDialogTemplate{
    4012, L"Conform", WS_POPUP | WS_CAPTION, 0, 0, 100, 50, kMenuDialogControls, L"MS Shell Dlg", 8, 781};

struct MenuDialog : CDialog {
  MenuDialog() : CDialog(kMenuDialogTemplate) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(static_cast<UINT>(wParam));
    if (wParam == 40099) EndDialog(IDCANCEL);
    return CDialog::OnCommand(wParam, lParam);
  }
  std::vector<UINT> commands;
};

TEST(DialogMenus, ACommandStepSendsAMenuCommandByTextOrIdAndTheRenderingListsTheMenu) {
  nw::ui::registerMenuResource(781, BuildDialogMenu);
  MenuDialog dialog;
  std::wstring shown;
  dialog.commands.clear();
  nw::ui::ScriptedDriver driver({"window 4012", "command \"Delete\"", "command 40057", "command 40123",
                                 "command \"Close\""});
  {
    nw::ui::ScopedUiDriver installed(driver);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  driver.finish();
  EXPECT_EQ(dialog.commands, (std::vector<UINT>{40057, 40057, 40123, 40099})) << "an id the menu lacks is sent too";
  EXPECT_EQ(dialog.windowMenu(), nullptr) << "the menu goes with the window";

  for (const char* refused : {"command \"Delete All\"", "command \"Rename\""}) {
    MenuDialog again;
    nw::ui::ScriptedDriver failing({"window 4012", refused});
    nw::ui::ScopedUiDriver installed(failing);
    try {
      again.DoModal();
      ADD_FAILURE() << "accepted: " << refused;
    } catch (const nw::ui::UnexpectedUi& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("  menu:\n    \"&Edit\"\n      \"&Delete\" 40057\n      \"Delete &All\" 40058 (disabled)\n"
                          "    \"Close\" 40099\n"),
                std::string::npos)
          << "the failure shows the window with its menu: " << what;
    }
    EXPECT_TRUE(again.commands.empty()) << refused;
  }
}

}  // namespace

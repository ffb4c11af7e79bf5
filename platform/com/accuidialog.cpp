#include "platform/com/accuidialog.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/com/acadapp.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/templateregistry.h"
#include "platform/win/pathresolve.h"

namespace nw::com {
namespace {

using Dlg = CCustomizeUserInterfaceDlg;

constexpr nw::ui::ControlTemplate kControls[] = {
    {6203, L"Static", L"Customizations in All Files", SS_LEFT, 7, 7, 200, 8},
    {Dlg::kFileList, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 18, 220, 100},
    {Dlg::kTree, L"SysTreeView32", L"", TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | WS_BORDER | WS_TABSTOP, 7, 36,
     220, 200},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 122, 244, 50, 14},
    {IDCANCEL, L"Button", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 177, 244, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dlg::kTemplateId, L"Customize User Interface",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 234, 265, kControls};
NW_REGISTER_DIALOG_TEMPLATE(kTemplate);

// The loaded menu groups, in load order.
std::vector<IAcadMenuGroup*> menuGroups() {
  std::vector<IAcadMenuGroup*> groups;
  IAcadMenuGroups* all = nullptr;
  long count = 0;
  if (acedGetAcadApplication() == nullptr || acedGetAcadApplication()->get_MenuGroups(&all) != S_OK ||
      all->get_Count(&count) != S_OK)
    return groups;
  for (long i = 0; i < count; ++i) {
    IAcadMenuGroup* group = nullptr;
    if (all->Item(i, &group) == S_OK && group) groups.push_back(group);
  }
  return groups;
}

// The name a group's file goes by in the list: the file's name, or the group's without a file.
std::wstring fileLabel(IAcadMenuGroup& group) {
  std::wstring file, name;
  group.get_MenuFileName(&file);
  group.get_Name(&name);
  return file.empty() ? name : nw::wideFromPath(nw::pathFromWide(file).filename());
}

}  // namespace

BEGIN_MESSAGE_MAP(CCustomizeUserInterfaceDlg, CDialog)
ON_CBN_SELCHANGE(CCustomizeUserInterfaceDlg::kFileList, &CCustomizeUserInterfaceDlg::OnFileChosen)
END_MESSAGE_MAP()

CCustomizeUserInterfaceDlg::CCustomizeUserInterfaceDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CCustomizeUserInterfaceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* files = static_cast<CComboBox*>(GetDlgItem(kFileList));
  files->AddString(L"All Customization Files");
  for (IAcadMenuGroup* group : menuGroups()) files->AddString(fileLabel(*group).c_str());
  files->SetCurSel(0);
  OnFileChosen();
  return TRUE;
}

void CCustomizeUserInterfaceDlg::OnFileChosen() {
  static_cast<CTreeCtrl*>(GetDlgItem(kTree))->DeleteAllItems();
  const int chosen = static_cast<CComboBox*>(GetDlgItem(kFileList))->GetCurSel();
  const std::vector<IAcadMenuGroup*> groups = menuGroups();
  for (std::size_t i = 0; i < groups.size(); ++i)
    if (chosen <= 0 || static_cast<std::size_t>(chosen - 1) == i) showGroup(*groups[i]);
}

void CCustomizeUserInterfaceDlg::showGroup(IAcadMenuGroup& group) {
  auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(kTree));
  std::wstring name;
  group.get_Name(&name);
  const HTREEITEM root = tree->InsertItem(name.c_str());
  const HTREEITEM menusItem = tree->InsertItem(L"Menus", root);
  IAcadPopupMenus* menus = nullptr;
  long count = 0;
  if (group.get_Menus(&menus) == S_OK && menus->get_Count(&count) == S_OK)
    for (long m = 0; m < count; ++m) {
      IAcadPopupMenu* menu = nullptr;
      long items = 0;
      if (menus->Item(m, &menu) != S_OK || menu->get_Name(&name) != S_OK) continue;
      const HTREEITEM menuItem = tree->InsertItem(name.c_str(), menusItem);
      menu->get_Count(&items);
      for (long i = 0; i < items; ++i) {
        IAcadPopupMenuItem* item = nullptr;
        if (menu->Item(i, &item) != S_OK) continue;
        std::wstring label;
        if (item->nwIsSeparator()) label = L"--";
        else item->get_Label(&label);
        tree->InsertItem(label.c_str(), menuItem);
      }
    }
  const HTREEITEM toolbarsItem = tree->InsertItem(L"Toolbars", root);
  IAcadToolbars* toolbars = nullptr;
  if (group.get_Toolbars(&toolbars) == S_OK && toolbars->get_Count(&count) == S_OK)
    for (long t = 0; t < count; ++t) {
      IAcadToolbar* toolbar = nullptr;
      long buttons = 0;
      if (toolbars->Item(t, &toolbar) != S_OK || toolbar->get_Name(&name) != S_OK) continue;
      const HTREEITEM toolbarItem = tree->InsertItem(name.c_str(), toolbarsItem);
      toolbar->get_Count(&buttons);
      for (long b = 0; b < buttons; ++b) {
        IAcadToolbarItem* button = nullptr;
        if (toolbar->Item(b, &button) == S_OK && button->get_Name(&name) == S_OK)
          tree->InsertItem(name.c_str(), toolbarItem);
      }
    }
  tree->Expand(root, TVE_EXPAND);
  tree->Expand(menusItem, TVE_EXPAND);
}

}  // namespace nw::com

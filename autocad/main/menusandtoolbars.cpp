#include "autocad/main/menusandtoolbars.h"

#include <filesystem>

#include "autocad/common/acadgfxhost.h"
#include "autocad/main/pluginstate.h"
#include "platform/ui/msgbox.h"
#include "platform/win/casefold.h"
#include "qvslib/src/base/xmldocument.h"
#include "qvslib/src/ftm/filedictionary.h"
#include "platform/win/pathresolve.h"

namespace {

struct Button {
  const wchar_t* name;
  const wchar_t* macro;
  const wchar_t* bitmap;
};

constexpr Button kAdminButtons[] = {
    {L"Connect to Database", L"_qvsDBConnect", L"Login_16x15.bmp"},
    {L"Manage Users", L"_qvsDBUsers", L"Users_16x15.bmp"},
    {L"Manage Feature Tables", L"_qvsFTETableEdit", L"FTE_16x15.bmp"},
    {L"Add Marker", L"_watermark add", L"marker_add_16x15.bmp"},
    {L"Remove Marker", L"_watermark del", L"marker_del_16x15.bmp"},
    {L"Remove Watermark", L"_watermark rem", L"wm_del_16x15.bmp"},
    {kBatchConformButton, kBatchConformMacro, L"BatchConform_16x15.bmp"},
};

constexpr Button kUserButtons[] = {
    {L"Normwright Draft", L"_qvsDraft", L"Draft_16x15.bmp"},
    {L"Normwright Quick Check", L"_qvsQuickCheck", L"QuickCheck_16x15.bmp"},
    {L"Normwright Check/Fix", L"_qvsConform", L"Conform_16x15.bmp"},
    {L"Add Watermark", L"_watermark crea", L"wm_add_16x15.bmp"},
    {L"View Watermark", L"_watermark view", L"wm_read_16x15.bmp"},
    {L"Normwright Reports", L"qvssimplereportedit", L"Report_16x15.bmp"},
};

struct MenuItem {
  const wchar_t* label;  // empty: a separator
  const wchar_t* macro;
};

constexpr MenuItem kMenuItems[] = {
    {L"Log &In", L"_qvsDBConnect"},
    {L"Log &Out", L"_qvsDBDisconnect"},
    {L"", L""},
    {L"Normwright &Brand", L"qvsbrand"},
    {L"Normwright &Draft", L"_qvsDraft"},
    {L"Normwright &Quick Check", L"_qvsQuickCheck"},
    {L"Normwright &Check/Fix", L"_qvsConform"},
    {L"Normwright Batch &Reports", L"qvssimplereportedit"},
    {L"Batch Conform", kBatchConformMacro},
    {L"", L""},
    {L"Normwright &User Toolbar", L"qvsshowadmintoolbar"},
    {L"Normwright &Admin Toolbar", L"qvsshowwatermarktoolbar"},
    {L"", L""},
    {L"Normwright &Help", L"_qvsHelp"},
    {L"Abou&t Normwright", L"_qvsAbout"},
};

std::wstring Trimmed(const std::wstring& text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return {};
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

// The macro as a button or item carries it: trimmed, one space (Enter) behind.
std::wstring FinalMacro(const std::wstring& macro) { return Trimmed(macro) + L" "; }

std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (auto at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

IAcadToolbar* FindToolbar(IAcadToolbars* toolbars, const std::wstring& name) {
  long count = 0;
  if (toolbars == nullptr || toolbars->get_Count(&count) != S_OK) return nullptr;
  for (long i = 0; i < count; ++i) {
    IAcadToolbar* toolbar = nullptr;
    std::wstring text;
    if (toolbars->Item(i, &toolbar) == S_OK && toolbar->get_Name(&text) == S_OK && nw::equalsNoCase(text, name))
      return toolbar;
  }
  return nullptr;
}

IAcadToolbarItem* FindButton(IAcadToolbar* toolbar, const std::wstring& name) {
  long count = 0;
  if (toolbar->get_Count(&count) != S_OK) return nullptr;
  for (long i = 0; i < count; ++i) {
    IAcadToolbarItem* item = nullptr;
    std::wstring text;
    if (toolbar->Item(i, &item) == S_OK && item->get_Name(&text) == S_OK && nw::equalsNoCase(text, name)) return item;
  }
  return nullptr;
}

IAcadPopupMenu* FindPopup(IAcadMenuGroup* group, const std::wstring& name) {
  IAcadPopupMenus* menus = nullptr;
  long count = 0;
  if (group->get_Menus(&menus) != S_OK || menus->get_Count(&count) != S_OK) return nullptr;
  for (long i = 0; i < count; ++i) {
    IAcadPopupMenu* menu = nullptr;
    std::wstring text;
    if (menus->Item(i, &menu) == S_OK && menu->get_Name(&text) == S_OK && nw::equalsNoCase(text, name)) return menu;
  }
  return nullptr;
}

bool HasLabel(IAcadPopupMenu* menu, const std::wstring& label) {
  long count = 0;
  if (menu->get_Count(&count) != S_OK) return false;
  for (long i = 0; i < count; ++i) {
    IAcadPopupMenuItem* item = nullptr;
    std::wstring text;
    if (menu->Item(i, &item) == S_OK && !item->nwIsSeparator() && item->get_Label(&text) == S_OK &&
        nw::equalsNoCase(text, label))
      return true;
  }
  return false;
}

IAcadToolbar* BaseToolbar(const std::wstring& name) {
  IAcadMenuGroup* group = nullptr;
  IAcadMenuBar* bar = nullptr;
  IAcadToolbars* toolbars = nullptr;
  if (!AcadGfxGetBaseMenuGroup(group, bar) || group->get_Toolbars(&toolbars) != S_OK) return nullptr;
  return FindToolbar(toolbars, name);
}

IAcadMenuGroup* GroupNamed(const std::wstring& name) {
  IAcadApplication* application = nullptr;
  IAcadMenuGroups* groups = nullptr;
  long count = 0;
  if (!AcadGfxGetApplicationDispatch(application) || application->get_MenuGroups(&groups) != S_OK ||
      groups->get_Count(&count) != S_OK)
    return nullptr;
  for (long i = 0; i < count; ++i) {
    IAcadMenuGroup* group = nullptr;
    std::wstring text;
    if (groups->Item(i, &group) == S_OK && group->get_Name(&text) == S_OK && nw::equalsNoCase(text, name)) return group;
  }
  return nullptr;
}

// The state file's folder: the dictionary cache folder of the logged-in user and data source.
std::wstring StateFile(const std::wstring& toolbar) {
  const auto& state = nw::plugin::Plugin();
  FileDictionary cache;  // a folder of its own: the connected data source's cache stays as it is
  if (!cache.OpenCacheFolder(CString(state.settings.fileDictionaryLocation.c_str()),
                             CString(state.connection.userName.c_str()),
                             CString(state.connection.dataSourceName.c_str())))
    return {};
  return nw::wideFromPath(nw::pathFromWide(cache.GetFolder().GetString()) / nw::pathFromWide(toolbar + L".xml"));
}

}  // namespace

std::wstring ThemedBitmapName(const std::wstring& baseName, bool darkTheme) {
  std::wstring name = Replaced(baseName, L".bmp", L"_2017.bmp");
  return darkTheme ? Replaced(name, L".bmp", L"ds.bmp") : name;
}

bool AcadGfxGetApplicationDispatch(IAcadApplication*& application) {
  application = acedGetAcadApplication();
  return application != nullptr;
}

bool AcadGfxGetBaseMenuGroup(IAcadMenuGroup*& group, IAcadMenuBar*& menuBar) {
  group = nullptr;
  menuBar = nullptr;
  IAcadApplication* application = nullptr;
  IAcadMenuGroups* groups = nullptr;
  long count = 0;
  if (!AcadGfxGetApplicationDispatch(application) || application->get_MenuGroups(&groups) != S_OK ||
      groups->get_Count(&count) != S_OK)
    return false;
  for (long i = 0; i < count && group == nullptr; ++i) {
    IAcadMenuGroup* candidate = nullptr;
    long type = -1;
    if (groups->Item(i, &candidate) == S_OK && candidate->get_Type(&type) == S_OK && type == acBaseMenuGroup)
      group = candidate;
  }
  application->get_MenuBar(&menuBar);
  return group != nullptr;
}

bool AcadGfxAddToolbarButton(const std::wstring& toolbarName, const std::wstring& button, const std::wstring& help,
                             const std::wstring& macro, const std::wstring& bitmap) {
  IAcadMenuGroup* group = nullptr;
  IAcadMenuBar* bar = nullptr;
  IAcadToolbars* toolbars = nullptr;
  if (!AcadGfxGetBaseMenuGroup(group, bar) || group->get_Toolbars(&toolbars) != S_OK) return false;
  IAcadToolbar* toolbar = FindToolbar(toolbars, toolbarName);
  if (toolbar == nullptr && toolbars->Add(toolbarName, &toolbar) != S_OK) return false;
  if (FindButton(toolbar, button) != nullptr) return true;
  long count = 0;
  IAcadToolbarItem* item = nullptr;
  return toolbar->get_Count(&count) == S_OK &&
         toolbar->AddToolbarButton(count, button, help, FinalMacro(macro), false, &item) == S_OK &&
         item->SetBitmaps(bitmap, bitmap) == S_OK;
}

bool AcadGfxAddPopupMenuItem(const std::wstring& popup, const std::wstring& label, const std::wstring& macro,
                             bool keepSameLabels) {
  IAcadMenuGroup* group = nullptr;
  IAcadMenuBar* bar = nullptr;
  IAcadPopupMenus* menus = nullptr;
  long menuCount = 0;
  if (!AcadGfxGetBaseMenuGroup(group, bar) || group->get_Menus(&menus) != S_OK || menus->get_Count(&menuCount) != S_OK)
    return false;
  IAcadPopupMenu* menu = FindPopup(group, popup);
  const bool added = menu == nullptr;
  if (added) {
    if (menus->Add(popup, &menu) != S_OK) return false;
  } else {
    bool shown = false;
    if (menu->get_OnMenuBar(&shown) != S_OK) return false;
    if (!shown && menu->InsertInMenuBar(menuCount) != S_OK) return false;
  }
  long count = 0;
  if (menu->get_Count(&count) != S_OK) return false;
  if (label.empty()) {
    if (menu->AddSeparator(count, nullptr) != S_OK) return false;
  } else if ((keepSameLabels || !HasLabel(menu, label)) && menu->AddMenuItem(count, label, FinalMacro(macro), nullptr) != S_OK) {
    return false;
  }
  long barCount = 0;
  if (added && (bar == nullptr || bar->get_Count(&barCount) != S_OK || menu->InsertInMenuBar(barCount) != S_OK))
    return false;
  return true;
}

bool AcadGfxPopupMenuExists(const std::wstring& popup) {
  IAcadMenuGroup* group = nullptr;
  IAcadMenuBar* bar = nullptr;
  return AcadGfxGetBaseMenuGroup(group, bar) && FindPopup(group, popup) != nullptr;
}

bool AcadGfxInsertPopupMenuInMenuBar(const std::wstring& popup) {
  IAcadMenuGroup* group = nullptr;
  IAcadMenuBar* bar = nullptr;
  IAcadPopupMenus* menus = nullptr;
  if (!AcadGfxGetBaseMenuGroup(group, bar) || group->get_Menus(&menus) != S_OK) return false;
  IAcadPopupMenu* menu = FindPopup(group, popup);
  if (menu == nullptr) return false;
  bool shown = false;
  long count = 0;
  if (menu->get_OnMenuBar(&shown) == S_OK && !shown && menus->get_Count(&count) == S_OK) menu->InsertInMenuBar(count);
  return true;
}

bool AcadGfxRemovePopupMenuFromMenuBar(const std::wstring& popup) {
  IAcadMenuGroup* group = nullptr;
  IAcadMenuBar* bar = nullptr;
  if (!AcadGfxGetBaseMenuGroup(group, bar)) return false;
  IAcadPopupMenu* menu = FindPopup(group, popup);
  if (menu == nullptr) return true;
  bool shown = false;
  if (menu->get_OnMenuBar(&shown) != S_OK) return false;
  return !shown || menu->RemoveFromMenuBar() == S_OK;
}

bool AcadGfxShowToolbar(const std::wstring& toolbarName, bool visible) {
  IAcadMenuGroup* group = nullptr;
  IAcadMenuBar* bar = nullptr;
  IAcadToolbars* toolbars = nullptr;
  if (!AcadGfxGetBaseMenuGroup(group, bar) || group->get_Toolbars(&toolbars) != S_OK) return false;
  IAcadToolbar* toolbar = FindToolbar(toolbars, toolbarName);
  return toolbar == nullptr || toolbar->put_Visible(visible) == S_OK;
}

int AcadGfxCreateMenusAndToolbars() {
  try {
    const bool dark = std::wstring(AcadGfxGetSysVarText(nullptr, L"COLORTHEME").GetString()) == L"0";
    for (const Button& button : kAdminButtons)
      AcadGfxAddToolbarButton(kAdminToolbar, button.name, L"", button.macro, ThemedBitmapName(button.bitmap, dark));
    RestoreToolbarState(kAdminToolbar);
    for (const Button& button : kUserButtons)
      AcadGfxAddToolbarButton(kUserToolbar, button.name, L"", button.macro, ThemedBitmapName(button.bitmap, dark));
    RestoreToolbarState(kUserToolbar);
    if (AcadGfxPopupMenuExists(kPluginPopup))
      AcadGfxInsertPopupMenuInMenuBar(kPluginPopup);
    else
      for (const MenuItem& item : kMenuItems) AcadGfxAddPopupMenuItem(kPluginPopup, item.label, item.macro);
    return 1;
  } catch (...) {
    MessageBoxW(nullptr, L"Error creating menus and toolbars", L"Normwright", MB_OK | MB_ICONERROR);
    return 0;
  }
}

bool SaveToolbarState(const std::wstring& toolbarName) {
  IAcadToolbar* toolbar = BaseToolbar(toolbarName);
  if (toolbar == nullptr) return false;
  long dock = 0, left = 0, top = 0;
  bool visible = false;
  if (toolbar->get_DockStatus(&dock) != S_OK || toolbar->get_left(&left) != S_OK || toolbar->get_top(&top) != S_OK ||
      toolbar->get_Visible(&visible) != S_OK)
    return false;
  const std::wstring path = StateFile(toolbarName);
  if (path.empty()) return false;
  XmlDocument document;
  XmlElement* root = document.GetRootElement();
  root->AddElement("toolbarstate")->AddContent(std::to_string(dock), 0);
  root->AddElement("left")->AddContent(std::to_string(left), 0);
  root->AddElement("top")->AddContent(std::to_string(top), 0);
  root->AddElement("visible")->AddContent(visible ? "true" : "false", 0);
  return document.Save(path, true, XmlDocument::kUtf8File) == 1;
}

bool RestoreToolbarState(const std::wstring& toolbarName) {
  IAcadToolbar* toolbar = BaseToolbar(toolbarName);
  if (toolbar == nullptr) return false;
  const std::wstring path = StateFile(toolbarName);
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(nw::pathFromWide(path), ec)) return false;
  XmlDocument document(path);
  if (document.GetError() != XmlDocument::kLoaded) return false;
  XmlElement* root = document.GetRootElement();
  bool result = true;
  const auto text = [&](const char* name, std::string& value) {
    XmlElement* element = root->FindElement(name);
    if (element == nullptr) return false;
    if (element->GetContentCount() == 0 || element->GetContents()[0] == nullptr) {
      result = false;
      return false;
    }
    value = element->GetContents()[0]->GetValue(false);
    return true;
  };
  const auto number = [](const std::string& value, long& out) {
    try {
      std::size_t used = 0;
      out = std::stol(value, &used);
      return used == value.size();
    } catch (...) {
      return false;
    }
  };
  std::string value;
  long parsed = 0;
  if (text("toolbarstate", value) && number(value, parsed)) toolbar->Dock(parsed);
  if (text("left", value) && number(value, parsed)) toolbar->put_left(parsed);
  if (text("top", value) && number(value, parsed)) toolbar->put_top(parsed);
  if (text("visible", value)) toolbar->put_Visible(nw::equalsNoCase(std::wstring(value.begin(), value.end()), L"true"));
  return result;
}

bool AcadGfxAddToolbarButtonInMenuGroup(const std::wstring& groupName, const std::wstring& toolbarName,
                                        const std::wstring& button, const std::wstring& help,
                                        const std::wstring& macro, const std::wstring& bitmap) {
  IAcadMenuGroup* group = GroupNamed(groupName);
  IAcadToolbars* toolbars = nullptr;
  if (group == nullptr || group->get_Toolbars(&toolbars) != S_OK) return false;
  IAcadToolbar* toolbar = FindToolbar(toolbars, toolbarName);
  if (toolbar == nullptr) return false;
  if (FindButton(toolbar, button) != nullptr) return true;
  long count = 0;
  IAcadToolbarItem* item = nullptr;
  return toolbar->get_Count(&count) == S_OK &&
         toolbar->AddToolbarButton(count, button, help, macro, false, &item) == S_OK &&
         item->SetBitmaps(bitmap, bitmap) == S_OK;
}

bool AcadGfxRemoveToolbarButtonFromMenuGroup(const std::wstring& groupName, const std::wstring& toolbarName,
                                             const std::wstring& button) {
  IAcadMenuGroup* group = GroupNamed(groupName);
  IAcadToolbars* toolbars = nullptr;
  if (group == nullptr || group->get_Toolbars(&toolbars) != S_OK) return false;
  IAcadToolbar* toolbar = FindToolbar(toolbars, toolbarName);
  if (toolbar == nullptr) return false;
  IAcadToolbarItem* item = FindButton(toolbar, button);
  return item != nullptr && item->Delete() == S_OK;
}

namespace nw::plugin {

void ShowToolbarsForLogin(bool conformPrivilege, int& previousConformPrivilege, bool silent) {
  const int now = conformPrivilege ? 1 : 0;
  const bool same = previousConformPrivilege == now;
  if (!same && silent) return;
  for (const wchar_t* toolbar : {kAdminToolbar, kUserToolbar}) {
    AcadGfxShowToolbar(toolbar, true);
    RestoreToolbarState(toolbar);
  }
  previousConformPrivilege = now;
  if (same) return;
  const bool dark = std::wstring(AcadGfxGetSysVarText(nullptr, L"COLORTHEME").GetString()) == L"0";
  if (conformPrivilege)
    AcadGfxAddToolbarButtonInMenuGroup(L"ACAD", kAdminToolbar, kBatchConformButton, L"",
                                       L"(command \"_qvsbatchconform\" \"\" ) ",
                                       ThemedBitmapName(L"BatchConform_16x15.bmp", dark));
  else
    AcadGfxRemoveToolbarButtonFromMenuGroup(L"ACAD", kAdminToolbar, kBatchConformButton);
}

void SaveAndHideToolbars() {
  for (const wchar_t* toolbar : {kAdminToolbar, kUserToolbar}) SaveToolbarState(toolbar);
  for (const wchar_t* toolbar : {kAdminToolbar, kUserToolbar}) AcadGfxShowToolbar(toolbar, false);
}

}  // namespace nw::plugin

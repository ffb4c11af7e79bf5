/*
 * Keeps a tree of menu groups, popup menus and toolbars in memory and answers automation calls on
 * it. Each collection owns its children through unique_ptr and hands out plain pointers, which the
 * caller borrows. The menu bar is the exception: it lists popup menus that belong to the groups,
 * so a menu has to leave the bar before it is destroyed. For this the bar's address is passed down
 * from the application through the groups to each popup menu as it is added. The active profile is
 * not stored here but read from a system variable and switched through the profile manager.
 */
#include "platform/com/acadapp.h"

#include <algorithm>

#include "platform/com/acprofile.h"
#include "platform/cad/acedads.h"

namespace {

// Indexes count from 0, and *result is written on success alone, so a caller's pointer keeps its
// old value after E_INVALIDARG.
template <class T>
HRESULT At(const std::vector<std::unique_ptr<T>>& items, long index, T** result) {
  if (result == nullptr || index < 0 || index >= static_cast<long>(items.size())) return E_INVALIDARG;
  *result = items[static_cast<size_t>(index)].get();
  return S_OK;
}

HRESULT Put(const std::wstring& value, std::wstring* out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = value;
  return S_OK;
}

// T is deduced from both arguments and they must agree exactly, which is why the getters cast
// size() to long before calling.
template <class T>
HRESULT Put(T value, T* out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = value;
  return S_OK;
}

// Turns an index into a valid insert position instead of refusing it: with 3 items, -1 becomes 0
// (the front) and 99 becomes 3 (the end).
long Clamp(long index, std::size_t size) { return std::clamp(index, 0L, static_cast<long>(size)); }

}  // namespace

HRESULT IAcadToolbarItem::get_Name(std::wstring* name) const { return Put(name_, name); }
HRESULT IAcadToolbarItem::get_Macro(std::wstring* macro) const { return Put(macro_, macro); }
HRESULT IAcadToolbarItem::SetBitmaps(const std::wstring& smallBitmap, const std::wstring& largeBitmap) {
  small_ = smallBitmap;
  large_ = largeBitmap;
  return S_OK;
}
HRESULT IAcadToolbarItem::GetBitmaps(std::wstring* smallBitmap, std::wstring* largeBitmap) const {
  // Both pointers are tested before either is written, so a failed call leaves neither output
  // changed.
  if (smallBitmap == nullptr || largeBitmap == nullptr) return E_INVALIDARG;
  *smallBitmap = small_;
  *largeBitmap = large_;
  return S_OK;
}
HRESULT IAcadToolbarItem::Delete() {
  // An item that AddToolbarButton did not place has no toolbar to leave.
  if (toolbar_ == nullptr) return E_FAIL;
  auto& items = toolbar_->items_;
  // The erase destroys this very object. The predicate uses `this` as an address only, and nothing
  // after this line may touch a member.
  std::erase_if(items, [this](const auto& item) { return item.get() == this; });
  return S_OK;
}

HRESULT IAcadToolbar::get_Name(std::wstring* name) const { return Put(name_, name); }
HRESULT IAcadToolbar::get_Count(long* count) const { return Put(static_cast<long>(items_.size()), count); }
HRESULT IAcadToolbar::Item(long index, IAcadToolbarItem** item) const { return At(items_, index, item); }
HRESULT IAcadToolbar::get_Visible(bool* visible) const { return Put(visible_, visible); }
HRESULT IAcadToolbar::put_Visible(bool visible) {
  visible_ = visible;
  return S_OK;
}
HRESULT IAcadToolbar::get_DockStatus(long* status) const { return Put(dock_, status); }
HRESULT IAcadToolbar::get_left(long* left) const { return Put(left_, left); }
HRESULT IAcadToolbar::put_left(long left) {
  left_ = left;
  return S_OK;
}
HRESULT IAcadToolbar::get_top(long* top) const { return Put(top_, top); }
HRESULT IAcadToolbar::put_top(long top) {
  top_ = top;
  return S_OK;
}
HRESULT IAcadToolbar::Dock(long side) {
  // Accepts 0 (top) to 4 (floating), so floating is set through this call as well; left_ and top_
  // stay as they were.
  if (side < acToolbarDockTop || side > acToolbarFloating) return E_INVALIDARG;
  dock_ = side;
  return S_OK;
}
HRESULT IAcadToolbar::AddToolbarButton(long index, const std::wstring& name, const std::wstring& help,
                                       const std::wstring& macro, bool flyout, IAcadToolbarItem** item) {
  // Flyout buttons are not supported and are refused like an empty name.
  if (name.empty() || flyout) return E_INVALIDARG;
  auto button = std::make_unique<IAcadToolbarItem>();
  button->toolbar_ = this;
  button->name_ = name;
  button->help_ = help;
  button->macro_ = macro;
  // Taken before the move below empties `button`. The object stays at this address when the vector
  // grows, as the vector moves only the owning pointers.
  IAcadToolbarItem* added = button.get();
  items_.insert(items_.begin() + Clamp(index, items_.size()), std::move(button));
  if (item != nullptr) *item = added;
  return S_OK;
}

HRESULT IAcadToolbars::get_Count(long* count) const { return Put(static_cast<long>(toolbars_.size()), count); }
HRESULT IAcadToolbars::Item(long index, IAcadToolbar** toolbar) const { return At(toolbars_, index, toolbar); }
HRESULT IAcadToolbars::Add(const std::wstring& name, IAcadToolbar** toolbar) {
  if (name.empty()) return E_INVALIDARG;
  auto added = std::make_unique<IAcadToolbar>();
  added->name_ = name;
  if (toolbar != nullptr) *toolbar = added.get();
  toolbars_.push_back(std::move(added));
  return S_OK;
}

HRESULT IAcadPopupMenuItem::get_Label(std::wstring* label) const { return Put(label_, label); }
HRESULT IAcadPopupMenuItem::get_Macro(std::wstring* macro) const { return Put(macro_, macro); }

HRESULT IAcadPopupMenu::get_Name(std::wstring* name) const { return Put(name_, name); }
HRESULT IAcadPopupMenu::get_Count(long* count) const { return Put(static_cast<long>(items_.size()), count); }
HRESULT IAcadPopupMenu::Item(long index, IAcadPopupMenuItem** item) const { return At(items_, index, item); }
// Whether a menu is shown is not stored in the menu: the bar's list is the one record, searched by
// address.
HRESULT IAcadPopupMenu::get_OnMenuBar(bool* onMenuBar) const {
  const auto& shown = menuBar_->menus_;
  return Put(std::find(shown.begin(), shown.end(), this) != shown.end(), onMenuBar);
}
// A menu stands on the bar at most once; a second insert gives E_FAIL and does not move it.
HRESULT IAcadPopupMenu::InsertInMenuBar(long index) {
  auto& shown = menuBar_->menus_;
  if (std::find(shown.begin(), shown.end(), this) != shown.end()) return E_FAIL;
  shown.insert(shown.begin() + Clamp(index, shown.size()), this);
  return S_OK;
}
// Takes the menu off the bar only. Its group still owns it, and it can be inserted again.
HRESULT IAcadPopupMenu::RemoveFromMenuBar() {
  auto& shown = menuBar_->menus_;
  const auto at = std::find(shown.begin(), shown.end(), this);
  if (at == shown.end()) return E_FAIL;
  shown.erase(at);
  return S_OK;
}
// The shared end of AddMenuItem and AddSeparator: takes over the item, places it at the clamped
// index and reports its address if `result` is not null.
HRESULT IAcadPopupMenu::insert(long index, std::unique_ptr<IAcadPopupMenuItem> item, IAcadPopupMenuItem** result) {
  IAcadPopupMenuItem* added = item.get();
  items_.insert(items_.begin() + Clamp(index, items_.size()), std::move(item));
  if (result != nullptr) *result = added;
  return S_OK;
}
HRESULT IAcadPopupMenu::AddMenuItem(long index, const std::wstring& label, const std::wstring& macro,
                                    IAcadPopupMenuItem** item) {
  if (label.empty()) return E_INVALIDARG;
  auto added = std::make_unique<IAcadPopupMenuItem>();
  added->label_ = label;
  added->macro_ = macro;
  return insert(index, std::move(added), item);
}
HRESULT IAcadPopupMenu::AddSeparator(long index, IAcadPopupMenuItem** item) {
  auto added = std::make_unique<IAcadPopupMenuItem>();
  // Label and macro stay empty. AddMenuItem refuses an empty label, but nwIsSeparator is what
  // tells the two kinds apart.
  added->separator_ = true;
  return insert(index, std::move(added), item);
}

HRESULT IAcadPopupMenus::get_Count(long* count) const { return Put(static_cast<long>(menus_.size()), count); }
HRESULT IAcadPopupMenus::Item(long index, IAcadPopupMenu** menu) const { return At(menus_, index, menu); }
HRESULT IAcadPopupMenus::Add(const std::wstring& name, IAcadPopupMenu** menu) {
  if (name.empty()) return E_INVALIDARG;
  auto added = std::make_unique<IAcadPopupMenu>();
  added->name_ = name;
  // Without the bar's address the new menu could not show, hide or look for itself, as those
  // methods use menuBar_ unchecked.
  added->menuBar_ = menuBar_;
  if (menu != nullptr) *menu = added.get();
  menus_.push_back(std::move(added));
  return S_OK;
}

HRESULT IAcadMenuGroup::get_Name(std::wstring* name) const { return Put(name_, name); }
HRESULT IAcadMenuGroup::get_Type(long* type) const { return Put(type_, type); }
// The collection is a member of the group, so the pointer given out ends with the group.
HRESULT IAcadMenuGroup::get_Menus(IAcadPopupMenus** menus) { return Put(&menus_, menus); }
HRESULT IAcadMenuGroup::get_Toolbars(IAcadToolbars** toolbars) { return Put(&toolbars_, toolbars); }
HRESULT IAcadMenuGroup::get_MenuFileName(std::wstring* fileName) const { return Put(menuFileName_, fileName); }

HRESULT IAcadMenuGroups::get_Count(long* count) const { return Put(static_cast<long>(groups_.size()), count); }
HRESULT IAcadMenuGroups::Item(long index, IAcadMenuGroup** group) const { return At(groups_, index, group); }
HRESULT IAcadMenuGroups::nwAdd(const std::wstring& name, AcMenuGroupType type, IAcadMenuGroup** group) {
  if (name.empty()) return E_INVALIDARG;
  auto added = std::make_unique<IAcadMenuGroup>();
  added->name_ = name;
  added->type_ = type;
  // Set before the group is handed out, so that a popup menu added to it gets the bar's address.
  added->menus_.menuBar_ = menuBar_;
  if (group != nullptr) *group = added.get();
  groups_.push_back(std::move(added));
  return S_OK;
}
HRESULT IAcadMenuGroups::nwRemove(IAcadMenuGroup* group) {
  // Compares addresses without dereferencing `group`, so null or a group already removed gives
  // E_INVALIDARG unless a present group has that address.
  const auto at = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group; });
  if (at == groups_.end()) return E_INVALIDARG;
  // Has to come before the erase, or the bar would keep pointers to destroyed menus. A menu that
  // is not shown returns E_FAIL here, which is of no concern.
  for (const auto& menu : group->menus_.menus_) menu->RemoveFromMenuBar();
  groups_.erase(at);
  return S_OK;
}

HRESULT IAcadMenuBar::get_Count(long* count) const { return Put(static_cast<long>(menus_.size()), count); }
HRESULT IAcadMenuBar::Item(long index, IAcadPopupMenu** menu) const {
  // Repeats the checks of At, which takes owning pointers while the bar holds plain ones.
  if (menu == nullptr || index < 0 || index >= static_cast<long>(menus_.size())) return E_INVALIDARG;
  *menu = menus_[static_cast<size_t>(index)];
  return S_OK;
}

IAcadApplication::IAcadApplication() { nwReset(); }

// Empties the bar first, as its entries point into the groups that the next assignment destroys.
// The bar is assigned in place and keeps its address; pointers to earlier groups, menus and
// toolbars are dead afterwards.
void IAcadApplication::nwReset() {
  menuBar_ = IAcadMenuBar();
  groups_ = std::make_unique<IAcadMenuGroups>();
  groups_->menuBar_ = &menuBar_;
  groups_->nwAdd(L"ACAD", acBaseMenuGroup, nullptr);
}

HRESULT IAcadApplication::get_MenuGroups(IAcadMenuGroups** groups) { return Put(groups_.get(), groups); }
HRESULT IAcadApplication::get_MenuBar(IAcadMenuBar** menuBar) { return Put(&menuBar_, menuBar); }

HRESULT IAcadApplication::get_ActiveProfile(std::wstring* name) const {
  if (name == nullptr) return E_INVALIDARG;
  resbuf value{};
  if (acedGetVar(L"CPROFILE", &value) != RTNORM || value.restype != RTSTR) return E_FAIL;
  *name = value.resval.rstring;
  // The string belongs to this call once acedGetVar has returned it, so it is released after the
  // copy.
  acutDelBuffer(value.resval.rstring);
  return S_OK;
}

HRESULT IAcadApplication::put_ActiveProfile(const std::wstring& name) {
  std::vector<AcString> names;
  acProfileManagerPtr()->ProfileListNames(names);
  // An unlisted name gives E_INVALIDARG before any switch is tried; E_FAIL means that the switch
  // itself was refused.
  if (std::find(names.begin(), names.end(), AcString(name)) == names.end()) return E_INVALIDARG;
  return acProfileManagerPtr()->nwSetCurrentProfile(name) ? S_OK : E_FAIL;
}

IAcadApplication* acedGetAcadApplication() {
  // Built on the first call, base group included, and the same object from then on.
  static IAcadApplication application;
  return &application;
}

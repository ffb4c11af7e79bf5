// The CAD application's automation objects, as the host holds them: menu groups with their
// popup menus and toolbars, the menu bar, and the preferences' profiles (acprofile.h).
//
// The objects mirror the members of the host's type library that system code calls; each call
// returns an HRESULT (S_OK, or E_INVALIDARG for an index out of range or an empty name) and
// writes its result through a pointer it was given. Names and labels are kept as given; finding
// by name is the caller's walk. Objects stay owned by the application and live while it does.
// The application starts with one menu group, "ACAD", of type acBaseMenuGroup. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win/wintypes.h"

enum AcMenuGroupType { acBaseMenuGroup = 0, acPartialMenuGroup = 1 };
enum AcToolbarDockStatus { acToolbarDockTop = 0, acToolbarDockBottom = 1, acToolbarDockLeft = 2, acToolbarDockRight = 3,
                           acToolbarFloating = 4 };

class IAcadDocument;
class IAcadDocuments;
class IAcadToolbar;
class IAcadPopupMenu;
class IAcadMenuBar;

class IAcadToolbarItem {
 public:
  HRESULT get_Name(std::wstring* name) const;
  HRESULT get_Macro(std::wstring* macro) const;
  HRESULT SetBitmaps(const std::wstring& smallBitmap, const std::wstring& largeBitmap);
  HRESULT GetBitmaps(std::wstring* smallBitmap, std::wstring* largeBitmap) const;
  // Removes the item from its toolbar; the object is gone afterwards.
  HRESULT Delete();

 private:
  friend class IAcadToolbar;
  IAcadToolbar* toolbar_ = nullptr;
  std::wstring name_, help_, macro_, small_, large_;
};

class IAcadToolbar {
 public:
  HRESULT get_Name(std::wstring* name) const;
  HRESULT get_Count(long* count) const;
  HRESULT Item(long index, IAcadToolbarItem** item) const;
  HRESULT get_Visible(bool* visible) const;
  HRESULT put_Visible(bool visible);
  HRESULT get_DockStatus(long* status) const;
  HRESULT get_left(long* left) const;
  HRESULT put_left(long left);
  HRESULT get_top(long* top) const;
  HRESULT put_top(long top);
  HRESULT Dock(long side);
  HRESULT AddToolbarButton(long index, const std::wstring& name, const std::wstring& help, const std::wstring& macro,
                           bool flyout, IAcadToolbarItem** item);

 private:
  friend class IAcadToolbars;
  friend class IAcadToolbarItem;
  std::wstring name_;
  std::vector<std::unique_ptr<IAcadToolbarItem>> items_;
  bool visible_ = true;
  long dock_ = acToolbarFloating, left_ = 0, top_ = 0;
};

class IAcadToolbars {
 public:
  HRESULT get_Count(long* count) const;
  HRESULT Item(long index, IAcadToolbar** toolbar) const;
  HRESULT Add(const std::wstring& name, IAcadToolbar** toolbar);

 private:
  std::vector<std::unique_ptr<IAcadToolbar>> toolbars_;
};

class IAcadPopupMenuItem {
 public:
  HRESULT get_Label(std::wstring* label) const;
  HRESULT get_Macro(std::wstring* macro) const;
  bool nwIsSeparator() const { return separator_; }

 private:
  friend class IAcadPopupMenu;
  std::wstring label_, macro_;
  bool separator_ = false;
};

class IAcadPopupMenu {
 public:
  HRESULT get_Name(std::wstring* name) const;
  HRESULT get_Count(long* count) const;
  HRESULT Item(long index, IAcadPopupMenuItem** item) const;
  HRESULT get_OnMenuBar(bool* onMenuBar) const;
  HRESULT InsertInMenuBar(long index);
  HRESULT RemoveFromMenuBar();
  HRESULT AddMenuItem(long index, const std::wstring& label, const std::wstring& macro, IAcadPopupMenuItem** item);
  HRESULT AddSeparator(long index, IAcadPopupMenuItem** item);

 private:
  friend class IAcadPopupMenus;
  HRESULT insert(long index, std::unique_ptr<IAcadPopupMenuItem> item, IAcadPopupMenuItem** result);
  std::wstring name_;
  IAcadMenuBar* menuBar_ = nullptr;
  std::vector<std::unique_ptr<IAcadPopupMenuItem>> items_;
};

class IAcadPopupMenus {
 public:
  HRESULT get_Count(long* count) const;
  HRESULT Item(long index, IAcadPopupMenu** menu) const;
  HRESULT Add(const std::wstring& name, IAcadPopupMenu** menu);

 private:
  friend class IAcadMenuGroups;
  IAcadMenuBar* menuBar_ = nullptr;
  std::vector<std::unique_ptr<IAcadPopupMenu>> menus_;
};

class IAcadMenuGroup {
 public:
  HRESULT get_Name(std::wstring* name) const;
  HRESULT get_Type(long* type) const;
  HRESULT get_Menus(IAcadPopupMenus** menus);
  HRESULT get_Toolbars(IAcadToolbars** toolbars);
  // The menu file the group was loaded from ("" for the base group).
  HRESULT get_MenuFileName(std::wstring* fileName) const;
  void nwSetMenuFileName(const std::wstring& fileName) { menuFileName_ = fileName; }

 private:
  friend class IAcadMenuGroups;
  std::wstring name_, menuFileName_;
  long type_ = acPartialMenuGroup;
  IAcadPopupMenus menus_;
  IAcadToolbars toolbars_;
};

class IAcadMenuGroups {
 public:
  HRESULT get_Count(long* count) const;
  HRESULT Item(long index, IAcadMenuGroup** group) const;
  // Loads a partial menu group of that name (the stand-in of loading a menu file).
  HRESULT nwAdd(const std::wstring& name, AcMenuGroupType type, IAcadMenuGroup** group);
  // Unloads a group: its popups leave the menu bar and the object is gone afterwards.
  // E_INVALIDARG when the group is not one of these.
  HRESULT nwRemove(IAcadMenuGroup* group);

 private:
  friend class IAcadApplication;
  IAcadMenuBar* menuBar_ = nullptr;
  std::vector<std::unique_ptr<IAcadMenuGroup>> groups_;
};

// The popup menus shown on the menu bar, in order.
class IAcadMenuBar {
 public:
  HRESULT get_Count(long* count) const;
  HRESULT Item(long index, IAcadPopupMenu** menu) const;

 private:
  friend class IAcadPopupMenu;
  std::vector<IAcadPopupMenu*> menus_;
};

class IAcadApplication {
 public:
  IAcadApplication();
  HRESULT get_MenuGroups(IAcadMenuGroups** groups);
  HRESULT get_MenuBar(IAcadMenuBar** menuBar);
  // Preferences.Profiles.ActiveProfile: the current profile's name; setting it to a listed
  // profile makes that one current and tells the profile reactors (acprofile.h).
  HRESULT get_ActiveProfile(std::wstring* name) const;
  HRESULT put_ActiveProfile(const std::wstring& name);
  // The active document (E_FAIL when none is open) and the documents collection (see
  // acaddocument.h).
  HRESULT get_ActiveDocument(IAcadDocument** document);
  HRESULT get_Documents(IAcadDocuments** documents);
  // Zooms the active document's current view to its extents, or to the window of two points
  // (x, y, z each); E_FAIL when no document is active or the zoom fails.
  HRESULT ZoomExtents();
  HRESULT ZoomWindow(const double (&lowerLeft)[3], const double (&upperRight)[3]);
  // Back to the start state (tests).
  void nwReset();

 private:
  IAcadMenuBar menuBar_;
  std::unique_ptr<IAcadMenuGroups> groups_;
};

// The host's application object; null only when the host offers none.
IAcadApplication* acedGetAcadApplication();

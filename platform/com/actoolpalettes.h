// The host's tool palette window and tool catalogs, kept in the registry store (registry.h)
// as the host keeps its profiles (acprofile.h):
//   the current profile's key "Software\Normwright\Host\Profiles\<CPROFILE>\ToolPalettes":
//     "Palettes" (REG_MULTI_SZ) the palettes of the window, in order; "ActivePalette" and
//     "ActiveGroup" (REG_SZ); its subkey "Groups\<group>" holds that group's "Palettes";
//   "Software\Normwright\Host\ToolCatalogs\<catalog>": "Items" (REG_MULTI_SZ) the names of the
//     catalog's child items.
// Each call reads the store anew, so another profile shows its own palettes. Names are compared
// without case. The objects returned live until the next call to the same window or manager.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CAcTcUiToolPalette {
 public:
  explicit CAcTcUiToolPalette(std::wstring name) : name_(std::move(name)) {}
  const wchar_t* GetName() const { return name_.c_str(); }

 private:
  std::wstring name_;
};

class CAcTcUiToolPaletteGroup {
 public:
  CAcTcUiToolPaletteGroup(std::wstring name, const std::vector<std::wstring>& palettes);
  const wchar_t* GetName() const { return name_.c_str(); }
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  // The palette at index; null outside 0 .. count - 1.
  CAcTcUiToolPalette* GetItem(int index) const;

 private:
  std::wstring name_;
  std::vector<std::unique_ptr<CAcTcUiToolPalette>> items_;
};

class CAcTcUiToolPaletteSet {
 public:
  // The active palette; null when none is active or it is no palette of the window.
  CAcTcUiToolPalette* GetActivePalette();
  // Makes the window's palette of that name active; FALSE (0) when the window has none.
  int SetActivePalette(const wchar_t* name, int flags);
  // Makes the palette group of that name active; FALSE (0) when there is no such group.
  int SetActivePaletteGroup(const wchar_t* name);
  // The active palette group; with create, a group "Palettes" holding every palette of the
  // window is made active when none is. Null without one.
  CAcTcUiToolPaletteGroup* GetToolPaletteGroup(bool create = true);
  // The host's set-up (and tests): adds a palette to the window, a group of palettes.
  bool nwAddPalette(const std::wstring& name);
  bool nwAddGroup(const std::wstring& name, const std::vector<std::wstring>& palettes);

 private:
  std::unique_ptr<CAcTcUiToolPalette> active_;
  std::unique_ptr<CAcTcUiToolPaletteGroup> group_;
};

CAcTcUiToolPaletteSet* AcTcUiGetToolPaletteWindow();

class AcTcCatalogItem {
 public:
  AcTcCatalogItem(std::wstring name, const std::vector<std::wstring>& children);
  // Copies the name into buffer (size characters with the terminator); FALSE when it does not fit.
  int GetName(wchar_t* buffer, int size) const;
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  AcTcCatalogItem* GetChild(int index) const;

 private:
  std::wstring name_;
  std::vector<std::unique_ptr<AcTcCatalogItem>> children_;
};

class AcTcManager {
 public:
  // Reads the catalogs from the store; the count afterwards.
  int GetCatalogCount();
  AcTcCatalogItem* GetCatalog(int index) const;
  // The host's set-up (and tests): a catalog with child items.
  bool nwAddCatalog(const std::wstring& name, const std::vector<std::wstring>& items);

 private:
  std::vector<std::unique_ptr<AcTcCatalogItem>> catalogs_;
};

// Starts the tool catalog services: the manager reads the catalogs (none when the store has
// none). Always TRUE (1).
int AcTcInitialize();
AcTcManager* AcTcGetManager();

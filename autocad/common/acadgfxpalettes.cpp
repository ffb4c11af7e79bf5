#include "autocad/common/acadgfxpalettes.h"

#include "platform/com/acprofile.h"
#include "platform/com/actoolpalettes.h"

std::vector<CString> AcadGfxGetProfileNames() {
  std::vector<CString> names;
  try {
    std::vector<AcString> profiles;
    acProfileManagerPtr()->ProfileListNames(profiles);
    for (const AcString& profile : profiles) names.emplace_back(profile.kwszPtr());
  } catch (...) {
    names.clear();
  }
  return names;
}

bool AcadGfxSetCurrentProfile(CString profileName) {
  try {
    // The host refuses a profile it does not have rather than making one, and keeps the
    // profile's own spelling.
    for (const CString& name : AcadGfxGetProfileNames())
      if (name.CompareNoCase(profileName) == 0) return acProfileManagerPtr()->nwSetCurrentProfile(name.GetString());
    return false;
  } catch (...) {
    return false;
  }
}

CString AcadGfxGetActiveToolPaletteName() {
  try {
    CAcTcUiToolPaletteSet* window = AcTcUiGetToolPaletteWindow();
    CAcTcUiToolPalette* palette = window ? window->GetActivePalette() : nullptr;
    return palette ? CString(palette->GetName()) : CString();
  } catch (...) {
    return CString();
  }
}

bool AcadGfxSetActiveToolPalette(CString paletteName) {
  try {
    CAcTcUiToolPaletteSet* window = AcTcUiGetToolPaletteWindow();
    return window && window->SetActivePalette(paletteName.GetString(), 0) != 0;
  } catch (...) {
    return false;
  }
}

bool AcadGfxSetActiveToolPaletteGroup(CString groupName) {
  try {
    CAcTcUiToolPaletteSet* window = AcTcUiGetToolPaletteWindow();
    return window && window->SetActivePaletteGroup(groupName.GetString()) != 0;
  } catch (...) {
    return false;
  }
}

std::vector<CString> AcadGfxGetToolPaletteNames() {
  std::vector<CString> names;
  try {
    CAcTcUiToolPaletteSet* window = AcTcUiGetToolPaletteWindow();
    CAcTcUiToolPaletteGroup* group = window ? window->GetToolPaletteGroup(false) : nullptr;
    for (int i = 0; group && i < group->GetItemCount(); ++i)
      if (CAcTcUiToolPalette* palette = group->GetItem(i)) names.emplace_back(palette->GetName());
  } catch (...) {
  }
  return names;
}

std::vector<CString> AcadGfxGetToolPaletteCatalogNames() {
  std::vector<CString> names;
  try {
    AcTcInitialize();
    AcTcManager* manager = AcTcGetManager();
    const int catalogs = manager->GetCatalogCount();
    for (int c = 0; c < catalogs; ++c) {
      AcTcCatalogItem* catalog = manager->GetCatalog(c);
      for (int i = 0; catalog && i < catalog->GetChildCount(); ++i) {
        wchar_t name[256] = {};
        if (AcTcCatalogItem* child = catalog->GetChild(i); child && child->GetName(name, 256)) names.emplace_back(name);
      }
    }
  } catch (...) {
  }
  return names;
}

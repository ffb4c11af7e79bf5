// The host layer: the host's profiles, tool palettes and tool catalogs. Conventions as in
// acadgfxdocs.h: every function catches the host's exceptions and gives its neutral result.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

// The host's profile names (the current one among them); empty when they cannot be read.
std::vector<CString> AcadGfxGetProfileNames();
// Makes the profile current; false for a name that is no profile of the host, or when refused.
bool AcadGfxSetCurrentProfile(CString profileName);

// The active palette of the host's tool palette window; empty when none is active.
CString AcadGfxGetActiveToolPaletteName();
// Makes the named palette (or palette group) active; false when the window has none of that name.
bool AcadGfxSetActiveToolPalette(CString paletteName);
bool AcadGfxSetActiveToolPaletteGroup(CString groupName);
// The names of the active palette group's palettes (no group is made); empty without one.
std::vector<CString> AcadGfxGetToolPaletteNames();
// The names of the child items of every tool catalog, after the catalog services are started;
// a name that does not fit 256 characters with its terminator is left out.
std::vector<CString> AcadGfxGetToolPaletteCatalogNames();

// The logged-in user's certification blocks: the block library drawing that holds them and the
// names of the watermark and marker blocks, as certification and the marker commands use them.
// A library is named in a user's record as a path or a name; ResolveCertificationLibrary finds
// its drawing the way the User Manager's block lists do (".dwg" added to a text without it, a
// DXF file's name taken as it stands, then the block-library search), so the blocks a user was
// given there are the blocks certification imports.
#pragma once

#include <optional>
#include <string>

#include "platform/mfc/afx.h"

// The full path of a user's block library drawing; nothing when it is not found.
std::optional<CString> ResolveCertificationLibrary(const std::wstring& library);

// The logged-in user's block library (its full path, empty when it is not found) and the
// watermark and marker block names as stored.
void GetUserCertificationBlocks(CString& libraryPath, CString& watermarkBlock, CString& markerBlock);

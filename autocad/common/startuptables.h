// Name tables the plug-in builds at load: the element-type names of the feature model and the
// arrowhead block names by which symbology stores an arrowhead (its index in the table).
//
// The arrowhead order here is the symbology's own and differs from the host's dimension
// arrowhead list; an index is only ever looked up in this table.
#pragma once

#include <array>

#include "platform/mfc/afx.h"

inline constexpr std::array<const wchar_t*, 11> kElementTypeNames = {
    L"Block", L"Linear", L"Text", L"Dimension", L"Leader", L"Hatch",
    L"Solid", L"All",    L"Command", L"Separator", L"Folder"};

inline constexpr std::array<const wchar_t*, 20> kArrowheadBlockNames = {
    L"",          L"_DOT",         L"_DOTSMALL",    L"_DOTBLANK",     L"_ORIGIN",
    L"_ORIGIN2",  L"_OPEN",        L"_OPEN90",      L"_OPEN30",       L"_CLOSED",
    L"_SMALL",    L"_NONE",        L"_OBLIQUE",     L"_BOXFILLED",    L"_BOXBLANK",
    L"_CLOSEDBLANK", L"_DATUMFILLED", L"_DATUMBLANK", L"_INTEGRAL",   L"_ARCHTICK"};

// The block name of an index; empty outside 0 to 19 (and for 0, closed filled).
CString ArrowheadBlockName(int index);
// The first index whose name equals the text without case; 0 when none does.
int ArrowheadIndex(const CString& blockName);

/*
 * Looks up one constant table in both directions, block name to index and index to name, so an
 * entry's position is its identity.
 */
#include "autocad/symbology/arrowheads.h"

#include <array>

namespace {

struct Arrowhead {
  const wchar_t* blockName;
  const wchar_t* displayName;
};

// Symbology records keep these positions, so a new entry belongs at the end, with kArrowheadCount
// raised to match; a reorder would change the arrowhead of existing records.
constexpr std::array<Arrowhead, kArrowheadCount> kArrowheads{{
    {L"", L"closed filled"},
    {L"_DOT", L"dot"},
    {L"_DOTSMALL", L"dot small"},
    {L"_DOTBLANK", L"dot blank"},
    {L"_ORIGIN", L"origin indicator"},
    {L"_ORIGIN2", L"origin indicator 2"},
    {L"_OPEN", L"open"},
    {L"_OPEN90", L"right angle"},
    {L"_OPEN30", L"open 30"},
    {L"_CLOSED", L"closed"},
    {L"_SMALL", L"dot small blank"},
    {L"_NONE", L"none"},
    {L"_OBLIQUE", L"oblique"},
    {L"_BOXFILLED", L"box filled"},
    {L"_BOXBLANK", L"box"},
    {L"_CLOSEDBLANK", L"closed blank"},
    {L"_DATUMFILLED", L"datum triangle filled"},
    {L"_DATUMBLANK", L"datum triangle"},
    {L"_INTEGRAL", L"integral"},
    {L"_ARCHTICK", L"architectural tick"},
}};

}  // namespace

int ArrowBlockIndex(const CString& blockName) {
  // "_DotSmall" gives 2, while an unknown name gives 0, which a caller cannot tell from the
  // default arrow.
  for (int i = 0; i < kArrowheadCount; ++i)
    if (blockName.CompareNoCase(kArrowheads[i].blockName) == 0) return i;
  return 0;
}

CString ArrowBlockName(int index) {
  return index > 0 && index < kArrowheadCount ? CString(kArrowheads[index].blockName) : CString();
}

CString ArrowDisplayName(int index) {
  return index >= 0 && index < kArrowheadCount ? CString(kArrowheads[index].displayName) : CString();
}

// Name lists of the working drawing for the option tabs' combo boxes and pickers, the fixed
// colour and lineweight choices, and token splitting of separated texts.
//
// The drawing lists append to the given list (never emptied first), in the table's or
// dictionary's own order, erased records left out. A record that cannot be opened makes the
// result false but the walk goes on; nothing is shown. Main thread only.
//
// The value matching of range and factor lists lives in autocad/symbology/scalefactormatch.h,
// the multiline style look-ups in autocad/symbology/stylelookups.h.
#pragma once

#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afxcoll.h"

// A text list whose search ignores case, for lists that must not hold a name twice in two cases.
class CStringListNoCase : public CStringList {
 public:
  using CStringList::CStringList;
  // The first entry equal to `text` ignoring case, or null. The search always starts at the
  // head; the start position is taken only to match CStringList::Find.
  POSITION FindNoCase(const CString& text, POSITION startAfter = nullptr) const;
};

// Each: true when every record could be opened; false when one could not (the others are still
// listed) or when there is no working database or its table cannot be had.
bool ListLayerNames(CStringList& names);
// The linetypes of `database`, the working database when null.
bool ListLinetypeNames(CStringList& names, AcDbDatabase* database = nullptr);
bool ListTextStyleNames(CStringList& names);
// Each style reduced to its parent's name (DimStyleBaseName) and appended only when the list does
// not hold it already, ignoring case.
bool ListDimStyleNames(CStringListNoCase& names);
// Every style under its own name, children ("$n") included.
bool ListDimStyleFullNames(CStringList& names);
// False only when there is no working database or its multiline style dictionary cannot be opened.
bool ListMlineStyleNames(CStringList& names);
// The multileader styles of the database in dictionary order; empty when the dictionary cannot be
// opened.
std::vector<CString> ListMLeaderStyleNames(AcDbDatabase* database);

// "256" (by layer), "0" (by block), then "1" to "255": 257 entries.
void ListColorIndexes(CStringList& names);
// The 27 lineweight choices in the drawing's lineweight units (LWUNITS): hundredths of a
// millimetre, or inches with three decimals when LWUNITS is 0; "-1" by layer, "-2" by block and
// "-3" default first in both.
void ListLineWeights(CStringList& names);

// Appends each maximal run of characters not in `separators`, in order (no empty tokens); false
// (list unchanged) for an empty text.
bool SplitTokens(const CString& text, const CString& separators, CStringList& tokens);
bool SplitCommaList(const CString& text, CStringList& tokens);

// ConformCursor: where the Conform dialog's stepping stands in the result maps of an analysis,
// and the action codes of its steps. The cursor is a value: every entry of the dialog's step
// history is a copy of it, checksum words included.
//
// The cursor walks two ordered maps of filtered data sets, the xref map (one set per analysed
// xref drawing) and the layout map ("1.Model", "2.<layout>"); keys go in plain text order and
// groups in set order. Moves never enter a group without elements. A move that finds nothing in
// the xref map leaves the xrefs for the layout map; one that finds nothing there sets `atEnd`.
// The maps are the caller's and must outlive the calls. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/mfc/afx.h"

class ConformDataSet;
struct GroupElement;
struct SymbologyGroup;

// Step codes, as kept in the dialog's last action and in every history entry.
enum ConformAction : int {
  kConformNone = -1,
  kConformStart = 1,
  kConformChange = 2,
  kConformChangeAll = 3,
  kConformIgnore = 4,
  kConformIgnoreAll = 5,
  kConformDelete = 6,
  kConformDeleteAll = 7,
  kConformNext = 9,
  kConformSuggest = 10,
};

// Key to the filtered data set of one space or one xref drawing.
using ConformGroupMap = std::map<CString, std::unique_ptr<ConformDataSet>>;

// The information box Start shows when the first element lies in an xref.
inline constexpr const wchar_t* kFixingXrefsFirstText = L"Fixing in xref files first \u2026";

struct ConformCursor {
  bool inXrefs = false;
  CString key;
  int groupIndex = -1;
  int elementIndex = -1;
  std::vector<std::uint32_t> checksum;
  int action = kConformNone;
  bool writeFailed = false;  // the Change or Delete this step records could not be written
  bool atEnd = false;

  // Back to the state after an analysis: nowhere, no action, no checksum.
  void Reset() { *this = ConformCursor{}; }

  // The map the cursor walks now.
  const ConformGroupMap& CurrentMap(const ConformGroupMap& layouts, const ConformGroupMap& xrefs) const {
    return inXrefs ? xrefs : layouts;
  }
  // Null at the end, for a key not in the map or an index outside the set (or the group).
  SymbologyGroup* CurrentGroup(const ConformGroupMap& layouts, const ConformGroupMap& xrefs) const;
  GroupElement* CurrentElement(const ConformGroupMap& layouts, const ConformGroupMap& xrefs) const;
  // Elements from the current one to the group's last; 0 at the end or outside.
  int RemainingInGroup(const ConformGroupMap& layouts, const ConformGroupMap& xrefs) const;
  // A copy of the current group's symbology and target holding only the current element, or
  // (whole) the current and every later element; null without a current group.
  std::unique_ptr<SymbologyGroup> ExtractGroup(const ConformGroupMap& layouts, const ConformGroupMap& xrefs,
                                               bool whole) const;

  // Element 0 of the first group with elements (keys in map order); false and no change when
  // there is none.
  bool FirstGroup(const ConformGroupMap& map);
  // The next element of the current group, else NextGroup.
  bool NextElement(const ConformGroupMap& map);
  // The first group with elements after the current one, in this entry and then in the entries
  // of the following keys; false and no change when there is none.
  bool NextGroup(const ConformGroupMap& map);

  // Records the action and moves as the action says (Start: first group, xrefs first; Change,
  // Ignore, Delete: next element; the "All" actions and Suggest: next group; any other code
  // stays). False, with `atEnd` set, when the move found nothing.
  bool Step(int stepAction, const ConformGroupMap& layouts, const ConformGroupMap& xrefs);
  // Step; then, outside the xrefs, the checksum of the current element's entity in the working
  // drawing (kept as it was when the entity cannot be opened).
  bool StepAndRecord(int stepAction, const ConformGroupMap& layouts, const ConformGroupMap& xrefs);
};

// The key after the first one equal to `key` without case, in map order; empty when none.
CString NextMapKey(const ConformGroupMap& map, const CString& key);

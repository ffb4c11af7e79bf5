// The drawing compare's results: name lists per table kind (DcNameDiffSet), the four name
// sets of one table kind (DcTableComparison) with the text that lists them, and the element
// comparison of one layout present in both drawings (DcLayoutComparison). Names are matched
// and ordered by exact, case-sensitive comparison; layout names, as their maps do, without case. An exception in a walk reaches the caller
// (DcEngine's run then fails), so a comparison cut short never stands for a whole one. Main
// thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "autocad/common/messagedialogs.h"
#include "autocad/compare/dcdrawingdata.h"
#include "platform/mfc/afxstr.h"

struct DcNameDiffSet {
  std::vector<CString> layers;
  std::vector<CString> linetypes;
  std::vector<CString> textStyles;
  std::vector<CString> dimStyles;
  std::vector<CString> mleaderStyles;
  std::vector<CString> blocks;
  std::vector<CString> xrefs;
  std::vector<CString> layouts;

  // Each list emptied, then the names of `a`'s maps (ascending) that `b` lacks / also has.
  static void CollectOnlyInFirst(DcNameDiffSet& out, const DcDrawingData& a, const DcDrawingData& b);
  static void CollectInBoth(DcNameDiffSet& out, const DcDrawingData& a, const DcDrawingData& b);
  // Only the block lists, as a block rescan recomputes them.
  static void CollectBlocks(DcNameDiffSet& out, const DcDrawingData& a, const DcDrawingData& b, bool inBoth);
};

struct DcTableComparison {
  std::set<CString> onlyInOne;
  std::set<CString> onlyInTwo;
  std::set<CString> different;
  std::set<CString> identical;

  // onlyInOne, onlyInTwo and different; identical names do not count.
  int GetIssueCount() const;

  // Add to the sets (they are not emptied first). The linetype compare leaves its difference
  // message in drawing one's records.
  void CompareLayers(const std::map<CString, LayerRecord>& one, const std::map<CString, LayerRecord>& two);
  void CompareLinetypes(std::map<CString, LinetypeRecord>& one, const std::map<CString, LinetypeRecord>& two);
  void CompareTextStyles(const std::map<CString, AcadTextStyleInfo>& one, const std::map<CString, AcadTextStyleInfo>& two);
  void CompareDimStyles(const std::map<CString, DimStyleRecord>& one, const std::map<CString, DimStyleRecord>& two);
  void CompareMLeaderStyles(const std::map<CString, MLeaderStyleRecord>& one, const std::map<CString, MLeaderStyleRecord>& two);
  void CompareBlocks(const std::map<CString, DcBlockInfo>& one, const std::map<CString, DcBlockInfo>& two);
  void CompareXrefs(const std::map<CString, DcXrefInfo>& one, const std::map<CString, DcXrefInfo>& two);

  // The three headings ("Exists in file one but not in file two : ", "Exists in both files but
  // with different properties : ", "Exists in file two but not in file one : "), each followed
  // by a tab and a name per line and an empty line; one red bold run per heading line, counted
  // in rich-edit positions (a CR LF pair is one). Also stored in `text`.
  static CString BuildReportText(CString& text, const DcTableComparison& comparison,
                                 std::vector<std::unique_ptr<RichTextRun>>& runs);
};

struct DcLayoutComparison {
  std::vector<CString> onlyInOne;
  std::vector<CString> onlyInTwo;
  std::vector<std::pair<CString, CString>> different;
  std::vector<std::pair<CString, CString>> identical;

  // Matches by key, then by second key; pairs are formed walking drawing one only. Elements
  // sharing a key are all compared: equal data pairs first, then the others in walk order.
  static void Compare(DcLayoutComparison& out, const DcLayoutData& one, const DcLayoutData& two);
};

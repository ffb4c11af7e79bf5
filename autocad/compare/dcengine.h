// DcEngine: the drawing compare engine. It holds what was collected of two drawings and the
// results of comparing them: the names per table kind only in one drawing, only in the other
// or in both; per common layout (names matched without case) the element comparison; and the four name sets of the seven
// table kinds. One engine serves one run; it owns everything in it. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "autocad/compare/dccomparisons.h"
#include "autocad/compare/dcdrawingdata.h"
#include "autocad/reports/dchighlighter.h"
#include "platform/mfc/afxstr.h"

class CProgressDlg;

// One row of the merge list.
struct DcMergeItem {
  int number = 0;
  CString kind;  // "LAYER", "LAYOUT" or "DCENTDATA"
  CString name;
  bool inOne = false;
  bool inTwo = false;
  CString layout;
  CString handleOne;
  CString handleTwo;
  bool fixed = false;
};

class DcEngine final : public ComparedDrawingFiles {
 public:
  DcNameDiffSet onlyInOne;
  DcNameDiffSet onlyInTwo;
  DcNameDiffSet inBoth;
  DcLayoutMap<DcLayoutComparison> layoutComparisons;  // under drawing one's layout names
  DcTableComparison layers;
  DcTableComparison linetypes;
  DcTableComparison textStyles;
  DcTableComparison dimStyles;
  DcTableComparison mleaderStyles;
  DcTableComparison blocks;
  DcTableComparison xrefs;
  DcDrawingData drawingOne;
  DcDrawingData drawingTwo;
  CProgressDlg* progressWindow = nullptr;  // not owned

  // The configuration with the engine's progress window (ReadDcCompareConfiguration).
  void ReadConfig();

  // Reads the configuration, gathers both drawings and computes every result. False with the
  // last error (1, "Can not process file <path>.") when a drawing cannot be gathered (drawing
  // two is then not read), and on any exception; gathering warnings leave it true.
  bool Run(const CString& pathOne, const CString& pathTwo);
  // Gathers both drawings' blocks again with their checksums, whatever the settings say, and
  // recomputes the block and external-reference lists and comparisons; false (earlier results
  // kept) when a drawing does not open.
  bool RescanBlocks();

  CString FileOne() const override { return drawingOne.fileName; }
  CString FileTwo() const override { return drawingTwo.fileName; }
  // drawingOne or drawingTwo by file name without case; null for neither.
  DcDrawingData* GetDrawingData(const CString& fileName);
  bool IsBlockCrcComputed() const { return drawingOne.blockCrcComputed; }
  // The seven tables' issues, the layouts on one side only and every common layout's elements
  // only in one, only in two or different.
  int GetTotalIssueCount() const;
  // Empties `items` and lists the layers, layouts and elements to merge, "Model" (any case)
  // first among the layouts.
  void BuildMergeList(std::vector<DcMergeItem>& items) const;

 private:
  void AddProgressLine(const CString& text);
};

/*
 * Runs the whole compare and holds its results. Run reads the configuration, gathers both
 * drawings, and then derives the name lists, the element comparison of each common layout and the
 * table comparisons from them. RescanBlocks regathers blocks and external references and replaces
 * just their results. GetTotalIssueCount and BuildMergeList only read what those two left, so they
 * are meaningful after a successful run.
 */
#include "autocad/compare/dcengine.h"

#include <algorithm>

#include "autocad/branding/dclasterror.h"
#include "autocad/branding/dcscansettings.h"
#include "qvslib/src/base/progressdlg.h"

namespace {

// An unused "Defpoints" layer only one drawing has (programs add it when they save a drawing)
// holds no content of the drawing: it is no difference.
void DropUnusedLayers(std::set<CString>& onlyHere, std::vector<CString>& listed, const std::set<CString>& unused) {
  // The set feeds the issue count and merge rows, the list is the plain name list, so both are
  // trimmed to stay in step. A layer present in both drawings is in neither and is still compared.
  for (const CString& name : unused) onlyHere.erase(name);
  std::erase_if(listed, [&](const CString& name) { return unused.contains(name); });
}

}  // namespace

void DcEngine::AddProgressLine(const CString& text) {
  if (progressWindow != nullptr) progressWindow->AddLine(text, false);
}

void DcEngine::ReadConfig() { ReadDcCompareConfiguration(progressWindow); }

bool DcEngine::Run(const CString& pathOne, const CString& pathTwo) {
  try {
    // Must precede the gathering, which consults the scan settings and compare options for block
    // checksums and the list of system variables.
    ReadConfig();
    DcClearLastError();
    for (auto [path, drawing] : {std::pair{&pathOne, &drawingOne}, std::pair{&pathTwo, &drawingTwo}}) {
      AddProgressLine(L"Processing file " + *path + L" ...");
      if (!drawing->GatherDrawing(*path)) {
        DcSetLastError(1, L"Can not process file " + *path + L".");
        return false;
      }
    }
    AddProgressLine(L"Calculating difference ...");
    // The argument order decides whose names are listed: the first drawing given is the one that
    // has them, so the next call swaps the two.
    DcNameDiffSet::CollectOnlyInFirst(onlyInOne, drawingOne, drawingTwo);
    DcNameDiffSet::CollectOnlyInFirst(onlyInTwo, drawingTwo, drawingOne);
    DcNameDiffSet::CollectInBoth(inBoth, drawingOne, drawingTwo);
    // Both at() calls succeed because the names come from the layouts the two maps share. The maps
    // ignore case, so "Layout1" in one finds "LAYOUT1" in the other.
    for (const CString& name : inBoth.layouts)
      DcLayoutComparison::Compare(layoutComparisons[name], drawingOne.layouts.at(name), drawingTwo.layouts.at(name));
    layers.CompareLayers(drawingOne.layers, drawingTwo.layers);
    // Has to follow CompareLayers and CollectOnlyInFirst, which fill the set and the list being
    // trimmed.
    DropUnusedLayers(layers.onlyInOne, onlyInOne.layers, drawingOne.unusedLayers);
    DropUnusedLayers(layers.onlyInTwo, onlyInTwo.layers, drawingTwo.unusedLayers);
    linetypes.CompareLinetypes(drawingOne.linetypes, drawingTwo.linetypes);
    textStyles.CompareTextStyles(drawingOne.textStyles, drawingTwo.textStyles);
    dimStyles.CompareDimStyles(drawingOne.dimStyles, drawingTwo.dimStyles);
    mleaderStyles.CompareMLeaderStyles(drawingOne.mleaderStyles, drawingTwo.mleaderStyles);
    blocks.CompareBlocks(drawingOne.blocks, drawingTwo.blocks);
    xrefs.CompareXrefs(drawingOne.xrefs, drawingTwo.xrefs);
    return true;
  } catch (...) {
    return false;
  }
}

bool DcEngine::RescanBlocks() {
  try {
    // Both drawings are regathered before a result is touched, so a drawing that does not open
    // leaves the earlier comparison results in place.
    if (!drawingOne.RescanBlocks() || !drawingTwo.RescanBlocks()) return false;
    // Both results are rebuilt from scratch: adding to the old sets would leave a block both
    // identical and different once its checksum is known.
    DcNameDiffSet::CollectBlocks(onlyInOne, drawingOne, drawingTwo, false);
    DcNameDiffSet::CollectBlocks(onlyInTwo, drawingTwo, drawingOne, false);
    DcNameDiffSet::CollectBlocks(inBoth, drawingOne, drawingTwo, true);
    blocks = DcTableComparison{};
    blocks.CompareBlocks(drawingOne.blocks, drawingTwo.blocks);
    xrefs = DcTableComparison{};
    xrefs.CompareXrefs(drawingOne.xrefs, drawingTwo.xrefs);
    return true;
  } catch (...) {
    return false;
  }
}

// Paths are compared as text, without case. When both drawings have the same path, drawing one is
// returned. The pointer refers to the engine's own member and lives as long as the engine.
DcDrawingData* DcEngine::GetDrawingData(const CString& fileName) {
  if (drawingOne.fileName.CompareNoCase(fileName) == 0) return &drawingOne;
  if (drawingTwo.fileName.CompareNoCase(fileName) == 0) return &drawingTwo;
  return nullptr;
}

// A layout only one drawing has counts once, whatever it contains. Three layer issues, one such
// layout and a common layout with two elements only in one and four differing pairs give 3 + 1 + 6
// = 10. Unit settings and system variables are not counted.
int DcEngine::GetTotalIssueCount() const {
  int total = 0;
  for (const DcTableComparison* table : {&layers, &linetypes, &textStyles, &dimStyles, &mleaderStyles, &blocks, &xrefs})
    total += table->GetIssueCount();
  total += static_cast<int>(onlyInOne.layouts.size() + onlyInTwo.layouts.size());
  for (const auto& [name, layout] : layoutComparisons)
    total += static_cast<int>(layout.onlyInOne.size() + layout.onlyInTwo.size() + layout.different.size());
  return total;
}

// Rows come out as layers, then whole layouts, then elements by layout. Linetypes, styles, blocks
// and external references get no row though they count as issues, so the list can be shorter than
// GetTotalIssueCount.
void DcEngine::BuildMergeList(std::vector<DcMergeItem>& items) const {
  items.clear();
  try {
    const auto add = [&](const wchar_t* kind, const CString& name, bool inOne, bool inTwo, const CString& layout = {},
                         const CString& handleOne = {}, const CString& handleTwo = {}) {
      // The size before the push is the row's number, so numbers equal positions, starting at 0.
      items.push_back({static_cast<int>(items.size()), kind, name, inOne, inTwo, layout, handleOne, handleTwo, false});
    };
    const auto addLayers = [&](const std::set<CString>& names, bool inOne, bool inTwo) {
      for (const CString& name : names) add(L"LAYER", name, inOne, inTwo);
    };
    addLayers(layers.onlyInOne, true, false);
    addLayers(layers.different, true, true);
    addLayers(layers.onlyInTwo, false, true);
    for (const CString& name : onlyInOne.layouts) add(L"LAYOUT", name, true, false, name);
    for (const CString& name : onlyInTwo.layouts) add(L"LAYOUT", name, false, true, name);

    std::vector<CString> order;
    for (const auto& [name, comparison] : layoutComparisons) {
      // Model space goes to the front and the others keep map order: Layout1, Model, Plan becomes
      // Model, Layout1, Plan.
      if (name.CompareNoCase(L"Model") == 0)
        order.insert(order.begin(), name);
      else
        order.push_back(name);
    }
    const auto classOf = [](const DcDrawingData& drawing, const CString& layout, const CString& handle) {
      const auto found = drawing.layouts.find(layout);
      if (found == drawing.layouts.end()) return CString();
      const DcEntData* record = found->second.Lookup(handle);
      return record ? record->className : CString();
    };
    for (const CString& layout : order) {
      const DcLayoutComparison& comparison = layoutComparisons.at(layout);
      for (const CString& handle : comparison.onlyInOne)
        add(L"DCENTDATA", classOf(drawingOne, layout, handle), true, false, layout, handle);
      // A differing pair is one row, named by the class its element has in drawing one.
      for (const auto& [one, two] : comparison.different)
        add(L"DCENTDATA", classOf(drawingOne, layout, one), true, true, layout, one, two);
      for (const CString& handle : comparison.onlyInTwo)
        add(L"DCENTDATA", classOf(drawingTwo, layout, handle), false, true, layout, CString(), handle);
    }
  } catch (...) {
    // The rows built so far stay.
  }
}

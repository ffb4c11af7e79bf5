// The Batch Conform dialog's own controls: the source tree with multiple selection (Ctrl toggles,
// Shift selects a range, Shift+Up/Down grows or shrinks it) and text colours per item, the
// candidate list, the feature tree, and the two comparison routines that sort the list.
//
// Promises:
// - The multiple selection lives in the items' TVIS_SELECTED bits; the caret is the tree's own
//   selection. A plain click or a typed key clears the multiple selection first; the caret
//   they leave is selected, also when it was the caret already.
// - A colour of 0 removes an item's colour entry, so the item is drawn in the default colour.
// - The comparators give 0 for rows they cannot resolve; a negative sort code reverses them.
//
// Main thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/imagelist.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/treectrl.h"

class CConformTreeCtrl : public CTreeCtrl {
 public:
  // Colour 0 clears the item's colour.
  void SetItemColour(HTREEITEM item, COLORREF colour, bool redraw);
  void ClearItemColour(HTREEITEM item);
  void ClearAllColours() { itemTextColours.clear(); }
  // The item's colour; 0 when it has none.
  COLORREF ItemColour(HTREEITEM item) const;
  // Removes TVIS_SELECTED from every item, collapsed ones too.
  void ClearMultiSelection();
  // The selected items in pre-order (children before the next sibling).
  HTREEITEM GetFirstSelectedItem() const;
  HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
  // Pre-order successor of an item over the whole tree (also collapsed parts); null at the end.
  HTREEITEM NextInPreOrder(HTREEITEM item) const;

  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;
  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override;

  std::map<HTREEITEM, COLORREF> itemTextColours;
  HTREEITEM selectionAnchor = nullptr;

 private:
  // Visible items in display order (children of expanded items only).
  std::vector<HTREEITEM> VisibleItems() const;
  void SelectRange(HTREEITEM anchor, HTREEITEM clicked);
  // The caret's TVIS_SELECTED set again after the multiple selection was cleared.
  void KeepCaretSelected();
};

// The candidate list (features or standard layers).
class CDragDropListCtrl : public CListCtrl {};

// The feature tree; the dialog fills `images` and sets it as the tree's image list.
class CFeatureTreeCtrl : public CTreeCtrl {
 public:
  CImageList images;
};

// Row data: two Feature pointers. |code| 1 name, 2 score, 3 layer (names without case).
int CompareFeatureRows(LPARAM first, LPARAM second, LPARAM code);
// Row data: two positions in the active batch dialog's standard layer map. |code| 1 layer,
// 2 feature table (without case).
int CompareLayerRows(LPARAM first, LPARAM second, LPARAM code);

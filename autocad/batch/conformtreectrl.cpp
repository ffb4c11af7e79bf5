// The source tree's selection and colours, and the list's comparators.
#include "autocad/batch/conformtreectrl.h"

#include <algorithm>

#include "autocad/batch/batchconformdialog.h"
#include "qvslib/src/ftm/feature.h"

// Black is itself colour 0, so it cannot be stored as an item's own colour: asking for it erases
// the entry, as ClearItemColour does.
void CConformTreeCtrl::SetItemColour(HTREEITEM item, COLORREF colour, bool redraw) {
  if (colour == 0)
    ClearItemColour(item);
  else
    itemTextColours[item] = colour;
  // Changing the map repaints nothing. A caller that colours many items can pass false and let the
  // last call repaint them all.
  if (redraw) Invalidate();
}

void CConformTreeCtrl::ClearItemColour(HTREEITEM item) { itemTextColours.erase(item); }

COLORREF CConformTreeCtrl::ItemColour(HTREEITEM item) const {
  const auto found = itemTextColours.find(item);
  return found != itemTextColours.end() ? found->second : 0;
}

// Goes down to the first child, else climbs until the item or an ancestor has a next sibling. With
// roots A and D and children B and C under A, B follows A; C has no sibling, so the climb reaches
// A and gives D.
HTREEITEM CConformTreeCtrl::NextInPreOrder(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  if (HTREEITEM child = GetChildItem(item)) return child;
  for (HTREEITEM at = item; at != nullptr; at = GetParentItem(at))
    if (HTREEITEM next = GetNextSiblingItem(at)) return next;
  return nullptr;
}

// Touches the state bits alone and does not move the caret, so GetSelectedItem still returns it
// afterwards.
void CConformTreeCtrl::ClearMultiSelection() {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = NextInPreOrder(item))
    SetItemState(item, 0, TVIS_SELECTED);
}

HTREEITEM CConformTreeCtrl::GetFirstSelectedItem() const {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = NextInPreOrder(item))
    if ((GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0) return item;
  return nullptr;
}

// The search starts behind the given item, which need not be selected itself; null gives null.
HTREEITEM CConformTreeCtrl::GetNextSelectedItem(HTREEITEM item) const {
  for (HTREEITEM at = NextInPreOrder(item); at != nullptr; at = NextInPreOrder(at))
    if ((GetItemState(at, TVIS_SELECTED) & TVIS_SELECTED) != 0) return at;
  return nullptr;
}

// Walks like NextInPreOrder but goes down only where TVIS_EXPANDED is set, so a collapsed item is
// listed and its children are not.
std::vector<HTREEITEM> CConformTreeCtrl::VisibleItems() const {
  std::vector<HTREEITEM> items;
  HTREEITEM item = GetRootItem();
  while (item != nullptr) {
    items.push_back(item);
    HTREEITEM child = GetChildItem(item);
    if (child != nullptr && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) {
      item = child;
      continue;
    }
    HTREEITEM next = nullptr;
    for (HTREEITEM at = item; at != nullptr && next == nullptr; at = GetParentItem(at)) next = GetNextSiblingItem(at);
    item = next;
  }
  return items;
}

// Whichever end comes first on the screen opens the range and the other closes it, so the
// direction does not matter. With A, B, C, D visible, anchor C and A clicked, the range opens at
// A, `other` is C, and D is deselected. Anchor and click on one item select just that item. Items
// under collapsed parents keep their bits.
void CConformTreeCtrl::SelectRange(HTREEITEM anchor, HTREEITEM clicked) {
  bool inRange = false;
  bool done = false;
  HTREEITEM other = nullptr;
  for (HTREEITEM item : VisibleItems()) {
    if (!inRange && !done && (item == anchor || item == clicked)) {
      inRange = true;
      other = item == anchor ? clicked : anchor;
    }
    SetItemState(item, inRange ? TVIS_SELECTED : 0, TVIS_SELECTED);
    if (inRange && item == other) {
      inRange = false;
      done = true;
    }
  }
}

// The base class moves the caret and changes selection bits as a single-selection tree does. Each
// branch therefore saves what it needs before the base call and puts the multiple selection right
// after it.
void CConformTreeCtrl::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) {
  const HTREEITEM caret = GetSelectedItem();
  if (modifiers.control) {
    selectionAnchor = nullptr;
    if (items.empty()) {
      CTreeCtrl::userClick(items, modifiers, doubleClick);
      return;
    }
    std::vector<HTREEITEM> selectedBefore;
    for (HTREEITEM item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item))
      selectedBefore.push_back(item);
    // Moving the caret deselects the item it leaves, so that item's bit is saved here and written
    // back below.
    const UINT caretState = caret != nullptr ? GetItemState(caret, TVIS_SELECTED) : 0;
    CTreeCtrl::userClick(items, modifiers, doubleClick);
    const HTREEITEM clicked = GetSelectedItem();
    if (clicked == nullptr) return;
    if (caret != nullptr && caret != clicked) SetItemState(caret, caretState, TVIS_SELECTED);
    // The toggle goes by the state before the click, because the base call may just have selected
    // the item.
    const bool wasSelected = std::find(selectedBefore.begin(), selectedBefore.end(), clicked) != selectedBefore.end();
    SetItemState(clicked, wasSelected ? 0 : TVIS_SELECTED, TVIS_SELECTED);
    return;
  }
  if (modifiers.shift) {
    // The caret must be read before the base call moves it. Later Shift clicks keep this anchor,
    // so the range grows or shrinks around the same item.
    if (selectionAnchor == nullptr) selectionAnchor = caret;
    const HTREEITEM anchor = selectionAnchor;
    CTreeCtrl::userClick(items, modifiers, doubleClick);
    const HTREEITEM clicked = items.empty() ? nullptr : GetSelectedItem();
    if (anchor != nullptr) SelectRange(anchor, clicked);
    return;
  }
  ClearMultiSelection();
  selectionAnchor = nullptr;
  // The base call may run handlers that destroy this window. The handle is kept in a local so that
  // it can be tested without reading a member.
  const HWND self = m_hWnd;
  CTreeCtrl::userClick(items, modifiers, doubleClick);
  if (!items.empty() && ::IsWindow(self)) KeepCaretSelected();
}

void CConformTreeCtrl::KeepCaretSelected() {
  // Clearing the multiple selection cleared the caret's state too, and the tree sets it only when
  // the caret moves.
  if (const HTREEITEM caret = GetSelectedItem()) SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
}

void CConformTreeCtrl::userKey(UINT virtualKey, nw::ui::Modifiers modifiers) {
  if (modifiers.shift && (virtualKey == VK_UP || virtualKey == VK_DOWN)) {
    if (selectionAnchor == nullptr) {
      selectionAnchor = GetSelectedItem();
      ClearMultiSelection();
    }
    const HTREEITEM caret = GetSelectedItem();
    const std::vector<HTREEITEM> visible = VisibleItems();
    const auto at = std::find(visible.begin(), visible.end(), caret);
    if (at == visible.end()) return;
    HTREEITEM target = nullptr;
    if (virtualKey == VK_UP && at != visible.begin()) target = *(at - 1);
    if (virtualKey == VK_DOWN && at + 1 != visible.end()) target = *(at + 1);
    if (target == nullptr) return;
    // Read before SelectItem selects the target. If A and B are selected with the caret on B,
    // Shift+Up finds A selected and leaves B deselected, so the selection shrinks. Shift+Down to
    // an unselected C sets B again, so it grows to A, B and C.
    const bool targetWasSelected = (GetItemState(target, TVIS_SELECTED) & TVIS_SELECTED) != 0;
    SelectItem(target);
    if (!targetWasSelected) SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
    return;
  }
  // Shift (16) and Control (17) lie below this limit, so pressing them alone keeps the selection;
  // Space (32) and the arrow keys lie above it.
  const bool cleared = virtualKey > 31;
  if (cleared) {
    ClearMultiSelection();
    selectionAnchor = nullptr;
  }
  const HWND self = m_hWnd;
  CTreeCtrl::userKey(virtualKey, modifiers);
  if (cleared && ::IsWindow(self)) KeepCaretSelected();
}

namespace {

int Signed(int result, LPARAM code) { return code < 0 ? -result : result; }

}  // namespace

// The size of the code picks the column and its sign the direction. Scores 3 and 5 give -1 under
// code 2 and 1 under code -2.
int CompareFeatureRows(LPARAM first, LPARAM second, LPARAM code) {
  const auto* a = reinterpret_cast<const Feature*>(first);
  const auto* b = reinterpret_cast<const Feature*>(second);
  if (a == nullptr || b == nullptr) return 0;
  int result = 0;
  switch (code < 0 ? -code : code) {
    case 1: result = a->Name.CompareNoCase(b->Name); break;
    case 2: result = a->Score < b->Score ? -1 : (a->Score > b->Score ? 1 : 0); break;
    case 3:
      result = TextOf(a->Symbology.rec.cLevelNameA).CompareNoCase(TextOf(b->Symbology.rec.cLevelNameA));
      break;
    default: return 0;
  }
  return Signed(result, code);
}

// The parameters carry only row positions and the code, so the names are looked up through the
// active dialog at each comparison.
int CompareLayerRows(LPARAM first, LPARAM second, LPARAM code) {
  const CBatchConformDialog* dialog = ActiveBatchConformDialog();
  if (dialog == nullptr) return 0;
  CString layerA, tableA, layerB, tableB;
  if (!dialog->GetStandardLayerEntry(static_cast<int>(first), layerA, tableA) ||
      !dialog->GetStandardLayerEntry(static_cast<int>(second), layerB, tableB))
    return 0;
  int result = 0;
  switch (code < 0 ? -code : code) {
    case 1: result = layerA.CompareNoCase(layerB); break;
    case 2: result = tableA.CompareNoCase(tableB); break;
    default: return 0;
  }
  return Signed(result, code);
}

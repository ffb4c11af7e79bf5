/*
 * Models a tree view as a map from numeric ids to nodes, with ordered id lists for the roots and
 * for each node's children. An HTREEITEM is such an id cast to a pointer, and id 0 stands for the
 * invisible root. The plain calls change the model, and of them only selection notifies the parent
 * window. The user gestures resolve a path of items first, then send the notifications a person's
 * action would cause. As a handler may delete items or destroy the window, gestures check the
 * window again and look nodes up afresh after notifying.
 */
#include "platform/ui/treectrl.h"

#include <algorithm>
#include <utility>

#include "platform/ui/afxole.h"
#include "platform/ui/steps.h"
#include "platform/win/casefold.h"
#include "platform/win/codepage.h"

namespace {

// The state image index sits in bits 12 to 15 of the item state: image 1 (0x1000) is the empty
// box, image 2 (0x2000) the ticked one.
constexpr UINT kUnchecked = 1u << 12;
constexpr UINT kChecked = 2u << 12;

std::uintptr_t idOf(HTREEITEM item) { return reinterpret_cast<std::uintptr_t>(item); }
HTREEITEM handleOf(std::uintptr_t id) { return id == 0 ? nullptr : reinterpret_cast<HTREEITEM>(id); }

}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TREEVIEWW, L"", style, rect, parent, id);
}

// Handles are looked up, never dereferenced, so null, TVI_ROOT or the handle of a deleted item
// gives nullptr. The pointer is good only until that node is erased.
const CTreeCtrl::Node* CTreeCtrl::node(HTREEITEM item) const {
  auto it = state_.nodes.find(idOf(item));
  return it == state_.nodes.end() ? nullptr : &it->second;
}

CTreeCtrl::Node* CTreeCtrl::node(HTREEITEM item) {
  auto it = state_.nodes.find(idOf(item));
  return it == state_.nodes.end() ? nullptr : &it->second;
}

// Callers must check a nonzero parent first, because at() throws for an id that is not in the map.
std::vector<std::uintptr_t>& CTreeCtrl::siblingsOf(std::uintptr_t parent) {
  return parent == 0 ? state_.roots : state_.nodes.at(parent).children;
}

const std::vector<std::uintptr_t>& CTreeCtrl::siblingsOf(std::uintptr_t parent) const {
  return parent == 0 ? state_.roots : state_.nodes.at(parent).children;
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  // The images count although the mask names only the text: the full overload stores them whatever
  // the mask says.
  return InsertItem(TVIF_TEXT, text, image, selectedImage, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM after) {
  const std::uintptr_t parentId = parent == TVI_ROOT || parent == nullptr ? 0 : idOf(parent);
  // An unknown parent fails here, before an id is used up or a list is touched.
  if (parentId != 0 && node(parent) == nullptr) return nullptr;
  Node item;
  item.text = (mask & TVIF_TEXT) != 0 && text != nullptr ? text : L"";
  item.data = (mask & TVIF_PARAM) != 0 ? static_cast<DWORD_PTR>(data) : 0;
  item.image = image;
  item.selectedImage = selectedImage;
  item.parent = parentId;
  if ((GetStyle() & TVS_CHECKBOXES) != 0) item.state = kUnchecked;
  // This runs after the check box default, so the caller overrides only the bits in stateMask.
  // With state 0x2000 and mask 0xF000, the default 0x1000 becomes 0x2000 and the item starts
  // checked.
  if ((mask & TVIF_STATE) != 0) item.state = (item.state & ~stateMask) | (state & stateMask);
  const std::uintptr_t id = state_.nextId++;
  std::vector<std::uintptr_t>& siblings = siblingsOf(parentId);
  // Appending is the fallback: it serves TVI_LAST and also an after item that is not among these
  // siblings.
  auto at = siblings.end();
  if (after == TVI_FIRST) {
    at = siblings.begin();
  } else if (after == TVI_SORT) {
    const std::wstring key = nw::foldCase(item.text);
    // The item goes before the first sibling with a greater folded text, so it lands behind its
    // equals: "Banana" goes between "apple" and "Cherry". The result is sorted only if the
    // siblings already were.
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](std::uintptr_t s) { return nw::foldCase(state_.nodes.at(s).text) > key; });
  } else if (after != TVI_LAST) {
    auto found = std::find(siblings.begin(), siblings.end(), idOf(after));
    if (found != siblings.end()) at = found + 1;
  }
  // The list may be a vector inside the nodes map, so it is updated before the map grows.
  siblings.insert(at, id);
  state_.nodes.emplace(id, std::move(item));
  return handleOf(id);
}

// Removes a node and its whole subtree, children first, and clears the caret or drop highlight if
// it was on one of them. It leaves the parent's list alone, so the caller must unlink the top item
// itself. The loop runs over a copy of the child list, which the erasing in the recursion cannot
// disturb.
void CTreeCtrl::erase(std::uintptr_t id) {
  const std::vector<std::uintptr_t> children = state_.nodes.at(id).children;
  for (std::uintptr_t child : children) erase(child);
  if (idOf(state_.caret) == id) state_.caret = nullptr;
  if (idOf(state_.dropHilite) == id) state_.dropHilite = nullptr;
  state_.nodes.erase(id);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  if (item == TVI_ROOT || item == nullptr) {
    // The id counter carries over, so a handle from before the clear cannot match an item added
    // later.
    state_ = State{{}, {}, state_.nextId, nullptr};
    return TRUE;
  }
  const Node* n = node(item);
  if (n == nullptr) return FALSE;
  // Unlinking comes first because n points into the node that erase destroys. No notification is
  // sent, even when the selected item goes.
  std::erase(siblingsOf(n->parent), idOf(item));
  erase(idOf(item));
  return TRUE;
}

std::wstring CTreeCtrl::GetItemText(HTREEITEM item) const {
  const Node* n = node(item);
  return n != nullptr ? n->text : std::wstring();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
  Node* n = node(item);
  if (n == nullptr) return FALSE;
  n->text = text != nullptr ? text : L"";
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  const Node* n = node(item);
  return n != nullptr ? n->data : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  Node* n = node(item);
  if (n == nullptr) return FALSE;
  n->data = data;
  return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  const Node* n = node(item);
  if (n == nullptr) return FALSE;
  image = n->image;
  selectedImage = n->selectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  Node* n = node(item);
  if (n == nullptr) return FALSE;
  n->image = image;
  n->selectedImage = selectedImage;
  return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  const Node* n = node(item);
  return n != nullptr ? n->state & mask : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  Node* n = node(item);
  if (n == nullptr) return FALSE;
  n->state = (n->state & ~mask) | (state & mask);
  return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
  // Any other state image counts as unchecked, and so does an unknown item, whose state reads as
  // 0.
  return GetItemState(item, TVIS_STATEIMAGEMASK) == kChecked ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  // Only the state image bits change; selection, expansion and bold stay. The parent is not
  // notified.
  return SetItemState(item, check ? kChecked : kUnchecked, TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  const Node* n = node(item);
  return n != nullptr && !n->children.empty() ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::GetRootItem() const { return state_.roots.empty() ? nullptr : handleOf(state_.roots.front()); }

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  // Null means the root here, so the answer is the first top-level item.
  if (item == TVI_ROOT || item == nullptr) return GetRootItem();
  const Node* n = node(item);
  return n != nullptr && !n->children.empty() ? handleOf(n->children.front()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  const Node* n = node(item);
  if (n == nullptr) return nullptr;
  const std::vector<std::uintptr_t>& siblings = siblingsOf(n->parent);
  auto it = std::find(siblings.begin(), siblings.end(), idOf(item));
  return it + 1 < siblings.end() ? handleOf(*(it + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  const Node* n = node(item);
  if (n == nullptr) return nullptr;
  const std::vector<std::uintptr_t>& siblings = siblingsOf(n->parent);
  auto it = std::find(siblings.begin(), siblings.end(), idOf(item));
  return it != siblings.begin() && it != siblings.end() ? handleOf(*(it - 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
  const Node* n = node(item);
  // A top-level item has parent id 0, which handleOf turns into nullptr. Loops that climb the tree
  // end on that.
  return n != nullptr ? handleOf(n->parent) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(item);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(item);
    case TVGN_PARENT: return GetParentItem(item);
    case TVGN_CHILD: return GetChildItem(item);
    // The caret does not depend on item, which may be null.
    case TVGN_CARET: return state_.caret;
    default: return nullptr;
  }
}

// Fills itemNew with a snapshot of the item. The state is the one before the change, so callers
// refresh it before they send the "changed" notification. A null item gives zero data and state,
// which select uses when it clears the selection.
NMTREEVIEW CTreeCtrl::describe(HTREEITEM item) const {
  NMTREEVIEW info;
  info.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  info.itemNew.hItem = item;
  info.itemNew.lParam = static_cast<LPARAM>(GetItemData(item));
  info.itemNew.state = GetItemState(item, 0xFFFFFFFFu);
  return info;
}

// Moves the selection, or clears it when item is null. The parent is asked with TVN_SELCHANGING
// and can veto by a nonzero result; TVN_SELCHANGED follows once caret and state bits are updated.
BOOL CTreeCtrl::select(HTREEITEM item, UINT action) {
  if (item != nullptr && node(item) == nullptr) return FALSE;
  // Selecting the current item again succeeds without any notification.
  if (item == state_.caret) return TRUE;
  NMTREEVIEW info = describe(item);
  info.action = action;
  info.itemOld.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  info.itemOld.hItem = state_.caret;
  info.itemOld.lParam = static_cast<LPARAM>(GetItemData(state_.caret));
  const HWND self = m_hWnd;
  if (notifyParent(info.hdr, TVN_SELCHANGING) != 0) return FALSE;
  // A tree without a window (a model that only holds items) keeps a selection too; a window
  // that the notification destroyed does not.
  if (self != nullptr && !::IsWindow(self)) return FALSE;
  // The old caret is looked up only now, since the handler may have deleted it or moved the
  // selection.
  if (Node* old = node(state_.caret)) old->state &= ~TVIS_SELECTED;
  state_.caret = item;
  if (Node* now = node(item)) now->state |= TVIS_SELECTED;
  info.itemNew.state = GetItemState(item, 0xFFFFFFFFu);
  notifyParent(info.hdr, TVN_SELCHANGED);
  return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return select(item, TVC_UNKNOWN); }

// Sets the expanded bit without telling the parent; userExpand is the path that notifies. Codes
// other than TVE_EXPAND and TVE_TOGGLE collapse.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  Node* n = node(item);
  if (n == nullptr) return FALSE;
  const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && (n->state & TVIS_EXPANDED) == 0);
  if (expand) n->state |= TVIS_EXPANDED;
  else n->state &= ~TVIS_EXPANDED;
  return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  if (node(item) == nullptr) return FALSE;
  // Only ancestors are expanded; the item's own state stays as it is.
  for (HTREEITEM p = GetParentItem(item); p != nullptr; p = GetParentItem(p)) Expand(p, TVE_EXPAND);
  return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
  const std::uintptr_t parent = item == TVI_ROOT || item == nullptr ? 0 : idOf(item);
  if (parent != 0 && node(item) == nullptr) return FALSE;
  std::vector<std::uintptr_t>& siblings = siblingsOf(parent);
  // Sorts one level only, ignoring case. The sort is stable, so items with equal folded texts keep
  // their order.
  std::stable_sort(siblings.begin(), siblings.end(), [this](std::uintptr_t a, std::uintptr_t b) {
    return nw::foldCase(state_.nodes.at(a).text) < nw::foldCase(state_.nodes.at(b).text);
  });
  return TRUE;
}

// Expands or collapses as a user would: the parent may veto through TVN_ITEMEXPANDING and hears
// TVN_ITEMEXPANDED afterwards. Nothing is sent for an item without children or one already in the
// wanted state.
void CTreeCtrl::userExpand(HTREEITEM item, UINT code) {
  const Node* n = node(item);
  if (n == nullptr || n->children.empty()) return;
  const bool expanded = (n->state & TVIS_EXPANDED) != 0;
  const bool expand = code == TVE_EXPAND || (code == TVE_TOGGLE && !expanded);
  if (expand == expanded) return;
  NMTREEVIEW info = describe(item);
  info.action = expand ? TVE_EXPAND : TVE_COLLAPSE;
  const HWND self = m_hWnd;
  // Unlike select, this needs a live window: without one, IsWindow fails and the item stays
  // unchanged.
  if (notifyParent(info.hdr, TVN_ITEMEXPANDING) != 0 || !::IsWindow(self)) return;
  Expand(item, expand ? TVE_EXPAND : TVE_COLLAPSE);
  info.itemNew.state = GetItemState(item, 0xFFFFFFFFu);
  notifyParent(info.hdr, TVN_ITEMEXPANDED);
}

// Walks down from the roots, matching each step against the texts of one level: the first step
// picks a root, the second one of its children. Collapsed items are walked through as well, so the
// result need not be visible.
HTREEITEM CTreeCtrl::resolvePath(const nw::ui::ItemPath& path) const {
  if (path.empty()) throw nw::ui::GestureRefused("a tree gesture needs the path of the item");
  std::uintptr_t parent = 0;
  for (const nw::ui::ItemRef& step : path) {
    const std::vector<std::uintptr_t>& siblings = siblingsOf(parent);
    std::vector<std::wstring> texts;
    for (std::uintptr_t s : siblings) texts.push_back(state_.nodes.at(s).text);
    parent = siblings[static_cast<std::size_t>(nw::ui::resolveItem(step, texts, "tree item"))];
  }
  return handleOf(parent);
}

std::vector<std::uintptr_t> CTreeCtrl::visibleItems() const {
  std::vector<std::uintptr_t> items;
  // Pre-order over the roots and the children of expanded items.
  std::vector<std::uintptr_t> pending(state_.roots.rbegin(), state_.roots.rend());
  while (!pending.empty()) {
    const std::uintptr_t id = pending.back();
    pending.pop_back();
    items.push_back(id);
    const Node& n = state_.nodes.at(id);
    // Children are pushed in reverse so that the first one is popped next. With an expanded
    // "Fruit" holding "Apple" and "Pear", followed by a root "Nuts", the order is Fruit, Apple,
    // Pear, Nuts.
    if ((n.state & TVIS_EXPANDED) != 0) pending.insert(pending.end(), n.children.rbegin(), n.children.rend());
  }
  return items;
}

std::vector<std::pair<HTREEITEM, int>> CTreeCtrl::shownItems() const {
  std::vector<std::pair<HTREEITEM, int>> shown;
  const std::vector<std::uintptr_t> rows = visibleItems();
  // Starts at the scroll position and runs to the last row, without stopping at the bottom of the
  // client area. Depth is the number of ancestors, so a root has 0.
  for (std::size_t row = state_.topRow; row < rows.size(); ++row) {
    int depth = 0;
    for (std::uintptr_t parent = state_.nodes.at(rows[row]).parent; parent != 0; parent = state_.nodes.at(parent).parent)
      ++depth;
    shown.emplace_back(handleOf(rows[row]), depth);
  }
  return shown;
}

nw::ui::ItemPicture CTreeCtrl::itemPicture(HTREEITEM item) const {
  const Node* n = node(item);
  const CImageList* images = state_.imageLists[TVSIL_NORMAL];
  if (n == nullptr || images == nullptr) return {};
  return images->picture((n->state & TVIS_SELECTED) != 0 || item == state_.caret ? n->selectedImage : n->image);
}

// Succeeds for any item outside collapsed branches, even one scrolled out of view. With topRow 3,
// the item in row 1 gets row -2 and a rectangle above the client area.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL) const {
  const std::vector<std::uintptr_t> rows = visibleItems();
  const auto at = std::find(rows.begin(), rows.end(), idOf(item));
  if (item == nullptr || at == rows.end() || rect == nullptr) return FALSE;
  const int row = static_cast<int>(at - rows.begin()) - static_cast<int>(state_.topRow);
  RECT client;
  GetClientRect(&client);
  *rect = RECT{client.left, client.top + row * kRowHeight, client.right, client.top + (row + 1) * kRowHeight};
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  RECT client;
  GetClientRect(&client);
  UINT where = 0;
  // Outside the client area the flags can combine, such as above and to the left, and no item is
  // hit.
  if (point.x < client.left) where |= TVHT_TOLEFT;
  if (point.x >= client.right) where |= TVHT_TORIGHT;
  if (point.y < client.top) where |= TVHT_ABOVE;
  if (point.y >= client.bottom) where |= TVHT_BELOW;
  HTREEITEM hit = nullptr;
  if (where == 0) {
    const std::vector<std::uintptr_t> rows = visibleItems();
    // The point counts from the scroll position: with topRow 2, the topmost row on screen is entry
    // 2 of the visible items.
    const std::size_t row = state_.topRow + static_cast<std::size_t>((point.y - client.top) / kRowHeight);
    if (row < rows.size()) hit = handleOf(rows[row]);
    where = hit != nullptr ? TVHT_ONITEM : TVHT_NOWHERE;
  }
  if (flags != nullptr) *flags = where;
  return hit;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) {
  if (item != nullptr && node(item) == nullptr) return FALSE;
  // The drop highlight is separate from the selection, and null just removes it.
  if (Node* old = node(state_.dropHilite)) old->state &= ~TVIS_DROPHILITED;
  state_.dropHilite = item;
  if (Node* now = node(item)) now->state |= TVIS_DROPHILITED;
  return TRUE;
}

// Finds a client point on the item, scrolling as little as needed to bring its row into view. It
// throws GestureRefused when the item is in a collapsed branch or no full row fits.
POINT CTreeCtrl::userPointOf(const nw::ui::ItemPath& items) {
  const HTREEITEM item = resolvePath(items);
  const auto refused = [&](const char* why) {
    return nw::ui::GestureRefused("the tree item " + nw::toUtf8(nw::ui::describeItems(items)) + why);
  };
  const std::vector<std::uintptr_t> rows = visibleItems();
  const auto at = std::find(rows.begin(), rows.end(), idOf(item));
  if (at == rows.end()) throw refused(" is inside a collapsed branch");
  RECT client;
  GetClientRect(&client);
  // Only whole rows count. A negative height is raised to 0 before the cast, which would otherwise
  // make it huge.
  const auto shown = static_cast<std::size_t>(std::max<LONG>(client.bottom - client.top, 0) / kRowHeight);
  if (shown == 0) throw refused(" cannot be shown: the tree is lower than a row");
  const auto row = static_cast<std::size_t>(at - rows.begin());
  if (row < state_.topRow) state_.topRow = row;
  // Puts the item in the last full row. With 5 rows shown and topRow 0, row 7 gives 7 + 1 - 5 = 3,
  // so rows 3 to 7 show.
  if (row >= state_.topRow + shown) state_.topRow = row + 1 - shown;
  return rowMiddle(item);
}

POINT CTreeCtrl::rowMiddle(HTREEITEM item) const {
  RECT bounds{};
  // The result is not checked: for an item in a collapsed branch the zeroed rectangle stays and
  // the point is (0, 0).
  GetItemRect(item, &bounds, FALSE);
  return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

void CTreeCtrl::userDrag(const nw::ui::ItemPath& items, nw::ui::Modifiers, const nw::ui::DropPoint& drop) {
  // The path is resolved before the style check, so a bad path is refused even where dragging is
  // disabled.
  const HTREEITEM item = resolvePath(items);
  if ((GetStyle() & TVS_DISABLEDRAGDROP) != 0) return;
  NMTREEVIEW info = describe(item);
  info.ptDrag = rowMiddle(item);
  // This object lives until the function returns, so it spans everything the parent does inside
  // TVN_BEGINDRAG.
  const nw::ui::ScopedDropPoint letGo(drop);
  notifyParent(info.hdr, TVN_BEGINDRAG);
}

void CTreeCtrl::userSelect(const nw::ui::ItemPath& items) {
  const HTREEITEM item = resolvePath(items);
  const HWND self = m_hWnd;
  std::vector<HTREEITEM> ancestors;
  for (HTREEITEM p = GetParentItem(item); p != nullptr; p = GetParentItem(p)) ancestors.push_back(p);
  // The list was gathered from the item upwards, so it is run backwards to open the outermost
  // branch first. A vetoed expansion does not stop the selection that follows.
  for (auto it = ancestors.rbegin(); it != ancestors.rend() && ::IsWindow(self); ++it) userExpand(*it, TVE_EXPAND);
  if (::IsWindow(self)) select(item, TVC_BYMOUSE);
}

void CTreeCtrl::userCheck(bool checked, const nw::ui::ItemPath& items) {
  if ((GetStyle() & TVS_CHECKBOXES) == 0) refuse("has no check boxes");
  const HTREEITEM item = resolvePath(items);
  // A box already in the wanted state needs no click, so nothing is sent.
  if ((GetCheck(item) != FALSE) == checked) return;
  NMHDR header;
  const HWND self = m_hWnd;
  // The click is announced before the box changes, so a handler that calls GetCheck still sees the
  // old value.
  notifyParent(header, NM_CLICK);
  if (::IsWindow(self)) SetCheck(item, checked ? TRUE : FALSE);
}

void CTreeCtrl::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers, bool doubleClick) {
  const HTREEITEM item = resolvePath(items);
  const HWND self = m_hWnd;
  // The result is ignored: NM_CLICK goes out even when the parent vetoes the selection.
  select(item, TVC_BYMOUSE);
  NMHDR header;
  if (!::IsWindow(self)) return;
  notifyParent(header, NM_CLICK);
  if (!doubleClick || !::IsWindow(self)) return;
  // A nonzero answer to NM_DBLCLK means the parent dealt with it, and the branch is then not
  // toggled.
  if (notifyParent(header, NM_DBLCLK) == 0 && ::IsWindow(self)) userExpand(item, TVE_TOGGLE);
}

// Plays a whole label edit at once: begin, which a nonzero result cancels, then end with the new
// text, which is stored only if the parent returns nonzero.
void CTreeCtrl::userEditLabel(const nw::ui::ItemPath& items, const std::wstring& text) {
  if ((GetStyle() & TVS_EDITLABELS) == 0) refuse("has no editable labels (no TVS_EDITLABELS)");
  const HTREEITEM item = resolvePath(items);
  NMTVDISPINFO info;
  info.item.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_PARAM;
  info.item.hItem = item;
  std::wstring current = GetItemText(item);
  info.item.pszText = current.data();
  info.item.lParam = static_cast<LPARAM>(GetItemData(item));
  if (notifyParent(info.hdr, TVN_BEGINLABELEDIT) != 0) return;
  std::wstring edited = text;
  info.item.pszText = edited.data();
  // The size includes the terminating null: "Home" gives 5.
  info.item.cchTextMax = static_cast<int>(edited.size()) + 1;
  // The caller's text is stored, not the buffer the handler saw, so changes made in that buffer
  // have no effect. An item deleted meanwhile is simply not found.
  if (notifyParent(info.hdr, TVN_ENDLABELEDIT) != 0) SetItemText(item, text.c_str());
}

void CTreeCtrl::userKey(UINT virtualKey, nw::ui::Modifiers modifiers) {
  NMTVKEYDOWN info;
  info.wVKey = static_cast<WORD>(virtualKey);
  const HWND self = m_hWnd;
  // The parent sees the key first, and its answer does not hold back the base class handling.
  notifyParent(info.hdr, TVN_KEYDOWN);
  if (::IsWindow(self)) CWnd::userKey(virtualKey, modifiers);
}

std::wstring CTreeCtrl::renderValue() {
  return std::to_wstring(GetCount()) + L" items" +
         (state_.caret != nullptr ? L", selected " + nw::ui::quoteText(GetItemText(state_.caret)) : std::wstring());
}

// Writes one line per item and goes down only into expanded ones. A collapsed, unselected item at
// depth 1 with 3 children gets two blanks, two more for depth, "+ ", its quoted text and " (3
// children)".
void CTreeCtrl::renderNode(std::uintptr_t id, int depth, std::vector<std::wstring>& lines) const {
  const Node& n = state_.nodes.at(id);
  const bool expanded = (n.state & TVIS_EXPANDED) != 0;
  std::wstring line = (n.state & TVIS_SELECTED) != 0 ? L"* " : L"  ";
  line += std::wstring(static_cast<std::size_t>(depth) * 2, L' ');
  // An item without children gets two blanks here, so that texts of one depth line up.
  line += n.children.empty() ? L"  " : expanded ? L"- " : L"+ ";
  if ((GetStyle() & TVS_CHECKBOXES) != 0) line += (n.state & TVIS_STATEIMAGEMASK) == kChecked ? L"[x] " : L"[ ] ";
  line += nw::ui::quoteText(n.text);
  if ((n.state & TVIS_BOLD) != 0) line += L" {bold}";
  if (!n.children.empty() && !expanded) line += L" (" + std::to_wstring(n.children.size()) + L" children)";
  lines.push_back(line);
  if (expanded)
    for (std::uintptr_t child : n.children) renderNode(child, depth + 1, lines);
}

void CTreeCtrl::renderDetails(std::vector<std::wstring>& lines) {
  // Starts from the roots whatever the scroll position, so rows above topRow are listed too.
  for (std::uintptr_t root : state_.roots) renderNode(root, 0, lines);
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
  if (kind != TVSIL_NORMAL && kind != TVSIL_STATE) return nullptr;
  // Hands back the previous list and deletes neither, so ownership stays with the caller. The kind
  // check above keeps the array index to the two known slots.
  return std::exchange(state_.imageLists[kind], list);
}

CImageList* CTreeCtrl::GetImageList(int kind) const {
  if (kind != TVSIL_NORMAL && kind != TVSIL_STATE) return nullptr;
  return state_.imageLists[kind];
}

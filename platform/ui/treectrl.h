// CTreeCtrl: a tree of items with texts, item data, states (selected, expanded, bold, check
// state image: 1 unchecked, 2 checked with TVS_CHECKBOXES) and one caret item.
//
// SelectItem and the user's selection send TVN_SELCHANGING (TRUE keeps the old item) and
// TVN_SELCHANGED, with TVC_UNKNOWN or TVC_BYMOUSE as the action. Expand from the program does not
// notify, as on Windows; the user's expansions (selecting a hidden item opens its parents, a
// double click toggles an item the parent does not handle) send TVN_ITEMEXPANDING and
// TVN_ITEMEXPANDED. A check-box click sends NM_CLICK before the state changes, as Windows does.
// Label edits (TVS_EDITLABELS) change the text only when TVN_ENDLABELEDIT answers TRUE.
// Handles stay valid until their item is deleted and are never reused. A tree that has no
// window holds items and a selection all the same (its notifications go to itself only).
//
// Layout: the visible items (roots, and the children of expanded items) stand one under another,
// kRowHeight pixels each, as wide as the client area, the first shown at the top of the client
// area after the rows scrolled off above it; HitTest and GetItemRect follow it. The drop-highlighted item (SelectDropTarget) is the item that shows
// TVIS_DROPHILITED; deleting it clears the highlight.
// The drag gesture (userDrag) on an item sends TVN_BEGINDRAG (itemNew: the item; ptDrag: the
// middle of its row) unless the tree has TVS_DISABLEDRAGDROP, with the gesture's drop end held
// for the COleDataSource::DoDragDrop the owner starts (afxole.h). The caret does not move. The
// driver points at an item with userPointOf, which scrolls its row into view as the user would
// (the press first, then the row let go over); an item inside a collapsed branch, or any item of
// a tree lower than a row, cannot be pointed at.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/ui/imagelist.h"
#include "platform/ui/wnd.h"

namespace nw::ui {
struct DropPoint;
}

struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

class CTreeCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  HTREEITEM InsertItem(LPCTSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                       LPARAM data, HTREEITEM parent, HTREEITEM after);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
  UINT GetCount() const { return static_cast<UINT>(state_.nodes.size()); }
  std::wstring GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCTSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
  BOOL ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  HTREEITEM GetSelectedItem() const { return state_.caret; }
  BOOL SelectItem(HTREEITEM item);
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  // Orders the children of `item` (TVI_ROOT: the top level) by text, without case.
  BOOL SortChildren(HTREEITEM item);
  // The image list of a kind (TVSIL_NORMAL, TVSIL_STATE), not owned; gives the one it replaces,
  // null for an unknown kind.
  CImageList* SetImageList(CImageList* list, int kind);
  CImageList* GetImageList(int kind) const;
  // The picture an item shows: its image (its selected image while it is selected) of the
  // normal image list; empty without one.
  nw::ui::ItemPicture itemPicture(HTREEITEM item) const;
  // The items shown, top row first (the rows scrolled off above left out), with their depth.
  std::vector<std::pair<HTREEITEM, int>> shownItems() const;

  static constexpr int kRowHeight = 16;
  // The item on the row under the point (client coordinates), or null; flags: TVHT_ONITEM,
  // TVHT_NOWHERE (below the last row), TVHT_ABOVE / TVHT_BELOW / TVHT_TOLEFT / TVHT_TORIGHT.
  HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
  // The row of a visible item; FALSE for an item inside a collapsed branch or no item.
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
  // Moves the drop highlight to the item (null: none).
  BOOL SelectDropTarget(HTREEITEM item);
  HTREEITEM GetDropHilightItem() const { return state_.dropHilite; }

  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;
  void userSelect(const nw::ui::ItemPath& items) override;
  void userCheck(bool checked, const nw::ui::ItemPath& items) override;
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;
  void userEditLabel(const nw::ui::ItemPath& items, const std::wstring& text) override;
  void userKey(UINT virtualKey, nw::ui::Modifiers modifiers) override;
  // The user drags the item (pointed at before) and lets go at `drop`.
  virtual void userDrag(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, const nw::ui::DropPoint& drop);
  // Scrolls the item's row into view and gives the middle of it (client coordinates).
  POINT userPointOf(const nw::ui::ItemPath& items);

 protected:
  // The item a gesture's path names; GestureRefused when none.
  HTREEITEM resolvePath(const nw::ui::ItemPath& path) const;
  // The middle of the item's row; (0, 0) for an item that is not visible.
  POINT rowMiddle(HTREEITEM item) const;
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CTreeCtrl&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct Node {
    std::wstring text;
    DWORD_PTR data = 0;
    UINT state = 0;
    int image = 0;
    int selectedImage = 0;
    std::uintptr_t parent = 0;  // 0: top level
    std::vector<std::uintptr_t> children;
  };
  struct State {
    std::map<std::uintptr_t, Node> nodes;
    std::vector<std::uintptr_t> roots;
    std::uintptr_t nextId = 1;
    HTREEITEM caret = nullptr;
    CImageList* imageLists[3] = {};
    HTREEITEM dropHilite = nullptr;
    std::size_t topRow = 0;  // visible rows scrolled off above the client area
  };
  const Node* node(HTREEITEM item) const;
  Node* node(HTREEITEM item);
  std::vector<std::uintptr_t>& siblingsOf(std::uintptr_t parent);
  const std::vector<std::uintptr_t>& siblingsOf(std::uintptr_t parent) const;
  void erase(std::uintptr_t id);
  BOOL select(HTREEITEM item, UINT action);
  void userExpand(HTREEITEM item, UINT code);
  // The visible items, top row first.
  std::vector<std::uintptr_t> visibleItems() const;
  NMTREEVIEW describe(HTREEITEM item) const;
  void renderNode(std::uintptr_t id, int depth, std::vector<std::wstring>& lines) const;

  State state_;
};

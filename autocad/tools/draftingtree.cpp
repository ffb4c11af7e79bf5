/*
 * Fills a tree control from a feature tree, another tree or a menu, and adds multiple selection,
 * cut and copy marks, deletion and drag and drop to it. Each row carries a number, its item data,
 * which is a feature id, a command id or a folder value; searching, pictures and double clicks all
 * work from it. With multiSelect on, clicks go through PreSelect and then FinishClick, and
 * selection changes through SetItemStateEx, which tells the parent. A drag runs inside
 * OnBeginDrag, which publishes the source window in DraftSourceTreeWindow for
 * CTreeDropTarget::OnDrop to pick up.
 */
#include "autocad/tools/draftingtree.h"

#include <algorithm>
#include <utility>

#include "autocad/symbology/elementclassicon.h"
#include "autocad/tools/featuretree.h"
#include "platform/ui/popupmenu.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr LPARAM kFolderData = -1;
constexpr int kImageSize = 16;
// The pictures of the image list, by index: the program icons they are made of.
constexpr int kImageIcons[] = {4491, 4076, 4077, 4077, 4081, 4078, 4715, 4079, 4700, 4901, 4900, 4902, 4522};

// The picture of an element class; 0 (the folder) for any other class.
int ImageOfClass(int elementClass) {
  // The list steps from 7 to 9, so class 6 gets picture 7 but class 7 gets picture 9. Classes run
  // from 0 to 10; -1 or 11 falls back to 0.
  constexpr int kImages[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
  if (elementClass < 0 || elementClass >= static_cast<int>(std::size(kImages))) return 0;
  return kImages[elementClass];
}

// Both 0 and -1 stand for a row without a command or feature, so DoubleClick toggles such a row
// instead of posting its data.
bool IsFolderData(LPARAM data) { return data == 0 || data == kFolderData; }

// Only the Control key matters here; a link is never the result, although OnBeginDrag offers one.
DROPEFFECT EffectOfKeys(DWORD keyState) { return (keyState & MK_CONTROL) != 0 ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }

}  // namespace

// Set by OnBeginDrag before the drag starts and read by OnDrop, which turns it back into a tree
// object through the permanent handle map.
HWND DraftSourceTreeWindow = nullptr;

// The result is 1 even when there is no target and nothing was posted.
int CommandPoster::PostCommand(UINT_PTR id) const {
  if (target_ != nullptr) target_->PostMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
  return 1;
}

BEGIN_MESSAGE_MAP(DraftingTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, &DraftingTree::OnItemExpanded)
  ON_NOTIFY_REFLECT(TVN_SELCHANGED, &DraftingTree::OnSelChanged)
  ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, &DraftingTree::OnBeginLabelEdit)
  ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, &DraftingTree::OnEndLabelEdit)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &DraftingTree::OnBeginDrag)
END_MESSAGE_MAP()

// Filling ---------------------------------------------------------------------------------------

void DraftingTree::DeleteAllTreeItems() { CTreeCtrl::DeleteAllItems(); }

void DraftingTree::LoadFeatureTree(const CFeatureTree& tree, const CString& exclusion) {
  for (const auto& root : tree.Roots())
    if (root) InsertFeatureNode(*root, TVI_ROOT, exclusion, TVI_LAST);
  CreateImageList();
  // This needs both the rows and the image list: UpdateItemImages returns at once without a list,
  // and a row's picture depends on whether it has children.
  UpdateItemImages(GetRootItem());
}

HTREEITEM DraftingTree::InsertFeatureNode(const CFeatureTreeNode& node, HTREEITEM parent, const CString& exclusion,
                                          HTREEITEM insertAfter) {
  const CString text = node.GetFeatureName();
  // The exclusion may stand anywhere in the name. Returning before the children are visited drops
  // the whole subtree with the row.
  if (text.Find(exclusion.GetString()) >= 0) return nullptr;
  // The id is widened as unsigned, so -2 is stored as 0xFFFFFFFE. MarkItems and DeleteFeatureItems
  // widen ids the same way, which lets them find a row by plain equality.
  const LPARAM data = node.GetFeature() != nullptr ? static_cast<LPARAM>(static_cast<std::uint32_t>(node.GetFeatureId()))
                                                   : static_cast<LPARAM>(0xFFFFFFFFu);
  const HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_PARAM, text.GetString(), 0, 0, 0, 0, data,
                                    parent != nullptr ? parent : TVI_ROOT, insertAfter);
  // The caller's insertAfter places only the top row; children are appended last, which keeps the
  // order of the source tree.
  for (const auto& child : node.Children()) InsertFeatureNode(*child, item, exclusion, TVI_LAST);
  return item;
}

// Copies `from`, its following siblings and all their descendants under `to`. Each new handle
// becomes the parent for the next level, because handles of the source tree mean nothing here.
// Text is cut to 255 characters, and pictures are not copied.
void DraftingTree::CopyChildren(const DraftingTree& source, HTREEITEM from, HTREEITEM to) {
  for (HTREEITEM item = from; item != nullptr; item = source.GetNextSiblingItem(item)) {
    std::wstring text = source.GetItemText(item);
    if (text.size() > 255) text.resize(255);
    const UINT state = source.GetItemState(item, TVIS_EXPANDED | TVIS_SELECTED);
    const HTREEITEM copy = InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_STATE, text.c_str(), 0, 0, state,
                                      TVIS_EXPANDED | TVIS_SELECTED, static_cast<LPARAM>(source.GetItemData(item)),
                                      to, TVI_LAST);
    CopyChildren(source, source.GetChildItem(item), copy);
  }
}

void DraftingTree::CopyItemsFrom(const DraftingTree& source) { CopyChildren(source, source.GetRootItem(), TVI_ROOT); }

// The poster is stored before the menu is checked, so a null menu still replaces the command
// target while adding no rows.
int DraftingTree::FillFromMenu(CMenu* menu, const CString& exclusion, CommandPoster* poster) {
  SetCommandTarget(poster);
  if (menu == nullptr) return 1;
  for (int position = 0; position < menu->GetMenuItemCount(); ++position) {
    CMenu* sub = menu->GetSubMenu(position);
    std::wstring text;
    menu->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
    // Only entries that open a submenu become root rows, and a leading ampersand leaves one out:
    // "&File" is skipped, "F&ile" is kept.
    if (sub == nullptr || (!text.empty() && text.front() == L'&')) continue;
    HTREEITEM root = InsertItem(TVIF_TEXT | TVIF_PARAM, text.c_str(), 0, 0, 0, 0, static_cast<LPARAM>(-1), TVI_ROOT,
                                TVI_LAST);
    FillFromSubMenu(sub, root, exclusion);
  }
  return 1;
}

// Adds one row per usable entry and recurses into submenus. A command row holds its menu id, which
// DoubleClick later posts through the command target; a submenu row holds -1 and so acts as a
// folder. A null menu adds nothing.
int DraftingTree::FillFromSubMenu(CMenu* menu, HTREEITEM parent, const CString& exclusion) {
  constexpr std::size_t kMaxMenuText = 1024;
  for (int position = 0; menu != nullptr && position < menu->GetMenuItemCount(); ++position) {
    std::wstring text;
    menu->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
    text = text.substr(0, kMaxMenuText);
    const bool separator = (menu->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION) & MF_SEPARATOR) != 0;
    // Skipping an excluded entry here also skips everything in its submenu, since the recursion
    // comes later in the loop.
    if (text.empty() || separator || CString(text.c_str()).Find(exclusion.GetString()) >= 0) continue;
    CMenu* sub = menu->GetSubMenu(position);
    const LPARAM data = sub != nullptr ? static_cast<LPARAM>(-1) : static_cast<LPARAM>(menu->GetMenuItemID(position));
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_PARAM, text.c_str(), 0, 0, 0, 0, data, parent, TVI_LAST);
    if (sub != nullptr) FillFromSubMenu(sub, item, exclusion);
  }
  return 1;
}

// Pictures --------------------------------------------------------------------------------------

void DraftingTree::CreateImageList() {
  // The list is made once per tree; loading again reuses it, and with it the picture indexes that
  // rows already hold.
  if (imageList_) return;
  imageList_ = std::make_unique<CImageList>();
  imageList_->Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, 8, 8);
  // The order of adding sets the index that ImageOfClass returns, so a change to kImageIcons must
  // be matched in kImages.
  for (int icon : kImageIcons) AddInstalledIcon(imageList_.get(), icon);
  SetImageList(imageList_.get(), TVSIL_NORMAL);
}

// Covers the given row, its later siblings and all their descendants, so passing the first root
// refreshes the whole tree.
void DraftingTree::UpdateItemImages(HTREEITEM item) {
  if (!imageList_) return;
  for (; item != nullptr; item = GetNextSiblingItem(item)) {
    UpdateItemImage(item);
    UpdateItemImages(GetChildItem(item));
  }
}

void DraftingTree::UpdateItemImage(HTREEITEM item) { SetTreeItemImage(item, GetFeatureTreeImage(*this, item)); }

// A collapsed row with children shows the closed folder whatever picture was asked for, while an
// expanded one keeps the requested picture. A childless row keeps a nonzero picture, such as 5,
// but 0 becomes the closed folder unless the row is marked expanded.
void DraftingTree::SetTreeItemImage(HTREEITEM item, int image) {
  if (item == nullptr) return;
  const bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  if (ItemHasChildren(item)) {
    if (!expanded) image = kClosedFolderImage;
  } else if (image == 0 && !expanded) {
    image = kClosedFolderImage;
  }
  SetItemImage(item, image, image);
}

// Finding ---------------------------------------------------------------------------------------

HTREEITEM DraftingTree::FindMatching(HTREEITEM first, const std::function<bool(HTREEITEM)>& matches) const {
  // Searches depth first: a row, then its descendants, then its next sibling. With roots A (child
  // A1) and B the order is A, A1, B, and the first match wins. Collapsed rows are searched too,
  // and a null start finds nothing.
  for (HTREEITEM item = first; item != nullptr; item = GetNextSiblingItem(item)) {
    if (matches(item)) return item;
    if (HTREEITEM found = FindMatching(GetChildItem(item), matches)) return found;
  }
  return nullptr;
}

HTREEITEM DraftingTree::FindItemByData(HTREEITEM first, LPARAM data) const {
  return FindMatching(first, [&](HTREEITEM item) { return static_cast<LPARAM>(GetItemData(item)) == data; });
}

HTREEITEM DraftingTree::FindItemByText(HTREEITEM first, const CString& text) const {
  return FindMatching(first, [&](HTREEITEM item) { return text.CompareNoCase(GetItemText(item).c_str()) == 0; });
}

// Tells rows of the same name apart by their parent's name, ignoring case in both. A root row
// counts as having an empty parent name.
HTREEITEM DraftingTree::FindItemByTextAndParent(HTREEITEM first, const CString& text, const CString& parentText) const {
  return FindMatching(first, [&](HTREEITEM item) {
    const HTREEITEM parent = GetParentItem(item);
    const std::wstring parentName = parent != nullptr ? GetItemText(parent) : std::wstring();
    return text.CompareNoCase(GetItemText(item).c_str()) == 0 && parentText.CompareNoCase(parentName.c_str()) == 0;
  });
}

// Returns 1 whether or not a row was found; without a match the selection stays as it was.
int DraftingTree::SelectItemByData(LPARAM data) {
  if (HTREEITEM item = FindItemByData(GetRootItem(), data)) {
    EnsureVisible(item);
    SelectItem(item);
  }
  return 1;
}

int DraftingTree::FindAndSelect(const CString& itemText, const CString& parentText) {
  if (HTREEITEM item = FindItemByTextAndParent(GetRootItem(), itemText, parentText)) {
    EnsureVisible(item);
    // The found row alone is selected, so it is the one the owner takes as current.
    if (multiSelect != 0) SelectAllVisibleExcept(false, item);
    SelectItem(item);
  }
  return 1;
}

// Finds the counterpart of a source row, which must agree in item data, in text and in parent
// text. The record supplies the handle and the data, while both texts are read from the source
// tree, so source.hItem must be a live row there.
HTREEITEM DraftingTree::FindMatchingItem(HTREEITEM first, const DraftingTree& sourceTree, const TVITEMW& source) const {
  const CString text(sourceTree.GetItemText(source.hItem).c_str());
  const HTREEITEM sourceParent = sourceTree.GetParentItem(source.hItem);
  const CString parentText(sourceParent != nullptr ? sourceTree.GetItemText(sourceParent).c_str() : L"");
  return FindMatching(first, [&](HTREEITEM item) {
    // Handles name items of their own tree only.
    if ((&sourceTree == this && item == source.hItem) || static_cast<LPARAM>(GetItemData(item)) != source.lParam)
      return false;
    const HTREEITEM parent = GetParentItem(item);
    const std::wstring parentName = parent != nullptr ? GetItemText(parent) : std::wstring();
    return text.CompareNoCase(GetItemText(item).c_str()) == 0 && parentText.CompareNoCase(parentName.c_str()) == 0;
  });
}

// Makes this tree show the row that corresponds to one in sourceTree, with the same expanded and
// selected state. Other rows are deselected first, even when no counterpart turns up.
void DraftingTree::ShowItem(const DraftingTree& sourceTree, const TVITEMW& source) {
  for (HTREEITEM item = GetRootItem(); item != nullptr;) {
    // When the source row is in this very tree it keeps its selection, because its state is read
    // below and copied to the match.
    if (&sourceTree != this || item != source.hItem) SetItemState(item, 0, TVIS_SELECTED);
    HTREEITEM next = GetChildItem(item);
    // Without a child, the walk climbs until some ancestor has a next sibling. After the last
    // child of A it therefore goes on to the root after A, and it ends once no ancestor has one.
    for (HTREEITEM at = item; next == nullptr && at != nullptr; at = GetParentItem(at)) next = GetNextSiblingItem(at);
    item = next;
  }
  const HTREEITEM match = FindMatchingItem(GetRootItem(), sourceTree, source);
  if (match == nullptr) return;
  const UINT states = sourceTree.GetItemState(source.hItem, TVIS_EXPANDED | TVIS_SELECTED);
  SetItemState(match, states, TVIS_EXPANDED | TVIS_SELECTED);
  EnsureVisible(match);
}

Feature* DraftingTree::GetSelectedFeature(const std::map<CString, FeatureTable*>& tables) const {
  const HTREEITEM item = GetSelectedItem();
  if (item == nullptr) return nullptr;
  const CString text(GetItemText(item).c_str());
  if (text.IsEmpty()) return nullptr;
  // The text of the topmost ancestor is the key of the table, so renaming a root row cuts its rows
  // off from their features.
  const auto found = tables.find(GetTreeItemRootText(*this, item));
  if (found == tables.end() || found->second == nullptr) return nullptr;
  const FeatureTable& table = *found->second;
  // Data 0 means a folder, looked up by name; other data is narrowed back to a signed id, so
  // 0xFFFFFFFE asks for -2. If either lookup fails, the row's text is tried as a feature name.
  const DWORD_PTR data = GetItemData(item);
  Feature* feature = data != 0 ? table.FindById(static_cast<int>(static_cast<std::uint32_t>(data)))
                               : table.FindFolderByName(text);
  return feature != nullptr ? feature : table.FindFeatureByName(text);
}

// A null item stands for the selected row; if there is none either, the result is an empty string.
CString GetTreeItemRootText(const CTreeCtrl& tree, HTREEITEM item) {
  if (item == nullptr) item = tree.GetSelectedItem();
  if (item == nullptr) return CString();
  for (HTREEITEM parent = tree.GetParentItem(item); parent != nullptr; parent = tree.GetParentItem(item)) item = parent;
  return CString(tree.GetItemText(item).c_str());
}

// One slot shared by all trees: callers assign a function through the returned reference. While it
// is empty, GetFeatureTreeImage gives picture 0 for each row.
std::function<Feature*(LPARAM data)>& OpenEditorRowFeature() {
  static std::function<Feature*(LPARAM data)> lookUp;
  return lookUp;
}

int GetFeatureTreeImage(const CTreeCtrl& tree, HTREEITEM item) {
  const auto& rowFeature = OpenEditorRowFeature();
  const Feature* feature = rowFeature ? rowFeature(static_cast<LPARAM>(tree.GetItemData(item))) : nullptr;
  return feature != nullptr ? ImageOfClass(feature->Symbology.iElementClass) : 0;
}

// Selection -------------------------------------------------------------------------------------

HTREEITEM DraftingTree::GetNextVisibleItem(HTREEITEM item) const {
  // Steps in display order: the first child if the row is expanded, else the next sibling of the
  // row or of its nearest ancestor that has one. Children of collapsed rows are passed over.
  if (item == nullptr) return nullptr;
  if ((GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0)
    if (HTREEITEM child = GetChildItem(item)) return child;
  for (HTREEITEM at = item; at != nullptr; at = GetParentItem(at))
    if (HTREEITEM next = GetNextSiblingItem(at)) return next;
  return nullptr;
}

// Visible means that all ancestors are expanded; the scroll position plays no part. A root row is
// always visible in this sense.
bool DraftingTree::IsVisibleItem(HTREEITEM item) const {
  for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent))
    if ((GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) return false;
  return true;
}

// With multiple selection this is the topmost selected row in display order. A selected row inside
// a collapsed branch is not found, so the functions built on this one leave it out as well.
HTREEITEM DraftingTree::GetFirstSelectedItem() const {
  if (multiSelect == 0) return GetSelectedItem();
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item))
    if ((GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0) return item;
  return nullptr;
}

HTREEITEM DraftingTree::GetNextSelectedItem(HTREEITEM item) const {
  if (multiSelect == 0) return nullptr;
  for (item = GetNextVisibleItem(item); item != nullptr; item = GetNextVisibleItem(item))
    if ((GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0) return item;
  return nullptr;
}

// The result is a snapshot in display order, so callers can change or delete rows while going
// through it.
std::list<HTREEITEM> DraftingTree::GetSelectedItems() const {
  std::list<HTREEITEM> items;
  for (HTREEITEM item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item)) items.push_back(item);
  return items;
}

int DraftingTree::GetSelectedCount() const {
  // Single selection reports 1 even when nothing is selected; OnSelChanged only asks whether there
  // is more than one.
  if (multiSelect == 0) return 1;
  return static_cast<int>(GetSelectedItems().size());
}

void DraftingTree::SelectAllVisibleExcept(bool select, HTREEITEM except) {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item)) {
    if (item == except) continue;
    const bool selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
    // Only rows whose state really differs are touched, because each change through SetItemStateEx
    // notifies the parent and can be refused.
    if (selected != select) SetItemStateEx(item, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
  }
}

void DraftingTree::SelectAllVisible(bool select) { SelectAllVisibleExcept(select, nullptr); }

// Goes down the visible rows in three stretches: before the range, inside it and after it. With
// rows A to E, ends D and B and clearOthers set, A is cleared, B to D are selected and E is
// cleared. Without clearOthers the outer rows keep their state.
void DraftingTree::SelectRange(HTREEITEM a, HTREEITEM b, bool clearOthers) {
  const auto isSelected = [this](HTREEITEM item) { return (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0; };
  HTREEITEM item = GetRootItem();
  for (; item != nullptr && item != a && item != b; item = GetNextVisibleItem(item))
    if (clearOthers && isSelected(item)) SetItemStateEx(item, 0, TVIS_SELECTED);
  if (item == nullptr) return;
  // The ends may come in either order: whichever is met first starts the range and the other one
  // closes it.
  const HTREEITEM other = item == a ? b : a;
  for (; item != nullptr; item = GetNextVisibleItem(item)) {
    if (!isSelected(item)) SetItemStateEx(item, TVIS_SELECTED, TVIS_SELECTED);
    if (item == other) break;
  }
  if (item == nullptr || !clearOthers) return;
  for (item = GetNextVisibleItem(item); item != nullptr; item = GetNextVisibleItem(item))
    if (isSelected(item)) SetItemStateEx(item, 0, TVIS_SELECTED);
}

// Changes states with the caret and the selection kept apart, although SelectItem moves both
// together. kFocusBit is not handed to SetItemState; it asks for the caret to be set or removed.
// The rest corrects what SelectItem does to the selection and then applies the remaining bits.
BOOL DraftingTree::SetItemStateEx(HTREEITEM item, UINT state, UINT mask) {
  if (multiSelect == 0) return SetItemState(item, state, mask);
  const HTREEITEM caret = GetSelectedItem();
  const bool isCaret = item == caret;
  const bool caretSelected = caret != nullptr && (GetItemState(caret, TVIS_SELECTED) & TVIS_SELECTED) != 0;
  const bool wasSelected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
  UINT newState = state & ~kFocusBit;
  UINT newMask = mask & ~kFocusBit;
  if ((mask & kFocusBit) != 0 && (state & kFocusBit) != 0) {
    // Moving the caret would deselect the row that had it. Dropping the caret first and then
    // setting that row's selected bit again keeps it in the multiple selection.
    if (!isCaret && caretSelected) {
      SelectItem(nullptr);
      SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
    }
    if (!SelectItem(item)) return FALSE;
    if ((mask & TVIS_SELECTED) != 0) {
      // SelectItem has already selected the row, so the bit is removed here and not applied and
      // notified again below.
      if ((state & TVIS_SELECTED) != 0 && (!isCaret || caretSelected)) {
        newState &= ~TVIS_SELECTED;
        newMask &= ~TVIS_SELECTED;
      }
    } else if (!wasSelected) {
      // Only the caret was asked for, but SelectItem selected the row too; the added bit makes the
      // code below deselect it again.
      newMask |= TVIS_SELECTED;
      newState &= ~TVIS_SELECTED;
    }
  } else if ((mask & kFocusBit) != 0 && isCaret) {
    // Removing the caret also deselects the row, so a selection that should stay is put back in
    // the branches below.
    SelectItem(nullptr);
    if ((mask & TVIS_SELECTED) != 0 && (state & TVIS_SELECTED) != 0) {
      if (wasSelected) SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
      newState &= ~TVIS_SELECTED;
      newMask &= ~TVIS_SELECTED;
    } else if ((mask & TVIS_SELECTED) == 0 && wasSelected) {
      SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    }
  }
  if (newMask == 0) return TRUE;
  if ((newMask & TVIS_SELECTED) != 0) {
    NMTREEVIEW info;
    // A row being selected is described in itemNew, one being deselected in itemOld. OnSelChanged
    // passes on only changes whose itemNew names a row.
    TVITEMW& described = (newState & TVIS_SELECTED) != 0 ? info.itemNew : info.itemOld;
    described.mask = TVIF_HANDLE | TVIF_PARAM;
    described.hItem = item;
    described.lParam = static_cast<LPARAM>(GetItemData(item));
    // A nonzero answer refuses the change. The row then keeps its selection state, but a caret
    // move made above is not undone.
    if (notifyParent(info.hdr, TVN_SELCHANGING) != 0) return FALSE;
    SetItemState(item, newState & TVIS_SELECTED, TVIS_SELECTED);
    notifyParent(info.hdr, TVN_SELCHANGED);
    newState &= ~TVIS_SELECTED;
    newMask &= ~TVIS_SELECTED;
  }
  // Bits such as TVIS_CUT are applied without any notification.
  return newMask == 0 ? TRUE : SetItemState(item, newState, newMask);
}

// The tree stores no focus bit, so it is worked out by comparing the row with the caret.
UINT DraftingTree::GetItemStateEx(HTREEITEM item, UINT mask) const {
  UINT state = GetItemState(item, mask & ~kFocusBit);
  if ((mask & kFocusBit) != 0 && item == GetSelectedItem()) state |= kFocusBit;
  return state;
}

// Mouse -----------------------------------------------------------------------------------------

void DraftingTree::PreSelect(HTREEITEM item, bool left, nw::ui::Modifiers keys) {
  const bool selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
  if (left) {
    if (keys.shift) {
      // The anchor is taken from the caret at the first Shift click and kept for later ones, so
      // the range always grows from the same row. A left click without Shift resets it.
      if (anchorItem_ == nullptr) anchorItem_ = GetSelectedItem();
      SelectRange(anchorItem_, item, !keys.control);
      SetItemStateEx(item, kFocusBit, kFocusBit);
    } else if (keys.control) {
      anchorItem_ = nullptr;
    } else {
      // Pressing on an already selected row leaves the others selected, so that a drag can begin
      // on a group; FinishClick reduces the selection to this row if it was only a click.
      if (!selected) SelectAllVisibleExcept(false, item);
      SetItemStateEx(item, kFocusBit | TVIS_SELECTED, kFocusBit | TVIS_SELECTED);
      anchorItem_ = nullptr;
    }
  } else if (keys.control && !keys.shift) {
    anchorItem_ = item;
  } else if (!keys.shift) {
    // A right click inside the selection keeps the whole group, while one outside it selects just
    // that row.
    if (!selected) SelectAllVisibleExcept(false, item);
    SetItemStateEx(item, TVIS_SELECTED, TVIS_SELECTED);
  }
}

void DraftingTree::FinishClick(HTREEITEM item, bool left, nw::ui::Modifiers keys) {
  if (left && !keys.shift) {
    if (keys.control) {
      const bool selected = (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0;
      // Control toggles the row here and not in PreSelect, so a Control drag does not first
      // deselect the row it starts on.
      SetItemStateEx(item, selected ? 0 : TVIS_SELECTED, TVIS_SELECTED);
    } else {
      SelectAllVisibleExcept(false, item);
      SetItemStateEx(item, TVIS_SELECTED, TVIS_SELECTED);
    }
  }
  if (GetFocus() != this) SetFocus();
  NMTREEVIEW info;
  info.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
  info.itemNew.hItem = item;
  info.itemNew.lParam = static_cast<LPARAM>(GetItemData(item));
  notifyParent(info.hdr, left ? NM_CLICK : NM_RCLICK);
}

void DraftingTree::DoubleClick(HTREEITEM item) {
  const LPARAM data = static_cast<LPARAM>(GetItemData(item));
  if (IsFolderData(data)) {
    Expand(item, TVE_TOGGLE);
    TVITEMW record;
    record.mask = TVIF_PARAM | TVIF_STATE | TVIF_HANDLE;
    record.hItem = item;
    record.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
    record.state = GetItemState(item, record.stateMask);
    record.lParam = data;
    // The record is filled after the toggle, so the handler sees the new expanded state.
    if (handler_ != nullptr) handler_->OnItemSelected(&record);
  } else if (commandTarget_ != nullptr) {
    commandTarget_->PostCommand(static_cast<UINT_PTR>(data));
  }
}

void DraftingTree::userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) {
  // Kept in a local because handlers run by the click may destroy the window; it is tested before
  // the tree is used again.
  const HWND self = m_hWnd;
  if (multiSelect == 0) {
    // The base class is told that this is a single click, since the double click is carried out
    // below for both selection modes.
    CTreeCtrl::userClick(items, modifiers, false);
  } else {
    const HTREEITEM item = resolvePath(items);
    PreSelect(item, true, modifiers);
    // A click has no use for the point where it began.
    if (::IsWindow(self)) TrackClickOrDrag(item, true, modifiers, POINT{}, nullptr);
  }
  if (!doubleClick || !::IsWindow(self)) return;
  if (HTREEITEM caret = GetSelectedItem()) DoubleClick(caret);
}

void DraftingTree::userDrag(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, const nw::ui::DropPoint& drop) {
  if (multiSelect == 0) {
    CTreeCtrl::userDrag(items, modifiers, drop);
    return;
  }
  const HTREEITEM item = resolvePath(items);
  const HWND self = m_hWnd;
  PreSelect(item, true, modifiers);
  if (::IsWindow(self)) TrackClickOrDrag(item, true, modifiers, rowMiddle(item), &drop);
}

void DraftingTree::TrackClickOrDrag(HTREEITEM item, bool left, nw::ui::Modifiers keys, POINT point,
                                    const nw::ui::DropPoint* drop) {
  // Without a drop point the gesture was a plain click; with one the row is selected and a drag
  // begins.
  if (drop == nullptr) {
    FinishClick(item, left, keys);
    return;
  }
  SetItemStateEx(item, kFocusBit | TVIS_SELECTED, kFocusBit | TVIS_SELECTED);
  if ((GetStyle() & TVS_DISABLEDRAGDROP) != 0) return;
  NMTREEVIEW info;
  info.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
  info.itemNew.hItem = item;
  info.itemNew.lParam = static_cast<LPARAM>(GetItemData(item));
  info.ptDrag = point;
  // Must be in scope before the notification is sent, because the whole drag runs inside it.
  const nw::ui::ScopedDropPoint letGo(*drop);
  // The user's drags are made with the left button.
  notifyParent(info.hdr, TVN_BEGINDRAGW);
}

// Marks and deletion ----------------------------------------------------------------------------

void DraftingTree::CopySelection() {
  // Marking stores row handles only; no row is copied or moved. The marks show up as colours in
  // PrepareItemDraw.
  const std::list<HTREEITEM> selected = GetSelectedItems();
  markedItems_.assign(selected.begin(), selected.end());
  markIsCopy_ = 1;
}

void DraftingTree::CutSelection() {
  const std::list<HTREEITEM> selected = GetSelectedItems();
  markedItems_.assign(selected.begin(), selected.end());
  markIsCopy_ = 0;
}

void DraftingTree::MarkItems(const std::vector<int>& ids, bool copy) {
  markedItems_.clear();
  // Ids without a row are skipped, and the earlier marks are already gone by then.
  for (int id : ids)
    if (HTREEITEM item = FindItemByData(GetRootItem(), static_cast<LPARAM>(static_cast<std::uint32_t>(id))))
      markedItems_.push_back(item);
  markIsCopy_ = copy ? 1 : 0;
}

bool DraftingTree::HasItem(HTREEITEM item) const {
  int image = 0;
  int selectedImage = 0;
  // Asking for the picture serves as a test of the handle: the query fails for a row the tree no
  // longer has.
  return item != nullptr && GetItemImage(item, image, selectedImage) != FALSE;
}

bool DraftingTree::IsMarked(HTREEITEM item) const {
  return std::find(markedItems_.begin(), markedItems_.end(), item) != markedItems_.end();
}

void DraftingTree::DeleteAllowed(const std::vector<HTREEITEM>& items) {
  if (handler_ == nullptr) return;
  // All rows are put to the handler before the first is deleted, so it can still look at each of
  // them. Without a handler nothing is deleted.
  std::vector<HTREEITEM> allowed;
  for (HTREEITEM item : items)
    if (handler_->OnDeleteItem(item, true) != 0) allowed.push_back(item);
  // An item that went with an allowed ancestor is not deleted a second time: its handle is
  // gone then, and DeleteItem refuses it.
  for (HTREEITEM item : allowed) DeleteItem(item);
}

void DraftingTree::DeleteSelectedItems() {
  const std::list<HTREEITEM> selected = GetSelectedItems();
  DeleteAllowed({selected.begin(), selected.end()});
}

void DraftingTree::DeleteFeatureItems(const std::vector<int>& ids) {
  // Marks are cleared before any row goes, so that none is left holding the handle of a deleted
  // row. This happens even when no id matches.
  markedItems_.clear();
  std::vector<HTREEITEM> items;
  for (int id : ids)
    if (HTREEITEM item = FindItemByData(GetRootItem(), static_cast<LPARAM>(static_cast<std::uint32_t>(id))))
      items.push_back(item);
  if (!items.empty()) DeleteAllowed(items);
}

// Picks the text colour of a row and keeps its cut look up to date at each draw. A mark outranks
// grey, and a mark for copying sets no cut state. TVIS_CUT alone causes no selection notification,
// so drawing does not reach the handler's OnItemSelected.
COLORREF DraftingTree::PrepareItemDraw(HTREEITEM item) {
  COLORREF colour = CLR_DEFAULT;
  if (handler_ != nullptr && handler_->IsItemGrayed(item)) colour = kGreyText;
  if (IsMarked(item)) {
    colour = kMarkedText;
    if (markIsCopy_ == 0) SetItemStateEx(item, TVIS_CUT, TVIS_CUT);
  } else {
    SetItemStateEx(item, 0, TVIS_CUT);
  }
  return colour;
}

// Notifications ---------------------------------------------------------------------------------

void DraftingTree::OnItemExpanded(NMHDR* header, LRESULT* result) {
  // Expanding or collapsing is reported through the same handler call as selecting, so the handler
  // has to read the state in the record.
  if (handler_ != nullptr) handler_->OnItemSelected(&reinterpret_cast<NMTREEVIEW*>(header)->itemNew);
  *result = 0;
}

void DraftingTree::OnSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const NMTREEVIEW& change = *reinterpret_cast<NMTREEVIEW*>(header);
  if (change.itemNew.hItem == nullptr || handler_ == nullptr) return;
  if (GetSelectedCount() <= 1) {
    handler_->OnItemSelected(&change.itemNew);
    return;
  }
  // With several rows selected, the handler gets the first root row in place of the changed one.
  // Only the handle in this record is filled in on purpose, as the mask says.
  TVITEMW first;
  first.mask = TVIF_HANDLE;
  first.hItem = GetRootItem();
  handler_->OnItemSelected(&first);
}

// For this notification 0 lets the edit begin; in OnEndLabelEdit a nonzero result accepts the new
// text.
void DraftingTree::OnBeginLabelEdit(NMHDR*, LRESULT* result) { *result = 0; }

void DraftingTree::OnEndLabelEdit(NMHDR*, LRESULT* result) { *result = 1; }

void DraftingTree::OnBeginDrag(NMHDR* header, LRESULT* result) {
  *result = 0;
  const HTREEITEM item = reinterpret_cast<NMTREEVIEW*>(header)->itemNew.hItem;
  const HWND self = m_hWnd;
  // The order matters: the drop target must be registered and the source window published before
  // DoDragDrop, which returns only when the drag is over. The row is selected first because OnDrop
  // takes the source's selected row as the one being dragged.
  dropTarget_.Register(this);
  SelectItem(item);
  SelectDropTarget(item);
  DraftSourceTreeWindow = self;
  COleDataSource source;
  source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  // The drop may have destroyed this window, so the highlight is cleared only if it still exists.
  if (::IsWindow(self)) SelectDropTarget(nullptr);
}

// Drop target ----------------------------------------------------------------------------------

DROPEFFECT CTreeDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD keyState, CPoint) { return EffectOfKeys(keyState); }

DROPEFFECT CTreeDropTarget::OnDragOver(CWnd* window, COleDataObject*, DWORD keyState, CPoint point) {
  // Remembered for OnDrop, which works on this tree rather than on the window passed to it. Over
  // empty space the hit test gives no row and the highlight goes away.
  targetTree_ = dynamic_cast<DraftingTree*>(window);
  if (targetTree_ != nullptr) targetTree_->SelectDropTarget(targetTree_->HitTest(point));
  return EffectOfKeys(keyState);
}

void CTreeDropTarget::OnDragLeave(CWnd* window) {
  targetTree_ = dynamic_cast<DraftingTree*>(window);
  if (targetTree_ != nullptr) targetTree_->SelectDropTarget(nullptr);
}

BOOL CTreeDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT dropEffect, CPoint) {
  try {
    auto* source = dynamic_cast<DraftingTree*>(CWnd::FromHandlePermanent(DraftSourceTreeWindow));
    // Taking the pointer out ends its use with this drop, so a later drop needs a new OnDragOver
    // first.
    DraftingTree* target = std::exchange(targetTree_, nullptr);
    if (source == nullptr || target == nullptr) return TRUE;
    // The window that holds the source tree must implement the drop interface; otherwise the drop
    // counts as handled and changes nothing.
    auto* editor = dynamic_cast<IDraftingTreeDropOwner*>(source->GetParent());
    if (editor == nullptr) return TRUE;
    const HTREEITEM sourceItem = source->GetSelectedItem();
    // The highlighted row is the drop position, so it has to be read before the highlight is
    // cleared at the end. The editor is then given mode 1 for a move and 2 for any other effect.
    const HTREEITEM targetItem = target->GetDropHilightItem();
    if (target->GetImageList(TVSIL_NORMAL) == nullptr)
      target->SetImageList(source->GetImageList(TVSIL_NORMAL), TVSIL_NORMAL);
    // The editor's drop takes rows of its own tree: a row handle of another tree would name an
    // unrelated row of the editor's.
    if (source == &editor->Tree() && target == source)
      editor->DropTreeItem(sourceItem, targetItem, dropEffect == DROPEFFECT_MOVE ? 1 : 2);
    target->SelectDropTarget(nullptr);
  } catch (...) {
    // A drop never fails the drag that runs it; the editor tells the user of its own failures.
  }
  return TRUE;
}

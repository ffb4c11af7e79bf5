// MenuFlex: the record of one popup of a drafting window family's menus, so that a popup can
// move — torn off into a window of its own, given back, or laid out across the menu bar with
// "Menus Across" — and be found again.
//
// A top-level record stands for a feature table's popup of a menu bar; it owns one child record
// for every sub-menu at any depth below that popup (one flat list; groups may share a text).
// A record knows its popup (the menu object, stable while the menu lives), the window the popup
// is shown in and, for sub-menus, the menu that holds it. Records are matched by their popup,
// so that groups of the same name in different tables or depths never mix. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/afx.h"

class CMenu;
class DraftingMenu;

class MenuFlex {
 public:
  MenuFlex(const CString& name, CMenu* popup, DraftingMenu* window, CMenu* containing, bool topLevel);

  // The record (this one or a child) of the popup; null when none.
  MenuFlex* FindByPopup(const CMenu* popup);

  // Takes the popup out of its menu (the window's menu bar for a top-level record, unfolded
  // first; else the menu holding it). False when it is not there.
  bool RemoveFromMenu(DraftingMenu& window);
  // Puts the popup back into the window's menu bar (top-level) or its holding menu: before the
  // first entry in front of the last separator whose text begins with "&" or sorts after the
  // name; the popup's tear-off item (the entry after its last separator) is unchecked.
  bool InsertBack(DraftingMenu& window);
  // Puts the popup first in the window's menu bar.
  bool InsertAsFirst(DraftingMenu& window);
  // Moves the sub-menus before the popup's last separator (a top-level record's, in its
  // window's menu bar) to the bar just after the popup, in their order.
  bool FoldAcross();
  // Moves them back in front of the popup's last separator, in their order on the bar.
  bool UnfoldAcross();

  CString name;
  CMenu* popup = nullptr;
  std::vector<std::unique_ptr<MenuFlex>> children;
  DraftingMenu* window = nullptr;
  CMenu* containing = nullptr;  // null for a top-level record
  int removed = 0;              // 1 while torn off into another window
  int folded = 0;               // 1 while laid out across the menu bar
  int topLevel = 0;
};

// The position of the entry that opens `popup` in `menu`; -1 when none.
int PositionOfPopup(CMenu& menu, const CMenu* popup);
// The position after which a popup's tear-off item stands: its last separator; the item count
// when there is none.
int LastSeparatorPosition(CMenu& menu);

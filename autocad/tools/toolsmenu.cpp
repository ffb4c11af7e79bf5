#include "autocad/tools/toolsmenu.h"

#include "qvslib/src/ftm/feature.h"

void CollectSelectedLeafFeatures(DraftingTree& tree, CObList& out, HTREEITEM item, ToolsMenu& menu) {
  for (HTREEITEM child = item != nullptr ? tree.GetChildItem(item) : nullptr; child != nullptr;
       child = tree.GetNextSiblingItem(child)) {
    if (tree.ItemHasChildren(child)) {
      CollectSelectedLeafFeatures(tree, out, child, menu);
    } else if ((tree.GetItemState(child, TVIS_SELECTED) & TVIS_SELECTED) != 0) {
      out.AddTail(menu.GetFeatureByItem(child));
    }
  }
}

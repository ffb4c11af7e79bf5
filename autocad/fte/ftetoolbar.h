// CFTEToolBar: the feature table editor's tool bar (resource 4025). Left to right: Open... (drops
// the whole editor menu down), Save Database…, New Group, New Feature, Delete, Find Feature,
// Element Locate (drops its menu down), the four move buttons and the options pane switch, each
// showing its installed picture, with its text as the tool tip (none for the last two).
//
// Promises:
// - A click sends the button's command to the editor (the bar's owner), with no source window.
// - It holds the editor's list view flag; Find Feature is shown pressed while it is on.
// - The buttons' state is brought up to date before the bar is shown or clicked, as the class
//   library's idle update would: in read-only mode the buttons that change or save the table,
//   and Open..., whose menu then does nothing, are greyed; every other button is enabled.
// Main thread only.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "autocad/tools/draftingtoolbar.h"

class CFTEToolBar : public DraftingToolBar {
 public:
  static constexpr UINT kResourceId = 4025;

  // The find list replaces the tree.
  bool listView = false;

  // Enables or greys one of the buttons the editor switches itself (4053, 4054, 4447, 4710,
  // 40025, 40026); FALSE for any other id.
  BOOL EnableButton(UINT id, BOOL enable);
  // Every button's state from the editor's (read-only mode, list view).
  void UpdateButtons();

  void renderDetails(std::vector<std::wstring>& lines) override;
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;

 protected:
  std::span<const ButtonResource> ResourceButtons(UINT resourceId) const override;
  // The state of one button.
  void OnUpdateButton(CCmdUI* ui) const;
};

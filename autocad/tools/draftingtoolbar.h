// DraftingToolBar: the tool bar of the drafting windows (tool bar resource 4005: Identify or
// Add Feature, the tools display filter and Drawing Scale), also the base of the feature table
// editor's tool bar.
//
// Its buttons only post the window command they stand for to the owner: the filter button
// asks for the state it does not show, the feature button for Add Feature when the logged-in
// user may add features, else Identify Feature. Pressed looks are set by the owner's
// indicators, never by a click. Main thread only.
#pragma once

#include <span>

#include "platform/ui/toolbar.h"

class DraftingToolBar : public CToolBar {
 public:
  // Command ids of the buttons.
  static constexpr UINT kFeatureButton = 40012;
  static constexpr UINT kFilterButton = 40013;
  static constexpr UINT kDrawingScaleButton = 40009;
  static constexpr UINT kPresentationButton = 40033;
  static constexpr UINT kToolBarResource = 4005;

  // A button of a tool bar resource: its command, its tool tip (empty for none) and the name of
  // its picture in the resource's bitmap (an installed picture, bitmapresource.h).
  struct ButtonResource {
    UINT id;
    const wchar_t* toolTip;
    const wchar_t* picture;
  };

  DraftingToolBar() = default;

  // Creates the bar across the top of `owner` and loads the resource's buttons. 0 without an
  // owner, when the window cannot be made or for an unknown resource; else 1.
  int CreateAndLoad(CWnd* owner, UINT resourceId);

 protected:
  // The buttons of the resource, left to right; empty for a resource this bar does not know.
  // Bars that derive from this one load their own resources through it.
  virtual std::span<const ButtonResource> ResourceButtons(UINT resourceId) const;

  afx_msg void OnFilterButton();
  afx_msg void OnFeatureButton();
  afx_msg void OnPresentationButton();
  DECLARE_MESSAGE_MAP()

 private:
  void PostToOwner(UINT command) const;

  CWnd* owner_ = nullptr;
};

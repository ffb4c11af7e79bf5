// CMyToolBar: the nine buttons above a Draft or tear-off palette's list: Home, Back, Forward,
// Favorites, History, Drawing Scale, Change Feature Tables, Find Feature and Layer Filter.
// Buttons that act on the set set its own-command flag and post the command to the set's
// window; Drawing Scale runs "QVSDRAWINGSCALE"; Change Feature Tables skips the next drawing
// brand check and queues QVSDRAFT, which reopens the palettes once this click has returned
// (the click's own palette set is replaced by then). Each button's enable state is stored in
// the bar and applied at once. All start enabled but Back and Forward.
#pragma once

#include <array>

#include "platform/ui/toolbar.h"

class CMyPalette;
class CMyPaletteSet;

class CMyToolBar : public CToolBar {
 public:
  // Creates the bar in the palette with its nine buttons, their pictures and tool tips, sized to its fixed
  // layout at the palette's top left. FALSE without a palette window.
  BOOL CreateAndLoad(CMyPalette& palette, CMyPaletteSet& set);
  // Stores the state of one of the nine buttons and enables or disables it; other ids are ignored.
  void SetButtonState(UINT commandId, BYTE state);
  BYTE ButtonState(UINT commandId) const;

  afx_msg void OnHome() { PostToSet(40038); }
  afx_msg void OnBack() { PostToSet(40045); }
  afx_msg void OnForward() { PostToSet(40046); }
  afx_msg void OnFavorites() { PostToSet(40048); }
  afx_msg void OnHistory() { PostToSet(40047); }
  afx_msg void OnDrawingScale();
  afx_msg void OnChangeFeatureTables();
  afx_msg void OnFindFeature() { PostToSet(40061); }
  afx_msg void OnLayerFilter() { PostToSet(40063); }

  CMyPalette* palette = nullptr;
  CMyPaletteSet* set = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void PostToSet(UINT commandId);
  std::array<BYTE, 9> states_{1, 0, 0, 1, 1, 1, 1, 1, 1};
};

// The command ids of the nine buttons, in bar order.
inline constexpr std::array<UINT, 9> kPaletteToolBarButtons = {40038, 40045, 40046, 40048, 40047,
                                                                40050, 40051, 40061, 40063};

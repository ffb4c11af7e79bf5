// CAdUiPaletteSet: the CAD host's palette set, a dockable bar holding palettes as tabs.
//
// A set is created with a title, a window style, a rectangle, a parent (the host's main window)
// and a palette-set style (PSS_ flags). Palettes are added, removed and activated by pointer or
// index; exactly one palette is active while the set holds any, and only the active palette is
// visible. The set does not own its palettes: the caller deletes a palette after removing it.
//
// The UI drivers reach a set by its title (`window "Normwright Draft"`), its palettes' controls
// by id, its tabs as the control ADUI_IDC_PALETTE_TABS (`select 59632 2` or
// `select 59632 "Walls"` activates a palette; `rclick 59632 0` sends the set WM_RBUTTONDOWN on
// that tab), and its close box with `close` when the style has PSS_CLOSE_BUTTON.
//
// Layout: Save writes the set's docking state, opacity and active palette into an element
// (the caller's "PS" element) and lets each palette add its own element; Load reads what Save
// wrote, and also the docking element alone (CAdUiDockControlBar with FloatInfo and DockInfo)
// that callers write as a default layout. Load of an element it does not understand changes
// nothing and answers FALSE.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/ui/aduidock.h"
#include "platform/ui/aduipalette.h"

// Palette-set styles.
constexpr DWORD PSS_EDIT_NAME = 0x0001;
constexpr DWORD PSS_PROPERTIES_MENU = 0x0002;
constexpr DWORD PSS_AUTO_ROLLUP = 0x0004;
constexpr DWORD PSS_CLOSE_BUTTON = 0x0008;
constexpr DWORD PSS_SNAP = 0x0020;
constexpr DWORD PSS_SINGLE_PALETTE_TAB = 0x0040;

// Hit codes of CAdUiPaletteSet::HitTest.
constexpr UINT PSHT_NOWHERE = 0;
constexpr UINT PSHT_CLIENT = 1;
constexpr UINT PSHT_TAB = 6;

// The tab strip of a palette set, as the UI drivers name it.
constexpr int ADUI_IDC_PALETTE_TABS = 0xE8F0;

class CAdUiPaletteSet : public CAdUiDockControlBar {
 public:
  // Height of the tab strip at the top of the set's client area, and the widest a tab gets:
  // tabs share the set's width when they do not fit side by side.
  static constexpr int kTabHeight = 20;
  static constexpr int kTabWidth = 80;

  CAdUiPaletteSet();
  ~CAdUiPaletteSet() override;

  // Creates the set's window (hidden unless `style` has WS_VISIBLE) at `rect`, floating.
  // FALSE when the window exists already.
  virtual BOOL Create(LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent,
                      DWORD paletteSetStyle = PSS_PROPERTIES_MENU | PSS_AUTO_ROLLUP | PSS_CLOSE_BUTTON);
  using CWnd::Create;

  DWORD GetPaletteSetStyle() const { return paletteSetStyle_; }
  void SetPaletteSetStyle(DWORD style) { paletteSetStyle_ = style; }

  // The set's name is its title.
  std::wstring GetName() const { return windowText(); }
  BOOL SetName(const std::wstring& name);

  // Appends a created palette (a child of this set); the index, -1 when the palette has no
  // window or is in the set already. The first palette added becomes the active one.
  int AddPalette(CAdUiPalette* palette);
  // Takes the palette out of the list and hides it; when it was active, the palette before it
  // (else the first) becomes active. FALSE when it is not in the set.
  BOOL RemovePalette(CAdUiPalette* palette);
  BOOL RemovePalette(int index);
  int GetPaletteCount() const { return static_cast<int>(palettes_.size()); }
  // nullptr outside the range.
  CAdUiPalette* GetPalette(int index) const;
  int GetPaletteIndex(const CAdUiPalette* palette) const;
  CAdUiPalette* GetActivePalette() const;
  int GetActivePaletteTabIndex() const { return active_; }
  // Makes the palette active: the old one's OnKillActive may refuse (FALSE), then the new one
  // is shown and its OnSetActive runs. FALSE when the palette is not in the set or refused.
  BOOL SetActivePalette(CAdUiPalette* palette);
  BOOL SetActivePalette(int index);

  // Rolls the set up to its title bar (RollOut shows it whole again); the palettes stay.
  void RollUp() { rolledUp_ = true; }
  void RollOut() { rolledUp_ = false; }
  bool IsRolledUp() const { return rolledUp_; }

  // 0 (transparent) to 100 (opaque); 100 after Create. Values outside are refused (FALSE).
  int GetOpacity() const { return opacity_; }
  BOOL SetOpacity(int opacity);

  // Layout (see the header comment). FALSE when the element is empty or not understood.
  BOOL Load(pugi::xml_node node);
  BOOL Save(pugi::xml_node node);

  // Sizes the set keeps within: the largest minimum of its palettes below the tab strip.
  virtual void GetMinimumSize(CSize& size);
  virtual void GetMaximumSize(CSize& size);
  // The framework's translation of a message before its window sees it; TRUE: handled.
  BOOL PreTranslateMessage(MSG* msg) override;

  // Where `point` (client coordinates) is: PSHT_TAB on a palette's tab, PSHT_CLIENT below the
  // tabs, PSHT_NOWHERE outside. `tab` receives the tab's palette index for PSHT_TAB.
  UINT HitTest(CPoint point, int* tab = nullptr) const;
  // A palette's tab rectangle in client coordinates (empty outside the range).
  RECT tabRect(int index) const;
  int tabWidth() const;

  bool hasCloseButton() const override { return (paletteSetStyle_ & PSS_CLOSE_BUTTON) != 0; }
  bool reachableByTitle() const override { return true; }
  std::wstring renderValue() override;
  void renderDetails(std::vector<std::wstring>& lines) override;

 private:
  void showOnly(int index);

  DWORD paletteSetStyle_ = 0;
  std::vector<CAdUiPalette*> palettes_;
  int active_ = -1;
  int opacity_ = 100;
  bool rolledUp_ = false;
  CWnd* tabs_ = nullptr;
};

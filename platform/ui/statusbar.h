// CStatusBar: a bar of text panes along the bottom of its parent. Each pane has an indicator id,
// a style (SBPS_NORMAL, or SBPS_STRETCH: it takes the width left over) and a width in pixels.
// The texts are the program's; the UI drivers read them from the bar's rendering.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controlbar.h"

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_STRETCH = 0x0800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

class CStatusBar : public CControlBar {
 public:
  // Creates the bar as a child of `parent`. FALSE when the window exists.
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
  using CWnd::Create;

  // Replaces the panes: one per id, normal style, width 0 and empty text.
  BOOL SetIndicators(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(state_.panes.size()); }
  // FALSE outside the panes.
  BOOL SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
  BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
  std::wstring GetPaneText(int index) const;

  std::wstring renderValue() override;

 protected:
  void takeStateFrom(CWnd& from) override { state_ = dynamic_cast<CStatusBar&>(from).state_; }
  void resetState() override { state_ = {}; }

 private:
  struct Pane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    int width = 0;
    std::wstring text;
  };
  struct State {
    std::vector<Pane> panes;
  };
  bool valid(int index) const { return index >= 0 && index < GetCount(); }
  State state_;
};

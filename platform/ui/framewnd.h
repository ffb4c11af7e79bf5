// CFrameWnd: a frame window with a menu bar loaded from a menu resource (popupmenu.h).
//
// Create makes the window (a child of `parent` when one is given, so it goes with its owner),
// adds WS_EX_CLIENTEDGE as the class library's frames do, loads the menu, then sends WM_CREATE
// (a result of -1 destroys the window and Create answers FALSE) and a first WM_SIZE. The menu
// bar is shown in the window's rendering; a UI driver chooses one of its commands with a click
// on the frame whose items are the texts (or positions) from the bar down to the command
// ("&Tools", "&Filter", "On"; the "&" may be left out), which sends WM_COMMAND with the full
// 32-bit command id.
// Destroying the window destroys its menu. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/popupmenu.h"
#include "platform/ui/wnd.h"

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(id) reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(static_cast<WORD>(id)))
#endif

class CFrameWnd : public CWnd {
 public:
  // `menuName` is MAKEINTRESOURCE of a menu resource id, or null for no menu.
  BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent = nullptr,
              LPCTSTR menuName = nullptr, DWORD exStyle = 0);
  using CWnd::Create;
  BOOL DestroyWindow() override;

  // The menu bar; null without one.
  CMenu* GetMenu() const { return menu_.GetSafeHmenu() != nullptr ? const_cast<CMenu*>(&menu_) : nullptr; }
  // Redraws the menu bar (counted for tests; there is no display).
  void DrawMenuBar() { ++menuBarDraws_; }
  int menuBarDrawCount() const { return menuBarDraws_; }
  void ActivateFrame(int showCommand = SW_SHOWNORMAL) { ShowWindow(showCommand); }

  // Menu items without a handler are greyed while set (kept for the callers; items are never
  // greyed automatically here).
  BOOL m_bAutoMenuEnable = TRUE;

  bool reachableByTitle() const override { return true; }
  CMenu* windowMenu() const override { return GetMenu(); }
  void userClick(const nw::ui::ItemPath& items, nw::ui::Modifiers modifiers, bool doubleClick) override;

 private:
  CMenu menu_;
  int menuBarDraws_ = 0;
};

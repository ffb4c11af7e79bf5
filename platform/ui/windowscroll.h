// The standard scroll bars of ordinary windows (a dialog that scrolls its own contents), moving
// a window's contents (ScrollWindow), and the system metrics and settings such scrolling reads.
//
// The bars follow Win32: a position is kept within min … max − (page − 1) (max when the page is
// 0). A window without bars set answers GetScrollInfo with FALSE. ScrollWindow moves every child
// window of the window by the shift. The wheel's scroll lines are a process setting, 3 until set
// with SPI_SETWHEELSCROLLLINES. Main thread only.
#pragma once

#include <climits>

#include "platform/ui/winuser.h"

constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr short WHEEL_DELTA = 120;
constexpr UINT WHEEL_PAGESCROLL = UINT_MAX;

// Scroll request codes of WM_HSCROLL and WM_VSCROLL beyond those of winuser.h.
constexpr int SB_LINEUP = 0, SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1, SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2, SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3, SB_PAGERIGHT = 3;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;

constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_SETWHEELSCROLLLINES = 0x0069;

// Sets the parts named by info->fMask of the window's bar (SB_HORZ or SB_VERT); the position
// after clamping. 0 for a handle that is not a live window. Standing in for the user's drag of
// the thumb, SIF_TRACKPOS sets the track position (Win32 ignores it); every other change of the
// position moves the track position with it.
int SetScrollInfo(HWND hWnd, int bar, const SCROLLINFO* info, BOOL redraw);
// FALSE when the handle is not a live window or its bar was never set.
BOOL GetScrollInfo(HWND hWnd, int bar, SCROLLINFO* info);
// Whether the window's bar, once set, is seen: while its page is smaller than its range, or
// greyed when last set with SIF_DISABLENOSCROLL; `shown` receives the share of the range the page
// shows (1 when it cannot scroll). FALSE for a bar never set.
BOOL ScrollBarShown(HWND hWnd, int bar, double* shown);
// The previous position; the new one is clamped to the bar's range.
int SetScrollPos(HWND hWnd, int bar, int position, BOOL redraw);
// Moves the window's children by dx, dy; the rectangles are not supported and must be null.
BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
// The width of a vertical and the height of a horizontal scroll bar (17 pixels), the screen's
// size (a fixed 1920 x 1080: there is no display); 0 otherwise.
int GetSystemMetrics(int index);
// SPI_GETWHEELSCROLLLINES (into a UINT at pvParam) and SPI_SETWHEELSCROLLLINES (from uiParam);
// FALSE for any other action.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni);

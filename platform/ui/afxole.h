// OLE drag and drop between windows of the process: drop targets registered for windows and the
// drag loop of a data source.
//
// There is no mouse: a drag is the UI driver's drag gesture ("drag ... onto ...", steps.h). The
// control the gesture starts in tells its owner (a tree sends TVN_BEGINDRAG); while that runs,
// the gesture's drop end (DropPoint: the window and the client point let go over, with the keys
// held) is the one a COleDataSource::DoDragDrop is dropped on. DoDragDrop then calls the drop
// target registered for that window in the order a drag over it would: OnDragEnter, OnDragOver,
// then OnDrop when the target offered an allowed effect, else OnDragLeave. It returns the
// effect dropped, or DROPEFFECT_NONE when nothing was dropped: no gesture running (the user let
// go at once), no target registered for the window, no allowed effect, or OnDrop answered
// FALSE. A gesture's drop end serves one DoDragDrop only.
// Key states given to the target: MK_LBUTTON, with MK_CONTROL and MK_SHIFT as the gesture holds
// them. No data is carried: the two ends know each other through their own program state.
// REQUIRES: main thread.
#pragma once

#include "platform/ui/gesture.h"
#include "platform/ui/wnd.h"

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;

// What is dragged; empty on this platform.
class COleDataObject {};

class COleDropTarget {
 public:
  COleDropTarget() = default;
  // Revokes the registration.
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // Makes this the drop target of the window. FALSE when the window has no handle, or when
  // this or the window is already registered with another live one (as RegisterDragDrop
  // refuses a second target); TRUE again for the same pair. A registration whose window was
  // destroyed is given up.
  BOOL Register(CWnd* window);
  // Ends the registration; nothing when there is none.
  void Revoke();

  // The effect offered for what is dragged over `window` at `point` (client coordinates).
  virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave(CWnd* window);
  // TRUE: the drop was taken.
  virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT dropEffect, CPoint point);

 private:
  HWND window_ = nullptr;
};

class COleDataSource {
 public:
  // Runs the drag to the running gesture's drop end; the effect dropped (one of `allowed`).
  DROPEFFECT DoDragDrop(DWORD allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE, LPCRECT startDragRect = nullptr);
};

namespace nw::ui {

// Where a drag gesture lets go.
struct DropPoint {
  HWND window = nullptr;
  POINT point{};  // client coordinates of `window`
  Modifiers keys;
};

// Holds a drag gesture's drop end for the DoDragDrop its source starts while the object lives.
class ScopedDropPoint {
 public:
  explicit ScopedDropPoint(const DropPoint& drop);
  ~ScopedDropPoint();
  ScopedDropPoint(const ScopedDropPoint&) = delete;
  ScopedDropPoint& operator=(const ScopedDropPoint&) = delete;

 private:
  bool hadPrevious_ = false;
  DropPoint previous_;
};

}  // namespace nw::ui

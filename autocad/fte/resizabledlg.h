// CResizableDlg: a dialog base that keeps its child controls in place while the user resizes
// the dialog. Each subclass registers its controls (id and anchor flags) in its constructor
// through SetupAnchors; the controls' rectangles and margins are recorded once, at the first
// initialisation, and every size change (but minimising) lays them out again from those
// records. Proportional rules divide by the dialog's outer size when it was created and
// multiply by the current client size. Records of controls the template lacks are skipped.
// No layout runs before the window exists or after it is destroyed. Main thread only.
#pragma once

#include "platform/mfc/afxtempl.h"
#include "platform/ui/dialog.h"

// Anchor flags of a control.
enum : DWORD {
  kAnchorKeepHorizontal = 0x1,      // the recorded horizontal place and width
  kAnchorKeepTop = 0x2,             // the recorded top
  kAnchorRight = 0x4,               // the distance to the right edge, width unchanged
  kAnchorBottom = 0x8,              // the distance to the bottom edge, height unchanged
  kAnchorScaleWidth = 0x10,         // width in proportion to the dialog's width
  kAnchorScaleHeight = 0x20,        // height in proportion to the dialog's height
  kAnchorScaleLeft = 0x40,          // left edge in proportion to the dialog's width
  kAnchorScaleTop = 0x80,           // top edge in proportion to the dialog's height
  kAnchorStretchHorizontal = 0x100, // left and right margins kept
  kAnchorStretchVertical = 0x200,   // top and bottom margins kept
  kAnchorScaleWidthFromRight = 0x400,  // with kAnchorScaleWidth: laid out from the right margin
};

// One anchored control: its rectangle in client coordinates and its margins when recorded.
struct CDlgControlInfo {
  RECT rect{};
  WORD id = 0;
  DWORD flags = 0;
  int leftMargin = 0;
  int rightMargin = 0;
  int topMargin = 0;
  int bottomMargin = 0;
  int recorded = 0;
};

class CResizableDlg : public CDialog {
 public:
  CResizableDlg(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent = nullptr);

  // The base initialisation, then the rectangle and margins of every existing control not yet
  // recorded. TRUE.
  BOOL OnInitDialog() override;
  // Subclasses append their controls' records here, called from their own constructors.
  virtual void SetupAnchors() = 0;
  // Called after every layout; nothing in the base.
  virtual void OnControlsRepositioned() {}
  // The client rectangle; empty while there is no window.
  virtual RECT GetLayoutRect() const;
  // Moves every existing anchored control for the current layout rectangle.
  virtual void RepositionControls();

  // A record of the control with these flags, not yet recorded.
  void AddAnchor(WORD id, DWORD flags);

  CArray<CDlgControlInfo, const CDlgControlInfo&> anchors;
  int creationWidth = 0;
  int creationHeight = 0;
  UINT templateId;

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

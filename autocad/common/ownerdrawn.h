// Two control classes that dialogs attach to template controls: CClrButton, a push button
// painted in its own text and face colours with a classic 3D frame (the template gives it
// BS_OWNERDRAW), and CHyperLink, a static text shown as a link that tells its parent of a click
// (message kLinkClickedMessage, wParam the link's id) or, when told not to, opens its address.
//
// Painting goes to the device context of the owner-draw request (a recording CDC here). The
// link's text colour is visitedColor once clicked, else hoverColor while the mouse is over it,
// else linkColor, in an underlined copy of the control's font. Opening an address goes through the shell's "open" (xdg-open; without a
// display it fails and OpenUrl gives false). Only web and mail addresses are opened: a link
// names no program, file or other scheme the shell would run.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/paintdc.h"

class CClrButton : public CButton {
 public:
  CClrButton();
  void SetColors(COLORREF text, COLORREF face);
  void SetAllColors(COLORREF text, COLORREF face, COLORREF disabledFace);
  void ResetColors();
  // Paints the button for the request's state (disabled, pressed, focused or default).
  void DrawItem(LPDRAWITEMSTRUCT item) override;

  COLORREF textColor;
  COLORREF faceColor;
  COLORREF disabledFaceColor;
  COLORREF lightColor;
  COLORREF highlightColor;
  COLORREF shadowColor;
  COLORREF darkShadowColor;
};

// The parent's notice of a link click.
constexpr UINT kLinkClickedMessage = WM_USER + 101;

class CHyperLink : public CStatic {
 public:
  static constexpr UINT kToolId = 1001;

  bool SetNotifyParent(bool notify) { return notifyParent = notify; }
  bool EnableToolTip(bool enable) { return toolTipEnabled = enable; }
  void SetLinkText(CString text);
  CString GetLinkText() const { return linkText; }
  void SetUrl(CString address) { url = std::move(address); }
  CString GetUrl() const { return url; }
  void SetHoverColor(COLORREF color) { hoverColor = color; }
  void SetLinkColor(COLORREF color) { linkColor = color; }
  void SetVisitedColor(COLORREF color) { visitedColor = color; }
  // Only while tooltips are enabled.
  void SetToolTipText(const CString& text);
  void SetToolTipBkColor(COLORREF color) { toolTipBackColor = color; }
  void SetToolTipTextColor(COLORREF color) { toolTipTextColor = color; }
  // Opens an "http:", "https:" or "mailto:" address (scheme without case) with the shell's
  // "open", minimised; true when the shell accepted it. Any other address is not opened: a
  // message box names it and the result is false.
  bool OpenUrl(CString address);
  // The colour the text is drawn in now.
  COLORREF CurrentTextColor() const;

  void PreSubclassWindow() override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  bool notifyParent = true;
  bool toolTipEnabled = false;
  bool hovering = false;
  bool visited = false;
  bool mouseCaptured = false;
  CFont linkFont;
  CString toolTipText;
  COLORREF toolTipBackColor = 0xFFFFE1;
  COLORREF toolTipTextColor = 0;
  CString linkText;
  CString url;
  COLORREF hoverColor = 0xFF0000;
  COLORREF linkColor = 0xFF0000;
  COLORREF visitedColor = 0xFF0000;

 protected:
  afx_msg void OnClicked();
  // The reflected colour request: the link's current colour on a transparent background.
  afx_msg HBRUSH CtlColor(CDC* dc, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  void onMouseMove(POINT point);
};

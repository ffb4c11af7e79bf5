#include "autocad/common/ownerdrawn.h"

#include <cwchar>

#include "platform/ui/msgbox.h"
#include "platform/ui/wingdi.h"
#include "platform/win/process.h"

namespace {

bool IsWebOrMailAddress(const CString& address) {
  for (const wchar_t* scheme : {L"http:", L"https:", L"mailto:"})
    if (address.Left(static_cast<int>(std::wcslen(scheme))).CompareNoCase(scheme) == 0) return true;
  return false;
}

void edge(CDC& dc, COLORREF color, int x1, int y1, int x2, int y2) {
  CPen pen(PS_SOLID, 1, color);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
  dc.SelectObject(old);
}

// Top and left edges in one colour, bottom (row bottom-1) and right (column right-1) in another.
void frame(CDC& dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  edge(dc, topLeft, r.left, r.top, r.right, r.top);
  edge(dc, topLeft, r.left, r.top, r.left, r.bottom);
  edge(dc, bottomRight, r.left, r.bottom - 1, r.right, r.bottom - 1);
  edge(dc, bottomRight, r.right - 1, r.top, r.right - 1, r.bottom);
}

RECT shrunk(RECT r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }
RECT offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

CClrButton::CClrButton() { ResetColors(); }

void CClrButton::SetColors(COLORREF text, COLORREF face) {
  textColor = text;
  faceColor = face;
  disabledFaceColor = GetSysColor(COLOR_BTNFACE);
  Invalidate(FALSE);
}

void CClrButton::SetAllColors(COLORREF text, COLORREF face, COLORREF disabledFace) {
  textColor = text;
  faceColor = face;
  disabledFaceColor = disabledFace;
  Invalidate(FALSE);
}

void CClrButton::ResetColors() {
  textColor = GetSysColor(COLOR_BTNTEXT);
  faceColor = GetSysColor(COLOR_BTNFACE);
  disabledFaceColor = GetSysColor(COLOR_BTNFACE);
  lightColor = GetSysColor(COLOR_3DLIGHT);
  highlightColor = GetSysColor(COLOR_BTNHIGHLIGHT);
  shadowColor = GetSysColor(COLOR_BTNSHADOW);
  darkShadowColor = GetSysColor(COLOR_3DDKSHADOW);
  Invalidate(FALSE);
}

void CClrButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC& dc = *CDC::FromHandle(item->hDC);
  const RECT whole = item->rcItem;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const bool pressed = (item->itemState & ODS_SELECTED) != 0;
  const bool focused = (item->itemState & ODS_FOCUS) != 0;
  dc.FillSolidRect(whole, disabled ? disabledFaceColor : faceColor);
  RECT r = whole;
  if (pressed) {
    frame(dc, r, darkShadowColor, darkShadowColor);
    frame(dc, shrunk(r, 1), shadowColor, shadowColor);
  } else {
    if (focused || (item->itemState & ODS_DEFAULT) != 0) {
      frame(dc, r, 0, 0);
      r = shrunk(r, 1);
    }
    frame(dc, r, highlightColor, darkShadowColor);
    frame(dc, shrunk(r, 1), lightColor, shadowColor);
  }
  std::wstring text = windowText().substr(0, 512);
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  dc.SetBkMode(TRANSPARENT);
  if (disabled) {
    RECT box = whole;
    dc.SetTextColor(0xFFFFFF);
    dc.DrawText(text, &box, kCentred);
    box = offset(whole, -1, -1);
    dc.SetTextColor(0x808080);
    dc.DrawText(text, &box, kCentred);
  } else {
    RECT box = pressed ? whole : offset(whole, -1, -1);
    dc.SetTextColor(textColor);
    dc.DrawText(text, &box, kCentred);
  }
  if (focused) {
    const RECT focus = shrunk(whole, 4);
    dc.DrawFocusRect(&focus);
  }
}

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
  ON_CONTROL_REFLECT(STN_CLICKED, &CHyperLink::OnClicked)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

void CHyperLink::SetLinkText(CString text) {
  linkText = std::move(text);
  SetWindowText(linkText.GetString());
}

void CHyperLink::SetToolTipText(const CString& text) {
  if (toolTipEnabled) toolTipText = text;
}

bool CHyperLink::OpenUrl(CString address) {
  if (!IsWebOrMailAddress(address)) {
    CString message;
    message.Format(L"The link \"%s\" was not opened: only web (http, https) and mail (mailto) addresses are opened.",
                   address);
    MessageBoxW(GetSafeHwnd(), message, L"Normwright", MB_OK | MB_ICONWARNING);
    return false;
  }
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWMINIMIZED);
  return reinterpret_cast<INT_PTR>(result) >= 32;
}

COLORREF CHyperLink::CurrentTextColor() const {
  if (visited) return visitedColor;
  return hovering ? hoverColor : linkColor;
}

void CHyperLink::PreSubclassWindow() {
  ModifyStyle(0, SS_NOTIFY);
  LOGFONTW look{};
  if (const CFont* current = GetFont()) current->GetLogFont(&look);
  else CFont{}.GetLogFont(&look);
  look.lfUnderline = TRUE;
  linkFont.CreateFontIndirect(&look);
  SetFont(&linkFont);
  CStatic::PreSubclassWindow();
  toolTipText.Empty();
}

BOOL CHyperLink::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSEMOVE) {
    onMouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
    *result = 0;
    return TRUE;
  }
  return CStatic::OnWndMsg(message, wParam, lParam, result);
}

HBRUSH CHyperLink::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(CurrentTextColor());
  dc->SetBkMode(TRANSPARENT);
  return nullptr;
}

void CHyperLink::onMouseMove(POINT point) {
  RECT client;
  GetClientRect(&client);
  const bool inside = point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
  if (hovering && !inside) {
    hovering = false;
    mouseCaptured = false;
  } else if (!hovering && inside) {
    hovering = true;
    mouseCaptured = true;
  }
  Invalidate();
}

void CHyperLink::OnClicked() {
  if (notifyParent) {
    if (CWnd* parent = GetParent()) parent->SendMessage(kLinkClickedMessage, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  } else {
    OpenUrl(url);
  }
  visited = true;
  Invalidate();
}

#include "autocad/fte/resizabledlg.h"

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// value * current / created in single precision, truncated.
int Scale(int value, int current, int created) {
  return static_cast<int>(static_cast<float>(value) * static_cast<float>(current) / static_cast<float>(created));
}

void MoveToTop(RECT& rect, int top) {
  const int height = Height(rect);
  rect.top = top;
  rect.bottom = top + height;
}

}  // namespace

BEGIN_MESSAGE_MAP(CResizableDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CResizableDlg::CResizableDlg(const nw::ui::DialogTemplate& dialogTemplate, CWnd* parent)
    : CDialog(dialogTemplate, parent), templateId(dialogTemplate.id) {}

void CResizableDlg::AddAnchor(WORD id, DWORD flags) {
  CDlgControlInfo info;
  info.id = id;
  info.flags = flags;
  anchors.Add(info);
}

BOOL CResizableDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT client;
  GetClientRect(&client);
  for (INT_PTR i = 0; i < anchors.GetSize(); ++i) {
    CDlgControlInfo& info = anchors[i];
    CWnd* control = GetDlgItem(info.id);
    if (control == nullptr || info.recorded != 0) continue;
    // A child's window rectangle is already in its dialog's client coordinates.
    control->GetWindowRect(&info.rect);
    info.leftMargin = info.rect.left;
    info.rightMargin = Width(client) - info.rect.right;
    info.topMargin = info.rect.top;
    info.bottomMargin = Height(client) - info.rect.bottom;
    info.recorded = 1;
  }
  return TRUE;
}

RECT CResizableDlg::GetLayoutRect() const {
  RECT rect{};
  if (IsWindow()) GetClientRect(&rect);
  return rect;
}

void CResizableDlg::RepositionControls() {
  if (creationWidth == 0 || creationHeight == 0) return;
  const RECT layout = GetLayoutRect();
  const int W = Width(layout);
  const int H = Height(layout);
  if (!IsWindow() || anchors.IsEmpty()) return;
  for (INT_PTR i = 0; i < anchors.GetSize(); ++i) {
    const CDlgControlInfo& info = anchors[i];
    CWnd* control = GetDlgItem(info.id);
    if (control == nullptr) continue;
    const RECT r = info.rect;
    const int w = Width(r);
    const int h = Height(r);
    const DWORD flags = info.flags;
    RECT rect = r;

    if (flags & kAnchorStretchHorizontal) {
      rect.left = info.leftMargin;
      rect.right = W - info.rightMargin;
    }
    if (flags & kAnchorStretchVertical) {
      rect.top = info.topMargin;
      rect.bottom = H - info.bottomMargin;
    }
    if (flags & kAnchorScaleLeft) {
      const int x = Scale(info.leftMargin, W, creationWidth);
      rect = RECT{x, r.top, x + w, r.bottom};
    }
    if (flags & kAnchorScaleWidth) {
      const int scaledWidth = Scale(w, W, creationWidth);
      if (flags & kAnchorScaleWidthFromRight) {
        const int right = W - info.rightMargin - 1;
        rect = RECT{right - scaledWidth, r.top, right, r.bottom};
      } else {
        rect = RECT{rect.left, r.top, rect.left + scaledWidth, r.bottom};
      }
    } else if (flags & kAnchorRight) {
      rect = RECT{W - info.rightMargin - w, r.top, W - info.rightMargin, r.bottom};
    } else if (flags & kAnchorKeepHorizontal) {
      rect = r;
    }
    if (flags & kAnchorScaleTop) MoveToTop(rect, Scale(info.topMargin, H, creationHeight));
    if (flags & kAnchorScaleHeight)
      rect.bottom = rect.top + Scale(h, H, creationHeight);
    else if (flags & kAnchorBottom)
      MoveToTop(rect, H - info.bottomMargin - h);
    else if (flags & kAnchorKeepTop)
      rect.top = r.top;

    control->MoveWindow(&rect, TRUE);
    control->Invalidate();
  }
  OnControlsRepositioned();
}

void CResizableDlg::OnSize(UINT type, int, int) {
  Default();
  // The host creates no WM_CREATE: the first size a new window hears is its creation size.
  if (creationWidth == 0 && creationHeight == 0) {
    RECT window;
    GetWindowRect(&window);
    creationWidth = Width(window);
    creationHeight = Height(window);
  }
  if (type != SIZE_MINIMIZED) RepositionControls();
}

void CResizableDlg::OnDestroy() {
  creationWidth = 0;
  creationHeight = 0;
  Default();
}

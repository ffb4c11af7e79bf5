// The snapshot module's entry: window snapshots drawn with cairo (snapshot.h).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/ui/aduipaletteset.h"
#include "platform/ui/button.h"
#include "platform/ui/combobox.h"
#include "platform/ui/controllook.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/listctrl.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/popupmenu.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/richedit.h"
#include "platform/ui/sliderctrl.h"
#include "platform/ui/spinbuttonctrl.h"
#include "platform/ui/snapshotchecks.h"
#include "platform/ui/snapshotmodule.h"
#include "platform/ui/snapshotpainters.h"
#include "platform/ui/static.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/treectrl.h"
#include "platform/ui/windowscroll.h"
#include "platform/ui/wnd.h"

namespace nw::ui {
namespace {

using snapshot::Box;
using snapshot::Canvas;

constexpr double kTitleHeight = 22;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

bool shown(CWnd& window) { return ::IsWindow(window.GetSafeHwnd()) && (window.GetStyle() & WS_VISIBLE) != 0; }

bool holdsControls(CWnd& window) { return window.templateId() != 0 || !window.children().empty(); }

// The window's rectangle at its place as it is seen: a closed drop-down combo box takes its
// field's height (its rectangle's height is the dropped list's).
Box boxOf(CWnd& window, double originX, double originY) {
  RECT rect{};
  window.GetWindowRect(&rect);
  double height = rect.bottom - rect.top;
  if (dynamic_cast<CComboBox*>(&window) != nullptr && (window.GetStyle() & 0x3) != CBS_SIMPLE)
    height = std::min(height, snapshot::kComboHeight);
  return Box{originX + rect.left, originY + rect.top, static_cast<double>(rect.right - rect.left), height};
}

// A window of its own that the window owns (a modeless dialog made with it as parent): not
// drawn in its owner's client area, it has its own picture.
bool ownedPopup(const CWnd& child) { return (child.GetStyle() & (WS_POPUP | WS_CHILD)) == WS_POPUP; }

// The window's size: its rectangle (a dialog starts at its template's size; one that sizes
// itself smaller, to what it shows, is seen at that size), grown to hold its controls (a child
// window shows its controls within its own rectangle, as it is clipped there).
std::pair<double, double> extent(CWnd& window) {
  RECT rect{};
  window.GetWindowRect(&rect);
  double width = rect.right - rect.left, height = rect.bottom - rect.top;
  for (CWnd* child : window.children()) {
    if (!shown(*child) || ownedPopup(*child)) continue;
    const Box box = boxOf(*child, 0, 0);
    width = std::max(width, box.right());
    height = std::max(height, box.bottom());
  }
  return {width, height};
}

void paint(Canvas& canvas, CWnd& control, const Box& box) {
  const bool enabled = control.IsWindowEnabled() != FALSE;
  using namespace snapshot;
  const ControlLook look = controlLook(control);
  canvas.look(look.font, snapshot::inkOf(look.textColor),
              look.textBackground ? std::optional(snapshot::inkOf(*look.textBackground)) : std::nullopt);
  // A control that paints itself shows what it painted, inside its border.
  if (const CDC* painting = control.ownPainting(); painting != nullptr && !painting->ops().empty()) {
    drawPaintOps(canvas, painting->ops(), box.x, box.y);
    if ((control.GetStyle() & WS_BORDER) != 0) {
      canvas.ink(kShadow);
      canvas.frame(box);
    }
  } else if (dynamic_cast<CComboBox*>(&control) != nullptr) drawComboBox(canvas, control, box, enabled);
  else if (dynamic_cast<CListBox*>(&control) != nullptr) drawListBox(canvas, control, box, enabled);
  else if (dynamic_cast<CListCtrl*>(&control) != nullptr) drawListView(canvas, control, box, enabled);
  else if (dynamic_cast<CTreeCtrl*>(&control) != nullptr) drawTree(canvas, control, box, enabled);
  else if (dynamic_cast<CTabCtrl*>(&control) != nullptr) drawTabs(canvas, control, box, enabled);
  else if (control.GetDlgCtrlID() == ADUI_IDC_PALETTE_TABS && dynamic_cast<CAdUiPaletteSet*>(control.GetParent()) != nullptr)
    drawPaletteTabs(canvas, control, box);
  else if (dynamic_cast<CSliderCtrl*>(&control) != nullptr) drawSlider(canvas, control, box, enabled);
  else if (dynamic_cast<CSpinButtonCtrl*>(&control) != nullptr) drawSpin(canvas, control, box, enabled);
  else if (dynamic_cast<CProgressCtrl*>(&control) != nullptr) drawProgress(canvas, control, box);
  else if (dynamic_cast<CToolBar*>(&control) != nullptr) drawToolBar(canvas, control, box);
  else if (dynamic_cast<CStatusBar*>(&control) != nullptr) drawStatusBar(canvas, control, box);
  else if (dynamic_cast<CRichEditCtrl*>(&control) != nullptr) drawRichEdit(canvas, control, box, enabled);
  else if (dynamic_cast<CEdit*>(&control) != nullptr) drawEdit(canvas, control, box, enabled);
  else if (dynamic_cast<CButton*>(&control) != nullptr || control.windowClass() == L"Button")
    drawButton(canvas, control, box, enabled);
  else if (dynamic_cast<CStatic*>(&control) != nullptr || control.windowClass() == L"Static")
    drawStatic(canvas, control, box, enabled);
  else drawPlain(canvas, control, box, enabled);
}

// The window's own scroll bars (WS_VSCROLL, WS_HSCROLL) along the right and the bottom of its
// client area `client`, while they are seen; where both are, the corner between them is blank.
void drawWindowScrollBars(Canvas& canvas, CWnd& window, const Box& client) {
  const HWND handle = window.GetSafeHwnd();
  double downShown = 1, acrossShown = 1;
  const bool down = (window.GetStyle() & WS_VSCROLL) != 0 && ScrollBarShown(handle, SB_VERT, &downShown);
  const bool across = (window.GetStyle() & WS_HSCROLL) != 0 && ScrollBarShown(handle, SB_HORZ, &acrossShown);
  const bool enabled = window.IsWindowEnabled() != FALSE;
  const double bar = snapshot::kScrollBarWidth;
  if (down) snapshot::drawVerticalScrollBar(canvas, Box{client.x, client.y, client.w, std::max(client.h - (across ? bar : 0), 0.0)}, downShown, enabled);
  if (across) snapshot::drawHorizontalScrollBar(canvas, Box{client.x, client.y, std::max(client.w - (down ? bar : 0), 0.0), client.h}, acrossShown, enabled);
  if (down && across) {
    canvas.ink(snapshot::kFace);
    canvas.fill(Box{client.right() - bar, client.bottom() - bar, bar, bar});
  }
}

// Tab controls lie under the pages they hold, so they are drawn first; what the window paints
// over its children comes last. `client` is the window's client area at its place, `seen` the
// part of it its own holder shows.
void drawChildren(Canvas& canvas, CWnd& window, const Box& client, const Box& seen) {
  for (const bool background : {true, false}) {
    for (CWnd* child : window.children()) {
      if (!shown(*child) || ownedPopup(*child) || (dynamic_cast<CTabCtrl*>(child) != nullptr) != background) continue;
      const Box box = boxOf(*child, client.x, client.y);
      if (holdsControls(*child)) {
        // What lies outside the holder's window is not seen: the window clips it.
        const double left = std::max(box.x, client.x), top = std::max(box.y, client.y);
        const Box seen{left, top, std::max(std::min(box.right(), client.right()) - left, 0.0),
                       std::max(std::min(box.bottom(), client.bottom()) - top, 0.0)};
        drawChildren(canvas, *child, box, seen);
        continue;
      }
      canvas.beginControl(*child, box, seen);
      paint(canvas, *child, box);
      canvas.endControl();
    }
  }
  if (const CDC* painting = window.ownPainting(); painting != nullptr && !painting->ops().empty()) {
    canvas.beginControl(window, seen, seen);
    snapshot::drawPaintOps(canvas, painting->ops(), client.x, client.y);
    canvas.endControl();
  }
  drawWindowScrollBars(canvas, window, client);
}

// The window's menu bar in `bar`: its top-level items side by side from the left, each greyed
// while disabled, over a line parting the bar from the client area.
void drawMenuBar(Canvas& canvas, const CMenu& menu, const Box& bar) {
  double x = bar.x + 2;
  for (int position = 0; position < menu.GetMenuItemCount() && x < bar.right(); ++position) {
    const UINT state = menu.GetMenuState(static_cast<UINT>(position), MF_BYPOSITION);
    if ((state & MF_SEPARATOR) != 0) continue;
    std::wstring text;
    menu.GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
    const double width = canvas.textWidth(withoutMnemonics(text)) + 14;
    canvas.ink((state & (MF_GRAYED | MF_DISABLED)) != 0 ? snapshot::kGreyText : snapshot::kBlack);
    canvas.text(Box{x, bar.y, width, bar.h}, text, snapshot::TextStyle{snapshot::Align::centre, false, true});
    x += width;
  }
  canvas.ink(snapshot::kShadow);
  canvas.line(bar.x, bar.bottom() - 1, bar.right() - 1, bar.bottom() - 1);
}

bool hasMenuBar(const CWnd& window) {
  const CMenu* menu = window.windowMenu();
  return menu != nullptr && menu->GetMenuItemCount() > 0;
}

// The window and each window it shows paint themselves, as they do before they are seen.
void paintShown(CWnd& window) {
  window.SendMessage(WM_PAINT, 0, 0);
  for (CWnd* child : window.children())
    if (shown(*child)) paintShown(*child);
}

std::vector<std::string> drawWindowSnapshot(CWnd& window, const std::filesystem::path& png) {
  paintShown(window);
  const auto [clientWidth, clientHeight] = extent(window);
  // A window with a menu shows its bar between its title and its client area.
  const double top = kTitleHeight + (hasMenuBar(window) ? kMenuBarHeight : 0);
  const int width = std::max(static_cast<int>(std::ceil(clientWidth)), 120) + 2;
  const int height = std::max(static_cast<int>(std::ceil(clientHeight)), 40) + static_cast<int>(top) + 1;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height), &cairo_surface_destroy);
  Context cr(cairo_create(surface.get()), &cairo_destroy);
  Canvas canvas(cr.get(), Box{1, top, static_cast<double>(width - 2), static_cast<double>(height) - top - 1});
  canvas.ink(snapshot::kFace);
  cairo_paint(cr.get());
  canvas.ink(snapshot::Ink{0.2, 0.4, 0.7});
  canvas.fill(Box{0, 0, static_cast<double>(width), kTitleHeight});
  canvas.frame(Box{0, 0, static_cast<double>(width), static_cast<double>(height)});
  canvas.ink(snapshot::kWhite);
  canvas.text(Box{4, 0, width - 8.0, kTitleHeight}, window.windowText(), snapshot::TextStyle{snapshot::Align::left, false, true});
  if (hasMenuBar(window)) drawMenuBar(canvas, *window.windowMenu(), Box{1, kTitleHeight, width - 2.0, kMenuBarHeight});
  drawChildren(canvas, window, canvas.picture(), canvas.picture());
  cairo_surface_flush(surface.get());
  if (cairo_surface_write_to_png(surface.get(), png.string().c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write the snapshot " + png.string());
  return snapshot::pictureFaults(canvas.records(), window.templateId());
}

class CairoSnapshots final : public SnapshotModule {
 public:
  std::vector<std::string> writeWindowSnapshot(CWnd& window, const std::filesystem::path& png) override {
    return drawWindowSnapshot(window, png);
  }
};

}  // namespace
}  // namespace nw::ui

extern "C" __attribute__((visibility("default"))) nw::ui::SnapshotModule* nwSnapshotModule() {
  static nw::ui::CairoSnapshots snapshots;
  return &snapshots;
}

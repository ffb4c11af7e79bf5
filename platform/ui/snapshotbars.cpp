// Bars in snapshots: a tab control as its row of tabs over the page's frame (the page's controls
// are the dialog's own children, drawn over it) and its scroll arrows when the tabs overflow, a
// palette set's tab strip with a tab per palette (the active one white), the vertical scroll bars
// of edits and lists, spin buttons with their two arrows,
// sliders with their track and thumb, progress bars filled to their position, tool bars with a
// flat button per command showing its picture (its text where it has none, greyed when
// disabled) and status bars with their panes.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ui/aduipalette.h"
#include "platform/ui/aduipaletteset.h"
#include "platform/ui/bitmapresource.h"
#include "platform/ui/progressctrl.h"
#include "platform/ui/sliderctrl.h"
#include "platform/ui/spinbuttonctrl.h"
#include "platform/ui/snapshotpainters.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/tabctrl.h"
#include "platform/ui/toolbar.h"

namespace nw::ui::snapshot {
namespace {

constexpr double kThumbWidth = 11;
constexpr double kScrollArrowWidth = 17;
constexpr DWORD kVerticalTrack = 0x0002;  // TBS_VERT

}  // namespace

void drawPaletteTabs(Canvas& canvas, CWnd& strip, const Box& box) {
  const auto* set = dynamic_cast<const CAdUiPaletteSet*>(strip.GetParent());
  canvas.ink(kFace);
  canvas.fill(box);
  if (set == nullptr) return;
  for (int index = 0; index < set->GetPaletteCount(); ++index) {
    const RECT rect = set->tabRect(index);
    const Box tab{box.x + rect.left, box.y + rect.top, static_cast<double>(rect.right - rect.left),
                  static_cast<double>(rect.bottom - rect.top)};
    const bool active = index == set->GetActivePaletteTabIndex();
    canvas.ink(active ? kWhite : kFace);
    canvas.fill(tab);
    canvas.ink(kShadow);
    canvas.frame(tab);
    canvas.ink(kBlack);
    canvas.text(tab, set->GetPalette(index)->GetName(), TextStyle{Align::centre, false, true, 2, true});
  }
}

void drawTabs(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  auto& tabs = dynamic_cast<CTabCtrl&>(window);
  const double rowHeight = tabs.itemHeight();
  const Box page{box.x, box.y + rowHeight, box.w, std::max(box.h - rowHeight, 0.0)};
  canvas.ink(kFace);
  canvas.fill(page);
  canvas.ink(kShadow);
  canvas.frame(page);
  std::vector<double> widths;
  for (int index = 0; index < tabs.GetItemCount(); ++index)
    widths.push_back(std::max(canvas.textWidth(tabs.itemText(index)) + 12, static_cast<double>(tabs.minTabWidth())));
  const CTabCtrl::TabRow row = tabs.layOutRow(widths, box.w - 2, 2 * kScrollArrowWidth);
  double x = box.x + 2;
  Box selected{};
  for (int index = row.first; index < tabs.GetItemCount() && x < box.right(); ++index) {
    const std::wstring text = tabs.itemText(index);
    const Box tab{x, box.y + 2, widths[static_cast<std::size_t>(index)], rowHeight - 2};
    canvas.ink(kFace);
    canvas.fill(tab);
    canvas.ink(kShadow);
    canvas.frame(Box{tab.x, tab.y, tab.w, tab.h + 1});
    canvas.ink(canvas.textInk(enabled));
    canvas.text(tab, text, TextStyle{Align::centre, false, true});
    if (index == tabs.GetCurSel()) selected = tab;
    x += tab.w;
  }
  if (selected.w > 0) {
    // The selected tab stands out, joined to its page.
    const Box raisedTab{selected.x - 2, box.y, selected.w + 4, rowHeight + 1};
    canvas.ink(kWhite);
    canvas.fill(raisedTab);
    canvas.ink(kShadow);
    canvas.frame(Box{raisedTab.x, raisedTab.y, raisedTab.w, raisedTab.h});
    canvas.ink(kWhite);
    canvas.fill(Box{raisedTab.x + 1, page.y, raisedTab.w - 2, 2});
    canvas.ink(canvas.textInk(enabled));
    canvas.text(Box{raisedTab.x, raisedTab.y, raisedTab.w, rowHeight}, tabs.itemText(tabs.GetCurSel()),
                TextStyle{Align::centre, false, true});
  }
  if (!row.arrows) return;
  // The scroll arrows over the row's right end, each greyed where there is nothing more to show.
  const Box left{box.right() - 2 * kScrollArrowWidth, box.y + 1, kScrollArrowWidth, kScrollArrowWidth};
  const Box right{left.right(), left.y, kScrollArrowWidth, kScrollArrowWidth};
  for (const auto& [button, forward, more] : {std::tuple{left, false, row.scrollsLeft}, std::tuple{right, true, row.scrollsRight}}) {
    canvas.raised(button);
    canvas.ink(enabled && more ? kBlack : kGreyText);
    const double cx = std::floor(button.x + button.w / 2), cy = std::floor(button.y + button.h / 2);
    for (int i = 0; i < 4; ++i) {
      const double column = forward ? cx - 2 + i : cx + 1 - i;
      canvas.line(column, cy - 3 + i, column, cy + 3 - i);
    }
  }
}

namespace {

// A scroll bar along the right (vertical) or the bottom of `inner`: its face, its two arrows,
// each a small triangle centred in its square and dark while there is more to see, and the thumb
// at the start as long as the share shown. The box left for the content.
Box drawScrollBar(Canvas& canvas, const Box& inner, double shown, bool enabled, bool vertical) {
  const double thickness = std::min(kScrollBarWidth, vertical ? inner.w : inner.h);
  const Box bar = vertical ? Box{inner.right() - thickness, inner.y, thickness, inner.h}
                           : Box{inner.x, inner.bottom() - thickness, inner.w, thickness};
  const Box left = vertical ? Box{inner.x, inner.y, std::max(inner.w - thickness, 0.0), inner.h}
                            : Box{inner.x, inner.y, inner.w, std::max(inner.h - thickness, 0.0)};
  canvas.ink(kFace);
  canvas.fill(bar);
  const bool scrolls = enabled && shown < 1;
  const double length = vertical ? bar.h : bar.w;
  const double arrow = std::min(thickness, std::floor(length / 2));
  canvas.ink(scrolls ? Ink{0.38, 0.38, 0.38} : Ink{0.75, 0.75, 0.75});
  const double across = vertical ? std::floor(bar.x + bar.w / 2) : std::floor(bar.y + bar.h / 2);
  const double start = vertical ? bar.y : bar.x;
  for (const auto& [from, back] : {std::pair{start, true}, std::pair{start + length - arrow, false}}) {
    const double tip = std::floor(from + arrow / 2);
    for (int i = 0; i < 4; ++i) {
      const double along = back ? tip - 2 + i : tip + 1 - i;
      if (vertical) canvas.line(across - i, along, across + i, along);
      else canvas.line(along, across - i, along, across + i);
    }
  }
  const double track = length - 2 * arrow;
  if (!scrolls || track <= 0) return left;
  canvas.ink(Ink{0.8, 0.8, 0.8});
  const double thumb = std::max(std::floor(track * shown), std::min(8.0, track));
  canvas.fill(vertical ? Box{bar.x + 1, bar.y + arrow, bar.w - 2, thumb} : Box{bar.x + arrow, bar.y + 1, thumb, bar.h - 2});
  return left;
}

}  // namespace

Box drawVerticalScrollBar(Canvas& canvas, const Box& inner, double shown, bool enabled) {
  return drawScrollBar(canvas, inner, shown, enabled, true);
}

Box drawHorizontalScrollBar(Canvas& canvas, const Box& inner, double shown, bool enabled) {
  return drawScrollBar(canvas, inner, shown, enabled, false);
}

void drawSlider(Canvas& canvas, CWnd& window, const Box& box, bool enabled) {
  auto& slider = dynamic_cast<CSliderCtrl&>(window);
  const bool vertical = (slider.GetStyle() & kVerticalTrack) != 0;
  const int span = std::max(slider.GetRangeMax() - slider.GetRangeMin(), 1);
  const double share = static_cast<double>(slider.GetPos() - slider.GetRangeMin()) / span;
  const double length = (vertical ? box.h : box.w) - 2 * 4 - kThumbWidth;
  const double along = std::floor(4 + std::max(length, 0.0) * share);
  const double across = std::floor((vertical ? box.w : box.h) / 2);
  const Box track = vertical ? Box{box.x + across - 2, box.y + 4, 4, std::max(box.h - 8, 0.0)}
                             : Box{box.x + 4, box.y + across - 2, std::max(box.w - 8, 0.0), 4};
  canvas.field(track, enabled);
  const double thumbLength = std::min(21.0, (vertical ? box.w : box.h) - 2);
  const Box thumb = vertical ? Box{box.x + across - thumbLength / 2, box.y + along, thumbLength, kThumbWidth}
                             : Box{box.x + along, box.y + across - thumbLength / 2, kThumbWidth, thumbLength};
  canvas.ink(enabled ? kHighlight : kShadow);
  canvas.fill(thumb);
  canvas.ink(kDarkShadow);
  canvas.frame(thumb);
}

void drawSpin(Canvas& canvas, CWnd& spin, const Box& box, bool enabled) {
  const bool across = (spin.GetStyle() & UDS_HORZ) != 0;
  const Box first = across ? Box{box.x, box.y, std::floor(box.w / 2), box.h} : Box{box.x, box.y, box.w, std::floor(box.h / 2)};
  const Box second = across ? Box{first.right(), box.y, box.w - first.w, box.h} : Box{box.x, first.bottom(), box.w, box.h - first.h};
  // Up (or left) first, down (or right) second: a small triangle centred in each.
  for (const auto& [button, forward] : {std::pair{first, false}, std::pair{second, true}}) {
    canvas.raised(button);
    canvas.ink(canvas.textInk(enabled));
    const double cx = std::floor(button.x + button.w / 2), cy = std::floor(button.y + button.h / 2);
    for (int i = 0; i < 3; ++i) {
      if (across) {
        const double column = forward ? cx - 1 + i : cx + 1 - i;
        canvas.line(column, cy - 2 + i, column, cy + 2 - i);
      } else {
        const double row = forward ? cy - 1 + i : cy + 1 - i;
        canvas.line(cx - 2 + i, row, cx + 2 - i, row);
      }
    }
  }
}

void drawProgress(Canvas& canvas, CWnd& window, const Box& box) {
  auto& progress = dynamic_cast<CProgressCtrl&>(window);
  int lower = 0, upper = 0;
  progress.GetRange(lower, upper);
  const double share = upper > lower ? std::clamp(static_cast<double>(progress.GetPos() - lower) / (upper - lower), 0.0, 1.0) : 0.0;
  canvas.field(box, true);
  canvas.ink(Ink{0.02, 0.69, 0.15});
  const Box inner = box.inset(2);
  canvas.fill(Box{inner.x, inner.y, std::floor(inner.w * share), inner.h});
}

void drawToolBar(Canvas& canvas, CWnd& window, const Box& box) {
  auto& bar = dynamic_cast<CToolBar&>(window);
  canvas.ink(kFace);
  canvas.fill(box);
  const double height = std::min<double>(box.h - 2, CToolBar::kBarHeight - 2);
  double x = box.x;
  // Every button is laid out and noted, also those past the bar's end, which the checks report.
  for (int index = 0; index < bar.GetCount(); ++index) {
    const UINT id = bar.GetItemID(index);
    if (id == ID_SEPARATOR) {
      // A gap parting the groups, with the etched line of a flat bar.
      canvas.ink(kShadow);
      canvas.line(x + 3, box.y + 3, x + 3, box.y + box.h - 4);
      x += CToolBar::kSeparatorWidth;
      continue;
    }
    const std::wstring name = bar.GetButtonPicture(index), text = bar.GetButtonText(index);
    const HBITMAP picture = name.empty() ? nullptr : namedBitmap(name);
    // A button without its picture shows its text, as wide as that takes.
    const double width = picture != nullptr || text.empty() ? CToolBar::kButtonWidth
                                                            : std::max<double>(CToolBar::kButtonWidth, canvas.textWidth(text) + 10);
    const Box button{x, box.y + 1, width, height};
    canvas.item(L"button " + std::to_wstring(id), button);
    x += width;
    const bool enabled = bar.IsButtonEnabled(id), pressed = bar.IsButtonChecked(id);
    if (pressed) canvas.raised(button, true);
    if (drawBitmap(canvas, button, picture, true, !enabled)) continue;
    if (!pressed) {
      canvas.ink(kShadow);
      canvas.frame(button);
    }
    canvas.ink(canvas.textInk(enabled));
    canvas.text(button, text, TextStyle{Align::centre, false, true});
  }
}

void drawStatusBar(Canvas& canvas, CWnd& window, const Box& box) {
  auto& bar = dynamic_cast<CStatusBar&>(window);
  canvas.ink(kFace);
  canvas.fill(box);
  double x = box.x;
  for (int index = 0; index < bar.GetCount() && x < box.right(); ++index) {
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(index, id, style, width);
    const double paneWidth = (style & SBPS_STRETCH) != 0 || index + 1 == bar.GetCount() ? box.right() - x : width + 6.0;
    const Box pane{x, box.y + 2, std::max(paneWidth - 2, 0.0), std::max(box.h - 3, 0.0)};
    canvas.ink(kShadow);
    canvas.frame(pane);
    canvas.ink(kBlack);
    canvas.text(pane, bar.GetPaneText(index), TextStyle{Align::left, false, true});
    x += paneWidth;
  }
}

}  // namespace nw::ui::snapshot

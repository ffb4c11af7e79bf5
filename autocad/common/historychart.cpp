#include "autocad/common/historychart.h"

#include <algorithm>
#include <cmath>

#include "qvslib/src/base/numbers.h"

namespace {

void line(CDC& dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

RECT rectOf(const CDC& dc, const RECT* area) {
  if (area != nullptr) return *area;
  RECT whole{};
  for (const PaintOp& op : dc.ops()) {
    whole.right = std::max(whole.right, op.rect.right);
    whole.bottom = std::max(whole.bottom, op.rect.bottom);
  }
  return whole;
}

}  // namespace

CMemoryDC::CMemoryDC(CDC* target, const RECT* area) : target_(target), area_(rectOf(*target, area)) {
  FillSolidRect(area_, target_->GetBkColor());
}

CMemoryDC::~CMemoryDC() {
  CDC& target = *target_;
  for (const PaintOp& op : ops()) {
    switch (op.kind) {
      case PaintOp::Kind::FillRect:
        target.FillSolidRect(op.rect, op.color);
        break;
      case PaintOp::Kind::Line: {
        CPen pen(PS_SOLID, 1, op.color);
        CPen* old = target.SelectObject(&pen);
        line(target, op.from.x, op.from.y, op.to.x, op.to.y);
        target.SelectObject(old);
        break;
      }
      case PaintOp::Kind::Text: {
        RECT box = op.rect;
        const COLORREF old = target.SetTextColor(op.color);
        target.DrawText(op.text, &box, op.format);
        target.SetTextColor(old);
        break;
      }
      case PaintOp::Kind::FocusRect:
        target.DrawFocusRect(&op.rect);
        break;
      case PaintOp::Kind::Bitmap:
        target.DrawBitmap(op.bitmap, op.rect, op.whiteClear);
        break;
    }
  }
}

CKelnorChartControl::CKelnorChartControl() { chartFont.CreateFontW(-10, L"Arial", 200); }

double CKelnorChartControl::value(const CertificationHistoryPoint& point, bool first) const {
  if (mode == 2) return (first ? point.conformanceLevel : point.certificationLevel) * 100.0;
  return first ? point.checkedCount : point.errorCount;
}

int CKelnorChartControl::ValueToY(double v, int top, int bottom) const {
  const double range = yMax != yMin ? static_cast<double>(yMax) - yMin : 1.0;
  const double scale = (top - bottom + 20) / range;
  const double y = std::trunc(v * scale + (bottom - 10) - yMin * scale);
  return static_cast<int>(std::clamp(y, static_cast<double>(top + 10), static_cast<double>(bottom - 10)));
}

int CKelnorChartControl::EntryIndexAt(int x) const {
  RECT client;
  GetClientRect(&client);
  const int columns = static_cast<int>(client.right - client.left) - 21;
  if (columns <= 0 || points.size() < 2) return 0;
  return static_cast<int>(std::trunc((x - 10) * static_cast<double>(points.size() - 1) / columns));
}

void CKelnorChartControl::drawSeries(CDC& dc, const RECT& client, bool first) const {
  const int columns = static_cast<int>(client.right - client.left) - 21;
  if (points.empty() || columns < 0) return;
  CPen pen(PS_SOLID, 1, first ? firstSeriesColor : secondSeriesColor);
  CPen* old = dc.SelectObject(&pen);
  for (int i = 0; i <= columns; ++i) {
    const std::size_t index =
        columns == 0 ? 0 : static_cast<std::size_t>(std::trunc(i * static_cast<double>(points.size() - 1) / columns));
    const int y = ValueToY(value(points[std::min(index, points.size() - 1)], first), client.top, client.bottom);
    if (i == 0) dc.MoveTo(10 + i, y);
    else dc.LineTo(10 + i, y);
  }
  const std::wstring legend = mode == 2 ? (first ? L"Conformance Level" : L"Certification Level")
                                        : (first ? L"Checked" : L"Error");
  const SIZE extent = dc.GetTextExtent(legend);
  const int row = first ? 0 : static_cast<int>(extent.cy);
  const int r = static_cast<int>(client.right);
  line(dc, r - 23, row + static_cast<int>(extent.cy) / 2 + 10, r - 15, row + static_cast<int>(extent.cy) / 2 + 10);
  dc.SelectObject(old);
  dc.SetTextColor(first ? firstSeriesColor : secondSeriesColor);
  RECT box{r - static_cast<LONG>(extent.cx) - 25, row + 10, r - 25, row + static_cast<LONG>(extent.cy) + 10};
  dc.DrawText(legend, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
}

void CKelnorChartControl::PaintTo(CDC& target) {
  RECT client;
  GetClientRect(&client);
  CMemoryDC dc(&target, &client);
  const int l = static_cast<int>(client.left), t = static_cast<int>(client.top);
  const int r = static_cast<int>(client.right), b = static_cast<int>(client.bottom);
  dc.FillSolidRect(client, backColor);
  CPen axis(PS_SOLID, 1, axisColor);
  CPen* old = dc.SelectObject(&axis);
  line(dc, l + 10, b - 10, l + 10, t + 10);
  line(dc, l + 10, t + 10, l + 8, t + 20);
  line(dc, l + 10, t + 10, l + 12, t + 20);
  line(dc, l + 10, b - 10, r - 10, b - 10);
  line(dc, r - 10, b - 10, r - 20, b - 12);
  line(dc, r - 10, b - 10, r - 20, b - 8);
  dc.SelectObject(old);
  dc.SelectObject(&chartFont);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(axisColor);
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  RECT zero{l, b - 10, l + 10, b};
  dc.DrawText(L"0", &zero, kCentred);
  CString top;
  top.Format(L"%.0f", static_cast<double>(yMax));
  if (mode == 2) top += L"%";
  const SIZE topExtent = dc.GetTextExtent(std::wstring(top.GetString()));
  RECT topBox{l + 15, t + 10, l + 15 + topExtent.cx, t + 10 + topExtent.cy};
  dc.DrawText(std::wstring(top.GetString()), &topBox, kCentred);
  if (!points.empty()) {
    CString first, last;
    FormatAscTime(first, &points.front().verifiedAt);
    FormatAscTime(last, &points.back().verifiedAt);
    RECT firstBox{l + 5, b - 25, l + 110, b - 15};
    RECT lastBox{r - 110, b - 25, r - 10, b - 15};
    dc.DrawText(std::wstring(first.GetString()), &firstBox, kCentred);
    dc.DrawText(std::wstring(last.GetString()), &lastBox, kCentred);
  }
  drawSeries(dc, client, true);
  drawSeries(dc, client, false);
}

CString CKelnorChartControl::ToolTipTextAt(int x) const {
  const int index = EntryIndexAt(x);
  if (index < 0 || index >= static_cast<int>(points.size())) return CString();
  const CertificationHistoryPoint& point = points[static_cast<std::size_t>(index)];
  RECT client;
  GetClientRect(&client);
  const bool onPlot = x > 10 && x < client.right - 10;
  CString time, text;
  FormatAscTime(time, &point.verifiedAt);
  text.Format(L"Time verified:%s\r\nUser:%s\r\nComputer:%s\r\n", time, point.userName, point.computerName);
  const double first = onPlot ? value(point, true) : 0.0;
  const double second = onPlot ? value(point, false) : 0.0;
  if (mode == 2) {
    text.AppendFormat(L"Conformance Level: %.2f%%\r\nCertification Level: %.2f%%\r\n", RoundDownToDecimals(first, 2),
                      RoundDownToDecimals(second, 2));
  } else {
    text.AppendFormat(L"Checked: %.0f\r\nError: %.0f\r\n", first, second);
  }
  return text;
}

BOOL CKelnorChartControl::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_PAINT) {
    painted_.clearOps();
    PaintTo(painted_);
    *result = 0;
    return TRUE;
  }
  if (message == WM_MOUSEMOVE) {
    if (showToolTips == 0) {
      toolTipActive = false;
    } else {
      if (!toolTipMade) {
        toolTipMade = true;
        toolTipActive = true;
        toolTipText = L"Values";
      }
      const int x = static_cast<short>(LOWORD(lParam));
      const int index = EntryIndexAt(x);
      if (index != lastToolTipIndex_) {
        lastToolTipIndex_ = index;
        toolTipText = ToolTipTextAt(x);
      }
    }
    *result = 0;
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, result);
}

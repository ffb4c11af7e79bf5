// CKelnorChartControl: the certification history of a drawing as two line graphs over time
// (mode 1: checked and faulty element counts; mode 2: conformance and certification levels in
// percent), with a tooltip of the entry under the mouse. CMemoryDC is the double buffer it
// paints on: drawing goes to it and reaches the target when it is destroyed.
//
// The owner creates the window, fills `points`, `mode`, the colours, `yMin`, `yMax` and
// `showToolTips`. Values map linearly from [yMin, yMax] to the plot's height and are held to
// it; an empty range (yMin == yMax) is drawn as a range of one unit above yMin. With no entries
// only the axes and labels are drawn. WM_PAINT paints the chart afresh on the record the
// window's pictures show. Each chart keeps its own tooltip state.
#pragma once

#include <vector>

#include "autocad/common/certhistory.h"
#include "platform/ui/paintdc.h"
#include "platform/ui/wnd.h"

class CMemoryDC : public CDC {
 public:
  // Over `area` (the target's whole surface when null), filled with the target's background.
  explicit CMemoryDC(CDC* target, const RECT* area = nullptr);
  ~CMemoryDC() override;
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;

 private:
  CDC* target_;
  RECT area_;
};

class CKelnorChartControl : public CWnd {
 public:
  CKelnorChartControl();

  // Paints the chart for the current client size.
  void PaintTo(CDC& target);
  // The y pixel of a value, for a client rectangle of height `bottom`.
  int ValueToY(double value, int top, int bottom) const;
  // The entry under pixel column x; may be outside the entries.
  int EntryIndexAt(int x) const;
  // The tooltip text for the mouse at x ("Time verified:...").
  CString ToolTipTextAt(int x) const;

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  const CDC* ownPainting() const override { return &painted_; }

  COLORREF backColor = 0xFFFFFF;
  COLORREF axisColor = 0;
  COLORREF firstSeriesColor = 0xFF00FF;
  COLORREF secondSeriesColor = 0xFF0000;
  int showToolTips = 0;
  std::vector<CertificationHistoryPoint> points;
  int mode = 1;
  CFont chartFont;
  float yMin = 0.0f;
  float yMax = 100.0f;

  // The tooltip: made on the first mouse move with tooltips on.
  bool toolTipMade = false;
  bool toolTipActive = false;
  CString toolTipText;

 private:
  double value(const CertificationHistoryPoint& point, bool first) const;
  void drawSeries(CDC& dc, const RECT& client, bool first) const;
  int lastToolTipIndex_ = -1;
  CDC painted_;
};

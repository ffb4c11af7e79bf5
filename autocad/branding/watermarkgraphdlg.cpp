#include "autocad/branding/watermarkgraphdlg.h"

#include <algorithm>

#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"

namespace {

constexpr nw::ui::ControlTemplate kControls[] = {
    {IDCANCEL, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 106, 164, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{CWatermarkHistoryGraphDlg::kTemplateId, L"Watermark History Graph",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU,
                                           0,
                                           0,
                                           316,
                                           182,
                                           kControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CWatermarkHistoryGraphDlg>);

// Room for the Ok button below the chart.
constexpr int kMargin = 10;
constexpr int kBottomRoom = 50;

}  // namespace

BEGIN_MESSAGE_MAP(CWatermarkHistoryGraphDlg, CDialog)
ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CWatermarkHistoryGraphDlg::OnKeepFocus)
END_MESSAGE_MAP()

CWatermarkHistoryGraphDlg::CWatermarkHistoryGraphDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CWatermarkHistoryGraphDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT client{};
  GetClientRect(&client);
  const RECT area{client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kBottomRoom};
  chartMade_ = chart_.Create(L"Window", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, area, this, kChartId) != FALSE;
  if (!chartMade_) return TRUE;
  chart_.points = points;
  chart_.mode = displayMode;
  chart_.backColor = 0xFFFFFF;
  chart_.firstSeriesColor = 0x0000FF;
  chart_.secondSeriesColor = 0x808000;
  chart_.showToolTips = 1;
  chart_.yMin = 0.0f;
  chart_.yMax = 100.0f;
  if (displayMode == 1) {
    int largest = 0;
    for (const CertificationHistoryPoint& point : points) largest = std::max(largest, point.checkedCount);
    chart_.yMax = static_cast<float>(largest);
  }
  return TRUE;
}

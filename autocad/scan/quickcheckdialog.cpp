#include "autocad/scan/quickcheckdialog.h"

#include <memory>
#include <vector>

#include "platform/ui/templateregistry.h"

namespace {

using Dialog = CAcadQuickCheckDialog;

constexpr DWORD kText = SS_LEFT;
constexpr nw::ui::ControlTemplate kControls[] = {
    {Dialog::kReportLabels, L"Static", L"", kText, 4, 4, 200, 110},
    {Dialog::kReportValues, L"Static", L"", kText, 204, 4, 70, 110},
    {Dialog::kConformanceLink, L"Static", L"", SS_LEFT | SS_NOTIFY, 4, 118, 300, 30},
    {Dialog::kUnsupportedLink, L"Static", L"", SS_LEFT | SS_NOTIFY, 4, 118, 300, 15, true},
    {Dialog::kViewportNote, L"Static", L"", SS_LEFT, 4, 118, 300, 15, true},
    {IDOK, L"Button", L"Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 128, 152, 50, 14},
};
constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId, L"QuickCheck",
                                           WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU, 0, 0, 308, 170,
                                           kControls};
// The report of a model space with a faulty layer and some faulty features, for the template
// gallery.
std::unique_ptr<CDialog> TypicalWindow() {
  LayoutResult layout;
  layout.name = L"Model";
  layout.isModelSpace = true;
  layout.faultyLayerCount = 1;
  layout.entityCount = 24;
  layout.conformingCount = 21;
  auto dialog = std::make_unique<Dialog>();
  dialog->SetReport(BuildQuickCheckReport(layout, 0));
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, TypicalWindow);

int Height(const CWnd& window) {
  RECT rect;
  window.GetWindowRect(&rect);
  return rect.bottom - rect.top;
}

void MoveDown(CWnd& window, int pixels) {
  RECT rect;
  window.GetWindowRect(&rect);
  rect.top += pixels;
  rect.bottom += pixels;
  window.MoveWindow(&rect);
}

}  // namespace

CAcadQuickCheckDialog::CAcadQuickCheckDialog(CWnd* parent) : CDialog(kTemplate, parent) {}

void CAcadQuickCheckDialog::SetReport(const QuickCheckReport& report) {
  reportText = report.labels;
  valuesText = report.values;
  conformanceText = report.conformance;
  unsupportedText = report.unsupported;
  viewportText = report.viewport;
}

BOOL CAcadQuickCheckDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kReportLabels, reportText.GetString());
  SetDlgItemText(kReportValues, valuesText.GetString());
  SetDlgItemText(kViewportNote, viewportText.GetString());
  conformanceLink_.SubclassDlgItem(kConformanceLink, this);
  unsupportedLink_.SubclassDlgItem(kUnsupportedLink, this);
  for (CHyperLink* link : {&conformanceLink_, &unsupportedLink_}) link->SetNotifyParent(true);
  conformanceLink_.SetLinkText(conformanceText);
  unsupportedLink_.SetLinkText(unsupportedText);
  LayOutNotes();
  return TRUE;
}

void CAcadQuickCheckDialog::LayOutNotes() {
  std::vector<CWnd*> notes;
  if (!unsupportedText.IsEmpty()) notes.push_back(&unsupportedLink_);
  if (!viewportText.IsEmpty()) notes.push_back(GetDlgItem(kViewportNote));
  if (notes.empty()) return;
  int offset = Height(conformanceLink_) + kNoteGap;
  int grown = 0;
  for (CWnd* note : notes) {
    MoveDown(*note, offset);
    offset += Height(*note) + kNoteGap;
    grown += Height(*note) + kNoteGap;
    note->ShowWindow(SW_SHOW);
  }
  if (CWnd* ok = GetDlgItem(IDOK)) MoveDown(*ok, grown);
  RECT rect;
  GetWindowRect(&rect);
  rect.bottom += grown;
  MoveWindow(&rect);
}

void CAcadQuickCheckDialog::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

BOOL CAcadQuickCheckDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kLinkClickedMessage) {
    const int link = static_cast<int>(wParam);
    if (link == kConformanceLink) EndDialog(kConformanceClicked);
    if (link == kUnsupportedLink) EndDialog(kUnsupportedClicked);
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

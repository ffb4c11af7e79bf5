#include "autocad/common/messagedialogs.h"

#include <cwchar>
#include <memory>

#include "autocad/common/dialoglayout.h"
#include "platform/ui/acui.h"
#include "platform/ui/templateregistry.h"
#include "platform/ui/windowscroll.h"

namespace {

constexpr DWORD kResizableFrame = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE | WS_SYSMENU;
constexpr DWORD kFixedFrame = WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU;
constexpr DWORD kRichEditStyle = ES_MULTILINE | ES_READONLY | ES_WANTRETURN | ES_AUTOHSCROLL | WS_VSCROLL | WS_BORDER;
constexpr DWORD kEditStyle = ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER;

// A dialog of this family as a caller opens it, titled with the product's name, for the template
// gallery: the buttons its class hides are hidden and the controls laid out for its size.
template <class Dialog>
std::unique_ptr<CDialog> TitledWindow() {
  auto dialog = std::make_unique<Dialog>();
  dialog->title = L"Normwright";
  if (!dialog->CreateModeless()) return nullptr;
  return dialog;
}

constexpr nw::ui::ControlTemplate kRichControls[] = {
    {IDCANCEL, L"Button", L"No", BS_PUSHBUTTON | WS_TABSTOP, 151, 180, 50, 14},
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 180, 50, 14},
    {AcadMultiLineRichEditDlg::kRichEditId, L"RichEdit20W", L"", kRichEditStyle, 7, 14, 323, 159},
};
constexpr nw::ui::DialogTemplate kRichTemplate{
    AcadMultiLineRichEditDlg::kTemplateId, L"Dialog", kResizableFrame, 0, 0, 337, 201, kRichControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kRichTemplate, TitledWindow<AcadMultiLineRichEditDlg>);

constexpr nw::ui::ControlTemplate kQuestionControls[] = {
    {IDOK, L"Button", L"Yes", BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 180, 50, 14},
    {IDCANCEL, L"Button", L"No", BS_PUSHBUTTON | WS_TABSTOP, 151, 180, 50, 14},
    {AcadMultiLineRichEditYesNoDlg::kQuestionId, L"Static", L"", SS_LEFT, 7, 160, 250, 24},
    {AcadMultiLineRichEditDlg::kRichEditId, L"RichEdit20W", L"", kRichEditStyle, 7, 14, 323, 159},
};
constexpr nw::ui::DialogTemplate kQuestionTemplate{
    AcadMultiLineRichEditYesNoDlg::kTemplateId, L"Dialog", kResizableFrame, 0, 0, 337, 201, kQuestionControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kQuestionTemplate, TitledWindow<AcadMultiLineRichEditYesNoDlg>);

constexpr nw::ui::ControlTemplate kLinesControls[] = {
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 116, 196, 50, 14},
    {AcadMultiLinesDlg::kEditId, L"Edit", L"", kEditStyle, 7, 14, 273, 159},
};
constexpr nw::ui::DialogTemplate kLinesTemplate{
    AcadMultiLinesDlg::kTemplateId, L"Dialog", kFixedFrame, 0, 0, 287, 217, kLinesControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kLinesTemplate, TitledWindow<AcadMultiLinesDlg>);

constexpr nw::ui::ControlTemplate kLinesYesNoControls[] = {
    {IDCANCEL, L"Button", L"No", BS_PUSHBUTTON | WS_TABSTOP, 151, 180, 50, 14},
    {IDOK, L"Button", L"Yes", BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 180, 50, 14},
    {AcadMultiLinesDlgYN::kEditId, L"Edit", L"", kEditStyle, 7, 14, 273, 159},
};
constexpr nw::ui::DialogTemplate kLinesYesNoTemplate{
    AcadMultiLinesDlgYN::kTemplateId, L"Dialog", kResizableFrame, 0, 0, 287, 201, kLinesYesNoControls};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kLinesYesNoTemplate, TitledWindow<AcadMultiLinesDlgYN>);

const nw::ui::DialogTemplate& richTemplate(UINT id) {
  return id == AcadMultiLineRichEditYesNoDlg::kTemplateId ? kQuestionTemplate : kRichTemplate;
}


// Moves a control to (x, y); with width and height given it is sized too. Missing controls are
// skipped.
void place(CWnd& dialog, int id, int x, int y, int width = -1, int height = -1) {
  CWnd* control = dialog.GetDlgItem(id);
  if (control == nullptr) return;
  const WindowExtent size = WindowExtentOf(*control);
  control->MoveWindow(x, y, width >= 0 ? width : size.width, height >= 0 ? height : size.height);
}

WindowExtent controlSize(CWnd& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  return control != nullptr ? WindowExtentOf(*control) : WindowExtent{};
}

std::unique_ptr<RichTextRun> makeRun(int start, int end, DWORD mask, COLORREF color, DWORD effects, int height) {
  auto run = std::make_unique<RichTextRun>();
  *run = RichTextRun{start, end, mask, color, effects, height};
  return run;
}

}  // namespace

std::unique_ptr<RichTextRun> MakeRedTextRun(int start, int end) {
  return makeRun(start, end, CFM_COLOR, 0x0000FF, CFE_AUTOBACKCOLOR, 0);
}

std::pair<int, int> RichTextBuilder::Append(const CString& text) {
  const int start = position_;
  text_ += text;
  // The rich edit counts a CR LF pair as one character.
  for (int i = 0; i < text.GetLength(); ++i)
    if (!(text[i] == L'\r' && i + 1 < text.GetLength() && text[i + 1] == L'\n')) ++position_;
  return {start, position_};
}

std::unique_ptr<RichTextRun> MakeBoldTextRun(int start, int end, bool red) {
  const DWORD mask = CFM_UNDERLINE | CFM_BOLD | (red ? CFM_COLOR : 0);
  return makeRun(start, end, mask, red ? 0x0000FF : 0, CFE_AUTOBACKCOLOR | CFE_UNDERLINE | CFE_BOLD, 0);
}

std::unique_ptr<RichTextRun> MakeTitleTextRun(int start, int end) {
  return makeRun(start, end, CFM_SIZE | CFM_FACE | CFM_UNDERLINE | CFM_BOLD, 0xFFFFFF, CFE_UNDERLINE | CFE_BOLD, 320);
}

BEGIN_MESSAGE_MAP(AcadMultiLineRichEditDlg, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadMultiLineRichEditDlg::OnKeepFocus)
  ON_WM_SIZE()
END_MESSAGE_MAP()

AcadMultiLineRichEditDlg::AcadMultiLineRichEditDlg(CWnd* parent) : CDialog(kRichTemplate, parent) {}

AcadMultiLineRichEditDlg::AcadMultiLineRichEditDlg(UINT templateId, CWnd* parent)
    : CDialog(richTemplate(templateId), parent) {}

CRichEditCtrl* AcadMultiLineRichEditDlg::RichEdit() { return dynamic_cast<CRichEditCtrl*>(GetDlgItem(kRichEditId)); }

BOOL AcadMultiLineRichEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(title);
  if (CRichEditCtrl* rich = RichEdit()) {
    CHARFORMAT face;
    face.dwMask = CFM_FACE;
    std::wcscpy(face.szFaceName, L"Courier New");
    rich->SetDefaultCharFormat(face);
    rich->SetWindowText(text);
    for (const auto& run : runs) {
      if (run->start < 0) continue;
      rich->SetSel(run->start, run->end);
      CHARFORMAT format;
      rich->GetSelectionCharFormat(format);
      format.cbSize = sizeof(CHARFORMAT);
      if (run->mask != 0) format.dwMask = run->mask;
      format.crTextColor = run->color;
      if (run->effects != 0) format.dwEffects = run->effects;
      if (run->height > 0) format.yHeight = run->height;
      rich->SetSelectionCharFormat(format);
      rich->SetSel(0, 0);
    }
  }
  if (hideNo) {
    if (CWnd* no = GetDlgItem(IDCANCEL)) no->ShowWindow(SW_HIDE);
  }
  const bool sized = width != 0 && height != 0;
  const int shownWidth = sized ? width : 500, shownHeight = sized ? height : 400;
  // Shown centred on the desktop.
  MoveWindow((GetSystemMetrics(SM_CXSCREEN) - shownWidth) / 2, (GetSystemMetrics(SM_CYSCREEN) - shownHeight) / 2, shownWidth,
             shownHeight);
  ShowWindow(SW_SHOW);
  return TRUE;
}

void AcadMultiLineRichEditDlg::OnSize(UINT type, int, int) {
  if (type != SIZE_RESTORED) return;
  const WindowExtent window = WindowExtentOf(*this);
  const WindowExtent button = controlSize(*this, IDOK);
  place(*this, kRichEditId, 7, 14, window.width - 31, window.height - 118);
  const int y = window.height - button.height - 52;
  place(*this, IDOK, window.width / 2 - button.width / 2, y);
  place(*this, IDCANCEL, window.width / 2 + 16, y);
}

BEGIN_MESSAGE_MAP(AcadMultiLineRichEditYesNoDlg, AcadMultiLineRichEditDlg)
  ON_WM_SIZE()
END_MESSAGE_MAP()

AcadMultiLineRichEditYesNoDlg::AcadMultiLineRichEditYesNoDlg(CWnd* parent)
    : AcadMultiLineRichEditDlg(kTemplateId, parent) {}

BOOL AcadMultiLineRichEditYesNoDlg::OnInitDialog() {
  AcadMultiLineRichEditDlg::OnInitDialog();
  SetDlgItemText(kQuestionId, question);
  if (okOnly) {
    if (CWnd* no = GetDlgItem(IDCANCEL)) no->ShowWindow(SW_HIDE);
    SetDlgItemText(IDOK, L"Ok");
  }
  return TRUE;
}

void AcadMultiLineRichEditYesNoDlg::OnSize(UINT type, int, int) {
  if (type != SIZE_RESTORED) return;
  const WindowExtent window = WindowExtentOf(*this);
  const WindowExtent button = controlSize(*this, IDOK);
  place(*this, kRichEditId, 7, 14, window.width - 21, window.height - 118);
  place(*this, kQuestionId, 7, window.height - 94);
  place(*this, IDOK, window.width - button.width - 12, window.height - 94);
  if (okOnly) return;
  place(*this, IDCANCEL, window.width - button.width - 12, window.height - 104 + button.height + 13);
  if (CWnd* no = GetDlgItem(IDCANCEL)) no->ShowWindow(SW_SHOW);
}

BEGIN_MESSAGE_MAP(AcadMultiLinesDlg, CDialog)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &AcadMultiLinesDlg::OnKeepFocus)
END_MESSAGE_MAP()

AcadMultiLinesDlg::AcadMultiLinesDlg(CWnd* parent) : AcadMultiLinesDlg(kLinesTemplate, kEditId, parent) {}

AcadMultiLinesDlg::AcadMultiLinesDlg(const nw::ui::DialogTemplate& dialogTemplate, int editId, CWnd* parent)
    : CDialog(dialogTemplate, parent), editId_(editId) {}

void AcadMultiLinesDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, editId_, edit); }

BOOL AcadMultiLinesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(title);
  edit.SetWindowText(text);
  return TRUE;
}

BEGIN_MESSAGE_MAP(AcadMultiLinesDlgYN, AcadMultiLinesDlg)
  ON_WM_SIZE()
END_MESSAGE_MAP()

AcadMultiLinesDlgYN::AcadMultiLinesDlgYN(CWnd* parent) : AcadMultiLinesDlg(kLinesYesNoTemplate, kEditId, parent) {}

void AcadMultiLinesDlgYN::OnSize(UINT type, int, int) {
  if (type != SIZE_RESTORED) return;
  const WindowExtent window = WindowExtentOf(*this);
  const WindowExtent button = controlSize(*this, IDOK);
  place(*this, kEditId, 7, 14, window.width - 21, window.height - 118);
  const int y = window.height - button.height - 52;
  place(*this, IDOK, window.width / 2 - button.width - 16, y);
  place(*this, IDCANCEL, window.width / 2 + 16, y);
}

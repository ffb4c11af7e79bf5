#include "autocad/conform/filenamefixdlg.h"

#include <string>

#include "autocad/common/namepatterns.h"
#include "platform/ui/acui.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/templateregistry.h"
#include "qvslib/src/base/filepaths.h"

namespace {

using Dialog = CFileNameFixDlg;

constexpr nw::ui::ControlTemplate kControls[] = {
    {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 269, 156, 50, 14},
    {IDCANCEL, L"Button", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 330, 156, 50, 14},
    {Dialog::kMoreInfo, L"Button", L"More Info", BS_PUSHBUTTON | WS_TABSTOP, 7, 156, 50, 14},
    {Dialog::kNewName, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 7, 373, 14},
    {-1, L"Static", L"Templates", SS_LEFT, 7, 27, 60, 8},
    {Dialog::kTemplates, L"Edit", L"", ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL, 7, 37, 373, 30},
    {-1, L"Button", L"Regular Expressions", BS_GROUPBOX, 7, 72, 373, 80},
    {-1, L"Static", L"? - Represents any single letter of number", SS_LEFT, 14, 83, 360, 8},
    {-1, L"Static", L"* - Represents zero or more characters", SS_LEFT, 14, 92, 360, 8},
    {-1, L"Static", L"| - Represents zero or one character", SS_LEFT, 14, 101, 360, 8},
    {-1, L"Static", L"[ABC] - Represents a subset of allowed characters (A, B or C)", SS_LEFT, 14, 110, 360, 8},
    {-1, L"Static", L"[A-Z] - Represents a range of allowed characters(from A to Z)", SS_LEFT, 14, 119, 360, 8},
    {-1, L"Static", L"[^A-Z] - Represents a range of disallowed characters(from A to Z)", SS_LEFT, 14, 128, 360, 8},
    {-1, L"Static", L"[ABC,DEF] - Represents either string ABC or DEF", SS_LEFT, 14, 137, 360, 8},
};

constexpr nw::ui::DialogTemplate kTemplate{Dialog::kTemplateId,
                                           L"Dialog",
                                           WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT,
                                           0,
                                           0,
                                           387,
                                           177,
                                           kControls,
                                           L"MS Shell Dlg",
                                           8};
NW_REGISTER_DIALOG_TEMPLATE_SHOWN_BY(kTemplate, nw::ui::windowAsOpened<CFileNameFixDlg>);

}  // namespace

BEGIN_MESSAGE_MAP(CFileNameFixDlg, CDialog)
  ON_EN_CHANGE(CFileNameFixDlg::kNewName, &CFileNameFixDlg::OnNameChanged)
  ON_BN_CLICKED(CFileNameFixDlg::kMoreInfo, &CFileNameFixDlg::OnMoreInfo)
  ON_MESSAGE(WM_ACAD_KEEPFOCUS, &CFileNameFixDlg::OnKeepFocus)
END_MESSAGE_MAP()

CFileNameFixDlg::CFileNameFixDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CFileNameFixDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  SetDlgItemText(kTemplates, m_templatesText);
  if (CWnd* name = GetDlgItem(kNewName)) name->SetFocus();
  return FALSE;
}

void CFileNameFixDlg::OnNameChanged() {
  std::wstring text;
  GetDlgItemText(kNewName, text);
  const CString typed(text.c_str());
  // The drawing keeps its folder: a name with a folder part would save it somewhere else, even
  // above its folder ("*" matches "..\\").
  const bool matches = IsSinglePathComponent(typed) && AcadGfxMatchNamePatterns(m_patterns, typed, false);
  if (matches) m_newName = typed;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(matches ? TRUE : FALSE);
}

void CFileNameFixDlg::OnMoreInfo() {
  MessageBoxW(GetSafeHwnd(), L"The user defined string must match one of these templates:\r\n\r\n" + m_patterns,
              L"Normwright", MB_OK);
}

// Message dialogs for texts a message box cannot hold: plain text in a read-only edit
// (AcadMultiLinesDlg with OK, AcadMultiLinesDlgYN with Yes and No) or formatted text in a
// read-only rich edit (AcadMultiLineRichEditDlg with OK, AcadMultiLineRichEditYesNoDlg with Yes
// and No and a question line).
//
// Callers construct a dialog, assign `title`, `text` (and `runs`, `question`, `okOnly`), call
// DoModal and read the result: 1 for OK or Yes, 2 for No. A formatting run covers character
// positions as the rich edit counts them (a CR LF pair is one character); a run with a negative
// start is ignored. The rich text is shown in "Courier New". The dialogs answer the host's
// keep-focus message with TRUE and, except AcadMultiLinesDlg, lay their controls out again when
// resized. Nothing is reported.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"
#include "platform/ui/afxcmn.h"
#include "platform/ui/afxwin.h"

struct RichTextRun {
  int start = -1;
  int end = -1;
  DWORD mask = 0;      // CFM_ bits the run sets; 0 keeps the current mask
  COLORREF color = 0;  // always written; shows only with CFM_COLOR
  DWORD effects = 0;   // CFE_ bits; 0 keeps the current effects
  int height = 0;      // twips; 0 or less keeps the current height
};

// Red text on the automatic background.
std::unique_ptr<RichTextRun> MakeRedTextRun(int start, int end);
// Bold and underlined, red when `red`.
std::unique_ptr<RichTextRun> MakeBoldTextRun(int start, int end, bool red);
// Bold, underlined, 16 points.
std::unique_ptr<RichTextRun> MakeTitleTextRun(int start, int end);

// A rich text built piece by piece: Append gives the positions the piece covers, as runs count
// them.
class RichTextBuilder {
 public:
  // Appends `text`; its first position and the position after it.
  std::pair<int, int> Append(const CString& text);
  const CString& text() const { return text_; }

 private:
  CString text_;
  int position_ = 0;
};

class AcadMultiLineRichEditDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4940;
  static constexpr int kRichEditId = 4941;

  explicit AcadMultiLineRichEditDlg(CWnd* parent = nullptr);
  // Another template of this family (the Yes/No dialog's 4943).
  AcadMultiLineRichEditDlg(UINT templateId, CWnd* parent);

  CRichEditCtrl* RichEdit();
  BOOL OnInitDialog() override;

  CString title;
  CString text;
  bool hideNo = true;
  std::vector<std::unique_ptr<RichTextRun>> runs;
  int width = 0;  // initial size in pixels; 0: 500 x 400
  int height = 0;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class AcadMultiLineRichEditYesNoDlg : public AcadMultiLineRichEditDlg {
 public:
  static constexpr UINT kTemplateId = 4943;
  static constexpr int kQuestionId = -1;

  explicit AcadMultiLineRichEditYesNoDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  CString questionFont = L"MS Sans Serif";
  CString question;
  bool okOnly = false;  // one button, "Ok"

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

class AcadMultiLinesDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4087;
  static constexpr int kEditId = 4166;

  explicit AcadMultiLinesDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  CString title;
  CString text;
  CEdit edit;

 protected:
  // A variant of the dialog with its own template and edit control id.
  AcadMultiLinesDlg(const nw::ui::DialogTemplate& dialogTemplate, int editId, CWnd* parent);
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  int editId_;
};

// The plain-text dialog with Yes and No, resizable.
class AcadMultiLinesDlgYN : public AcadMultiLinesDlg {
 public:
  static constexpr UINT kTemplateId = 4088;
  static constexpr int kEditId = 4167;

  explicit AcadMultiLinesDlgYN(CWnd* parent = nullptr);

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};

// The options of the viewer's Excel export: which sections each drawing's sheet carries (eleven
// flags kept per user in "XlsConfigDlg.xml" of the client data folder "DialogData"), the output
// file of the last accepted dialog (in memory only), and the dialog "Export to xls ..." that
// asks for both.
//
// The options file is tagged text (taggedtext.h), not XML: a "Data" element holding one element
// per flag, "TRUE" or "FALSE". It is read at most once per process; a missing tag or any value
// other than TRUE (no case) turns that flag off, a missing or unreadable file keeps the flags.
// Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"
#include "platform/ui/afxwin.h"

struct XlsExportOptions {
  int bExportSheetHeader = 1;
  int bExportGlobSettError = 1;
  int bExportFileOverview = 1;
  int bExportModelErrors = 1;
  int bExportPaperErrors = 1;
  int bExportNameCnvErrors = 1;
  int bExportNormwStat = 1;
  int bExportAcadStat = 1;
  int bExportFeatSummary = 1;
  int bExportCustomCommands = 1;
  int bExportAuxCommands = 1;
  bool loaded = false;

  static constexpr int kFlagCount = 11;
  // The flags in file and check-box order, with their tags.
  int& Flag(int index);
  static const wchar_t* Tag(int index);

  // Reads the file once per process (see above).
  void Load();
  // Writes the file whole (CR LF line ends); a file that cannot be written keeps what it held,
  // prints the cause on the command line, shows "Can not open/create file %s !!!"
  // ("Normwright") and gives false.
  bool Save() const;
  // The options file's full path (its folder created when missing).
  static CString FilePath();
};

// The process's options and last output file.
XlsExportOptions& CurrentXlsExportOptions();
CString& LastXlsExportFile();

class CXlsExpConfDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 238;
  static constexpr int kOutputEdit = 5171, kBrowseButton = 5173, kFirstOption = 5275, kLastOption = 5285;
  static constexpr int kCommentEdit = 4167;

  explicit CXlsExpConfDlg(CWnd* parent = nullptr);

  CString outputFile;

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg void OnBrowseOutputFile();
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CEdit outputEdit_;
};

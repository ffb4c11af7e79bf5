// The report viewer's "Export(JWD)": the drawings of the loaded results that failed, in the form
// a client standard asks for, on one worksheet "Files with error(s)" of a new workbook: drawings
// that were not checked with the reason, checked drawings with drawing-settings or element errors
// with their brand, the faulty counts and up to five example elements per layout. The workbook is
// saved under the chosen file and handed to the user in the spreadsheet application.
//
// Promises: texts are written as literal text (never formulas); a layout whose sample comes back
// empty gets its title and header rows only, and the rows after it keep their places; a viewer
// without results writes the title and the "checked with" row. Failures: the application cannot
// be started: "Couldn't start Excel interface"; anything failing while the workbook is built or
// saved: "Unknown error exporting data!!!" ("Normwright"), the workbook neither saved nor shown.
// Main thread only.
#pragma once

#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxstr.h"
#include "platform/ui/afxwin.h"

class CReportViewer;

// How the example elements are picked: the first five errors of each layout (0), or one sample
// of each of the most common error symbologies (1).
class AcadJwmExportSelDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 4944;
  static constexpr int kFirstErrorsRadio = 5060, kCommonSymbologiesRadio = 5061;

  explicit AcadJwmExportSelDlg(CWnd* parent = nullptr);

  int mode = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  afx_msg LRESULT OnKeepFocus(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// Writes and saves the sheet (no dialog); true when it was saved and shown.
bool ExportFilesWithErrors(const CReportSpec& spec, std::vector<FileReportResult>& results, const CString& outputFile,
                           int mode);
// The command: the file choice, the closing of a window still showing the file, the mode
// dialog (only when the first result has feature-summary entries), the export.
void ExportViewerFilesWithErrors(CReportViewer& viewer);

// How the report commands open the report settings: QVSSIMPLEREPORTEDIT in report mode and
// QVSBATCHCONFORM (any answer but "currentdwg") in batch conform mode. The setting
// _NORMWRIGHT_REPORTSETTINGS_NEWVERSION picks the stand-alone ReportSettingsPlusDlg (true) or
// the report settings palette (false). An open palette set is destroyed first; at most one
// stand-alone dialog exists, a new one replacing the old. The command table checks login and
// privileges before these run. Main thread only.
#pragma once

#include "platform/mfc/afxstr.h"

class ReportSettingsPlusDlg;

void CmdSimpleReportEdit();
// Opens the report settings in batch-conform mode, the palette or the stand-alone dialog alike
// opening the typed report and running its batch conform at start.
void OpenBatchConformReportSettings(const CString& reportPath);
// The stand-alone dialog the commands opened last, while its window lives; null otherwise.
ReportSettingsPlusDlg* CurrentReportSettingsPlusDlg();
// Closes the stand-alone dialog and the palette set (unload).
void CloseReportSettingsWindows();

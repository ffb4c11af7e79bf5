// DcScanSettings: the process-wide scan settings of the drawing compare (whether extended data
// belongs to an element's data, whether block checksums are computed, which DXF group codes
// are left out per element class) and the compare's further options (system variables to
// compare, presentation flags, the progress window), which ReadDcCompareConfiguration loads
// from "DcCompare.cfg" in the server's configuration folder (section "DcCompare").
//
// The drawing certification reads the configuration before it computes drawing checksums and
// stores ToText() in its certification records, so the text is byte-exact. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/mfc/afxstr.h"

class CProgressDlg;

struct DcScanSettings {
  bool ScanExtData = false;
  // Group code -> the element classes it is left out for ("*" first: every class).
  std::map<std::int32_t, std::vector<CString>> exclusions;
  bool CalcBlockCrc = false;

  // Appends the types to the code's list (duplicates kept).
  void AddExclusion(std::int32_t code, const std::vector<CString>& types);
  // True when the code has a list whose first entry is "*" or one of whose entries equals the
  // class name, ignoring case.
  bool IsExcluded(std::int32_t code, const CString& className) const;
  // "<DcScanSettings>" with ScanExtData, CalcBlockCrc ("1"/"0") and ExcludeDxfData (one
  // ExcludeDxfNode of ExcludeDxfCode "%d" and ExcludeType, the types joined by ",", per code in
  // ascending order), each element followed by CR LF.
  CString ToText() const;
  // Reads such a text back: ScanExtData and CalcBlockCrc are true for "1"; the exclusions are
  // replaced only when the text holds at least one node. A code that is not a whole number
  // prints "Error(parsing DcScanSettings xml).\n" and gives false, keeping what was read.
  bool FromText(const CString& text);
};

// The one settings object of the process.
DcScanSettings& GetDcScanSettings();

// The compare's further process-wide settings, all empty or false when the plug-in loads.
struct DcCompareOptions {
  std::vector<CString> calcSysVars;  // the system variables collected per drawing
  bool showMergeButtons = false;     // false hides the result dialog's merge and undo buttons
  bool comZoomMode = false;          // zoom through the host's automation instead of "_ZOOM"
  CProgressDlg* progressWindow = nullptr;  // where the gathering reports; not owned
};

DcCompareOptions& GetDcCompareOptions();

// Sets the options' progress window, empties the exclusions and the system-variable list and
// reads the configuration file. Without a file: ScanExtData on and the codes 2, 102, 71, 97 and
// 1005 left out for every class. Keys (empty values count as absent and keep the setting):
// CalcExtCode, ShowMergeButtons, COMZoomMode (flags: "1", "ON", "YES", "TRUE" without case),
// ExcludeDxfCode ("(code,type);(code,type)…"; a code that is not a whole number prints "Error
// processing DcCompare.cfg dxf codes") and CalcSysVar (names split at ",", without the blanks
// around them; empty ones left out).
// Reports nothing to the caller.
void ReadDcCompareConfiguration(CProgressDlg* progressWindow);

// DcScanSettings: the process-wide scan settings of the drawing compare (whether extended data
// belongs to an element's data, whether block checksums are computed, which DXF group codes
// are left out per element class), and DcEngine::ReadConfig, which loads them from
// "DcCompare.cfg" in the server's configuration folder (section "DcCompare").
//
// The drawing certification reads the configuration before it computes drawing checksums and
// stores ToText() in its certification records, so the text is byte-exact. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/mfc/afxstr.h"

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
};

// The one settings object of the process.
DcScanSettings& GetDcScanSettings();

class DcEngine {
 public:
  // Empties the exclusions and reads the configuration file into the settings. Without a file:
  // ScanExtData on and the codes 2, 102, 71, 97 and 1005 left out for every class. Keys read:
  // CalcExtCode (a flag: "1", "ON", "YES", "TRUE" without case; an empty value keeps the
  // setting) and ExcludeDxfCode ("(code,type);(code,type)…"). A code that is not a whole number
  // prints "Error processing DcCompare.cfg dxf codes" and is skipped. Reports nothing else.
  void ReadConfig();
};

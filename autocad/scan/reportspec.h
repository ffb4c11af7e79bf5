// CReportSpec: one report definition (what to scan, against which standard, what to report)
// and its report specification file (.rpt, XML).
//
// A value type: copies are deep. File entries are keyed by path and ordered without regard to
// case. Two spellings that differ only in case are two entries when each names a drawing of its
// own (on this platform's file systems "a.dxf" and "A.dxf" can be two files); when they reach
// one file, the first spelling added is kept. Texts are UTF-16 and the file is UTF-8; nothing
// is narrowed to an 8-bit code page. The paths (drawings, summary file, check list) keep their
// bytes, also those that are not UTF-8. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afxstr.h"

// Without regard to case first, so the list reads alphabetically; spellings that differ only
// in case follow one another.
struct ReportPathLess {
  bool operator()(const CString& a, const CString& b) const {
    const int noCase = a.CompareNoCase(b);
    return noCase != 0 ? noCase < 0 : a.Compare(b) < 0;
  }
};

// What a run over a list without drawings is refused with: it would check nothing, and its
// empty results would replace the last run's.
inline constexpr const wchar_t* kEmptyFileListText = L"Your file list is empty. You need to include at least one file.";

// Path, wildcard pattern or "CURRENTDWG" to a list no reader uses (empty when read from a file).
using ReportFileMap = std::map<CString, std::vector<CString>, ReportPathLess>;

// The entry for `path`: the one in that spelling, else one that names the same drawing
// (NameSameFile); end() when none.
ReportFileMap::iterator FindReportFile(ReportFileMap& files, const CString& path);
// Adds `path` unless an entry names the same drawing already. True when it was added.
bool AddReportFile(ReportFileMap& files, const CString& path);
// Whether a file entry is a wildcard pattern ("*" or "?").
bool IsWildcardPattern(const CString& entry);
// The files (not folders) a file entry finds: its own path, or the full paths a wildcard
// pattern finds on disk; none when there is none.
std::vector<CString> FindReportEntryFiles(const CString& entry);
// The entry that collects `path` for a run: the one FindReportFile gives, else a wildcard
// pattern that finds the drawing; end() when none.
ReportFileMap::iterator FindCollectingReportFile(ReportFileMap& files, const CString& path);

// The refusal of a run whose output files (`written`, made from its output file `outputFile`)
// would replace its report file or a drawing it reads (`drawingEntries`: paths or wildcard
// patterns), in any spelling: "Output file '<outputFile>' is the report file itself. Please
// choose another output file." or "… is a drawing of the report. …"; empty when they replace
// neither.
CString OutputOverInputRefusal(const CString& outputFile, const std::vector<CString>& written,
                               const CString& reportFile, const std::vector<CString>& drawingEntries);
// The paths and patterns of a report's file entries, in their order.
std::vector<CString> ReportFileEntries(const ReportFileMap& files);

class CReportSpec {
 public:
  // The defaults; scanTypes starts as a copy of the checked scan types.
  CReportSpec();

  // Reads a .rpt file into this specification (feature tables are appended to those held).
  // False when the file does not load or an element or attribute the format requires is
  // missing; the fields read before the failing step keep their new values.
  bool LoadFromXml(const CString& path);
  // Writes the specification as a .rpt file (atomically). False when the write fails or the
  // file is read-only.
  bool SaveToXml(const CString& path) const;

  // Replaces scanTypes by the integers of a ","-separated text (items that are not integers
  // are skipped; an empty text gives none).
  void SetScanTypesFromText(const CString& text);
  // The codes joined with "," ("0,1,3,6").
  CString GetScanTypesText() const;
  // The element-class names of the codes joined with ", " ("Block, Linear").
  CString GetScanTypeNames() const;

  CString reportName;  // not stored in the file
  CString summaryFile;
  bool watermarkStatus = true;
  bool brandingStatus = true;
  bool conformStatistics = true;
  bool useForStandard = false;  // take the standard from each drawing's brand
  bool scanXrefs = false;
  CString database;
  std::vector<CString> featureTables;
  ReportFileMap files;
  std::vector<int> scanTypes;
  bool checkSysVars = false;
  CString sysVarList;
};

// Custom checks: the CAD manager's own checks (AutoLISP functions, VBA macros, .NET commands)
// declared in a check-definition file, and the records of one custom report: its checks, its
// drawings and what each check reported for each drawing.
//
// The check-definition file is 8-bit INI-style text with the sections "general" (the key
// ReportName), "foldershortcuts" (marker texts replaced in every check line, longer markers
// first, so DIR2 is not read as DIR and "2") and "customcheckdef": each line
// "title;module;function;arguments[;...]" is a check (fields trimmed; the type from the
// module's extension: DVB "VBA", LSP "LSP", DLL "NET", else empty), and "title;SECTION_HEADER"
// (marker without case, fields untrimmed) a section header.
// Section names match without case and the first section of a name counts.
//
// All records are value types; their maps order by plain code-unit comparison.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/mfc/afxstr.h"

struct CheckDefinition {
  CString title;
  CString modulename;
  CString functionname;
  CString arglist;
  CString type;  // "LSP", "VBA", "NET" or empty
  bool loaded = false;
  bool sectionheader = false;

  void Reset();
  // The "item" element's value: title, modulename, functionname, arglist, type, sectionheader,
  // loaded (flags "true"/"false"). FromTaggedText resets first; a flag is on only for "true"
  // in any case (customreportfiles.cpp).
  std::wstring ToTaggedText() const;
  void FromTaggedText(const std::wstring& text);
};

struct CheckResult {
  CString name;
  CString result;
  CString comment;
  CString moreinformation;
  CString imagepath;
  std::vector<std::vector<CString>> datatable;  // the first row holds the headings
  std::vector<CString> handles;
  CString xmlresult;
  bool checksuccess = false;
  bool sectionheader = false;

  void Reset();
  // xmlresult := details; comment, moreinformation, imagepath, the handles (split at ",") and
  // the data table (rows at ";", cells at ",") from its tagged values. name, result and the flags
  // stay.
  void ParseDetails(const CString& details);
  // The "checkdata" element's value: name, result, xmlresult, checksuccess, sectionheader.
  // FromTaggedText resets first and then parses the details (customreportfiles.cpp).
  std::wstring ToTaggedText() const;
  void FromTaggedText(const std::wstring& text);
};

struct CustomReportResults {
  CString reportname;
  CString reportdate;      // "%m/%d/%Y %H:%M", local time of the run's start
  CString inputsettings;
  CString outputresults;
  std::vector<CheckDefinition> checks;
  std::vector<CString> dwgfiles;
  std::map<CString, CString> notloadedmodule;  // module path -> failure text
  std::map<CString, CString> notloadedfile;    // drawing path -> failure text
  std::map<CString, std::vector<CheckResult>> mapresult;  // drawing path -> one result per check

  void Clear();
  void ClearBatchResults();  // the three maps only

  // The results file's text (customreportfiles.h): header texts, drawings, checks, results.
  std::wstring ToTaggedText() const;
  // Clear, then everything the text holds; false, after the message "Error reading result
  // file", when it holds no results list (the header texts, drawings and checks stay). An empty
  // list (a run in which no drawing opened) reads as such.
  bool LoadFromXml(const std::wstring& text);
  // The "batchresults" element's value: the results, the drawings and modules not loaded.
  std::wstring BatchResultsToText() const;
  // Empties the three maps and reads them; false, as LoadFromXml, without results.
  bool BatchResultsFromText(const std::wstring& text);
};

// Appends the file's checks to results.checks and sets reportname when the file gives one. True
// when reading finished, also for a file that cannot be opened or holds no checks; false when a
// failure stopped it part-way (the checks read so far stay).
bool LoadCustomCheckDefinitions(const CString& path, CustomReportResults& results);
// The checks that are not section headers.
int CountCheckDefinitions(const std::vector<CheckDefinition>& checks);

// One section of a check list: a section header and the checks after it up to the next header
// (or the end). Entries are positions in the list (the first is the header itself); columns
// count only the checks that are no section headers, from 1, and a section without checks has
// lastColumn == firstColumn - 1.
struct CheckSection {
  CString title;
  int firstEntry = 0;
  int lastEntry = 0;
  int firstColumn = 1;
  int lastColumn = 0;
};
// The sections in list order; checks before the first header belong to none.
std::vector<CheckSection> FindCheckSections(const std::vector<CheckDefinition>& checks);

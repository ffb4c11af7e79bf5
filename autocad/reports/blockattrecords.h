// The records of the block attribute report and the two files that keep them: the report
// settings file (".attrpt") and the report output file (".attout").
//
// Both files are tagged text (taggedtext.h) with each value escaped (EscapeTaggedValue), so a
// value holding markup, its own closing tag too, reads back whole; a value holding neither "<"
// nor "&lt;" or "&amp;" is written as it stands, so files of earlier versions read the same. Readers search the whole text for the inner elements
// (the root and wrapper elements are not looked for) and never fail on missing ones: a missing
// element reads as an empty text, a missing list as an empty list. An element of a list whose
// value is empty is passed over (it names no drawing and no row), and the later elements of the
// list are still read. A file cut short (its settings or a results element begun and never
// ended) does not read.
//
// On disk the texts are 8-bit text in the system code page, written in text mode, so that every
// line feed reaches the disk as CR LF and each element's CR LF as CR CR LF. They are read back
// with ReadTextFile, which ends every line with exactly one CR LF.
#pragma once

#include <map>
#include <vector>

#include "platform/mfc/afx.h"

// One block and attribute pair that a report may cover.
struct BlockAttDef {
  CString blockName;      // the block definition (a dynamic block's own definition)
  CString attributeName;  // a tag of an attribute definition of that block
  bool doProcess = false;
  // The report's drawings whose block of that name defines that tag; never two equal ignoring
  // case.
  std::vector<CString> attributeFiles;

  // Appends the path unless an entry equal to it ignoring case is there.
  void AddAttFile(const CString& path);
  // Removes the first entry equal to the path ignoring case.
  void RemoveAttFile(const CString& path);
  std::wstring ToTaggedText() const;
  // `text` is the value of one "BlockAttDef" element; sets all four fields.
  void ReadTaggedText(const std::wstring& text);
};

// The settings of one report.
struct BlockAttReportSetting {
  CString settingsFileName;  // the ".attrpt" file
  std::vector<CString> filesToProcess;
  std::vector<BlockAttDef> definitions;
  CString outputFileName;  // the ".attout" file the run writes

  // The whole settings file text.
  std::wstring ToTaggedText() const;
  // Sets all four fields from a settings file's text or from the value of an output file's
  // "InputReportSettings" element; true. False, the fields unchanged, when the text's
  // "BlockAttReportSetting" element begins and never ends (a file cut short).
  bool ReadTaggedText(const std::wstring& text);
};

// One result row: one attribute (by tag) of one block reference.
struct BlockRefAttData {
  CString fileName;    // the drawing's full path
  CString layoutName;  // "Model" for model space
  CString handle;      // the block reference's handle as hexadecimal text
  CString blockName;
  CString attributeName;
  CString attributeValue;  // empty when the reference lacks the tag
  bool isMissing = false;  // the reference has no attribute with that tag

  std::wstring ToTaggedText() const;
  // `text` is the value of one "BlockRefAttData" element; sets all seven fields; true.
  bool ReadTaggedText(const std::wstring& text);
};

// The results of one run, as an output file holds them.
struct BlockAttReportData {
  BlockAttReportSetting settings;  // copied at the start of the run
  // Drawing path to its rows, in exact (case-sensitive) path order; a drawing that was read but
  // holds no matching block has an entry with no rows.
  std::map<CString, std::vector<BlockRefAttData>> rowsPerFile;
  // Drawings of which a layout could not be read, once per such layout.
  std::vector<CString> errorFiles;
  CString dateTime;  // when the run ended, in asctime form (ends with a line feed)

  // The whole output file text.
  std::wstring ToTaggedText() const;
  // Clears the results, then reads everything; false (settings and date time unchanged) when
  // the text holds no or an empty "InputReportSettings" element, or an element of its results
  // ("AttributeData", "ErrorData", "DateTime") that begins and never ends (a file cut short).
  bool ReadTaggedText(const std::wstring& text);
  // Empties the rows and the error files; settings and date time stay.
  void ClearResults();
};

// Writes the text to the file (created or truncated) as described above. False with `error`
// naming the file and the cause when the file cannot be opened or written (a read-only file is
// refused); the previous file then stays as it was.
bool WriteBlockAttTextFile(const CString& path, const std::wstring& text, CString& error);

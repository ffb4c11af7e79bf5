// The block attribute report run: every drawing of a report scanned layout by layout, one
// BlockRefAttData row for each attribute asked for of each block reference placed directly in
// a layout whose block is asked for (references nested in other blocks are not looked into).
//
// Drawings open as documents are read through their document's database, with their unsaved
// changes; the others are read from disk (others may go on reading them) into side databases
// deleted again after the scan. The working database is the host's again after every drawing.
// Block names and attribute tags match ignoring case, as a drawing and the report's list of
// blocks take them. A drawing that cannot be read, or whose layouts cannot be listed, is
// reported in a message box, fails the running command and is listed once among the error
// files; a layout whose block cannot be opened lists the drawing among the error files once
// more. The progress window's Cancel stops the run before the next drawing. Main thread only;
// nothing else may change the working database meanwhile.
#pragma once

#include <map>
#include <vector>

#include "autocad/reports/blockattrecords.h"
#include "platform/cad/dbmain.h"

// Orders block names ignoring case.
struct BlockNameLess {
  bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

struct BlockAttReportRun {
  BlockAttReportData data;
  // Block name (any case) to the attribute names asked for, in definition order, each once
  // ignoring case.
  std::map<CString, std::vector<CString>, BlockNameLess> blockMap;
  // Set when the progress window was cancelled; each layout's new range clears the window's own
  // flag, so the run keeps it here until the next drawing would start.
  bool cancelRequested = false;

  // Appends the rows of the layout's block (file names left empty); false only when the
  // block cannot be opened. `layoutId` is not used.
  bool CollectLayoutBlockAttributes(AcDbDatabase* database, const CString& layoutName, AcDbObjectId layoutId,
                                    AcDbObjectId blockId, std::vector<BlockRefAttData>& rows);
};

// Fills the run's data from the report's settings and drawings. An error that stops the run
// keeps what was gathered and ends the command as failed.
void RunBlockAttributeReport(BlockAttReportRun& run, const BlockAttReportSetting& settings);

// The layout named "Model" (any case) first, the others by name ignoring case; the block ids
// move with their names.
void OrderLayouts(std::vector<CString>& names, std::vector<AcDbObjectId>& blockIds);

// The local time now in asctime form ("Sun Dec  7 09:05:01 2026\n"), English names.
CString FormatRunTime();

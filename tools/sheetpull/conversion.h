// The spreadsheet-to-dictionary conversion: a comma-separated copy of a sheet is cut into feature
// tables at its heading rows (first cell only), trimmed to the narrowest row, filled down by
// "Type of Feature", and written as one feature dictionary ("# Feature,Type of Feature,Keyin,")
// with a log beside it. The work is done in memory; nothing but the dictionary and the log is
// written.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/sheetpull/sheettable.h"

namespace nw::sheetpull {

// Exit codes of the conversion.
enum ConversionResult : int {
  kConverted = 0,
  kInputUnreadable = 3,
  kOutputNotCreated = 4,
  kNoFeatureTable = 5,  // no title, header and heading rows before features
  kRowWithoutFields = -29,
};

// The files a conversion writes for `output` as the caller names it (see
// ConvertTableToDictionary): the dictionary and its log.
struct OutputFiles {
  std::string dictionary;
  std::string log;
};
OutputFiles OutputFilesFor(const std::string& input, const std::string& output);
// The one of them that is the file `sheet` (also under another spelling, or through a link), so
// the run would write over the sheet it reads; empty when none is.
std::string FileWrittenOver(const std::string& sheet, const OutputFiles& files);

// Says on stderr that `path` cannot be read and why: the system's reason when it does not open,
// else `content`, what is wrong with what it holds.
void SayUnreadable(const std::string& path, const char* content);

// An empty output path selects the input's folder and name followed by "_out.csv"; an output
// whose extension contains "log" receives the log, and the dictionary goes to its name followed
// by "_out.csv". `messages` receives the run's console lines. `fileTouched` (when set) runs once
// for every file opened or created, and once for every feature table written, the unit of work
// of a sheet. An input that cannot be read and an output that cannot be created are named on
// stderr with the reason; a log that cannot be created or written whole is such an output, and
// its run leaves the dictionary as it was. A sheet without a feature table says on `messages` which rows it was
// expected to hold, and leaves the dictionary as it was.
int ConvertTableToDictionary(const std::string& input, std::string output, std::FILE* messages,
                             const std::function<void()>& fileTouched = {});

// The feature tables of a sheet's rows (raw fields), as cut at the heading rows; the first row is
// a title and never used. False when a row (from the second on) has no fields at all.
bool CutIntoTables(const std::vector<SheetRow>& rows, std::vector<SheetTable>& tables);
// Cuts every row to the narrowest width and fills empty cells down within runs of one type.
void PrepareTable(SheetTable& table);

// Path parts: everything before the extension, and the extension with its dot.
std::string WithoutExtension(const std::string& path);
std::string Extension(const std::string& path);

}  // namespace nw::sheetpull

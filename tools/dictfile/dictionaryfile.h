// The delimited dictionary file: a header row that starts with the header marker and a space,
// comment lines that start with the marker alone, quoted fields that may hold separators and line
// breaks, and (with the separator ",") commas inside square brackets kept in their field. The file
// is read whole; cells are views into the entry's copy of it. Cells are looked up by column name
// with quote marks removed, and rows are put into report categories by their element type code.
// The header names of sheetpull's dictionaries ("Feature", "Type of Feature", "Keyin") read as
// the report's ("Name", "Feature Type", "Key-in"). The feature table editor's exports (its
// dictionary files and sectioned CSV) are read as their features (featuretablefiles.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nw::dict {

// Report categories, in the order the report shows them; 0 is "none".
enum Category : int {
  kNoCategory = 0,
  kSymbols = 1,
  kLinear,
  kShapes,
  kAnnotation,
  kDimensions,
  kSolids,
  kHatches,
  kLeaders,
  kMLeaders,
};
inline constexpr int kCategoryCount = 9;

// The sixteen known column names, in flag order.
enum KnownColumn : int {
  kColName, kColLevel, kColColor, kColRgb, kColWeight, kColLineStyle, kColTextScale,
  kColTextFont, kColLineSpacing, kColCellName, kColTextStyle, kColDimStyle, kColKeyIn,
  kColFeatureType, kColElementTypes, kColTextWeight,
};
using KnownColumns = std::array<bool, 16>;

struct DictionaryRow {
  int category = kNoCategory;
  std::vector<std::string_view> cells;  // raw field texts, quote marks kept
};

struct DictionaryEntry {
  std::string name;
  std::string description;
  std::string userName;
  std::string date;
  std::string version;
  std::int32_t featureCount = 0;
  std::string filePath;

  std::string fileText;  // the whole file (or an export's values); header and cells point into
                         // it, so an entry that has been read stays where it is
  std::vector<std::string_view> header;
  std::vector<DictionaryRow> rows;
  std::array<int, kCategoryCount + 1> categoryCounts{};  // indexed by Category
};

struct ReaderOptions {
  char separator = ',';
  char quote = '"';
  char headerMarker = ';';
  bool bracketRule = true;            // a comma inside "[...]" stays in its field
  KnownColumns* knownColumns = nullptr;  // flags set for known header names, when given
  bool emptyLastField = false;        // a separator before the line break ends one more (empty)
                                      // field, as in spreadsheet text copies
  bool pageText = false;              // header names and cells kept as an HTML page shows them:
                                      // quote marks removed, "&", "<", ">" and quotes escaped (a
                                      // quote character left is doubled, so GetCellValue gives it)
};

// Reads the entry's file; false when it cannot be opened. Clears header, rows and text first.
bool ReadDictionaryFile(DictionaryEntry& entry, const ReaderOptions& options);
// Makes the texts the entry's text, end to end, with its header and cells pointing into it
// (rows get no category); notes the known header names in `known` (when given).
void SetEntryTexts(DictionaryEntry& entry, const std::vector<std::string>& header,
                   const std::vector<std::vector<std::string>>& rows, KnownColumns* known);
// Sets the flag of a known column name (compared without case) in `known`, when given.
void NoteKnownColumn(std::string_view name, KnownColumns* known);

// Every single quote character dropped, every doubled one made single.
std::string RemoveQuoteMarks(std::string_view text, char quote);

// First header column whose unquoted name equals `name` exactly; -1 when none.
int FindColumn(const DictionaryEntry& entry, std::string_view name, char quote);
// First header column named exactly "Feature Type" as written; -1 when none.
int FindFeatureTypeColumn(const DictionaryEntry& entry);
// The unquoted cell, or empty when the row, the column or the cell is missing.
std::string GetCellValue(const DictionaryEntry& entry, std::size_t row, std::string_view column,
                         char quote);

// Puts the rows whose type code is in the category's list into it; the number of such rows.
// Sets the category's type-name text in `typeNames` when any row falls into it.
int CountCategory(DictionaryEntry& entry, Category category,
                  std::array<std::string, kCategoryCount + 1>& typeNames);
// Counts all categories of one entry in report order; in AutoCAD vocabulary shapes count as
// line work and the Shapes count stays 0.
void CountCategories(DictionaryEntry& entry, bool autocadVocabulary,
                     std::array<std::string, kCategoryCount + 1>& typeNames);

// The element type name of a code, or empty.
std::string_view ElementTypeName(int code);

}  // namespace nw::dict

// The spreadsheet application's automation objects ("Excel.Application") for the calls the
// plug-in's exports make: a new workbook, its worksheets by position, cell ranges in A1
// notation with value blocks, merges, fonts, fills, alignment, right borders, comments, column
// widths and auto-fit, and SaveAs.
//
// Promises:
// - The workbook is a model held in memory; SaveAs writes it as an OOXML workbook with
//   libxlsxwriter, whatever the file's extension, or, for a workbook opened from a file, into
//   that file's package (xlsxtemplate.h), keeping its cells, styles and macros. Either way the
//   file is replaced whole or not at all; a failed save says why (saveError), and a read-only file
//   or a folder in its place is refused before anything is written, as Excel's SaveAs refuses
//   one. Texts are stored as literal text, never as formulas: a value that begins with "=" stays
//   that text (as if every cell had the text format).
//   A text value that begins with an apostrophe is, as in Excel, the text after it with the
//   apostrophe as the cell's prefix: the cell gets the text number format, so it stays text when
//   the user edits it. A cell keeps at most Excel's 32,767 characters of a text.
// - A range call outside the sheet (bad cell name, beyond Excel's grid) throws ExcelError, as an
//   automation call answers with an error; so does a Name that Excel refuses (SetName gives false
//   instead, for the callers that go on).
// - Formatting applies to every cell of the range at the time of the call; a later call on a cell
//   overrides the earlier one field by field. AutoFit sizes columns by the texts present when it
//   runs (merged cells left out), so values written afterwards do not widen the columns.
// - "Visible" with a saved workbook opens that file for the user (the shell's "open").
// - CreateExcelApplication gives null when the application is not available
//   (setExcelAvailable(false), the way tests make the start fail).
// Main thread only; objects are owned by their application and live as long as it does.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace nw::com {

// An automation call that failed; what() is its error text.
class ExcelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Excel's alignment constants and colour values (red + 256 × green + 65536 × blue).
inline constexpr int xlCenter = -4108;
inline constexpr int xlLeft = -4131;
// Borders: the edge, line style and weight constants.
inline constexpr int xlEdgeRight = 10;
inline constexpr int xlContinuous = 1;
inline constexpr int xlThin = 2;
inline constexpr int xlMedium = -4138;
inline constexpr int xlThick = 4;
// Excel's width of a column no call has sized (characters of the standard font).
inline constexpr double kStandardColumnWidth = 8.43;
// The widest column a sheet holds; a wider ColumnWidth is an error, as in Excel.
inline constexpr double kMaxColumnWidth = 255;
// The most characters (UTF-16 units) a cell holds; a longer text keeps its beginning, as in Excel.
inline constexpr std::size_t kMaxCellCharacters = 32767;
// The longest worksheet name, in UTF-16 units as Excel counts it.
inline constexpr std::size_t kMaxSheetNameUnits = 31;

// One element of a value block: empty, a text or a number.
using ExcelValue = std::variant<std::monostate, std::wstring, double>;
using ExcelValueBlock = std::vector<std::vector<ExcelValue>>;

// What formatting calls set on one cell; unset fields keep Excel's defaults.
struct ExcelCellFormat {
  int bold = -1, italic = -1;  // -1 unset, else 0 or 1
  double size = 0;             // 0 unset
  long fontColour = -1, fillColour = -1;
  int horizontal = 0, vertical = 0;  // 0 unset, else xlCenter or xlLeft
  int rightBorder = 0;               // 0 none, else xlThin, xlMedium or xlThick
  friend auto operator<=>(const ExcelCellFormat&, const ExcelCellFormat&) = default;
};

// A rectangle of cells, rows and columns counted from 0.
struct ExcelArea {
  int row = 0, column = 0, rows = 1, columns = 1;
  bool overlaps(const ExcelArea& other) const;
};

class ExcelWorksheet;

class ExcelRange {
 public:
  ExcelRange(ExcelWorksheet& sheet, ExcelArea area) : sheet_(&sheet), area_(area) {}
  const ExcelArea& area() const { return area_; }
  // Same first cell, the given size (both at least 1).
  ExcelRange Resize(int rows, int columns) const;
  // Element (k, c) goes to row k, column c of the range; elements outside it are ignored, cells
  // the block does not reach are emptied. A text is cut to kMaxCellCharacters (never inside a
  // surrogate pair), so a workbook never holds a cell Excel would refuse.
  void SetValue(const ExcelValueBlock& block);
  // Merge (Across false); a merge that overlaps earlier ones replaces them.
  void Merge();
  void SetFontBold(bool bold);
  void SetFontItalic(bool italic);
  void SetFontSize(double size);
  void SetFontColor(long colour);
  void SetInteriorColor(long colour);
  void SetHorizontalAlignment(int alignment);
  void SetVerticalAlignment(int alignment);
  // Borders.Item(xlEdgeRight): a continuous line of the weight on every cell's right edge;
  // ExcelError for another edge, style or weight.
  void SetBorder(int edge, int lineStyle, int weight);
  // AddComment on the range's first cell (replacing an earlier comment there).
  void AddComment(const std::wstring& text);
  // ColumnWidth: the first column's width; setting sizes every column of the range (0 to 255).
  double ColumnWidth() const;
  void SetColumnWidth(double width);

 private:
  template <class Change>
  void format(Change change);
  ExcelWorksheet* sheet_;
  ExcelArea area_;
};

class ExcelWorkbook;

class ExcelWorksheet {
 public:
  ExcelWorksheet(ExcelWorkbook& book, std::wstring name) : book_(&book), name_(std::move(name)) {}
  ExcelWorksheet(const ExcelWorksheet&) = delete;
  ExcelWorksheet& operator=(const ExcelWorksheet&) = delete;

  const std::wstring& Name() const { return name_; }
  // False (name kept) when Excel refuses the name: empty, longer than 31 UTF-16 units, holding one
  // of : \ / ? * [ ], beginning or ending with an apostrophe, or already used by another sheet
  // of the workbook (without case).
  bool SetName(const std::wstring& name);
  // "A1" or "B3" … and the two-cell form ("A1", "C2"); throws ExcelError on a bad name.
  ExcelRange Range(const std::wstring& cell);
  ExcelRange Range(const std::wstring& first, const std::wstring& last);
  // Columns.AutoFit over the whole sheet.
  void AutoFitColumns();
  // Saves the whole workbook under `path`; false when the file cannot be written.
  bool SaveAs(const std::wstring& path);

  // The model, read by the writer.
  const std::map<std::pair<int, int>, ExcelValue>& values() const { return values_; }
  const std::map<std::pair<int, int>, ExcelCellFormat>& formats() const { return formats_; }
  // The cells whose text was given with an apostrophe before it.
  const std::set<std::pair<int, int>>& quotedTexts() const { return quoted_; }
  const std::vector<ExcelArea>& merges() const { return merges_; }
  const std::map<int, double>& columnWidths() const { return widths_; }
  const std::map<std::pair<int, int>, std::wstring>& comments() const { return comments_; }

 private:
  friend class ExcelRange;
  ExcelWorkbook* book_;
  std::wstring name_;
  std::map<std::pair<int, int>, ExcelValue> values_;
  std::map<std::pair<int, int>, ExcelCellFormat> formats_;
  std::set<std::pair<int, int>> quoted_;
  std::vector<ExcelArea> merges_;
  std::map<int, double> widths_;
  std::map<std::pair<int, int>, std::wstring> comments_;
};

class ExcelWorkbook {
 public:
  ExcelWorkbook();
  // A workbook opened from a file: its worksheets by name, empty in the model; saving writes the
  // model into a copy of that file (xlsxtemplate.h), so what the file held stays.
  ExcelWorkbook(std::wstring file, const std::vector<std::wstring>& sheetNames);
  ExcelWorkbook(const ExcelWorkbook&) = delete;
  ExcelWorkbook& operator=(const ExcelWorkbook&) = delete;

  // Worksheets.Count, Worksheets.Add (count new sheets before the active one, the first sheet)
  // and Worksheets.Item (1-based; ExcelError outside 1..Count).
  int WorksheetCount() const { return static_cast<int>(sheets_.size()); }
  void AddWorksheets(int count);
  ExcelWorksheet& Worksheet(int position);
  void SetSaved(bool saved) { saved_ = saved; }
  bool saved() const { return saved_; }
  // The file of the last successful SaveAs; empty before.
  const std::wstring& savedPath() const { return savedPath_; }
  // Why the last failed save failed (the file and the cause, or the workbook module that could
  // not be loaded); empty after a successful one.
  const std::string& saveError() const { return saveError_; }

  bool nameInUse(const std::wstring& name, const ExcelWorksheet* except) const;
  bool save(const std::wstring& path);

 private:
  bool saveThroughModule(const std::wstring& path);

  std::vector<std::unique_ptr<ExcelWorksheet>> sheets_;
  std::wstring openedFrom_;  // the file the workbook was opened from; empty for a new one
  int nextSheetNumber_ = 1;
  bool saved_ = false;
  std::wstring savedPath_;
  std::string saveError_;
};

class ExcelApplication {
 public:
  ExcelApplication() = default;
  ExcelApplication(const ExcelApplication&) = delete;
  ExcelApplication& operator=(const ExcelApplication&) = delete;

  // Workbooks.Add with no template: one worksheet "Sheet1".
  ExcelWorkbook& AddWorkbook();
  // Workbooks.Open of an .xlsx or .xlsm file; ExcelError when it is not a workbook that opens.
  ExcelWorkbook& OpenWorkbook(const std::wstring& file);
  void SetDisplayAlerts(bool on) { displayAlerts_ = on; }
  // Shows the application: the saved file of each workbook is opened for the user.
  void SetVisible(bool visible);
  void SetUserControl(bool on) { userControl_ = on; }

  const std::vector<std::unique_ptr<ExcelWorkbook>>& workbooks() const { return books_; }
  bool visible() const { return visible_; }

 private:
  std::vector<std::unique_ptr<ExcelWorkbook>> books_;
  bool displayAlerts_ = true, visible_ = false, userControl_ = false;
};

// Starts the application; null when it is not available.
std::unique_ptr<ExcelApplication> CreateExcelApplication();
void setExcelAvailable(bool available);

// "A1" style names: column 0 is "A"; (row 0, column 0) is "A1".
std::wstring ExcelCellName(int row, int column);

}  // namespace nw::com

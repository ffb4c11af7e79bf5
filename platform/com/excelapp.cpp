/*
 * Keeps workbooks as an in-memory model and passes them to the workbook module only when they are
 * opened or saved. An application owns its books and a book owns its sheets, while a range is a
 * light handle that points back to its sheet and writes into that sheet's maps, keyed by
 * zero-based (row, column). Values, formats, merges, widths and comments are stored apart, so
 * changing one leaves the others as they were. Saving gathers the sheets in order and either
 * writes a new file or fills a copy of the opened one; the path is remembered only after success,
 * and SetVisible relies on it.
 */
#include "platform/com/excelapp.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <optional>

#include "platform/com/workbookmodule.h"
#include "platform/win/process.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/ondemandmodule.h"
#include "platform/win/pathresolve.h"

namespace nw::com {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kShowNormal = 1;

bool& excelAvailable() {
  static bool available = true;
  return available;
}

// "B12" -> (11, 1).
std::pair<int, int> parseCellName(const std::wstring& name) {
  // Letters count as base-26 digits from 1 to 26: "AA" gives 1 * 26 + 1 = 27, returned as column
  // 26. The break at kMaxColumns keeps a long run of letters from overflowing, and it leaves i on
  // a letter, so the digit loop reads nothing and the name is refused.
  std::size_t i = 0;
  long long column = 0;
  while (i < name.size() && std::iswalpha(name[i])) {
    column = column * 26 + (std::towupper(name[i]) - L'A' + 1);
    if (column > kMaxColumns) break;
    ++i;
  }
  // Reading stops once the row passes kMaxRows, so a long run of digits cannot overflow.
  long long row = 0;
  const std::size_t digits = i;
  while (i < name.size() && std::iswdigit(name[i]) && row <= kMaxRows) row = row * 10 + (name[i++] - L'0');
  // Refuses a missing letter or digit part, anything left over such as the "$" in "$A$1", and row
  // 0.
  if (digits == 0 || i == digits || i != name.size() || column < 1 || column > kMaxColumns || row < 1 ||
      row > kMaxRows)
    throw ExcelError("Range: invalid cell reference");
  return {static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

std::wstring foldCase(std::wstring text) {
  for (wchar_t& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
  return text;
}

std::string utf8(const std::wstring& text) { return nw::toUtf8(text); }

// The beginning of `text` that a cell holds, counted in UTF-16 units as Excel counts them.
std::wstring cellText(const std::wstring& text) {
  // A character above 0xFFFF takes two units and is kept or dropped whole: after 32,766 units it
  // would reach 32,768, so the text ends before it.
  std::size_t units = 0, kept = 0;
  for (; kept < text.size(); ++kept) {
    units += static_cast<std::uint32_t>(text[kept]) > 0xFFFF ? 2 : 1;
    if (units > kMaxCellCharacters) break;
  }
  return text.substr(0, kept);
}

// Approximates the width of a value in characters for AutoFitColumns. A number is measured with up
// to ten significant digits, so 0.25 counts 4; a failed conversion and an empty value count 0.
std::size_t displayLength(const ExcelValue& value) {
  if (const auto* text = std::get_if<std::wstring>(&value)) return text->size();
  if (const auto* number = std::get_if<double>(&value)) {
    wchar_t buffer[64];
    return static_cast<std::size_t>(std::max(0, std::swprintf(buffer, 64, L"%.10g", *number)));
  }
  return 0;
}

}  // namespace

// Both areas are half-open, so neighbours do not overlap: rows 0 to 1 end at 2, where an area
// starting at row 2 begins.
bool ExcelArea::overlaps(const ExcelArea& other) const {
  return row < other.row + other.rows && other.row < row + rows && column < other.column + other.columns &&
         other.column < column + columns;
}

ExcelRange ExcelRange::Resize(int rows, int columns) const {
  if (rows < 1 || columns < 1 || area_.row + rows > kMaxRows || area_.column + columns > kMaxColumns)
    throw ExcelError("Resize: invalid size");
  return ExcelRange(*sheet_, ExcelArea{area_.row, area_.column, rows, columns});
}

void ExcelRange::SetValue(const ExcelValueBlock& block) {
  for (int k = 0; k < area_.rows; ++k)
    for (int c = 0; c < area_.columns; ++c) {
      const std::pair<int, int> cell{area_.row + k, area_.column + c};
      // The sizes are tested before the element is read, because the rows of a block may differ in
      // length.
      const bool given = k < static_cast<int>(block.size()) && c < static_cast<int>(block[k].size()) &&
                         !std::holds_alternative<std::monostate>(block[k][c]);
      // The apostrophe mark goes first in every case; otherwise a number or plain text written
      // over a quoted text would still be saved with the text format.
      sheet_->quoted_.erase(cell);
      if (!given) {
        sheet_->values_.erase(cell);
        continue;
      }
      const auto* text = std::get_if<std::wstring>(&block[k][c]);
      if (text == nullptr) {
        sheet_->values_[cell] = block[k][c];
      } else if (text->starts_with(L'\'')) {
        // Only one apostrophe is removed, and before the cut, so it does not use up a unit of the
        // limit: "'007" is stored as "007" and marked, "''a" as "'a".
        sheet_->quoted_.insert(cell);
        sheet_->values_[cell] = cellText(text->substr(1));
      } else {
        sheet_->values_[cell] = cellText(*text);
      }
    }
}

void ExcelRange::Merge() {
  auto& merges = sheet_->merges_;
  // Even a partial overlap removes the whole earlier merge, so merges_ never holds two areas that
  // overlap.
  std::erase_if(merges, [this](const ExcelArea& earlier) { return earlier.overlaps(area_); });
  // A one-cell range only undoes the merges it touches; libxlsxwriter refuses to merge a single
  // cell.
  if (area_.rows > 1 || area_.columns > 1) merges.push_back(area_);
}

// Applies a change to the stored format of each cell. The map lookup creates an entry with all
// fields unset on first use, so formatting a large range stores one entry per cell, even where
// there is no value.
template <class Change>
void ExcelRange::format(Change change) {
  for (int k = 0; k < area_.rows; ++k)
    for (int c = 0; c < area_.columns; ++c) change(sheet_->formats_[{area_.row + k, area_.column + c}]);
}

void ExcelRange::SetFontBold(bool bold) {
  format([bold](ExcelCellFormat& f) { f.bold = bold ? 1 : 0; });
}
void ExcelRange::SetFontItalic(bool italic) {
  format([italic](ExcelCellFormat& f) { f.italic = italic ? 1 : 0; });
}
void ExcelRange::SetFontSize(double size) {
  format([size](ExcelCellFormat& f) { f.size = size; });
}
void ExcelRange::SetFontColor(long colour) {
  format([colour](ExcelCellFormat& f) { f.fontColour = colour; });
}
void ExcelRange::SetInteriorColor(long colour) {
  format([colour](ExcelCellFormat& f) { f.fillColour = colour; });
}
void ExcelRange::SetHorizontalAlignment(int alignment) {
  format([alignment](ExcelCellFormat& f) { f.horizontal = alignment; });
}
void ExcelRange::SetVerticalAlignment(int alignment) {
  format([alignment](ExcelCellFormat& f) { f.vertical = alignment; });
}

void ExcelRange::SetBorder(int edge, int lineStyle, int weight) {
  // Weights are compared one by one because their values have no order: xlMedium is negative. The
  // check comes before any cell is changed.
  if (edge != xlEdgeRight || lineStyle != xlContinuous || (weight != xlThin && weight != xlMedium && weight != xlThick))
    throw ExcelError("Borders: unsupported border");
  format([weight](ExcelCellFormat& f) { f.rightBorder = weight; });
}

void ExcelRange::AddComment(const std::wstring& text) { sheet_->comments_[{area_.row, area_.column}] = text; }

double ExcelRange::ColumnWidth() const {
  const auto found = sheet_->widths_.find(area_.column);
  return found == sheet_->widths_.end() ? kStandardColumnWidth : found->second;
}

void ExcelRange::SetColumnWidth(double width) {
  if (width < 0 || width > kMaxColumnWidth) throw ExcelError("ColumnWidth: invalid width");
  for (int c = 0; c < area_.columns; ++c) sheet_->widths_[area_.column + c] = width;
}

// The empty test must come first, since front() and back() need at least one character. Passing
// this to nameInUse lets a sheet change only the case of its own name.
bool ExcelWorksheet::SetName(const std::wstring& name) {
  // Excel counts a name's length in UTF-16 units.
  if (name.empty() || nw::utf16Length(name) > kMaxSheetNameUnits || name.find_first_of(L":\\/?*[]") != std::wstring::npos ||
      name.front() == L'\'' || name.back() == L'\'' || book_->nameInUse(name, this))
    return false;
  name_ = name;
  return true;
}

ExcelRange ExcelWorksheet::Range(const std::wstring& cell) {
  const auto [row, column] = parseCellName(cell);
  return ExcelRange(*this, ExcelArea{row, column, 1, 1});
}

ExcelRange ExcelWorksheet::Range(const std::wstring& first, const std::wstring& last) {
  const auto [r1, c1] = parseCellName(first);
  const auto [r2, c2] = parseCellName(last);
  // The corners may come in any order: ("C2", "A1") gives top 0, left 0, 2 rows and 3 columns, the
  // same as ("A1", "C2").
  const int top = std::min(r1, r2), left = std::min(c1, c2);
  return ExcelRange(*this, ExcelArea{top, left, std::max(r1, r2) - top + 1, std::max(c1, c2) - left + 1});
}

void ExcelWorksheet::AutoFitColumns() {
  std::map<int, std::size_t> longest;
  for (const auto& [cell, value] : values_) {
    const bool merged = std::any_of(merges_.begin(), merges_.end(), [&cell](const ExcelArea& area) {
      return area.overlaps(ExcelArea{cell.first, cell.second, 1, 1});
    });
    if (!merged) longest[cell.second] = std::max(longest[cell.second], displayLength(value));
  }
  // Eight characters give 8 * 1.1 + 1 = 9.8, rounded up to 10. A column with nothing to measure
  // keeps its width; any other loses one set earlier.
  for (const auto& [column, length] : longest)
    if (length > 0) widths_[column] = std::min(kMaxColumnWidth, std::ceil(length * 1.1 + 1.0));
}

bool ExcelWorksheet::SaveAs(const std::wstring& path) { return book_->save(path); }

ExcelWorkbook::ExcelWorkbook() { AddWorksheets(1); }

ExcelWorkbook::ExcelWorkbook(std::wstring file, const std::vector<std::wstring>& sheetNames)
    : openedFrom_(std::move(file)) {
  for (const std::wstring& name : sheetNames) sheets_.push_back(std::make_unique<ExcelWorksheet>(*this, name));
}

void ExcelWorkbook::AddWorksheets(int count) {
  if (count < 1) throw ExcelError("Worksheets.Add: invalid count");
  // The new sheets are collected first and inserted together, which keeps them in ascending order:
  // adding two to a book with Sheet1 gives Sheet2, Sheet3, Sheet1. Positions of existing sheets
  // shift, but references to them stay valid because the vector holds pointers.
  std::vector<std::unique_ptr<ExcelWorksheet>> added;
  for (int i = 0; i < count; ++i) {
    std::wstring name;
    // The counter advances even when a name is taken, as can happen in an opened workbook. This
    // also keeps the names in `added` distinct, which nameInUse does not see yet.
    do name = L"Sheet" + std::to_wstring(nextSheetNumber_++);
    while (nameInUse(name, nullptr));
    added.push_back(std::make_unique<ExcelWorksheet>(*this, name));
  }
  // The added sheets go before the active sheet, which is the first one.
  sheets_.insert(sheets_.begin(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
}

ExcelWorksheet& ExcelWorkbook::Worksheet(int position) {
  if (position < 1 || position > WorksheetCount()) throw ExcelError("Worksheets.Item: invalid index");
  return *sheets_[static_cast<std::size_t>(position - 1)];
}

bool ExcelWorkbook::nameInUse(const std::wstring& name, const ExcelWorksheet* except) const {
  const std::wstring folded = foldCase(name);
  return std::any_of(sheets_.begin(), sheets_.end(), [&](const std::unique_ptr<ExcelWorksheet>& sheet) {
    return sheet.get() != except && foldCase(sheet->Name()) == folded;
  });
}

bool ExcelWorkbook::save(const std::wstring& path) {
  saveError_.clear();
  // Only a module that fails to load is turned into a save error here; other exceptions pass
  // through to the caller.
  try {
    return saveThroughModule(path);
  } catch (const nw::ModuleLoadError& error) {
    saveError_ = error.what();
    return false;
  }
}

bool ExcelWorkbook::saveThroughModule(const std::wstring& path) {
  // A read-only file stops SaveAs, as the workbook's file attribute does in Excel.
  if (const std::string why = nw::whyNotWritable(nw::pathFromWide(path)); !why.empty()) {
    saveError_ = "cannot write \"" + utf8(path) + "\": " + why;
    return false;
  }
  // openedFrom_ stays the same after a save under another path, so each later save starts again
  // from the file first opened.
  if (!openedFrom_.empty()) {
    std::vector<const ExcelWorksheet*> sheets;
    for (const auto& sheet : sheets_) sheets.push_back(sheet.get());
    if (!workbookModule().fillWorkbookFile(openedFrom_, path, sheets)) {
      saveError_ = "cannot write \"" + utf8(path) + "\"";
      return false;
    }
    savedPath_ = path;
    return true;
  }
  std::vector<const ExcelWorksheet*> sheets;
  for (const auto& sheet : sheets_) sheets.push_back(sheet.get());
  const nw::FileStatus made = workbookModule().writeNewWorkbook(sheets, nw::pathFromWide(path));
  if (!made) {
    saveError_ = made.message;
    return false;
  }
  savedPath_ = path;
  return true;
}


ExcelWorkbook& ExcelApplication::AddWorkbook() {
  books_.push_back(std::make_unique<ExcelWorkbook>());
  return *books_.back();
}

ExcelWorkbook& ExcelApplication::OpenWorkbook(const std::wstring& file) {
  // A load failure of the module is not caught here and reaches the caller as ModuleLoadError. No
  // book is added unless the names were read.
  const std::optional<std::vector<std::wstring>> sheets = workbookModule().readSheetNames(file);
  if (!sheets || sheets->empty()) throw ExcelError("Workbooks.Open: not a workbook: " + utf8(file));
  books_.push_back(std::make_unique<ExcelWorkbook>(file, *sheets));
  return *books_.back();
}

void ExcelApplication::SetVisible(bool visible) {
  // Files open only on the change from hidden to visible, so SaveAs has to come before this call;
  // a book saved while already visible is not opened by a repeated call.
  if (visible && !visible_)
    for (const auto& book : books_)
      if (!book->savedPath().empty())
        ShellExecuteW(nullptr, L"open", book->savedPath().c_str(), nullptr, nullptr, kShowNormal);
  visible_ = visible;
}

std::unique_ptr<ExcelApplication> CreateExcelApplication() {
  if (!excelAvailable()) return nullptr;
  return std::make_unique<ExcelApplication>();
}

void setExcelAvailable(bool available) { excelAvailable() = available; }

std::wstring ExcelCellName(int row, int column) {
  std::wstring letters;
  // There is no zero digit, hence the c - 1: column 27 starts with c = 28, gives "B", then c = 1
  // gives "A", so "AB". Column 25 ends after "Z". For cells within the grid this reverses
  // parseCellName.
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<wchar_t>(L'A' + (c - 1) % 26));
  return letters + std::to_wstring(row + 1);
}

}  // namespace nw::com

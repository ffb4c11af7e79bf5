// The workbook module's entry (workbookmodule.h): the Excel model's sheets written with
// libxlsxwriter, templates read and filled.
#include <xlsxwriter.h>

#include <map>

#include "platform/com/excelapp.h"
#include "platform/com/workbookmodule.h"
#include "platform/com/xlsxtemplate.h"
#include "platform/com/xlsxwrite.h"
#include "platform/win/codepage.h"

namespace nw::com {
namespace {

std::string utf8(const std::wstring& text) { return nw::toUtf8(text); }

// libxlsxwriter colours are 0xRRGGBB; Excel's are red + 256 × green + 65536 × blue.
lxw_color_t rgbOf(long excelColour) {
  // Swaps the red and blue bytes and leaves green in place: Excel's 255 (red) becomes 0xFF0000.
  // Callers must filter out -1, which means unset.
  const unsigned long c = static_cast<unsigned long>(excelColour);
  return static_cast<lxw_color_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// The same two constants serve both directions: on the vertical axis xlLeft means top. Anything
// else, including the unset 0, gives LXW_ALIGN_NONE, which formatFor skips.
uint8_t alignmentOf(int excelAlignment, bool horizontal) {
  if (excelAlignment == xlCenter) return horizontal ? LXW_ALIGN_CENTER : LXW_ALIGN_VERTICAL_CENTER;
  if (excelAlignment == xlLeft) return horizontal ? LXW_ALIGN_LEFT : LXW_ALIGN_VERTICAL_TOP;
  return LXW_ALIGN_NONE;
}

// Thin is the fallback for every other weight, so the caller must rule out 0 (no border) first.
uint8_t borderOf(int weight) {
  if (weight == xlMedium) return LXW_BORDER_MEDIUM;
  if (weight == xlThick) return LXW_BORDER_THICK;
  return LXW_BORDER_THIN;
}

// Writes one workbook model with libxlsxwriter; formats are shared between equal cells.
class WorkbookWriter {
 public:
  // The book is borrowed. The cached formats belong to it, so a writer must serve one workbook
  // only and not be used after that workbook is closed.
  explicit WorkbookWriter(lxw_workbook* book) : book_(book) {}

  // The format of a cell; `quoted` gives it the text number format, so that its text stays text
  // when the user edits it, as one typed with an apostrophe before it does in Excel.
  lxw_format* formatFor(const ExcelCellFormat& cell, bool quoted = false) {
    // A null format means the library's default, which keeps plain cells from adding a format to
    // the file.
    if (cell == ExcelCellFormat{} && !quoted) return nullptr;
    // The returned format is shared by all cells with equal settings, so it must not be changed
    // after it is stored. The quoted flag is part of the key because it alone decides the number
    // format.
    auto found = formats_.find({cell, quoted});
    if (found != formats_.end()) return found->second;
    lxw_format* format = workbook_add_format(book_);
    if (quoted) format_set_num_format(format, "@");
    if (cell.bold == 1) format_set_bold(format);
    if (cell.italic == 1) format_set_italic(format);
    if (cell.size > 0) format_set_font_size(format, cell.size);
    if (cell.fontColour >= 0) format_set_font_color(format, rgbOf(cell.fontColour));
    if (cell.fillColour >= 0) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, rgbOf(cell.fillColour));
    }
    // The library keeps the two directions apart and tells them by the constant, so the second
    // call does not undo the first.
    if (const uint8_t h = alignmentOf(cell.horizontal, true); h != LXW_ALIGN_NONE) format_set_align(format, h);
    if (const uint8_t v = alignmentOf(cell.vertical, false); v != LXW_ALIGN_NONE) format_set_align(format, v);
    if (cell.rightBorder != 0) format_set_right(format, borderOf(cell.rightBorder));
    formats_.emplace(std::pair{cell, quoted}, format);
    return format;
  }

  // Writes widths, cells, merges and then comments, and stops with false at the first error.
  // Merges must follow the cells because merging writes cells of its own.
  bool writeSheet(const ExcelWorksheet& sheet) {
    lxw_worksheet* target = workbook_add_worksheet(book_, utf8(sheet.Name()).c_str());
    if (target == nullptr) return false;
    for (const auto& [column, width] : sheet.columnWidths())
      if (worksheet_set_column(target, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                               nullptr) != LXW_NO_ERROR)
        return false;
    // Joins the formatted cells with those that only have a value, so each is written once.
    // try_emplace leaves an existing format alone and adds an unset one where there is none.
    std::map<std::pair<int, int>, ExcelCellFormat> cells = sheet.formats();
    for (const auto& [cell, value] : sheet.values()) cells.try_emplace(cell);
    for (const auto& [cell, cellFormat] : cells) {
      lxw_format* format = formatFor(cellFormat, sheet.quotedTexts().contains(cell));
      const auto value = sheet.values().find(cell);
      if (!writeCell(target, cell.first, cell.second, value == sheet.values().end() ? ExcelValue{} : value->second,
                     format))
        return false;
    }
    for (const ExcelArea& area : sheet.merges()) {
      const std::pair<int, int> first{area.row, area.column};
      const auto format = sheet.formats().find(first);
      lxw_format* mergeFormat = formatFor(format == sheet.formats().end() ? ExcelCellFormat{} : format->second,
                                          sheet.quotedTexts().contains(first));
      // Merging writes an empty first cell and blanks over the rest, so values stored under the
      // other cells do not reach the file.
      if (worksheet_merge_range(target, static_cast<lxw_row_t>(area.row), static_cast<lxw_col_t>(area.column),
                                static_cast<lxw_row_t>(area.row + area.rows - 1),
                                static_cast<lxw_col_t>(area.column + area.columns - 1), "",
                                mergeFormat) != LXW_NO_ERROR)
        return false;
      // The first value is written again after the merge, because the merge call takes only a
      // string and a number has to stay a number.
      const auto value = sheet.values().find(first);
      if (value != sheet.values().end() && !writeCell(target, area.row, area.column, value->second, mergeFormat))
        return false;
      // The merge gave every cell the first one's format; cells formatted on their own (a border
      // on the last column) keep theirs, as in Excel.
      for (int r = area.row; r < area.row + area.rows; ++r)
        for (int c = area.column; c < area.column + area.columns; ++c) {
          // With A1:C1 merged and a right border set on C1, C1 is written again as a blank with
          // its own format; without this the border would be lost. The first cell is skipped, as a
          // blank would erase its value.
          const auto own = sheet.formats().find({r, c});
          if ((r != area.row || c != area.column) && own != sheet.formats().end() &&
              !writeCell(target, r, c, ExcelValue{}, formatFor(own->second)))
            return false;
        }
    }
    for (const auto& [cell, text] : sheet.comments())
      if (worksheet_write_comment(target, static_cast<lxw_row_t>(cell.first), static_cast<lxw_col_t>(cell.second),
                                  utf8(text).c_str()) != LXW_NO_ERROR)
        return false;
    return true;
  }

 private:
  // Text goes through the string call, which does not interpret it, so "=A1" stays text. An empty
  // value without a format writes nothing and counts as success.
  static bool writeCell(lxw_worksheet* sheet, int row, int column, const ExcelValue& value, lxw_format* format) {
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    lxw_error result = LXW_NO_ERROR;
    // An empty text is written as a blank, since the string call returns an error for an empty
    // string without a format and that would fail the whole save.
    if (const auto* text = std::get_if<std::wstring>(&value))
      result = text->empty() ? worksheet_write_blank(sheet, r, c, format)
                             : worksheet_write_string(sheet, r, c, utf8(*text).c_str(), format);
    else if (const auto* number = std::get_if<double>(&value))
      result = worksheet_write_number(sheet, r, c, *number, format);
    else if (format != nullptr)
      result = worksheet_write_blank(sheet, r, c, format);
    return result == LXW_NO_ERROR;
  }

  lxw_workbook* book_;
  // The ordering comes from the defaulted comparison of ExcelCellFormat, so a field added there
  // separates formats by itself, but formatFor must also apply it.
  std::map<std::pair<ExcelCellFormat, bool>, lxw_format*> formats_;
};

class XlsxWorkbooks final : public WorkbookModule {
 public:
  nw::FileStatus writeNewWorkbook(const std::vector<const ExcelWorksheet*>& sheets,
                                  const std::filesystem::path& target) override {
    return writeNewXlsx(target, [&](lxw_workbook* book) {
      // The writer lives inside the callback, so its cached formats are used only while this book
      // is being written.
      WorkbookWriter writer(book);
      bool written = true;
      // After the first sheet that fails, the && skips the remaining ones, and the false result is
      // passed on.
      for (const ExcelWorksheet* sheet : sheets) written = written && writer.writeSheet(*sheet);
      return written;
    });
  }

  std::optional<std::vector<std::wstring>> readSheetNames(const std::wstring& path) override {
    return ReadWorkbookSheetNames(path);
  }

  bool fillWorkbookFile(const std::wstring& source, const std::wstring& target,
                        const std::vector<const ExcelWorksheet*>& sheets) override {
    return FillWorkbookFile(source, target, sheets);
  }
};

}  // namespace
}  // namespace nw::com

// C linkage keeps the name unmangled and default visibility exports it, because workbookModule()
// looks it up by that exact text. The object is static and stays owned by this library; callers
// get a pointer they must not delete.
extern "C" __attribute__((visibility("default"))) nw::com::WorkbookModule* nwWorkbookModule() {
  static nw::com::XlsxWorkbooks workbooks;
  return &workbooks;
}

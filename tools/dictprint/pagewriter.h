// The report page as it is written: every line break goes out as CR LF, and the building blocks
// of the page (title block, category heading, heading and data rows) have fixed texts. Cell texts
// go in as they are, since several of them carry markup of their own: texts read from the
// dictionaries come escaped for the page (ReaderOptions::pageText). The vocabulary picks the
// AutoCAD or the MicroStation word of a heading.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nw::dictprint {

struct Vocabulary {
  bool autocad = false;
  const char* pick(const char* autocadWord, const char* microstationWord) const {
    return autocad ? autocadWord : microstationWord;
  }
};

struct Cell {
  std::string text;
  std::string cssClass;
  int width = 0;  // printed in heading rows only, when above 0
};
using ColumnList = std::vector<Cell>;

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

class PageWriter {
 public:
  explicit PageWriter(std::FILE* file) : file_(file) {}

  void write(std::string_view text);
  void writeTitleBlock(const std::string& title, const std::string& text,
                       const std::optional<std::string>& version);
  void writeCategoryHeading(const std::string& title);
  void writeTableEnd() { write("</TABLE>\n"); }
  void writeHeadingRow(const ColumnList& cells);
  void writeDataRow(const ColumnList& cells);

 private:
  std::FILE* file_;
};

}  // namespace nw::dictprint

/*
 * Reads a zipped workbook into memory as named parts, edits the XML of the parts it needs, and
 * packs everything into a new zip. sheetParts follows the workbook's relationships to find each
 * worksheet, and fillSheet then applies one model to one worksheet part. The sheets of one call
 * share a single Styles object, so equal formats become one cell style; its document goes back
 * into the package after the last sheet. Edits touch the Package in memory first, and the target
 * is opened after zipBytes has succeeded, so an earlier failure leaves nothing half written.
 */
#include "platform/com/xlsxtemplate.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string_view>
#include <utility>

#include "platform/com/excelapp.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace nw::com {
namespace {

constexpr const char* kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kCommentsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
constexpr const char* kVmlType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";

// The package's parts in their order, read whole.
struct Package {
  // Holds each key of parts once, in the order it was first put. zipBytes walks this list and
  // looks the data up with at(), so a name here without an entry in parts would throw.
  std::vector<std::string> names;
  std::map<std::string, std::string> parts;

  // A part that exists keeps its place and gets new bytes; a new one goes to the end. Edited parts
  // therefore stay where the template had them.
  void put(const std::string& name, std::string data) {
    // The test has to come before parts[name], because operator[] creates the key and the name
    // would then never reach the list.
    if (!parts.count(name)) names.push_back(name);
    parts[name] = std::move(data);
  }
};

// Gives nullopt when the zip cannot be opened or when a single entry cannot be read in full, so
// callers never work on a partial package.
std::optional<Package> readPackage(const std::wstring& path) {
  int error = 0;
  zip_t* zip = zip_open(nw::toUtf8(path).c_str(), ZIP_RDONLY, &error);
  if (!zip) return std::nullopt;
  Package package;
  bool ok = true;
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    zip_stat_t stat;
    zip_file_t* file = nullptr;
    // libzip marks in stat.valid which fields it filled in, so size and name are used after their
    // bits are checked. The entry is opened last in the chain, which means there is no file to
    // close when an earlier test fails.
    ok = zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
         (stat.valid & ZIP_STAT_NAME) && (file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) != nullptr;
    if (!ok) break;
    std::string data(stat.size, '\0');
    // zip_fread returns the number of bytes read or -1, so the comparison catches both a short
    // read and an error.
    ok = zip_fread(file, data.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
    zip_fclose(file);
    package.put(stat.name, std::move(data));
  }
  // Nothing was changed, so the archive is dropped without the write that zip_close would attempt.
  zip_discard(zip);
  if (!ok) return std::nullopt;
  return package;
}

// The package as the bytes of a zip file.
std::optional<std::string> zipBytes(const Package& package) {
  // The archive is built over a growable memory source, which is read back once the archive has
  // been closed.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) return std::nullopt;
  // The archive takes over one reference to the source and releases it on closing. This extra
  // reference keeps the buffer alive for the reading below and is given back by the last
  // zip_source_free.
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  bool ok = zip != nullptr;
  for (const std::string& name : package.names) {
    if (!ok) break;
    const std::string& data = package.parts.at(name);
    // With a last argument of 0 libzip neither copies nor frees the data. It reads the bytes
    // during zip_close, so the package must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
    ok = source && zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) >= 0;
    // zip_file_add takes ownership of the source when it succeeds; after a failure the source
    // still belongs to this function.
    if (!ok && source) zip_source_free(source);
  }
  // zip_close does the actual compressing and writing, so its result counts as much as the adds.
  // After a failed add the archive is discarded instead, and the comma expression makes ok false.
  ok = zip && (ok ? zip_close(zip) == 0 : (zip_discard(zip), false));
  std::string bytes;
  if (ok && zip_source_open(buffer) == 0) {
    // The size is found by seeking to the end and asking for the position, after which the source
    // is rewound for one read of the whole.
    zip_source_seek(buffer, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(zip_source_tell(buffer)));
    zip_source_seek(buffer, 0, SEEK_SET);
    ok = zip_source_read(buffer, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size());
    zip_source_close(buffer);
  } else {
    ok = false;
  }
  zip_source_free(buffer);
  if (!ok) return std::nullopt;
  return bytes;
}

// False when the part is absent or is not well-formed XML. load_buffer works on its own copy of
// the bytes, so the document stays usable after put replaces the part it came from.
bool parse(const Package& package, const std::string& name, pugi::xml_document& document) {
  const auto found = package.parts.find(name);
  return found != package.parts.end() && document.load_buffer(found->second.data(), found->second.size());
}

// Raw format adds no indentation, which could otherwise end up as content between elements. The
// default parse drops the XML declaration, and save writes a new one.
std::string text(const pugi::xml_document& document) {
  std::string out;
  struct Sink : pugi::xml_writer {
    std::string* out;
    // pugixml hands over its output in pieces, so each call appends.
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
  } sink;
  sink.out = &out;
  document.save(sink, "", pugi::format_raw, pugi::encoding_utf8);
  return out;
}

// "xl/worksheets/sheet1.xml" for a target of xl/_rels/workbook.xml.rels.
std::string partOf(const std::string& folder, std::string target) {
  // A leading slash means the target is counted from the package root, while part names here carry
  // none: "/xl/worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml" and the folder is
  // ignored.
  if (!target.empty() && target.front() == '/') return target.substr(1);
  return folder + target;
}

// Names the relationships part that belongs to a part: "xl/worksheets/sheet1.xml" gives
// "xl/worksheets/_rels/sheet1.xml.rels". Without a slash, npos + 1 wraps to 0, so the folder is
// empty and the whole name is kept.
std::string relsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

// The worksheets' names and parts, in workbook order.
std::optional<std::vector<std::pair<std::wstring, std::string>>> sheetParts(const Package& package) {
  pugi::xml_document workbook, rels;
  if (!parse(package, "xl/workbook.xml", workbook) || !parse(package, "xl/_rels/workbook.xml.rels", rels))
    return std::nullopt;
  // The workbook names its sheets by relationship id and the rels part maps ids to targets, so the
  // ids are collected first and then looked up in sheet order.
  std::map<std::string, std::string> targets;
  for (pugi::xml_node rel : rels.child("Relationships").children("Relationship"))
    targets[rel.attribute("Id").value()] = rel.attribute("Target").value();
  std::vector<std::pair<std::wstring, std::string>> sheets;
  for (pugi::xml_node sheet : workbook.child("workbook").child("sheets").children("sheet")) {
    const auto target = targets.find(sheet.attribute("r:id").value());
    // An id without a relationship fails the whole lookup. Skipping the sheet would shift the
    // later ones, and models are matched to sheets by position.
    if (target == targets.end()) return std::nullopt;
    sheets.emplace_back(nw::fromAnsi(sheet.attribute("name").value()), partOf("xl/", target->second));
  }
  return sheets;
}

std::string rgb(long colour) {
  char hex[9];
  // The colour has red in its lowest byte, while the style sheet wants alpha, red, green, blue.
  // 0x336699 therefore becomes "FF996633". The eight digits and the terminator fill the buffer
  // exactly.
  std::snprintf(hex, sizeof hex, "FF%02lX%02lX%02lX", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return hex;
}

// nullptr stands for a value with no counterpart here, and indexOf then leaves the attribute out.
const char* alignment(int value) { return value == xlCenter ? "center" : value == xlLeft ? "left" : nullptr; }

const char* borderStyle(int weight) { return weight == xlThick ? "thick" : weight == xlMedium ? "medium" : "thin"; }

// The cell formats of the written sheets as styles of the package's style sheet.
class Styles {
 public:
  bool load(const Package& package) { return parse(package, "xl/styles.xml", document_); }
  std::string save() const { return text(document_); }

  // The index of the cell style for a format, made on first use.
  unsigned indexOf(const ExcelCellFormat& format) {
    // Formats are compared by the map's ordering of ExcelCellFormat, so a field left out of that
    // ordering would make different formats share a style.
    const auto found = made_.find(format);
    if (found != made_.end()) return found->second;
    pugi::xml_node sheet = document_.child("styleSheet");
    // New styles go at the end of cellXfs. Cells refer to styles by position, so inserting
    // anywhere else would restyle the template's own cells.
    pugi::xml_node xf = list(sheet, "cellXfs").append_child("xf");
    xf.append_attribute("numFmtId") = 0;
    xf.append_attribute("fontId") = font(sheet, format);
    xf.append_attribute("fillId") = fill(sheet, format);
    xf.append_attribute("borderId") = border(sheet, format);
    xf.append_attribute("xfId") = 0;
    for (const char* apply : {"applyFont", "applyFill", "applyBorder"}) xf.append_attribute(apply) = 1;
    if (alignment(format.horizontal) || alignment(format.vertical)) {
      xf.append_attribute("applyAlignment") = 1;
      pugi::xml_node align = xf.append_child("alignment");
      if (const char* h = alignment(format.horizontal)) align.append_attribute("horizontal") = h;
      // alignment() knows horizontal words, and "left" is no vertical value. The same constant in
      // the vertical field is therefore written as "top", while "center" serves both directions.
      if (const char* v = alignment(format.vertical)) align.append_attribute("vertical") = format.vertical == xlLeft ? "top" : v;
    }
    // The new entry is the last one, so its index is the new total less one: with 12 styles
    // before, recount gives 13 and the index is 12.
    const unsigned index = recount(list(sheet, "cellXfs")) - 1;
    made_.emplace(format, index);
    return index;
  }

  // The index of a cell style like `style` with the text number format ("@"), made on first use:
  // a cell whose text was given with an apostrophe before it stays text when it is edited.
  unsigned textFormOf(unsigned style) {
    // Keyed by the index of the style being copied, so several quoted cells of one style share one
    // text form.
    const auto found = asText_.find(style);
    if (found != asText_.end()) return found->second;
    pugi::xml_node styles = list(document_.child("styleSheet"), "cellXfs");
    pugi::xml_node source = styles.first_child();
    // Walks to the entry at position `style`. If the list is shorter, source ends up empty and the
    // next step starts from a bare xf instead of a copy.
    for (unsigned i = 0; i < style && source; ++i) source = source.next_sibling();
    pugi::xml_node xf = source ? styles.append_copy(source) : styles.append_child("xf");
    // The copy may already carry these attributes, and an XML element may not have the same
    // attribute twice, so they go before the new ones are added.
    for (const char* name : {"numFmtId", "applyNumberFormat"}) xf.remove_attribute(name);
    xf.prepend_attribute("numFmtId") = kTextNumberFormat;
    xf.append_attribute("applyNumberFormat") = 1;
    const unsigned index = recount(styles) - 1;
    asText_.emplace(style, index);
    return index;
  }

 private:
  // A list element of the style sheet (created when missing), e.g. <fonts>.
  static pugi::xml_node list(pugi::xml_node sheet, const char* name) {
    pugi::xml_node node = sheet.child(name);
    return node ? node : sheet.append_child(name);
  }
  // Counts the children, stores the total in the count attribute and returns it. Callers run it
  // after appending, which keeps the attribute true and gives them the new entry's index.
  static unsigned recount(pugi::xml_node node) {
    const auto count = static_cast<unsigned>(std::distance(node.children().begin(), node.children().end()));
    (node.attribute("count") ? node.attribute("count") : node.append_attribute("count")) = count;
    return count;
  }
  static unsigned font(pugi::xml_node sheet, const ExcelCellFormat& format) {
    // A negative bold, italic or colour and a size of zero or less mean "not set". When nothing is
    // set, the first font is used as it is and no entry is added.
    if (format.bold < 0 && format.italic < 0 && format.size <= 0 && format.fontColour < 0) return 0;
    pugi::xml_node fonts = list(sheet, "fonts");
    // Starting from a copy of the first font keeps its typeface and the other settings that the
    // format does not mention.
    pugi::xml_node font = fonts.first_child() ? fonts.append_copy(fonts.first_child()) : fonts.append_child("font");
    for (const char* part : {"b", "i"}) font.remove_child(part);
    // Both flags were taken off the copy, so a value of 1 is what brings them back. Italic is put
    // in front first and bold after it, which leaves b ahead of i.
    if (format.italic == 1) font.prepend_child("i");
    if (format.bold == 1) font.prepend_child("b");
    if (format.size > 0) {
      pugi::xml_node size = font.child("sz") ? font.child("sz") : font.append_child("sz");
      size.remove_attributes();
      size.append_attribute("val") = nw::formatDoubleShortest(format.size).c_str();
    }
    if (format.fontColour >= 0) {
      pugi::xml_node colour = font.child("color") ? font.child("color") : font.append_child("color");
      // The copied colour may be given by theme, tint or index. Those attributes are cleared so
      // that rgb alone decides.
      colour.remove_attributes();
      colour.append_attribute("rgb") = rgb(format.fontColour).c_str();
    }
    return recount(fonts) - 1;
  }
  static unsigned fill(pugi::xml_node sheet, const ExcelCellFormat& format) {
    // Without a fill colour the cell uses entry 0, the style sheet's first fill; border() does the
    // same when there is no right border.
    if (format.fillColour < 0) return 0;
    pugi::xml_node fills = list(sheet, "fills");
    pugi::xml_node pattern = fills.append_child("fill").append_child("patternFill");
    pattern.append_attribute("patternType") = "solid";
    // In a solid pattern the foreground colour is the one that covers the cell, so the wanted
    // colour goes there and not into bgColor.
    pattern.append_child("fgColor").append_attribute("rgb") = rgb(format.fillColour).c_str();
    pattern.append_child("bgColor").append_attribute("indexed") = 64;
    return recount(fills) - 1;
  }
  static unsigned border(pugi::xml_node sheet, const ExcelCellFormat& format) {
    if (format.rightBorder == 0) return 0;
    pugi::xml_node borders = list(sheet, "borders");
    pugi::xml_node border = borders.append_child("border");
    border.append_child("left");
    pugi::xml_node right = border.append_child("right");
    right.append_attribute("style") = borderStyle(format.rightBorder);
    right.append_child("color").append_attribute("auto") = 1;
    // The empty edges are written too, in the order the schema gives them: left, right, top,
    // bottom, diagonal.
    for (const char* edge : {"top", "bottom", "diagonal"}) border.append_child(edge);
    return recount(borders) - 1;
  }

  pugi::xml_document document_;
  // This map and asText_ hold positions in cellXfs. They stay right because entries are appended
  // and not removed or moved.
  std::map<ExcelCellFormat, unsigned> made_;
  std::map<unsigned, unsigned> asText_;
  // The built-in number format "@".
  static constexpr unsigned kTextNumberFormat = 49;
};

// The first child of `parent` among `names`, or an empty node.
pugi::xml_node firstOf(pugi::xml_node parent, std::initializer_list<const char*> names) {
  for (pugi::xml_node child : parent.children())
    for (const char* name : names)
      if (std::string_view(child.name()) == name) return child;
  return {};
}

// The child element `name` of `parent`, made after the last of `before` present (else after
// `fallback`) when it is missing, as the sheet schema orders its elements.
pugi::xml_node childInOrder(pugi::xml_node parent, const char* name, pugi::xml_node fallback,
                            std::initializer_list<const char*> before) {
  if (pugi::xml_node found = parent.child(name)) return found;
  // Each match replaces the one before, so the last matching child wins. With sheetData,
  // autoFilter and pageMargins present, mergeCells goes in after autoFilter.
  pugi::xml_node after = fallback;
  for (pugi::xml_node child : parent.children())
    for (const char* earlier : before)
      if (std::string_view(child.name()) == earlier) after = child;
  return parent.insert_child_after(name, after);
}

// Rows and cells of a sheet's data by number, made in order on first use.
class SheetData {
 public:
  // Indexes the existing rows by their one-based r attribute, so that finding a row does not mean
  // scanning the whole sheet for every cell.
  explicit SheetData(pugi::xml_node data) : data_(data) {
    for (pugi::xml_node row : data.children("row")) rows_[row.attribute("r").as_int()] = row;
  }
  // Row and column count from 0 while the file's rows count from 1, so cell(4, 2) works in the row
  // with r="5". A missing row or cell is created, which means asking for a cell changes the sheet.
  pugi::xml_node cell(int row, int column) {
    pugi::xml_node rowNode = rowAt(row + 1);
    const std::string name = nw::toUtf8(ExcelCellName(row, column));
    pugi::xml_node before;
    for (pugi::xml_node c : rowNode.children("c")) {
      const std::string at = c.attribute("r").value();
      if (at == name) return c;
      // Within one row the digits are equal, so a shorter name is a column further left. Comparing
      // length first puts "Z5" before "AA5", which plain text order would reverse. The loop still
      // runs on, so an exact match later in the row is found.
      if (!before && (at.size() > name.size() || (at.size() == name.size() && at > name))) before = c;
    }
    pugi::xml_node made = before ? rowNode.insert_child_before("c", before) : rowNode.append_child("c");
    made.append_attribute("r") = name.c_str();
    return made;
  }

 private:
  pugi::xml_node rowAt(int number) {
    // lower_bound gives the row itself or the next higher one. With rows 1 and 5 present, asking
    // for 3 finds 5, and the new row is inserted before it; past the last row it is appended.
    const auto found = rows_.lower_bound(number);
    if (found != rows_.end() && found->first == number) return found->second;
    pugi::xml_node row = found != rows_.end() ? data_.insert_child_before("row", found->second) : data_.append_child("row");
    row.append_attribute("r") = number;
    // Recorded at once, so that the next cell in this row finds the node and does not add a second
    // row with the same number.
    rows_.emplace(number, row);
    return row;
  }
  pugi::xml_node data_;
  std::map<int, pugi::xml_node> rows_;
};

void writeValue(pugi::xml_node cell, const ExcelValue& value) {
  // Old formula, value and inline text all go first, together with the type that described them. A
  // value that is neither text nor number leaves the cell empty, but its style attribute remains.
  for (const char* part : {"f", "v", "is"}) cell.remove_child(part);
  cell.remove_attribute("t");
  if (const auto* textValue = std::get_if<std::wstring>(&value)) {
    // An inline string needs no entry in the shared string table, so that part can stay as the
    // template has it.
    cell.append_attribute("t") = "inlineStr";
    pugi::xml_node t = cell.append_child("is").append_child("t");
    // Without this, leading and trailing spaces of the text could be lost when the file is read.
    t.append_attribute("xml:space") = "preserve";
    t.text() = nw::toUtf8(*textValue).c_str();
  } else if (const auto* number = std::get_if<double>(&value)) {
    cell.append_child("v").text() = nw::formatDoubleShortest(*number).c_str();
  }
}

void writeWidths(pugi::xml_node worksheet, pugi::xml_node data, const std::map<int, double>& widths) {
  if (widths.empty()) return;
  // The schema puts cols ahead of sheetData, so a missing element is inserted before the data.
  pugi::xml_node cols = worksheet.child("cols") ? worksheet.child("cols") : worksheet.insert_child_before("cols", data);
  std::map<int, pugi::xml_node> byMin;  // the columns' elements, split where a width is set
  for (pugi::xml_node col : cols.children("col")) byMin[col.attribute("min").as_int()] = col;
  for (const auto& [column, width] : widths) {
    const int number = column + 1;
    // Finds the existing range that holds the column and cuts the column out of it. For a range 2
    // to 6 and column 4, the copy becomes 5 to 6, the original shrinks to 2 to 3, and a new
    // element for 4 is added below.
    for (auto& [min, col] : byMin) {
      const int max = col.attribute("max").as_int();
      if (min > number || max < number) continue;
      // Split the range around the column: the parts before and after keep their settings.
      if (max > number) {
        // The copy has to be made before the original's max is lowered, since it takes the upper
        // end of the range from there.
        pugi::xml_node after = cols.insert_copy_after(col, col);
        after.attribute("min") = number + 1;
        byMin[number + 1] = after;
      }
      if (min < number) {
        col.attribute("max") = number - 1;
      } else {
        // The range starts at this column, so nothing is left before it; any part after it already
        // lives in the copy.
        cols.remove_child(col);
        byMin.erase(min);
      }
      // Leaving the loop here is required, because the entry it stands on may just have been
      // erased.
      break;
    }
    pugi::xml_node col = cols.append_child("col");
    col.append_attribute("min") = number;
    col.append_attribute("max") = number;
    col.append_attribute("width") = nw::formatDoubleShortest(width).c_str();
    col.append_attribute("customWidth") = 1;
    byMin[number] = col;
  }
  // The schema wants them in column order.
  for (auto& entry : byMin) cols.append_move(entry.second);
}

void writeMerges(pugi::xml_node worksheet, pugi::xml_node data, const std::vector<ExcelArea>& merges) {
  if (merges.empty()) return;
  pugi::xml_node list = childInOrder(worksheet, "mergeCells", data,
                                     {"sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios", "autoFilter",
                                      "sortState", "dataConsolidate", "customSheetViews"});
  for (const ExcelArea& area : merges) {
    // The reference names the last cell inside the area, hence the minus one: 3 rows starting at
    // row 2 end at row 4.
    const std::wstring ref = ExcelCellName(area.row, area.column) + L":" +
                             ExcelCellName(area.row + area.rows - 1, area.column + area.columns - 1);
    list.append_child("mergeCell").append_attribute("ref") = nw::toUtf8(ref).c_str();
  }
  // The list may already hold merges from the template, so the count is taken anew over old and
  // new entries together.
  list.remove_attribute("count");
  list.append_attribute("count") = static_cast<unsigned>(std::distance(list.children().begin(), list.children().end()));
}

// The comments part and the legacy drawing that shows them, linked from the sheet.
bool writeComments(Package& package, const std::string& sheetPart, pugi::xml_node worksheet,
                   const std::map<std::pair<int, int>, std::wstring>& comments, int number) {
  if (comments.empty()) return true;
  if (worksheet.child("legacyDrawing")) return false;  // the template's own comments: not merged
  // The sheet's number keeps the part names of different sheets apart, for example
  // "xl/comments_nw2.xml" for the second.
  const std::string commentsPart = "xl/comments_nw" + std::to_string(number) + ".xml";
  const std::string vmlPart = "xl/drawings/vmlDrawing_nw" + std::to_string(number) + ".vml";
  pugi::xml_document xml;
  pugi::xml_node root = xml.append_child("comments");
  root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  root.append_child("authors").append_child("author").text() = "Normwright";
  pugi::xml_node list = root.append_child("commentList");
  std::string shapes;
  for (const auto& [cell, note] : comments) {
    pugi::xml_node comment = list.append_child("comment");
    comment.append_attribute("ref") = nw::toUtf8(ExcelCellName(cell.first, cell.second)).c_str();
    comment.append_attribute("authorId") = 0;
    pugi::xml_node t = comment.append_child("text").append_child("r").append_child("t");
    t.append_attribute("xml:space") = "preserve";
    t.text() = nw::toUtf8(note).c_str();
    // Each shape is tied to its cell by zero-based row and column, whereas the comment itself uses
    // the cell's name. Both come from the same key, so they have to change together.
    shapes += "<v:shape type=\"#_x0000_t202\" style=\"position:absolute;visibility:hidden;width:108pt;height:59pt\" "
              "fillcolor=\"#ffffe1\"><v:textbox/><x:ClientData ObjectType=\"Note\"><x:MoveWithCells/>"
              "<x:SizeWithCells/><x:Row>" + std::to_string(cell.first) + "</x:Row><x:Column>" +
              std::to_string(cell.second) + "</x:Column></x:ClientData></v:shape>";
  }
  package.put(commentsPart, text(xml));
  package.put(vmlPart,
              "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
              "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><v:shapetype id=\"_x0000_t202\" coordsize=\"21600,21600\" "
              "o:spt=\"202\" path=\"m,l,21600r21600,l21600,xe\"><v:stroke joinstyle=\"miter\"/>"
              "<v:path gradientshapeok=\"t\" o:connecttype=\"rect\"/></v:shapetype>" + shapes + "</xml>");

  const std::string relsPart = relsOf(sheetPart);
  pugi::xml_document rels;
  // A sheet without links has no relationships part, so an empty one is begun here.
  if (!parse(package, relsPart, rels)) {
    rels.reset();
    rels.append_child("Relationships").append_attribute("xmlns") =
        "http://schemas.openxmlformats.org/package/2006/relationships";
  }
  pugi::xml_node relations = rels.child("Relationships");
  std::set<std::string> ids;
  for (pugi::xml_node rel : relations.children("Relationship")) ids.insert(rel.attribute("Id").value());
  auto add = [&](const char* type, const std::string& part) {
    std::string id;
    // The empty id forces a first round, and the numbers then climb until one is unused: if rIdNw1
    // is taken, rIdNw2 is tried.
    for (int n = 1; id.empty() || ids.count(id); ++n) id = "rIdNw" + std::to_string(n);
    ids.insert(id);
    pugi::xml_node rel = relations.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = type;
    // The leading slash makes the target count from the package root, so it does not depend on the
    // folder of the sheet.
    rel.append_attribute("Target") = ("/" + part).c_str();
    return id;
  };
  add(kCommentsType, commentsPart);
  // This id is kept because the legacyDrawing element has to name it. The comments part is found
  // through its relationship type and needs no mention in the sheet.
  const std::string vmlId = add(kVmlType, vmlPart);
  package.put(relsPart, text(rels));

  // The schema wants legacyDrawing ahead of these elements, so it goes before the first one
  // present, or at the end.
  pugi::xml_node before = firstOf(worksheet, {"legacyDrawingHF", "drawingHF", "picture", "oleObjects", "controls",
                                              "webPublishItems", "tableParts", "extLst"});
  pugi::xml_node legacy = before ? worksheet.insert_child_before("legacyDrawing", before) : worksheet.append_child("legacyDrawing");
  // The r prefix must be declared for r:id to be valid XML with namespaces, and a sheet without
  // links may lack it.
  if (!worksheet.attribute("xmlns:r")) worksheet.append_attribute("xmlns:r") = kRelationships;
  legacy.append_attribute("r:id") = vmlId.c_str();

  pugi::xml_document types;
  if (!parse(package, "[Content_Types].xml", types)) return false;
  pugi::xml_node typeList = types.child("Types");
  // One Default entry covers every part with this extension, so a second sheet with comments finds
  // it there. The comments part ends in .xml and needs an Override under its exact name.
  if (!typeList.find_child_by_attribute("Default", "Extension", "vml")) {
    pugi::xml_node vml = typeList.prepend_child("Default");
    vml.append_attribute("Extension") = "vml";
    vml.append_attribute("ContentType") = "application/vnd.openxmlformats-officedocument.vmlDrawing";
  }
  pugi::xml_node override = typeList.append_child("Override");
  override.append_attribute("PartName") = ("/" + commentsPart).c_str();
  override.append_attribute("ContentType") = "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
  package.put("[Content_Types].xml", text(types));
  return true;
}

bool fillSheet(Package& package, const std::string& part, const ExcelWorksheet& model, Styles& styles, int number) {
  pugi::xml_document xml;
  if (!parse(package, part, xml)) return false;
  pugi::xml_node worksheet = xml.child("worksheet");
  pugi::xml_node data = worksheet.child("sheetData");
  // pugixml passes empty nodes along, so this one test also catches a part whose root is not a
  // worksheet.
  if (!data) return false;
  SheetData cells(data);
  // Values come first, then formats, then quoted texts. The last step derives its style from the
  // one the cell has by then, so running it before the formats would let them overwrite the text
  // form.
  for (const auto& [at, value] : model.values()) writeValue(cells.cell(at.first, at.second), value);
  for (const auto& [at, format] : model.formats()) {
    pugi::xml_node cell = cells.cell(at.first, at.second);
    cell.remove_attribute("s");
    cell.append_attribute("s") = styles.indexOf(format);
  }
  for (const auto& at : model.quotedTexts()) {
    pugi::xml_node cell = cells.cell(at.first, at.second);
    // A cell without a style attribute yields 0, so the text form is made from the first cell
    // style.
    const unsigned style = styles.textFormOf(cell.attribute("s").as_uint());
    cell.remove_attribute("s");
    cell.append_attribute("s") = style;
  }
  // The template's dimension no longer says what the sheet holds; readers work it out.
  worksheet.remove_child("dimension");
  writeWidths(worksheet, data, model.columnWidths());
  writeMerges(worksheet, data, model.merges());
  // Comments add an element to this worksheet, so they must be written before the sheet's XML is
  // turned back into text.
  if (!writeComments(package, part, worksheet, model.comments(), number)) return false;
  package.put(part, text(xml));
  return true;
}

}  // namespace

std::optional<std::vector<std::wstring>> ReadWorkbookSheetNames(const std::wstring& path) {
  const std::optional<Package> package = readPackage(path);
  if (!package) return std::nullopt;
  // Uses the same lookup as FillWorkbookFile, so the position of a name here is the position a
  // model needs there.
  const auto sheets = sheetParts(*package);
  if (!sheets) return std::nullopt;
  std::vector<std::wstring> names;
  for (const auto& sheet : *sheets) names.push_back(sheet.first);
  return names;
}

bool FillWorkbookFile(const std::wstring& source, const std::wstring& target,
                      const std::vector<const ExcelWorksheet*>& sheets) {
  // The source is read completely and closed before the target is opened, which is what lets both
  // be the same file.
  std::optional<Package> package = readPackage(source);
  if (!package) return false;
  const auto parts = sheetParts(*package);
  Styles styles;
  // The template may have more worksheets than there are models, and the surplus ones stay
  // untouched; fewer worksheets than models is a failure.
  if (!parts || parts->size() < sheets.size() || !styles.load(*package)) return false;
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (!fillSheet(*package, (*parts)[i].second, *sheets[i], styles, static_cast<int>(i) + 1)) return false;
  package->put("xl/styles.xml", styles.save());
  const std::optional<std::string> bytes = zipBytes(*package);
  if (!bytes) return false;
  nw::AtomicFile file(nw::pathFromWide(target));
  // Each step runs only if the one before succeeded, so commit is not reached after a failed open
  // or write.
  return file.open() && file.write(*bytes) && file.commit();
}

}  // namespace nw::com

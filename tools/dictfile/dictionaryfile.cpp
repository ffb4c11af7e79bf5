#include "tools/dictfile/dictionaryfile.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "platform/win/filewrite.h"
#include "qvslib/src/base/xmldocument.h"
#include "tools/dictfile/featuretablefiles.h"

namespace nw::dict {

namespace {

constexpr std::array<const char*, 16> kKnownNames{
    "NAME",       "LEVEL",     "COLOR",      "RGB",       "WEIGHT",       "LINE STYLE",
    "TEXT SCALE", "TEXT FONT", "LINE SPACING", "CELL NAME", "TEXT STYLE", "DIM STYLE",
    "KEY-IN",     "FEATURE TYPE", "ELEMENT TYPES", "TEXT WEIGHT"};

bool EqualsIgnoringLatinCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

enum class TokenKind { kField, kEndOfLine, kEndOfText };

// Splits the file text into fields and line ends, as the writers of dictionary files expect.
class Tokenizer {
 public:
  Tokenizer(std::string_view text, const ReaderOptions& options) : text_(text), options_(options) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  char current() const { return atEnd() ? '\0' : text_[pos_]; }
  char next() const { return pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0'; }
  void skip(std::size_t count) { pos_ = std::min(text_.size(), pos_ + count); }

  void skipLine() {
    while (!atEnd() && !lineBreakAt(pos_)) ++pos_;
    skipLineBreak();
  }

  TokenKind take(std::string_view& field) {
    if (pendingEmptyField_) {
      pendingEmptyField_ = false;
      field = text_.substr(pos_, 0);
      return TokenKind::kField;
    }
    if (atEnd()) return TokenKind::kEndOfText;
    if (lineBreakAt(pos_)) {
      skipLineBreak();
      return TokenKind::kEndOfLine;
    }
    const char separator = options_.separator;
    const std::size_t start = pos_;
    if (text_[pos_] == separator) {
      stepOverSeparator();
      field = text_.substr(start, 0);
      return TokenKind::kField;
    }
    const bool quoted = text_[pos_] == options_.quote;
    ++pos_;
    if (quoted) skipQuotedPart();
    while (!atEnd() && text_[pos_] != separator && !lineBreakAt(pos_)) ++pos_;
    if (atEnd() || lineBreakAt(pos_)) {
      field = text_.substr(start, pos_ - start);
      return TokenKind::kField;
    }
    if (separator == ',' && options_.bracketRule) {
      const std::size_t comma = commaAfterClosingBracket();
      if (comma != std::string_view::npos) {
        field = text_.substr(start, comma - start);
        pos_ = comma + 1;
        return TokenKind::kField;
      }
    }
    field = text_.substr(start, pos_ - start);
    stepOverSeparator();
    return TokenKind::kField;
  }

 private:
  std::string_view text_;
  const ReaderOptions& options_;
  std::size_t pos_ = 0;
  bool pendingEmptyField_ = false;

  void stepOverSeparator() {
    ++pos_;
    pendingEmptyField_ = options_.emptyLastField && (atEnd() || lineBreakAt(pos_));
  }
  bool lineBreakAt(std::size_t at) const {
    return text_[at] == '\n' || (text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n');
  }
  void skipLineBreak() {
    if (atEnd()) return;
    pos_ += text_[pos_] == '\r' ? 2 : 1;
  }
  void skipQuotedPart() {
    const char quote = options_.quote;
    while (!atEnd()) {
      if (text_[pos_] != quote) {
        ++pos_;
      } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
        pos_ += 2;
      } else {
        ++pos_;
        return;
      }
    }
  }
  // The bracket search stays on the current line, so a bracket of a later row never merges
  // rows. npos when the comma at the position ends the field.
  std::size_t commaAfterClosingBracket() const {
    std::size_t lineEnd = pos_;
    while (lineEnd < text_.size() && !lineBreakAt(lineEnd)) ++lineEnd;
    const std::string_view rest = text_.substr(pos_, lineEnd - pos_);
    const auto open = rest.find('[');
    const auto close = rest.find(']');
    if (close == std::string_view::npos || (open != std::string_view::npos && open < close))
      return std::string_view::npos;
    const auto comma = rest.find(',', close);
    return comma == std::string_view::npos ? comma : pos_ + comma;
  }
};

}  // namespace

void NoteKnownColumn(std::string_view name, KnownColumns* known) {
  if (known == nullptr) return;
  for (std::size_t i = 0; i < kKnownNames.size(); ++i)
    if (EqualsIgnoringLatinCase(name, kKnownNames[i])) (*known)[i] = true;
}

namespace {

// A header name the feature dictionaries sheetpull writes use for one of the report's columns
// ("# Feature,Type of Feature,Keyin,"), as the report's name; any other name as it stands.
std::string_view ReportColumnName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSheetpullNames{{
      {"Feature", "Name"}, {"Type of Feature", "Feature Type"}, {"Keyin", "Key-in"}}};
  for (const auto& [written, reported] : kSheetpullNames)
    if (name == written) return reported;
  return name;
}

// Reads the fields of one line into `cells` (a header's names as the report's); false at the end
// of the text.
bool ReadFields(Tokenizer& tokens, std::vector<std::string_view>& cells, KnownColumns* known, bool header) {
  for (;;) {
    std::string_view field;
    switch (tokens.take(field)) {
      case TokenKind::kEndOfText:
        return false;
      case TokenKind::kEndOfLine:
        return true;
      case TokenKind::kField:
        if (header) {
          field = ReportColumnName(field);
          NoteKnownColumn(field, known);
        }
        cells.push_back(field);
        break;
    }
  }
}

bool ReadDictionaryRow(Tokenizer& tokens, DictionaryEntry& entry, const ReaderOptions& options) {
  if (!tokens.atEnd() && tokens.current() == options.headerMarker) {
    if (tokens.next() == ' ') {
      tokens.skip(2);
      return ReadFields(tokens, entry.header, options.knownColumns, true);
    }
    tokens.skipLine();
  }
  entry.rows.emplace_back();
  return ReadFields(tokens, entry.rows.back().cells, nullptr, false);
}

struct CategoryCodes {
  Category category;
  std::initializer_list<int> codes;
};

const std::array<CategoryCodes, kCategoryCount>& CategoryTable() {
  static const std::array<CategoryCodes, kCategoryCount> table{{
      {kSymbols, {2, 35}},
      {kLinear, {3, 4, 11, 12, 16, 27}},
      {kShapes, {6, 14, 15}},
      {kAnnotation, {7, 17, 37}},
      {kDimensions, {33}},
      {kSolids, {19}},
      {kHatches, {71}},
      {kLeaders, {47}},
      {kMLeaders, {72}},
  }};
  return table;
}

}  // namespace

void SetEntryTexts(DictionaryEntry& entry, const std::vector<std::string>& header,
                   const std::vector<std::vector<std::string>>& rows, KnownColumns* known) {
  std::string text;
  for (const std::string& name : header) text += name;
  for (const auto& row : rows)
    for (const std::string& value : row) text += value;
  entry.fileText = std::move(text);
  const std::string_view all = entry.fileText;
  std::size_t at = 0;
  const auto next = [&](const std::string& value) {
    const std::string_view cell = all.substr(at, value.size());
    at += value.size();
    return cell;
  };
  entry.header.clear();
  entry.rows.clear();
  for (const std::string& name : header) {
    entry.header.push_back(next(name));
    NoteKnownColumn(entry.header.back(), known);
  }
  for (const auto& row : rows) {
    entry.rows.emplace_back();
    for (const std::string& value : row) entry.rows.back().cells.push_back(next(value));
  }
}

namespace {

// The entry's header and cells made again: without their quote marks (`quoted`), escaped for an
// HTML page (`page`), and with any quote character left doubled, so GetCellValue gives it back.
void RemakeTexts(DictionaryEntry& entry, char quote, bool quoted, bool page) {
  const auto remade = [&](std::string_view text) {
    const std::string plain = quoted ? RemoveQuoteMarks(text, quote) : std::string(text);
    std::string result;
    for (const char c : page ? EncodeXmlEntities(plain) : plain) {
      result += c;
      if (c == quote) result += c;
    }
    return result;
  };
  std::vector<std::string> header;
  for (const std::string_view name : entry.header) header.push_back(remade(name));
  std::vector<std::vector<std::string>> rows;
  for (const DictionaryRow& row : entry.rows) {
    rows.emplace_back();
    for (const std::string_view cell : row.cells) rows.back().push_back(remade(cell));
  }
  SetEntryTexts(entry, header, rows, nullptr);
}

}  // namespace

bool ReadDictionaryFile(DictionaryEntry& entry, const ReaderOptions& options) {
  entry.header.clear();
  entry.rows.clear();
  entry.fileText.clear();
  // Only a regular file is read: a folder, FIFO or device is refused, never waited on.
  if (!nw::readFile(entry.filePath, entry.fileText)) return false;
  const bool exported = ReadFeatureTableExport(entry, options.knownColumns);
  if (!exported) {
    Tokenizer tokens(entry.fileText, options);
    while (ReadDictionaryRow(tokens, entry, options)) {
    }
  }
  // An export's values hold no quote marks: a quote character in one is doubled like a field's.
  if (exported || options.pageText) RemakeTexts(entry, options.quote, !exported, options.pageText);
  return true;
}

std::string RemoveQuoteMarks(std::string_view text, char quote) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != quote) {
      result += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == quote) {
      result += quote;
      ++i;
    }
  }
  return result;
}

int FindColumn(const DictionaryEntry& entry, std::string_view name, char quote) {
  for (std::size_t i = 0; i < entry.header.size(); ++i)
    if (RemoveQuoteMarks(entry.header[i], quote) == name) return static_cast<int>(i);
  return -1;
}

int FindFeatureTypeColumn(const DictionaryEntry& entry) {
  for (std::size_t i = 0; i < entry.header.size(); ++i)
    if (entry.header[i] == "Feature Type") return static_cast<int>(i);
  return -1;
}

std::string GetCellValue(const DictionaryEntry& entry, std::size_t row, std::string_view column,
                         char quote) {
  if (row >= entry.rows.size()) return {};
  const int index = FindColumn(entry, column, quote);
  const auto& cells = entry.rows[row].cells;
  if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) return {};
  return RemoveQuoteMarks(cells[static_cast<std::size_t>(index)], quote);
}

int CountCategory(DictionaryEntry& entry, Category category,
                  std::array<std::string, kCategoryCount + 1>& typeNames) {
  const int column = FindFeatureTypeColumn(entry);
  if (column < 0) return 0;
  const auto& codes = CategoryTable()[static_cast<std::size_t>(category) - 1].codes;
  int count = 0;
  for (auto& row : entry.rows) {
    if (static_cast<std::size_t>(column) >= row.cells.size()) continue;
    const std::string cell(row.cells[static_cast<std::size_t>(column)]);
    const int code = std::atoi(cell.c_str());
    bool inList = false;
    for (int listed : codes) inList = inList || listed == code;
    if (!inList) continue;
    row.category = category;
    ++count;
    std::string names;
    for (int listed : codes) {
      if (!names.empty()) names += ", ";
      names += ElementTypeName(listed);
    }
    typeNames[static_cast<std::size_t>(category)] = names;
  }
  return count;
}

void CountCategories(DictionaryEntry& entry, bool autocadVocabulary,
                     std::array<std::string, kCategoryCount + 1>& typeNames) {
  entry.categoryCounts.fill(0);
  for (int id = kSymbols; id <= kMLeaders; ++id) {
    const auto category = static_cast<Category>(id);
    if (category == kShapes && autocadVocabulary) continue;
    entry.categoryCounts[static_cast<std::size_t>(id)] = CountCategory(entry, category, typeNames);
    if (category == kLinear && autocadVocabulary)
      entry.categoryCounts[kLinear] += CountCategory(entry, kShapes, typeNames);
  }
}

std::string_view ElementTypeName(int code) {
  switch (code) {
    case 2: return "Cell";
    case 3: return "Line";
    case 4: return "LineString";
    case 6: return "Shape";
    case 7: return "TextNode";
    case 11: return "Curve";
    case 12: return "ComplexString";
    case 14: return "ComplexShape";
    case 15: return "Ellipse";
    case 16: return "Arc";
    case 17: return "Text";
    case 19: return "Solid";
    case 27: return "BSplineCurve";
    case 33: return "Dimension";
    case 35: return "SharedCell";
    case 37: return "AttributeElm";
    case 47: return "Leader";
    case 71: return "Hatch";
    case 72: return "MLeader";
    default: return {};
  }
}

}  // namespace nw::dict

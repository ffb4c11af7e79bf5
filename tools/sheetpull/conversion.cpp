#include "tools/sheetpull/conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/win/filewrite.h"
#include "tools/dictfile/dictionaryfile.h"
#include "tools/sheetpull/featurerows.h"

namespace nw::sheetpull {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Text lines of the dictionary and the log end in CR LF.
void AppendLines(std::string& out, const std::string& text) {
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
}

// The log and the first error its writes met.
struct Log {
  File file;
  int error = 0;
};

void WriteLines(Log& log, const std::string& text) {
  if (!log.file || log.error != 0) return;
  std::string lines;
  AppendLines(lines, text);
  if (std::fwrite(lines.data(), 1, lines.size(), log.file.get()) != lines.size()) log.error = errno;
}

// The log's error once its lines have left the buffer; 0 when it is whole on disk.
int FlushLog(Log& log) {
  if (log.error == 0 && std::fflush(log.file.get()) != 0) log.error = errno;
  return log.error;
}

bool IsHeadingRow(const SheetRow& row) {
  if (row.empty() || row[0].empty()) return false;
  return std::all_of(row.begin() + 1, row.end(), [](const std::string& field) { return field.empty(); });
}

bool IsBlankRow(const SheetRow& row) {
  return std::all_of(row.begin(), row.end(), [](const std::string& field) { return field.empty(); });
}

// Fills row r from the row above: the type when it is empty, and, within one type, every other
// empty cell of a named column.
void FillDownRow(SheetTable& table, std::size_t r) {
  constexpr const char* kType = "Type of Feature";
  if (!table.value(r - 1, kType).empty() && table.value(r, kType).empty())
    if (const std::string* above = table.field(r - 1, kType)) table.setField(r, kType, *above);
  if (table.value(r - 1, kType) != table.value(r, kType)) return;
  for (const auto& name : table.header) {
    const std::string column = dict::RemoveQuoteMarks(name, '"');
    if (column.empty()) continue;
    if (!table.value(r - 1, column).empty() && table.value(r, column).empty())
      if (const std::string* above = table.field(r - 1, column)) table.setField(r, column, *above);
  }
}

bool ReadSheetRows(const std::string& path, std::vector<SheetRow>& rows) {
  dict::DictionaryEntry entry;
  entry.filePath = path;
  if (!dict::ReadDictionaryFile(entry, {',', '"', '#', false, nullptr, true})) return false;
  // The row after the final line break is empty; a last line without a break is kept.
  if (!entry.rows.empty() && entry.rows.back().cells.empty()) entry.rows.pop_back();
  for (const auto& row : entry.rows) rows.emplace_back(row.cells.begin(), row.cells.end());
  return true;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string WithoutExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string Extension(const std::string& path) { return path.substr(WithoutExtension(path).size()); }

void SayUnreadable(const std::string& path, const char* content) {
  // A folder, FIFO or device is named as such, and not opened (a FIFO would be waited on).
  if (const std::string kind = nw::nonRegularKind(path); !kind.empty()) {
    std::fprintf(stderr, "Could not read %s: it is %s, not a regular file. Exit...\n", path.c_str(), kind.c_str());
    return;
  }
  errno = 0;
  const bool opens = File(std::fopen(path.c_str(), "rb")) != nullptr;
  std::fprintf(stderr, "Could not read %s: %s. Exit...\n", path.c_str(), opens ? content : std::strerror(errno));
}

OutputFiles OutputFilesFor(const std::string& input, const std::string& output) {
  if (output.empty()) return OutputFilesFor(input, WithoutExtension(input) + "_out.csv");
  const std::string base = WithoutExtension(output);
  OutputFiles files{output, base + ".log"};
  if (Extension(output).find("log") != std::string::npos) {
    const auto slash = base.find_last_of("/\\");
    files.dictionary = FolderOf(output) + (slash == std::string::npos ? base : base.substr(slash + 1)) + "_out.csv";
  }
  return files;
}

std::string FileWrittenOver(const std::string& sheet, const OutputFiles& files) {
  for (const std::string* file : {&files.dictionary, &files.log}) {
    // A file that does not exist yet cannot be the sheet.
    std::error_code error;
    if (std::filesystem::equivalent(sheet, *file, error)) return *file;
  }
  return {};
}

bool CutIntoTables(const std::vector<SheetRow>& rows, std::vector<SheetTable>& tables) {
  std::optional<SheetRow> header;
  for (std::size_t j = 1; j < rows.size(); ++j) {
    const SheetRow& row = rows[j];
    if (row.empty()) return false;
    if (IsHeadingRow(row)) {
      tables.push_back({dict::RemoveQuoteMarks(row[0], '"'), header.value_or(SheetRow{}), {}});
    } else if (IsBlankRow(row)) {
      continue;
    } else if (!header) {
      header = row;
    } else if (!tables.empty()) {
      tables.back().rows.push_back(row);
    }
  }
  return true;
}

void PrepareTable(SheetTable& table) {
  std::size_t width = std::min<std::size_t>(table.header.size(), 10'000'000);
  for (const auto& row : table.rows) width = std::min(width, row.size());
  for (auto& row : table.rows) row.resize(width);
  for (std::size_t r = 1; r < table.rows.size(); ++r) FillDownRow(table, r);
  table.name = TrimBlanks(table.name);
}

int ConvertTableToDictionary(const std::string& input, std::string output, std::FILE* messages,
                             const std::function<void()>& fileTouched) {
  auto touched = [&fileTouched] {
    if (fileTouched) fileTouched();
  };
  std::vector<SheetRow> rows;
  touched();
  if (!ReadSheetRows(input, rows)) {
    SayUnreadable(input, "it cannot be read");
    return kInputUnreadable;
  }
  if (output.empty()) output = WithoutExtension(input) + "_out.csv";
  // The output is only truncated once the sheet has been read and cut.
  touched();
  const OutputFiles files = OutputFilesFor(input, output);
  // Asked of the dictionary the run writes, which is not the output named when that is a log.
  output = files.dictionary;
  if (const std::string why = nw::whyNotWritable(output); !why.empty()) {
    std::fprintf(stderr, "Could not create %s: %s. Exit...\n", output.c_str(), why.c_str());
    return kOutputNotCreated;
  }
  // The log is the run's report of the rows it doubts: a run that cannot keep it fails as one
  // that cannot make its dictionary.
  std::string why = nw::whyNotWritable(files.log);
  Log log{why.empty() ? File(std::fopen(files.log.c_str(), "wb")) : File()};
  if (!log.file) {
    if (why.empty()) why = std::strerror(errno);
    std::fprintf(stderr, "Could not create %s: %s. Exit...\n", files.log.c_str(), why.c_str());
    return kOutputNotCreated;
  }
  touched();
  WriteLines(log, "\nLog of " + WithoutExtension(files.log) + "\n\n");

  std::vector<SheetTable> tables;
  if (!CutIntoTables(rows, tables)) return kRowWithoutFields;
  if (tables.empty()) {
    // The input may be a workbook's text copy: the message speaks of the sheet.
    const std::string expected = "The sheet holds no feature table: a sheet starts with a title row, then a header row "
                                         "(the column names, \"Type of Feature\" among them), then for each feature a "
                                         "heading row (its name alone in the first cell) followed by its rows.\n";
    std::fputs(expected.c_str(), messages);
    WriteLines(log, expected);
    return kNoFeatureTable;
  }
  for (auto& table : tables) PrepareTable(table);

  // The dictionary is put in place whole, so a write that fails (a full disk, a file-size
  // limit) leaves the one that was there instead of a cut one.
  std::string dictionary;
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const SheetTable& table = tables[i];
    touched();
    if (i == 0) AppendLines(dictionary, "# Feature,Type of Feature,Keyin,\n");
    std::fprintf(messages, "feature %s\n", table.name.c_str());
    WriteLines(log, "feature " + table.name + "\n");
    AppendLines(dictionary, QuoteForOutput(table.name) + ",,,\n");
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      std::string messagesOfRow;
      for (const auto& line : ConvertFeatureRow(table, r, messagesOfRow))
        AppendLines(dictionary, DictionaryLineText(line) + "\n");
      WriteLines(log, messagesOfRow);
    }
  }
  touched();
  // A log cut short fails the run before the dictionary is put in place.
  if (const int error = FlushLog(log); error != 0) {
    std::fprintf(stderr, "Could not write %s: %s. Exit...\n", files.log.c_str(), std::strerror(error));
    return kOutputNotCreated;
  }
  if (const nw::FileStatus written = nw::writeFileAtomic(output, dictionary); !written) {
    std::fprintf(messages, "Could not create %s: %s. Exit...\n", output.c_str(), std::strerror(written.error));
    return kOutputNotCreated;
  }
  return kConverted;
}

}  // namespace nw::sheetpull

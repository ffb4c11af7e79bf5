#include "tools/dictfile/featuretablefiles.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/codepage.h"
#include "qvslib/src/base/xmldocument.h"
#include "qvslib/src/ftm/dictformat.h"
#include "qvslib/src/ftm/featuretablerow.h"
#include "qvslib/src/ftm/interchangetext.h"

namespace nw::dict {

namespace {

// A table of texts: the report's column names and one row of values per feature.
struct ExportTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

std::string PageText(const CString& value) {
  CString trimmed = value;
  trimmed.Trim();
  return EncodeXmlEntities(nw::toUtf8(trimmed.str()));
}

// A dictionary file's features: the name, the element type code ("Type") and the key-ins its
// four pieces hold.
std::optional<ExportTable> DictionaryFileTable(std::string_view bytes) {
  DictContents contents;
  const DictReadResult result = ReadDict(bytes, contents);
  if (result == DictReadResult::NotDictionary) return std::nullopt;
  ExportTable table{{"Name", "Feature Type", "Key-in"}, {}};
  FeatureTableRow stored;
  for (const wchar_t* name : DictColumnNames()) stored.names.emplace_back(name);
  for (const DictRow& row : contents.rows) {
    stored.values.assign(row.begin(), row.end());
    table.rows.push_back({PageText(GetRowValueByColumnName(stored, L"Feature")),
                          PageText(GetRowValueByColumnName(stored, L"Type")), PageText(JoinKeyinPieces(stored))});
  }
  return table;
}

// The columns of the sectioned export's [Features] section the report shows, with the
// report's names.
constexpr std::array<std::pair<const wchar_t*, const char*>, 10> kFeatureColumns{{
    {L"Name", "Name"},
    {L"Type", "Feature Type"},
    {L"Layer", "Level"},
    {L"Color", "Color"},
    {L"Line Style", "Line Style"},
    {L"Line Weight", "Weight"},
    {L"Text Style", "Text Style"},
    {L"Text Font", "Text Font"},
    {L"Cell Name", "Cell Name"},
    {L"Dimension Style", "Dim Style"},
}};

// The [Features] section of a sectioned export: its names line, its types line, then a line per
// feature.
std::optional<ExportTable> SectionedExportTable(std::string_view bytes) {
  const std::vector<CString> lines = SplitInterchangeTextLines(CString(nw::fromAnsi(bytes).c_str()));
  for (const InterchangeSection& section : FindInterchangeSections(lines)) {
    if (section.name.CompareNoCase(L"Features") != 0) continue;
    if (section.lines.empty()) return ExportTable{};
    const std::vector<CString> names = SplitInterchangeLine(section.lines.front());
    std::vector<int> columns;
    ExportTable table;
    for (const auto& [written, reported] : kFeatureColumns) {
      for (std::size_t i = 0; i < names.size(); ++i) {
        CString name = names[i];
        if (name.Trim() != written) continue;
        columns.push_back(static_cast<int>(i));
        table.header.emplace_back(reported);
        break;
      }
    }
    for (std::size_t line = 2; line < section.lines.size(); ++line) {
      const std::vector<CString> cells = SplitInterchangeLine(section.lines[line]);
      if (cells.size() != names.size()) continue;  // a line the export did not write
      std::vector<std::string> row;
      for (int column : columns) row.push_back(PageText(DecodeTextCell(CString(cells[column]).Trim())));
      table.rows.push_back(std::move(row));
    }
    return table;
  }
  return std::nullopt;
}

// Lays the table's texts end to end in the entry's text and points header and cells into it.
void FillEntry(DictionaryEntry& entry, const ExportTable& table, KnownColumns* known) {
  entry.fileText.clear();
  for (const std::string& name : table.header) entry.fileText += name;
  for (const auto& row : table.rows)
    for (const std::string& value : row) entry.fileText += value;
  const std::string_view text = entry.fileText;
  std::size_t at = 0;
  const auto next = [&](const std::string& value) {
    const std::string_view cell = text.substr(at, value.size());
    at += value.size();
    return cell;
  };
  entry.header.clear();
  entry.rows.clear();
  for (const std::string& name : table.header) {
    entry.header.push_back(next(name));
    NoteKnownColumn(entry.header.back(), known);
  }
  for (const auto& row : table.rows) {
    entry.rows.emplace_back();
    for (const std::string& value : row) entry.rows.back().cells.push_back(next(value));
  }
}

}  // namespace

bool ReadFeatureTableExport(DictionaryEntry& entry, KnownColumns* known) {
  std::optional<ExportTable> table = DictionaryFileTable(entry.fileText);
  if (!table) table = SectionedExportTable(entry.fileText);
  if (!table) return false;
  FillEntry(entry, *table, known);
  return true;
}

}  // namespace nw::dict

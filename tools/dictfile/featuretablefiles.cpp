#include "tools/dictfile/featuretablefiles.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/codepage.h"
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

std::string Trimmed(const CString& value) {
  CString trimmed = value;
  trimmed.Trim();
  return nw::toUtf8(trimmed.str());
}

// A dictionary file's features: the name, the element type code ("Type") and the key-ins its
// four pieces hold.
std::optional<ExportTable> DictionaryFileTable(std::string_view bytes) {
  DictContents contents;
  const DictReadResult result = ReadDict(bytes, contents);
  if (result == DictReadResult::NotDictionary || result == DictReadResult::MoreThanAnnounced) return std::nullopt;
  ExportTable table{{"Name", "Feature Type", "Key-in"}, {}};
  FeatureTableRow stored;
  for (const wchar_t* name : DictColumnNames()) stored.names.emplace_back(name);
  for (const DictRow& row : contents.rows) {
    stored.values.assign(row.begin(), row.end());
    table.rows.push_back({Trimmed(GetRowValueByColumnName(stored, L"Feature")),
                          Trimmed(GetRowValueByColumnName(stored, L"Type")), Trimmed(JoinKeyinPieces(stored))});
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
      for (int column : columns) row.push_back(Trimmed(DecodeTextCell(CString(cells[column]).Trim())));
      table.rows.push_back(std::move(row));
    }
    return table;
  }
  return std::nullopt;
}

}  // namespace

bool ReadFeatureTableExport(DictionaryEntry& entry, KnownColumns* known) {
  std::optional<ExportTable> table = DictionaryFileTable(entry.fileText);
  if (!table) table = SectionedExportTable(entry.fileText);
  if (!table) return false;
  SetEntryTexts(entry, table->header, table->rows, known);
  return true;
}

}  // namespace nw::dict

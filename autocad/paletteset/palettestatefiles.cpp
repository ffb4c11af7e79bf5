/*
 * Turns the palettes' saved state into text lines and back. Loaders resolve each table name to an
 * index in the catalogue and hand lines of tables not found to the Draft set's otherTables lists;
 * savers turn indexes back into names and append those lists. Each save replaces its file whole,
 * so a load must have run first, or the kept lines would be lost. Paths come from
 * GetPaletteFilePath, whose empty result makes readers return defaults and writers do nothing.
 * Writes made here end in WritePaletteFile.
 */
#include "autocad/paletteset/palettestatefiles.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "autocad/main/pluginstate.h"
#include "autocad/paletteset/palettenavigation.h"
#include "autocad/paletteset/palettesets.h"
#include "autocad/reports/xmlchildnodes.h"
#include "platform/ui/windowscroll.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/ftm/filedictionary.h"

namespace {

constexpr int kMaxLineLength = 4095;
constexpr int kRowHeight = 20;
constexpr int kMaxLayoutHeight = 700;

// Leading decimal digits (with a sign) as a number; 0 when there are none.
int LeadingNumber(const CString& text) {
  // Reading stops at the first non-digit, so "42abc" gives 42 and "-7" gives -7. The bound on
  // value ends the loop early on long digit runs, before the long long could overflow.
  const std::wstring& wide = text.str();
  size_t i = 0;
  const bool negative = i < wide.size() && wide[i] == L'-';
  if (negative || (i < wide.size() && wide[i] == L'+')) ++i;
  long long value = 0;
  for (; i < wide.size() && std::iswdigit(wide[i]) && value < 0x7FFFFFFF; ++i) value = value * 10 + (wide[i] - L'0');
  return static_cast<int>(negative ? -value : value);
}

enum class EntryLine { kLoadedTable, kOtherTable, kNone };

// "featuretable=%s,feature=%d" as its table name and feature id; none for a line of another form.
std::optional<std::pair<CString, int>> SplitEntryLine(const CString& line) {
  // The offsets 9 and 13 are the lengths of ",feature=" and "featuretable=".
  // "featuretable=Walls,feature=12" gives {"Walls", 12}; an id without digits comes out as 0 and
  // the line still counts as an entry.
  const int feature = line.Find(L",feature=");
  if (feature < 0) return std::nullopt;
  const int id = LeadingNumber(line.Mid(feature + 9));
  const CString text = line.Left(feature);
  const int table = text.Find(L"featuretable=");
  if (table < 0) return std::nullopt;
  return std::pair{text.Mid(table + 13), id};
}

// Saving and renumbering both build their lines here, so the form stays the one SplitEntryLine
// takes apart. Change the two together.
CString EntryLineText(const CString& tableName, int featureId) {
  CString line;
  line.Format(L"featuretable=%s,feature=%d", static_cast<LPCTSTR>(tableName), featureId);
  return line;
}

// The table index of a loaded table and the feature id; the line of a table that is not loaded
// is told apart, so that it can be kept. A feature the loaded table no longer holds is no entry:
// it would show as an empty row.
EntryLine ParseEntryLine(const CString& line, PaletteFeatureRef& ref) {
  const auto entry = SplitEntryLine(line);
  if (!entry) return EntryLine::kNone;
  const int index = FindPaletteTableIndex(entry->first);
  if (index < 0) return entry->first.IsEmpty() ? EntryLine::kNone : EntryLine::kOtherTable;
  // ref is filled before the feature is checked, so callers may use it only when the result is
  // kLoadedTable.
  ref = PaletteFeatureRef{index, entry->second};
  return GetPaletteFeatureName(index, ref.featureId).IsEmpty() ? EntryLine::kNone : EntryLine::kLoadedTable;
}

// The entries of loaded tables into `entries`, the lines of other tables into `others`. Of more
// than `limit` entries the last ones are kept: the file lists them oldest first, and its newest
// are the user's latest work.
void LoadEntryLines(const CString& fileName, std::size_t limit, std::vector<PaletteFeatureRef>& entries,
                    std::vector<CString>& others) {
  // The kept lines are replaced, while entries is appended to: whatever the caller already holds
  // there stays in front and counts towards the limit.
  others.clear();
  for (const CString& line : ReadPaletteLines(GetPaletteFilePath(fileName))) {
    PaletteFeatureRef ref;
    switch (ParseEntryLine(line, ref)) {
      case EntryLine::kLoadedTable: entries.push_back(ref); break;
      case EntryLine::kOtherTable: others.push_back(line); break;
      case EntryLine::kNone: break;
    }
  }
  // With 13 entries and a limit of 10 the first 3 go. A limit of SIZE_MAX never passes the test,
  // so its cast to a signed offset is never evaluated.
  if (entries.size() > limit) entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(limit));
}

// An index holds only for the tables loaded now, so the files carry table names instead.
std::vector<CString> EntryLines(const std::vector<PaletteFeatureRef>& entries) {
  std::vector<CString> lines;
  for (const PaletteFeatureRef& entry : entries)
    lines.push_back(EntryLineText(GetPaletteTableName(entry.tableIndex), entry.featureId));
  return lines;
}

}  // namespace

std::vector<CString> ReadPaletteLines(const CString& path) {
  std::vector<CString> lines;
  std::string bytes;
  if (path.IsEmpty()) return lines;
  const nw::ResolvedPath found = nw::resolveExisting(std::wstring_view(path.str()));
  if (!found || !nw::readFile(found.path, bytes)) return lines;
  const std::wstring text = nw::fromTextFileBytes(bytes);
  // A last line without a line end is still returned, and a line end at the very end adds no empty
  // line after it. Empty lines in between are returned as empty strings, so line order and spacing
  // survive a rewrite.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    lines.push_back(CString(line).Left(kMaxLineLength));
    start = end + 1;
  }
  return lines;
}

// The folder is looked up on each call from the current connection, so the same file name leads
// elsewhere once the user or data source changes.
CString GetPaletteFilePath(const CString& fileName) {
  const auto& connection = nw::plugin::Plugin().connection;
  FileDictionary folder;
  if (!folder.OpenCacheFolder(CString(), CString(connection.userName.c_str()), CString(connection.dataSourceName.c_str())))
    return {};
  return folder.GetFolder() + L"/" + fileName;
}

void WritePaletteFile(const CString& path, std::string_view bytes) {
  if (path.IsEmpty()) return;
  const nw::ResolvedPath resolved = nw::resolveForCreate(std::wstring_view(path.str()));
  if (resolved) nw::writeFileIfChanged(resolved.path, bytes);
}

void WritePaletteLines(const CString& path, const std::vector<CString>& lines) {
  std::wstring text;
  for (const CString& line : lines) text += line.str() + L"\r\n";
  WritePaletteFile(path, nw::toUtf8(text));
}

void LoadPaletteLayout(CMyPaletteSet& set, const CString& fileName) {
  const CString path = GetPaletteFilePath(fileName);
  if (path.IsEmpty()) return;
  const std::string file = nw::toUtf8(path.str());
  // The probe only tells whether the file opens. After the default layout is written, loading goes
  // on through the same parse below, so a first run and later runs take one path.
  FILE* probe = std::fopen(file.c_str(), "rb");
  if (probe != nullptr) {
    std::fclose(probe);
  } else {
    set.WriteDefaultLayout(path);
  }
  pugi::xml_document document;
  if (!document.load_file(file.c_str())) return;
  if (pugi::xml_node ps = FindXmlChildNode(document.document_element(), "PS")) set.Load(ps);
}

void SavePaletteLayout(CMyPaletteSet& set, const CString& fileName) {
  const CString path = GetPaletteFilePath(fileName);
  if (path.IsEmpty()) return;
  pugi::xml_document document;
  pugi::xml_node ps = CreateXmlChildNode(document, "PS");
  // The layout is gathered in memory first; when the set cannot save itself, the function returns
  // before the file is touched.
  if (!ps || !set.Save(ps)) return;
  std::ostringstream text;
  document.save(text, "", pugi::format_raw);
  WritePaletteFile(path, text.str());
}

void WritePaletteDefaultLayout(CMyPaletteSet& set, const CString& path) {
  CAdUiPalette* first = set.GetPalette(0);
  const CMyPalette* palette = dynamic_cast<const CMyPalette*>(first);
  // The palettes must have been added and filled before this runs, as the row count sets the
  // height. No palette, or one without a list, counts as 0 rows.
  const int rows = palette != nullptr && palette->list ? palette->list->GetItemCount() : 0;
  CSize minimum(kPaletteMinimumWidth, kPaletteMinimumHeight);
  if (first != nullptr) first->GetMinimumSize(minimum);
  int height = kRowHeight * rows;
  // With a minimum height of 75, 3 rows give 60, which is too low and becomes 95; 4 rows give 80
  // and stay so; 40 rows give 800 and are cut to 700.
  if (height < minimum.cy) height = minimum.cy + 20;
  height = std::min(height, kMaxLayoutHeight);
  CString line;
  // Half the width (50) and half the height are taken off the screen's centre: on a 1920 x 1080
  // screen, 10 rows (height 200) give Left 910 and Top 440.
  line.Format(L"<PS><CAdUiDockControlBar Orientation=\"-1\" AllowDocking=\"1\"><FloatInfo Left=\"%d\" Top=\"%d\" "
              L"Width=\"100\" Height=\"%d\"/><DockInfo Left=\"524\" Top=\"4723\" Width=\"250\" Height=\"545\" "
              L"MRUDockID=\"59420\"/></CAdUiDockControlBar></PS>",
              GetSystemMetrics(SM_CXSCREEN) / 2 - 50, GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2, height);
  WritePaletteLines(path, {line});
}

BYTE ReadOpenStateFile(const CString& fileName) {
  const CString path = GetPaletteFilePath(fileName);
  if (path.IsEmpty()) return 0;
  FILE* file = std::fopen(nw::toUtf8(path.str()).c_str(), "rb");
  if (file == nullptr) return 0;
  // The result stays an int until EOF is ruled out; as a byte, 0xFF could not be told from an
  // empty file.
  const int value = std::fgetc(file);
  std::fclose(file);
  return value == EOF ? 0 : static_cast<BYTE>(value);
}

void WriteOpenStateFile(const CString& fileName, BYTE value) {
  const char byte = static_cast<char>(value);
  // The explicit length of 1 lets a state of 0 be written as a real byte instead of ending the
  // text.
  WritePaletteFile(GetPaletteFilePath(fileName), std::string_view(&byte, 1));
}

// The tables have to be loaded by now: a line whose table is not found is only kept as text and
// gives no entry.
void LoadPaletteLists(CMyPaletteSet& draft) {
  LoadEntryLines(L"history", 10, draft.history, draft.otherTablesHistory);
  LoadEntryLines(L"favorites", SIZE_MAX, draft.favorites, draft.otherTablesFavorites);
}

void SavePaletteLists(CMyPaletteSet& draft) {
  // The entries of the tables not loaded now follow, as they were read.
  auto lines = [](const std::vector<PaletteFeatureRef>& entries, const std::vector<CString>& others) {
    std::vector<CString> all = EntryLines(entries);
    all.insert(all.end(), others.begin(), others.end());
    return all;
  };
  WritePaletteLines(GetPaletteFilePath(L"favorites"), lines(draft.favorites, draft.otherTablesFavorites));
  WritePaletteLines(GetPaletteFilePath(L"history"), lines(draft.history, draft.otherTablesHistory));
}

// Only the files change. Lists already held by a Draft set keep their old Ids, and their next save
// would write over the result.
void RenumberPaletteFeatures(const CString& tableName, const std::map<int, int>& savedIds) {
  // Each file is written again only when it was there to read.
  for (const wchar_t* fileName : {L"history", L"favorites"}) {
    const CString path = GetPaletteFilePath(fileName);
    const std::vector<CString> read = ReadPaletteLines(path);
    if (read.empty()) continue;
    std::vector<CString> lines;
    for (const CString& line : read) {
      // Each line is mapped once, from the lines read into a new list, so swapped Ids (5 to 6 and
      // 6 to 5) do not run into each other.
      const auto entry = SplitEntryLine(line);
      if (!entry || entry->first != tableName) {
        lines.push_back(line);
      } else if (const auto saved = savedIds.find(entry->second); saved != savedIds.end()) {
        lines.push_back(EntryLineText(tableName, saved->second));
      }
    }
    WritePaletteLines(path, lines);
  }
  const CString path = GetPaletteFilePath(L"features.tof");
  const std::vector<CString> read = ReadPaletteLines(path);
  if (read.empty()) return;
  std::vector<CString> lines;
  CString table;
  for (const CString& line : read) {
    // A "feature=" line belongs to the last "featuretable=" line above it, so table must be
    // updated before the test below. The header line itself fails that test and is copied
    // unchanged.
    if (line.Left(13) == L"featuretable=") table = line.Mid(13);
    if (line.Left(8) != L"feature=" || table != tableName) {
      lines.push_back(line);
    } else if (const auto saved = savedIds.find(LeadingNumber(line.Mid(8))); saved != savedIds.end()) {
      CString renumbered;
      renumbered.Format(L"feature=%d", saved->second);
      lines.push_back(renumbered);
    }
  }
  WritePaletteLines(path, lines);
}

std::vector<std::pair<int, int>> ReadTornOffFolders(std::vector<CString>* otherTableLines) {
  std::vector<std::pair<int, int>> folders;
  int table = -1;
  bool otherTable = false;
  for (const CString& line : ReadPaletteLines(GetPaletteFilePath(L"features.tof"))) {
    if (line.Left(13) == L"featuretable=") {
      table = FindPaletteTableIndex(line.Mid(13));
      // Header and folder lines of such a table are kept in the order read, so each folder still
      // follows its own table when written back. Folder lines before the first header belong to no
      // table and are dropped.
      otherTable = table < 0 && line.GetLength() > 13;
      if (otherTable && otherTableLines != nullptr) otherTableLines->push_back(line);
    } else if (line.Left(8) == L"feature=") {
      // Only folders are torn off: an id the table no longer holds as a folder would open an
      // empty palette and mark another row.
      const int id = LeadingNumber(line.Mid(8));
      if (table >= 0 && !GetFolderName(table, id).IsEmpty()) folders.emplace_back(table, id);
      else if (otherTable && otherTableLines != nullptr) otherTableLines->push_back(line);
    }
  }
  return folders;
}

void LoadTearOffFeatures(CMyPaletteSet& draft) {
  std::vector<std::pair<int, int>> done;
  // Cleared first because ReadTornOffFolders only adds to the list. The whole file is read before
  // the first folder is torn off.
  draft.otherTablesTornOff.clear();
  for (const auto& [table, id] : ReadTornOffFolders(&draft.otherTablesTornOff)) {
    // A folder listed twice is torn off once, so its flag and its set agree.
    if (std::find(done.begin(), done.end(), std::pair(table, id)) != done.end()) continue;
    done.emplace_back(table, id);
    ToggleFolderTearOffFlag(draft, table, id);
    TearOffFolder(draft, table, id, GetFolderName(table, id));
  }
}

void SaveTearOffFeatures(CMyPaletteSet& draft) {
  std::vector<CString> lines;
  for (const PaletteTableRecord& record : draft.catalogue.tables()) {
    // The header is written even for a table with nothing torn off. It must come before the folder
    // lines, which name no table themselves.
    lines.push_back(L"featuretable=" + record.tableName);
    for (const PaletteFeatureItem& item : record.items) {
      // Only the low byte of tornOff decides.
      if ((item.tornOff & 0xFF) == 0) continue;
      CString line;
      line.Format(L"feature=%d", item.id);
      lines.push_back(line);
    }
  }
  // The tables not loaded now follow with their folders, as they were read.
  lines.insert(lines.end(), draft.otherTablesTornOff.begin(), draft.otherTablesTornOff.end());
  WritePaletteLines(GetPaletteFilePath(L"features.tof"), lines);
}

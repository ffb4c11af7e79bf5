/*
 * Reads a check-definition file into a list of checks and section headers, and takes apart the
 * details text of a check's result. Loading cuts the file into trimmed lines, picks out the
 * sections, replaces the folder markers and then parses each check line. FindCheckSections
 * describes that list by position, so its answer holds only while the list stays unchanged.
 */
#include "autocad/scan/customchecks.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "autocad/common/taggedtext.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/textlists.h"

namespace {

using KeyValues = std::map<CString, CString>;

// Trimming here lets the section and key tests further down look at position 0 of a line, however
// far it was indented.
std::vector<CString> TrimmedLines(const CString& text) {
  std::vector<CString> lines;
  CString unified = text;
  unified.Replace(L"\r\n", L"\n");
  SplitString(unified, L"\n", lines);
  for (CString& line : lines) line.Trim();
  return lines;
}

// The lines after the first line opening the section, up to the next line opening any section.
std::vector<CString> SectionLines(const std::vector<CString>& lines, const CString& section) {
  // The closing bracket is part of the compared text, so "[general2]" does not open "general";
  // text after the bracket is ignored.
  CString opening = L"[" + section + L"]";
  opening.MakeLower();
  std::vector<CString> result;
  bool inside = false;
  for (const CString& line : lines) {
    if (inside) {
      if (line.Find(L"[") == 0) break;
      result.push_back(line);
      continue;
    }
    CString lower = line;
    lower.MakeLower();
    inside = lower.Find(opening) == 0;
  }
  return result;
}

KeyValues SectionPairs(const std::vector<CString>& lines) {
  KeyValues pairs;
  for (const CString& line : lines) {
    const int equals = line.Find(L'=');
    // Skips lines without an equals sign (-1) and lines with nothing before it (0). The first sign
    // splits, so "A=b=c" gives A the value "b=c"; a repeated key keeps its last value.
    if (equals < 1) continue;
    CString key = line.Left(equals);
    CString value = line.Mid(equals + 1);
    pairs[key.Trim()] = value.Trim();
  }
  return pairs;
}

CString TypeOfModule(const CString& modulename) {
  CString extension = GetPathExtension(modulename);
  extension.MakeUpper();
  if (extension == L"DVB") return L"VBA";
  if (extension == L"LSP") return L"LSP";
  if (extension == L"DLL") return L"NET";
  return CString();
}

// One customcheckdef line (shortcuts applied); false when it declares nothing.
bool ParseCheckLine(const CString& line, CheckDefinition& check) {
  std::vector<CString> fields;
  SplitString(line, L";", fields);
  // Tested before the fields are trimmed and for exactly two fields. A two-field line with a blank
  // before the marker falls through and is dropped as too short.
  if (fields.size() == 2 && fields[1].CompareNoCase(L"SECTION_HEADER") == 0) {
    check = CheckDefinition{};
    check.title = fields[0];
    check.loaded = true;
    check.sectionheader = true;
    return true;
  }
  if (fields.size() < 4) return false;
  for (CString& field : fields) field.Trim();
  // Filled by position, so the order here must follow the members of CheckDefinition. Fields after
  // the fourth are ignored.
  check = CheckDefinition{fields[0], fields[1], fields[2], fields[3], TypeOfModule(fields[1]), false, false};
  return true;
}

std::vector<CString> Split(const CString& text, const wchar_t* separator) {
  std::vector<CString> pieces;
  SplitString(text, separator, pieces);
  return pieces;
}

}  // namespace

// Assigning a fresh value returns each field to its declared default, so a field added later is
// reset too.
void CheckDefinition::Reset() { *this = CheckDefinition{}; }

void CheckResult::Reset() { *this = CheckResult{}; }

// Both lists are emptied before they are filled, so details without handles or a table leave
// nothing from an earlier call. The table text "A,B;1,2" becomes a row A, B and a row 1, 2.
void CheckResult::ParseDetails(const CString& details) {
  xmlresult = details;
  const std::wstring text = details.GetString();
  comment = CString(GetTaggedValue(text, L"comment").c_str());
  moreinformation = CString(GetTaggedValue(text, L"moreinformation").c_str());
  imagepath = CString(GetTaggedValue(text, L"imagepath").c_str());
  handles.clear();
  const CString handleList(GetTaggedValue(text, L"handle").c_str());
  if (!handleList.IsEmpty()) handles = Split(handleList, L",");
  datatable.clear();
  const CString table(GetTaggedValue(text, L"datatable").c_str());
  if (table.IsEmpty()) return;
  for (const CString& row : Split(table, L";")) datatable.push_back(Split(row, L","));
}

void CustomReportResults::Clear() { *this = CustomReportResults{}; }

void CustomReportResults::ClearBatchResults() {
  notloadedmodule.clear();
  notloadedfile.clear();
  mapresult.clear();
}

bool LoadCustomCheckDefinitions(const CString& path, CustomReportResults& results) {
  try {
    CString text;
    if (!ReadTextFile(path, text)) return true;
    const std::vector<CString> lines = TrimmedLines(text);
    const KeyValues general = SectionPairs(SectionLines(lines, L"general"));
    if (const auto name = general.find(L"ReportName"); name != general.end()) results.reportname = name->second;
    // Longer markers first, so a marker that starts another (DIR, DIR2) leaves the longer one
    // its own folder.
    const KeyValues pairs = SectionPairs(SectionLines(lines, L"foldershortcuts"));
    std::vector<std::pair<CString, CString>> shortcuts(pairs.begin(), pairs.end());
    std::stable_sort(shortcuts.begin(), shortcuts.end(),
                     [](const auto& a, const auto& b) { return a.first.GetLength() > b.first.GetLength(); });
    for (CString line : SectionLines(lines, L"customcheckdef")) {
      // Replacing happens before the line is split, so a marker counts in any field. A folder text
      // just put in is itself searched for the markers still to come.
      for (const auto& [marker, folder] : shortcuts) line.Replace(marker, folder);
      CheckDefinition check;
      if (ParseCheckLine(line, check)) results.checks.push_back(check);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

int CountCheckDefinitions(const std::vector<CheckDefinition>& checks) {
  int count = 0;
  for (const CheckDefinition& check : checks)
    if (!check.sectionheader) ++count;
  return count;
}

// The list header, check, check, header gives entries 0 to 2 with columns 1 to 2, then entry 3
// alone with columns 3 to 2, the empty range.
std::vector<CheckSection> FindCheckSections(const std::vector<CheckDefinition>& checks) {
  std::vector<CheckSection> sections;
  int columns = 0;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (checks[i].sectionheader) {
      CheckSection& section = sections.emplace_back();
      section.title = checks[i].title;
      section.firstEntry = section.lastEntry = static_cast<int>(i);
      section.firstColumn = columns + 1;
      section.lastColumn = columns;
      continue;
    }
    ++columns;
    if (!sections.empty()) {
      sections.back().lastEntry = static_cast<int>(i);
      sections.back().lastColumn = columns;
    }
  }
  return sections;
}

/*
 * Turns a report definition into XML and back, and answers questions about its list of drawing
 * entries. Loading fills the members section by section and stops at the first required piece that
 * is missing; saving builds the whole document in memory and hands the finished text to one atomic
 * write. The entry functions build on one another: an exact spelling is tried first, then a
 * spelling that differs in case but names the same drawing, and then a wildcard search on disk.
 * NameSameFile settles sameness, while the map's ordering keeps the candidate spellings adjacent
 * so that few need that check.
 */
#include "autocad/scan/reportspec.h"

#include <pugixml.hpp>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "autocad/common/scantypes.h"
#include "platform/win/codepage.h"
#include "platform/win/fileops.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/numbers.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/elementclass.h"

namespace {

std::string Utf8(const CString& text) { return nw::toUtf8(text.str()); }
CString Wide(const char* text) { return CString(nw::fromAnsi(text)); }
// File names keep their bytes, also those that are not UTF-8, so each names its file again.
std::string NameBytes(const CString& path) { return nw::fileNameBytes(path.str()); }
CString NameText(const char* bytes) { return CString(nw::fileNameText(bytes)); }

const char* YesNo(bool value) { return value ? "yes" : "no"; }

// pugixml gives an empty value for a missing attribute, so an absent flag reads as no. A "1" reads
// as no here as well, unlike in the checksysvar attribute.
bool IsYes(const pugi::xml_attribute& attribute) {
  CString value = Wide(attribute.value());
  return value.CompareNoCase(L"yes") == 0 || value.CompareNoCase(L"true") == 0;
}

// XPath name tests heed case, so the callers select every child element with "*" and leave the
// name to this comparison, which accepts "Table" as well as "table".
bool IsNamed(const pugi::xml_node& node, const wchar_t* name) { return Wide(node.name()).CompareNoCase(name) == 0; }

// Without a match the node is null: it tests false and its attributes are null too, so a caller
// can chain attribute() and test once.
pugi::xml_node First(const pugi::xml_document& document, const char* path) { return document.select_node(path).node(); }

}  // namespace

ReportFileMap::iterator FindReportFile(ReportFileMap& files, const CString& path) {
  // The exact spelling wins before any file is compared, so when "a.dxf" and "A.dxf" are both
  // keys, each finds its own entry.
  if (auto exact = files.find(path); exact != files.end()) return exact;
  // The spellings equal to `path` without case lie side by side around where it would go.
  auto first = files.lower_bound(path);
  while (first != files.begin() && std::prev(first)->first.CompareNoCase(path) == 0) --first;
  // With the key "A.dxf" and the path "a.dxf", lower_bound lands just past the key, because "A"
  // sorts before "a"; the step back above returns to it, and this walk then tries the whole run of
  // case variants.
  for (auto at = first; at != files.end() && at->first.CompareNoCase(path) == 0; ++at)
    if (NameSameFile(at->first, path)) return at;
  return files.end();
}

bool IsWildcardPattern(const CString& entry) { return entry.Find(L'*') >= 0 || entry.Find(L'?') >= 0; }

std::vector<CString> FindReportEntryFiles(const CString& entry) {
  std::vector<CString> found;
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW(entry, &data);
  // Nothing matched, so the list stays empty and there is no search handle to close.
  if (search == INVALID_HANDLE_VALUE) return found;
  const int separator = std::max(entry.ReverseFind(L'/'), entry.ReverseFind(L'\\'));
  const CString folder = separator >= 0 ? entry.Left(separator + 1) : CString();
  do {
    // In a do-while loop, continue goes on to the condition, so the next name is still fetched
    // after a folder is skipped.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // A plain path keeps its own spelling; a pattern gives the names found on disk.
    found.push_back(IsWildcardPattern(entry) ? folder + data.cFileName : entry);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return found;
}

// The cheap lookup by name comes first, and the disk is searched only when it fails. Patterns are
// tried in map order, so if several find the drawing, the first one collects it.
ReportFileMap::iterator FindCollectingReportFile(ReportFileMap& files, const CString& path) {
  if (auto named = FindReportFile(files, path); named != files.end()) return named;
  for (auto entry = files.begin(); entry != files.end(); ++entry) {
    if (!IsWildcardPattern(entry->first)) continue;
    const std::vector<CString> found = FindReportEntryFiles(entry->first);
    if (std::any_of(found.begin(), found.end(), [&](const CString& file) { return NameSameFile(file, path); }))
      return entry;
  }
  return files.end();
}

CString OutputOverInputRefusal(const CString& outputFile, const std::vector<CString>& written,
                               const CString& reportFile, const std::vector<CString>& drawingEntries) {
  const auto reaches = [](const CString& a, const CString& b) { return NameSameFile(a, b) || SameFileOnDisk(a, b); };
  // The message names the output file that was asked for, although the check runs over the files
  // made from it, whose names may differ.
  const auto refusal = [&outputFile](const wchar_t* what) {
    CString text;
    text.Format(L"Output file '%s' is %s. Please choose another output file.", outputFile.GetString(), what);
    return text;
  };
  for (const CString& output : written) {
    if (output.IsEmpty()) continue;
    if (reaches(output, reportFile)) return refusal(L"the report file itself");
    for (const CString& entry : drawingEntries) {
      // A pattern is expanded to the drawings it finds now, while a plain path is compared as it
      // stands, without a search on disk.
      const std::vector<CString> drawings =
          IsWildcardPattern(entry) ? FindReportEntryFiles(entry) : std::vector<CString>{entry};
      const auto replaced = [&](const CString& drawing) { return reaches(output, drawing); };
      if (std::any_of(drawings.begin(), drawings.end(), replaced)) return refusal(L"a drawing of the report");
    }
  }
  return CString();
}

std::vector<CString> ReportFileEntries(const ReportFileMap& files) {
  std::vector<CString> entries;
  for (const auto& [entry, unused] : files) entries.push_back(entry);
  return entries;
}

bool AddReportFile(ReportFileMap& files, const CString& path) {
  if (FindReportFile(files, path) != files.end()) return false;
  files.emplace(path, std::vector<CString>());
  return true;
}

CReportSpec::CReportSpec() : scanTypes(CheckedScanTypes()) {}

// Start from a freshly constructed object to get just what the file holds: tables and file entries
// join those already held, and scanXrefs is only ever switched on.
bool CReportSpec::LoadFromXml(const CString& path) {
  nw::ResolvedPath resolved = nw::resolveExisting(std::wstring_view(path));
  if (!resolved) return false;
  pugi::xml_document document;
  if (!document.load_file(resolved.path.c_str())) return false;

  pugi::xml_node databaseNode = First(document, "//standard/database");
  // Only a database given by name is accepted; a missing type attribute compares as empty and so
  // fails the load too.
  if (!databaseNode || Wide(databaseNode.attribute("type").value()).CompareNoCase(L"name") != 0) return false;
  database = Wide(databaseNode.text().get());

  pugi::xml_attribute useBranding = First(document, "//standard/branding").attribute("useForStandard");
  // One test covers both a missing branding element and a missing attribute, since a null node
  // gives a null attribute.
  if (!useBranding) return false;
  useForStandard = IsYes(useBranding);

  for (const pugi::xpath_node& table : document.select_nodes("//standard/feature-tables/*")) {
    if (!IsNamed(table.node(), L"table")) continue;
    pugi::xml_attribute name = table.node().attribute("name");
    if (!name) return false;
    featureTables.push_back(Wide(name.value()));
  }

  pugi::xml_node filesNode = First(document, "//files");
  if (!filesNode) return false;
  if (IsYes(filesNode.attribute("scanXrefs"))) scanXrefs = true;
  for (const pugi::xpath_node& file : document.select_nodes("//files/*")) {
    if (!IsNamed(file.node(), L"file")) continue;
    pugi::xml_attribute filePath = file.node().attribute("path");
    if (!filePath) return false;
    AddReportFile(files, NameText(filePath.value()));
  }

  if (pugi::xml_node summary = First(document, "//results/summaryfile")) summaryFile = NameText(summary.text().get());
  // For these three flags the presence of the element is the value and its content is not read.
  // SaveToXml matches this by writing an empty element for true and nothing for false.
  watermarkStatus = static_cast<bool>(First(document, "//results/watermark-status"));
  brandingStatus = static_cast<bool>(First(document, "//results/branding-status"));
  conformStatistics = static_cast<bool>(First(document, "//results/conform-statistics"));

  // The element may be absent, which selects the four fixed codes instead of the constructor's
  // default. Present with an empty codes attribute, it selects no types at all.
  if (pugi::xml_node scanType = First(document, "//ScanType")) {
    pugi::xml_attribute codes = scanType.attribute("codes");
    if (!codes) return false;
    SetScanTypesFromText(Wide(codes.value()));
  } else {
    scanTypes = {0, 1, 3, 6};
  }

  // Reset first, because the section is optional: a file without it must turn the check off even
  // if this object had it on.
  checkSysVars = false;
  sysVarList.Empty();
  if (pugi::xml_node checking = First(document, "//AcadSysVarChecking")) {
    pugi::xml_attribute check = checking.attribute("checksysvar");
    if (!check) return false;
    CString value = Wide(check.value());
    value.MakeUpper();
    checkSysVars = value == L"1" || value == L"YES" || value == L"ON" || value == L"TRUE";
    pugi::xml_attribute list = checking.attribute("sysvarlist");
    // Once the section exists both attributes are required, which is why SaveToXml writes
    // sysvarlist even when the list is empty.
    if (!list) return false;
    sysVarList = NameText(list.value());
  }
  return true;
}

bool CReportSpec::SaveToXml(const CString& path) const {
  pugi::xml_document document;
  document.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
  pugi::xml_node root = document.append_child("normwright-report");
  root.append_child("version").text() = "7.7";
  pugi::xml_node standard = root.append_child("standard");
  pugi::xml_node branding = standard.append_child("branding");
  branding.append_attribute("useForStandard") = YesNo(useForStandard);
  branding.append_attribute("skipIfNotPresent") = "no";
  pugi::xml_node databaseNode = standard.append_child("database");
  databaseNode.append_attribute("type") = "name";
  // pugixml copies the text it is given, so the temporary string may end with this statement.
  databaseNode.text() = Utf8(database).c_str();
  pugi::xml_node tables = standard.append_child("feature-tables");
  for (const CString& table : featureTables) tables.append_child("table").append_attribute("name") = Utf8(table).c_str();
  pugi::xml_node filesNode = root.append_child("files");
  if (scanXrefs) filesNode.append_attribute("scanXrefs") = "yes";
  for (const auto& [file, unused] : files) filesNode.append_child("file").append_attribute("path") = NameBytes(file).c_str();
  pugi::xml_node results = root.append_child("results");
  results.append_child("summaryfile").text() = NameBytes(summaryFile).c_str();
  if (watermarkStatus) results.append_child("watermark-status");
  if (brandingStatus) results.append_child("branding-status");
  if (conformStatistics) results.append_child("conform-statistics");
  root.append_child("ScanType").append_attribute("codes") = Utf8(GetScanTypesText()).c_str();
  pugi::xml_node checking = root.append_child("AcadSysVarChecking");
  checking.append_attribute("checksysvar") = checkSysVars ? "1" : "0";
  checking.append_attribute("sysvarlist") = NameBytes(sysVarList).c_str();

  std::ostringstream text;
  document.save(text, "  ", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
  nw::ResolvedPath resolved = nw::resolveForCreate(std::wstring_view(path));
  // The order matters: the path is used only once it has resolved, and the obstacle check must
  // come before the write, since an atomic replacement could succeed over a file marked read-only.
  return resolved && nw::whyNotWritable(resolved.path).empty() &&
         static_cast<bool>(nw::writeFileAtomic(resolved.path, text.str()));
}

void CReportSpec::SetScanTypesFromText(const CString& text) {
  scanTypes.clear();
  std::vector<CString> items;
  SplitString(text, L",", items);
  for (const CString& item : items) {
    int code = 0;
    // Order and duplicates are kept: "6,x,1,6" gives 6, 1, 6.
    if (ParseInt(item, &code)) scanTypes.push_back(code);
  }
}

CString CReportSpec::GetScanTypesText() const {
  CString text;
  // The separator goes before every code but the first, so no codes give an empty text, which
  // SetScanTypesFromText turns back into an empty list.
  for (std::size_t i = 0; i < scanTypes.size(); ++i) text.AppendFormat(i == 0 ? L"%d" : L",%d", scanTypes[i]);
  return text;
}

CString CReportSpec::GetScanTypeNames() const {
  CString names;
  for (std::size_t i = 0; i < scanTypes.size(); ++i) {
    if (i > 0) names += L", ";
    names += ElementClassName(scanTypes[i]);
  }
  return names;
}

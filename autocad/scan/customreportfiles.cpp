/*
 * Turns a custom report and its settings into tagged text and back, and moves such text to and
 * from disk. Saving nests the parts: each check definition and check result writes its own fields,
 * CustomReportResults wraps them in list elements, and WriteCustomReportFile stores the finished
 * string. Loading goes the other way, from ReadCustomReportFile through LoadFromXml down to the
 * FromTaggedText methods. Both directions must use the same element names, and only leaf values
 * are escaped; text that already is markup is wrapped as it is.
 */
#include "autocad/scan/customreportfiles.h"

#include <algorithm>
#include <cerrno>

#include "autocad/common/taggedtext.h"
#include "autocad/scan/customchecks.h"
#include "autocad/scan/tagmarkup.h"
#include "platform/cad/acedads.h"
#include "platform/ui/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/textlists.h"

namespace {

// Leaf values are escaped, so a check's result or details holding the files' own markers (its
// details are tagged text) read back whole; a value holding neither "<" nor "&lt;" or "&amp;"
// is written, and read from older files, as it stands.
std::wstring Tagged(const wchar_t* tag, const CString& value) {
  return MakeTaggedValue(tag, EscapeTaggedValue(value.str()));
}
std::wstring Flag(const wchar_t* tag, bool on) { return MakeTaggedValue(tag, on ? L"true" : L"false"); }
// The inverse of Tagged, for leaf elements only. An element that holds other elements is fetched
// with GetTaggedValue alone, because unescaping it here would turn markers inside its leaves into
// real ones before they are split.
CString Value(const std::wstring& text, const wchar_t* tag) {
  return CString(UnescapeTaggedValue(GetTaggedValue(text, tag)));
}
// Any text but "true", compared without case, reads as false.
bool FlagValue(const std::wstring& text, const wchar_t* tag) { return Value(text, tag).CompareNoCase(L"true") == 0; }

// The non-empty values of a list element, in order.
std::vector<std::wstring> ListValues(const std::wstring& text, const wchar_t* tag) {
  std::vector<std::wstring> values = GetTaggedValues(text, tag);
  std::erase_if(values, [](const std::wstring& value) { return value.empty(); });
  return values;
}

}  // namespace

std::wstring CheckDefinition::ToTaggedText() const {
  return Tagged(L"title", title) + Tagged(L"modulename", modulename) + Tagged(L"functionname", functionname) +
         Tagged(L"arglist", arglist) + Tagged(L"type", type) + Flag(L"sectionheader", sectionheader) +
         Flag(L"loaded", loaded);
}

void CheckDefinition::FromTaggedText(const std::wstring& text) {
  Reset();
  title = Value(text, L"title");
  modulename = Value(text, L"modulename");
  functionname = Value(text, L"functionname");
  arglist = Value(text, L"arglist");
  type = Value(text, L"type");
  sectionheader = FlagValue(text, L"sectionheader");
  loaded = FlagValue(text, L"loaded");
}

std::wstring CheckResult::ToTaggedText() const {
  return Tagged(L"name", name) + Tagged(L"result", result) + Tagged(L"xmlresult", xmlresult) +
         Flag(L"checksuccess", checksuccess) + Flag(L"sectionheader", sectionheader);
}

void CheckResult::FromTaggedText(const std::wstring& text) {
  Reset();
  name = Value(text, L"name");
  result = Value(text, L"result");
  // The details go through ParseDetails, as RunCheck does with a check's live output, so a loaded
  // result is built the same way as a fresh one.
  const CString details = Value(text, L"xmlresult");
  checksuccess = FlagValue(text, L"checksuccess");
  sectionheader = FlagValue(text, L"sectionheader");
  ParseDetails(details);
}

// Each of the three lists is written even when it has no items. BatchResultsFromText depends on
// that: a run in which no drawing opened gives an empty mapresult element, which still counts as
// results.
std::wstring CustomReportResults::BatchResultsToText() const {
  std::wstring results;
  for (const auto& [path, list] : mapresult) {
    std::wstring item = Tagged(L"filename", path);
    // The text of a check result is markup whose leaves are escaped already, so it is wrapped with
    // MakeTaggedValue; Tagged would escape it a second time.
    for (const CheckResult& result : list) item += MakeTaggedValue(L"checkdata", result.ToTaggedText());
    results += MakeTaggedValue(L"mapitem", item);
  }
  std::wstring files;
  for (const auto& [path, failure] : notloadedfile)
    files += MakeTaggedValue(L"fileitem", Tagged(L"filename", path) + Tagged(L"fileresult", failure));
  std::wstring modules;
  for (const auto& [path, failure] : notloadedmodule)
    modules += MakeTaggedValue(L"moduleitem", Tagged(L"modulename", path) + Tagged(L"moduleresult", failure));
  return MakeTaggedValue(L"mapresult", results) + MakeTaggedValue(L"notloadedfile", files) +
         MakeTaggedValue(L"notloadedmodule", modules);
}

bool CustomReportResults::BatchResultsFromText(const std::wstring& text) {
  // The old lists go before the text is examined, so a refused text leaves them empty.
  ClearBatchResults();
  const std::wstring results = GetTaggedValue(text, L"mapresult");
  // An empty list is the results of a run in which no drawing opened; only a text without the
  // list holds no results.
  if (text.find(L"<mapresult>") == std::wstring::npos) {
    MessageBoxW(adsw_acadMainWnd(), L"Error reading result file", L"Normwright", MB_OK | MB_ICONERROR);
    return false;
  }
  for (const std::wstring& item : ListValues(results, L"mapitem")) {
    std::vector<CheckResult>& list = mapresult[Value(item, L"filename")];
    // When two items name the same drawing, the later one replaces the checks of the earlier one
    // instead of adding to them.
    list.clear();
    for (const std::wstring& data : ListValues(item, L"checkdata")) {
      CheckResult result;
      result.FromTaggedText(data);
      list.push_back(std::move(result));
    }
  }
  for (const std::wstring& item : ListValues(GetTaggedValue(text, L"notloadedfile"), L"fileitem"))
    notloadedfile[Value(item, L"filename")] = Value(item, L"fileresult");
  for (const std::wstring& item : ListValues(GetTaggedValue(text, L"notloadedmodule"), L"moduleitem"))
    notloadedmodule[Value(item, L"modulename")] = Value(item, L"moduleresult");
  return true;
}

std::wstring CustomReportResults::ToTaggedText() const {
  // A comma inside a path is written escaped, so the path reads back as one drawing.
  const CString drawings = JoinEscaped(dwgfiles, L",");
  std::wstring items;
  for (const CheckDefinition& check : checks) items += MakeTaggedValue(L"item", check.ToTaggedText());
  return Tagged(L"reportname", reportname) + Tagged(L"reportdate", reportdate) +
         Tagged(L"inputsettings", inputsettings) + Tagged(L"outputresults", outputresults) +
         Tagged(L"dwgfiles", drawings) + MakeTaggedValue(L"checkitem", items) +
         MakeTaggedValue(L"batchresults", BatchResultsToText());
}

bool CustomReportResults::LoadFromXml(const std::wstring& text) {
  Clear();
  reportname = Value(text, L"reportname");
  reportdate = Value(text, L"reportdate");
  inputsettings = Value(text, L"inputsettings");
  outputresults = Value(text, L"outputresults");
  const CString drawings = Value(text, L"dwgfiles");
  // Undoes the two layers of writing in reverse order: Value has removed the element's escaping,
  // and the split then takes the commas between paths, not the escaped ones inside them. Empty
  // text is not split, so an empty list cannot turn into one drawing without a path.
  if (!drawings.IsEmpty()) dwgfiles = SplitUnescaped(drawings, L',');
  // Items are looked up inside checkitem and parsed one at a time, because a name such as
  // modulename occurs in other elements too.
  for (const std::wstring& item : ListValues(GetTaggedValue(text, L"checkitem"), L"item")) {
    CheckDefinition check;
    check.FromTaggedText(item);
    checks.push_back(std::move(check));
  }
  // The header fields and checks are filled by now; they stay when this returns false, and only
  // the batch results are empty.
  return BatchResultsFromText(GetTaggedValue(text, L"batchresults"));
}

std::wstring BuildCustomReportSettingsText(const std::vector<CString>& drawings, const CString& checkDefinitionPath) {
  std::wstring files;
  for (const CString& drawing : drawings) files += Tagged(L"file", drawing);
  return MakeTaggedValue(L"customreportsettings",
                         MakeTaggedValue(L"dwgfiles", files) + Tagged(L"checkdefinitionfile", checkDefinitionPath));
}

void ReadCustomReportSettingsText(const std::wstring& text, std::vector<CString>& drawings,
                                  CString& checkDefinitionPath) {
  drawings.clear();
  for (const std::wstring& file : ListValues(text, L"<file>")) drawings.emplace_back(UnescapeTaggedValue(file));
  checkDefinitionPath = Value(text, L"<checkdefinitionfile>");
}

bool WriteCustomReportFile(const CString& path, const std::wstring& text, CString& error) {
  const nw::ResolvedPath target = nw::resolveForCreate(std::wstring_view(path.str()));
  // A target that does not resolve passes this test with an empty reason and becomes an ENOENT
  // failure below, so both cases end with error filled.
  if (const std::string why = target ? nw::whyNotWritable(target.path) : std::string(); !why.empty()) {
    error = CString(nw::fromAnsi("cannot write \"" + nw::toUtf8(path.str()) + "\": " + why));
    return false;
  }
  const nw::FileStatus status = target ? nw::writeFileAtomic(target.path, nw::toUtf16LeBytes(text))
                                       : nw::FileStatus::failure(ENOENT, nw::pathFromWide(path.str()), "create");
  if (!status) error = CString(nw::fromAnsi(status.message));
  return static_cast<bool>(status);
}

bool ReadCustomReportFile(const CString& path, std::wstring& text, CString* error) {
  const nw::ResolvedPath source = nw::resolveExisting(std::wstring_view(path.str()));
  std::string bytes;
  const nw::FileStatus status = source ? nw::readFile(source.path, bytes)
                                       : nw::FileStatus::failure(ENOENT, nw::pathFromWide(path.str()), "cannot open");
  // On failure the caller's text is left untouched.
  if (!status) {
    if (error) *error = CString(nw::fromAnsi(status.message));
    return false;
  }
  std::u16string units = nw::utf16FromLeBytes(bytes);
  if (!units.empty() && units.front() == u'\xFEFF') units.erase(0, 1);
  // Without a zero character find gives npos, and min then keeps the full length; 10 units with a
  // zero at index 6 are cut to 6.
  units.resize(std::min(units.size(), units.find(u'\0')));
  text = nw::fromUtf16(units);
  return true;
}

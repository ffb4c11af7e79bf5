/*
 * Turns the report's records into nested tagged text and back, and writes such text to disk. Each
 * record writes its own element and puts the text of the records it holds inside it, so leaf
 * values are escaped exactly once and nested elements not at all. Reading finds elements by tag,
 * not by position, so the tag names in a writer and its reader must stay the same. Text that
 * breaks off inside an element checked by CutShort is refused before settings are changed.
 */
#include "autocad/reports/blockattrecords.h"

#include <algorithm>
#include <string>

#include "autocad/common/taggedtext.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"

namespace {

// Leaf values are escaped, so a value holding its own closing tag (an attribute's text may hold
// anything) reads back whole; a value holding neither "<" nor "&lt;" or "&amp;" is written, and
// read from older files, as it stands.
std::wstring Leaf(const CString& text) { return EscapeTaggedValue(text.str()); }
// The value is cut out first and unescaped afterwards. The other way round, a block name holding
// "</BlockName>" would end at its own text.
CString Value(const std::wstring& text, const wchar_t* tag) {
  return CString(UnescapeTaggedValue(GetTaggedValue(text, tag)));
}

// The non-empty values of a list element, in order.
std::vector<std::wstring> ListValues(const std::wstring& text, const wchar_t* tag) {
  std::vector<std::wstring> values = GetTaggedValues(text, tag);
  // An element such as "<File></File>" would otherwise add a drawing without a name; the elements
  // after it are kept.
  std::erase_if(values, [](const std::wstring& value) { return value.empty(); });
  return values;
}

std::vector<CString> ListTexts(const std::wstring& text, const wchar_t* tag) {
  std::vector<CString> texts;
  for (const std::wstring& value : ListValues(text, tag)) texts.emplace_back(UnescapeTaggedValue(value));
  return texts;
}

// Only the items are escaped. The joined children are markup already, and escaping them again
// would hide the item tags from the reader.
std::wstring ListElement(const wchar_t* tag, const wchar_t* itemTag, const std::vector<CString>& items) {
  std::wstring children;
  for (const CString& item : items) children += MakeTaggedValue(itemTag, Leaf(item));
  return MakeTaggedValue(tag, children);
}

// Whether an element of `tag` begins in `text` and never ends: the file was cut short there.
bool CutShort(const std::wstring& text, const std::wstring& tag) {
  // The brackets belong to the search, so "File" does not match "<FileName>". A missing element
  // does not count as cut short: "<DateTime>Tue" does, a text without "<DateTime>" does not.
  const std::size_t opening = text.find(L"<" + tag + L">");
  return opening != std::wstring::npos && text.find(L"</" + tag + L">", opening) == std::wstring::npos;
}

}  // namespace

// Paths differing only in case count as one drawing: after "C:\Plans\A.dwg", adding
// "c:\plans\a.dwg" changes nothing and the first spelling stays.
void BlockAttDef::AddAttFile(const CString& path) {
  const bool known = std::any_of(attributeFiles.begin(), attributeFiles.end(),
                                 [&](const CString& file) { return file.CompareNoCase(path) == 0; });
  if (!known) attributeFiles.push_back(path);
}

// Erasing one entry is enough for a list filled through AddAttFile, which admits no second
// spelling of a path. An unknown path changes nothing.
void BlockAttDef::RemoveAttFile(const CString& path) {
  const auto found = std::find_if(attributeFiles.begin(), attributeFiles.end(),
                                  [&](const CString& file) { return file.CompareNoCase(path) == 0; });
  if (found != attributeFiles.end()) attributeFiles.erase(found);
}

std::wstring BlockAttDef::ToTaggedText() const {
  return MakeTaggedValue(L"BlockAttDef", MakeTaggedValue(L"BlockName", Leaf(blockName)) +
                                             MakeTaggedValue(L"AttributeName", Leaf(attributeName)) +
                                             MakeTaggedValue(L"DoProcess", doProcess ? L"1" : L"0") +
                                             ListElement(L"AttributeFiles", L"AttFile", attributeFiles));
}

void BlockAttDef::ReadTaggedText(const std::wstring& text) {
  blockName = Value(text, L"BlockName");
  attributeName = Value(text, L"AttributeName");
  // Any value but "1", a missing element included, leaves the pair switched off.
  doProcess = Value(text, L"DoProcess").CompareNoCase(L"1") == 0;
  attributeFiles = ListTexts(text, L"AttFile");
}

std::wstring BlockAttReportSetting::ToTaggedText() const {
  std::wstring definitionElements;
  for (const BlockAttDef& definition : definitions) definitionElements += definition.ToTaggedText();
  return MakeTaggedValue(L"BlockAttReportSetting", MakeTaggedValue(L"SettingsFileName", Leaf(settingsFileName)) +
                                                       ListElement(L"FilesToProcess", L"File", filesToProcess) +
                                                       MakeTaggedValue(L"BlockAttributes", definitionElements) +
                                                       MakeTaggedValue(L"OutputFileName", Leaf(outputFileName)));
}

bool BlockAttReportSetting::ReadTaggedText(const std::wstring& text) {
  // A file cut short would read as a report without the drawings and pairs it lost.
  if (CutShort(text, L"BlockAttReportSetting")) return false;
  // Nothing is assigned before the check above, so a refused text leaves the record as it was.
  settingsFileName = Value(text, L"SettingsFileName");
  outputFileName = Value(text, L"OutputFileName");
  // The search covers the whole settings text, definitions included. Their drawings stand under
  // "AttFile", which keeps them out of this list.
  filesToProcess = ListTexts(text, L"File");
  // The loop below appends, so definitions from an earlier read have to go first; the other fields
  // are simply overwritten.
  definitions.clear();
  for (const std::wstring& value : ListValues(text, L"BlockAttDef")) {
    BlockAttDef definition;
    definition.ReadTaggedText(value);
    definitions.push_back(std::move(definition));
  }
  return true;
}

std::wstring BlockRefAttData::ToTaggedText() const {
  return MakeTaggedValue(
      L"BlockRefAttData",
      MakeTaggedValue(L"AttFileName", Leaf(fileName)) + MakeTaggedValue(L"AttLayoutName", Leaf(layoutName)) +
          MakeTaggedValue(L"AttBlockName", Leaf(blockName)) + MakeTaggedValue(L"AttributeName", Leaf(attributeName)) +
          MakeTaggedValue(L"AttributeValue", Leaf(attributeValue)) + MakeTaggedValue(L"BlockRefHadle", Leaf(handle)) +
          MakeTaggedValue(L"AttIsMissing", isMissing ? L"true" : L"false"));
}

// Missing elements give empty texts and a false missing flag, so there is no failing case.
bool BlockRefAttData::ReadTaggedText(const std::wstring& text) {
  fileName = Value(text, L"AttFileName");
  layoutName = Value(text, L"AttLayoutName");
  handle = Value(text, L"BlockRefHadle");
  blockName = Value(text, L"AttBlockName");
  attributeName = Value(text, L"AttributeName");
  attributeValue = Value(text, L"AttributeValue");
  isMissing = Value(text, L"AttIsMissing").CompareNoCase(L"true") == 0;
  return true;
}

std::wstring BlockAttReportData::ToTaggedText() const {
  std::wstring fileElements;
  for (const auto& [path, rows] : rowsPerFile) {
    std::wstring rowElements;
    for (const BlockRefAttData& row : rows) rowElements += row.ToTaggedText();
    // A drawing without rows still gets its element with the name inside; that keeps its entry
    // when the file is read back.
    fileElements += MakeTaggedValue(L"FileAttData", MakeTaggedValue(L"FileName", Leaf(path)) + rowElements);
  }
  return MakeTaggedValue(L"InputReportSettings", settings.ToTaggedText()) +
         MakeTaggedValue(L"AttributeData", fileElements) + ListElement(L"ErrorData", L"ErrorFile", errorFiles) +
         MakeTaggedValue(L"DateTime", Leaf(dateTime));
}

bool BlockAttReportData::ReadTaggedText(const std::wstring& text) {
  // Comes before any check, so a failed read also loses the results held until then.
  ClearResults();
  const std::wstring settingsText = GetTaggedValue(text, L"InputReportSettings");
  if (settingsText.empty()) return false;
  // A file cut short would read as a report without the rows it lost.
  for (const wchar_t* tag : {L"AttributeData", L"ErrorData", L"DateTime"})
    if (CutShort(text, tag)) return false;
  // Settings are read only after all the result elements have passed, so a failure up to here
  // leaves the old settings in place.
  if (!settings.ReadTaggedText(settingsText)) return false;
  for (const std::wstring& fileText : ListValues(GetTaggedValue(text, L"AttributeData"), L"FileAttData")) {
    const CString name = Value(fileText, L"FileName");
    if (name.IsEmpty()) continue;
    // The lookup creates the entry even if no row follows. A second element with the same name
    // adds its rows to the first one's.
    std::vector<BlockRefAttData>& rows = rowsPerFile[name];
    for (const std::wstring& rowText : ListValues(fileText, L"BlockRefAttData")) {
      BlockRefAttData row;
      row.ReadTaggedText(rowText);
      rows.push_back(std::move(row));
    }
  }
  for (const CString& path : ListTexts(GetTaggedValue(text, L"ErrorData"), L"ErrorFile")) errorFiles.push_back(path);
  dateTime = Value(text, L"DateTime");
  return true;
}

void BlockAttReportData::ClearResults() {
  rowsPerFile.clear();
  errorFiles.clear();
}

// Puts a CR before every line feed, whatever precedes it: "a\r\n" becomes "a\r\r\n". `error` is
// set only on failure, so after a success it holds whatever the caller passed in.
bool WriteBlockAttTextFile(const CString& path, const std::wstring& text, CString& error) {
  std::wstring textMode;
  // Room for one extra character in sixteen saves most regrowth; a text with more line feeds
  // simply grows further.
  textMode.reserve(text.size() + text.size() / 16);
  for (const wchar_t c : text) {
    if (c == L'\n') textMode += L'\r';
    textMode += c;
  }
  const nw::ResolvedPath target = nw::resolveForCreate(std::wstring_view(path.str()));
  if (!target) {
    error.Format(L"File %s cannot be opened for writing.", path.GetString());
    return false;
  }
  // An empty reason means the target can be written. Asking first gives a message with both the
  // path and the cause, before anything is written.
  if (const std::string why = nw::whyNotWritable(target.path); !why.empty()) {
    error = CString(nw::fromAnsi("cannot write \"" + nw::toUtf8(path.str()) + "\": " + why));
    return false;
  }
  const nw::FileStatus status = nw::writeFileAtomic(target.path, nw::toUtf8(textMode));
  if (!status) error = CString(nw::fromAnsi(status.message));
  return static_cast<bool>(status);
}

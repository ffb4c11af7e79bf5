// The result sections text of a drawing (the operations of FileReportResult that write and read
// it). Sections in their fixed order: class counts (AutoCAD, element class), feature summary,
// custom commands, file-name and layer-name conventions, extra settings (written only), title-
// block checks, batch certification, educational flag, last-saved user, open polylines, block
// statistics, system-variable checks, and last the unsupported entities set aside (class=count;),
// which earlier archives lack. Leaf values are escaped (tagmarkup.h).
#include <string>

#include "autocad/scan/resultrecords.h"
#include "autocad/scan/tagmarkup.h"
#include "platform/win/numtext.h"
#include "qvslib/src/base/numbers.h"

namespace {

// KeyText and ParseKey are overloaded on the key type, so the count and handle templates below
// serve maps keyed by class name and by class number alike. A text key is escaped here, so callers
// must not escape it again.
CString KeyText(const CString& key) { return EscapeTagValue(key); }
CString KeyText(int key) { return IntToString(key); }
bool ParseKey(const CString& text, CString& key) {
  key = UnescapeTagValue(text);
  return true;
}
// Unlike a text key, which is accepted whatever it holds, a number key can be refused.
// ReadCountEntries then stops, while ReadClassCounters passes over that entry.
bool ParseKey(const CString& text, int& key) { return ParseInt(text, &key); }

// "key=count;" for each entry.
template <class Key>
CString CountEntries(const std::map<Key, int>& counts) {
  CString content;
  // Entries come in the map's key order, each closed by its own ";". Counts of 12 for key 5 and 3
  // for key 7 give "5=12;7=3;", and an empty map gives empty text.
  for (const auto& [key, count] : counts) content += KeyText(key) + L"=" + IntToString(count) + L";";
  return content;
}

// Reads "key=count;" entries (text after the last ";" ignored) into counts; false at the first
// key or count that does not convert, keeping what was stored before it.
template <class Key>
bool ReadCountEntries(const CString& content, std::map<Key, int>& counts) {
  counts.clear();
  std::vector<CString> pieces = SplitOutsideEscapes(content, L';');
  // "5=12;7=3;" splits into "5=12", "7=3" and an empty piece, and this drops the last. The split
  // must yield at least one piece even for empty content, since pop_back on an empty vector is
  // undefined.
  pieces.pop_back();  // what follows the last ";"
  for (const CString& piece : pieces) {
    const int equals = piece.Find(L'=');
    // Find gives -1 without "=" and 0 when the key is empty. Both are passed over and the read
    // goes on, so "=4;" is skipped whereas "5=x;" ends the read with false.
    if (piece.IsEmpty() || equals <= 0) continue;
    CString keyText = piece.Left(equals), countText = piece.Mid(equals + 1);
    Key key{};
    int count = 0;
    if (!ParseKey(keyText.Trim(), key) || !ParseInt(countText, &count)) return false;
    // A key that occurs twice keeps its last count; the two are not added.
    counts[key] = count;
  }
  return true;
}

// Hex texts joined with ","; hex digits need no escape.
CString JoinHandleTexts(const std::vector<AcDbHandle>& handles) {
  std::wstring text;
  for (AcDbHandle handle : handles) {
    if (!text.empty()) text += L',';
    text += handle.text();
  }
  return CString(std::move(text));
}

// The handles of a joined list; false when a piece is no handle (that piece is left out).
bool ReadHandleTexts(const CString& joined, std::vector<AcDbHandle>& handles) {
  handles.clear();
  // No text means no handles and counts as a full read. It is settled before the split so that an
  // empty piece is not taken for a bad handle.
  if (joined.IsEmpty()) return true;
  bool allRead = true;
  for (const CString& piece : SplitUnescaped(joined, L',')) {
    const AcDbHandle handle(piece.GetString());
    // The null handle, 0, is treated like text that is no handle: it is dropped and turns the
    // result to false, but the pieces after it are still read.
    if (handle.isNull()) {
      allRead = false;
      continue;
    }
    handles.push_back(handle);
  }
  return allRead;
}

// Sections 1 and 2: a wrapper of counts, then (when there are handle lists) one element per
// key with its name and its handles joined with ",".
template <class Key>
CString WriteClassCounters(const wchar_t* wrapper, const wchar_t* dataTag, const wchar_t* entryTag, const wchar_t* nameTag,
                           const std::map<Key, int>& counts, const std::map<Key, std::vector<AcDbHandle>>& handles) {
  CString text = Wrapped(wrapper, CountEntries(counts));
  if (handles.empty()) return text;
  CString data, entry;
  for (const auto& [key, list] : handles) {
    // The same buffer serves every key, so it must be emptied first or each entry would repeat the
    // ones before it.
    entry.Empty();
    // Appended as a finished element, not as a leaf, because KeyText has already escaped the name
    // and a leaf would escape it again.
    AppendTaggedElement(entry, nameTag, KeyText(key));
    AppendTaggedElement(entry, L"Handle", JoinHandleTexts(list));
    AppendTaggedElement(data, entryTag, entry);
  }
  AppendTaggedElement(text, dataTag, data);
  return text;
}

// False can mean three things. Without the wrapper, both maps stay as they were. At a bad count,
// the counts hold what came before it and the old handles stay. At a bad handle, the counts and
// the other readable handles are in place.
template <class Key>
bool ReadClassCounters(const CString& text, const wchar_t* wrapper, const wchar_t* dataTag, const wchar_t* entryTag,
                       const wchar_t* nameTag, std::map<Key, int>& counts, std::map<Key, std::vector<AcDbHandle>>& handles) {
  if (!HasTaggedElement(text, wrapper)) return false;
  if (!ReadCountEntries(TaggedContent(text, wrapper), counts)) return false;
  handles.clear();
  bool allRead = true;
  for (const CString& entry : TaggedContents(TaggedContent(text, dataTag), entryTag)) {
    Key key{};
    // An entry whose name is no valid key is skipped without failing the read; this can happen
    // with number keys alone.
    if (!ParseKey(TaggedContent(entry, nameTag).Trim(), key)) continue;
    // The read stands left of && so that it runs for each entry, even after an earlier one failed;
    // the other way round, one bad handle would leave the later lists unread. handles[key] makes
    // the list in place, and a repeated name replaces its earlier list.
    allRead = ReadHandleTexts(TaggedContent(entry, L"Handle"), handles[key]) && allRead;
  }
  return allRead;
}

// Sections 4 and 8: one element per command with its name and result.
CString WriteCommandResults(const wchar_t* wrapper, const wchar_t* entryTag, const wchar_t* nameTag,
                            const wchar_t* resultTag, const std::vector<CustomCommandResult>& commands) {
  CString content, entry;
  for (const CustomCommandResult& command : commands) {
    entry.Empty();
    AppendTaggedLeaf(entry, nameTag, command.name);
    AppendTaggedLeaf(entry, resultTag, command.result);
    AppendTaggedElement(content, entryTag, entry);
  }
  return Wrapped(wrapper, content);
}

void ReadCommandResults(const CString& text, const wchar_t* wrapper, const wchar_t* entryTag, const wchar_t* nameTag,
                        const wchar_t* resultTag, std::vector<CustomCommandResult>& commands) {
  commands.clear();
  for (const CString& entry : TaggedContents(TaggedContent(text, wrapper), entryTag))
    commands.push_back({TaggedLeafValue(entry, nameTag), TaggedLeafValue(entry, resultTag)});
}

// The readers compare with exactly "1", so these two texts must stay as they are.
CString Flag(bool value) { return value ? L"1" : L"0"; }

// Cut, not rounded: a layout at 0.999 is stored as 0.99, never as the 1.00 it did not reach.
CString Fraction(double value) {
  CString text;
  // The cut must come before Format, since %.2f rounds by itself and would turn 0.999 into 1.00.
  // Width 5 pads short values on the left, so 0.999 gives " 0.99" with a leading blank.
  text.Format(L"%5.2f", RoundDownToDecimals(value, 2));
  return text;
}

bool ParseTrimmedInt(const CString& entry, const wchar_t* tag, int& value) {
  return ParseInt(TaggedContent(entry, tag), &value);
}

bool ParseTrimmedReal(const CString& entry, const wchar_t* tag, double& value) {
  std::optional<double> parsed = nw::parseDouble(TaggedContent(entry, tag).str());
  // On text that is no number the caller's value stays as it was, so a field keeps its default.
  if (parsed) value = *parsed;
  return parsed.has_value();
}

int LenientInt(const CString& entry, const wchar_t* tag) {
  int value = 0;
  // ParseInt's verdict is not passed on, so a bad number affects this one field and the reader
  // goes on with the record.
  ParseInt(TaggedContent(entry, tag), &value);
  return value;
}

}  // namespace

CString FileReportResult::WriteAcadStatCounters() const {
  // The tags are the stored format and must match those in ReadAcadStatCounters; a tag changed on
  // one side leaves the data unread.
  return WriteClassCounters(L"<AcadStatCounters>", L"AcadTypeCntHandleData", L"AcadTypeCntHandle", L"AcadTypeName",
                            acadClassCounts, acadClassHandles);
}

CString FileReportResult::WriteNcadStatCounters() const {
  return WriteClassCounters(L"<NcadStatCounters>", L"NcadTypeCntHandleData", L"NcadTypeCntHandle", L"NcadTypeName",
                            ncadClassCounts, ncadClassHandles);
}

CString FileReportResult::WriteFeatureSummary() const {
  CString content, fields;
  for (const FeatureSummaryEntry& entry : featureSummaries) {
    fields.Empty();
    AppendTaggedLeaf(fields, L"DwgFileName", entry.fileName);
    AppendTaggedLeaf(fields, L"SymbologyDescription", entry.description);
    AppendTaggedLeaf(fields, L"ElmCount", IntToString(entry.elementCount));
    // The handle texts are escaped one by one and then joined, so the list goes in as an element;
    // as a leaf it would be escaped a second time.
    AppendTaggedElement(fields, L"ElmHandle", JoinEscaped(entry.handles.Texts(), L","));
    AppendTaggedLeaf(fields, L"Matched", entry.matched ? L"Yes" : L"No");
    AppendTaggedLeaf(fields, L"MatchFeatureId", IntToString(entry.featureId));
    AppendTaggedLeaf(fields, L"MatchFeatureName", entry.featureName);
    AppendTaggedLeaf(fields, L"MatchFeatureTableName", entry.featureTable);
    AppendTaggedLeaf(fields, L"MatchFeatureDataSource", entry.dataSource);
    AppendTaggedElement(content, L"FeatureSummaryCnt", fields);
  }
  return Wrapped(L"<FeatureSummaryCounters>", content);
}

CString FileReportResult::WriteCustomCommands() const {
  return WriteCommandResults(L"<CustomCommandsCounters>", L"CustomCommand", L"CommandName", L"CommandResult",
                             customCommands);
}

CString FileReportResult::WriteFileNameCheck() const {
  return Wrapped(L"<NameConventionFileName>", EscapeTagValue(fileNameViolation)) +
         Wrapped(L"<NCFileNameCriteria>", EscapeTagValue(fileNameConvention));
}

CString FileReportResult::WriteLayerNameChecks() const {
  return Wrapped(L"<NameConventionLayerName>", JoinEscaped(layerNameViolations, L";")) +
         Wrapped(L"<NCLayerNameCriteria>", EscapeTagValue(layerNameConvention));
}

CString FileReportResult::WriteExtraSettings() const {
  return Wrapped(L"<ExtraSettings>", Wrapped(L"<NoBrandError>", Flag(noBrandError)) +
                                         Wrapped(L"<NoDrawingScaleError>", Flag(noDrawingScaleError)));
}

CString FileReportResult::WriteXvtChecks() const {
  return WriteCommandResults(L"<XVTChecksCounters>", L"XVTCheckCommand", L"XVTCheckName", L"XVTCheckResult", xvtChecks);
}

CString FileReportResult::WriteBatchCertifyInfo() const {
  CString content;
  // The map key itself is not stored. ReadBatchCertifyInfo rebuilds it from info.layoutName, so
  // the two must be equal for an entry to come back under its old key.
  for (const auto& [layoutName, info] : batchCertifyInfos) {
    // The two levels pass through Fraction, so they are stored cut to two decimals: 0.876 is kept
    // as 0.87.
    content += TaggedElement(
        L"batchcertifywminfo",
        TaggedLeaf(L"filename", info.fileName) + TaggedLeaf(L"layoutname", info.layoutName) +
            TaggedLeaf(L"username", info.userName) + TaggedLeaf(L"status", info.status) +
            TaggedLeaf(L"actiontime", CString(std::to_wstring(info.actionTime))) +
            TaggedLeaf(L"conformancelevel", Fraction(info.conformanceLevel)) +
            TaggedLeaf(L"certifylevel", Fraction(info.certifyLevel)) +
            TaggedLeaf(L"globalsettingserrors", IntToString(info.globalSettingsErrors)) +
            TaggedLeaf(L"layouterrors", IntToString(info.layoutErrors)) +
            TaggedLeaf(L"previouswatermarks", IntToString(info.previousWatermarks)) +
            TaggedLeaf(L"datasource", info.dataSource) + TaggedElement(L"datatable", JoinEscaped(info.dataTables, L",")));
  }
  return TaggedElement(L"filebatchcertifyinfo", content);
}

CString FileReportResult::WriteEducationalFlag() const { return TaggedElement(L"educationalversion", Flag(educationalVersion)); }

CString FileReportResult::WriteLastSaveUser() const { return TaggedLeaf(L"lastsavedfileuser", lastSavedUser); }

CString FileReportResult::WriteOpenPolylines() const {
  CString content;
  for (const auto& [handle, entry] : openPolylines)
    content += TaggedElement(L"PlineItem", TaggedLeaf(L"Handle", handle) + TaggedLeaf(L"Layer", entry.layer) +
                                               TaggedLeaf(L"Layout", entry.layout));
  return Wrapped(L"<OpenPlineCheck>", content);
}

CString FileReportResult::WriteBlockInfo() const {
  CString content;
  // As with the batch certifications, the name written is the record's own, not the map key, and
  // the reader files the record under it.
  for (const auto& [name, record] : blockInfo) {
    content += TaggedElement(
        L"BlockRecordInfo",
        TaggedLeaf(L"BlockName", record.name) + TaggedLeaf(L"BlockSize", IntToString(record.blockSize)) +
            TaggedLeaf(L"BlockAuxSize", IntToString(record.blockAuxSize)) +
            TaggedLeaf(L"BlockRefCount", IntToString(record.referenceCount)) +
            TaggedLeaf(L"NestedBlocks", IntToString(record.nestedBlockCount)) +
            TaggedLeaf(L"TotalEntCount", IntToString(record.totalEntityCount)) +
            TaggedLeaf(L"InBlockEntCount", IntToString(record.inBlockEntityCount)) +
            TaggedLeaf(L"ErrorMsg", record.errorMessage) + TaggedLeaf(L"NestedDepth", IntToString(record.nestingDepth)) +
            TaggedLeaf(L"NestedPath", record.nestingPath));
  }
  return Wrapped(L"<AdditionalBlockInfo>", content);
}

CString FileReportResult::WriteSysVarChecks() const {
  CString content;
  // Results are written in list order and the reader appends them as they come, so both order and
  // repeats survive.
  for (const SysVarCheckResult& check : sysVarChecks) {
    content += TaggedElement(
        L"SysVarCheckResult",
        TaggedLeaf(L"VariableName", check.variableName) + TaggedLeaf(L"VariableType", check.variableType) +
            TaggedLeaf(L"CompareCriteria", check.compareCriteria) + TaggedLeaf(L"CompareToValue", check.compareToValue) +
            TaggedLeaf(L"Importance", check.importance) + TaggedLeaf(L"SysVarValue", check.sysVarValue) +
            TaggedLeaf(L"CheckResult", Flag(check.checkResult)) + TaggedLeaf(L"ErrorMsg", check.errorMessage));
  }
  return Wrapped(L"<SystemVariableTest>", content);
}

CString FileReportResult::WriteUnsupportedEntities() const {
  return Wrapped(L"<UnsupportedEntityCounters>", CountEntries(unsupportedClassCounts));
}

bool FileReportResult::ReadAcadStatCounters(const CString& text) {
  return ReadClassCounters(text, L"<AcadStatCounters>", L"AcadTypeCntHandleData", L"AcadTypeCntHandle", L"AcadTypeName",
                           acadClassCounts, acadClassHandles);
}

bool FileReportResult::ReadNcadStatCounters(const CString& text) {
  return ReadClassCounters(text, L"<NcadStatCounters>", L"NcadTypeCntHandleData", L"NcadTypeCntHandle", L"NcadTypeName",
                           ncadClassCounts, ncadClassHandles);
}

// Returns true whatever it finds: damage shows up as fields at their defaults, not as a failure.
bool FileReportResult::ReadFeatureSummary(const CString& text) {
  featureSummaries.clear();
  for (const CString& content : TaggedContents(TaggedContent(text, L"FeatureSummaryCounters"), L"FeatureSummaryCnt")) {
    FeatureSummaryEntry entry;
    entry.fileName = TaggedLeafValue(content, L"DwgFileName");
    entry.description = TaggedLeafValue(content, L"SymbologyDescription");
    entry.featureName = TaggedLeafValue(content, L"MatchFeatureName");
    entry.featureTable = TaggedLeafValue(content, L"MatchFeatureTableName");
    entry.dataSource = TaggedLeafValue(content, L"MatchFeatureDataSource");
    // The element count decides how much is read. If it does not parse, the handles, the matched
    // flag and the feature id keep their defaults, but the texts read above stay and the entry is
    // still added.
    if (ParseTrimmedInt(content, L"ElmCount", entry.elementCount)) {
      const CString handles = TaggedContent(content, L"ElmHandle");
      if (!handles.IsEmpty()) entry.handles = HandleList(SplitUnescaped(handles, L','));
      entry.matched = TaggedContent(content, L"Matched").CompareNoCase(L"Yes") == 0;
      ParseTrimmedInt(content, L"MatchFeatureId", entry.featureId);
    }
    featureSummaries.push_back(entry);
  }
  return true;
}

bool FileReportResult::ReadCustomCommands(const CString& text) {
  ReadCommandResults(text, L"CustomCommandsCounters", L"CustomCommand", L"CommandName", L"CommandResult", customCommands);
  return true;
}

bool FileReportResult::ReadFileNameCheck(const CString& text) {
  fileNameViolation = TaggedLeafValue(text, L"NameConventionFileName");
  fileNameConvention = TaggedLeafValue(text, L"NCFileNameCriteria");
  return true;
}

bool FileReportResult::ReadLayerNameChecks(const CString& text) {
  layerNameConvention = TaggedLeafValue(text, L"NCLayerNameCriteria");
  layerNameViolations.clear();
  const CString names = TaggedContent(text, L"NameConventionLayerName");
  // Empty content is not split, so that a drawing without violations gets an empty list whatever
  // the split makes of empty text.
  if (!names.IsEmpty()) layerNameViolations = SplitUnescaped(names, L';');
  return true;
}

bool FileReportResult::ReadXvtChecks(const CString& text) {
  ReadCommandResults(text, L"XVTChecksCounters", L"XVTCheckCommand", L"XVTCheckName", L"XVTCheckResult", xvtChecks);
  return true;
}

bool FileReportResult::ReadBatchCertifyInfo(const CString& text) {
  batchCertifyInfos.clear();
  for (const CString& content : TaggedContents(TaggedContent(text, L"filebatchcertifyinfo"), L"batchcertifywminfo")) {
    BatchCertifyInfo info;
    info.fileName = TaggedLeafValue(content, L"filename");
    info.layoutName = TaggedLeafValue(content, L"layoutname");
    info.userName = TaggedLeafValue(content, L"username");
    info.status = TaggedLeafValue(content, L"status");
    std::optional<long long> time = nw::parseInteger(TaggedContent(content, L"actiontime").str());
    // Text that is no integer gives time 0. The value is parsed as signed and then converted to
    // the unsigned field.
    info.actionTime = time ? static_cast<std::uint64_t>(*time) : 0;
    // Parsing runs left to right and stops at the first number that fails, except layouterrors:
    // the comma expression drops its result and yields true. With a bad certifylevel, the
    // conformance level is already set, but the error counts, watermarks, data source and tables
    // keep their defaults.
    if (ParseTrimmedReal(content, L"conformancelevel", info.conformanceLevel) &&
        ParseTrimmedReal(content, L"certifylevel", info.certifyLevel) &&
        ParseTrimmedInt(content, L"globalsettingserrors", info.globalSettingsErrors) &&
        (ParseTrimmedInt(content, L"layouterrors", info.layoutErrors), true) &&
        ParseTrimmedInt(content, L"previouswatermarks", info.previousWatermarks)) {
      info.dataSource = TaggedLeafValue(content, L"datasource");
      info.dataTables = SplitUnescaped(TaggedContent(content, L"datatable"), L',');
    }
    // The layout name is the key, so an info without one is dropped, and of two infos for the same
    // layout the later one stays. An info with bad numbers is still stored.
    if (!info.layoutName.IsEmpty()) batchCertifyInfos[info.layoutName] = info;
  }
  return true;
}

bool FileReportResult::ReadEducationalFlag(const CString& text) {
  educationalVersion = TaggedContent(text, L"educationalversion") == L"1";
  return true;
}

// Returns the name just stored, not a success flag as the other readers do, so the result cannot
// be used as a verdict on the read.
CString FileReportResult::ReadLastSaveUser(const CString& text) {
  lastSavedUser = TaggedLeafValue(text, L"lastsavedfileuser");
  return lastSavedUser;
}

bool FileReportResult::ReadOpenPolylines(const CString& text) {
  openPolylines.clear();
  for (const CString& content : TaggedContents(TaggedContent(text, L"OpenPlineCheck"), L"PlineItem")) {
    const CString handle = TaggedLeafValue(content, L"Handle");
    // A polyline without a handle has no key and is dropped; a repeated handle keeps its last
    // layer and layout.
    if (!handle.IsEmpty())
      openPolylines[handle] = {TaggedLeafValue(content, L"Layer"), TaggedLeafValue(content, L"Layout")};
  }
  return true;
}

bool FileReportResult::ReadBlockInfo(const CString& text) {
  blockInfo.clear();
  for (const CString& content : TaggedContents(TaggedContent(text, L"AdditionalBlockInfo"), L"BlockRecordInfo")) {
    BlockStatRecord record;
    record.name = TaggedLeafValue(content, L"BlockName");
    record.blockSize = LenientInt(content, L"BlockSize");
    record.blockAuxSize = LenientInt(content, L"BlockAuxSize");
    record.referenceCount = LenientInt(content, L"BlockRefCount");
    record.nestedBlockCount = LenientInt(content, L"NestedBlocks");
    record.totalEntityCount = LenientInt(content, L"TotalEntCount");
    record.inBlockEntityCount = LenientInt(content, L"InBlockEntCount");
    record.errorMessage = TaggedLeafValue(content, L"ErrorMsg");
    record.nestingDepth = LenientInt(content, L"NestedDepth");
    record.nestingPath = TaggedLeafValue(content, L"NestedPath");
    // Nothing is dropped for want of a name: such records share the empty key, where the last one
    // stays, as with any repeated name.
    blockInfo[record.name] = record;
  }
  return true;
}

bool FileReportResult::ReadSysVarChecks(const CString& text) {
  sysVarChecks.clear();
  for (const CString& content : TaggedContents(TaggedContent(text, L"SystemVariableTest"), L"SysVarCheckResult")) {
    SysVarCheckResult check;
    check.variableName = TaggedLeafValue(content, L"VariableName");
    check.variableType = TaggedLeafValue(content, L"VariableType");
    check.compareCriteria = TaggedLeafValue(content, L"CompareCriteria");
    check.compareToValue = TaggedLeafValue(content, L"CompareToValue");
    check.importance = TaggedLeafValue(content, L"Importance");
    check.sysVarValue = TaggedLeafValue(content, L"SysVarValue");
    check.checkResult = TaggedContent(content, L"CheckResult") == L"1";
    check.errorMessage = TaggedLeafValue(content, L"ErrorMsg");
    sysVarChecks.push_back(check);
  }
  return true;
}

bool FileReportResult::ReadUnsupportedEntities(const CString& text) {
  // Unlike ReadClassCounters, this does not first test that the section is there. False means that
  // a key or count did not convert, and the counts read before it stay.
  return ReadCountEntries(TaggedContent(text, L"UnsupportedEntityCounters"), unsupportedClassCounts);
}

/*
 * Answers small questions about a feature table's standards by binding a store, walking or loading
 * its records and returning copies, so no store stays in the caller's hands. Layer and linetype
 * values pass through the GlobalCommands mapping on the way out, while style names are returned as
 * stored. The rest needs no store: version arithmetic, a fixed arrowhead table, symbology wording,
 * block names, INI writing and row look-up. Only the version function touches the module's
 * last-error text.
 */
#include "autocad/standards/standardslookups.h"

#include <cwchar>
#include <filesystem>
#include <string>

#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/standards/settingswalk.h"
#include "autocad/standards/standardlayervalues.h"
#include "autocad/standards/standardsmessages.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/profile.h"
#include "qvslib/src/base/textlists.h"
#include "qvslib/src/ftm/dimstyletabledb.h"
#include "qvslib/src/ftm/feature.h"
#include "qvslib/src/ftm/mleaderstyletabledb.h"
#include "qvslib/src/ftm/textstyletabledb.h"
#include "platform/win/pathresolve.h"

namespace {

struct Arrowhead {
  const wchar_t* displayName;
  const wchar_t* blockName;
};

// The position of a row is the index callers pass, so reordering rows changes what existing
// indexes mean. Both look-ups read the same row, which keeps display name and block name paired.
// The array size is fixed by kStandardArrowheadCount: too many rows do not compile, and too few
// would leave null texts at the end.
constexpr Arrowhead kArrowheads[kStandardArrowheadCount] = {
    {L"closed filled", L""},
    {L"dot", L"_DOT"},
    {L"dot small", L"_DOTSMALL"},
    {L"dot blank", L"_DOTBLANK"},
    {L"origin indicator", L"_ORIGIN"},
    {L"origin indicator 2", L"_ORIGIN2"},
    {L"open", L"_OPEN"},
    {L"right angle", L"_OPEN90"},
    {L"open 30", L"_OPEN30"},
    {L"closed", L"_CLOSED"},
    {L"dot small blank", L"_SMALL"},
    {L"none", L"_NONE"},
    {L"oblique", L"_OBLIQUE"},
    {L"box filled", L"_BOXFILLED"},
    {L"box", L"_BOXBLANK"},
    {L"closed blank", L"_CLOSEDBLANK"},
    {L"datum triangle filled", L"_DATUMFILLED"},
    {L"datum triangle", L"_DATUMBLANK"},
    {L"integral", L"_INTEGRAL"},
    {L"architectural tick", L"_ARCHTICK"},
};

bool isArrowheadIndex(int index) { return index >= 0 && index < kStandardArrowheadCount; }

// The sorted names of a style store's records; what was gathered on an exception.
template <typename Store, typename Record>
std::vector<CString> sortedStyleNames(const CString& featureTable) {
  std::vector<CString> names;
  try {
    Store store;
    if (!BindStore(store, featureTable)) return names;
    // LoadStandard closes the store, but the shared pointer keeps the records alive for the loop
    // below.
    const auto standard = LoadStandard<Record>(store);
    for (const auto& entry : *standard) names.push_back(entry.first);
    SortStringVector(names, true);
  } catch (...) {
  }
  return names;
}

}  // namespace

// "2.7" becomes "2.8", "4.999" becomes "5.0", and "7", having no point, counts as "0.0" and
// becomes "0.1". Parsing of the minor part stops at the first character that is not a digit, so
// "1.2.3" becomes "1.3".
CString NcadGfxGetNextTableVersion(CString version) {
  NcadGfxSetLastError(CString());
  try {
    version.Trim();
    int point = version.Find(L'.');
    // With point at -1, Left(0) gives an empty major part and Mid(0) gives the whole "0.0"; wcstol
    // reads 0 from both.
    if (point < 0) {
      version = L"0.0";
      point = -1;
    }
    const int major = static_cast<int>(std::wcstol(version.Left(point < 0 ? 0 : point).GetString(), nullptr, 10));
    const int minor = static_cast<int>(std::wcstol(version.Mid(point + 1).GetString(), nullptr, 10));
    CString next;
    if (minor == 999)
      next.Format(L"%d.%d", major + 1, 0);
    else
      next.Format(L"%d.%d", major, minor + 1);
    return next;
  } catch (...) {
    NcadGfxSetLastError(L"Exception caught in NcadGfxGetNextTableVersion.");
    return L"0.0";
  }
}

// Walks the store directly instead of through StandardLayers, so the records are read afresh on
// each call. The caller's record doubles as the row buffer and is overwritten by each row until
// one matches.
bool FindLayerDefinition(const CString& featureTable, const CString& layerName, LayerRecord& record) {
  try {
    LayerTableDb store;
    if (!BindStore(store, featureTable)) return false;
    std::unique_ptr<layerTableDbIterator> records = layerTableDbIterator::Create(store);
    for (records->Start(); !records->IsDone(); records->Next()) {
      records->GetRecord(record);
      if (record.Layer.CompareNoCase(layerName) != 0) continue;
      // Translation waits until the name has matched, so rows passed over cost no mapping
      // look-ups.
      TranslateLayerRecord(record);
      return true;
    }
  } catch (...) {
  }
  return false;
}

// Nothing is caught here, so an exception from the store or the mapping reaches the caller, unlike
// in FindLayerDefinition.
CString LayerInfoText(const CString& layerName, const CString& featureTable) {
  LayerTableDb store;
  LayerRecord record;
  if (!BindStore(store, featureTable) || !store.Find(layerName, record)) return CString();
  TranslateLayerRecord(record);
  CString text;
  text.Format(L"Layer : %s\r\nColor index %d, lineweight code %d,\r\nlinetype %s", layerName.GetString(), record.Color,
              record.Lineweight, record.Linetype.GetString());
  return text;
}

// An exception part-way keeps the names gathered so far, so a short list does not prove that the
// standard is short.
std::vector<CString> ListLayerNamesOfTable(const CString& featureTable) {
  std::vector<CString> names;
  try {
    LayerTableDb store;
    if (!BindStore(store, featureTable)) return names;
    std::unique_ptr<layerTableDbIterator> records = layerTableDbIterator::Create(store);
    for (records->Start(); !records->IsDone(); records->Next()) {
      LayerRecord record;
      records->GetRecord(record);
      names.push_back(record.Layer);
    }
  } catch (...) {
  }
  return names;
}

// Names are not made unique: two line styles mapped to the same linetype appear as two equal
// entries.
std::vector<CString> ListLinetypeNamesOfTable(const CString& featureTable) {
  std::vector<CString> names;
  try {
    LinetypeTableDb store;
    if (!BindStore(store, featureTable)) return names;
    ForEachStandardLinetype(
        store, [&](const CString& linetype, const CString&, const CString&) { names.push_back(linetype); });
  } catch (...) {
  }
  return names;
}

// The three style lists differ only in the store and record types given to sortedStyleNames; the
// two types must belong together, as LoadAll fills a map of that record.
std::vector<CString> ListTextStyleNamesOfTable(const CString& featureTable) {
  return sortedStyleNames<TextStyleTableDbImpl, AcadTextStyleInfo>(featureTable);
}
std::vector<CString> ListDimStyleNamesOfTable(const CString& featureTable) {
  return sortedStyleNames<CDimStyleTableDbImpl, DimStyleRecord>(featureTable);
}
std::vector<CString> ListMLeaderStyleNamesOfTable(const CString& featureTable) {
  return sortedStyleNames<CMLeaderStyleTableDbImpl, MLeaderStyleRecord>(featureTable);
}

CString GetArrowheadDisplayName(int index) { return isArrowheadIndex(index) ? kArrowheads[index].displayName : L""; }
CString GetArrowheadBlockName(int index) { return isArrowheadIndex(index) ? kArrowheads[index].blockName : L""; }

// Builds a temporary feature around the symbology. The description is asked for last, after the
// element class, name and key-ins have been updated from the record.
CString DescribeSymbology(const SymbologyRecord& record) {
  Feature feature;
  feature.Commands = &GlobalCommands;
  feature.SetSymbology(record);
  feature.UpdateElementClass(true);
  feature.SetNameFromSymbology(true);
  feature.UpdateKeyins(10, false);
  return feature.GetDescription(true);
}

// The name is copied into the result while the block record is still held by the local opener.
CString GetBlockRecordName(AcDbObjectId id) {
  if (id.isNull()) return CString();
  acadgfx::Opened<AcDbBlockTableRecord> block;
  if (block.open(id, AcDb::kForRead) != Acad::eOk) return CString();
  return CString(block->name().c_str());
}

bool WriteIniValue(const CString& iniPath, const CString& first, const CString& second, std::map<int, CString> values) {
  try {
    std::error_code error;
    const std::filesystem::path folder = nw::pathFromWide(iniPath.GetString()).parent_path();
    // An empty map is refused before anything is written, so this function cannot be used to clear
    // a section. A bare file name has no folder part and also gives false.
    if (!std::filesystem::is_directory(folder, error) || values.empty()) return false;
    // The section goes in one write: a file that cannot take it keeps the entries it had.
    std::wstring entries;
    // The section API expects entries that each end in a null, with one more null after the last.
    // {1: A, 2: B} becomes "1=A", null, "2=B", null, null.
    for (const auto& [key, value] : values) entries += std::to_wstring(key) + L"=" + value.GetString() + L'\0';
    entries += L'\0';
    return WritePrivateProfileSectionW(first + L"_" + second, entries.c_str(), iniPath) != FALSE;
  } catch (...) {
    return false;
  }
}

// Unnamed columns are skipped. A matching column without a value also gives the empty text, so the
// result does not tell a null value from a missing column.
CString RowColumnValue(const SQLDA& row, const CString& column) {
  for (int i = 0; i < row.count; ++i)
    if (row.namesW && row.namesW[i] && column.CompareNoCase(row.namesW[i]) == 0)
      return row.valuesW && row.valuesW[i] ? CString(row.valuesW[i]) : CString();
  return CString();
}

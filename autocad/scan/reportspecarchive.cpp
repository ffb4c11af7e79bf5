/*
 * Stores the report specification as a plain sequence of values and restores it from there. The
 * values carry no names, so the reader must take them in the writer's order and with the same
 * types; a field added on one side alone would shift everything after it. Only the closing version
 * item is tagged text, which lets the reader recognize it.
 */
#include "autocad/scan/reportspecarchive.h"

#include "autocad/common/taggedtext.h"

namespace {

// The tagged form without line breaks: "<tag>value</tag>".
CString Inline(const wchar_t* tag, const CString& value) {
  return CString(L"<") + tag + L">" + value + L"</" + tag + L">";
}

}  // namespace

void WriteReportSpecArchive(CArchive& archive, const CReportSpec& spec) {
  archive << spec.reportName << spec.summaryFile << spec.database;
  archive << spec.watermarkStatus << spec.brandingStatus << spec.conformStatistics << spec.useForStandard
          << spec.scanXrefs;
  archive << static_cast<int>(spec.featureTables.size());
  for (const CString& table : spec.featureTables) archive << table;
  // The extra one counts the version item, so two files give a count of 3.
  archive << static_cast<int>(spec.files.size() + 1);
  for (const auto& [file, unused] : spec.files) archive << file;
  archive << Inline(L"version", L"7.7") + Inline(L"ScanType", spec.GetScanTypesText());
}

void ReadReportSpecArchive(CArchive& archive, CReportSpec& spec) {
  archive >> spec.reportName >> spec.summaryFile >> spec.database;
  archive >> spec.watermarkStatus >> spec.brandingStatus >> spec.conformStatistics >> spec.useForStandard >>
      spec.scanXrefs;
  int tableCount = 0;
  archive >> tableCount;
  spec.featureTables.clear();
  for (int i = 0; i < tableCount; ++i) {
    CString table;
    archive >> table;
    spec.featureTables.push_back(table);
  }
  int itemCount = 0;
  archive >> itemCount;
  spec.files.clear();
  // The writer puts the version item last; only there is it told from a file key.
  CString last;
  for (int i = 0; i < itemCount; ++i) archive >> last;
  // Each read above replaced the one before, so only the final text is left to test here; a count
  // of zero leaves it empty.
  if (itemCount > 0 && last.Find(L"<version") == 0) {
    CString codes = CString(GetTaggedValue(last.str(), L"ScanType"));
    spec.SetScanTypesFromText(codes.Trim());
  } else {
    spec.SetScanTypesFromText(L"0,1,3,6");
  }
}

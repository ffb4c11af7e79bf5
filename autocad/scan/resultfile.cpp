#include "autocad/scan/resultfile.h"

#include <exception>

#include "autocad/scan/layoutarchive.h"
#include "autocad/scan/reportspecarchive.h"
#include "platform/mfc/atomiccfile.h"
#include "platform/win/codepage.h"

namespace {

constexpr const wchar_t* kStatisticsMark = L"<AcadStatCounters>";

// Appended in place: the handle lists make the sections megabytes long for a drawing of many
// elements, and a chain of sums would copy the text once per section.
CString StatisticsText(const FileReportResult& result) {
  CString text = result.WriteAcadStatCounters();
  text += result.WriteNcadStatCounters();
  text += result.WriteFeatureSummary();
  text += result.WriteCustomCommands();
  text += result.WriteFileNameCheck();
  text += result.WriteLayerNameChecks();
  text += result.WriteExtraSettings();
  text += result.WriteXvtChecks();
  text += result.WriteBatchCertifyInfo();
  text += result.WriteEducationalFlag();
  text += result.WriteLastSaveUser();
  text += result.WriteOpenPolylines();
  text += result.WriteBlockInfo();
  text += result.WriteSysVarChecks();
  text += result.WriteUnsupportedEntities();
  return text;
}

// Each reader finds its own section by its tag; the extra-settings section is written only.
void ReadStatistics(const CString& text, FileReportResult& result) {
  result.ReadAcadStatCounters(text);
  result.ReadNcadStatCounters(text);
  result.ReadFeatureSummary(text);
  result.ReadCustomCommands(text);
  result.ReadFileNameCheck(text);
  result.ReadLayerNameChecks(text);
  result.ReadXvtChecks(text);
  result.ReadBatchCertifyInfo(text);
  result.ReadEducationalFlag(text);
  result.lastSavedUser = result.ReadLastSaveUser(text);
  result.ReadOpenPolylines(text);
  result.ReadBlockInfo(text);
  result.ReadSysVarChecks(text);
  result.ReadUnsupportedEntities(text);
}

CString ErrorTextOf(const std::exception& error) {
  if (const auto* framework = dynamic_cast<const CException*>(&error)) return framework->ErrorText();
  return CString(nw::fromAnsi(error.what()).c_str());
}

}  // namespace

CArchive& WriteBrandInfoRecord(CArchive& archive, const BrandInfo& brand) {
  archive << brand.dataSourceName << brand.drawingScale << static_cast<int>(brand.featureTables.size());
  for (const CString& table : brand.featureTables) archive << table;
  archive << static_cast<int>(brand.allowedScales.size());
  for (double scale : brand.allowedScales) archive << scale;
  return archive;
}

CArchive& ReadBrandInfoRecord(CArchive& archive, BrandInfo& brand) {
  int count = 0;
  archive >> brand.dataSourceName >> brand.drawingScale >> count;
  for (int i = 0; i < count; ++i) {
    CString table;
    archive >> table;
    brand.featureTables.push_back(table);
  }
  archive >> count;
  for (int i = 0; i < count; ++i) {
    double scale = 0;
    archive >> scale;
    brand.allowedScales.push_back(scale);
  }
  return archive;
}

CArchive& WriteFileReportResult(CArchive& archive, const FileReportResult& result) {
  archive << result.filePath << result.dataSource << result.status << result.branded << false;
  WriteBrandInfoRecord(archive, result.brandInfo);
  archive << static_cast<int>(result.featureTablesUsed.size() + 1);
  for (const CString& table : result.featureTablesUsed) archive << table;
  archive << StatisticsText(result);
  archive << static_cast<int>(result.layouts.size());
  for (const LayoutResult& layout : result.layouts) WriteLayoutResult(archive, layout);
  return archive;
}

CArchive& ReadFileReportResult(CArchive& archive, FileReportResult& result) {
  archive >> result.filePath >> result.dataSource >> result.status >> result.branded >> result.reserved;
  ReadBrandInfoRecord(archive, result.brandInfo);
  int count = 0;
  archive >> count;
  for (int i = 0; i < count; ++i) {
    CString text;
    archive >> text;
    if (text.Find(kStatisticsMark) >= 0) {
      ReadStatistics(text, result);
    } else {
      result.featureTablesUsed.push_back(text);
    }
  }
  archive >> count;
  for (int i = 0; i < count; ++i) {
    LayoutResult layout;
    ReadLayoutResult(archive, layout);
    result.layouts.push_back(std::move(layout));
  }
  return archive;
}

CString ResultFilePath(const CString& outputPath) {
  const int stem = outputPath.GetLength() - 4;
  if (stem >= 0 && outputPath.Mid(stem).CompareNoCase(L".csv") == 0) return outputPath.Left(stem) + L".ccr";
  return outputPath + L".ccr";
}

bool WriteReportResultFile(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                           CString& error) {
  // Written as a whole and put in place of the target when complete, so a failed or killed write
  // leaves no partial file. Each drawing's part starts on its way to the disk while the next is
  // written, so the flush before it is put in place waits for little more than the last.
  constexpr int kArchiveBuffer = 64 * 1024;
  try {
    nw::AtomicCFile file(path);
    CArchive archive(&file, CArchive::store, kArchiveBuffer);
    WriteReportSpecArchive(archive, spec);
    archive << static_cast<int>(results.size());
    for (const FileReportResult& result : results) {
      WriteFileReportResult(archive, result);
      archive.Flush();
    }
    archive.Close();
    file.Commit();
  } catch (const std::exception& failure) {
    error = L"Cannot write the report results " + path + L": " + ErrorTextOf(failure);
    return false;
  }
  return true;
}

bool ReadReportResultFile(const CString& path, CReportSpec& spec, std::vector<FileReportResult>& results,
                          CString& error) {
  try {
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    CArchive archive(&file, CArchive::load);
    ReadReportSpecArchive(archive, spec);
    int count = 0;
    archive >> count;
    for (int i = 0; i < count; ++i) {
      FileReportResult result;
      ReadFileReportResult(archive, result);
      results.push_back(std::move(result));
    }
  } catch (const std::exception& failure) {
    error = L"Cannot read the report results " + path + L": " + ErrorTextOf(failure);
    return false;
  }
  return true;
}

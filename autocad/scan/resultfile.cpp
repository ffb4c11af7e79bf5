/*
 * Stores the results of a report run in one binary archive and loads them again. The writer class
 * puts down the specification header and a provisional record count, appends a record per drawing,
 * and at Commit overwrites the count before the file takes its place. Values that become known
 * late are patched at file positions remembered while writing, which works only because every
 * append is flushed. Exceptions from any step of the writer end in one stored error that Commit
 * hands out. Record readers and writers must stay in step, since the fields are told apart by
 * order alone.
 */
#include "autocad/scan/resultfile.h"

#include <exception>
#include <string>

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

// The framework's exceptions carry their own wide text, so they are tried first; the rest offer
// only the narrow what().
CString ErrorTextOf(const std::exception& error) {
  if (const auto* framework = dynamic_cast<const CException*>(&error)) return framework->ErrorText();
  return CString(nw::fromAnsi(error.what()).c_str());
}

// The bytes the archive gives for a value, made in memory to replace bytes written before.
class ValueBytes : public CFile {
 public:
  // Bytes are only ever appended, so the size serves as both position and length.
  void Write(const void* buffer, UINT count) override { bytes.append(static_cast<const char*>(buffer), count); }
  ULONGLONG GetPosition() const override { return bytes.size(); }
  ULONGLONG GetLength() const override { return bytes.size(); }
  void Flush() override {}
  void Close() override {}
  void Abort() override {}

  std::string bytes;
};

// The archive's buffer, kept for the whole file: a record of a drawing of many elements is
// megabytes long, and each fill of the buffer costs a write and a start of its flush.
constexpr int kArchiveBuffer = 1024 * 1024;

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
  // The one count variable serves both lists in turn: it holds the number of tables here and is
  // read again for the scales.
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

CArchive& WriteFileReportResult(CArchive& archive, const FileReportResult& result,
                                std::vector<ULONGLONG>* timePositions) {
  // The closing false fills the place that the reader takes into result.reserved; without it every
  // later field would be read from the wrong position.
  archive << result.filePath << result.dataSource << result.status << result.branded << false;
  WriteBrandInfoRecord(archive, result.brandInfo);
  // The statistics text travels as one more string of this list, so three tables give a count of
  // 4.
  archive << static_cast<int>(result.featureTablesUsed.size() + 1);
  for (const CString& table : result.featureTablesUsed) archive << table;
  archive << StatisticsText(result);
  archive << static_cast<int>(result.layouts.size());
  for (const LayoutResult& layout : result.layouts) WriteLayoutResult(archive, layout, timePositions);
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
    // The mark may stand anywhere in the string, and any string without it is taken as a table
    // name.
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
  // For "plan.csv" the stem is 4 and the result "plan.ccr"; "plan.txt" becomes "plan.txt.ccr". A
  // path shorter than four characters gives a negative stem, and the test keeps it away from Mid.
  const int stem = outputPath.GetLength() - 4;
  if (stem >= 0 && outputPath.Mid(stem).CompareNoCase(L".csv") == 0) return outputPath.Left(stem) + L".ccr";
  return outputPath + L".ccr";
}

// Failures do not leave the constructor: they are stored, later calls to Add do nothing, and
// Commit reports them.
ReportResultFileWriter::ReportResultFileWriter(const CString& path, const CReportSpec& spec) : path_(path) {
  try {
    file_ = std::make_unique<nw::AtomicCFile>(path);
    archive_ = std::make_unique<CArchive>(file_.get(), CArchive::store, kArchiveBuffer);
  } catch (const std::exception& failure) {
    Fail(failure);
    return;
  }
  Append([&](CArchive& archive) {
    WriteReportSpecArchive(archive, spec);
    // The count is known at the end.
    archive.Flush();
    // Without the flush just before, the header would still sit in the archive's buffer and the
    // position would fall short of where the count goes. The zero written next holds the place
    // until Commit.
    countPosition_ = archive.GetFile()->GetPosition();
    archive << count_;
  });
}

// Defined here, where AtomicCFile is a complete type, as the unique_ptr needs to delete it.
// Members go in reverse order, so the archive ends before the file it points to.
ReportResultFileWriter::~ReportResultFileWriter() = default;

template <class Fill>
void ReportResultFileWriter::Append(const Fill& fill) {
  // A null file marks a writer that has failed or is already committed.
  if (!file_) return;
  try {
    fill(*archive_);
    archive_->Flush();
  } catch (const std::exception& failure) {
    Fail(failure);
  }
}

// The value must have the type first written at that position, since the new bytes have to cover
// exactly the old ones: an int for the count, a 64-bit integer for a time.
template <class T>
void ReportResultFileWriter::Mend(ULONGLONG position, T value) {
  ValueBytes piece;
  CArchive archive(&piece, CArchive::store);
  archive << value;
  // Closing pushes the buffered value into piece; before that its bytes could still be empty.
  archive.Close();
  file_->WriteAt(position, piece.bytes.data(), static_cast<UINT>(piece.bytes.size()));
}

void ReportResultFileWriter::Fail(const std::exception& failure) {
  error_ = L"Cannot write the report results " + path_ + L": " + ErrorTextOf(failure);
  // Aborting first keeps the archive's destructor from flushing what is left into the failed file.
  // The archive then goes before the file it writes to.
  if (archive_) archive_->Abort();
  archive_.reset();
  file_.reset();
}

void ReportResultFileWriter::Add(const FileReportResult& result) {
  // Each record starts on its way to the disk as it is written (AtomicFile), so the flush at
  // the end waits for little more than the last.
  Append([&](CArchive& archive) { WriteFileReportResult(archive, result, &timePositions_); });
  // Append swallows the exception, and a failure shows only in the file being gone, so a record
  // that failed is not counted.
  if (file_) ++count_;
}

void ReportResultFileWriter::StampLayoutTimes(std::int64_t time) {
  if (!file_) return;
  try {
    // The positions are kept, so a second call replaces the times of the first.
    for (const ULONGLONG position : timePositions_) Mend(position, static_cast<long long>(time));
  } catch (const std::exception& failure) {
    Fail(failure);
  }
}

bool ReportResultFileWriter::Commit(CString& error) {
  if (file_) {
    try {
      // The count must be patched while the file is still open, then the archive closed, and only
      // then the file committed; any failure on the way skips the commit.
      Mend(countPosition_, count_);
      archive_->Close();
      file_->Commit();
    } catch (const std::exception& failure) {
      Fail(failure);
    }
    archive_.reset();
    file_.reset();
  }
  // This also catches errors stored by earlier steps, even the constructor's. After a success both
  // pointers are null, so a second call writes nothing and returns true.
  if (!error_.IsEmpty()) {
    error = error_;
    return false;
  }
  return true;
}

bool WriteReportResultFile(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                           CString& error) {
  ReportResultFileWriter writer(path, spec);
  for (const FileReportResult& result : results) writer.Add(result);
  return writer.Commit(error);
}

bool ReadReportResultFile(const CString& path, CReportSpec& spec, std::vector<FileReportResult>& results,
                          CString& error) {
  try {
    // Others may read the file meanwhile but not write to it.
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    CArchive archive(&file, CArchive::load);
    ReadReportSpecArchive(archive, spec);
    int count = 0;
    archive >> count;
    for (int i = 0; i < count; ++i) {
      // A new object for each record, because the record reader appends to its lists and would
      // otherwise carry over those of the previous drawing.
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

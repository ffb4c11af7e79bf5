// The report result file (".ccr"): everything a report run found, in the class library's
// archive form, so that a viewer can reload it without scanning again.
//
// Layout: the report specification header (reportspecarchive.h), an Int32 count of drawing records,
// then one record per drawing. A drawing record: path, standard, status (Int32), the branded
// flag and a reserved byte, the brand record, the count of feature tables plus one, the
// feature-table names and then the statistics text (the fourteen result sections followed by
// the unsupported-entity counters), the layout count and the layout records (layoutarchive.h).
// A brand record: data source, scale (Double), the table count and names, the allowed-scale
// count and scales.
//
// Errors: a short file, a bad count or a string beyond the end throw CArchiveException; a bad
// count text inside a layout throws std::invalid_argument or std::out_of_range; file errors
// throw CFileException. The file functions catch them all and report the text.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxarch.h"

namespace nw {
class AtomicCFile;
}

CArchive& WriteBrandInfoRecord(CArchive& archive, const BrandInfo& brand);
// Appends to the brand's lists.
CArchive& ReadBrandInfoRecord(CArchive& archive, BrandInfo& brand);
// With `timePositions`, the file positions of the layouts' times are appended (WriteLayoutResult).
CArchive& WriteFileReportResult(CArchive& archive, const FileReportResult& result,
                                std::vector<ULONGLONG>* timePositions = nullptr);
// REQUIRES: a freshly constructed `result`. Among the feature-table strings, one holding
// "<AcadStatCounters>" is the statistics text and fills the result's sections.
CArchive& ReadFileReportResult(CArchive& archive, FileReportResult& result);

// The result file of a report output: a trailing ".csv" (any case) becomes ".ccr", any other
// path gets ".ccr" appended, so the result file never replaces the output itself.
CString ResultFilePath(const CString& outputPath);

// Writes a result file record by record, as a run finds its results, so that the disk takes the
// file while the run goes on. Nothing changes at the path until Commit puts the complete file in
// place of the old one in one step: a failure or a kill at any point leaves the old file (or
// none) and nothing beside it. The bytes are those of WriteReportResultFile over the same
// results. After the first failure nothing more is written, and Commit reports it.
class ReportResultFileWriter {
 public:
  // Starts the new file of `path` with the specification header.
  ReportResultFileWriter(const CString& path, const CReportSpec& spec);
  ~ReportResultFileWriter();
  ReportResultFileWriter(const ReportResultFileWriter&) = delete;
  ReportResultFileWriter& operator=(const ReportResultFileWriter&) = delete;

  // Appends the drawing's record.
  void Add(const FileReportResult& result);
  // Gives every layout of the records added so far the time `time` (seconds since 1970).
  void StampLayoutTimes(std::int64_t time);
  // Writes the count of records and puts the file in place. False with `error` set (the path and
  // the cause) when the file or any record could not be written; the path is then untouched.
  bool Commit(CString& error);

 private:
  // Writes what `fill` puts in the archive, all of it given to the file.
  template <class Fill>
  void Append(const Fill& fill);
  // Writes `value` as the archive does in place of the bytes at `position`.
  template <class T>
  void Mend(ULONGLONG position, T value);
  void Fail(const std::exception& failure);

  CString path_;
  std::unique_ptr<nw::AtomicCFile> file_;  // null once failed or committed
  std::unique_ptr<CArchive> archive_;      // over file_, while it is open
  CString error_;
  int count_ = 0;
  ULONGLONG countPosition_ = 0;
  std::vector<ULONGLONG> timePositions_;  // of every layout's time
};

// Writes the whole file (header, count, records). False with `error` set when it failed; a
// failed write leaves no partial file at the path.
bool WriteReportResultFile(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                           CString& error);
// Reads a whole file. False with `error` set (the file's path and what went wrong) when it
// cannot be read; `spec` and `results` then hold what was read before the failure.
bool ReadReportResultFile(const CString& path, CReportSpec& spec, std::vector<FileReportResult>& results,
                          CString& error);

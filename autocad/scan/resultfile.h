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

#include <vector>

#include "autocad/scan/reportspec.h"
#include "autocad/scan/resultrecords.h"
#include "platform/mfc/afxarch.h"

CArchive& WriteBrandInfoRecord(CArchive& archive, const BrandInfo& brand);
// Appends to the brand's lists.
CArchive& ReadBrandInfoRecord(CArchive& archive, BrandInfo& brand);
CArchive& WriteFileReportResult(CArchive& archive, const FileReportResult& result);
// REQUIRES: a freshly constructed `result`. Among the feature-table strings, one holding
// "<AcadStatCounters>" is the statistics text and fills the result's sections.
CArchive& ReadFileReportResult(CArchive& archive, FileReportResult& result);

// The result file of a report output: a trailing ".csv" (any case) becomes ".ccr", any other
// path gets ".ccr" appended, so the result file never replaces the output itself.
CString ResultFilePath(const CString& outputPath);

// Writes the whole file (header, count, records). False with `error` set when it failed; a
// failed write leaves no partial file at the path.
bool WriteReportResultFile(const CString& path, const CReportSpec& spec, const std::vector<FileReportResult>& results,
                           CString& error);
// Reads a whole file. False with `error` set (the file's path and what went wrong) when it
// cannot be read; `spec` and `results` then hold what was read before the failure.
bool ReadReportResultFile(const CString& path, CReportSpec& spec, std::vector<FileReportResult>& results,
                          CString& error);

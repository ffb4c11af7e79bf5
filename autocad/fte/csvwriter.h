// The flat CSV of a feature table that the dictionary report printer turns into an HTML page:
// one row of 17 text fields per feature (CCSVDataRow), written by CCSVWriter as a header line
// ("; " then the 14 column names) and one line of 14 cells per row, every cell followed by a
// comma. The file is UTF-8 text with CR LF line ends.
//
// Every value from the table is written as it stands (the printer shows every text of its
// dictionaries as text); a cell holding the separator or a quote is written in the printer's
// quotes, a quote doubled, so no value shifts the columns. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/mfc/afxstr.h"

class Feature;

struct CCSVDataRow {
  enum Field {
    kName, kLevel, kColour, kColourRange, kRgb, kWeight, kWeightRange, kLineStyle, kLineStyleRange, kTextSize,
    kTextFont, kLineSpacing, kCellName, kTextStyle, kDimStyle, kKeyin, kFeatureType, kFieldCount
  };
  std::array<CString, kFieldCount> fields;

  CString& operator[](Field field) { return fields[field]; }
  const CString& operator[](Field field) const { return fields[field]; }
};

// The row of a feature: each field filled only when the feature checks that property.
CCSVDataRow MakeFeatureCsvRow(const Feature& feature);

class CCSVWriter {
 public:
  virtual ~CCSVWriter() = default;

  // Appends the row; false for none.
  bool AddRow(std::unique_ptr<CCSVDataRow> row);
  void DeleteAllRows() { rows_.clear(); }
  // Writes the header and every row, the file whole; false, after the framework's file-error
  // report, when the file cannot be written (it then holds what it held). REQUIRES: a path.
  bool WriteToFile(const CString& path);
  // The header line, then one line per row (no line ends).
  void BuildLines(std::vector<CString>& lines) const;
  static CString FormatHeader();
  static CString FormatRow(CCSVDataRow& row);
  const CString& GetPath() const { return path_; }

 private:
  std::vector<std::unique_ptr<CCSVDataRow>> rows_;
  CString path_;
};

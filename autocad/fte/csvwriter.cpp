#include "autocad/fte/csvwriter.h"

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/cad/acedads.h"
#include "platform/mfc/afxexcept.h"
#include "platform/win/codepage.h"
#include "platform/win/filewrite.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/ftm/feature.h"

namespace {

constexpr const wchar_t* kHeaders[] = {L"Name",       L"Level",        L"Colour",    L"RGB",        L"Weight",
                                       L"Line Style", L"Text Scale",   L"Text Font", L"Line Spacing", L"Cell Name",
                                       L"Text Style", L"Dim Style",    L"Key-in",    L"Feature Type"};

using Row = CCSVDataRow;

// A value in quotes, a quote in it doubled (the printer's reader takes quoted cells whole and
// shows every text as text).
CString Quoted(const CString& value) {
  CString doubled = value;
  doubled.Replace(L"\"", L"\"\"");
  return L"\"" + doubled + L"\"";
}

// A value, in quotes when it holds the separator or a quote.
CString Cell(const CString& value) {
  return value.Find(L',') >= 0 || value.Find(L'"') >= 0 ? Quoted(value) : value;
}

// Trims the field in place; true when something is left.
bool TrimmedNonBlank(CString& field) {
  field.Trim();
  return !field.IsEmpty();
}

CString Formatted(const wchar_t* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

}  // namespace

CCSVDataRow MakeFeatureCsvRow(const Feature& feature) {
  const FeatureSymbology& symbology = feature.Symbology;
  const SymbologyRecord& record = symbology.rec;
  const auto checks = [&symbology](int slot) { return symbology.Check(slot) == 1; };
  Row row;
  row[Row::kName] = feature.Name;
  if (checks(bCheckLevel)) row[Row::kLevel] = TextOf(record.cLevelNameA);
  if (checks(bCheckColour)) {
    if (record.iColour == 256) {
      row[Row::kColour] = L"ByLayer";
    } else if (record.iColour == 0) {
      row[Row::kColour] = L"ByBlock";
    } else {
      row[Row::kColour].Format(L"%d", record.iColour);
      const Adesk::UInt32 rgb = acedGetRGB(record.iColour);
      row[Row::kRgb].Format(L"%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    }
  }
  if (checks(bRangeColour)) row[Row::kColourRange] = TextOf(symbology.cColourRangeA);
  if (checks(bCheckWeight)) {
    switch (record.iWeight) {
      case -1: row[Row::kWeight] = L"ByLayer"; break;
      case -2: row[Row::kWeight] = L"ByBlock"; break;
      case -3: row[Row::kWeight] = L"Default"; break;
      default: row[Row::kWeight] = Formatted(L"%04.2f", record.iWeight / 100.0);
    }
  }
  if (checks(bRangeWeight)) row[Row::kWeightRange] = TextOf(symbology.cWeightRangeA);
  if (checks(bCheckStyle)) row[Row::kLineStyle] = TextOf(record.cLineStyleNameA);
  if (checks(bRangeStyle)) row[Row::kLineStyleRange] = TextOf(symbology.cStyleRangeA);
  const auto& text = record.elm.text;
  if (checks(bCheckTextHeight)) row[Row::kTextSize] = Formatted(L"%.3f", text.dFontSizeY);
  if (checks(bCheckTextStyle)) {
    row[Row::kTextFont] = TextOf(text.cTextStyleNameA);
    row[Row::kTextStyle] = row[Row::kTextFont];
  }
  if (checks(bCheckLineSpacing) && text.dLineSpacing > 0) {
    const bool factorOfHeight = text.iLSOption == 0 && symbology.Check(bCheckTextHeight) != 0;
    row[Row::kLineSpacing] = Formatted(L"%.3f", factorOfHeight ? text.dLineSpacing * text.dFontSizeY : text.dLineSpacing);
  }
  if (checks(bCheckCellName)) row[Row::kCellName] = TextOf(record.elm.cell.cCellNameA);
  if (checks(bCheckDimStyle)) {
    const CString style = TextOf(record.elm.dim.cDimStyleNameA);
    row[Row::kDimStyle] = style.IsEmpty() ? CString(L"Standard") : style;
  }
  row[Row::kKeyin] = feature.Keyins;
  row[Row::kFeatureType].Format(L"%d", record.elm.iType);
  return row;
}

bool CCSVWriter::AddRow(std::unique_ptr<CCSVDataRow> row) {
  if (row == nullptr) return false;
  rows_.push_back(std::move(row));
  return true;
}

CString CCSVWriter::FormatHeader() {
  CString line = L"; ";
  for (const wchar_t* header : kHeaders) line += CString(header) + L",";
  return line;
}

CString CCSVWriter::FormatRow(CCSVDataRow& row) {
  // A quote in the name stands as it is, doubled in the cell's quotes: the page shows 12" as
  // 12", not as 12'.
  const CString name = row[Row::kName].IsEmpty() ? CString(L" ") : row[Row::kName];
  CString colour = Cell(row[Row::kColour]);
  if (TrimmedNonBlank(row[Row::kColourRange])) colour = Cell(L"[" + row[Row::kColourRange] + L"]" + row[Row::kColour]);
  CString weight = Cell(row[Row::kWeight]);
  if (TrimmedNonBlank(row[Row::kWeightRange]))
    weight = Cell(row[Row::kWeight] + L" [" + row[Row::kWeightRange] + L"]");
  CString lineStyle = Cell(row[Row::kLineStyle]);
  if (TrimmedNonBlank(row[Row::kLineStyleRange]))
    lineStyle = Cell(row[Row::kLineStyle] + L" [" + row[Row::kLineStyleRange] + L"]");
  const CString rgb = TrimmedNonBlank(row[Row::kRgb]) ? Cell(row[Row::kRgb]) : CString();
  const CString scale =
      TrimmedNonBlank(row[Row::kTextSize]) ? Cell(row[Row::kTextSize] + L" x " + row[Row::kTextSize]) : CString();
  const CString cellName = row[Row::kCellName].IsEmpty() ? CString() : Quoted(row[Row::kCellName]);
  const CString cells[] = {Quoted(name),
                           Cell(row[Row::kLevel]),
                           colour,
                           rgb,
                           weight,
                           lineStyle,
                           scale,
                           Cell(row[Row::kTextFont]),
                           Cell(row[Row::kLineSpacing]),
                           cellName,
                           Cell(row[Row::kTextStyle]),
                           Cell(row[Row::kDimStyle]),
                           Quoted(row[Row::kKeyin]),
                           Cell(row[Row::kFeatureType])};
  CString line;
  for (const CString& cell : cells) line += cell + L",";
  return line;
}

void CCSVWriter::BuildLines(std::vector<CString>& lines) const {
  lines.push_back(FormatHeader());
  for (const auto& row : rows_)
    if (row != nullptr) lines.push_back(FormatRow(*row));
}

bool CCSVWriter::WriteToFile(const CString& path) {
  path_ = path;
  std::vector<CString> lines;
  BuildLines(lines);
  std::wstring text;
  for (const CString& line : lines) text += line.str() + L"\r\n";
  // Written whole: a disk that cannot take the file leaves the one written before.
  const nw::ResolvedPath target = nw::resolveForCreate(std::wstring_view(path.str()));
  const int cause = !target ? ENOENT : nw::writeFileAtomic(target.path, nw::toUtf8(text)).error;
  if (cause == 0) return true;
  CFileException::fromErrno(cause, path).ReportError();
  return false;
}

// DimStyleRecord: the standard of one dimension style — its name and 73 AutoCAD dimension
// variables, in one fixed column order shared by the standards table "Dimstyles_<table>", its
// cache, the interchange lists and ToStrings. DimStyleFields() describes the columns; a record
// holds one value per column (numbers for integers, flags, reals and colours; texts for texts,
// names and the decimal separator).
//
// Named fields convert as the drawing holds them: arrowhead blocks by block name ("." for none),
// linetypes by name ("ByLayer" for none), the text style by name (a style naming none uses the
// drawing's "Standard"; empty when the drawing has none either), colours as colour indexes,
// DIMJOGANG in degrees. FromDwg/ToDwg are defined with the drawing side.
// A new record holds zeros, empty texts and "." as the separator, so a record filled from a
// partial source is deterministic.
//
// IsEqual: NAME, blocks and text style without case (an empty text style is "Standard");
// DIMAPOST/DIMPOST exactly; linetypes without case and only when both are non-empty; integers,
// flags and the separator exactly; reals at significant digits (AreNumbersEqualAtPrecision): 2
// for most, 1 for DIMEXE/DIMEXO, DIMALTD for DIMALTF, DIMJOGANG at the 15 significant digits a
// stored real keeps.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

class AcDbDatabase;
class AcDbDimStyleTableRecord;
class InterchangeTable;

enum class DimFieldKind { Integer, Flag, Real, Angle, Color, Text, Block, Linetype, TextStyle, Separator };

struct DimField {
  const wchar_t* name;     // the column and variable name
  const wchar_t* dxfName;  // the drawing's name of the variable
  DimFieldKind kind;
  int digits;              // significant digits of a real's comparison; -1 exact; kAltDigits: DIMALTD
};

inline constexpr int kAltDigits = -2;

// Kinds held as texts other than the separator: texts and the names of blocks, linetypes and
// text styles.
bool IsDimNameOrText(DimFieldKind kind);

// The 73 dimension variable columns after NAME, in column order.
const std::vector<DimField>& DimStyleFields();
// The column's index in DimStyleFields(); -1 for an unknown name.
int DimFieldIndex(const wchar_t* name);

struct DimValue {
  double number = 0;
  CString text;
};

class DimStyleRecord {
 public:
  DimStyleRecord();

  void FromDwg(const AcDbDimStyleTableRecord& style);
  // Writes into a style open for write (or new); the database given, else the style's own;
  // nothing at all without one. Missing linetypes give the null id, a missing text style the
  // drawing's "Standard", a missing arrowhead block the default arrowhead.
  void ToDwg(AcDbDimStyleTableRecord& style, AcDbDatabase* database) const;

  bool IsEqual(const DimStyleRecord& other) const;
  bool Differs(const DimStyleRecord& other) const { return !IsEqual(other); }

  // 74 texts: texts as they are, integers "%d", reals "%f", flags "True"/"False", the
  // separator between double quotes.
  std::vector<CString> ToStrings() const;
  // Fills the record from one data row of the dimension-style section, as
  // LayerRecord::FromImportRow; only NAME is required.
  bool FromImportRow(const InterchangeTable& table, int row, CString* message);
  static std::vector<CString> ImportColumns();
  static std::vector<CString> ImportColumnTypes();

  CString GetTextStyle() const;
  const DimValue& value(const wchar_t* field) const;
  DimValue& value(const wchar_t* field);

  CString NAME;
  std::vector<DimValue> values;  // one per DimStyleFields() entry
};

// Child styles: a parent's name followed by $0, $2, $3, $4, $6 or $7 (the kind of dimension).
// (The parent's name of a child name is DimStyleBaseName, autocad/symbology/stylelookups.h.)
bool IsChildStyleName(const CString& name);
// "Standard$0" shows as "Standard: Linear".
CString DimStyleDisplayName(const CString& name);

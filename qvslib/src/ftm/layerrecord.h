// LayerRecord: the standard of one layer — what a feature table requires of a layer of that
// name. It travels between a drawing's layer table record (FromDwg/ToDwg, defined with the
// drawing side of the standards), the standards table "Layers_<table>" with its cache, and the
// interchange text (ToStrings and the column captions).
//
// Flags: bit 0 frozen, bit 1 off, bit 2 locked, bit 3 plottable. Color is an AutoCAD colour
// index and Lineweight AutoCAD's lineweight (-1 by layer, -2 by block, -3 default) when they
// meet a drawing. The override and custom-linetype fields are carried unchanged. A new record
// has empty texts and zeros. Records are plain values.
#pragma once

#include <vector>

#include "platform/mfc/afxstr.h"

class AcDbDatabase;
class AcDbLayerTableRecord;
class InterchangeTable;

struct LayerRecord {
  CString Layer;
  int LayerNumber = 0;
  CString Description;
  int Flags = 0;
  int Color = 0;
  int Lineweight = 0;
  CString Linetype;
  int Override_Color = 0;
  int Override_Lineweight = 0;
  CString Override_Linetype;
  double Custom_Linetype_Origin = 0;
  double Custom_Linetype_End = 0;
  double Custom_Linetype_Scale = 0;
  double Override_Custom_Linetype_Origin = 0;
  double Override_Custom_Linetype_End = 0;
  double Override_Custom_Linetype_Scale = 0;

  // All sixteen fields equal: texts exactly (case included), numbers exactly (NaN equals nothing).
  bool IsEqual(const LayerRecord& other) const;
  bool Differs(const LayerRecord& other) const { return !IsEqual(other); }

  // Reads name, colour index, lineweight, linetype name, description and the four flags of the
  // layer; the other fields stay. A layer whose name cannot be read changes nothing. A null
  // database means the working one.
  void FromDwg(const AcDbLayerTableRecord& layer, AcDbDatabase* database);
  // Writes name, colour, lineweight, description and flags into a layer open for write; the
  // linetype only when the database defines one of that name. False when the layer refuses.
  bool ToDwg(AcDbLayerTableRecord& layer, AcDbDatabase* database) const;

  // The export row, in the order of ImportColumns: texts as they are, integers "%d", reals
  // "%f"; the description with each double quote made two single quotes, then enclosed in
  // double quotes when it holds a comma.
  std::vector<CString> ToStrings() const;
  // Fills the record from one data row of the layer section (autocad/fte/interchangetable.h;
  // defined with the interchange, autocad/fte/styleimportrows.cpp);
  // every column is read, each failing one adds its message to `message` (may be null); a
  // lineweight of -3 becomes the current default lineweight. True when every column passed;
  // fields whose read failed keep their values.
  bool FromImportRow(const InterchangeTable& table, int row, CString* message);
  static std::vector<CString> ImportColumns();
  static std::vector<CString> ImportColumnTypes();
  CString GetLinetype() const { return Linetype; }
};

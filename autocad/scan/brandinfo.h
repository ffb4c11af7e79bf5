// BrandInfo: a drawing's brand (data source and feature tables, from its KnBrand object) with
// the drawing's saved scale and allowed scales; and branding, unbranding and the branded test.
//
// A drawing is branded when its named-objects dictionary holds "KnBranding", whatever the
// class of the object kept there. Branding replaces the entry (the earlier brand is erased
// with it) and stores the BrandInfo's scale and allowed scales as the drawing's saved ones,
// so a default BrandInfo resets the saved scale to 1.0 and empties the allowed list; callers that
// brand only with a standard use BrandWithTables, which keeps the drawing's scales. A null
// drawing means the working database. Writers lock the drawing's document (namedobjects.h).
// Main thread only.
#pragma once

#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

struct BrandInfo {
  BrandInfo() = default;
  // The drawing's brand: the name and tables of its KnBrand (left empty when the entry is
  // missing or holds another class), its saved scale (1.0 when the saved value is 0 or less)
  // and its saved allowed scales in stored order.
  explicit BrandInfo(AcDbDatabase* drawing);

  CString dataSourceName;
  std::vector<CString> featureTables;
  double drawingScale = 1.0;
  std::vector<double> allowedScales;

  friend bool operator==(const BrandInfo&, const BrandInfo&) = default;
};

// True when the drawing's dictionary holds "KnBranding"; false when the lookup fails.
bool IsDrawingBranded(AcDbDatabase* drawing = nullptr);

// Brands the drawing with `info`: a new KnBrand under "KnBranding", then the scale and allowed
// scales. Returns 1, or 0 when the brand could not be stored (the scale is then left alone).
int BrandDrawing(AcDbDatabase* drawing, const BrandInfo& info);

// Brands the drawing with the data source and tables given, keeping its saved scale and allowed
// scales as they are (a drawing with no scale object gets 1.0 and no allowed scales). Returns
// as BrandDrawing.
int BrandWithTables(AcDbDatabase* drawing, const CString& dataSourceName, const std::vector<CString>& featureTables);

// Removes the "KnBranding" entry with its brand; the drawing's scale object stays. Returns 1, or 0 when the
// dictionary could not be changed.
int RemoveDrawingBrand(AcDbDatabase* drawing = nullptr);

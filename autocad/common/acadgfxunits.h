// The host layer: drawing units and annotation scales. Texts for the unit system variables,
// the factor that turns a block's insertion units into the drawing's, finding and making
// current the drawing's annotation scales, and two small number helpers. Conventions as in
// acadgfxdocs.h.
//
// A scale factor x is paper units over drawing units (1:100 is 0.01, 2:1 is 2). Scales are
// compared in the form they are stored in: for x below 1 the drawing units 1/x rounded to two
// decimals, otherwise x rounded to three decimals; so 1:96 and 1:100 stay apart.
#pragma once

#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

// Each the fixed text of a system-variable value (ANGDIR, AUNITS, AUPREC, LUNITS, LUPREC,
// MEASUREMENT, UNITMODE), or an empty text for a value outside the variable's table.
CString AngleDirectionName(int value);
CString AngularUnitsName(int value);
CString AngularPrecisionText(int value);
CString LinearUnitsName(int value);
CString LinearPrecisionText(int value);
CString MeasurementName(int value);
CString UnitModeName(int value);
// The host's name of an insertion-unit value 0..20 ("unitless", "inch", …); empty otherwise.
CString InsertionUnitName(int value);

// x * 360 / 6.283185307179586.
double RadiansToDegrees(double radians);

// The factor that turns one of the block's insertion units into the database's (INSUNITS);
// 1.0 when either is unitless or out of range, or on failure. Null database: the working one.
double AcadGfxGetBlockRecordUnitScale(AcDbDatabase* database, const AcDbBlockTableRecord* block);
double AcadGfxGetBlockUnitScale(AcDbDatabase* database, CString blockName);
double AcadGfxGetBlockReferenceUnitScale(AcDbDatabase* database, const AcDbBlockReference* reference);

// Adds the annotation scale `scaleName` for x (x ≥ 1: paper units x to 3 decimals, drawing
// units 1; else paper units 1, drawing units 1/x to 2 decimals), made current (CANNOSCALE) when
// asked; false when x is not above 0 or the drawing refuses the scale (a name it has already).
bool AcadGfxAddAnnotationScale(CString scaleName, double x, bool makeCurrent, AcDbDatabase* database);
bool AcadGfxAddAnnotationScaleToWorkingDatabase(CString scaleName, double x, bool makeCurrent);
// The name of the first annotation scale equal to x (see above), made current (CANNOSCALE)
// when asked; empty when none is, or x is not above 0.
CString AcadGfxFindAnnotationScale(double x, bool makeCurrent, AcDbDatabase* database);
CString AcadGfxFindAnnotationScaleInWorkingDatabase(double x, bool makeCurrent);
struct AnnotationScaleEntry {
  CString name;
  double factor = 0.0;  // paper units per drawing unit
};
// The drawing's annotation scales in the order of its scale list; empty on failure.
std::vector<AnnotationScaleEntry> AcadGfxListAnnotationScales(AcDbDatabase* database);
// Under the working database's document lock, makes the scale of that name (without case)
// current; false when the drawing has none.
bool AcadGfxSetAnnotationScaleByName(CString scaleName);

// The dotted parts padded to two characters and joined ("8.3.7" and "08.30.07" give
// "083007"): a short second part gets a "0" after it, any other short part a "0" before it.
// Empty for a text without ".".
CString NormalizeVersionText(CString versionText);

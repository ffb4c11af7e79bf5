// Checking a drawing's layers, linetypes, text styles, dimension styles and multileader styles
// against the standards of an ordered list of feature tables, and the lineweight rules those
// checks share.
//
// Each verification clears the last-error text (standardsmessages.h), compares every drawing
// entry that has a counterpart in a standard and appends one worded line per difference to
// `report` (the very same line already in the report is not added again). It returns the number
// of faulty entries, counted once per feature table and entry, or -1 when it could not run, with the
// reason as the last error. A drawing table that does not open is such a failure, never
// "0 faults". A feature table whose store does not bind contributes nothing; entries present on
// one side only pass. Layer and linetype standards are translated into AutoCAD values through
// GlobalCommands before the comparison. Every entry is paired by name without regard to case,
// as the drawing's tables find names (a style's exact name first). Linetype
// descriptions compare after both sides lost what the ANSI code page cannot hold, as the
// drawing's comments do. Main thread only.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/mfc/afxcoll.h"
#include "qvslib/src/ftm/layerrecord.h"

class AcDbDatabase;
class AcDbLayerTable;

int NcadGfxVerifyLayersInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, CString& report);
int NcadGfxVerifyLinetypesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, CString& report);
int NcadGfxVerifyTxtStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, CString& report);
int NcadGfxVerifyDimensionStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables,
                                              CString& report);
int NcadGfxVerifyMleaderStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables,
                                            CString& report);

// Compares the layer of `record`'s name in a side drawing (its layer table open for read) with
// that standard record, wording each difference into `differences` (emptied first). The record
// is translated into AutoCAD values in place once the layer opened. False when the layer is not
// found or does not open (the record is then left as it was). A comparison that fails once the
// layer opened says so among the differences ("Layer %s could not be compared.").
bool NcadGfxCompareLayerFileDefinition(AcDbDatabase* database, AcDbLayerTable* layerTable, LayerRecord& record,
                                       CString& differences);

// Equal lineweights, where -3 (by default) on either side stands for LineweightDefault()
// (autocad/symbology/stylelookups.h: the valid lineweight nearest to LWDEFAULT, else 25).
bool LineweightsEqual(int first, int second);
// True when _NORMWRIGHT_LWDEFAULT is empty, holds no number, or holds the current default
// lineweight among its comma-separated values; otherwise false with "LWDEFAULT mismatch : found
// %d expected %s" in `message` (which may be null). A check that fails to run is false too, with
// "LWDEFAULT could not be checked.".
bool CheckLwDefault(CString* message);

// Bringing a drawing's layers, linetypes, text styles, dimension styles and multileader styles
// in line with the standards of an ordered list of feature tables, and remapping one drawing
// layer onto a standard layer.
//
// Each fix compares the entries its verification (verifysettings.h) compares and, where that
// would word a fault, writes the standard's definition into the drawing instead. Entries on one
// side only are left alone; the only entries created are a linetype that a fixed layer needs, the
// text style, linetypes and built-in arrowhead blocks that a fixed dimension or multileader style
// names (ensureindrawing.h), so no fixed style names what the drawing lacks. A fixed
// style keeps the drawing's spelling of its name. On success it returns true and stores in
// `fixedCount` (may be null) the number of entries changed, counted per feature table and entry.
// False, with the reason as the last error
// (standardsmessages.h), when it could not run or stopped early; entries that failed to be
// written are named in the last error too, and such a run returns false. Main thread only.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/mfc/afxcoll.h"

class AcDbDatabase;
class AcDbLayerTableRecord;

bool NcadGfxFixLayersInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount);
bool NcadGfxFixLinetypesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount);
bool NcadGfxFixTxtStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount);
bool NcadGfxFixDimStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables, int* fixedCount);
bool NcadGfxFixMleaderStylesInRespectToDb(AcDbDatabase* database, const CStringList& featureTables,
                                          int* fixedCount);

// Renames `layer` (open for write, of `database`) to the standard layer `standardName` of
// `featureTable` and gives it that layer's colour, lineweight, linetype, flags and description.
// True when the layer now bears the standard name. When the renaming fails (the name is taken)
// the layer is left as it was and the result is false; so it is when the standard has no such
// layer, or when the drawing's linetype table does not open (then also told through
// ReportStandardsMessage, standardsmessages.h). The caller closes the layer.
bool RemapDwgLayer(AcDbDatabase* database, AcDbLayerTableRecord* layer, const CString& standardName,
                   const CString& featureTable);

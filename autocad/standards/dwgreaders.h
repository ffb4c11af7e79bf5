// Readers that turn a drawing's layers, linetypes, text styles, dimension styles and multileader
// styles into name-keyed maps of standard records. Each clears the last-error text (standardsmessages.h), reads every record
// of the table in table order (erased ones skipped; xref-dependent "x|y" and anonymous names
// included), stores it under its exact name (a second read replaces the records) and, when an
// id map is given, the record's id and name. 1 when the table was read; 0 with the kind's
// message as the last error when the drawing is null or its table does not open. A record that
// does not open is left out.
#pragma once

#include <map>

#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"
#include "qvslib/src/ftm/dimstylerecord.h"
#include "qvslib/src/ftm/layerrecord.h"
#include "qvslib/src/ftm/linetyperecord.h"
#include "qvslib/src/ftm/mleaderstylerecord.h"
#include "qvslib/src/ftm/textstyleinfo.h"

using DwgIdNames = std::map<AcDbObjectId, CString>;

int NcadGfxReadDwgLayers(AcDbDatabase* database, std::map<CString, LayerRecord>& layers, DwgIdNames* ids);
int NcadGfxReadDwgLinetypes(AcDbDatabase* database, std::map<CString, LinetypeRecord>& linetypes, DwgIdNames* ids);
int NcadGfxReadDwgLinetypeIds(AcDbDatabase* database, std::map<CString, AcDbObjectId>& linetypes);
int NcadGfxReadDwgTextStyles(AcDbDatabase* database, std::map<CString, AcadTextStyleInfo>& styles, DwgIdNames* ids);
int NcadGfxReadDwgDimStyles(AcDbDatabase* database, std::map<CString, DimStyleRecord>& styles, DwgIdNames* ids);
// From the drawing's multileader style dictionary, in dictionary order: 0 with "Invalid database
// pointer.\r\n" for a null drawing, "Can not open mleader style dictionary.\r\n" when the
// dictionary does not open.
int NcadGfxReadDwgMLeaderStyles(AcDbDatabase* database, std::map<CString, MLeaderStyleRecord>& styles, DwgIdNames* ids);
// Whether the drawing has no multileader style dictionary at all, as drawings from before
// multileaders (such as the host's templates) have: it holds no multileader style to check or fix.
bool HoldsNoMLeaderStyleDictionary(AcDbDatabase* database);

// Creating and fixing the current drawing's layers, linetypes, text styles, dimension styles
// and multileader styles from a template drawing, after the comparison of templatecompare.h.
// The template drawing is only read.
//
// Each function clears the last-error text (standardsmessages.h), reads both drawings, locks
// the current drawing's document and opens its table of the kind (the multileader style
// dictionary) for write. For each name, in the given order, that the template holds (exact
// match; others are skipped silently) it first brings the entries the definition depends on
// (a layer's linetype when the current drawing lacks it; a dimension style's DIMLTYPE, DIMLTEX1
// and DIMLTEX2 linetypes and DIMTXSTY text style, and a multileader style's leader linetype and
// text style, always; a dimension style's arrowhead blocks when the current drawing lacks them,
// copied from the template or, for built-in ones it lacks too, made), then writes the
// template's definition over the current drawing's entry of that name (found without case, as
// the drawing's tables match names) or adds it as a new entry. An existing layer or dimension
// style keeps the values a template saved before R13 cannot hold (oldtemplates.h). A name the
// template also holds in another spelling (WALLS and Walls, in a hand-edited file) is not
// written, as the drawing has one entry for both: it counts as failed and the last error names
// the spellings ("The template holds names that differ only in case: WALLS, Walls.").
// Dependencies are full calls of the other functions (the lock nests).
//
// 1 when both drawings were read, the document locked, the table opened and every entry
// written; 0 otherwise, with the reason as the last error where a whole step failed, for a
// name spelled twice as above or, for text styles, when an entry failed. Everything opened and
// the lock are released on every path.
// Main thread only.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

class AcDbDatabase;

using TemplateFixFunction = int (*)(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names);

int NcadGfxSyncLinetypesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names);
int NcadGfxSyncLayersFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names);
int NcadGfxSyncTextStylesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names);
int NcadGfxSyncDimStylesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing, std::vector<CString> names);
int NcadGfxSyncMLeaderStylesFromTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                         std::vector<CString> names);

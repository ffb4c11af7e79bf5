// Comparing the current drawing with a template drawing, kind by kind: which names of the
// template the current drawing lacks, and which it holds with another definition. Nothing is
// written to either drawing.
//
// Each function clears the last-error text (standardsmessages.h), reads both drawings' entries
// of its kind and walks the template's names in exact character order (case included): a name
// the current drawing lacks (found without case, as its tables find names) is appended to
// `missing`, one whose records differ by the kind's equality test to `differing`. Names only the
// current drawing holds are not reported. 1 when both drawings were read and compared; 0 with the kind's "current" or
// "template" message (or the comparison's own when it fails) as the last error otherwise, the
// lists then untouched. The lists are only appended to. A template saved before R13 is compared
// only in the layer and dimension style values it can hold (oldtemplates.h).
// Main thread only.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

class AcDbDatabase;

using TemplateCompareFunction = int (*)(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                        std::vector<CString>& missing, std::vector<CString>& differing);

int NcadGfxCompareLinetypesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                        std::vector<CString>& missing, std::vector<CString>& differing);
int NcadGfxCompareLayersWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                     std::vector<CString>& missing, std::vector<CString>& differing);
int NcadGfxCompareTextStylesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                         std::vector<CString>& missing, std::vector<CString>& differing);
int NcadGfxCompareDimStylesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                        std::vector<CString>& missing, std::vector<CString>& differing);
int NcadGfxCompareMLeaderStylesWithTemplate(AcDbDatabase* current, AcDbDatabase* templateDrawing,
                                            std::vector<CString>& missing, std::vector<CString>& differing);

// Templates saved before R13 hold fewer values than the drawings brought in line with them: a
// layer there has no lineweight, description or plot flag, a dimension style none of the
// variables R13 and later added (decimals, separators, fits, the text style, the linetypes ...).
// Read from such a template, those values are the reader's defaults, not the template's. So each
// of its entries the drawing holds takes the drawing's own values there: they are neither listed
// as different nor written over. Entries the drawing lacks keep what was read.
#pragma once

#include <map>

#include "platform/mfc/afxstr.h"
#include "qvslib/src/ftm/dimstylerecord.h"
#include "qvslib/src/ftm/layerrecord.h"

class AcDbDatabase;

// Other kinds an old template holds whole: they stay as read.
template <typename Record>
void KeepWhatAnOldTemplateLacks(AcDbDatabase*, const std::map<CString, Record>&, std::map<CString, Record>&) {}
void KeepWhatAnOldTemplateLacks(AcDbDatabase* templateDrawing, const std::map<CString, LayerRecord>& current,
                                std::map<CString, LayerRecord>& templateLayers);
void KeepWhatAnOldTemplateLacks(AcDbDatabase* templateDrawing, const std::map<CString, DimStyleRecord>& current,
                                std::map<CString, DimStyleRecord>& templateStyles);

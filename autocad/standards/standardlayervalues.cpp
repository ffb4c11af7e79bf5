/*
 * Passes a layer record's numbers as text to the GlobalCommands look-ups and stores the AutoCAD
 * values they return in the same record.
 */
#include "autocad/standards/standardlayervalues.h"

#include "autocad/common/commands.h"

// Run this once per record: a second pass would read the AutoCAD values as values of the standard.
void TranslateLayerRecord(LayerRecord& record) {
  CString number;
  number.Format(L"%d", record.Color);
  record.Color = GlobalCommands.ColorToColorIndex(number);
  number.Format(L"%d", record.Lineweight);
  record.Lineweight = GlobalCommands.WeightToLineWeight(number);
  record.Linetype = GlobalCommands.LineStyleToLinetype(record.Linetype);
}

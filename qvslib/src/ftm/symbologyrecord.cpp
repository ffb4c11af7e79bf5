/*
 * Compares symbology records byte for byte and applies a drawing scale to one in place, where
 * flags in the record decide whether its text, dimension, cell and line style sizes change.
 */
#include "qvslib/src/ftm/symbologyrecord.h"

bool SameSymbology(const SymbologyRecord& a, const SymbologyRecord& b) {
  return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b),
                     sizeof(SymbologyRecord)) == 0;
}

bool ScaleSymbologyRecord(SymbologyRecord* record, double scale, bool multiply) {
  if (!record) return false;
  const double factor = multiply ? scale : 1.0 / scale;
  auto& elm = record->elm;
  bool scaledPlacement = false;
  if (elm.text.iNoDrawingScale == 0) {
    elm.text.dFontSizeX *= factor;
    elm.text.dFontSizeY *= factor;
  }
  if (elm.dim.iNoDrawingScale == 0) {
    elm.dim.data.line.dStackOffset *= factor;
    elm.dim.data.text.dHeight *= factor;
    elm.dim.data.text.dWidth *= factor;
  }
  if (elm.text.iLSOption == 1) elm.text.dLineSpacing *= factor;
  if (elm.cell.iApplyDrawingScale == 0 || elm.cell.iApplyDrawingScale == 2) {
    for (double* cellScale : {&elm.cell.dCellScaleX, &elm.cell.dCellScaleY, &elm.cell.dCellScaleZ}) {
      *cellScale *= factor;
      // A cell scale of 0 stays 0 after the multiplication, so it takes the factor as if it had
      // been 1: at factor 50, 0 becomes 50 and 2 becomes 100.
      if (*cellScale == 0.0) *cellScale = factor;
    }
    scaledPlacement = true;
  }
  if (elm.props.iApplyDrawingScaleToUDL != 0) {
    elm.props.dUDLScale *= factor;
    scaledPlacement = true;
  }
  elm.linear.dMlineScale *= factor;
  elm.hatch.dSpacing *= factor;
  elm.hatch.dScale *= factor;
  return scaledPlacement;
}

// LayerRecord's drawing side.
#include "autocad/common/acadgfxstyles.h"
#include "autocad/common/acadgfxsupport.h"
#include "platform/cad/dbsymtb.h"
#include "qvslib/src/ftm/layerrecord.h"

// The name is read first, and when that fails the record keeps every value it had.
void LayerRecord::FromDwg(const AcDbLayerTableRecord& layer, AcDbDatabase* database) {
  AcDbDatabase* drawing = acadgfx::DatabaseOrWorking(database);
  std::wstring name;
  if (layer.getName(name) != Acad::eOk) return;
  Layer = CString(name);
  Color = layer.color().colorIndex();
  Lineweight = layer.lineWeight();
  Linetype = AcadGfxGetLinetypeName(drawing, layer.linetypeObjectId());
  Description = CString(layer.description());
  // One bit per state: 1 frozen, 2 off, 4 locked, 8 plottable. A layer that is thawed, on, locked
  // and plottable gives 4 + 8 = 12. ToDwg tests the same bits, so both must change together.
  Flags = (layer.isFrozen() ? 1 : 0) | (layer.isOff() ? 2 : 0) | (layer.isLocked() ? 4 : 0) | (layer.isPlottable() ? 8 : 0);
}

bool LayerRecord::ToDwg(AcDbLayerTableRecord& layer, AcDbDatabase* database) const {
  AcDbDatabase* drawing = acadgfx::DatabaseOrWorking(database);
  // A refused name ends the call before any other property is touched.
  if (layer.setName(Layer) != Acad::eOk) return false;
  AcCmColor color;
  color.setColorIndex(static_cast<Adesk::UInt16>(Color));
  layer.setColor(color);
  layer.setLineWeight(static_cast<AcDb::LineWeight>(Lineweight));
  const AcDbObjectId linetype = AcadGfxGetLinetypeId(Linetype, drawing);
  // A null id leaves the layer the linetype it had, and the result is still true.
  if (!linetype.isNull()) layer.setLinetypeObjectId(linetype);
  layer.setDescription(Description);
  layer.setIsFrozen((Flags & 1) != 0);
  layer.setIsLocked((Flags & 4) != 0);
  layer.setIsOff((Flags & 2) != 0);
  layer.setIsPlottable((Flags & 8) != 0);
  return true;
}

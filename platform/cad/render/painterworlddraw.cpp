/*
 * Gives an entity being painted a drawing context whose traits decide how its polylines come out.
 * A request to draw that same entity goes back to the painter with the pen, linetype and layer
 * already settled, while another entity takes the painter's general draw path. Polylines read the
 * traits as they arrive, so a trait change affects only the lines that follow it.
 */
#include "platform/cad/render/painterworlddraw.h"

#include <cwctype>
#include <string>

#include "platform/cad/dbsymtb.h"

namespace nw::render {

EntityPainter::WorldDraw::WorldDraw(EntityPainter& painter, const AcDbEntity& entity, const Pen& pen, AcDbObjectId linetype,
                                    AcDbObjectId layerId, const Context& context)
    : painter_(painter), entity_(entity), pen_(pen), linetype_(linetype), layerId_(layerId), context_(context) {
  traits_.setColor(entity.colorIndex());
  traits_.setLayer(entity.layerId());
  traits_.setLineType(entity.linetypeId());
  traits_.setLineWeight(entity.lineWeight());
}

Adesk::Boolean EntityPainter::WorldDraw::nwDrawEntity(const AcDbEntity& entity) {
  // Identity is by address, so a copy of the entity takes the general path, which receives the
  // context but not the pen, linetype and layer held here.
  if (&entity == &entity_) painter_.drawOwn(entity, pen_, linetype_, layerId_, context_);
  else painter_.draw(entity, context_);
  return true;
}

Adesk::Boolean EntityPainter::WorldDraw::Geometry::polyline(Adesk::UInt32 count, const AcGePoint3d* points,
                                                            const AcGeVector3d*, Adesk::LongPtr) const {
  if (points != nullptr && count > 0) owner_.drawPolyline(std::vector<AcGePoint3d>(points, points + count));
  return false;
}

AcDbObjectId EntityPainter::WorldDraw::resolvedLinetype(AcDbObjectId linetype, const LayerLook& layer) const {
  if (linetype.isNull()) return layer.linetype;
  std::wstring name;
  AcDbLinetypeTableRecord* record = nullptr;
  if (acdbOpenObject(record, linetype, AcDb::kForRead) == Acad::eOk) {
    name = record->name();
    record->close();
  }
  // Folded to upper case so that "ByLayer" matches; if the record could not be opened the name is
  // empty and the id comes back unchanged.
  for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
  if (name == L"BYLAYER") return layer.linetype;
  if (name == L"BYBLOCK") return context_.byBlockLinetype;
  return linetype;
}

void EntityPainter::WorldDraw::drawPolyline(std::vector<AcGePoint3d> points) {
  AcDbObjectId layerId = traits_.layerId();
  // The layer is swapped before the second look-up because colour, weight and linetype below all
  // take their ByLayer values from it.
  if (!context_.blockLayer.isNull() && painter_.layerLook(layerId).isLayerZero) layerId = context_.blockLayer;
  const LayerLook& layer = painter_.layerLook(layerId);
  AcCmColor color;
  color.setColorIndex(traits_.color());
  const Pen pen{painter_.resolveRgb(color, layer, context_),
                painter_.resolvePixels(traits_.lineWeight(), layer, context_, entity_)};
  painter_.useLinetype(resolvedLinetype(traits_.lineTypeId(), layer), entity_, context_);
  painter_.stroke(std::move(points), false, pen, context_.transform);
}

}  // namespace nw::render

// The AcGiWorldDraw the entity painter hands each entity it draws. nwDrawEntity draws the
// entity as its platform class looks; polylines go to the painter's canvas in the sub-entity
// traits, which start as the entity's own and resolve ByLayer, ByBlock and layer "0" inside a
// block as the entity's own symbology does. Lives only while its entity is drawn.
#pragma once

#include <vector>

#include "platform/cad/acgi.h"
#include "platform/cad/render/entitypainter.h"

namespace nw::render {

class EntityPainter::WorldDraw : public AcGiWorldDraw {
 public:
  WorldDraw(EntityPainter& painter, const AcDbEntity& entity, const Pen& pen, AcDbObjectId linetype, AcDbObjectId layerId,
            const Context& context);

  AcGiWorldGeometry& geometry() const override { return geometry_; }
  AcGiSubEntityTraits& subEntityTraits() const override { return traits_; }
  Adesk::Boolean nwDrawEntity(const AcDbEntity& entity) override;

 private:
  class Traits : public AcGiSubEntityTraits {
   public:
    void setColor(Adesk::UInt16 colorIndex) override { color_ = colorIndex; }
    void setLayer(AcDbObjectId layerId) override { layer_ = layerId; }
    void setLineType(AcDbObjectId linetypeId) override { linetype_ = linetypeId; }
    void setLineWeight(AcDb::LineWeight weight) override { weight_ = weight; }
    Adesk::UInt16 color() const override { return color_; }
    AcDbObjectId layerId() const override { return layer_; }
    AcDbObjectId lineTypeId() const override { return linetype_; }
    AcDb::LineWeight lineWeight() const override { return weight_; }

   private:
    Adesk::UInt16 color_ = 256;
    AcDbObjectId layer_, linetype_;
    AcDb::LineWeight weight_ = AcDb::kLnWtByLayer;
  };

  class Geometry : public AcGiWorldGeometry {
   public:
    explicit Geometry(WorldDraw& owner) : owner_(owner) {}
    Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d* normal,
                            Adesk::LongPtr subEntityMarker) const override;

   private:
    WorldDraw& owner_;
  };

  // The linetype a traits linetype id stands for here (ByLayer, ByBlock resolved).
  AcDbObjectId resolvedLinetype(AcDbObjectId linetype, const LayerLook& layer) const;
  void drawPolyline(std::vector<AcGePoint3d> points);

  EntityPainter& painter_;
  const AcDbEntity& entity_;
  const Pen& pen_;
  AcDbObjectId linetype_, layerId_;
  const Context& context_;
  mutable Traits traits_;
  mutable Geometry geometry_{*this};
};

}  // namespace nw::render

// EntityPainter: draws drawing entities on a canvas as the host's display shows them.
//
// Line work, arcs, circles, ellipses, splines, points, polylines (bulges and widths), faces,
// solids, hatches (solid fill and pattern lines), texts, multiline texts, attributes, block
// references (nested, with their attributes), dimensions (through their blocks), leaders and
// multilines. Colours resolve ByLayer (the layer's, or the inserting reference's for layer "0"
// inside a block) and ByBlock (the inserting reference's); index 7 is drawn in the contrast
// colour of the background. Lineweights become pixel widths (0.25 mm one pixel); linetype
// dashes (by entity, layer or block, scaled by LTSCALE, the entity's scale and the reference's)
// are drawn when their pattern spans at least three pixels, else the line is continuous. Invisible
// entities and entities on layers that are off or frozen are not drawn. A block's entities
// are drawn in its draw order (its sort table) when it keeps one.
//
// Entities are opened for read while they are drawn; one that cannot be opened makes the call
// return false (what was drawn stays drawn). Used from the host's main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/render/canvas.h"

namespace nw::render {

class EntityPainter {
 public:
  // The background decides the contrast colour of index 7 (black on light, white on dark).
  EntityPainter(Canvas& canvas, std::uint32_t backgroundRgb);

  // Draws one entity by id, or every entity of a block table record by its id.
  bool drawObject(AcDbObjectId id);
  // Draws an entity the caller holds open.
  void drawEntity(const AcDbEntity& entity);

  // The RGB of an ACI index (1..255) on this background; 7 (and 0, 256 at the top level)
  // give the contrast colour.
  std::uint32_t indexRgb(int index) const;

 private:
  struct Context {
    AcGeMatrix3d transform;  // block space to world
    std::uint32_t byBlockRgb = 0;
    double byBlockPixels = 1;
    AcDbObjectId blockLayer;  // the inserting reference's layer, for layer "0"
    AcDbObjectId byBlockLinetype;
    int depth = 0;
  };
  struct LayerLook {
    bool hidden = false;
    bool isLayerZero = false;
    AcCmColor color;
    AcDb::LineWeight weight = AcDb::kLnWtByLwDefault;
    AcDbObjectId linetype;
  };

  void drawRecord(AcDbObjectId record, const Context& context);
  void drawById(AcDbObjectId id, const Context& context);
  void draw(const AcDbEntity& entity, const Context& context);
  void drawBlockReference(const AcDbBlockReference& reference, const Pen& pen, AcDbObjectId linetype, const Context& context);
  void drawHatch(const AcDbHatch& hatch, const Pen& pen, const Context& context);
  void drawText(const AcDbText& text, const std::wstring& string, const Pen& pen, const Context& context);
  void drawMText(const AcDbMText& text, const Pen& pen, const Context& context);
  void drawPolyline(const AcDbPolyline& polyline, const Pen& pen, const Context& context);
  void stroke(std::vector<AcGePoint3d> points, bool closed, const Pen& pen, const AcGeMatrix3d& toWorld);

  const LayerLook& layerLook(AcDbObjectId layer);
  // The layer whose properties ByLayer means for this entity here.
  AcDbObjectId effectiveLayer(const AcDbEntity& entity, const Context& context);
  std::uint32_t resolveRgb(const AcCmColor& color, const LayerLook& layer, const Context& context) const;
  double resolvePixels(AcDb::LineWeight weight, const LayerLook& layer, const Context& context, const AcDbEntity& entity) const;
  std::wstring typefaceOf(AcDbObjectId style);
  AcDbObjectId resolveLinetype(const AcDbEntity& entity, const LayerLook& layer, const Context& context) const;
  // The dash lengths of a linetype record (empty for continuous ones).
  const std::vector<double>& dashesOf(AcDbObjectId linetype);

  Canvas& canvas_;
  std::uint32_t foregroundRgb_;  // what index 7 means on the background
  bool complete_ = true;
  std::map<AcDbObjectId, LayerLook> layers_;
  std::map<AcDbObjectId, std::wstring> typefaces_;
  std::map<AcDbObjectId, std::vector<double>> linetypes_;
  std::vector<double> dashes_;  // of the entity being drawn, in drawing units
};

}  // namespace nw::render

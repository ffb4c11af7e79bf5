// EntityPainter: draws drawing entities on a canvas as the host's display shows them.
//
// Line work, arcs, circles, ellipses, splines, points, polylines (bulges and widths), faces,
// solids, hatches (solid fill and pattern lines), texts, multiline texts, attributes, block
// references (nested, with their attributes), dimensions (through their blocks), leaders and
// multilines, multileaders (lines, arrowheads, landings, text or block content), raster images
// (their frame or clip boundary), wipeouts (filled with the background, framed unless the
// drawing's wipeout variables hide frames), viewports of a layout
// (their frame and, for plan views, the model space seen through them, clipped to the frame,
// without the layers frozen in the viewport;
// the paper space's own viewport is not drawn), 3D solids made as primitives (their wire), and
// rays and xlines (long enough to cross any view; measured by their base point). Colours resolve ByLayer (the layer's, or the inserting reference's for layer "0"
// inside a block) and ByBlock (the inserting reference's); index 7 is drawn in the contrast
// colour of the background. Lineweights become pixel widths (0.25 mm one pixel); linetype
// dashes (by entity, layer or block, scaled by LTSCALE, the entity's scale and the reference's)
// are drawn when their pattern spans at least three pixels, else the line is continuous; texts
// a linetype's dashes carry are drawn along the line with them (shapes are not). Invisible
// entities and entities on layers that are off or frozen are not drawn. A block's entities
// are drawn in its draw order (its sort table) when it keeps one.
//
// Each entity is drawn through its worldDraw (acgi.h): the platform's classes draw as above,
// an application entity adds its own marks (polylines in the sub-entity traits it sets).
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
    // Inside a viewport: the layers frozen in it (sorted), whose entities are not drawn there.
    std::vector<AcDbObjectId> frozenLayers;
  };
  struct LayerLook {
    bool hidden = false;
    bool isLayerZero = false;
    AcCmColor color;
    AcDb::LineWeight weight = AcDb::kLnWtByLwDefault;
    AcDbObjectId linetype;
  };

  // The AcGiWorldDraw an entity being drawn gets (painterworlddraw.h).
  class WorldDraw;

  void drawRecord(AcDbObjectId record, const Context& context);
  void drawById(AcDbObjectId id, const Context& context);
  void draw(const AcDbEntity& entity, const Context& context);
  // The entity's look as its platform class draws it.
  void drawOwn(const AcDbEntity& entity, const Pen& pen, AcDbObjectId linetype, AcDbObjectId layerId, const Context& context);
  // Makes the linetype's dashes and texts, scaled for the entity here, the current ones.
  void useLinetype(AcDbObjectId linetype, const AcDbEntity& entity, const Context& context);
  void drawBlockReference(const AcDbBlockReference& reference, const Pen& pen, AcDbObjectId linetype, const Context& context);
  void drawHatch(const AcDbHatch& hatch, const Pen& pen, const Context& context);
  void drawText(const AcDbText& text, const std::wstring& string, const Pen& pen, const Context& context);
  void drawMText(const AcDbMText& text, const Pen& pen, const Context& context);
  void drawPolyline(const AcDbPolyline& polyline, const Pen& pen, const Context& context);
  void stroke(std::vector<AcGePoint3d> points, bool closed, const Pen& pen, const AcGeMatrix3d& toWorld);
  // The context of what an entity holds (a block's entities, a multileader's block): ByBlock
  // means the entity's pen, linetype and layer.
  Context nestedContext(const Context& context, const Pen& pen, AcDbObjectId linetype, AcDbObjectId layer) const;
  void drawMLeader(const AcDbMLeader& leader, const Pen& pen, const Context& context, const Context& inner);
  void drawImage(const AcDbRasterImage& image, const Pen& pen, const Context& context);
  void drawViewport(const AcDbViewport& viewport, const Pen& pen, const Context& context);
  void drawSolidWire(const AcDb3dSolid& solid, const Pen& pen, const Context& context);
  void drawInfiniteLine(const AcGePoint3d& base, const AcGeVector3d& direction, bool bothWays, const Pen& pen,
                        const Context& context);

  const LayerLook& layerLook(AcDbObjectId layer);
  // The layer whose properties ByLayer means for this entity here.
  AcDbObjectId effectiveLayer(const AcDbEntity& entity, const Context& context);
  std::uint32_t resolveRgb(const AcCmColor& color, const LayerLook& layer, const Context& context) const;
  double resolvePixels(AcDb::LineWeight weight, const LayerLook& layer, const Context& context, const AcDbEntity& entity) const;
  std::wstring typefaceOf(AcDbObjectId style);
  AcDbObjectId resolveLinetype(const AcDbEntity& entity, const LayerLook& layer, const Context& context) const;
  // A linetype as drawn: its dash lengths (empty for continuous ones) and the texts its dashes
  // carry (shapes need shape fonts, which are not drawn).
  struct LinetypeText {
    std::size_t dash = 0;
    std::wstring text, typeface;
    double height = 0, rotation = 0, offsetX = 0, offsetY = 0;
    bool absoluteRotation = false;
  };
  struct LinetypeLook {
    std::vector<double> dashes;
    std::vector<LinetypeText> texts;
  };
  const LinetypeLook& linetypeOf(AcDbObjectId linetype);
  // The texts of the current linetype at each of their dashes along the (world) polyline.
  void drawLinetypeTexts(const std::vector<AcGePoint3d>& points, const Pen& pen);

  Canvas& canvas_;
  std::uint32_t backgroundRgb_;
  std::uint32_t foregroundRgb_;  // what index 7 means on the background
  bool complete_ = true;
  std::map<AcDbObjectId, LayerLook> layers_;
  std::map<AcDbObjectId, std::wstring> typefaces_;
  std::map<AcDbObjectId, LinetypeLook> linetypes_;
  std::vector<double> dashes_;  // of the entity being drawn, in drawing units
  std::vector<LinetypeText> linetypeTexts_;  // of the entity being drawn, sizes in drawing units
};

}  // namespace nw::render

/*
 * Renders chosen drawing objects to an RGB image. The same kind of painter runs twice: first on a
 * canvas that only measures, to find the extents the camera is fitted to, then on the real
 * picture. Objects are drawn once each, in the order they were first added.
 */
#include "platform/cad/render/offscreenview.h"

#include <algorithm>

#include "platform/cad/render/entitypainter.h"
#include "platform/cad/render/extentscanvas.h"
#include "platform/cad/render/picturemodule.h"

namespace nw::render {

OffscreenView::OffscreenView(int width, int height) : width_(width), height_(height) {}

void OffscreenView::setSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void OffscreenView::add(AcDbObjectId id) {
  if (std::find(drawables_.begin(), drawables_.end(), id) == drawables_.end()) drawables_.push_back(id);
}

void OffscreenView::erase(AcDbObjectId id) { drawables_.erase(std::remove(drawables_.begin(), drawables_.end(), id), drawables_.end()); }

bool OffscreenView::snapshot(RgbImage& image) const {
  // The image must already have the view's size; it is not resized here.
  if (image.width() != width_ || image.height() != height_ || image.empty()) return false;
  image.fill(0xFF000000u | background_);
  const bool complete = pictureModule().paint(image, PixelMapping(camera_, width_, height_), [this](Canvas& canvas) {
    EntityPainter painter(canvas, background_);
    bool all = true;
    // drawObject comes first in the && so the remaining objects are still drawn after one fails.
    for (AcDbObjectId id : drawables_) all = painter.drawObject(id) && all;
    return all;
  });
  for (auto& p : image.pixels()) p |= 0xFF000000u;
  return complete;
}

AcDbExtents drawnExtents(AcDbObjectId id) {
  ExtentsCanvas canvas;
  // The measuring canvas ignores colours, so any background value serves.
  EntityPainter painter(canvas, 0);
  painter.drawObject(id);
  return canvas.extents();
}

AcDbExtents drawnExtents(const AcDbEntity& entity) {
  ExtentsCanvas canvas;
  EntityPainter painter(canvas, 0);
  painter.drawEntity(entity);
  return canvas.extents();
}

AcGeVector3d viewDirectionOf(ViewKind view) {
  return view == ViewKind::Isometric ? AcGeVector3d(1, 1, 1).normal() : AcGeVector3d::kZAxis;
}

std::optional<RgbImage> renderObjects(const std::vector<AcDbObjectId>& ids, int width, int height,
                                      const RenderOptions& options) {
  if (width <= 0 || height <= 0) return std::nullopt;
  AcDbExtents extents;
  for (AcDbObjectId id : ids) extents.addExt(drawnExtents(id));
  // With nothing measured, the origin stands in so the camera still has a point to fit.
  if (extents.isEmpty()) extents.addPoint(AcGePoint3d::kOrigin);
  OffscreenView view(width, height);
  view.setBackground(options.background);
  view.setCamera(fitCamera(extents, viewDirectionOf(options.view), options.margin));
  for (AcDbObjectId id : ids) view.add(id);
  RgbImage image(width, height);
  // One object that could not be fully drawn discards the whole picture.
  if (!view.snapshot(image)) return std::nullopt;
  return image;
}

}  // namespace nw::render

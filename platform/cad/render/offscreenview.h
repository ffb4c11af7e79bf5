// Off-screen pictures of drawing objects: the host's graphics system for windowless renders.
//
// An OffscreenView holds a size, a background colour, a camera (parallel projection) and the
// objects to draw: entities and block table records (a record draws all its entities, so a
// space or a block definition is one drawable). snapshot paints them, in the order added, into
// an image of the view's size. The objects are opened for read while they are painted.
//
// renderObjects is the one-call form: it fits the camera to what the objects draw (plan or
// isometric view, with a margin) and returns the picture: pass entity ids, a block definition's
// record id, or a space (database->modelSpaceId(), a layout's block record). Save the picture
// with writeBmp / writePng.
// Used from the host's main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/cad/render/rgbimage.h"
#include "platform/cad/render/viewcamera.h"

namespace nw::render {

class OffscreenView {
 public:
  // REQUIRES: width and height > 0.
  OffscreenView(int width, int height);

  void setSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  void setBackground(std::uint32_t rgb) { background_ = rgb & 0xFFFFFF; }
  std::uint32_t background() const { return background_; }
  void setCamera(const ViewCamera& camera) { camera_ = camera; }
  const ViewCamera& camera() const { return camera_; }

  // Adds an entity or block table record (once; adding it again keeps one).
  void add(AcDbObjectId id);
  void erase(AcDbObjectId id);
  void eraseAll() { drawables_.clear(); }
  const std::vector<AcDbObjectId>& drawables() const { return drawables_; }

  // Paints background and drawables into the image. False (the image then holds what could be
  // painted) when the image's size is not the view's or a drawable could not be read.
  bool snapshot(RgbImage& image) const;

 private:
  int width_, height_;
  std::uint32_t background_ = 0x000000;
  ViewCamera camera_;
  std::vector<AcDbObjectId> drawables_;
};

// The world extents of what painting the object draws (text boxes, hatch areas and block
// contents included); empty when it draws nothing or cannot be read.
AcDbExtents drawnExtents(AcDbObjectId id);
AcDbExtents drawnExtents(const AcDbEntity& entity);

enum class ViewKind { Plan, Isometric };  // looking along -Z, or from (1, 1, 1)

struct RenderOptions {
  ViewKind view = ViewKind::Plan;
  std::uint32_t background = 0x000000;
  double margin = 1.05;  // field = extents times margin
};

AcGeVector3d viewDirectionOf(ViewKind view);

// A picture of the objects fitted to their drawn extents; nothing when the size is not
// positive or an object cannot be read.
std::optional<RgbImage> renderObjects(const std::vector<AcDbObjectId>& ids, int width, int height,
                                      const RenderOptions& options = {});

}  // namespace nw::render

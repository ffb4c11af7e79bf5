// The live block picture of the Select Block dialog: AcadBlockPreviewGenerator draws one block
// of an open library drawing into a child window of the dialog.
//
// The window stands for the graphics device: ShowBlock takes its client size, keeps one view
// (the host's off-screen renderer) and aims it at the block along the axis of the block's
// smallest extent (BlockViewDirection), fitting the field to the block. Refresh draws the view
// again into the picture the window shows (Picture). A block named like the library drawing's
// title (without case) is the whole drawing: it is copied as one block into a side database
// the generator owns until the next such picture. Nothing is written to disk.
//
// REQUIRES: the owner calls ReleaseGraphics before it deletes or replaces the library database
// the view shows. Main thread only.
#pragma once

#include <memory>

#include "platform/cad/dbmain.h"
#include "platform/cad/render/offscreenview.h"
#include "platform/cad/render/rgbimage.h"
#include "platform/mfc/afx.h"
#include "platform/ui/windef.h"

class AcDbBlockTableRecord;

// The viewing direction (from the target towards the eye) for a block of these extents: along
// -X when X is the smallest extent, along +Y when Y is, otherwise the plan view (+Z), also on
// ties. A block without any X and Y extent but some height (a vertical line) is seen along -X,
// so that it does not shrink to a point.
AcGeVector3d BlockViewDirection(const AcDbExtents& extents);

class AcadBlockPreviewGenerator {
 public:
  AcadBlockPreviewGenerator() = default;
  virtual ~AcadBlockPreviewGenerator();
  AcadBlockPreviewGenerator(const AcadBlockPreviewGenerator&) = delete;
  AcadBlockPreviewGenerator& operator=(const AcadBlockPreviewGenerator&) = delete;

  // False when the window or the database is null; true otherwise, also when the block does not
  // exist (the view is then left empty) or the window has no area (nothing is drawn).
  bool ShowBlock(HWND window, AcDbDatabase* database, const CString& blockName);
  // Draws the view again when there is one.
  void Refresh();
  // Drops the view and the window binding; the next ShowBlock makes them again.
  void ReleaseGraphics();

  // The last picture drawn (empty before the first).
  const nw::render::RgbImage& Picture() const { return picture_; }
  // The view's camera, or null without a view.
  const nw::render::ViewCamera* Camera() const { return view_ ? &view_->camera() : nullptr; }

 private:
  void SetViewToBlockExtents(const AcDbBlockTableRecord& record);

  HWND device_ = nullptr;
  std::unique_ptr<nw::render::OffscreenView> view_;
  std::unique_ptr<AcDbDatabase> sideDatabase_;
  nw::render::RgbImage picture_;
};

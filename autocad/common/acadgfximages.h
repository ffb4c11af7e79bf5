// The host layer's entity images: pictures of elements, element groups, layouts and blocks,
// drawn off-screen (no window) and written as Windows bitmap files.
//
// Multi-step runs render one picture per view setup. With zoom factors, the setups are
// recomputed around the extents of what is shown (one per factor, square fields of the larger
// view size times the factor); with an empty list the given setups are used unchanged, so two
// runs share one camera ("before" and "after" pictures line up). Files are named
//   image folder + drawing file name + "_" + key + "_" + kind + "Zoom" + n + ".bmp"
// (key: the element handle, the first group handle + "GRP", or the layout name; kind "Entity",
// "NoEntity" or "Layout"; n from 0) and replace a file of that name. Runs give 1 on success
// and 0 on failure: a handle that does not resolve, an object that does not open, a picture
// that could not be drawn or a file that could not be written (the other steps still run; a
// step that fails leaves no file of its name behind). No exception leaves a run.
//
// The renderer state (one off-screen view) lives from PrepareOffscreenView until the teardown
// at the end of a multi-step run; the block pictures and the single-factor run keep it for
// reuse. Pictures have a black background, as the host's model space. Main thread only; one
// run at a time.
#pragma once

#include <memory>
#include <vector>

#include "autocad/common/featurepreviewrequest.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/render/rgbimage.h"
#include "platform/cad/render/viewcamera.h"
#include "platform/mfc/afx.h"

// The camera of one zoom step: eye point, target, up vector, field width and height.
using ImageViewSetup = nw::render::ViewCamera;

// The group's elements alone, plan or (isometric) along (1, 1, 1); kind "Entity", key first
// handle + "GRP". With a fixed output path and no drawing file name the picture goes to the
// output path (the composed name is still recorded). 0 for an empty group.
int AcadGfxGetDetachedEntityImages(AcDbDatabase* database, FeaturePreviewRequest& request,
                                   const std::vector<double>& zoomFactors, std::vector<ImageViewSetup>& viewSetups,
                                   bool isometric);
// Per step a "NoEntity" picture of the rest of the element's space, then an "Entity" picture
// with the element; the camera frames the element.
int AcadGfxGetEntityImages(AcDbDatabase* database, FeaturePreviewRequest& request, const std::vector<double>& zoomFactors,
                           std::vector<ImageViewSetup>& viewSetups);
// The same for the request's group (key first handle + "GRP").
int AcadGfxGetEntityGroupImages(AcDbDatabase* database, FeaturePreviewRequest& request,
                                const std::vector<double>& zoomFactors, std::vector<ImageViewSetup>& viewSetups);
// Everything of the layout named by the request (without case); kind "Layout". 0 when no
// layout has the name.
int AcadGfxGetLayoutImages(AcDbDatabase* database, FeaturePreviewRequest& request, const std::vector<double>& zoomFactors,
                           std::vector<ImageViewSetup>& viewSetups);
// Per step one picture of the whole space holding the element (framed on the element), written
// as both the "Entity" and the "NoEntity" file.
int AcadGfxGetEntitySpaceImages(AcDbDatabase* database, FeaturePreviewRequest& request,
                                const std::vector<double>& zoomFactors, std::vector<ImageViewSetup>& viewSetups);
// Reads drawing folder + drawing file name into a side database and writes one "Entity" and
// one "NoEntity" picture of the element at one zoom factor, named without "Zoom" and n.
int AcadGfxGetEntityImagesFromFile(FeaturePreviewRequest& request, double zoomFactor);

// One picture of a block definition into `image` (made width x height; 100 x 100 when a side
// is not positive). A block name equal (without case) to the drawing's file title means its
// model space, and is replaced by "*Model_Space". False for a missing block or a failed picture.
bool AcadGfxGetBlockImage(nw::render::RgbImage& image, AcDbDatabase* database, CString& blockName, int width, int height);
// The same for a drawing read from a file; false when it cannot be read.
bool AcadGfxGetBlockImageFromFile(nw::render::RgbImage& image, CString drawingPath, CString blockName, int width,
                                  int height);

// Building blocks.
void PrepareOffscreenView(int width, int height);
// Sets the camera when a view exists.
void SetOffscreenView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& up, double fieldWidth,
                      double fieldHeight);
// Drops the renderer state; the next run prepares it anew.
void TearDownOffscreenView();
// A new picture filled with the default pixel; bits per pixel other than 32 give null.
std::unique_ptr<nw::render::RgbImage> CreateRgbImage(int width, int height, int bitsPerPixel);
// True when the BMP file was written; false for a path longer than 254 characters.
bool SaveImageAsBmp(const nw::render::RgbImage& image, CString path);
// Renders the record (closing it) into the image, framed exactly on its extents. REQUIRES: a
// prepared view of the image's size. False when the picture could not be drawn.
bool RenderBlockRecordImage(nw::render::RgbImage& image, AcDbBlockTableRecord* record, const AcGeVector3d& viewDirection);
// Adds the extents of the record's entities, leaving out multiline texts without contents.
void GetBlockRecordExtents(const AcDbBlockTableRecord* record, AcDbExtents& extents);
// One setup per zoom factor around the extents, looking along the direction.
std::vector<ImageViewSetup> ImageViewSetupsForExtents(const AcDbExtents& extents, const std::vector<double>& zoomFactors,
                                                      const AcGeVector3d& viewDirection);
// The drawing's active viewport ("*Active"): view height and width, target, direction and
// twist; with useViewCentre the target is the view's centre point. False when it cannot be read.
bool GetActiveViewportView(AcDbDatabase* database, double& height, double& width, AcGePoint3d& target,
                           AcGeVector3d& viewDirection, double& twist, bool useViewCentre);
// Points the view at the active viewport's target along its direction with a 1 x 1 field.
void SetOffscreenViewToActiveViewport(AcDbDatabase* database);

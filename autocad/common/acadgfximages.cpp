/*
 * Draws entities, blocks and layouts through one shared offscreen view and saves the pictures as
 * BMP files. A run prepares the view, adds object ids, sets the camera, takes a snapshot and then
 * writes the file. Since the view is a single static object that keeps its ids between calls, each
 * run has to clear what it added: the preview functions that work on a given database tear the
 * view down, while the block and from-file functions keep it and remove only its contents. Paths
 * and images are handed back in the request.
 */
#include "autocad/common/acadgfximages.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commandline.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/render/bmpfile.h"
#include "platform/cad/render/offscreenview.h"
#include "platform/win/pathresolve.h"
#include "qvslib/src/base/filepaths.h"

namespace {

// Stands in for an extent of exactly 0, as a camera field without size could show nothing.
constexpr double kSmallestField = 2e-11;
constexpr int kLongestImagePath = 254;
// Replaces both sides when either one is not positive.
constexpr int kDefaultBlockImageSide = 100;

// The view is empty until PrepareOffscreenView makes it, and the last sizes let that function skip
// a resize when nothing changed.
struct RendererState {
  std::optional<nw::render::OffscreenView> view;
  int lastWidth = 0, lastHeight = 0;
};

RendererState& renderer() {
  static RendererState state;
  return state;
}

// Tears the renderer down when a multi-step run ends, on every path.
struct TeardownAtEnd {
  ~TeardownAtEnd() { TearDownOffscreenView(); }
};

void printLine(const wchar_t* text) { commandLineHost().print(CString(text)); }

AcDbObjectId idOfHandle(AcDbDatabase* database, const CString& handleText) {
  AcDbHandle handle(handleText.GetString());
  AcDbObjectId id;
  // The false argument asks the database only to look the handle up, not to create an entry for an
  // unknown one.
  if (!database || handle.isNull() || database->getAcDbObjectId(id, false, handle) != Acad::eOk) return {};
  return id;
}

// Opens the entity of a handle for read to add its extents; false when it does not resolve or
// open. `owner` receives the block that holds it.
bool addElement(AcDbDatabase* database, const CString& handleText, std::vector<AcDbObjectId>& ids, AcDbExtents& extents,
                AcDbObjectId* owner) {
  AcDbObjectId id = idOfHandle(database, handleText);
  if (id.isNull()) return false;
  acadgfx::Opened<AcDbEntity> entity;
  if (entity.open(id, AcDb::kForRead) != Acad::eOk) return false;
  AcGePoint3d lo, hi;
  // An entity without extents is still added to ids and will be drawn; it just has no say in the
  // framing.
  if (GetEntityExtentCorners(entity.get(), lo, hi)) {
    extents.addPoint(lo);
    extents.addPoint(hi);
  }
  // Only the first element sets the owner, so a group is shown in the block that holds its first
  // member.
  if (owner && owner->isNull()) *owner = entity->ownerId();
  ids.push_back(id);
  return true;
}

// The folder must end with its separator, since none is added. Example: folder /img/, drawing
// a.dwg, key 2F and kind Entity give /img/a.dwg_2F_EntityZoom0.bmp for step 0 and
// /img/a.dwg_2F_Entity.bmp for step -1.
CString imageFileName(const FeaturePreviewRequest& request, const CString& key, const wchar_t* kind, int step) {
  CString name = request.imageFolder + request.drawingFileName + L"_" + key + L"_" + kind;
  if (step >= 0) {
    CString zoom;
    zoom.Format(L"Zoom%d", step);
    name += zoom;
  }
  return name + L".bmp";
}

void removeFile(const CString& path) {
  nw::ResolvedPath resolved = nw::resolveForCreate(std::wstring_view(path));
  std::error_code ignored;
  // The error code overload keeps a missing or locked file from throwing.
  if (resolved) std::filesystem::remove(resolved.path, ignored);
}

void applySetup(const ImageViewSetup& setup) {
  SetOffscreenView(setup.position, setup.target, setup.up, setup.fieldWidth, setup.fieldHeight);
}

// Snapshots the view into the image and replaces the file with it. A picture that could not
// be drawn is not written, so no stale or half-drawn file carries its name.
bool snapshotToFile(nw::render::RgbImage& image, const CString& path) {
  bool drawn = renderer().view && renderer().view->snapshot(image);
  removeFile(path);
  return drawn && SaveImageAsBmp(image, path);
}

// The callers record a path whether or not its file was written, so the paths added by a run match
// its setups by position. Nothing is cleared here: a request used again goes on growing its lists.
void recordEntityPath(FeaturePreviewRequest& request, const CString& path) {
  request.lastEntityImagePath = path;
  request.entityImagePaths.push_back(path);
}

void recordBackgroundPath(FeaturePreviewRequest& request, const CString& path) {
  request.lastBackgroundImagePath = path;
  request.backgroundImagePaths.push_back(path);
}

void refreshSetups(const AcDbExtents& extents, const std::vector<double>& zoomFactors, const AcGeVector3d& direction,
                   std::vector<ImageViewSetup>& setups) {
  // Without zoom factors the caller's setups stay as they are, so a second run can use exactly the
  // cameras of an earlier one. If those are empty too, no picture is taken and the run still
  // counts as a success.
  if (!zoomFactors.empty()) setups = ImageViewSetupsForExtents(extents, zoomFactors, direction);
}

void startImages(FeaturePreviewRequest& request, bool withBackground) {
  // A width or height that is not positive gives a null image, which callers must check before
  // drawing. The view itself is made in any case, because its sizes are raised to at least 1.
  request.entityImage = CreateRgbImage(request.width, request.height, 32);
  request.backgroundImage = withBackground ? CreateRgbImage(request.width, request.height, 32) : nullptr;
  PrepareOffscreenView(request.width, request.height);
}

bool isAmong(AcDbObjectId id, const std::vector<AcDbObjectId>& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The element (or group) in its surroundings: per setup the surroundings alone, then with the
// element. Without numberSteps the files are named without the zoom step.
int renderInSurroundings(AcDbDatabase* database, FeaturePreviewRequest& request, const std::vector<CString>& handles,
                         const CString& key, const std::vector<double>& zoomFactors,
                         std::vector<ImageViewSetup>& setups, bool numberSteps) {
  if (!database || handles.empty()) return 0;
  startImages(request, true);
  if (!request.entityImage || !request.backgroundImage) return 0;
  std::vector<AcDbObjectId> elements;
  AcDbExtents extents;
  AcDbObjectId owner;
  for (const CString& handle : handles)
    if (!addElement(database, handle, elements, extents, &owner)) return 0;
  acadgfx::Opened<AcDbBlockTableRecord> space;
  if (space.open(owner, AcDb::kForRead) != Acad::eOk) return 0;
  // The reference holds because startImages has made the view and nothing in this function resets
  // it.
  nw::render::OffscreenView& view = *renderer().view;
  for (AcDbObjectId id : space->nwEntityIds())
    if (!isAmong(id, elements)) view.add(id);
  // The ids are in the view by now, so the record need not stay open while the pictures are drawn.
  space.reset();
  refreshSetups(extents, zoomFactors, AcGeVector3d::kZAxis, setups);
  bool allWritten = true;
  for (std::size_t n = 0; n < setups.size(); ++n) {
    applySetup(setups[n]);
    int step = numberSteps ? static_cast<int>(n) : -1;
    CString backgroundPath = imageFileName(request, key, L"NoEntity", step);
    // The snapshot stands left of the && on purpose: in the other order, one failure would stop
    // all later pictures from being taken.
    allWritten = snapshotToFile(*request.backgroundImage, backgroundPath) && allWritten;
    recordBackgroundPath(request, backgroundPath);
    for (AcDbObjectId id : elements) view.add(id);
    CString entityPath = imageFileName(request, key, L"Entity", step);
    allWritten = snapshotToFile(*request.entityImage, entityPath) && allWritten;
    recordEntityPath(request, entityPath);
    // Takes the elements out again, or the next setup's background picture would contain them.
    for (AcDbObjectId id : elements) view.erase(id);
  }
  return allWritten ? 1 : 0;
}

}  // namespace

// Makes the view on first use and afterwards only resizes it. Ids added earlier are not removed
// here, so a caller that keeps the view must have erased its own.
void PrepareOffscreenView(int width, int height) {
  RendererState& state = renderer();
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!state.view) state.view.emplace(width, height);
  else if (width != state.lastWidth || height != state.lastHeight) state.view->setSize(width, height);
  state.lastWidth = width;
  state.lastHeight = height;
}

void SetOffscreenView(const AcGePoint3d& position, const AcGePoint3d& target, const AcGeVector3d& up, double fieldWidth,
                      double fieldHeight) {
  try {
    // Without a prepared view the call does nothing, so PrepareOffscreenView has to come first.
    if (!renderer().view) return;
    renderer().view->setCamera(ImageViewSetup{position, target, up, fieldWidth, fieldHeight});
  } catch (...) {
  }
}

// Can be called repeatedly. The sizes are reset together with the view so that they never describe
// one that is gone.
void TearDownOffscreenView() {
  RendererState& state = renderer();
  state.view.reset();
  state.lastWidth = state.lastHeight = 0;
}

std::unique_ptr<nw::render::RgbImage> CreateRgbImage(int width, int height, int bitsPerPixel) {
  // Only 32 bits per pixel are supported; any other depth gives null, as do sizes that are not
  // positive.
  if (bitsPerPixel != 32 || width <= 0 || height <= 0) return nullptr;
  return std::make_unique<nw::render::RgbImage>(width, height);
}

bool SaveImageAsBmp(const nw::render::RgbImage& image, CString path) {
  try {
    // A path of 254 characters is still written; one of 255 gives false.
    if (path.GetLength() > kLongestImagePath || path.IsEmpty()) return false;
    nw::ResolvedPath resolved = nw::resolveForCreate(std::wstring_view(path));
    if (!resolved) return false;
    return static_cast<bool>(nw::render::writeBmp(image, resolved.path));
  } catch (...) {
    return false;
  }
}

std::vector<ImageViewSetup> ImageViewSetupsForExtents(const AcDbExtents& extents, const std::vector<double>& zoomFactors,
                                                      const AcGeVector3d& viewDirection) {
  nw::render::ViewBasis basis = nw::render::viewBasisOf(viewDirection);
  AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  AcGePoint3d centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
  double dx, dy;
  nw::render::extentSizesInView(extents, basis, dx, dy);
  // A straight vertical line has dx 0 and is framed by its dy, as the larger side wins below. Only
  // when both are 0, as for a point, does the tiny field take effect.
  if (dx == 0) dx = kSmallestField;
  if (dy == 0) dy = kSmallestField;
  std::vector<ImageViewSetup> setups;
  for (double factor : zoomFactors) {
    // The field is square and takes the larger side, so the whole extent fits. Example: extents of
    // 40 by 10 seen from above with factor 1.5 give a field of 60 by 60.
    double field = std::max(factor * dx, factor * dy);
    setups.push_back(ImageViewSetup{centre + basis.direction, centre, basis.up, field, field});
  }
  return setups;
}

// Adds to the extents passed in without resetting them, so a caller who wants the block's own
// extents passes empty ones. Entities that cannot be opened are skipped.
void GetBlockRecordExtents(const AcDbBlockTableRecord* record, AcDbExtents& extents) {
  if (!record) return;
  for (AcDbObjectId id : record->nwEntityIds()) {
    acadgfx::Opened<AcDbEntity> entity;
    if (entity.open(id, AcDb::kForRead) != Acad::eOk) continue;
    // An MText without contents shows nothing, but could still report extents through the database
    // fall-back and so widen the frame.
    if (const AcDbMText* text = AcDbMText::cast(entity.get()); text && text->contents().empty()) continue;
    AcGePoint3d lo, hi;
    if (GetEntityExtentCorners(entity.get(), lo, hi)) {
      extents.addPoint(lo);
      extents.addPoint(hi);
    }
  }
}

// Closes the record before drawing, so the caller must take what it needs from it beforehand and
// not use it afterwards. The record's id stays in the view, and removing it is the caller's part.
bool RenderBlockRecordImage(nw::render::RgbImage& image, AcDbBlockTableRecord* record, const AcGeVector3d& viewDirection) {
  if (!record || !renderer().view) return false;
  AcDbExtents extents;
  GetBlockRecordExtents(record, extents);
  // A block without measurable contents still needs a centre for the camera, and its origin serves
  // as one.
  if (extents.isEmpty()) extents.addPoint(record->origin());
  nw::render::ViewBasis basis = nw::render::viewBasisOf(viewDirection);
  AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  AcGePoint3d centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
  double dx, dy;
  nw::render::extentSizesInView(extents, basis, dx, dy);
  // Width and height are passed separately here, without the zoom factor and the square field of
  // ImageViewSetupsForExtents.
  SetOffscreenView(centre + basis.direction, centre, basis.up, dx == 0 ? kSmallestField : dx,
                   dy == 0 ? kSmallestField : dy);
  renderer().view->add(record->objectId());
  record->close();
  return renderer().view->snapshot(image);
}

int AcadGfxGetDetachedEntityImages(AcDbDatabase* database, FeaturePreviewRequest& request,
                                   const std::vector<double>& zoomFactors, std::vector<ImageViewSetup>& viewSetups,
                                   bool isometric) {
  // Declared outside the try block, so the view is also released after an exception has been
  // caught.
  TeardownAtEnd teardown;
  try {
    if (!database || request.handles.empty()) return 0;
    startImages(request, false);
    if (!request.entityImage) return 0;
    std::vector<AcDbObjectId> elements;
    AcDbExtents extents;
    for (const CString& handle : request.handles)
      if (!addElement(database, handle, elements, extents, nullptr)) return 0;
    // Only the elements go into the view, so nothing of their surroundings appears in the picture.
    for (AcDbObjectId id : elements) renderer().view->add(id);
    // The isometric direction has equal parts of x, y and z; otherwise the view is straight from
    // above.
    AcGeVector3d direction = isometric ? AcGeVector3d(1, 1, 1).normal() : AcGeVector3d::kZAxis;
    refreshSetups(extents, zoomFactors, direction, viewSetups);
    const CString key = request.handles.front() + L"GRP";
    // The fixed path counts only when the request names no drawing. Each setup then writes to that
    // one path, so with several setups the last picture is the one that remains.
    const bool toFixedPath = !request.fixedOutputPath.IsEmpty() && request.drawingFileName.IsEmpty();
    bool allWritten = true;
    for (std::size_t n = 0; n < viewSetups.size(); ++n) {
      applySetup(viewSetups[n]);
      CString path = imageFileName(request, key, L"Entity", static_cast<int>(n));
      bool written = snapshotToFile(*request.entityImage, toFixedPath ? request.fixedOutputPath : path);
      if (!written) printLine(L"AcadGfxGetDetachedEntityImages() #1");
      // The picture has already been taken when this is evaluated, so an earlier failure does not
      // stop later setups.
      allWritten = written && allWritten;
      recordEntityPath(request, path);
    }
    return allWritten ? 1 : 0;
  } catch (...) {
    printLine(L"AcadGfxGetDetachedEntityImages() #3");
    return 0;
  }
}

int AcadGfxGetEntityImages(AcDbDatabase* database, FeaturePreviewRequest& request, const std::vector<double>& zoomFactors,
                           std::vector<ImageViewSetup>& viewSetups) {
  TeardownAtEnd teardown;
  try {
    // A single element runs as a group of one, with its own handle as the key and no "GRP" in the
    // file names.
    return renderInSurroundings(database, request, {request.elementHandle}, request.elementHandle, zoomFactors,
                                viewSetups, true);
  } catch (...) {
    return 0;
  }
}

int AcadGfxGetEntityGroupImages(AcDbDatabase* database, FeaturePreviewRequest& request,
                                const std::vector<double>& zoomFactors, std::vector<ImageViewSetup>& viewSetups) {
  TeardownAtEnd teardown;
  try {
    // Must come before the call: front() is evaluated as an argument, ahead of the check for an
    // empty list inside renderInSurroundings, and is undefined on an empty vector.
    if (request.handles.empty()) return 0;
    return renderInSurroundings(database, request, request.handles, request.handles.front() + L"GRP", zoomFactors,
                                viewSetups, true);
  } catch (...) {
    return 0;
  }
}

int AcadGfxGetLayoutImages(AcDbDatabase* database, FeaturePreviewRequest& request, const std::vector<double>& zoomFactors,
                           std::vector<ImageViewSetup>& viewSetups) {
  TeardownAtEnd teardown;
  try {
    if (!database) return 0;
    AcDbObjectId recordId;
    {
      acadgfx::Opened<AcDbDictionary> layouts;
      if (layouts.open(database->layoutDictionaryId(), AcDb::kForRead) != Acad::eOk) return 0;
      // Looks for the first layout whose name matches without regard to case. Layouts that cannot
      // be opened are passed over, and the guards of this inner block close layout and dictionary
      // before any drawing starts.
      for (const auto& entry : layouts->nwEntries()) {
        acadgfx::Opened<AcDbLayout> layout;
        if (layout.open(entry.id, AcDb::kForRead) != Acad::eOk) continue;
        if (CString(layout->getLayoutName()).CompareNoCase(request.layoutName) == 0) {
          recordId = layout->getBlockTableRecordId();
          break;
        }
      }
    }
    // Still null when no layout has the requested name.
    if (recordId.isNull()) return 0;
    acadgfx::Opened<AcDbBlockTableRecord> record;
    if (record.open(recordId, AcDb::kForRead) != Acad::eOk) return 0;
    startImages(request, false);
    if (!request.entityImage) return 0;
    AcDbExtents extents;
    GetBlockRecordExtents(record.get(), extents);
    // Every entity is added, including those that gave no extents and so did not affect the
    // framing.
    for (AcDbObjectId id : record->nwEntityIds()) renderer().view->add(id);
    record.reset();
    refreshSetups(extents, zoomFactors, AcGeVector3d::kZAxis, viewSetups);
    bool allWritten = true;
    for (std::size_t n = 0; n < viewSetups.size(); ++n) {
      applySetup(viewSetups[n]);
      CString path = imageFileName(request, request.layoutName, L"Layout", static_cast<int>(n));
      allWritten = snapshotToFile(*request.entityImage, path) && allWritten;
      recordEntityPath(request, path);
    }
    return allWritten ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int AcadGfxGetEntitySpaceImages(AcDbDatabase* database, FeaturePreviewRequest& request,
                                const std::vector<double>& zoomFactors, std::vector<ImageViewSetup>& viewSetups) {
  TeardownAtEnd teardown;
  try {
    if (!database) return 0;
    startImages(request, true);
    if (!request.entityImage || !request.backgroundImage) return 0;
    std::vector<AcDbObjectId> elements;
    AcDbExtents extents;
    AcDbObjectId space;
    if (!addElement(database, request.elementHandle, elements, extents, &space)) return 0;
    // The owning block goes in as one id, with the element inside it, while the camera is still
    // framed on the element's extents alone.
    renderer().view->add(space);
    refreshSetups(extents, zoomFactors, AcGeVector3d::kZAxis, viewSetups);
    bool allWritten = true;
    for (std::size_t n = 0; n < viewSetups.size(); ++n) {
      applySetup(viewSetups[n]);
      CString entityPath = imageFileName(request, request.elementHandle, L"Entity", static_cast<int>(n));
      CString backgroundPath = imageFileName(request, request.elementHandle, L"NoEntity", static_cast<int>(n));
      bool written = snapshotToFile(*request.entityImage, entityPath);
      *request.backgroundImage = *request.entityImage;
      // The old background file is removed even when the entity picture failed. The save below is
      // then skipped, so no earlier picture remains under that name.
      removeFile(backgroundPath);
      written = written && SaveImageAsBmp(*request.backgroundImage, backgroundPath);
      allWritten = written && allWritten;
      recordEntityPath(request, entityPath);
      recordBackgroundPath(request, backgroundPath);
    }
    return allWritten ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

// Makes one pair of pictures from a drawing read into a side database. The view is not torn down
// at the end, so a series of files can reuse it; the folder must end with its separator, as the
// file name is appended directly.
int AcadGfxGetEntityImagesFromFile(FeaturePreviewRequest& request, double zoomFactor) {
  try {
    Acad::ErrorStatus status;
    std::unique_ptr<AcDbDatabase> database =
        acadgfx::ReadSideDatabase(request.drawingFolder + request.drawingFileName, AcDbDatabase::kForReadAndReadShare, status);
    if (!database) return 0;
    std::vector<ImageViewSetup> setups;
    // The setups start empty and the one zoom factor fills in a single setup, so the file names
    // need no step number.
    int result = renderInSurroundings(database.get(), request, {request.elementHandle}, request.elementHandle,
                                      {zoomFactor}, setups, false);
    // The view must not keep ids of a database that is about to go.
    if (renderer().view) renderer().view->eraseAll();
    return result;
  } catch (...) {
    return 0;
  }
}

bool AcadGfxGetBlockImage(nw::render::RgbImage& image, AcDbDatabase* database, CString& blockName, int width, int height) {
  try {
    if (!database) return false;
    // One bad side replaces both: 300 by 0 becomes 100 by 100.
    if (width <= 0 || height <= 0) width = height = kDefaultBlockImageSide;
    PrepareOffscreenView(width, height);
    // An image that already has the right size is reused, which saves an allocation when many
    // blocks are drawn.
    if (image.width() != width || image.height() != height) image = nw::render::RgbImage(width, height);
    const ACHAR* fileName = nullptr;
    CString title = database->getFilename(fileName) == Acad::eOk && fileName ? GetPathTitle(fileName) : CString();
    // A block name equal to the drawing's own title means the drawing itself, so model space is
    // shown. The parameter is a reference, so the caller sees the changed name.
    if (!title.IsEmpty() && !blockName.IsEmpty() && title.CompareNoCase(blockName) == 0) blockName = L"*Model_Space";
    AcDbBlockTableRecord* record = AcadGfxOpenBlockRecord(database, blockName);
    if (!record) return false;
    // The id has to be taken now, because RenderBlockRecordImage closes the record.
    AcDbObjectId recordId = record->objectId();
    bool drawn = RenderBlockRecordImage(image, record, AcGeVector3d::kZAxis);
    // The view outlives this call, and without the erase the next block's picture would show this
    // block as well.
    renderer().view->erase(recordId);
    return drawn;
  } catch (...) {
    return false;
  }
}

bool AcadGfxGetBlockImageFromFile(nw::render::RgbImage& image, CString drawingPath, CString blockName, int width,
                                  int height) {
  try {
    Acad::ErrorStatus status;
    std::unique_ptr<AcDbDatabase> database =
        acadgfx::ReadSideDatabase(drawingPath, AcDbDatabase::kForReadAndReadShare, status);
    if (!database) return false;
    // The block's id is erased from the view inside this call, before the side database is deleted
    // on return. The name was passed by value, so a change to model space does not reach this
    // function's caller.
    return AcadGfxGetBlockImage(image, database.get(), blockName, width, height);
  } catch (...) {
    return false;
  }
}

bool GetActiveViewportView(AcDbDatabase* database, double& height, double& width, AcGePoint3d& target,
                           AcGeVector3d& viewDirection, double& twist, bool useViewCentre) {
  try {
    if (!database) return false;
    acadgfx::WorkingDatabaseSwitch working(database);
    acadgfx::Opened<AcDbViewportTable> table;
    if (table.open(database->viewportTableId(), AcDb::kForRead) != Acad::eOk) return false;
    AcDbViewportTableRecord* active = nullptr;
    if (table->getAt(L"*Active", active, AcDb::kForRead) != Acad::eOk) return false;
    // Takes over the record that getAt opened, so that it is closed on return.
    acadgfx::Opened<AcDbViewportTableRecord> record(active);
    height = record->height();
    width = record->width();
    viewDirection = record->viewDirection();
    twist = record->viewTwist();
    if (useViewCentre) {
      // The view centre has only x and y, so the target is placed at z 0.
      AcGePoint2d centre = record->centerPoint();
      target = AcGePoint3d(centre.x, centre.y, 0);
    } else {
      target = record->target();
    }
    return true;
  } catch (...) {
    return false;
  }
}

// Takes over only the target and direction of the active viewport. Its height, width and twist are
// read but not used, and the field is set to 1 by 1. A view must have been prepared, or the camera
// call has no effect.
void SetOffscreenViewToActiveViewport(AcDbDatabase* database) {
  double height = 0, width = 0, twist = 0;
  AcGePoint3d target;
  AcGeVector3d direction;
  if (!GetActiveViewportView(database, height, width, target, direction, twist, false)) return;
  // A zero vector gives no direction to build a view basis from, so the view falls back to
  // straight from above.
  if (direction.length() == 0) direction = AcGeVector3d::kZAxis;
  nw::render::ViewBasis basis = nw::render::viewBasisOf(direction);
  SetOffscreenView(target + basis.direction, target, basis.up, 1, 1);
}

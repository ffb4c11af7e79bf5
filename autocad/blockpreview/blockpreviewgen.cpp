#include "autocad/blockpreview/blockpreviewgen.h"

#include "autocad/common/acadgfximages.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/scan/blocklists.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/render/viewcamera.h"
#include "platform/ui/wnd.h"

AcGeVector3d BlockViewDirection(const AcDbExtents& extents) {
  if (extents.isEmpty()) return AcGeVector3d(0, 0, 1);
  const AcGeVector3d d = extents.maxPoint() - extents.minPoint();
  if (d.y > d.x && d.z > d.x) return AcGeVector3d(-1, 0, 0);
  if (d.x > d.y && d.z > d.y) return AcGeVector3d(0, 1, 0);
  if (d.x <= 0 && d.y <= 0 && d.z > 0) return AcGeVector3d(-1, 0, 0);
  return AcGeVector3d(0, 0, 1);
}

AcadBlockPreviewGenerator::~AcadBlockPreviewGenerator() {
  if (view_) view_->eraseAll();
  ReleaseGraphics();
}

void AcadBlockPreviewGenerator::ReleaseGraphics() {
  view_.reset();
  device_ = nullptr;
}

void AcadBlockPreviewGenerator::Refresh() {
  if (!view_) return;
  picture_ = nw::render::RgbImage(view_->width(), view_->height());
  view_->snapshot(picture_);
}

void AcadBlockPreviewGenerator::SetViewToBlockExtents(const AcDbBlockTableRecord& record) {
  try {
    AcDbExtents extents;
    GetBlockRecordExtents(&record, extents);
    if (extents.isEmpty()) return;
    view_->setCamera(nw::render::fitCamera(extents, BlockViewDirection(extents)));
  } catch (...) {
    // The view keeps its previous camera.
  }
}

bool AcadBlockPreviewGenerator::ShowBlock(HWND window, AcDbDatabase* database, const CString& blockName) {
  if (!window || !database) return false;
  CWnd* device = CWnd::FromHandle(window);
  if (!device) return false;
  device_ = window;
  RECT client{};
  device->GetClientRect(&client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (view_) view_->eraseAll();
  if (width <= 0 || height <= 0) return true;
  if (!view_)
    view_ = std::make_unique<nw::render::OffscreenView>(width, height);
  else
    view_->setSize(width, height);

  const ACHAR* fileName = nullptr;
  CString title;
  if (database->getFilename(fileName) == Acad::eOk && fileName) GetFileBaseName(fileName, title);
  AcDbDatabase* source = database;
  if (!title.IsEmpty() && !blockName.IsEmpty() && title.CompareNoCase(blockName) == 0) {
    sideDatabase_.reset();
    auto side = std::make_unique<AcDbDatabase>(true, false);
    AcDbObjectId inserted;
    if (side->insert(inserted, blockName, database, true) != Acad::eOk) return true;
    sideDatabase_ = std::move(side);
    source = sideDatabase_.get();
  }
  acadgfx::Opened<AcDbBlockTable> table;
  if (source->getBlockTable(table.out(), AcDb::kForRead) != Acad::eOk) return true;
  AcDbObjectId recordId;
  if (table->getAt(blockName, recordId) != Acad::eOk) {
    Refresh();
    return true;
  }
  table.reset();
  {
    acadgfx::Opened<AcDbBlockTableRecord> record;
    if (record.open(recordId, AcDb::kForRead) != Acad::eOk) {
      Refresh();
      return true;
    }
    SetViewToBlockExtents(*record.get());
  }
  view_->add(recordId);
  Refresh();
  return true;
}

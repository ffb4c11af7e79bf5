#include "autocad/main/autodraftall.h"

#include <exception>
#include <memory>
#include <vector>

#include "autocad/common/acadgfxgeometry.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/commandline.h"
#include "autocad/common/commands.h"
#include "autocad/conform/featurepreviewsamples.h"
#include "autocad/standards/loginsync.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/symbology/libraryblocks.h"
#include "autocad/symbology/symbology.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/gegeom.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"

namespace nw::plugin {

namespace {

// Entries per row before the samples go on in a new row.
constexpr int kRowLength = 100;
// The room left between samples and between rows, as a share of their size.
constexpr double kSpacing = 1.1;

// No message boxes from layer and style creation, and the symbology apply kept from turning them
// back on, for as long as the run lasts.
class UnattendedRunScope {
 public:
  UnattendedRunScope() : warnings_(ShowMessagesInBoxes) {
    ShowMessagesInBoxes = false;
    GetSymbologyEnvironment().unattendedDrafting = true;
  }
  ~UnattendedRunScope() {
    ShowMessagesInBoxes = warnings_;
    GetSymbologyEnvironment().unattendedDrafting = false;
  }
  UnattendedRunScope(const UnattendedRunScope&) = delete;
  UnattendedRunScope& operator=(const UnattendedRunScope&) = delete;

 private:
  bool warnings_;
};

// The table as the source of the styles the apply creates.
class CurrentTableScope {
 public:
  explicit CurrentTableScope(const CString& tableName) : previous_(GlobalCommands.currentTableName) {
    GlobalCommands.currentTableName = tableName;
  }
  ~CurrentTableScope() { GlobalCommands.currentTableName = previous_; }
  CurrentTableScope(const CurrentTableScope&) = delete;
  CurrentTableScope& operator=(const CurrentTableScope&) = delete;

 private:
  CString previous_;
};

class ProgressWindowScope {
 public:
  ProgressWindowScope() : window_(CProgressDlg::Open(true)) {}
  ~ProgressWindowScope() { CProgressDlg::Close(); }
  ProgressWindowScope(const ProgressWindowScope&) = delete;
  ProgressWindowScope& operator=(const ProgressWindowScope&) = delete;
  CProgressDlg* operator->() const { return window_; }

 private:
  CProgressDlg* window_;
};

// Where the next sample goes: samples stand side by side, each raised above the row base by the
// top of its main element's box, and a row is as high as its highest sample.
class SampleRows {
 public:
  // The move that takes a sample whose main element's box is `box` to the x cursor.
  AcGeVector3d MoveFor(const AcDbExtents& box) const {
    return AcGeVector3d(xCursor_ - box.minPoint().x, yOffset_ + box.maxPoint().y, 0);
  }
  // The row holds the sample whose whole box is `box`.
  void Advance(const AcDbExtents& box) {
    xCursor_ += kSpacing * (box.maxPoint().x - box.minPoint().x);
    const double height = box.maxPoint().y - box.minPoint().y;
    if (height > rowHeight_) rowHeight_ = height;
  }
  void BreakAfter(int entryNumber) {
    if ((entryNumber + 1) % kRowLength != 0) return;
    yOffset_ += kSpacing * rowHeight_;
    xCursor_ = 0;
    rowHeight_ = 0;
  }

 private:
  double xCursor_ = 0;
  double yOffset_ = 0;
  double rowHeight_ = 0;
};

// A reference of the drawing's block at the origin in model space; null when the drawing has
// no such block.
AcDbObjectId AppendBlockReference(AcDbDatabase* database, const CString& blockName) {
  AcDbBlockTableRecord* block = AcadGfxOpenBlockRecord(database, blockName);
  if (block == nullptr) return AcDbObjectId::kNull;
  const AcDbObjectId blockId = block->objectId();
  block->close();
  AcDbBlockTableRecord* modelSpace = AcadGfxOpenModelSpace(database);
  if (modelSpace == nullptr) return AcDbObjectId::kNull;
  auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d::kOrigin, blockId);
  AcDbObjectId referenceId;
  const Acad::ErrorStatus appended = modelSpace->appendAcDbEntity(referenceId, reference.get());
  modelSpace->close();
  if (appended != Acad::eOk) return AcDbObjectId::kNull;
  reference.release()->close();
  return referenceId;
}

// The sample of one feature: the main element (null for none) and the further elements.
AcDbObjectId MakeSample(AcDbDatabase* database, const Feature& feature, std::vector<AcDbObjectId>& extras) {
  const auto& cell = feature.Symbology.rec.elm.cell;
  const CString blockName = TextOf(cell.cCellNameA);
  if (LookupElementClass(feature.Symbology.rec.elm.iType) == FEATURETYPE_CELL && !blockName.IsEmpty()) {
    const CString library = TextOf(cell.cCellLibNameA);
    if (!InsertFeatureBlock(library, blockName))
      acutPrintf(L"%s\r\n", FeatureBlockLoadFailure(library, blockName).GetString());
    return AppendBlockReference(database, blockName);
  }
  return BuildFeatureSampleGeometry(database, feature, &extras, false);
}

// Moves the sample to its place in the row; the further elements take the main element's layer
// and colour.
void PlaceSample(AcDbObjectId main, const std::vector<AcDbObjectId>& extras, SampleRows& rows) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, main, AcDb::kForWrite) != Acad::eOk) return;
  // The box always holds the origin, where the sample was made.
  AcDbExtents box(AcGePoint3d::kOrigin, AcGePoint3d::kOrigin);
  AcDbExtents extents;
  if (entity->getGeomExtents(extents) == Acad::eOk) box.addExt(extents);
  const AcGeMatrix3d move = AcGeMatrix3d::translation(rows.MoveFor(box));
  entity->transformBy(move);
  const AcDbObjectId layer = entity->layerId();
  const AcCmColor color = entity->color();
  entity->close();
  for (AcDbObjectId id : extras) {
    AcDbEntity* extra = nullptr;
    if (acdbOpenAcDbEntity(extra, id, AcDb::kForWrite) != Acad::eOk) continue;
    AcDbExtents extraExtents;
    if (extra->getGeomExtents(extraExtents) == Acad::eOk) box.addExt(extraExtents);
    extra->setLayer(layer, true);
    extra->setColor(color, true);
    extra->transformBy(move);
    extra->close();
  }
  rows.Advance(box);
}

// Draws one entry; true when it produced an element.
bool DraftEntry(AcDbDatabase* database, const CString& tableName, const Feature& feature, int entryNumber,
                SampleRows& rows) {
  std::vector<AcDbObjectId> extras;
  AcDbObjectId main = MakeSample(database, feature, extras);
  if (main.isNull()) return false;
  const std::unique_ptr<FeatureSymbology> symbology =
      feature.GetDraftSymbology(GetSymbologyEnvironment().pickLibraryBlock);
  if (!symbology) return true;
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, main, AcDb::kForWrite) != Acad::eOk) return false;
  {
    CurrentTableScope table(tableName);
    Symbology applied;
    applied.ApplyToEntity(symbology.get(), &entity, 1.0, &GlobalCommands, nullptr, database);
    // A multiline given another style is drawn anew: the pointer names the new one.
    main = entity->objectId();
  }
  PlaceSample(main, extras, rows);
  rows.BreakAfter(entryNumber);
  return true;
}

int DraftTable(AcDbDatabase* database, const CString& tableName, int tableIndex, ProgressWindowScope& progress,
               SampleRows& rows) {
  FeatureTable table(tableIndex);
  // A table that cannot be read has no entries and adds nothing to the drawing.
  table.Load(tableName);
  const int entryCount = static_cast<int>(table.Features().size());
  progress->SetRange(entryCount);
  progress->AddLine(L"Processing " + tableName + L"...", false);
  int generated = 0;
  int entryNumber = 0;
  for (const std::unique_ptr<Feature>& feature : table.Features()) {
    ++entryNumber;
    if (!feature) continue;
    try {
      if (DraftEntry(database, tableName, *feature, entryNumber, rows)) ++generated;
    } catch (const std::exception&) {
      // A feature that cannot be drawn does not keep the others from being drawn.
    }
    if (entryNumber % 10 == 0) progress->SetPosition(entryNumber);
  }
  rows.BreakAfter(entryCount);
  return generated;
}

}  // namespace

int DraftAllFeatureSamples() {
  AcDbDatabase* database = acdbHostApplicationServices()->workingDatabase();
  int generated = 0;
  {
    const std::vector<CString> tableNames = NcadGfxGetCurrentDatasourceTableNames();
    UnattendedRunScope unattended;
    ProgressWindowScope progress;
    SampleRows rows;
    for (std::size_t i = 0; i < tableNames.size(); ++i)
      generated += DraftTable(database, tableNames[i], static_cast<int>(i) + 1, progress, rows);
  }
  if (AcApDocument* document = acDocManager->curDocument())
    commandLineHost().send(document, L"(command \"_zoom\" \"all\")\n");
  return generated;
}

void CmdAutoDraftAll() {
  try {
    const int generated = DraftAllFeatureSamples();
    CString message;
    message.Format(L"Generated totaly %d elements.", generated);
    MessageBoxW(adsw_acadMainWnd(), message, L"Normwright", MB_OK | MB_ICONINFORMATION);
  } catch (const std::exception&) {
    // The command ends quietly; what was drawn stays.
  }
}

}  // namespace nw::plugin

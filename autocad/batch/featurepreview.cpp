/*
 * Pictures a faulty element, gives it the target feature's symbology inside its own drawing,
 * pictures it again and lets the change be undone. Both builders take the same path: find the
 * element's group, clear the highlight, silence messages, open the drawing, draw, apply the
 * replacement, draw again. The views of the first drawing call are handed to the second, which
 * gets no zoom steps of its own. Two scope objects hold the state to be restored, so an early
 * return or an exception restores it too.
 */
#include "autocad/batch/featurepreview.h"

#include <exception>
#include <utility>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfximages.h"
#include "autocad/common/acadgfxsupport.h"
#include "autocad/common/commands.h"
#include "autocad/common/switchbitmaps.h"
#include "autocad/conform/rangesdialog.h"
#include "autocad/scan/kndrawingscale.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/symbology/symbology.h"
#include "autocad/symbology/symbologyenvironment.h"
#include "autocad/tools/toolsdisplay.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbtrans.h"
#include "platform/ui/msgbox.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/feature.h"

namespace {

// One step, because the mapping preview takes only the front image of each drawing call.
const std::vector<double> kMappingZoom = {1.1};
const std::vector<double> kZoomSteps = {1, 2, 3, 5, 7, 10, 20};

// An empty folder stays empty, since a lone slash would turn a file name into a path from the
// root.
CString WithSeparator(CString folder) {
  if (!folder.IsEmpty() && folder.Right(1) != L"/" && folder.Right(1) != L"\\") folder += L"/";
  return folder;
}

// An element changed in place keeps its handle, so the pictures before and after go to separate
// folders and cannot replace each other.
CString PreviewFolder(bool fixed) {
  return WithSeparator(GetClientDataFolder(fixed ? L"FeaturePreview/Fixed" : L"FeaturePreview", true));
}

// The standards routines report on the command line and the symbology writer shows no box for
// as long as a preview draws.
class QuietPreviewScope {
 public:
  // Both old values are read before either is changed, and the destructor writes them back, so
  // nested scopes restore correctly.
  QuietPreviewScope()
      : messagesInBoxes_(ShowMessagesInBoxes), unattended_(GetSymbologyEnvironment().unattendedDrafting) {
    ShowMessagesInBoxes = false;
    GetSymbologyEnvironment().unattendedDrafting = true;
  }
  ~QuietPreviewScope() {
    ShowMessagesInBoxes = messagesInBoxes_;
    GetSymbologyEnvironment().unattendedDrafting = unattended_;
  }
  QuietPreviewScope(const QuietPreviewScope&) = delete;
  QuietPreviewScope& operator=(const QuietPreviewScope&) = delete;

 private:
  bool messagesInBoxes_;
  bool unattended_;
};

// The element's drawing for a preview: the open document locked with a transaction begun, or
// the file read into a side database. Whatever was changed is undone when the object goes.
class PreviewDrawing {
 public:
  // On failure database_ stays null, which is what the builders test. document_ is set only once
  // the lock is granted, so the destructor never unlocks a document this object did not lock.
  explicit PreviewDrawing(const CString& path) {
    if (AcApDocument* document = AcadGfxGetDocument(path)) {
      if (acDocManager->lockDocument(document, AcAp::kWrite, nullptr, nullptr, true) != Acad::eOk) return;
      document_ = document;
      database_ = document->database();
      transaction_ = actrTransactionManager->startTransaction() != nullptr;
      return;
    }
    // Built without default contents, as readDwgFile requires of a database it fills, and without
    // a tie to a document.
    auto side = std::make_unique<AcDbDatabase>(false, true);
    if (side->readDwgFile(path, AcDbDatabase::kForReadAndWriteNoShare) != Acad::eOk) {
      MessageBoxW(nullptr, L"Can not read file :" + path, L"Normwright", MB_OK);
      return;
    }
    side_ = std::move(side);
    database_ = side_.get();
  }
  // The abort comes first because rolling back writes to the database and needs the lock. A side
  // database is freed by its pointer afterwards, without a save.
  ~PreviewDrawing() {
    if (transaction_) actrTransactionManager->abortTransaction();
    if (document_) acDocManager->unlockDocument(document_);
  }
  PreviewDrawing(const PreviewDrawing&) = delete;
  PreviewDrawing& operator=(const PreviewDrawing&) = delete;

  AcDbDatabase* database() const { return database_; }

 private:
  AcApDocument* document_ = nullptr;
  bool transaction_ = false;
  std::unique_ptr<AcDbDatabase> side_;
  AcDbDatabase* database_ = nullptr;
};

// The handle is passed apart from the element because the replaced element may have a new one; the
// file still comes from the element.
FeaturePreviewRequest MakeRequest(const GroupElement& element, const CString& handle, int side, bool fixed) {
  FeaturePreviewRequest request;
  request.drawingFileName = GetPathFileName(element.file);
  request.drawingFolder = WithSeparator(GetPathFolder(element.file));
  request.elementHandle = handle;
  request.handles = {handle};
  request.width = side;
  request.height = side;
  request.imageFolder = PreviewFolder(fixed);
  return request;
}

// Applies the replacement symbology to the element of the drawing (closing it); the handle of
// the element that now carries it, or empty when the element does not open or no symbology was
// chosen.
CString ApplyReplacement(AcDbDatabase* database, const CString& handle, const Feature& target,
                         const CString& tableName) {
  // An empty result, here and below, tells the builders to stop after the first picture.
  AcDbEntity* entity = AcadGfxOpenEntityByHandle(database, handle, AcDb::kForWrite);
  if (!entity) return CString();
  acadgfx::Opened<AcDbEntity> held(entity);
  const acadgfx::WorkingDatabaseSwitch working(database);
  // The writer is handed GlobalCommands below, so the table name has to be in place before that
  // call.
  GlobalCommands.currentTableName = tableName;
  const std::unique_ptr<FeatureSymbology> symbology = GetReplacementSymbology(target, tableName);
  if (!symbology) return CString();
  const double savedScale = GetSavedDrawingScale(database);
  // Only the copy returned above is scaled, so the target feature keeps its own values. Dimensions
  // and drawings without a positive saved scale skip this step.
  if (symbology->iElementClass != FEATURETYPE_DIMENSION && savedScale > 0)
    ScaleSymbologyRecord(&symbology->rec, savedScale, true);
  // Ownership passes to the writer; otherwise `held` would close the entity a second time.
  AcDbEntity* written = held.release();
  Symbology writer;
  // The writer closes the entity; a replaced one comes back as the new object.
  // A drawing without a saved scale is written at scale 1, never at the "none" value.
  writer.ApplyToEntity(symbology.get(), &written, savedScale > 0 ? savedScale : 1.0, &GlobalCommands, nullptr,
                       database);
  // Without a new object or a readable handle, the element is taken to have kept its old one.
  const CString replaced = written ? AcadGfxGetHandleTextOfId(written->objectId()) : CString();
  return replaced.IsEmpty() ? handle : replaced;
}

// No element stays highlighted in the drawing while its preview is drawn.
void ClearHighlight() {
  if (ToolsDisplay* display = ToolsDisplay::Instance()) display->Reset();
}

}  // namespace

// Ranges are decided first and end the function, so a feature drafted by ranges is never asked for
// a library block. The other paths work on a copy, and the feature itself stays unchanged.
std::unique_ptr<FeatureSymbology> GetReplacementSymbology(const Feature& target, const CString& tableName) {
  const FeatureSymbology& own = target.Symbology;
  if (own.Check(iDraftByRanges) != 0) return ChooseRangeSymbology(target, tableName, nullptr);
  auto copy = std::make_unique<FeatureSymbology>(own);
  // The block is asked for only when a library is attached and named and no cell name is fixed
  // yet.
  if (own.iElementClass == FEATURETYPE_CELL && own.Check(bAttachLibrary) != 0 &&
      own.rec.elm.cell.cCellLibNameA[0] != 0 && own.Check(bCheckCellName) == 0) {
    const CString blockName = PickLibraryBlockOf(TextOf(own.rec.elm.cell.cCellLibNameA));
    if (!blockName.IsEmpty()) {
      SetText(copy->rec.elm.cell.cCellNameA, blockName.GetString());
      copy->Check(bCheckCellName) = 1;
    }
  }
  return copy;
}

// "a, b;c" becomes three lines, while a comma without a space, as in "1,5", stays in its line.
CString PreviewDescriptionText(CString description) {
  description.Replace(L", ", L"\r\n");
  description.Replace(L";", L"\r\n");
  return description;
}

bool BuildMappingPreview(const ConformDataSet& set, const GroupElement& element, const Feature& target,
                         const CString& tableName, int side, MappingPreview& preview) {
  // Cleared first, so a false return leaves no pictures of an earlier element behind.
  preview = MappingPreview{};
  if (side <= 3) return false;
  const SymbologyGroup* group = set.FindGroupOf(element);
  if (!group || LookupElementClass(group->RawElementType()) != target.Symbology.iElementClass) return false;
  try {
    ClearHighlight();
    // Declared before the drawing and so destroyed after it: messages stay quiet while the
    // transaction is aborted.
    const QuietPreviewScope quiet;
    PreviewDrawing drawing(element.file);
    if (!drawing.database()) return false;

    FeaturePreviewRequest first = MakeRequest(element, element.handle, side, false);
    // A temporary feature carries the group's symbology, so both descriptions are worded by the
    // same GetDescription.
    Feature faulty;
    faulty.SetSymbology(group->symbology);
    preview.faultyDescription = PreviewDescriptionText(faulty.GetDescription(true));
    std::vector<ImageViewSetup> views;
    // The views are filled here and used again below, which gives both pictures the same framing.
    AcadGfxGetDetachedEntityImages(drawing.database(), first, kMappingZoom, views, false);
    if (!first.entityImagePaths.empty()) preview.faultyImage = first.entityImagePaths.front();

    const CString handle = ApplyReplacement(drawing.database(), element.handle, target, tableName);
    if (handle.IsEmpty()) return true;
    FeaturePreviewRequest second = MakeRequest(element, handle, side, true);
    AcadGfxGetDetachedEntityImages(drawing.database(), second, {}, views, false);
    if (!second.entityImagePaths.empty()) preview.targetImage = second.entityImagePaths.front();
    preview.targetDescription = PreviewDescriptionText(target.GetDescription(true));
    return true;
  } catch (const std::exception&) {
    // The drawing has already been rolled back here, since the scope objects go before the handler
    // runs. A finished first picture still counts as a result.
    return !preview.faultyImage.IsEmpty();
  }
}

// Unlike the mapping preview, this one does not compare the element class with the target's.
bool BuildZoomPreview(const ConformDataSet& set, const GroupElement& element, const Feature& target,
                      const CString& tableName, std::vector<PreviewImagePair>& sets, CString& caption) {
  sets.clear();
  caption.Empty();
  const SymbologyGroup* group = set.FindGroupOf(element);
  if (!group) return false;
  try {
    ClearHighlight();
    const QuietPreviewScope quiet;
    PreviewDrawing drawing(element.file);
    if (!drawing.database()) return false;

    caption = L"First image : Element(" + TextOf(group->symbology.elm.cTypeNameA) + L")" + L"in file" +
              GetPathFileName(element.file) + L"(" + element.handle + L")\r\n";
    FeaturePreviewRequest before = MakeRequest(element, element.handle, kZoomPreviewSize, false);
    std::vector<ImageViewSetup> views;
    AcadGfxGetEntityImages(drawing.database(), before, kZoomSteps, views);
    // Stored before the replacement is tried, so a later failure still leaves the "before" set.
    sets.push_back(PreviewImagePair{CString(), CString(), before.entityImagePaths, before.backgroundImagePaths});

    const CString handle = ApplyReplacement(drawing.database(), element.handle, target, tableName);
    if (handle.IsEmpty()) return true;
    FeaturePreviewRequest after = MakeRequest(element, handle, kZoomPreviewSize, true);
    AcadGfxGetEntityImages(drawing.database(), after, {}, views);
    sets.push_back(PreviewImagePair{CString(), CString(), after.entityImagePaths, after.backgroundImagePaths});
    // Added only once the second set exists, so the caption never speaks of an image that is not
    // there.
    caption += L"Second image : Replaced with \"" + target.Name + L"\" feature from" + tableName + L" feature table";
    return true;
  } catch (const std::exception&) {
    return !sets.empty();
  }
}

void ShowZoomPreview(const ConformDataSet& set, const GroupElement& element, const Feature& target,
                     const CString& tableName) {
  std::vector<PreviewImagePair> sets;
  CString caption;
  // One set alone counts as success for the builder, but the window compares two and is not opened
  // for less.
  if (!BuildZoomPreview(set, element, target, tableName, sets, caption) || sets.size() < 2) return;
  CSwitchBitmapsDialog::Show(std::move(sets), 1, caption);
}

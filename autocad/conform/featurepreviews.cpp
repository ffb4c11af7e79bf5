/*
 * Renders features into small bitmaps by way of a scratch drawing that belongs to no document.
 * DrawFeature does the work for one feature: it builds the sample, applies the drafting symbology
 * while a DraftingContextScope is in force, then renders the main element and its extras.
 * GenerateFeaturePreviews runs it over a table with one shared drawing, and RenderFeaturePreview
 * runs it once with a drawing of its own. The two scope classes change global settings and restore
 * them in their destructors, so an early return or an exception restores them too.
 */
#include "autocad/conform/featurepreviews.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/acadgfxdocs.h"
#include "autocad/common/acadgfximages.h"
#include "autocad/common/commands.h"
#include "autocad/conform/featurepreviewfolders.h"
#include "autocad/conform/featurepreviewsamples.h"
#include "autocad/standards/standardsdocs.h"
#include "autocad/standards/standardsmessages.h"
#include "autocad/symbology/symbology.h"
#include "platform/cad/dbapserv.h"
#include "qvslib/src/base/filepaths.h"
#include "qvslib/src/base/progressdlg.h"
#include "qvslib/src/ftm/elementclass.h"
#include "qvslib/src/ftm/featuretable.h"

namespace {

constexpr int kPictureSize = 32;

// Missing styles go to the command line while pictures are made.
class QuietStandardsScope {
 public:
  // The earlier value is saved rather than assumed to be true, so nested scopes restore correctly.
  QuietStandardsScope() : previous_(ShowMessagesInBoxes) { ShowMessagesInBoxes = false; }
  ~QuietStandardsScope() { ShowMessagesInBoxes = previous_; }
  QuietStandardsScope(const QuietStandardsScope&) = delete;
  QuietStandardsScope& operator=(const QuietStandardsScope&) = delete;

 private:
  bool previous_;
};

// The scratch drawing as the working database and the table as the source of styles, while the
// symbology is applied.
class DraftingContextScope {
 public:
  // The initializer list reads the old database and table name before the body replaces them; the
  // destructor puts both back.
  DraftingContextScope(AcDbDatabase* drawing, const CString& tableName)
      : database_(acdbHostApplicationServices()->workingDatabase()), table_(GlobalCommands.currentTableName) {
    acdbHostApplicationServices()->setWorkingDatabase(drawing);
    GlobalCommands.currentTableName = tableName;
  }
  ~DraftingContextScope() {
    GlobalCommands.currentTableName = table_;
    acdbHostApplicationServices()->setWorkingDatabase(database_);
  }
  DraftingContextScope(const DraftingContextScope&) = delete;
  DraftingContextScope& operator=(const DraftingContextScope&) = delete;

 private:
  AcDbDatabase* database_;
  CString table_;
};

double ZoomFactor(const Feature& feature) {
  switch (GetElementClass(feature.Symbology.rec.elm.iType)) {
    case FEATURETYPE_LINEAR:
    case FEATURETYPE_SOLID:
    case FEATURETYPE_LEADER: return 1.2;
    case FEATURETYPE_HATCH: return 1.5;
    default: return 1.1;
  }
}

// The extras take the main element's layer and colour.
void MatchExtras(AcDbObjectId main, const std::vector<AcDbObjectId>& extras) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, main, AcDb::kForRead) != Acad::eOk) return;
  // Layer and colour are copied out before close(), because the entity must not be read through
  // the pointer afterwards.
  const AcDbObjectId layer = entity->layerId();
  const AcCmColor color = entity->color();
  entity->close();
  for (AcDbObjectId id : extras) {
    AcDbEntity* extra = nullptr;
    // An extra that cannot be opened keeps its own layer and colour; the remaining ones are still
    // matched.
    if (acdbOpenAcDbEntity(extra, id, AcDb::kForWrite) != Acad::eOk) continue;
    extra->setLayer(layer, true);
    extra->setColor(color, true);
    extra->close();
  }
}

// RenderFeaturePreview accepts only Rendered. GenerateFeaturePreviews goes on with the next
// feature whatever the outcome; NoSample and NotOpened merely skip the progress step.
enum class Drawn { NoSample, NoSymbology, NotOpened, Rendered, NotRendered };

// Samples, applies and renders one feature into `outputPath`, the scratch drawing's model space
// being empty.
Drawn DrawFeature(AcDbDatabase* drawing, const CString& tableName, const Feature& feature, const CString& outputPath,
                  const CString& drawingFolder) {
  std::vector<AcDbObjectId> extras;
  AcDbObjectId main = BuildFeatureSampleGeometry(drawing, feature, &extras, false);
  if (main.isNull()) return Drawn::NoSample;
  const std::unique_ptr<FeatureSymbology> symbology = feature.GetDraftSymbology(nullptr);
  if (!symbology) return Drawn::NoSymbology;
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, main, AcDb::kForWrite) != Acad::eOk) return Drawn::NotOpened;
  {
    // Lives only until the inner block ends, so the previous working database and table name are
    // back before the rendering starts.
    DraftingContextScope context(drawing, tableName);
    Symbology applied;
    applied.ApplyToEntity(symbology.get(), &entity, 1.0, &GlobalCommands, nullptr, nullptr);
    // A multiline given another style is drawn anew: the pointer names the new one.
    main = entity->objectId();
    MatchExtras(main, extras);
  }
  FeaturePreviewRequest request;
  request.drawingFolder = drawingFolder;
  request.elementHandle = AcadGfxGetHandleTextOfId(main);
  request.imageFolder = GetClientDataFolder(L"FeaturePreview/", true);
  request.width = kPictureSize;
  request.height = kPictureSize;
  // The main element comes first, then the extras, so that the picture shows the whole sample and
  // not just the main element.
  request.handles.push_back(request.elementHandle);
  for (AcDbObjectId id : extras) request.handles.push_back(AcadGfxGetHandleTextOfId(id));
  request.fixedOutputPath = outputPath;
  std::vector<ImageViewSetup> setups;
  const int written = AcadGfxGetDetachedEntityImages(drawing, request, {ZoomFactor(feature)}, setups,
                                                     IsSolidDraftingCommand(feature) != 0);
  return written != 0 ? Drawn::Rendered : Drawn::NotRendered;
}

// Asked only by GenerateFeaturePreviews; RenderFeaturePreview draws a feature without this test.
bool Drawable(const Feature& feature) {
  const int elementClass = LookupElementClass(feature.Symbology.rec.elm.iType);
  // The class table gives separators' raw types no class: the feature itself knows.
  return elementClass != FEATURETYPE_CELL && elementClass != FEATURETYPE_SEPARATOR && !feature.IsSeparator();
}

}  // namespace

int GenerateFeaturePreviews(const FeatureTable& table, const std::vector<int>* featureIds) {
  QuietStandardsScope quiet;
  try {
    const CString tableName = table.GetName();
    // This first call only works out the path, so that old pictures can be removed.
    // RemoveFeaturePreviewFolder also takes away the folder itself, which is why the second call
    // creates it.
    CString folder = FeaturePreviewTableFolder(table.GetDataSourceName(), tableName, false);
    if (folder.IsEmpty()) return 0;
    if (featureIds == nullptr) RemoveFeaturePreviewFolder(folder);
    folder = FeaturePreviewTableFolder(table.GetDataSourceName(), tableName, true);
    if (folder.IsEmpty()) return 0;
    // One drawing serves all features in turn, which saves building a new one for each row.
    AcDbDatabase drawing(true, true);
    CProgressDlg* progress = CProgressDlg::Open(true);
    progress->SetRange(static_cast<int>(table.Features().size()));
    int counted = 0;
    for (const auto& row : table.Features()) {
      // Counted before any row is skipped, so the position refers to table rows and fits the range
      // set above.
      ++counted;
      const Feature& feature = *row;
      if (!Drawable(feature)) continue;
      if (featureIds != nullptr && std::find(featureIds->begin(), featureIds->end(), feature.Id) == featureIds->end())
        continue;
      // DrawFeature expects an empty model space; without this the samples of earlier features
      // would pile up in the drawing.
      AcadGfxEraseBlockContents(&drawing, L"*Model_Space");
      CString path;
      path.Format(L"%s%d.bmp", folder.GetString(), feature.Id);
      const Drawn drawn = DrawFeature(&drawing, tableName, feature, path, GetPathFolder(tableName) + L"/");
      if (drawn == Drawn::NoSample || drawn == Drawn::NotOpened) continue;
      // Moves the bar at every tenth row only. If row 10 is skipped, the bar waits until row 20.
      if (counted % 10 == 0) progress->SetPosition(counted);
    }
    CProgressDlg::Close();
    return 1;
  } catch (const std::exception&) {
    // The dialog is held by a plain pointer and no destructor closes it, so this path has to do so
    // as well.
    CProgressDlg::Close();
    return 0;
  }
}

bool RenderFeaturePreview(const CString& tableName, const Feature& feature, const CString& outputPath) {
  QuietStandardsScope quiet;
  try {
    // A new drawing starts with an empty model space, so nothing needs erasing before DrawFeature.
    AcDbDatabase drawing(true, true);
    return DrawFeature(&drawing, tableName, feature, outputPath, GetPathFolder(outputPath) + L"/") == Drawn::Rendered;
  } catch (const std::exception&) {
    return false;
  }
}

// Routing of the editor's commands that reach the drawing and its standards.
#include "autocad/fte/acadftedialog.h"

// The result tells only whether the id belongs to this group of commands, not how the command
// went: a handler that stops early still gives true. Any other id gives false with nothing run.
bool AcadFTEDialog::RunDrawingCommand(UINT id) {
  switch (id) {
    case kMultiEditCommand: OnMultiEditSymbology(); return true;
    case kMemorizeCommand: OnMemorizeLayersStyles(); return true;
    case kSynchronizationDataCommand: OnShowSynchronizationData(); return true;
    case kIdentifyFeatureCommand: OnIdentifyFeature(); return true;
    case kAddFeaturesCommand: OnAddFeatures(); return true;
    case kFindInDrawingCommand: OnFindFeatureInDwg(); return true;
    case kFeaturePreviewCommand: OnFeaturePreview(); return true;
    case kGenerateIconsCommand: OnGenerateFeatureIcons(); return true;
    case kDeleteIconsCommand: OnDeleteFeatureIcons(); return true;
    default: return false;
  }
}

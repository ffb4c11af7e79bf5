#include "autocad/tools/toolsingletons.h"

#include "autocad/tools/dispacadobjdialog.h"
#include "autocad/tools/featuretools.h"
#include "autocad/tools/toolsdisplay.h"
#include "autocad/tools/toolsreferences.h"
#include "autocad/tools/zoomacadobjdialog.h"

void ReleaseToolSingletons() {
  AcadDispAcadObjDialog::ReleaseInstance();
  AcadZoomAcadObjDialog::ReleaseInstance();
  ToolsDisplay::ReleaseInstance();
  FeatureTools::ReleaseInstance();
  ReleaseToolsWindows();
}

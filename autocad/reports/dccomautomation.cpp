/*
 * Drives the host through its automation objects and folds each failure, be it a missing
 * application object, a failed result code or an exception, into false. The regeneration goes out
 * as a command string instead and reports nothing.
 */
#include "autocad/reports/dccomautomation.h"

#include "autocad/common/commands.h"
#include "platform/com/acadapp.h"
#include "platform/com/acaddocument.h"

bool ComZoomExtents() {
  try {
    IAcadApplication* application = acedGetAcadApplication();
    return application && SUCCEEDED(application->ZoomExtents());
  } catch (...) {
    return false;
  }
}

bool ComZoomWindow(const AcGePoint3d& cornerOne, const AcGePoint3d& cornerTwo) {
  try {
    IAcadApplication* application = acedGetAcadApplication();
    // The automation call takes each corner as an array of three doubles in the order x, y, z.
    const double one[3] = {cornerOne.x, cornerOne.y, cornerOne.z};
    const double two[3] = {cornerTwo.x, cornerTwo.y, cornerTwo.z};
    return application && SUCCEEDED(application->ZoomWindow(one, two));
  } catch (...) {
    return false;
  }
}

bool ComNewDrawing() {
  try {
    IAcadApplication* application = acedGetAcadApplication();
    IAcadDocuments* documents = nullptr;
    if (!application || FAILED(application->get_Documents(&documents)) || !documents) return false;
    return SUCCEEDED(documents->Add(nullptr));
  } catch (...) {
    return false;
  }
}

void DcRegen() {
  try {
    // The newline ends the expression as Enter would, so the command line evaluates it.
    GlobalCommands.SendCommandString(L"(command \"_regen\"  )\n");
  } catch (...) {
  }
}

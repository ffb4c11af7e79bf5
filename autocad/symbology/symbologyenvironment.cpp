#include "autocad/symbology/symbologyenvironment.h"

#include "autocad/common/commands.h"

SymbologyEnvironment& GetSymbologyEnvironment() {
  static SymbologyEnvironment environment;
  return environment;
}

DrawingScaleFacts ProcessDrawingScale() {
  const auto& source = GetSymbologyEnvironment().drawingScale;
  return source ? source() : DrawingScaleFacts();
}

CString PickLibraryBlockOf(const CString& library) {
  const auto& pick = GetSymbologyEnvironment().pickLibraryBlock;
  return pick ? pick(library) : CString();
}

double SymbologyTolerance() {
  const double entityTolerance = GetSymbologyEnvironment().entityTolerance;
  if (entityTolerance > 0) return entityTolerance;
  const double stateTolerance = GlobalCommands.state.symbologyTolerance;
  return stateTolerance > 0 ? stateTolerance : 0.001;
}

bool IsUnattendedSymbologyRun() {
  const auto& environment = GetSymbologyEnvironment();
  return environment.unattendedDrafting || environment.conformPreview;
}

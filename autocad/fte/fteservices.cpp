/*
 * Keeps one shared set of save callbacks, and skips the renumbering call while none has been
 * installed.
 */
#include "autocad/fte/fteservices.h"

FeatureTableEditorSaveServices& GetFeatureTableEditorSaveServices() {
  static FeatureTableEditorSaveServices services;
  return services;
}

void TellFeaturesRenumbered(const CString& table, const std::map<int, int>& savedIds) {
  if (const auto& tell = GetFeatureTableEditorSaveServices().featuresRenumbered) tell(table, savedIds);
}

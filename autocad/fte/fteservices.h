// What the feature table editor asks of higher subsystems without including them: when a save
// gave a table's features new Ids, the drafting palettes' remembered entries (history,
// favorites, torn-off folders) are told the new Ids, so they keep naming the same features. The
// plug-in core installs the service at start-up (autocad/main/subsystemwiring.cpp); unset, nothing
// is told. Main thread only.
#pragma once

#include <functional>
#include <map>

#include "platform/mfc/afxstr.h"

struct FeatureTableEditorSaveServices {
  // The saved table's name and, for each feature it held as stored before the save, its stored
  // Id and the Id it is saved under; a stored Id missing from the map is a feature the save
  // dropped.
  std::function<void(const CString& table, const std::map<int, int>& savedIds)> featuresRenumbered;
};
FeatureTableEditorSaveServices& GetFeatureTableEditorSaveServices();

// The service as the editor calls it; nothing when it is unset.
void TellFeaturesRenumbered(const CString& table, const std::map<int, int>& savedIds);

/*
 * Holds one settings object, built on first call and shared by reference, so writes reach all
 * readers.
 */
#include "autocad/standards/standardssettings.h"

DrawingStandardsSettings& StandardsSettings() {
  static DrawingStandardsSettings settings;
  return settings;
}

// The score with which conform ranks the features it suggests for an element that matches none.
//
// 0 means "no candidate": a null input, a folder, or an element whose class differs from the
// feature's. Otherwise 1 when the feature accepts the element's raw type, plus points for every
// checked property the element shares with the feature (block names 2, text sizes up to 2).
#pragma once

#include "qvslib/src/ftm/featuresymbology.h"

// applyScale multiplies the feature's text sizes by scale before the size rule.
unsigned ScoreFeatureMatch(const FeatureSymbology* feature, int featureFlags, bool shapeAsLinear,
                           bool applyScale, double scale, const SymbologyRecord* element);

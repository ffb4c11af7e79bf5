// Texts that describe what a feature requires of an element: the one-line summary of short
// tokens (" la='…'", " col=…", " lw=…", …) used as a generated feature name, the test whether a
// text still carries the tokens of the main checks; Feature::SetNameFromSymbology and
// Feature::GetDescription are defined beside them.
#pragma once

#include "qvslib/src/ftm/feature.h"

// The summary; empty for a null symbology. Stores the class label into elm.cTypeNameA.
CString GetSymbologySummaryText(FeatureSymbology* symbology, bool full);
// True when a main check is on and the text holds the token opening of every main check on.
bool SymbologyTextCoversChecks(const FeatureSymbology& symbology, const CString& text);

// Conformance figures of certification: per category (entities, drawing settings, custom
// commands) the share of checks passed, the thresholds the settings require, and the summary
// text that tells the user whether a drawing may be certified.
//
// A category counts when its threshold setting is above 0. Its conformance is 100 without
// errors, 0 when it has fewer checks than errors (or none), else the passed share in percent.
// Required and achieved percentages are means over the counting categories, 100 when none
// counts. Pure apart from reading the plug-in settings.
#pragma once

#include "autocad/scan/watermarkdata.h"

// The conformance in percent of a category with `checks` checks and `errors` failures.
double CategoryConformancePercent(int checks, int errors);
// The mean threshold of the counting categories.
double GetRequiredCertificationPercent();
// The mean conformance of the counting categories from the record's quick-check counts.
double GetAchievedConformancePercent(const watermarkDataContainer& record);
// The summary text; `passed` is false when a counting category falls below its threshold.
CString BuildCertificationSummary(const watermarkDataContainer& record, bool& passed);
// Writes the figures of a passed check into the record: checked and errors summed over the
// counting categories, both levels as fractions, and the watermark locked.
void StampCertificationFigures(watermarkDataContainer& record);

/*
 * Weighs check counts against the thresholds in the plug-in settings. Categories pairs a record's
 * counts with the current thresholds on each call, so a changed setting takes effect the next time
 * a figure is computed. MeanOverCounting produces both percentages, which differ only in the value
 * taken from each category.
 */
#include "autocad/branding/certconformance.h"

#include <array>

#include "autocad/main/pluginstate.h"
#include "qvslib/src/base/numbers.h"

namespace {

struct Category {
  const wchar_t* label;
  int threshold;
  int checks;
  int errors;
};

std::array<Category, 3> Categories(const watermarkDataContainer& record) {
  const auto& settings = nw::plugin::Plugin().settings;
  return {{{L"Entity", settings.minWatermarkEntityConformance, record.entitiesChecked, record.entitiesFailed},
           {L"Settings", settings.minWatermarkSettingsConformance, record.settingsChecked, record.settingsFailed},
           {L"Custom commands", settings.minWatermarkCustomCommandsConformance, record.commandsChecked,
            record.commandsFailed}}};
}

template <class Value>
double MeanOverCounting(const watermarkDataContainer& record, Value value) {
  double sum = 0;
  int counting = 0;
  for (const Category& category : Categories(record)) {
    if (category.threshold <= 0) continue;
    sum += value(category);
    ++counting;
  }
  // Thresholds of 90, 80 and 0 give 85: the third category is left out of the divisor as well as
  // the sum.
  return counting == 0 ? 100.0 : sum / counting;
}

}  // namespace

double CategoryConformancePercent(int checks, int errors) {
  // Tested first, so a category with neither checks nor errors counts as fully conforming. The
  // next test then keeps zero out of the division.
  if (errors == 0) return 100.0;
  if (checks <= 0 || checks < errors) return 0.0;
  return static_cast<double>(checks - errors) * 100.0 / checks;
}

double GetRequiredCertificationPercent() {
  // The thresholds come from the settings alone, so an empty record will do.
  return MeanOverCounting(watermarkDataContainer{}, [](const Category& c) { return double(c.threshold); });
}

double GetAchievedConformancePercent(const watermarkDataContainer& record) {
  return MeanOverCounting(record, [](const Category& c) { return CategoryConformancePercent(c.checks, c.errors); });
}

CString BuildCertificationSummary(const watermarkDataContainer& record, bool& passed) {
  CString summary = L"Certify Drawing Conformance :\r\n";
  CString line;
  line.Format(L"Datasource :'%s'\r\n", record.datasource.GetString());
  summary += line;
  line.Format(L"Conforming to tables :'%s'\r\n", record.datatable.GetString());
  summary += line;
  summary += L"\r\n";
  passed = true;
  for (const Category& category : Categories(record)) {
    if (category.threshold <= 0) continue;
    const double conformance = CategoryConformancePercent(category.checks, category.errors);
    // Cut, not rounded: a category short of its threshold never shows the threshold reached.
    line.Format(L"%s conformance : %6.2f%% (required %6.2f).\r\n", category.label,
                RoundDownToDecimals(conformance, 2), static_cast<double>(category.threshold));
    summary += line;
    // Compares the uncut value, and each category on its own: a high mean does not make up for one
    // that falls short.
    if (conformance < category.threshold) passed = false;
  }
  summary += L"\r\n";
  if (!passed) summary += L"Certification requirements are not fullfilled.\r\n";
  return summary;
}

void StampCertificationFigures(watermarkDataContainer& record) {
  int checked = 0, errors = 0;
  for (const Category& category : Categories(record)) {
    if (category.threshold <= 0) continue;
    checked += category.checks;
    errors += category.errors;
  }
  record.checked = checked;
  record.errors = errors;
  record.certlevel = GetRequiredCertificationPercent() / 100.0;
  // A mean of the category shares, not the share of the summed counts: 10 errors in 100 checks and
  // none in 10 give 0.95, not 0.909.
  record.conformancelevel = GetAchievedConformancePercent(record) / 100.0;
  record.watermarklocked = 1;
}

// The quick check of certification: checks the current drawing against a set of feature
// tables and fills a certification record with who checked against which tables of which data
// source, how many elements were checked and how many of them match no feature, and the entity,
// drawing-settings and custom-command totals the certification thresholds look at (the
// settings' custom LISP commands are evaluated on the drawing as a report run evaluates them).
//
// The tables come from the preset selection while it is active (nothing is asked then), else
// from the quick check's table gate (brand, locked tables or the Feature Table Manager). The
// model space is always checked, the current paper layout too when one is current. Errors on
// layers that are off are left out when the user (or the preset) says so. External references
// are not checked by this quick check. The tables are unloaded at the end. Main thread only.
#pragma once

#include <vector>

#include "autocad/scan/watermarkdata.h"
#include "platform/mfc/afxstr.h"

namespace nw::plugin {

// Lets a caller run the quick check without any dialog or question; the caller sets `active`
// before the call and clears the selection afterwards.
struct PresetCheckSelection {
  bool active = false;
  bool checkXrefs = false;
  bool excludeOffLayers = false;
  std::vector<CString> tableNames;
};
PresetCheckSelection& GetPresetCheckSelection();

// True when the check ran to its end and the record holds its figures; false after a refusal
// (login, the 'QuickCheck' privilege, a drawing never saved, no tables chosen, a table that does
// not load, a standards database too busy for the check to make its style tables), each with
// its message. The user name is written once the refusals are passed, the tables text and the
// data source once the tables are chosen. With showResult and at least one error the figures
// are shown in a box.
bool RunQuickCheck(watermarkDataContainer& record, double threshold, bool showResult);

// "name vversion" for each table (names and versions trimmed), joined with ", ".
CString FormatCheckedTables(const std::vector<CString>& tables);

}  // namespace nw::plugin

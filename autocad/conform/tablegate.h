// The table-selection gate: chooses the feature tables a command works on, from the current
// drawing's brand, from the tables the user's profile locks him to, or through the Feature
// Table Manager, in that order. The choice is left in the manager's selection and in the
// session's table list. A brand whose tables the user may not open, or whose data source the
// switch cannot reach, stops the gate with a box and ends the running command as failed; a
// declined switch or a closed manager is the user's choice. Main thread only.
#pragma once

#include <vector>

#include "autocad/conform/ftmselecttables.h"

namespace nw::plugin {

inline constexpr int kGateGo = 1;
inline constexpr int kGateStop = 2;

// 1 (go) with the tables chosen; 2 when the brand step stopped (the answer No, or a refused or
// failed switch to the brand's data source); otherwise the manager's result code. Without
// `checkBrand` the drawing's brand is not looked at. REQUIRES: the manager's data-source name
// is the connected data source.
int RunTableSelectionGate(nw::conform::AcadFTMSelectTables& manager, bool checkBrand);

// The gate with the brand check over a manager in selection mode on the connected data source;
// true with the chosen tables in `tables`.
bool SelectSessionTables(std::vector<CString>& tables);

}  // namespace nw::plugin

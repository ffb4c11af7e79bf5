// QVSQUICKCHECK: checks the current drawing against the session's feature tables and shows the
// quick check dialog; from it the user can open the element viewer over the elements that match
// no feature or over the elements of unsupported types.
//
// The command does nothing within one second of the end of the previous run; without a drawing
// it says so (a message box) and fails. It uses feature tables already loaded into the analysis
// engine, else chooses them through the table-selection gate; either way it unloads them, and
// drops the groups' summaries it gathered, at its end. The gate and the element viewer belong to
// other subsystems and are reached through QuickCheckServices; without a gate the drawing's brand
// gives the tables (an unbranded drawing ends the command quietly); a chosen table that does
// not load ends it as failed (LoadCheckTables). Without a viewer the elements' handles are
// printed on the command line. The login and the Conform privilege are checked by the command
// table before the handler runs. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/cad/dbid.h"
#include "platform/mfc/afx.h"

namespace nw::plugin {

struct QuickCheckServices {
  // The table-selection gate with the brand check: true with the chosen tables, false to stop.
  std::function<bool(std::vector<CString>& tables)> selectTables;
  // The element viewer, modal: the ids, the space, the title and the filter texts in the order
  // all, only the listed kind, only the others.
  std::function<void(const AcDbObjectIdArray& ids, AcDbObjectId space, const CString& title,
                     const std::array<CString, 3>& filters)>
      showElementViewer;
};
QuickCheckServices& GetQuickCheckServices();

// Checks the working drawing's model space into `model` ("Model") and, when a paper layout is
// current, that layout into `paper` ("Paper"), which takes the model's faulty layer, linetype,
// text style and dimension style counts; true when a paper layout was checked. The progress
// window shows meanwhile. REQUIRES: the analysis engine holds its settings and tables.
bool CheckCurrentLayouts(LayoutResult& model, LayoutResult& paper);

// After CheckCurrentLayouts: true when the check could not make the tables' style tables because
// another program held the standards database past the connection's wait. The user is told (a
// message box naming the database as busy) and the running command fails; the figures are not
// to be used.
bool RefusedForBusyStandards();

// Loads the tables into the analysis engine for a check of the working drawing; when one does
// not load, the user is told which (a message box) and the running command fails with that
// message, so no figure is ever shown for a standard that is not there.
bool LoadCheckTables(const std::vector<CString>& tables);

void CmdQuickCheck();

}  // namespace nw::plugin

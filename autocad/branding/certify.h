// Certifying a drawing: a conforming space of the drawing is stamped with a watermark that
// carries the certification record, the drawing's checksums and the certification book, shown
// with the replaced placeholder texts of its own numbered copy of the user's certification block.
//
// Interactive certification runs the quick check, shows the conformance summary and places the
// watermark on a free marker cell, over the user's existing watermark, or lets the user insert
// it ("-insert" of the numbered block, completed by WatermarkInsertDone). Silent certification
// takes the caller's scan results and asks nothing. Both take the marker cell, and silent
// certification removes the user's earlier watermark, only once the certification block is in,
// so a library that cannot be read leaves them in place. Main thread only.
#pragma once

#include <functional>
#include <optional>

#include "autocad/scan/resultrecords.h"
#include "autocad/scan/watermarkdata.h"
#include "platform/cad/dbmain.h"

// What certification asks of the neighbouring services.
struct CertifyServices {
  // Runs the quick check of the working drawing into the record with the threshold (a fraction)
  // and no result box; fills username, datatable, datasource, checked, errors and the six
  // quick-check counts. False when the check did not run.
  std::function<bool(watermarkDataContainer& record, double threshold)> runQuickCheck;
  // Sends a command line to the current document; false when it was not accepted.
  std::function<bool(const CString& commandLine)> sendCommand;
  // The drafting tools' command tracker watches the next "-insert" and calls back with the
  // block name or the record, and the insert's status, when it ends. Unset: nothing watches.
  std::function<void(const CString& blockName, std::function<void(CString blockName, CString status)> done)>
      watchInsert;
  std::function<void(const watermarkDataContainer& record,
                     std::function<void(watermarkDataContainer record, CString status)> done)>
      watchWatermarkInsert;
  // Drops the watch of watchWatermarkInsert when its insert could not start.
  std::function<void()> stopWatchingWatermarkInsert;
};
CertifyServices& GetCertifyServices();

// Interactive certification of the current space of the working drawing. No drawing, a quick
// check that cannot check the drawing, a drawing that does not meet the certification
// requirements, a certification block that cannot be imported, or a user insert that cannot
// start, ends the running command as failed; the user's Cancel (of the table choice or of the
// replace question) ends it as it is.
void CertifyDrawing(bool withQuickCheck);
// Certification of the space of the database with the caller's scan results in `data` (no
// questions); true when the watermark was placed. A user without the privilege is refused
// without a box: the batch that certifies asks for it once, before it starts.
bool CertifyDrawingSilent(AcDbDatabase* database, AcDbObjectId spaceId, const watermarkDataContainer* data);
// CertifyDrawingSilent, then the placed watermark, opened for write, gives its state and record
// (a certifying report run's layout service); nothing when no watermark was placed.
std::optional<WatermarkRecord> CertifyLayoutSpace(AcDbDatabase* database, AcDbObjectId spaceId,
                                                  const watermarkDataContainer& data);

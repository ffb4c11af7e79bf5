// The further check families of a report run that each fill their own part of a drawing's
// FileReportResult: open polylines on named layers, system-variable values against the check
// list, and block statistics.
//
// Each family first empties its part of the result, then fills it from the drawing. A failure
// inside a family ends that family's work for the drawing quietly: what was found before it
// stays, nothing is reported. The layers the open-polyline check looks at come from the report
// check settings (reportchecksettings.h). Main thread only.
#pragma once

#include <vector>

#include "autocad/scan/resultrecords.h"
#include "platform/cad/dbmain.h"

class AcDbEntity;

// openPolylines := handle -> (upper-cased layer, layout name) of every polyline that is not
// closed on one of the configured layers (names compared without case), over the spaces the
// layout scan checks: the model space ("Model", also in a drawing read without layouts) and the
// paper layouts; erased entities are passed over. An entity on a layer the layer table
// lacks is on the layer it names. Nothing is looked at when no layer is configured.
void CheckOpenPolylines(FileReportResult& result, AcDbDatabase* database);

// isPolyline := the entity is a lightweight, 2D or 3D polyline. A lightweight polyline is closed
// when its closed flag is set or when its last vertex lies nearer to its first than 1/1000 of the
// length of its last segment; 2D and 3D polylines when their closed flag is set. Any other
// entity (also null) is not closed.
bool IsPolylineClosed(const AcDbEntity* entity, bool& isPolyline);

// The checks of the check-list file, each field trimmed and decoded as the check-list editor
// decodes it. False with no checks when the file is missing or cannot be read.
bool ReadSysVarCheckList(const CString& path, std::vector<AcadCheckRecord>& checks);

// sysVarChecks := one SysVarCheckResult per check of the list at `checkListPath`, in list order,
// with the variable's current value as text and the outcome of the typed comparison ("string":
// the value matches the compare-to pattern list; "int" and "real": the numbers compared with the
// operation "<", "<=", ">", ">=", "=" or "!="; other types fail). A list that cannot be read
// gives no results and false. The caller runs it only when the report specification asks for
// system-variable checks.
bool RunSysVarChecks(FileReportResult& result, AcDbDatabase* database, const CString& checkListPath);

// The comparison of one check against a value read as text (the per-check step of
// RunSysVarChecks): fills sysVarValue, checkResult and errorMessage of `check`.
void EvaluateSysVarCheck(const CString& value, SysVarCheckResult& check);

// blockInfo := the block statistics of the drawing by block name (a later record of a name
// replaces an earlier one).
void RunBlockStatistics(FileReportResult& result, AcDbDatabase* database);

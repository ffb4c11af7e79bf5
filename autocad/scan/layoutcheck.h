// The layout check's helpers: the process-wide per-class entity counters, the symbol-table
// checks of the quick check, the search for model-space errors seen through a paper layout's
// viewports, and how a certification watermark's state is read. LayoutResult::Check and
// LayoutResult::FormatReport (resultrecords.h) are built on them (layoutcheck.cpp).
//
// Promises:
// - The class counters sum over every layout checked since ClearClassCounters.
// - A symbol-table check returns the number of faulty items, counted once per feature table
//   and item, with the item's name listed once per count; kUnreadableTable (-1) when the
//   drawing's table could not be read, never a silent 0.
// - Viewport collection (mode 0, the quick check only) switches TILEMODE and the current
//   viewport of the current document and restores TILEMODE; report runs (other modes) collect
//   nothing.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "autocad/scan/resultrecords.h"
#include "autocad/scan/watermarkdata.h"
#include "platform/mfc/afx.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbViewport;

// AutoCAD class name to the number of entities counted / their handles.
std::map<CString, int>& ClassCounters();
std::map<CString, std::vector<AcDbHandle>>& ClassHandles();
void ClearClassCounters();

// The five symbol-table checks against the named feature tables (null: the session tables, in
// load order). `faultyNames` is emptied and `itemCount` set first. Item counts: the number of
// table names for layers and linetypes, the drawing's styles for the others. Null database:
// the working one. A drawing without a multileader-style dictionary has no multileader style
// to check (0 faults, 0 items).
int QuickCheckLayers(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                     int& itemCount);
int QuickCheckLinetypes(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                        int& itemCount);
int QuickCheckTextStyles(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                         int& itemCount);
int QuickCheckDimStyles(AcDbDatabase* database, const std::vector<CString>* tables, std::vector<CString>& faultyNames,
                        int& itemCount);
int QuickCheckMLeaderStyles(AcDbDatabase* database, const std::vector<CString>* tables,
                            std::vector<CString>& faultyNames, int& itemCount);

// Mode 0: the model-space errors visible in the viewport (see CollectViewportElements), found
// with that viewport made current in model space. Other modes: nothing.
void ScanThroughViewport(const AcDbViewport* viewport, const std::vector<ElementError>& modelErrors,
                         std::vector<ElementError>& found, int mode);
// Copies each model-space error whose entity lies in the viewport's view (crossing polygon in
// the current UCS) into `found`, once per handle. Nothing when the selection is empty.
void CollectViewportElements(const AcDbViewport* viewport, const std::vector<ElementError>& modelErrors,
                             std::vector<ElementError>& found);

// The texts of the quick check dialog for a checked layout: parallel label and value lines
// (faulty counts, "unreadable" for a table that could not be read), the conformance line, the
// unsupported-entities line with each class set aside and its count (empty when there are
// none), and the viewport line (paper layouts only).
struct QuickCheckReport {
  CString labels, values, conformance, unsupported, viewport;
};
QuickCheckReport BuildQuickCheckReport(const LayoutResult& layout, int unsupportedCount);

// Reads a certification watermark entity's state (0 ok, 1 invalid, 2 modified, 3 conformance
// failed) and record; installed by the certification subsystem. Empty: state 0, an empty record.
using WatermarkStateReader = std::function<bool(const AcDbEntity& watermark, int& state, watermarkDataContainer& data)>;
WatermarkStateReader& GetWatermarkStateReader();

// The primitives that change the compared drawings: cloning an element, a layer or a layout
// from one open drawing into the other (a wblock clone with duplicate records replaced, so the
// layers, linetypes, styles and blocks an element uses come along), erasing an element,
// deleting a layout, and cloning elements in one colour into a drawing's model space.
//
// Merges never lose data: a replaced element is erased only after its clone exists, and a
// failure leaves the target as it was; every operation locks the documents it changes and
// fails before changing anything when a lock is refused; a layout copy runs in one transaction
// that is aborted on any failure. The working database is set back on every path. Failures are
// results (null id or false), never messages. Main thread only.
#pragma once

#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afxstr.h"

// The clone of the source element in the target: in the layout of the same name when
// targetHandle is empty, else in place of the target element (which is then erased). The
// clone is visible. Null on failure, with both drawings unchanged.
AcDbObjectId DcCloneElement(AcDbDatabase* source, const CString& sourceHandle, AcDbDatabase* target,
                            const CString& targetHandle);
// The source layer copied into the target's layer table (a layer of the same name takes the
// source's definition).
bool DcCloneLayer(AcDbDatabase* source, const CString& layerName, AcDbDatabase* target, AcDbObjectId& cloneId);
// A new layout of that name in the target with the source's plot settings, elements and draw
// order, made current there. False (target unchanged) when it cannot be made.
bool DcCloneLayout(AcDbDatabase* source, const CString& layoutName, AcDbDatabase* target, AcDbObjectId& layoutId);
bool DcEraseElement(AcDbDatabase* database, const CString& handle);
bool DcDeleteLayout(AcDbDatabase* database, const CString& layoutName);
// The elements cloned into the target's model space in the true colour (COLORREF 0x00BBGGRR).
bool DcCloneColoured(AcDbDatabase* source, AcDbDatabase* target, const std::vector<AcDbObjectId>& ids,
                     unsigned long colour);

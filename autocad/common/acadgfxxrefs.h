// The host layer: a drawing's external references. The xref walk gives each xref's name,
// stored path, full path (a path beginning with "." resolved against the drawing's folder) and
// status; XrefInfo is the record the certification code stores per xref, written and read as
// the tagged-text element "xRefNode". Conventions as in acadgfxdocs.h.
//
// The walk visits the host's xref graph of the drawing: its own xrefs in block-table order,
// then the nested ones (xrefs of its xrefs) depth first; a nested xref's path is resolved
// against the folder of the xref drawing that refers to it. Status numbers are the host's: 1 resolved, 2
// unloaded, 3 unreferenced (no reference to the block), 4 file not found, 5 unresolved.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

// Status result of the path functions when an exception ended them.
constexpr int kXrefPathException = 20050;

struct XrefInfo {
  CString name;
  CString path;
  CString fullPath;
  std::int32_t status = -1;
  CString lastModTime;
  std::array<std::uint32_t, 5> checksum{};

  // "<xRefNode>" + six tagged lines (xRefName, xRefPath, xRefFullPath, xRefLastModTime,
  // xRefStatus "%d", xRefChecksum "%u,%u,%u,%u,%u") + "</xRefNode>" CR LF. Values are written
  // as they stand, except that "<" is written "&lt;" and an "&" that begins "&lt;" or "&amp;"
  // is written "&amp;", so a value holding markup reads back as written while every other
  // value keeps its plain form.
  CString ToTaggedText() const;
};

// The record of a tagged text (the "xRefNode" element or its six lines). Missing elements keep
// the initial values. A status or checksum that is not a decimal number, or a checksum of other
// than five numbers, gives a record with an empty name, which users skip as invalid.
XrefInfo ParseXrefInfo(CString taggedText);

// One record per xref name (the first of a name wins). A drawing read from an autosave file
// ("sv$") resolves its xrefs against the current document's folder.
std::map<CString, XrefInfo> AcadGfxGetXrefInfos(AcDbDatabase* database);
// Adds every xref's full path to `paths` (which keeps paths that differ in case apart).
// 0, or kXrefPathException.
int AcadGfxGetXrefPaths(AcDbDatabase* database, std::set<CString>& paths);
// The same for a drawing file read into a side database: 0 once read, else the read status,
// or kXrefPathException.
int AcadGfxGetFileXrefPaths(CString drawingPath, std::set<CString>& paths);
// Resolved xrefs' block records to `resolved`, the others' to `others`; false on failure.
bool AcadGfxGetXrefBlockIds(AcDbDatabase* database, std::vector<AcDbObjectId>& resolved,
                            std::vector<AcDbObjectId>& others);
// The xref whose full path equals `fullPath` without case.
bool AcadGfxFindXrefByPath(AcDbDatabase* database, CString fullPath, AcDbObjectId& blockId);

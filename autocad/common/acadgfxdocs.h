// The host layer: documents, database file names, handles, entity points and extents, erasing,
// draw order, layer and style names of ids, files on the support path, and the entity data
// lists that entity checksums are taken over.
//
// Conventions of every host-layer function (acadgfx*.h): a database is an explicit argument
// (null means the working database only where a function says so); objects are opened in the
// weakest mode needed and closed on every path, except by the AcadGfxOpen… functions, whose
// caller closes what they return; no exception leaves a function: each returns its neutral
// failure result (empty text, null, false, 0, an empty container); a function that works on
// another database makes it the working database for the call and switches back on every
// path; drawings not open as documents are read into side databases deleted before return;
// names, file names and paths compare without regard to case. Main thread only.
#pragma once


#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "autocad/common/crcaccumulator.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/adsdef.h"
#include "platform/cad/dbmain.h"
#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

// One listed group of an entity's data list.
struct DataListEntry {
  int code = 0;
  CString value;
};

// "CURRENTDWG" (any case) gives the current document; any other text the first open document
// whose full file name names the same drawing (NameSameFile: a spelling that differs only in
// case and reaches a file of its own is another drawing). Null when none.
AcApDocument* AcadGfxGetDocument(CString fileName);
// The current document's file name, or without `fullPath` the part after the last separator.
CString AcadGfxGetCurrentDocumentName(bool fullPath);
CString AcadGfxGetActiveDocumentName();
CString AcadGfxGetWorkingDatabaseFileName();
CString AcadGfxGetDatabaseFileName(AcDbDatabase* database);
// The database file names of the open documents with the extension "sv$" (any case).
std::vector<CString> AcadGfxGetAutosaveDocumentNames();
// The colour index of the working database's current entity colour (CECOLOR); 0 on failure.
Adesk::UInt16 AcadGfxGetCurrentColorIndex();

// The entity of a handle text in `database`, open in `mode` (the caller closes it); null for a
// handle that names no object, an erased object or one that is not an entity.
AcDbEntity* AcadGfxOpenEntityByHandle(AcDbDatabase* database, CString handleText, AcDb::OpenMode mode);
AcDbEntity* AcadGfxOpenEntity(AcDbObjectId id, AcDb::OpenMode mode);
AcDbObject* AcadGfxOpenObject(AcDbObjectId id, AcDb::OpenMode mode);
// Handle texts: upper-case hex as the host writes them; empty for the null handle or failure.
CString AcadGfxGetHandleText(const AcDbObject* object);
CString AcadGfxGetHandleTextOfId(AcDbObjectId id);
CString AcadGfxGetHandleTextInDatabase(AcDbDatabase* database, AcDbObjectId id);

// The entity's characteristic point by class (line start, circle/arc/ellipse centre, spline
// fit point 0, block reference position, text and MText position, multiline, polyline,
// leader, solid and face vertex 0, dimension text position, point position, viewport centre;
// a hatch without pattern lines (0,0,0)). Other kinds give (-100,-100,-100) with *unsupported
// set; `unsupported` may be null.
AcGePoint3d AcadGfxGetEntityPoint(const AcDbEntity* entity, bool* unsupported);
// The texts of the x and y that AcadGfxGetEntityPoint reads, as the entity holds them, where its
// class keeps them so (lines, circles, arcs, ellipses, block references, texts and multiline
// texts, lightweight polylines, dimensions, points); none otherwise or when the y has no group.
// Valid while the entity is open and unchanged.
std::optional<std::pair<std::string_view, std::string_view>> AcadGfxGetEntityPointTexts(const AcDbEntity* entity);
// The same of an entity of class `cls` not opened, from the groups it would read.
std::optional<std::pair<std::string_view, std::string_view>> AcadGfxGetStoredPointTexts(const AcRxClass* cls,
                                                                                        const nw::cad::GroupsView& groups);
// How AcadGfxGetStoredPointTexts reads the groups of one class, found once for a walk that reads
// many entities of it; null for a class that keeps no such texts.
using StoredPointTextsReader = std::optional<std::pair<std::string_view, std::string_view>> (*)(
    const nw::cad::GroupsView& groups);
StoredPointTextsReader AcadGfxStoredPointTextsReader(const AcRxClass* cls);
// 1 with the entity's geometric extents, 0 (outputs unchanged) when it has none.
int AcadGfxGetEntityGeomExtents(const AcDbEntity* entity, AcGePoint3d& minPoint, AcGePoint3d& maxPoint);

// The point of the current UCS in world coordinates; the host's result code (5100 RTNORM).
int AcadGfxUcsToWcs(const AcGePoint3d& point, AcGePoint3d& result);

// Opens for write, erases, closes; false for an id that cannot be opened for write (also an
// erased one).
bool AcadGfxEraseObject(AcDbObjectId id);
// The number of ids erased; the others are skipped.
int AcadGfxEraseObjects(const std::vector<AcDbObjectId>& ids);
// Gives the block's entities (in iteration order) the draw positions `positions` (one distinct
// position 0..n-1 per entity). Nothing changes when the lists do not fit.
void AcadGfxSetDrawOrder(AcDbBlockTableRecord* block, std::vector<int> positions);

AcDbObjectId AcadGfxGetLayerIdByName(CString layerName);
CString AcadGfxGetLayerNameOfId(AcDbObjectId layerId);
// The style's name, read-only; empty when the record cannot be opened for read.
CString AcadGfxGetTextStyleNameOfId(AcDbObjectId textStyleId);
// An existing path unchanged; otherwise its file name searched along the host's support path
// (acedFindFile); empty when not found.
CString AcadGfxFindFile(CString path);

// Feeds the entity's data list (its DXF groups with the extended data of every application)
// into the accumulator: each group's 16-bit code, then its value (texts as UTF-16LE, points
// and reals through FixedPointRound as 8-byte doubles, 32-bit, 16-bit and 8-bit integers as 4,
// 2 and 2 bytes, binary chunks as bytes). Entity name, handles, object references, 64-bit
// integers and groups 2, 5, 71, 97, 102, 1005 are skipped. 1 on success, 0 when the entity
// cannot be opened.
int AcadGfxAddEntityDataToCrc(const ads_name entity, CrcAccumulator& crc);
// The same groups listed as texts ("%f" reals, FormatPointTriple points, "%d" integers, hex
// chunks), appended to `entries`.
int AcadGfxListEntityData(const ads_name entity, std::vector<DataListEntry>& entries);

// The number written "%f" and read back (rounded to six decimals).
double FixedPointRound(double value);
// "(f,f,f)" with every f the printf format `format` applied to x, y and z.
CString FormatPointTriple(CString format, const AcGePoint3d& point);

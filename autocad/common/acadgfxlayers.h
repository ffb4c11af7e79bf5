// The host layer: layers. Listing layers and their properties, opening a layer by name, the
// current layer, colour, linetype and lineweight, the off/frozen/locked flags, selecting layers
// by parts of their names, copying layers with their linetypes between drawings, and moving
// every entity of one layer onto another. Conventions as in acadgfxdocs.h; "database or null"
// means null stands for the working database. Functions that take the document lock of a
// database treat a database no document owns (a side database) as not needing one.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/cad/dbsymtb.h"
#include "platform/mfc/afx.h"

// Layers in table order (erased records left out).
using LayerList = std::vector<std::pair<AcDbObjectId, CString>>;

struct LayerProperties {
  CString name;
  Adesk::UInt16 colorIndex = 0;
  CString linetypeName;  // empty when the linetype record cannot be opened
  AcDb::LineWeight lineWeight = AcDb::kLnWtByLayer;
};

struct LayerCopyCounts {
  Adesk::UInt32 created = 0;
  Adesk::UInt32 overwritten = 0;
};

// Under the document lock; empty when the lock is refused or the database is null.
LayerList AcadGfxGetLayerList(AcDbDatabase* database);
std::vector<LayerProperties> AcadGfxGetLayerProperties(AcDbDatabase* databaseOrNull);
std::map<AcDbObjectId, CString> AcadGfxGetLayerNameMap(AcDbDatabase* databaseOrNull);
std::vector<AcDbObjectId> AcadGfxGetOffLayerIds(AcDbDatabase* databaseOrNull);
std::vector<CString> AcadGfxGetOffLayerNames(AcDbDatabase* databaseOrNull);
// The layer of that name (without case) open in `mode`; the caller closes it. Null when the
// lock is refused or there is no such layer.
AcDbLayerTableRecord* AcadGfxOpenLayer(AcDbDatabase* database, CString layerName, AcDb::OpenMode mode);

// CLAYER of the working database.
CString AcadGfxGetCurrentLayerName();
// False when there is no working database or no layer of that name.
bool AcadGfxSetCurrentLayerName(CString layerName);
// The current layer's colour index; -1 when it cannot be read.
int AcadGfxGetCurrentLayerColorIndex();
bool AcadGfxSetCurrentLayerColorIndex(int colorIndex);
// The current entity linetype's name; "AcDbObjectId::kNull" for a null id.
CString AcadGfxGetCurrentLinetypeName();
AcDb::LineWeight AcadGfxGetCurrentLineweight();

// The layer's flags into the outputs that are not null; read-only. False when the layer
// cannot be opened.
bool AcadGfxGetLayerState(AcDbObjectId layerId, bool* off, bool* frozen, bool* locked);
bool AcadGfxSetLayerFrozen(AcDbObjectId layerId, bool frozen);
bool AcadGfxSetLayerLocked(AcDbObjectId layerId, bool locked);
bool AcadGfxSetLayerOff(AcDbObjectId layerId, bool off);

// The layers whose upper-cased name contains one of the upper-cased parts, with the names
// upper-cased. An empty part selects every layer; no parts select none.
LayerList AcadGfxGetLayersContaining(AcDbDatabase* database, const std::vector<CString>& nameParts);
// Copies the selected layers of `source` (colour, lineweight, description, linetype with its
// dashes) into `target`, under their own names; an existing target layer of the name (without
// case) is overwritten and keeps its name and its other settings. Counts only the layers
// written; true also when nothing is selected (counts untouched). False when a table cannot
// be opened.
bool AcadGfxCopyLayers(AcDbDatabase* source, AcDbDatabase* target, const std::vector<CString>& nameParts,
                       LayerCopyCounts* counts);
// Puts every entity of the source layer (in every block) onto the destination layer; with
// `purge`, makes "0" current when the source was, and erases the source layer when nothing
// refers to it any more. False, with a command-line message, when a layer cannot be opened or
// an entity could not be moved (the others are still moved).
bool AcadGfxMoveLayerContents(AcDbDatabase* database, CString sourceLayer, CString destinationLayer, bool purge);

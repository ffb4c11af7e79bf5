// The host layer: the pickfirst selection and selection by area. Reading, clearing, adding to
// and removing from the current document's pickfirst selection, and the entities that a
// crossing polygon over an entity's extents finds. Conventions as in acadgfxdocs.h; every
// selection set obtained from the host is released before return.
//
// Result codes: the host's selection codes (5100 RTNORM, -5001 RTERROR); the functions that
// change the pickfirst selection return 0 for success.
#pragma once

#include <vector>

#include "platform/cad/adsdef.h"
#include "platform/cad/dbmain.h"
#include "platform/mfc/afx.h"

struct EntityHandleEntry {
  AcDbObjectId id;
  CString handle;
};

// The pickfirst selection's ids in set order; empty when there is none. An exception prints
// "Excpetion in AcadGfxGetCurrentSelectionSet()" and gives the ids collected so far.
std::vector<AcDbObjectId> AcadGfxGetCurrentSelectionSet();
// Clears the pickfirst and grip selections; false when there was no pickfirst selection.
bool AcadGfxClearImpliedSelection();
// Adds the entity to the pickfirst selection (made when there is none) and closes it: 0. An
// error code (-5001 for a null entity) leaves the entity open.
int AcadGfxAddToImpliedSelection(AcDbEntity* entity);
// Removes the entity from the pickfirst selection and closes it: 0. -5001 for a null entity,
// no pickfirst selection or an entity not in it; the entity then stays open.
int AcadGfxRemoveFromImpliedSelection(AcDbEntity* entity);
// The entities a crossing polygon over the entity's geometric extents selects in the current
// space (the entity itself included, with the handle read from it). The extents' corners are
// given to the host in the current UCS, as its selection expects.
std::vector<EntityHandleEntry> AcadGfxGetEntitiesInExtents(AcDbEntity* entity);
// The same for the entity of a handle in the working database, opened for read, so entities
// on locked layers are found too.
std::vector<EntityHandleEntry> AcadGfxGetEntitiesInExtentsOf(CString handleText);
// The object ids of the entity names of a result-buffer list, in list order; names the host
// cannot convert are left out.
std::vector<AcDbObjectId> AcadGfxGetIdsOfNameList(const resbuf* names);

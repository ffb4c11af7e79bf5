// The host's commands on picked entities, each asking "Select objects:" first, and grip editing:
//   LIST: each entity's description (its list()) on the command line.
//   MOVE: a base point and a second point; each entity is moved by transformBy (an entity may
//     decline, reporting success, and stay where it is).
//   EXPLODE: each entity is replaced in its space by what its explode gives (a reference that
//     asks to be treated as a plain block reference by the block reference's explode); an
//     entity whose explode reports an error stays, and "n could not be exploded." says how many.
// Main thread only, inside a running command (stretchByGrip: with the drawing writable).
#pragma once

#include "platform/cad/dbmain.h"

namespace nw::ed {

void listCommand();
void moveCommand();
void explodeCommand();

// Drags the entity's grip at `grip` (WCS, within 1e-6) to `to`, as grip editing does: the grips
// are the grip-data form's when the entity offers that form, else the point form's.
// eInvalidInput when the entity shows no grip there; else the status of moving it.
Acad::ErrorStatus stretchByGrip(AcDbObjectId entity, const AcGePoint3d& grip, const AcGePoint3d& to);

}  // namespace nw::ed

// The user's own marker cells: adding one (the user inserts the marker block with "-insert" and
// MarkerInsertDone turns the reference into a protected marker) and removing a picked one.
// Both need the 'Manage certification markers' privilege. Main thread only.
#pragma once

void AddMarkerCell();
void DeleteMarkerCell();

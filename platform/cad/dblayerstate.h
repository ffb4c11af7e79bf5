// The layer state manager of a database: reads a layer state file (".las", AutoCAD's export of
// one layer state) into the database's layer table.
//
// A layer state file is a DXF-coded text: (0 LAYERSTATEDICTIONARY), (0 LAYERSTATE), the state's
// header (1 name, 91, 301, 290, 302), then one record per layer that starts with its name
// (code 8) and carries 90 (state bits), 62 (colour, negative when off), 370 (lineweight),
// 6 (linetype) and 2 (plot style). Importing makes every layer of the state that the database
// lacks and gives the layers of the state their colour, on/off, lineweight and, when the
// database knows it, linetype. Layers that are not in the state are left as they are.
// Main thread only; the database must be writable (no other opener of its layer table).
#pragma once

#include <string>

#include "platform/cad/acadstrc.h"
#include "platform/cad/adesk.h"

class AcDbDatabase;

class AcDbLayerStateManager {
 public:
  explicit AcDbLayerStateManager(AcDbDatabase* hostDatabase) : database_(hostDatabase) {}

  AcDbDatabase* getHostDatabase() const { return database_; }
  // eOk when the state was read and applied; eFileAccessErr when the file cannot be read,
  // eBadDxfFile when it is not a layer state file, eNullObjectId without a database, and the
  // database's status when its layer table cannot be opened for write.
  Acad::ErrorStatus importLayerState(const ACHAR* fileName);
  // The same; `stateName` receives the name of the layer state the file holds.
  Acad::ErrorStatus importLayerState(const ACHAR* fileName, std::wstring& stateName);

 private:
  AcDbDatabase* database_;
};

// AcGi: what an entity's subWorldDraw draws with. The display hands each entity an
// AcGiWorldDraw: geometry() takes the entity's marks (polylines, in the entity's own world
// coordinates: inside a block reference the display maps them as it maps the block's
// entities), subEntityTraits() the colour index, layer, linetype and lineweight the next marks
// take. The traits start as the entity's own; ByLayer and ByBlock values resolve as they do for
// the entity. nwDrawEntity draws an entity of the platform's classes as the display always has:
// it is what AcDbEntity::subWorldDraw does, so an application entity draws its base class's
// look by calling its base's subWorldDraw. Main thread only.
#pragma once

#include "platform/cad/acdb.h"
#include "platform/cad/adesk.h"
#include "platform/cad/dbid.h"
#include "platform/cad/gegeom.h"

class AcDbEntity;

class AcGiSubEntityTraits {
 public:
  virtual ~AcGiSubEntityTraits() = default;
  virtual void setColor(Adesk::UInt16 colorIndex) = 0;
  virtual void setLayer(AcDbObjectId layerId) = 0;
  virtual void setLineType(AcDbObjectId linetypeId) = 0;
  virtual void setLineWeight(AcDb::LineWeight weight) = 0;
  virtual Adesk::UInt16 color() const = 0;
  virtual AcDbObjectId layerId() const = 0;
  virtual AcDbObjectId lineTypeId() const = 0;
  virtual AcDb::LineWeight lineWeight() const = 0;
};

class AcGiWorldGeometry {
 public:
  virtual ~AcGiWorldGeometry() = default;
  // An open polyline through the points; true asks the caller to stop drawing (never here).
  virtual Adesk::Boolean polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d* normal = nullptr,
                                  Adesk::LongPtr subEntityMarker = -1) const = 0;
};

class AcGiWorldDraw {
 public:
  virtual ~AcGiWorldDraw() = default;
  virtual AcGiWorldGeometry& geometry() const = 0;
  virtual AcGiSubEntityTraits& subEntityTraits() const = 0;
  // The display's own drawing of the entity (its class's look, ignoring application overrides).
  virtual Adesk::Boolean nwDrawEntity(const AcDbEntity& entity) = 0;
};

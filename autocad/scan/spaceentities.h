// SpaceEntities: the entity ids of a space with the class an open for read of each gives
// (nwClassOpenedForRead), read once for the walks of one check, so the second walk finds each
// class again without asking the database. A byte per entity names its class among the few a
// space holds; the class of an entity past the first 254 classes is asked again when wanted.
// Valid while the space's entities and their classes are unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/cad/dbid.h"

class AcDbBlockTableRecord;
class AcRxClass;

class SpaceEntities {
 public:
  // The entities of the space (open for read), in its order.
  explicit SpaceEntities(const AcDbBlockTableRecord& space);
  // Moved, not copied: a large space's ids take megabytes.
  SpaceEntities(SpaceEntities&&) = default;
  SpaceEntities& operator=(SpaceEntities&&) = default;

  const std::vector<AcDbObjectId>& Ids() const { return ids_; }
  // The class of Ids()[i] as nwClassOpenedForRead gives it; null where that gave null.
  const AcRxClass* ClassAt(std::size_t i) const;

 private:
  std::vector<AcDbObjectId> ids_;
  std::vector<const AcRxClass*> classes_;  // by number; number 0 is null
  std::vector<std::uint8_t> numberOf_;     // per entity
};

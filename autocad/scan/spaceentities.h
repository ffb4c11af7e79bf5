// SpaceEntities: the entity ids of a space with the class an open for read of each gives
// (nwClassOpenedForRead), read once for the walks of one check, so the second walk finds each
// class again without asking the database. A byte per entity names its class among the few a
// space holds; the class of an entity past the first 254 classes is asked again when wanted.
// The number of entities of each class is kept too, so a walk's lists by class take their room
// once. Valid while the space's entities and their classes are unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
  // The same where it was read once; none where ClassAt asks the database again (which may make
  // the object). Reads only this list, so any thread may ask while it is unchanged.
  std::optional<const AcRxClass*> ClassKnownAt(std::size_t i) const;
  // How many of the entities are of the class (0 for a class past the first 254).
  std::size_t CountOf(const AcRxClass* cls) const;

 private:
  std::vector<AcDbObjectId> ids_;
  std::vector<const AcRxClass*> classes_;  // by number; number 0 is null
  std::vector<std::size_t> counts_;        // by number
  std::vector<std::uint8_t> numberOf_;     // per entity
};

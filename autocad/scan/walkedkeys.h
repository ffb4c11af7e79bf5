// WalkedKeys: the entities a walk over a space reads, in the space's order, each with its
// symbology key (SymbologyKey) or the failure of reading it. A large space's keys are read ahead
// on worker threads, a bounded ring of chunks of entities at a time, by the numbers the walk's
// own reader has given; an entity whose key a worker cannot read (its read opens the entity,
// meets a class or name spelling not numbered yet, or fails) is read by the walk's thread when
// the walk takes it, as a walk without workers reads every key.
//
// Promises:
// - Whatever the plan, the walk takes the same entities in the same order with the same keys,
//   byte for byte, and a failed read at the same entity. A worker also reads the point of each
//   entity it keyed off its stored groups (PointFromGroups), as the walk's thread reads that of
//   the others when it needs it.
// - Workers only read: the stored groups of entities the walk has not taken yet, the class
//   registry and a published copy of the numbers. Entities are opened, and classes asked of the
//   database, on the walk's thread only.
// - No worker outlives the WalkedKeys, whether the walk ends, stops early or throws.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "autocad/common/acadgfxdocs.h"
#include "autocad/scan/perclass.h"
#include "autocad/scan/readopened.h"
#include "autocad/symbology/symbologykey.h"
#include "platform/cad/dbstored.h"

class SpaceEntities;

// Whether a walk reads the entities of that class: entity classes, but for the certification
// entities, the plug-in's own (never grouped, never unsupported).
bool IsWalkedClass(const AcRxClass* cls);

// The x and y of an entity's point (AcadGfxGetEntityPoint's) as an error shows them, read off
// the texts of its groups; none where the texts do not tell it (then the entity's own reading
// does).
using StoredPoint = std::optional<std::pair<double, double>>;
// The point in the groups (stored or of the opened entity) of an entity whose class `reader`
// reads (null: a class that keeps no such texts).
StoredPoint PointFromGroups(StoredPointTextsReader reader, const nw::cad::GroupsView& groups);

// An entity a walk reads: from the groups the file holds for it while it is not made, opened
// (and made) only where a value must be read from the entity itself.
class WalkedEntity {
 public:
  // `cls` is what nwClassOpenedForRead gave for the id: an open for read succeeds.
  WalkedEntity(AcDbObjectId id, const AcRxClass* cls) : id_(id), cls_(cls), stored_(nwStoredGroups(id, cls)) {}
  // The same, with the groups nwStoredGroups gave for it and, where it was read already, the
  // point PointFromGroups reads of them.
  WalkedEntity(AcDbObjectId id, const AcRxClass* cls, const std::optional<nw::cad::StoredGroups>& stored,
               const std::optional<StoredPoint>& pointRead)
      : id_(id), cls_(cls), stored_(stored), pointRead_(pointRead) {}
  // An entity open already.
  explicit WalkedEntity(const AcDbEntity& entity) : id_(entity.objectId()), cls_(entity.isA()), entity_(&entity) {}
  WalkedEntity(const WalkedEntity&) = delete;
  WalkedEntity& operator=(const WalkedEntity&) = delete;

  AcDbObjectId Id() const { return id_; }
  const AcRxClass* Class() const { return cls_; }
  // The groups the file holds for the entity, as it reads them once made; none for an entity
  // made already (or not read from a file).
  const std::optional<nw::cad::StoredGroups>& Stored() const { return stored_; }
  // PointFromGroups of the stored groups where it was read already (by a worker).
  const std::optional<StoredPoint>& PointRead() const { return pointRead_; }
  // The entity, opened for read until the walk is done with it.
  const AcDbEntity* Opened() {
    if (!entity_) entity_ = opened_.emplace(id_).get();
    return entity_;
  }

 private:
  AcDbObjectId id_;
  const AcRxClass* cls_;
  std::optional<nw::cad::StoredGroups> stored_;
  std::optional<StoredPoint> pointRead_;
  std::optional<ReadOpened<AcDbEntity>> opened_;
  const AcDbEntity* entity_ = nullptr;
};

// The entity's symbology key, from its stored groups where it has them.
bool ReadKey(SymbologyKey& key, WalkedEntity& entity);

class WalkedKeys {
 public:
  struct Entry {
    std::size_t position = 0;  // in the space's entities
    std::optional<WalkedEntity> entity;
    bool keyed = false;  // whether the entity has a key, and then its bytes
    std::string key;
    std::exception_ptr failed;  // reading its key threw
  };
  // How keys are read: by how many workers (none: all on the walk's thread), in chunks of how
  // many of the space's entities, how many chunks at most read ahead of the walk.
  struct Plan {
    unsigned workers = 0;
    std::size_t chunk = 2048;
    std::size_t chunksAhead = 16;
  };
  // The plan for a space of that many entities: workers only where starting them pays.
  static Plan PlanFor(std::size_t entities);

  // `key` is the walk's reader, used on the walk's thread only.
  WalkedKeys(const SpaceEntities& walked, SymbologyKey& key, Plan plan);
  ~WalkedKeys();
  WalkedKeys(const WalkedKeys&) = delete;
  WalkedKeys& operator=(const WalkedKeys&) = delete;

  // Fills `entry` with the next entity the walk reads (its key read, or its failure kept in it);
  // false at the end. The room of the key `entry` held serves a later read.
  bool Next(Entry& entry);

 private:
  class Workers;
  // The entity at that position read on the walk's thread; false where it is not walked.
  bool ReadHere(std::size_t position, const AcRxClass* cls, Entry& entry);

  const SpaceEntities& walked_;
  SymbologyKey& key_;
  PerClass<bool> walkedClasses_;
  std::unique_ptr<Workers> workers_;
  std::size_t next_ = 0;  // without workers: the next position to read
};

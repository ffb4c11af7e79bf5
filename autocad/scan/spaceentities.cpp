/*
 * Reads the class of each entity once, in the constructor, and stores it as a one-byte number into
 * a shared class table. The lookups then work from those numbers, and only ClassAt goes back to
 * the database, for entities marked kAskAgain.
 */
#include "autocad/scan/spaceentities.h"

#include <algorithm>

#include "platform/cad/dbstored.h"
#include "platform/cad/dbsymtb.h"

namespace {
// The number of an entity whose class was not numbered: it is asked again.
constexpr std::uint8_t kAskAgain = 0xFF;
}  // namespace

// Number 0 is seeded with null, so classes_[last] is valid from the first entity on, even in an
// empty table.
SpaceEntities::SpaceEntities(const AcDbBlockTableRecord& space)
    : ids_(space.nwEntityIds()), classes_{nullptr}, counts_{0} {
  numberOf_.reserve(ids_.size());
  // Entities come in runs of one class: the last one's number is tried first.
  std::uint8_t last = 0;
  for (const AcDbObjectId& id : ids_) {
    const AcRxClass* cls = nwClassOpenedForRead(id);
    if (classes_[last] != cls) {
      const auto known = std::find(classes_.begin(), classes_.end(), cls);
      if (known != classes_.end()) {
        last = static_cast<std::uint8_t>(known - classes_.begin());
      } else if (classes_.size() < kAskAgain) {
        last = static_cast<std::uint8_t>(classes_.size());
        classes_.push_back(cls);
        counts_.push_back(0);
      } else {
        numberOf_.push_back(kAskAgain);
        // The entity is left uncounted, and `last` still names the previous numbered class.
        continue;
      }
    }
    numberOf_.push_back(last);
    ++counts_[last];
  }
}

std::size_t SpaceEntities::CountOf(const AcRxClass* cls) const {
  const auto known = std::find(classes_.begin(), classes_.end(), cls);
  return known == classes_.end() ? 0 : counts_[static_cast<std::size_t>(known - classes_.begin())];
}

const AcRxClass* SpaceEntities::ClassAt(std::size_t i) const {
  const std::uint8_t number = numberOf_[i];
  return number == kAskAgain ? nwClassOpenedForRead(ids_[i]) : classes_[number];
}

std::optional<const AcRxClass*> SpaceEntities::ClassKnownAt(std::size_t i) const {
  const std::uint8_t number = numberOf_[i];
  if (number == kAskAgain) return std::nullopt;
  return classes_[number];
}

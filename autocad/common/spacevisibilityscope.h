// ScopedSpaceVisibility: shows or hides the entities of a database's current space for as long
// as the object lives (a preview that shows one element alone), and puts every entity it
// changed back to the visibility it had when the object goes — on every path, so a caller that
// fails or throws half way leaves nothing hidden.
//
// The setting follows the space-visibility rule of the host layer: entities not in the list
// become visible (show) or invisible (hide), listed ones get the opposite; sub-entities follow.
// An entity that cannot be opened for write is passed over. The current document is locked
// while entities change. Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "platform/cad/dbmain.h"

class ScopedSpaceVisibility {
 public:
  ScopedSpaceVisibility(AcDbDatabase* database, bool show, const std::vector<AcDbObjectId>& listed);
  ~ScopedSpaceVisibility();
  ScopedSpaceVisibility(const ScopedSpaceVisibility&) = delete;
  ScopedSpaceVisibility& operator=(const ScopedSpaceVisibility&) = delete;

  // False when the document could not be locked or the space not read: nothing changed.
  bool applied() const { return applied_; }

 private:
  AcDbDatabase* database_;
  bool applied_ = false;
  std::vector<std::pair<AcDbObjectId, AcDb::Visibility>> changed_;  // with the previous setting
};

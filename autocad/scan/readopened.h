// ReadOpened<T>: a database object opened for read for the length of a scope
// and closed when the scope ends. get() is null when the object did not open
// (or is not a T). Not copyable.
#pragma once

#include "autocad/common/acadgfxsupport.h"

template <class T>
class ReadOpened : public acadgfx::Opened<T> {
 public:
  explicit ReadOpened(AcDbObjectId id) { this->open(id, AcDb::kForRead); }
};

// AcArray: the list shape ObjectARX callers use (append, length, at, isEmpty) over a
// std::vector, and the arrays the entity operations take: points, integers and the untyped
// pointers explode hands back (each an AcDbEntity* the caller then owns).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/cad/gegeom.h"

template <typename T>
class AcArray : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  int length() const { return static_cast<int>(this->size()); }
  int logicalLength() const { return length(); }
  bool isEmpty() const { return this->empty(); }
  AcArray& append(const T& value) {
    this->push_back(value);
    return *this;
  }
  T& at(int index) { return (*this)[static_cast<std::size_t>(index)]; }
  const T& at(int index) const { return (*this)[static_cast<std::size_t>(index)]; }
};

using AcGePoint3dArray = AcArray<AcGePoint3d>;
using AcDbIntArray = AcArray<int>;
using AcDbVoidPtrArray = AcArray<void*>;

// Grip data: the grips an entity offers through the grip-data form of getGripPoints. The array
// owns its grips (append takes a new one).
#pragma once

#include <memory>
#include <vector>

#include "platform/cad/gegeom.h"

class AcDbGripData {
 public:
  AcDbGripData() = default;
  explicit AcDbGripData(const AcGePoint3d& point) : point_(point) {}
  AcGePoint3d gripPoint() const { return point_; }
  void setGripPoint(const AcGePoint3d& point) { point_ = point; }

 private:
  AcGePoint3d point_;
};

class AcDbGripDataPtrArray : public std::vector<std::unique_ptr<AcDbGripData>> {
 public:
  int length() const { return static_cast<int>(size()); }
  bool isEmpty() const { return empty(); }
  void append(AcDbGripData* grip) { emplace_back(grip); }
};

// A drawing for the symbology tests: the working database while it lives, with helpers that
// append entities and read them back into a Symbology.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "autocad/symbology/symbology.h"
#include "platform/cad/dbapserv.h"
#include "qvslib/src/ftm/feature.h"
#include "tests/autocad/common/drawingfixture.h"

namespace symbologytest {

class TestDrawing {
 public:
  TestDrawing() : previous_(acdbHostApplicationServices()->workingDatabase()) {
    acdbHostApplicationServices()->setWorkingDatabase(&database);
  }
  ~TestDrawing() { acdbHostApplicationServices()->setWorkingDatabase(previous_); }
  TestDrawing(const TestDrawing&) = delete;
  TestDrawing& operator=(const TestDrawing&) = delete;

  // Appends the entity to model space (closed afterwards).
  AcDbObjectId Add(AcDbEntity* entity) { return drawingfixture::Append(database, entity); }

  // Opens the entity for write, lets `edit` change it, closes it.
  template <class T>
  void Edit(AcDbObjectId id, const std::function<void(T&)>& edit) {
    T* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, id, AcDb::kForWrite), Acad::eOk);
    edit(*entity);
    entity->close();
  }

  Symbology Read(AcDbObjectId id) {
    Symbology symbology;
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    if (entity) {
      symbology.ReadFromEntity(entity, &database);
      entity->close();
    }
    return symbology;
  }

  AcDbDatabase database{true};

 private:
  AcDbDatabase* previous_;
};

// A feature made from the element's own symbology: its class's checks on, every value equal.
inline FeatureSymbology FeatureOf(const Symbology& element) {
  Feature feature;
  feature.SetSymbology(element.record);
  return feature.Symbology;
}

}  // namespace symbologytest

// A new drawing open as the current document, with helpers that add lines and texts on named
// layers, the display options and the viewers' zoom level at their start values, and the
// display tools released afterwards.
#pragma once

#include <gtest/gtest.h>

#include "autocad/tools/displayoptions.h"
#include "autocad/tools/dwgentviewer.h"
#include "autocad/tools/toolsingletons.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace toolstest {

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    document_ = acDocManager->curDocument();
    database_ = document_->database();
    acdbHostApplicationServices()->setWorkingDatabase(database_);
    GetDisplayOptions() = DisplayOptions{};
    CDwgEntViewer::ZoomLevel() = 4;
  }
  void TearDown() override {
    ReleaseToolSingletons();
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    acDocManager->closeAll();
    GetDisplayOptions() = DisplayOptions{};
  }

  AcDbObjectId AddLine(const wchar_t* layer, double y = 0.0) {
    auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
    line->setLayer(Layer(layer));
    return drawingfixture::Append(*database_, line);
  }
  AcDbObjectId AddText(const wchar_t* layer) {
    auto* text = new AcDbText(AcGePoint3d(0, 20, 0), L"note", AcDbObjectId::kNull, 2.5);
    text->setLayer(Layer(layer));
    return drawingfixture::Append(*database_, text);
  }
  AcDbObjectId Layer(const wchar_t* name) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(database_->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    const bool exists = table->getAt(name, id) == Acad::eOk;
    table->close();
    return exists ? id : drawingfixture::AddLayer(*database_, name);
  }
  // Opens the entity for read and reads one property of it.
  template <typename Reader>
  auto Read(AcDbObjectId id, Reader read) {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    auto value = read(*entity);
    entity->close();
    return value;
  }
  bool Highlighted(AcDbObjectId id) {
    return Read(id, [](const AcDbEntity& e) { return e.nwIsHighlighted(); });
  }
  bool Visible(AcDbObjectId id) {
    return Read(id, [](const AcDbEntity& e) { return e.visibility() == AcDb::kVisible; });
  }
  static CString HandleOf(AcDbObjectId id) { return CString(id.handle().text().c_str()); }
  CString Path() const { return CString(document_->fileName()); }

  AcApDocument* document_ = nullptr;
  AcDbDatabase* database_ = nullptr;
};

}  // namespace toolstest

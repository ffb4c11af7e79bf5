// A working drawing for certification: a certification library with block CERT (a frame and the
// placeholders <PCT> and <TABLES>) and block CELL, a marker block, a line in model space and a
// logged-in certifier "ana" on data source "Roads DSN"; `Certify` certifies it silently. Tests
// of certification, verification, the watermark command and its windows build on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "autocad/branding/certify.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/watermarkplacement.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/edinput.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace certtest {

class CertifiedDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    KnDbWatermark::rxInit();
    KnDbMarker::rxInit();
    ForgetIdleFailures();
    WriteLibrary();
    ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
    drawing_ = acDocManager->curDocument()->database();
    acdbHostApplicationServices()->setWorkingDatabase(drawing_);
    markerBlockId_ = drawingfixture::AddBlock(*drawing_, L"MARK");
    drawingfixture::Append(markerBlockId_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 0)));
    drawingfixture::Append(*drawing_, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(100, 50, 0)));

    auto& plugin = nw::plugin::Plugin();
    plugin.settings.replaceTextCertPercentString = L"<PCT>";
    plugin.settings.replaceTextDictVersionString = L"<TABLES>";
    plugin.connection.userName = L"ana";
    plugin.connection.dataSourceName = L"Roads DSN";
    plugin.profile.blockLibrary = (dir_ / "library.dxf").wstring();
    plugin.profile.watermarkBlock = L"CERT";
    nw::plugin::SetLoggedIn(true);
    nw::plugin::SetPrivileges(nw::plugin::kPrivCertify);
    GetCertifyServices() = CertifyServices{};
  }
  void TearDown() override {
    GetCertifyServices() = CertifyServices{};
    nw::plugin::SetPrivileges(0);
    nw::plugin::SetLoggedIn(false);
    nw::plugin::Plugin().profile = nw::plugin::UserRecord{};
    nw::plugin::Plugin().connection.userName.clear();
    nw::plugin::Plugin().connection.dataSourceName.clear();
    nw::plugin::Plugin().settings = nw::plugin::PluginSettings{};
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    acDocManager->closeAll();
    ForgetIdleFailures();
    KnDbMarker::rxUninit();
    KnDbWatermark::rxUninit();
  }

  // Refusals a test shows outside a command wait in the process's command processor as failures
  // of its next run; they are no other test's. Drained with no drawing open, so no queued input
  // runs.
  static void ForgetIdleFailures() {
    nw::ed::commandProcessor().input().clear();
    nw::ed::commandProcessor().runQueued();
  }

  void WriteLibrary() {
    AcDbDatabase library(true, true);
    const AcDbObjectId block = drawingfixture::AddBlock(library, L"CERT");
    drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(20, 10, 0)));
    drawingfixture::Append(block, new AcDbText(AcGePoint3d(1, 1, 0), L"Conformance <PCT>", AcDbObjectId(), 1));
    drawingfixture::Append(block, new AcDbText(AcGePoint3d(1, 4, 0), L"<TABLES>", AcDbObjectId(), 1));
    const AcDbObjectId cell = drawingfixture::AddBlock(library, L"CELL");
    drawingfixture::Append(cell, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(8, 4, 0)));
    ASSERT_EQ(library.saveAs((dir_ / "library.dxf").wstring().c_str()), Acad::eOk);
  }

  AcDbObjectId PlaceMarkerAt(const AcGePoint3d& position, double scale = 1, double rotation = 0) {
    auto* marker = new KnDbMarker;
    marker->setProtected(false);
    marker->setBlockTableRecord(markerBlockId_);
    marker->setPosition(position);
    marker->setScaleFactors(AcGeScale3d(scale));
    marker->setRotation(rotation);
    marker->setProtected(true);
    return drawingfixture::Append(*drawing_, marker);
  }

  // Certifies model space on a new marker at `position`; the watermark's id.
  AcDbObjectId Certify(const AcGePoint3d& position = AcGePoint3d(60, 5, 0), int version = 2,
                       const wchar_t* tables = L"Roads v1.2") {
    PlaceMarkerAt(position);
    watermarkDataContainer data;
    data.datatable = tables;
    data.checked = 40;
    data.certlevel = 0.9;
    data.watermarkversion = version;
    testing::internal::CaptureStdout();
    const bool certified = CertifyDrawingSilent(drawing_, drawing_->modelSpaceId(), &data);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(certified);
    return LastPlacedWatermarkId();
  }

  static watermarkDataContainer RecordOf(AcDbObjectId id, int* state = nullptr) {
    KnDbWatermark* watermark = nullptr;
    EXPECT_EQ(acdbOpenObject(watermark, id, AcDb::kForRead), Acad::eOk);
    if (watermark == nullptr) return {};
    const watermarkDataContainer record = watermark->record();
    if (state) *state = watermark->state();
    watermark->close();
    return record;
  }
  static int StateOf(AcDbObjectId id) {
    int state = -1;
    RecordOf(id, &state);
    return state;
  }
  // Changes the record of the watermark in place.
  template <class Change>
  static void Edit(AcDbObjectId id, Change change) {
    KnDbWatermark* watermark = nullptr;
    ASSERT_EQ(acdbOpenObject(watermark, id, AcDb::kForWrite), Acad::eOk);
    change(*watermark);
    watermark->close();
  }

  // A drawing change the certification sees.
  void ChangeDrawing() {
    drawingfixture::Append(*drawing_, new AcDbLine(AcGePoint3d(5, 5, 0), AcGePoint3d(7, 9, 0)));
  }

  nwtest::TempDir dir_;
  AcDbDatabase* drawing_ = nullptr;
  AcDbObjectId markerBlockId_;
};

}  // namespace certtest

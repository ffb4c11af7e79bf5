// The analysis engine's test bench: a SQLite standard with feature tables and style standards,
// a commands mapping in GlobalCommands (names keep their meaning), every scan type enabled and
// checked, and a drawing built in code that is the working database. The engine's process-wide
// state is reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "autocad/common/commands.h"
#include "autocad/common/scantypes.h"
#include "autocad/scan/analysisengine.h"
#include "autocad/scan/layoutcheck.h"
#include "kelnorlib/qzdbwin.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "qvslib/src/ftm/dictionarycache.h"
#include "qvslib/src/ftm/featuretable.h"
#include "qvslib/src/ftm/xmlobjectcache.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/qvslib/keyinmapping.h"
#include "tests/support/testenv.h"

namespace enginetest {

// One feature row: raw element type, key-ins (in the mapping's vocabulary), flags and the raw
// types it also accepts.
struct FeatureRow {
  int type;
  const wchar_t* name;
  const wchar_t* keyins;
  int flags = 2;
  std::vector<int> matchTypes = {};
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::wstring connect = L"DRIVER=SQLite3;Database=" + (dir_.path() / "standards.db").wstring();
    ASSERT_EQ(qzDBWin_attachDatabaseW(connect.c_str()), 0);
    SetObjectCacheFolder(CString(dir_.path().wstring()));
    DictionaryCache().SetFolder(L"", L"");
    nwtest::writeText(dir_ / "commands.mapping", keyintest::MappingCommandsSection());
    ASSERT_TRUE(GlobalCommands.CreateMapping(L"File", CString((dir_ / "commands.mapping").wstring())));
    EnabledScanTypes().assign(kScanTypeCodes.begin(), kScanTypeCodes.end());
    AnalysisEngine& engine = GetAnalysisEngine();
    engine.AttachSettings(&GlobalCommands);
    ResetCheckedScanTypes();
    engine.blockRules = AnalysisBlockRules{};
    engine.UnloadSessionFeatureTables();
    engine.ResetCounters();
    engine.ResetUnsupported();
    engine.featureSummaries.clear();
    ClearUnmatchedSymbologyTable();
    ClearClassCounters();
    acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  }
  void TearDown() override {
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    GetAnalysisEngine().UnloadSessionFeatureTables();
    GlobalCommands.mapping.reset();
    qzDBWin_disconnectDatabase();
    SetObjectCacheFolder(CString());
  }

  // Stores a feature table in the standard: a root folder, then the rows with Ids from 1.
  static void StoreTable(const CString& name, const std::vector<FeatureRow>& rows) {
    FeatureTable table(name);
    table.AddFeature(MakeRow(0, 0x18, 0, name, L""));
    int id = 1;
    for (const FeatureRow& row : rows) {
      std::unique_ptr<Feature> feature = MakeRow(id++, row.flags, row.type, row.name, row.keyins);
      for (int type : row.matchTypes) feature->Symbology.Check(bMatchType + type) = 1;
      table.AddFeature(std::move(feature));
    }
    ASSERT_TRUE(table.ExportToDatabase(L"tester", L"1.0", false));
  }

  AcDbObjectId Add(AcDbEntity* entity, const wchar_t* layer = nullptr, int colour = 256) {
    if (layer) entity->setLayer(EnsureLayer(layer));
    entity->setColorIndex(static_cast<Adesk::UInt16>(colour));
    return drawingfixture::Append(drawing, entity);
  }
  AcDbObjectId AddLine(const wchar_t* layer, int colour = 256) {
    return Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), layer, colour);
  }
  AcDbObjectId AddText(const wchar_t* layer, int colour = 256) {
    return Add(new AcDbText(AcGePoint3d(0, 0, 0), L"note", AcDbObjectId::kNull, 2.5), layer, colour);
  }
  AcDbObjectId EnsureLayer(const wchar_t* name) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(drawing.getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId id;
    const bool exists = table->getAt(name, id) == Acad::eOk;
    table->close();
    return exists ? id : drawingfixture::AddLayer(drawing, name);
  }

  nwtest::TempDir dir_;
  AcDbDatabase drawing{true, true};

 private:
  static std::unique_ptr<Feature> MakeRow(int id, int flags, int type, const CString& name, const CString& keyins) {
    auto row = std::make_unique<Feature>();
    row->Id = id;
    row->Flags = flags;
    row->Name = name;
    row->Keyins = keyins;
    row->Symbology.rec.elm.iType = type;
    return row;
  }
};

}  // namespace enginetest

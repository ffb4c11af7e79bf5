// Every corpus drawing, loaded and saved here, then re-saved unchanged by ezdxf (which writes
// the same values its own way) and loaded again: the same entities with the same field values,
// the same certification checksums and a compare without differences. One test per drawing.
//
// ezdxf adds records of its own that the file did not hold (a "Defpoints" layer, a "Standard"
// dimension style and multileader style with its own values, the arrow blocks of its R13/R14
// upgrade); the re-save script takes those out again (ezdxf_resave.py --without-own-records), so
// what is compared is the drawing's own content as ezdxf writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "autocad/branding/dcentitydata.h"
#include "autocad/branding/dclasterror.h"
#include "autocad/branding/dcscansettings.h"
#include "autocad/branding/drawingchecksums.h"
#include "autocad/common/acadgfxlayouts.h"
#include "autocad/common/taggedtext.h"
#include "autocad/compare/dcengine.h"
#include "autocad/main/pluginstate.h"
#include "autocad/standards/dwgchecksumfiler.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/valuegroups.h"
#include "platform/win/codepage.h"
#include "tests/autocad/compare/comparesettingsscope.h"
#include "tests/support/testenv.h"

namespace {

using Words = std::array<std::uint32_t, 5>;

std::vector<std::string> CorpusNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(nwtest::corpusDir()))
    if (entry.path().extension() == ".dxf") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What one entity is: its class, its filed values' digest, its compare data and its value
// groups (for the message when they differ).
struct EntityValues {
  std::string className;
  Words digest{};
  std::int32_t dataCrc = 0;
  std::string groups;
};

std::map<std::string, EntityValues> EntitiesOf(AcDbDatabase& drawing) {
  std::map<std::string, EntityValues> entities;
  AcDbBlockTable* table = nullptr;
  if (drawing.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return entities;
  const std::vector<AcDbObjectId> records = table->nwRecordIds();
  table->close();
  for (const AcDbObjectId recordId : records) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) continue;
    const std::vector<AcDbObjectId> ids = record->nwEntityIds();
    record->close();
    for (const AcDbObjectId id : ids) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      // Viewports are left out of checksums and compares: ezdxf drops groups it does not know
      // of them (292).
      if (DcIsViewport(entity)) {
        entity->close();
        continue;
      }
      EntityValues values;
      values.className = nw::toUtf8(entity->isA()->name());
      KnDwgFilerPlus filer;
      entity->dwgOut(&filer);
      std::copy_n(filer.GetDigest(), 5, values.digest.begin());
      DcCalcEntityDataCrc(entity, values.dataCrc);
      std::ostringstream text;
      for (const nw::cad::Group& g : nw::cad::valueGroups(*entity)) text << "(" << g.code << " " << g.value.view() << ")";
      values.groups = text.str();
      entity->close();
      entities[nw::toUtf8(id.handle().text())] = values;
    }
  }
  return entities;
}

// The certification's filer checksum (version 1) and layout checksum (version 2) of model space.
std::pair<Words, Words> ChecksumsOf(AcDbDatabase& drawing) {
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  watermarkDataContainer filer;
  filer.watermarkversion = 1;
  ComputeChecksums(filer, drawing.modelSpaceId());
  watermarkDataContainer layout;
  ComputeChecksums(layout, drawing.modelSpaceId());
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  return {filer.filechecksum, layout.filechecksum};
}

// Drawings where ezdxf itself changes a value, and why. Their other entities, the layout
// checksum and the compare are still checked; the changed entity and the filer checksum (which
// hashes the exact values) are not.
struct KnownGap {
  const char* drawing;
  const char* reason;
};
constexpr KnownGap kKnownGaps[] = {
    {"clockwise_arcs_hatch.dxf",
     "ezdxf holds a clockwise hatch arc edge's angles as 360 minus them and turns them back on saving, which moves "
     "hatch 2D's edge start angles (50) 102.9734764435468 to 102.97347644354682 and 14.47751218593105 to "
     "14.477512185931062"},
};

const KnownGap* GapOf(const std::string& drawing) {
  for (const KnownGap& gap : kKnownGaps)
    if (drawing == gap.drawing) return &gap;
  return nullptr;
}

class CorpusResave : public ::testing::TestWithParam<std::string> {
 protected:
  nwtest::CompareSettingsScope settings_;
  const nwtest::TempDir& dir_ = settings_.dir();
};

TEST_P(CorpusResave, ValuesChecksumsAndCompareSurviveAnEzdxfResave) {
  const std::string name = GetParam();
  AcDbDatabase original(false, true);
  ASSERT_EQ(original.readDwgFile((nwtest::corpusDir() / name).wstring().c_str()), Acad::eOk)
      << nw::toUtf8(original.nwLastError());
  const auto ours = dir_ / ("ours_" + name);
  ASSERT_EQ(original.saveAs(ours.wstring().c_str()), Acad::eOk) << nw::toUtf8(original.nwLastError());
  const auto theirs = dir_ / ("ezdxf_" + name);
  const nwtest::RunResult resave = nwtest::runPython(
      nwtest::sourceDir() / "tests/autocad/corpus/ezdxf_resave.py",
      {"--without-own-records", ours.string(), theirs.string()});
  ASSERT_EQ(resave.exitCode, 0) << resave.out << resave.err;

  AcDbDatabase saved(false, true), resaved(false, true);
  ASSERT_EQ(saved.readDwgFile(ours.wstring().c_str()), Acad::eOk) << nw::toUtf8(saved.nwLastError());
  ASSERT_EQ(resaved.readDwgFile(theirs.wstring().c_str()), Acad::eOk) << nw::toUtf8(resaved.nwLastError());

  const KnownGap* gap = GapOf(name);
  const auto before = EntitiesOf(saved);
  const auto after = EntitiesOf(resaved);
  for (const auto& [handle, values] : before) {
    const auto found = after.find(handle);
    if (found == after.end()) {
      ADD_FAILURE() << values.className << " " << handle << " is missing after the re-save";
      continue;
    }
    EXPECT_EQ(found->second.className, values.className) << handle;
    if (gap && found->second.digest != values.digest) continue;
    EXPECT_TRUE(found->second.digest == values.digest && found->second.dataCrc == values.dataCrc)
        << values.className << " " << handle << "\n ours:  " << values.groups << "\n ezdxf: " << found->second.groups;
  }
  EXPECT_EQ(after.size(), before.size());

  const auto [filerBefore, layoutBefore] = ChecksumsOf(saved);
  const auto [filerAfter, layoutAfter] = ChecksumsOf(resaved);
  if (!gap) {
    EXPECT_EQ(filerAfter, filerBefore) << "the filer checksum of a certified copy";
  }
  EXPECT_EQ(layoutAfter, layoutBefore) << "the layout checksum of a certified copy";

  DcEngine engine;
  ASSERT_TRUE(engine.Run(CString(ours.wstring().c_str()), CString(theirs.wstring().c_str())))
      << DcGetLastErrorText().GetString();
  EXPECT_EQ(engine.GetTotalIssueCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusResave, ::testing::ValuesIn(CorpusNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string id = info.param.substr(0, info.param.size() - 4);
                           for (char& c : id)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return id;
                         });

}  // namespace

// The block-definition checksum: what each entity feeds, the property tail and its setting,
// attribute definitions, nesting and unloaded external references.
#include "autocad/symbology/blockchecksum.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/autocad/blockpreview/blocklibrarytestfiles.h"
#include "tests/support/testenv.h"

namespace {

using Build = std::function<void(AcDbDatabase&, AcDbObjectId block)>;

// The checksum of block "B" of a new drawing filled by `build`.
BlockChecksum ChecksumOf(const Build& build) {
  AcDbDatabase database(true, true);
  drawingfixture::AddLayer(database, L"walls");
  drawingfixture::AddLayer(database, L"$0$WALLS");
  drawingfixture::AddLayer(database, L"doors");
  const AcDbObjectId block = drawingfixture::AddBlock(database, L"B");
  build(database, block);
  AcDbBlockTableRecord* record = nullptr;
  EXPECT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
  const BlockChecksum digest = ComputeBlockChecksum(record, &database);
  record->close();
  return digest;
}

AcDbEntity* OnLayer(AcDbEntity* entity, const wchar_t* layer) {
  EXPECT_EQ(entity->setLayer(layer), Acad::eOk);
  return entity;
}

Build LineOn(const wchar_t* layer, double length = 2) {
  return [=](AcDbDatabase&, AcDbObjectId block) {
    drawingfixture::Append(block, OnLayer(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(length, 0, 0)), layer));
  };
}

Build ArcAt(double x) {
  return [=](AcDbDatabase&, AcDbObjectId block) { drawingfixture::Append(block, new AcDbArc(AcGePoint3d(x, 0, 0), 1, 0, 1)); };
}

Build ReferenceScaled(double scale) {
  return [=](AcDbDatabase& database, AcDbObjectId block) {
    const AcDbObjectId inner = blocktest::AddLineBlock(database, L"INNER");
    const AcDbObjectId reference = drawingfixture::Append(block, new AcDbBlockReference(AcGePoint3d(0, 0, 0), inner));
    AcDbBlockReference* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, reference, AcDb::kForWrite), Acad::eOk);
    opened->setScaleFactors(AcGeScale3d(scale));
    opened->close();
  };
}

Build TextOf(const wchar_t* text) {
  return [=](AcDbDatabase&, AcDbObjectId block) { drawingfixture::Append(block, new AcDbText(AcGePoint3d(), text)); };
}

Build WithAttributeDefinition(const Build& base) {
  return [=](AcDbDatabase& database, AcDbObjectId block) {
    base(database, block);
    drawingfixture::Append(block, drawingfixture::NewAttributeDefinition(L"TAG", AcGePoint3d(1, 1, 0), 0.5));
  };
}

struct SettingsScope {
  explicit SettingsScope(BlockChecksumSettings settings) : saved(GetBlockChecksumSettings()) {
    GetBlockChecksumSettings() = settings;
  }
  ~SettingsScope() { GetBlockChecksumSettings() = saved; }
  BlockChecksumSettings saved;
};

template <typename T>
void Append(std::string& bytes, const T& value) {
  char raw[sizeof(T)];
  std::memcpy(raw, &value, sizeof(T));
  bytes.append(raw, sizeof(T));
}

// SHA-1 of the bytes by OpenSSL, as the five big-endian state words.
BlockChecksum Sha1Words(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr), 1);
  BlockChecksum words{};
  for (int i = 0; i < 5; ++i)
    words[i] = (std::uint32_t{digest[4 * i]} << 24) | (std::uint32_t{digest[4 * i + 1]} << 16) |
               (std::uint32_t{digest[4 * i + 2]} << 8) | std::uint32_t{digest[4 * i + 3]};
  return words;
}

TEST(BlockChecksum, IsTheSha1OfTheLineRowAndItsPropertyTail) {
  const SettingsScope scope({true, false});
  std::string bytes = "AcDbLine";
  for (double value : {0.0, 0.0, 0.0, 2.0, 0.0, 0.0}) Append(bytes, value);
  bytes += "WALLS";
  Append(bytes, std::int32_t{-1});  // ByLayer
  bytes += "BYLAYER";
  EXPECT_EQ(ChecksumOf(LineOn(L"walls")), Sha1Words(bytes));
}

TEST(BlockChecksum, WhatMakesTwoDefinitionsDifferent) {
  const SettingsScope scope({true, false});
  const struct {
    const char* what;
    Build a, b;
    bool equal;
  } cases[] = {
      {"same line", LineOn(L"walls"), LineOn(L"walls"), true},
      {"longer line", LineOn(L"walls"), LineOn(L"walls", 3), false},
      {"layer names differ only in case and a leading $0$", LineOn(L"walls"), LineOn(L"$0$WALLS"), true},
      {"another layer", LineOn(L"walls"), LineOn(L"doors"), false},
      {"arcs in different places", ArcAt(0), ArcAt(5), false},
      {"references at different scales", ReferenceScaled(1), ReferenceScaled(2), false},
      {"texts that differ after their first character", TextOf(L"\u00C4\u00C4\u00C4"), TextOf(L"\u00C4\u00D6\u00D6"), false},
      {"attribute definitions are left out", LineOn(L"walls"), WithAttributeDefinition(LineOn(L"walls")), true},
  };
  for (const auto& c : cases) EXPECT_EQ(ChecksumOf(c.a) == ChecksumOf(c.b), c.equal) << c.what;
}

TEST(BlockChecksum, SettingsDropThePropertyTailAndTakeAttributeDefinitions) {
  {
    const SettingsScope scope({false, false});
    EXPECT_EQ(ChecksumOf(LineOn(L"walls")), ChecksumOf(LineOn(L"doors")));
  }
  const SettingsScope scope({true, true});
  EXPECT_NE(ChecksumOf(LineOn(L"walls")), ChecksumOf(WithAttributeDefinition(LineOn(L"walls"))));
}

TEST(BlockChecksum, ADefinitionThatFeedsNothingGivesZeros) {
  EXPECT_EQ(ChecksumOf([](AcDbDatabase&, AcDbObjectId) {}), BlockChecksum{});
  const SettingsScope scope({true, false});
  EXPECT_EQ(ChecksumOf([](AcDbDatabase&, AcDbObjectId block) {
              drawingfixture::Append(block, drawingfixture::NewAttributeDefinition(L"TAG", AcGePoint3d(), 1));
            }),
            BlockChecksum{});
}

// Blocks L1 … L12, each with a line of the given length and a reference to the next: the top
// definition and nine nested ones are fed; a reference on the tenth level adds only its tail.
BlockChecksum ChainChecksum(int changedLevel) {
  return ChecksumOf([=](AcDbDatabase& database, AcDbObjectId top) {
    AcDbObjectId next;
    for (int level = 12; level >= 2; --level) {
      const std::wstring name = L"L" + std::to_wstring(level);
      const AcDbObjectId block = drawingfixture::AddBlock(database, name.c_str());
      drawingfixture::Append(block, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(level == changedLevel ? 9 : 1, 0, 0)));
      if (!next.isNull()) drawingfixture::Append(block, new AcDbBlockReference(AcGePoint3d(0, 0, 0), next));
      next = block;
    }
    drawingfixture::Append(top, new AcDbBlockReference(AcGePoint3d(0, 0, 0), next));
  });
}

TEST(BlockChecksum, TenLevelsOfDefinitionsAreFed) {
  const BlockChecksum unchanged = ChainChecksum(0);
  EXPECT_NE(ChainChecksum(10), unchanged);
  EXPECT_EQ(ChainChecksum(11), unchanged);
}

TEST(BlockChecksum, AnUnloadedExternalReferenceFeedsTheDrawingAtItsPath) {
  nwtest::TempDir dir;
  AcDbDatabase external(true, true);
  drawingfixture::Append(external, new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, 1), 3));
  const auto file = dir / "site.dxf";
  ASSERT_EQ(external.saveAs(file.wstring().c_str()), Acad::eOk);
  const BlockChecksum direct = ChecksumOf([](AcDbDatabase&, AcDbObjectId block) {
    drawingfixture::Append(block, new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d(0, 0, 1), 3));
  });
  const BlockChecksum throughPath = ChecksumOf([&](AcDbDatabase&, AcDbObjectId block) {
    AcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForWrite), Acad::eOk);
    record->setPathName(file.wstring().c_str());
    record->close();
  });
  EXPECT_EQ(throughPath, direct);
  EXPECT_NE(direct, BlockChecksum{});
}

}  // namespace

// The checksum buffer's chunk chain and what the checksum filers feed into it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "autocad/standards/dwgchecksumfiler.h"
#include "autocad/symbology/checksumbuffer.h"
#include "kelnorlib/knmath.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "tests/autocad/common/drawingfixture.h"

namespace {

using Words = std::array<std::uint32_t, 5>;

Words DigestOf(KnChecksumBuffer& buffer) {
  const std::uint32_t* digest = buffer.GetDigest();
  return {digest[0], digest[1], digest[2], digest[3], digest[4]};
}

// SHA-1 of one message, continued from `seed` when given.
Words Sha1(const std::string& bytes, const Words* seed = nullptr) {
  Words digest = seed ? *seed : Words{};
  knMath_calcSHA1(digest.data(), bytes.data(), static_cast<std::uint32_t>(bytes.size()), seed ? 0 : 1);
  return digest;
}

Words DigestOfFiled(const std::function<void(KnDwgFiler&)>& write) {
  KnDwgFiler filer;
  write(filer);
  return DigestOf(filer.buffer());
}

TEST(ChecksumBuffer, FoldsChunksWhereTheStoredDigestsExpectThem) {
  KnChecksumBuffer empty;
  EXPECT_EQ(DigestOf(empty), Words{}) << "nothing appended: no SHA-1 of the empty message";

  KnChecksumBuffer abc;
  abc.Append("abc", 3);
  EXPECT_EQ(DigestOf(abc), (Words{0xA9993E36u, 0x4706816Au, 0xBA3E2571u, 0x7850C26Cu, 0x9CD0D89Du}));
  EXPECT_EQ(DigestOf(abc), DigestOf(abc)) << "a second GetDigest folds nothing more";

  // Capacity 4: the second append would fill the block, so "ab" is a chunk of its own.
  KnChecksumBuffer small(4);
  small.Append("ab", 2);
  small.Append("cd", 2);
  const Words first = Sha1("ab");
  EXPECT_EQ(DigestOf(small), Sha1("cd", &first));
  EXPECT_NE(DigestOf(small), Sha1("abcd"));

  // Exactly the capacity into an empty block: an empty chunk is hashed first.
  KnChecksumBuffer exact(4);
  exact.Append("wxyz", 4);
  const Words emptyChunk = Sha1("");
  EXPECT_EQ(DigestOf(exact), Sha1("wxyz", &emptyChunk));

  // Longer than the capacity: taken in pieces of the capacity.
  KnChecksumBuffer longer(4);
  longer.Append("123456", 6);
  const Words piece = Sha1("1234", &emptyChunk);
  EXPECT_EQ(DigestOf(longer), Sha1("56", &piece));

  longer.Reset();
  EXPECT_EQ(longer.used(), 0);
  EXPECT_EQ(DigestOf(longer), Words{});
  longer.Append("abc", 3);
  EXPECT_EQ(DigestOf(longer), DigestOf(abc)) << "a reset buffer starts from the SHA-1 initial values again";
}

TEST(ChecksumFiler, FeedsFixedBytesForEveryKindOfValue) {
  struct Case {
    const char* what;
    std::function<void(KnDwgFiler&)> write;
    std::string bytes;
  };
  const AcDbHandle handle(0x1234);
  const std::vector<Case> cases = {
      {"Int16", [](KnDwgFiler& f) { f.writeInt16(-2); }, std::string("\xFE\xFF", 2)},
      {"UInt32", [](KnDwgFiler& f) { f.writeUInt32(0x01020304u); }, std::string("\x04\x03\x02\x01", 4)},
      {"Bool and Boolean", [](KnDwgFiler& f) { f.writeBool(true), f.writeBoolean(false); }, std::string("\x01\x00", 2)},
      {"text as UTF-16LE", [](KnDwgFiler& f) { f.writeString(L"Aé"); }, std::string("A\0\xE9\0", 4)},
      {"AcString text", [](KnDwgFiler& f) { f.writeString(AcString(L"ab")); }, std::string("a\0b\0", 4)},
      {"handle", [&](KnDwgFiler& f) { f.writeAcDbHandle(handle); }, std::string("\x34\x12\0\0\0\0\0\0", 8)},
      {"double", [](KnDwgFiler& f) { f.writeDouble(1.0); }, std::string("\0\0\0\0\0\0\xF0\x3F", 8)},
      {"binary chunk: length and bytes",
       [](KnDwgFiler& f) {
         char data[] = {'x', 'y'};
         f.writeBChunk(ads_binary{2, data});
       },
       std::string("\x02\0xy", 4)},
      {"pointer and ownership ids add nothing",
       [](KnDwgFiler& f) {
         f.writeHardPointerId(AcDbObjectId());
         f.writeSoftOwnershipId(AcDbObjectId());
         f.writeInt8(7);
       },
       std::string("\x07", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(DigestOfFiled(c.write), Sha1(c.bytes)) << c.what;

  EXPECT_EQ(DigestOfFiled([](KnDwgFiler& f) { f.writePoint3d(AcGePoint3d(1, 2, 3)); }),
            DigestOfFiled([](KnDwgFiler& f) { f.writeDouble(1), f.writeDouble(2), f.writeDouble(3); }));

  KnDwgFilerPlus plus;
  plus.writeHardPointerId(AcDbObjectId());
  EXPECT_EQ(DigestOf(plus.buffer()), Sha1(std::string(8, '\0'))) << "a null reference adds a zero handle";

  Adesk::Int32 read = 5;
  KnDwgFiler filer;
  EXPECT_EQ(filer.readInt32(&read), Acad::eOk);
  EXPECT_EQ(read, 5) << "reads do nothing";
  EXPECT_EQ(filer.filerType(), AcDb::kCopyFiler);
}

TEST(ChecksumFiler, AnEntityGivesTheSameDigestUntilAFiledValueChanges) {
  AcDbDatabase drawing(true, true);
  acdbHostApplicationServices()->setWorkingDatabase(&drawing);
  const AcDbObjectId lineId = drawingfixture::Append(drawing, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  const auto digestOf = [&] {
    AcDbEntity* entity = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(entity, lineId, AcDb::kForRead), Acad::eOk);
    KnDwgFiler filer;
    entity->dwgOut(&filer);
    entity->close();
    return DigestOf(filer.buffer());
  };
  const Words first = digestOf();
  EXPECT_EQ(digestOf(), first);
  // Only one real changes, on each axis in turn.
  for (const AcGePoint3d& end : {AcGePoint3d(1.5, 1, 0), AcGePoint3d(1, 1.5, 0), AcGePoint3d(1, 1, 0.5)}) {
    AcDbLine* line = nullptr;
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint(end);
    line->close();
    EXPECT_NE(digestOf(), first) << end.x << "," << end.y << "," << end.z;
    ASSERT_EQ(acdbOpenObject(line, lineId, AcDb::kForWrite), Acad::eOk);
    line->setEndPoint(AcGePoint3d(1, 1, 0));
    line->close();
    EXPECT_EQ(digestOf(), first);
  }
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace

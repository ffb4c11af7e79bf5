// The built-in arrowhead blocks made on demand: each made once under the name asked for, a
// drawing's own block of that name taken as it is, and the saved drawing sound for ezdxf's strict
// audit and for LibreCAD.
#include <gtest/gtest.h>

#include <memory>
#include <cwchar>
#include <string>

#include "platform/cad/dbarrowheads.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

struct Case {
  const wchar_t* name;
  const char* entities;  // the block's entity types as ezdxf reads them, sorted
};

const Case kCases[] = {
    {L"_ClosedFilled", "SOLID"},      {L"_ClosedBlank", "LWPOLYLINE"},       {L"_Closed", "LINE LWPOLYLINE"},
    {L"_Dot", "LINE LWPOLYLINE"},     {L"_ArchTick", "LWPOLYLINE"},          {L"_Oblique", "LINE"},
    {L"_Open", "LINE LWPOLYLINE"},    {L"_Origin", "CIRCLE LINE"},           {L"_Origin2", "CIRCLE CIRCLE LINE"},
    {L"_Open90", "LINE LWPOLYLINE"},  {L"_OPEN30", "LINE LWPOLYLINE"},       {L"_DotSmall", "LWPOLYLINE"},
    {L"_DotBlank", "CIRCLE LINE"},    {L"_Small", "CIRCLE"},                 {L"_BoxBlank", "LINE LWPOLYLINE"},
    {L"_BoxFilled", "LINE SOLID"},    {L"_DatumBlank", "LWPOLYLINE"},        {L"_DatumFilled", "SOLID"},
    {L"_Integral", "ARC ARC"},        {L"_None", ""},
};

std::string narrow(const wchar_t* name) { return std::string(name, name + std::wcslen(name)); }

TEST(Arrowheads, BuiltInsAreMadeOnceAndTheDrawingsOwnBlocksAreTaken) {
  AcDbDatabase db(true, true);
  // A drawing's own block named as a built-in is the arrowhead, left as it is.
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto own = std::make_unique<AcDbBlockTableRecord>();
  own->setName(L"_Dot");
  AcDbObjectId ownId;
  ASSERT_EQ(table->add(ownId, own.get()), Acad::eOk);
  own.release()->close();
  table->close();
  EXPECT_EQ(nw::cad::arrowheadBlock(db, L"_DOT"), ownId);
  EXPECT_TRUE(nw::cad::arrowheadBlock(db, L"MYARROW").isNull());

  for (const Case& c : kCases) {
    if (std::wstring(c.name) == L"_Dot") continue;
    const AcDbObjectId made = nw::cad::arrowheadBlock(db, c.name);
    EXPECT_FALSE(made.isNull()) << narrow(c.name);
    EXPECT_EQ(nw::cad::arrowheadBlock(db, c.name), made) << narrow(c.name);
  }

  nwtest::TempDir dir;
  const auto file = dir / "arrowheads.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  const auto converted = nwtest::librecadPdf(file, dir / "arrowheads.pdf");
  EXPECT_EQ(converted.exitCode, 0) << converted.out << converted.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "arrowheads.pdf"));

  const auto script = dir / "blocks.py";
  nwtest::writeText(script,
                    "import sys, ezdxf\n"
                    "for block in ezdxf.readfile(sys.argv[1]).blocks:\n"
                    "    if block.name.startswith('_'):\n"
                    "        print(block.name + ':', ' '.join(sorted(e.dxftype() for e in block)))\n");
  const auto read = nwtest::runPython(script, {file.string()});
  std::string expected = "_Dot: \n";  // the drawing's own, empty
  for (const Case& c : kCases)
    if (std::wstring(c.name) != L"_Dot") expected += narrow(c.name) + ": " + c.entities + "\n";
  EXPECT_EQ(read.out, expected) << read.err;
}

}  // namespace

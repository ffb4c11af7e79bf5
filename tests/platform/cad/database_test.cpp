#include "platform/cad/dbmain.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/cad/dbapserv.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/dbimpl.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/dxf/dxftext.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "tests/support/checkscripts.h"
#include "tests/support/testenv.h"

namespace {

std::wstring wpath(const std::filesystem::path& p) { return p.wstring(); }

TEST(Database, ReadsEveryCorpusDrawing) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(nwtest::corpusDir())) {
    if (entry.path().extension() != ".dxf") continue;
    ++files;
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(wpath(entry.path()).c_str()), Acad::eOk) << entry.path() << ": " << nw::toUtf8(db.nwLastError());
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks), Acad::eOk);
    EXPECT_TRUE(blocks->has(ACDB_MODEL_SPACE)) << entry.path();
    blocks->close();
    EXPECT_FALSE(db.layerTableId().isNull());
  }
  EXPECT_GT(files, 20);
}

// An entity read from a file answers from the file's tags until its groups are made a list; both
// forms read the same, for every entity of every block of the corpus.
TEST(Database, EntitiesReadTheSameFromTheFileAsFromTheirGroupList) {
  const auto read = [](const AcDbEntity& entity) {
    const AcCmColor color = entity.color();
    std::string values = std::to_string(static_cast<int>(color.colorMethod())) + " " + std::to_string(color.colorIndex()) +
                         " " + std::to_string(color.rgb());
    if (const auto* text = AcDbText::cast(&entity)) values += " vertical " + std::to_string(text->verticalMode());
    if (const auto* attribute = AcDbAttribute::cast(&entity)) values += attribute->isMTextAttribute() ? " mtext" : " text";
    if (const auto* definition = AcDbAttributeDefinition::cast(&entity))
      values += definition->isMTextAttributeDefinition() ? " mtext" : " text";
    if (const auto* viewport = AcDbViewport::cast(&entity)) values += " frozen " + std::to_string(viewport->nwFrozenLayers().size());
    return values;
  };
  int entities = 0;
  for (const auto& entry : std::filesystem::directory_iterator(nwtest::corpusDir())) {
    if (entry.path().extension() != ".dxf") continue;
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(wpath(entry.path()).c_str()), Acad::eOk) << entry.path();
    AcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getBlockTable(blocks), Acad::eOk);
    const std::vector<AcDbObjectId> records = blocks->nwRecordIds();
    blocks->close();
    for (AcDbObjectId recordId : records) {
      AcDbBlockTableRecord* record = nullptr;
      ASSERT_EQ(acdbOpenObject(record, recordId, AcDb::kForRead), Acad::eOk);
      const std::vector<AcDbObjectId> ids = record->nwEntityIds();
      record->close();
      for (AcDbObjectId id : ids) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
        const std::string fromFile = read(*entity);
        (void)entity->nwGroups();
        EXPECT_EQ(read(*entity), fromFile) << entry.path().filename() << " " << nw::toUtf8(id.handle().text());
        entity->close();
        ++entities;
      }
    }
  }
  EXPECT_GT(entities, 1000);
}

TEST(Database, MissingAndBinaryFilesFailClearly) {
  nwtest::TempDir dir;
  AcDbDatabase db(false, true);
  EXPECT_EQ(db.readDwgFile(wpath(dir / "none.dxf").c_str()), Acad::eFileNotFound);
  nwtest::writeText(dir / "a.dwg", std::string("AC1032\0\0\0\x01\x02", 11));
  EXPECT_EQ(db.readDwgFile(wpath(dir / "a.dwg").c_str()), Acad::eUnsupportedFileFormat);
  EXPECT_NE(db.nwLastError().find(L"is a binary DWG file; save it as DXF"), std::wstring::npos);
  nwtest::writeText(dir / "b.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25));
  EXPECT_EQ(db.readDwgFile(wpath(dir / "b.dxf").c_str()), Acad::eUnsupportedFileFormat);
  EXPECT_NE(db.nwLastError().find(L"binary DXF"), std::wstring::npos);
}

TEST(Database, DamagedDrawingsGiveLineNumbersAndNoCrash) {
  nwtest::TempDir dir;
  std::string good = nwtest::readText(nwtest::corpusDir() / "small_r14.dxf");
  // Large files are built from their first tags while the rest is still split: a bad tag far
  // on is still the error, whether the drawing went wrong before it or ended (EOF) before it.
  constexpr int kLines = 200000;
  std::string lines, entities = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < kLines; ++i) lines += "  0\nLINE\n", entities += "  0\nLINE\n  8\n0\n";
  entities += "  0\nENDSEC\n  0\nEOF\n";
  struct Case {
    std::string name, text, error;
  } cases[] = {
      {"truncated.dxf", good.substr(0, good.size() / 2), "truncated.dxf line "},
      {"code.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nx\n", "code.dxf line 8: group code 10 needs a number"},
      {"empty.dxf", "", "empty.dxf line 1"},
      {"nosection.dxf", "  0\nLINE\n  0\nEOF\n", "nosection.dxf line 1: expected SECTION"},
      // A record of another kind in a table: its name would be found as the table's own record.
      {"foreign.dxf", "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nBLOCK_RECORD\n  0\nAPPID\n  2\n*Paper_Space\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n",
       "foreign.dxf line 9: expected a BLOCK_RECORD record, found (0, \"APPID\")"},
      {"latecode.dxf", lines + " 10\nx\n", "latecode.dxf line " + std::to_string(2 * kLines + 2) + ": group code 10 needs a number"},
      {"aftereof.dxf", entities + " 10\nx\n", "aftereof.dxf line " + std::to_string(4 * kLines + 10) + ": group code 10 needs a number"},
  };
  for (const Case& c : cases) {
    nwtest::writeText(dir / c.name, c.text);
    AcDbDatabase db(false, true);
    EXPECT_EQ(db.readDwgFile(wpath(dir / c.name).c_str()), Acad::eBadDxfFile) << c.name;
    EXPECT_EQ(nw::toUtf8(db.nwLastError()).substr(0, c.error.size()), c.error) << nw::toUtf8(db.nwLastError());
  }
}

TEST(Database, ReadsIntoAnUntouchedDefaultDrawingOnly) {
  std::filesystem::path file = nwtest::corpusDir() / "small_r14.dxf";
  AcDbDatabase fresh;
  EXPECT_EQ(fresh.readDwgFile(wpath(file).c_str()), Acad::eOk);
  EXPECT_EQ(fresh.readDwgFile(wpath(file).c_str()), Acad::eInvalidInput);
}

TEST(Database, RepairsAreNoted) {
  AcDbDatabase layouts(false, true);
  ASSERT_EQ(layouts.readDwgFile(wpath(nwtest::corpusDir() / "layout_missing_block_record.dxf").c_str()), Acad::eOk);
  bool noted = false;
  for (const auto& line : layouts.nwRepairLog()) noted = noted || line.find(L"has no block record") != std::wstring::npos;
  EXPECT_TRUE(noted);
  AcDbBlockTable* blocks = nullptr;
  ASSERT_EQ(layouts.getBlockTable(blocks), Acad::eOk);
  EXPECT_TRUE(blocks->has(L"*PAPER_SPACE0"));
  blocks->close();
}

// An extension dictionary is named by its owner before it appears in the OBJECTS section: that
// is a forward reference, not a second object with the same handle.
TEST(Database, ForwardReferencesKeepTheirHandles) {
  AcDbDatabase db(false, true);
  ASSERT_EQ(db.readDwgFile(wpath(nwtest::corpusDir() / "wipeout_door.dxf").c_str()), Acad::eOk);
  for (const auto& line : db.nwRepairLog()) EXPECT_EQ(line.find(L"used twice"), std::wstring::npos) << nw::toUtf8(line);
  AcDbObjectId id;
  ASSERT_EQ(db.getAcDbObjectId(id, false, AcDbHandle(0xE6)), Acad::eOk);
  AcDbObject* dictionary = nullptr;
  ASSERT_EQ(acdbOpenObject(dictionary, id, AcDb::kForRead), Acad::eOk);
  EXPECT_STREQ(dictionary->isA()->name(), L"AcDbDictionary");
  dictionary->close();
}

// The value of the first group `code` after the (0, TABLE) (2, name) pair in DXF text.
std::string tableGroup(const std::string& dxf, const std::string& table, const std::string& code) {
  const auto start = dxf.find("TABLE\n  2\n" + table + "\n");
  if (start == std::string::npos) return {};
  const std::string key = "\n" + std::string(3 - code.size(), ' ') + code + "\n";
  const auto at = dxf.find(key, start);
  if (at == std::string::npos) return {};
  const auto begin = at + key.size();
  return dxf.substr(begin, dxf.find('\n', begin) - begin);
}

TEST(Database, SaveCountsTableRecordsAndDxfOutRoundsToItsPrecision) {
  nwtest::TempDir dir;
  AcDbDatabase db;
  AcDbLayerTable* layers = nullptr;
  ASSERT_EQ(db.getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
  AcDbObjectId gone;
  for (const ACHAR* name : {L"A", L"B", L"C"}) {
    auto layer = std::make_unique<AcDbLayerTableRecord>();
    layer->setName(name);
    ASSERT_EQ(layers->add(gone, layer.get()), Acad::eOk);
    layer.release()->close();
  }
  layers->close();
  AcDbLayerTableRecord* last = nullptr;
  ASSERT_EQ(acdbOpenObject(last, gone, AcDb::kForWrite), Acad::eOk);
  ASSERT_EQ(last->erase(), Acad::eOk);
  last->close();
  AcDbBlockTableRecord* model = nullptr;
  ASSERT_EQ(acdbOpenObject(model, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto circle = std::make_unique<AcDbCircle>(AcGePoint3d(1.0 / 3, 0, 0), AcGeVector3d(0, 0, 1), 1.23456789);
  ASSERT_EQ(model->appendAcDbEntity(circle.get()), Acad::eOk);
  circle.release()->close();
  model->close();

  const auto saved = dir / "saved.dxf";
  ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk);
  const std::string text = nwtest::readText(saved);
  EXPECT_EQ(tableGroup(text, "LAYER", "70"), "3");  // "0", "A", "B"
  EXPECT_NE(text.find("1.23456789\n"), std::string::npos);

  const int modified = db.nwModificationCount();
  const auto exported = dir / "exported.dxf";
  ASSERT_EQ(db.dxfOut(exported.wstring().c_str(), 3), Acad::eOk);
  const std::string rounded = nwtest::readText(exported);
  EXPECT_NE(rounded.find("\n1.235\n"), std::string::npos);
  EXPECT_NE(rounded.find("\n0.333\n"), std::string::npos);
  EXPECT_EQ(rounded.find("1.23456789"), std::string::npos);
  EXPECT_EQ(nwtest::dxfAudit(exported).exitCode, 0) << nwtest::dxfAudit(exported).out;
  // An export leaves the drawing what it was.
  const ACHAR* name = nullptr;
  db.getFilename(name);
  EXPECT_EQ(std::wstring(name), saved.wstring());
  EXPECT_EQ(db.nwModificationCount(), modified);
  EXPECT_EQ(db.dxfOut(exported.wstring().c_str(), 17), Acad::eInvalidInput);
}

// A value that holds a raw line break (which a value should not) is still written as one line,
// the break caret-escaped: the saved file reads back, here and with ezdxf, with the same text.
TEST(Database, SaveWritesAValueWithALineBreakAsOneLine) {
  const nwtest::TempDir dir;
  AcDbDatabase db(true, true);
  db.nwSetHeaderVar(L"$PROJECTNAME", {{1, "line one\r\nline two\n"}});
  const auto saved = dir / "saved.dxf";
  ASSERT_EQ(db.saveAs(saved.wstring().c_str()), Acad::eOk);
  EXPECT_NE(nwtest::readText(saved).find("\nline one^M^Jline two^J\n"), std::string::npos);
  EXPECT_EQ(nwtest::dxfAudit(saved).exitCode, 0) << nwtest::dxfAudit(saved).out;
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(saved.wstring().c_str()), Acad::eOk);
  nw::cad::GroupList name;
  ASSERT_TRUE(back.nwHeaderVar(L"$PROJECTNAME", name));
  ASSERT_EQ(name.size(), 1u);
  EXPECT_EQ(nw::dxf::decodeValue(name.front().value), L"line one\r\nline two\n");
}

// The product values the plug-in reads from the host's machine product key (ProductName and
// Location, through a 260-byte buffer as it reads them).
TEST(Database, HostProductValuesSitUnderTheMachineProductKey) {
  ASSERT_EQ(nw::cad::registerHostProduct(L"/opt/normwright"), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, acdbHostApplicationServices()->getMachineRegistryProductRootKey(), 0,
                          KEY_QUERY_VALUE, &key),
            ERROR_SUCCESS);
  for (const auto& [name, expected] : {std::pair{L"ProductName", L"AutoCAD 2020 - English"}, std::pair{L"Location", L"/opt/normwright"}}) {
    BYTE buffer[260] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, name, nullptr, &type, buffer, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(buffer)), expected);
  }
  RegCloseKey(key);
}

// A DXF name has one index however it is asked for: names its quick look-up tells apart by size
// and first and last bytes alone (short ones of one size, long ones alike in both) never share
// one, asked in turns or again.
TEST(Database, DxfNameIndexesTellAlikeNamesApart) {
  AcDbDatabase db(false, true);
  nw::cad::DatabaseImpl& impl = db.nwImpl();
  const std::vector<std::string> names = {"",     "A",        "B",        "AB",      "BA",  "ABA",  "AAB",
                                          "LINE", "LINF",     "ABCDEFGH", "ABCDEFGI", "ABCDEFGHIJKLMNOP",
                                          "ABCDEFGH1234STUVWXYZ", "ABCDEFGH5678STUVWXYZ", "ABCDEFGH12345STUVWXYZ"};
  std::map<std::string, std::uint16_t> first;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Each name next to the one before it, so that alike names follow each other.
      for (const std::string& name : {names[i], names[i > 0 ? i - 1 : i], names[i]}) {
        const std::uint16_t index = impl.nameIndex(name);
        ASSERT_LT(index, impl.dxfNames.size());
        EXPECT_EQ(impl.dxfNames[index], name);
        EXPECT_EQ(first.emplace(name, index).first->second, index) << name;
      }
    }
  }
}

}  // namespace

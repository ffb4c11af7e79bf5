/*
 * Tests SymbologyKey, which gives an entity a string of bytes, against the full symbology record
 * read from the same entity. Equal keys must mean equal records, while equal records may still
 * have different keys. One set of tests builds entities in a TestDrawing and compares them pair by
 * pair; the other writes a DXF drawing with a Python script, changes the spelling of names in its
 * text and reads it back. Keys are compared only when one SymbologyKey object produced them, so
 * each helper keeps a single reader for its whole run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "autocad/symbology/entityannotation.h"
#include "autocad/symbology/symbologykey.h"
#include "platform/cad/dbsymtb.h"
#include "platform/win/codepage.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/autocad/symbology/symbologytestdrawing.h"
#include "tests/support/testenv.h"

namespace {

using symbologytest::TestDrawing;

// Holds both readings of one entity side by side, so a test can ask whether two entities agree by
// key and by record.
struct Keyed {
  std::string name;
  bool hasKey = false;
  std::string key;
  Symbology symbology;
};

// Keys of one reader compare: it numbers the classes and names it meets.
Keyed ReadKeyed(TestDrawing& drawing, SymbologyKey& key, const std::string& name, AcDbObjectId id) {
  Keyed keyed;
  keyed.name = name;
  AcDbEntity* entity = nullptr;
  // The function returns a value, so ASSERT cannot be used in it. If the open fails, the entity
  // stays null, hasKey stays false and the key stays empty.
  EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  if (entity) {
    keyed.hasKey = key.Read(entity);
    // The bytes are copied into a string of their own because the same reader goes on to the next
    // entity.
    keyed.key = std::string(key.Bytes());
    entity->close();
  }
  keyed.symbology = drawing.Read(id);
  return keyed;
}

// The offset moves both ends, so 40 gives a line from (40, 0) to (45, 5): another place, but the
// same length and direction.
AcDbLine* NewLine(double offset = 0) { return new AcDbLine(AcGePoint3d(offset, 0, 0), AcGePoint3d(offset + 5, 5, 0)); }

AcDbText* NewText(double height = 2.5) { return new AcDbText(AcGePoint3d(1, 1, 0), L"T", AcDbObjectId::kNull, height); }

AcDbPolyline* NewPolyline(bool closed) {
  auto* polyline = new AcDbPolyline();
  polyline->addVertexAt(0, AcGePoint2d(0, 0));
  polyline->addVertexAt(1, AcGePoint2d(5, 0));
  polyline->addVertexAt(2, AcGePoint2d(5, 5));
  polyline->setClosed(closed);
  return polyline;
}

// Entities that differ from a plain line, text, polyline or block reference in one property
// each, and some that differ only where the record does not look.
std::vector<Keyed> Entities(TestDrawing& drawing) {
  AcDbDatabase& db = drawing.database;
  // The layer, text style and blocks have to exist before entities are edited to use them.
  drawingfixture::AddLayer(db, L"WALLS");
  const AcDbObjectId style = drawingfixture::AddTextStyle(db, L"NARROW");
  const AcDbObjectId door = drawingfixture::AddBlock(db, L"DOOR");
  const AcDbObjectId window = drawingfixture::AddBlock(db, L"WINDOW");
  const AcDbObjectId dynamic = drawingfixture::AddBlock(db, L"GATE");
  // GATE is made dynamic before *U1 and *U2 are added as its representations. References to these
  // two are different blocks that stand for one dynamic block.
  drawingfixture::MakeDynamic(dynamic);
  const AcDbObjectId firstVariant = drawingfixture::AddRepresentation(db, L"*U1", dynamic);
  const AcDbObjectId secondVariant = drawingfixture::AddRepresentation(db, L"*U2", dynamic);

  std::vector<Keyed> keyed;
  SymbologyKey key;
  // The edit runs after the entity is in the drawing, where a layer or linetype name can be looked
  // up, and before the key is read. All entities share the one reader, which makes their keys
  // comparable.
  auto add = [&](const std::string& name, AcDbEntity* entity, const std::function<void(AcDbEntity&)>& edit = {}) {
    const AcDbObjectId id = drawing.Add(entity);
    if (edit) drawing.Edit<AcDbEntity>(id, edit);
    keyed.push_back(ReadKeyed(drawing, key, name, id));
  };
  // Does the same for block references, which the fixture creates and inserts itself at (3, 4, 0).
  auto reference = [&](const std::string& name, AcDbObjectId block, const std::function<void(AcDbEntity&)>& edit = {}) {
    const AcDbObjectId id = drawingfixture::AddReference(db, block, AcGePoint3d(3, 4, 0));
    if (edit) drawing.Edit<AcDbEntity>(id, edit);
    keyed.push_back(ReadKeyed(drawing, key, name, id));
  };

  add("line", NewLine());
  // Differs from the first line in position only, so it must get the same key.
  add("line elsewhere", NewLine(40));
  add("line on WALLS", NewLine(), [](AcDbEntity& e) { e.setLayer(L"WALLS"); });
  add("line red", NewLine(), [](AcDbEntity& e) { e.setColorIndex(1); });
  // Colour index 0 stands for ByBlock, whereas the untouched line keeps ByLayer.
  add("line by block", NewLine(), [](AcDbEntity& e) { e.setColorIndex(0); });
  add("line continuous", NewLine(), [](AcDbEntity& e) { e.setLinetype(L"Continuous"); });
  add("line 0.50 mm", NewLine(), [](AcDbEntity& e) { e.setLineWeight(AcDb::kLnWt050); });
  add("line default weight", NewLine(), [](AcDbEntity& e) { e.setLineWeight(AcDb::kLnWtByLwDefault); });
  add("line linetype scale", NewLine(), [](AcDbEntity& e) { e.setLinetypeScale(2.0); });
  add("circle", new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2));
  add("arc", new AcDbArc(AcGePoint3d(0, 0, 0), 2, 0, 1));
  add("open polyline", NewPolyline(false));
  add("closed polyline", NewPolyline(true));
  add("full ellipse", new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5));
  add("elliptical arc",
      new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(4, 0, 0), 0.5, 0, 1.5));
  add("text", NewText());
  add("text higher", NewText(5));
  // The casts in these edits are not checked. They hold because each edit is passed along with the
  // entity it is meant for.
  add("text wider", NewText(), [](AcDbEntity& e) { static_cast<AcDbText&>(e).setWidthFactor(1.5); });
  add("text elsewhere", NewText(), [](AcDbEntity& e) { static_cast<AcDbText&>(e).setPosition(AcGePoint3d(9, 9, 0)); });
  add("text centred", NewText(), [](AcDbEntity& e) { static_cast<AcDbText&>(e).setHorizontalMode(1); });
  add("text at the top", NewText(), [](AcDbEntity& e) { static_cast<AcDbText&>(e).setVerticalMode(3); });
  add("text narrow style", NewText(), [style](AcDbEntity& e) { static_cast<AcDbText&>(e).setTextStyle(style); });
  add("text annotative", NewText(), [](AcDbEntity& e) { AcadGfxSetAnnotative(&e, true); });
  reference("door", door);
  reference("door elsewhere", door,
            [](AcDbEntity& e) { static_cast<AcDbBlockReference&>(e).setPosition(AcGePoint3d(7, 1, 0)); });
  reference("window", window);
  reference("door rotated", door, [](AcDbEntity& e) { static_cast<AcDbBlockReference&>(e).setRotation(0.5); });
  reference("door scaled", door,
            [](AcDbEntity& e) { static_cast<AcDbBlockReference&>(e).setScaleFactors(AcGeScale3d(2, 2, 2)); });
  reference("gate, first variant", firstVariant);
  reference("gate, second variant", secondVariant);
  return keyed;
}

// Compares each pair once: the 30 entities give 30 x 29 / 2 = 435 pairs. One combination is
// allowed without complaint, equal records with unequal keys, which costs a second reading but
// never merges entities that differ.
TEST(SymbologyKey, EqualKeysReadIntoEqualRecordsAndUnequalRecordsHaveUnequalKeys) {
  TestDrawing drawing;
  const std::vector<Keyed> keyed = Entities(drawing);
  // Without this, two entities that had no key would both hold an empty string and look like a
  // match.
  for (const Keyed& entity : keyed) EXPECT_TRUE(entity.hasKey) << entity.name;
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    for (std::size_t j = i + 1; j < keyed.size(); ++j) {
      const bool sameRecord = SameSymbology(keyed[i].symbology.record, keyed[j].symbology.record);
      const bool sameKey = keyed[i].key == keyed[j].key;
      if (sameKey) {
        EXPECT_TRUE(sameRecord) << keyed[i].name << " / " << keyed[j].name;
      }
      if (!sameRecord) {
        EXPECT_FALSE(sameKey) << keyed[i].name << " / " << keyed[j].name;
      }
    }
  }
}

TEST(SymbologyKey, GeometryStaysOutOfTheKeyAndBlockVariantsKeepTheirOwn) {
  TestDrawing drawing;
  const std::vector<Keyed> keyed = Entities(drawing);
  // Returns a reference into the vector, which therefore must not change while results are in use.
  // An unknown name is reported as a failure and the first entity is returned, so that the
  // reference stays valid.
  auto find = [&keyed](const std::string& name) -> const Keyed& {
    for (const Keyed& entity : keyed)
      if (entity.name == name) return entity;
    ADD_FAILURE() << name;
    return keyed.front();
  };
  EXPECT_EQ(find("line").key, find("line elsewhere").key);
  EXPECT_EQ(find("text").key, find("text elsewhere").key);
  EXPECT_EQ(find("door").key, find("door elsewhere").key);
  // Two blocks standing for one dynamic block read alike; the key still tells them apart, and
  // the walk merges them by record.
  EXPECT_NE(find("gate, first variant").key, find("gate, second variant").key);
  // The case where the two measures part: different keys, same record.
  EXPECT_TRUE(SameSymbology(find("gate, first variant").symbology.record,
                            find("gate, second variant").symbology.record));
}

// For these kinds Read must answer false and leave no bytes, so a caller has to test the result
// and fall back on the full record.
TEST(SymbologyKey, KindsReadFromMoreThanTheirPropertiesHaveNoKey) {
  TestDrawing drawing;
  auto* mtext = new AcDbMText();
  // The contents carry a font code inside the text, so part of how the note looks is not held in
  // the entity's properties.
  mtext->setContents(L"\\fArial|b0;Note");
  auto* hatch = new AcDbHatch();
  hatch->setPattern(AcDbHatch::kPreDefined, L"ANSI31");
  auto* dimension = new AcDbRotatedDimension();
  const std::pair<const char*, AcDbEntity*> entities[] = {{"mtext", mtext}, {"hatch", hatch}, {"dimension", dimension}};
  SymbologyKey key;
  for (const auto& [name, entity] : entities) {
    const Keyed keyed = ReadKeyed(drawing, key, name, drawing.Add(entity));
    EXPECT_FALSE(keyed.hasKey) << name;
    EXPECT_TRUE(keyed.key.empty()) << name;
  }
  // A null entity is answered with false as well, so a caller need not test for it first.
  EXPECT_FALSE(key.Read(nullptr));
}

// A drawing an ezdxf script makes, each placeholder line of its DXF text ("\nNAME\n") then
// replaced by its spelling, as another program would write it: for each model-space entity, its
// symbology key and its names as read ("layer|linetype").
struct KeyedEntities {
  // Both lists grow together, so one index means the same entity in keys and names.
  std::vector<std::string> keys;
  std::vector<std::wstring> names;
};

// Runs the script, edits the DXF text, loads the result and keys what is in model space. Failures
// are reported here and give empty or short lists, so callers have to check the size before they
// index.
KeyedEntities KeysOfRespelledDrawing(const std::string& script,
                                     const std::vector<std::pair<std::string, std::string>>& spellings) {
  nwtest::TempDir dir;
  nwtest::writeText(dir / "make.py", script);
  const auto made = dir / "made.dxf";
  // The path of the drawing to write reaches the script as sys.argv[1].
  const auto run = nwtest::runPython(dir / "make.py", {made.string()});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  std::string text = nwtest::readText(made);
  for (const auto& [placeholder, spelling] : spellings) {
    // The line breaks on both sides restrict the match to a whole line, so a placeholder inside a
    // longer value is left alone.
    const std::string from = "\n" + placeholder + "\n";
    // The replacement starts one character in and is two shorter than the pattern, which keeps
    // both line breaks. For LAYER_LOWER the pattern has 13 characters and 11 are replaced. The
    // search resumes at the same place, so a spelling must not contain its own placeholder as a
    // whole line.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
      text.replace(at + 1, from.size() - 2, spelling);
  }
  const auto file = dir / "respelled.dxf";
  nwtest::writeText(file, text);

  KeyedEntities keyed;
  // The database is created without default contents, as readDwgFile requires, and without a
  // document.
  AcDbDatabase db(false, true);
  if (db.readDwgFile(file.wstring().c_str()) != Acad::eOk) {
    ADD_FAILURE() << nw::toUtf8(db.nwLastError());
    return keyed;
  }
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) {
    ADD_FAILURE() << "no model space";
    return keyed;
  }
  // The ids are copied out, so model space can be closed before its entities are opened.
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  SymbologyKey key;
  for (const AcDbObjectId id : ids) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) {
      ADD_FAILURE() << "entity not opened";
      // A skipped entity leaves both lists one short, which the size check in the tests then
      // catches.
      continue;
    }
    EXPECT_TRUE(key.Read(entity));
    keyed.keys.emplace_back(key.Bytes());
    keyed.names.push_back(entity->layer() + L"|" + entity->linetype());
    entity->close();
  }
  return keyed;
}

// A drawing another program wrote, each name spelled as it liked: a linetype "BYLAYER",
// "ByLayer", "bylayer" or left out, "BYBLOCK" or "ByBlock", a layer, text style or block named
// in another case than its record. Spellings of one name key alike; other names do not.
TEST(SymbologyKey, NamesSpelledDifferentlyKeyAlike) {
  // ezdxf writes names as given; each placeholder becomes the spelling under test.
  const std::vector<std::string> keys =
      KeysOfRespelledDrawing(R"(import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
doc.layers.add('WALL')
doc.styles.add('NARROW', font='txt')
doc.blocks.new('DOOR')
for n, linetype in enumerate(['LT_BYLAYER_UPPER', 'LT_BYLAYER_MIXED', 'LT_BYLAYER_LOWER', None]):
    msp.add_line((0, n), (5, n), dxfattribs=dict(layer='WALL', **({'linetype': linetype} if linetype else {})))
msp.add_line((0, 9), (5, 9), dxfattribs={'layer': 'LAYER_LOWER'})
for n, linetype in enumerate(['LT_BYBLOCK_UPPER', 'LT_BYBLOCK_MIXED']):
    msp.add_line((0, 10 + n), (5, 10 + n), dxfattribs={'layer': 'WALL', 'linetype': linetype})
for style in ['NARROW', 'STYLE_LOWER']:
    msp.add_text('T', dxfattribs={'style': style, 'height': 2.5})
for block in ['DOOR', 'BLOCK_LOWER']:
    msp.add_blockref(block, (1, 1))
doc.saveas(sys.argv[1])
)",
                             {{"LT_BYLAYER_UPPER", "BYLAYER"},
                              {"LT_BYLAYER_MIXED", "ByLayer"},
                              {"LT_BYLAYER_LOWER", "bylayer"},
                              {"LT_BYBLOCK_UPPER", "BYBLOCK"},
                              {"LT_BYBLOCK_MIXED", "ByBlock"},
                              {"LAYER_LOWER", "wall"},
                              {"STYLE_LOWER", "narrow"},
                              {"BLOCK_LOWER", "door"}})
          .keys;
  ASSERT_EQ(keys.size(), 11u);
  for (std::size_t i : {1, 2, 3, 4}) EXPECT_EQ(keys[i], keys[0]) << "ByLayer line " << i;
  EXPECT_EQ(keys[6], keys[5]) << "ByBlock lines";
  // Guards against a key that passes the checks above by leaving the linetype out altogether.
  EXPECT_NE(keys[5], keys[0]) << "ByBlock is not ByLayer";
  EXPECT_EQ(keys[8], keys[7]) << "texts of one style";
  EXPECT_EQ(keys[10], keys[9]) << "references of one block";
}

// A name group with no text is neither a name left out nor another spelling: it keys as what it
// reads as.
TEST(SymbologyKey, AnEmptyNameKeysAsWhatItReadsAs) {
  const auto [keys, names] = KeysOfRespelledDrawing(R"(import sys, ezdxf
doc = ezdxf.new('R2018')
msp = doc.modelspace()
doc.layers.add('WALL')
for n, (layer, linetype) in enumerate([('WALL', None), ('WALL', 'LT_EMPTY'), ('WALL', 'LT_EMPTY'),
                                       ('WALL', 'CONTINUOUS'), ('WALL', 'ByLayer'), ('LAYER_EMPTY', None),
                                       ('0', None), ('LAYER_EMPTY', 'LT_EMPTY')]):
    msp.add_line((0, n), (5, n), dxfattribs=dict(layer=layer, **({'linetype': linetype} if linetype else {})))
doc.saveas(sys.argv[1])
)", {{"LT_EMPTY", ""}, {"LAYER_EMPTY", ""}});
  ASSERT_EQ(keys.size(), 8u);
  for (std::size_t i = 0; i < keys.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_EQ(keys[i] == keys[j], names[i] == names[j]) << "lines " << j << " and " << i;
}

}  // namespace

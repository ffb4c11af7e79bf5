// Entity setters: each value set, saved as DXF, read back by this layer and by ezdxf.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/cad/dbdict.h"
#include "platform/cad/dbdimblock.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "tests/support/checkscripts.h"
#include "tests/platform/cad/recordfixture.h"
#include "tests/support/testenv.h"

namespace {

// One setter of an entity kind, paired with the check of what it leaves behind. All cases of a
// list act on the same entity: roundTrip first runs every setter in list order, then saves, and
// only then runs the checks. A check must therefore hold for the final state, not for the state
// just after its own setter.
template <class E>
struct Case {
  const char* name;
  // Returns the setter's status instead of testing it, so that roundTrip can expect eOk and print
  // the case's name. A case with several calls returns the first status that is not eOk.
  std::function<Acad::ErrorStatus(E&)> set;
  std::function<void(const E&)> check;
};

// Looks a record up by name in one kind of symbol table. The caller has to name Table, as it
// cannot be deduced from the arguments. The function uses EXPECT, not ASSERT, because ASSERT
// leaves with a plain return, which a function that returns a value cannot compile.
template <class Table>
AcDbObjectId recordId(AcDbDatabase& db, const wchar_t* name) {
  Table* table = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(db.getSymbolTable(table, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(table->getAt(name, id), Acad::eOk);
  // The id outlives the open table, so the table can be closed here and the id handed to a setter
  // later.
  table->close();
  return id;
}

// Multiline styles are kept in a dictionary instead of a symbol table, so recordId cannot find
// them and the lookup goes through the dictionary's id.
AcDbObjectId standardMlineStyle(AcDbDatabase& db) {
  AcDbDictionary* styles = nullptr;
  AcDbObjectId id;
  EXPECT_EQ(acdbOpenObject(styles, db.mLStyleDictionaryId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(styles->getAt(L"Standard", id), Acad::eOk);
  styles->close();
  return id;
}

// A block "TAG" for multileader block content, holding a unit circle when asked.
AcDbObjectId addTagBlock(AcDbDatabase& db, bool withCircle) {
  AcDbBlockTable* blocks = nullptr;
  EXPECT_EQ(db.getBlockTable(blocks, AcDb::kForWrite), Acad::eOk);
  auto* tag = new AcDbBlockTableRecord;
  tag->setName(L"TAG");
  AcDbObjectId tagId;
  // The record joins the table before it gets its circle. This call also fills tagId, which is
  // what callers need to point a multileader at the block.
  EXPECT_EQ(blocks->add(tagId, tag), Acad::eOk);
  if (withCircle) tag->appendAcDbEntity(new AcDbCircle(AcGePoint3d(), AcGeVector3d(0, 0, 1), 1));
  tag->close();
  blocks->close();
  return tagId;
}

// Runs every setter on the entity, appends it to model space, saves, audits the file with
// ezdxf, reads it into a new database (or, without reload, opens it again where it is) and
// runs every check on the first entity of the kind.
template <class E>
std::filesystem::path roundTrip(AcDbDatabase& db, std::unique_ptr<E> entity, const std::vector<Case<E>>& cases,
                                const nwtest::TempDir& dir, std::unique_ptr<AcDbDatabase>& reloaded, bool reload = true) {
  // The setters run while the entity is not yet in a database, so each must work on a
  // free-standing object; ids they are given already belong to db. List order counts when two
  // setters share a value, since the last one wins.
  for (const auto& c : cases) EXPECT_EQ(c.set(*entity), Acad::eOk) << c.name;
  AcDbBlockTableRecord* space = nullptr;
  EXPECT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(space->appendAcDbEntity(entity.get()), Acad::eOk);
  space->close();
  // Once appended, the entity belongs to the database, so the unique_ptr gives it up without
  // deleting it. Closing it ends its write access, so that it can be opened for reading below.
  entity.release()->close();
  const std::filesystem::path file = dir / "entity.dxf";
  EXPECT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  nwtest::RunResult audit = nwtest::dxfAudit(file);
  // The audit's output goes into the failure message, as the exit code alone would not tell what
  // ezdxf disliked.
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;

  if (reload) {
    // The first argument leaves out the default drawing, because the file brings its own contents;
    // databases that tests draw in pass true. The caller owns the result, and passing the same
    // pointer to a second roundTrip frees the earlier database.
    reloaded = std::make_unique<AcDbDatabase>(false, true);
    EXPECT_EQ(reloaded->readDwgFile(file.wstring().c_str()), Acad::eOk);
  }
  // Without reload the same database is opened again, so the checks then test the entity in memory
  // while the file is still saved and audited.
  EXPECT_EQ(acdbOpenObject(space, (reload ? *reloaded : db).modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  for (AcDbObjectId id : ids) {
    E* read = nullptr;
    // Opening with a typed pointer fails for an entity of another class, which is skipped. With a
    // base class such as AcDbDimension, any kind derived from it matches.
    if (acdbOpenObject(read, id, AcDb::kForRead) != Acad::eOk) continue;
    for (const auto& c : cases) {
      // Adds the case's name to each failure inside the check, whose own messages do not say which
      // setter was at work.
      SCOPED_TRACE(c.name);
      c.check(*read);
    }
    // An ASSERT that fails inside a check returns from that lambda only, so the other checks still
    // run and the entity is still closed here.
    read->close();
    return file;
  }
  // Without this failure, a drawing that lost the entity would run no check at all and pass.
  ADD_FAILURE() << "no entity of the kind in the saved drawing";
  return file;
}

// Prints "name=value" lines of ezdxf's reading of the first entity of a DXF type.
std::string ezdxfValues(const nwtest::TempDir& dir, const std::filesystem::path& file, const std::string& body) {
  // The body finds the entity in the variable e. The script takes the first entity in model space
  // whatever its type, so the entity under test has to be the first one there. The output comes
  // back with its line ends, which is why expected strings end in a newline.
  const std::filesystem::path script = dir / "values.py";
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "e = ezdxf.readfile(sys.argv[1]).modelspace()[0]\n" + body);
  nwtest::RunResult run = nwtest::runPython(script, {file.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return run.out;
}

constexpr double kPi = 3.141592653589793;

// The pattern setters are checked together because they shape one set of definition lines. The
// double flag adds a second family at 45 + 90 = 135 degrees. Each family steps at right angles to
// its lines by the final spacing of 3, so both parts of the offset have the size 3 * cos 45 =
// 2.12132: (-2.12132, 2.12132) for the first family and (-2.12132, -2.12132) for the crossing one.
TEST(EntitySetters, HatchPatternGroupsReadBackHereAndInEzdxf) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  auto hatch = std::make_unique<AcDbHatch>();
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, {}), Acad::eOk);
  const std::vector<Case<AcDbHatch>> cases = {
      {"user pattern", [](AcDbHatch& h) { return h.setPattern(AcDbHatch::kUserDefined, L"_USER"); },
       [](const AcDbHatch& h) {
         EXPECT_EQ(h.patternType(), AcDbHatch::kUserDefined);
         EXPECT_FALSE(h.isSolidFill());
       }},
      {"angle", [](AcDbHatch& h) { return h.setPatternAngle(kPi / 4); },
       [](const AcDbHatch& h) { EXPECT_NEAR(h.patternAngle(), kPi / 4, 1e-12); }},
      {"spacing", [](AcDbHatch& h) { return h.setPatternSpace(2.5); }, [](const AcDbHatch&) {}},
      {"double", [](AcDbHatch& h) { return h.setPatternDouble(true); }, [](const AcDbHatch& h) { EXPECT_TRUE(h.patternDouble()); }},
      // One group (41) holds scale and spacing: the later value replaces the earlier in place.
      {"scale", [](AcDbHatch& h) { return h.setPatternScale(3); },
       [](const AcDbHatch& h) {
         // The 2.5 given by the spacing case is gone by now, which is why that case has an empty
         // check: nothing of it is left to compare.
         EXPECT_DOUBLE_EQ(h.patternScale(), 3);
         EXPECT_DOUBLE_EQ(h.patternSpace(), 3);
       }},
  };
  std::unique_ptr<AcDbDatabase> reloaded;
  // In the script below, adding 0 after rounding turns a negative zero into 0.0, so the printed
  // text does not depend on the sign of a vanishing offset.
  const auto file = roundTrip(db, std::move(hatch), cases, dir, reloaded);
  // The definition lines go with them (ezdxf keeps the pattern groups on a save only then): the
  // user pattern's lines and the crossing ones, turned by the angle and spaced by the spacing.
  EXPECT_EQ(ezdxfValues(dir, file,
                        "print(e.dxf.pattern_angle, e.dxf.pattern_scale, e.dxf.pattern_double)\n"
                        "print([(round(l.angle, 6), round(l.offset.x, 6) + 0, round(l.offset.y, 6) + 0) for l in e.pattern.lines])\n"),
            "45.0 3.0 1\n[(45.0, -2.12132, 2.12132), (135.0, -2.12132, -2.12132)]\n");

  // Refused values are tried on a separate hatch outside any database. A zero scale would lay all
  // pattern lines on top of each other, and a negative spacing has no meaning, so both must report
  // eInvalidInput.
  AcDbHatch h;
  EXPECT_EQ(h.setPatternScale(0), Acad::eInvalidInput);
  EXPECT_EQ(h.setPatternSpace(-1), Acad::eInvalidInput);
}

TEST(EntitySetters, MLeaderValuesReadBackHereAndInEzdxf) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  // These ids come from the drawing the multileader will be appended to, since an id is tied to
  // its own database.
  const AcDbObjectId standardText = recordId<AcDbTextStyleTable>(db, L"Standard");
  const AcDbObjectId continuous = recordId<AcDbLinetypeTable>(db, L"Continuous");
  AcCmColor red;
  red.setColorIndex(1);
  const std::vector<Case<AcDbMLeader>> cases = {
      {"leader line type", [](AcDbMLeader& m) { return m.setLeaderLineType(2); },
       [](const AcDbMLeader& m) { EXPECT_EQ(m.leaderLineType(), 2); }},
      {"leader colour", [red](AcDbMLeader& m) { return m.setLeaderLineColor(red); },
       [](const AcDbMLeader& m) { EXPECT_EQ(m.leaderLineColor().colorIndex(), 1); }},
      {"leader linetype", [continuous](AcDbMLeader& m) { return m.setLeaderLineTypeId(continuous); },
       [](const AcDbMLeader& m) {
         // After the reload the id belongs to another database and cannot be compared with the one
         // that was set. The record is opened and its name compared instead.
         AcDbLinetypeTableRecord* linetype = nullptr;
         ASSERT_EQ(acdbOpenObject(linetype, m.leaderLineTypeId(), AcDb::kForRead), Acad::eOk);
         EXPECT_EQ(linetype->name(), L"Continuous");
         linetype->close();
       }},
      {"leader weight", [](AcDbMLeader& m) { return m.setLeaderLineWeight(AcDb::kLnWt050); },
       [](const AcDbMLeader& m) { EXPECT_EQ(m.leaderLineWeight(), AcDb::kLnWt050); }},
      {"landing", [](AcDbMLeader& m) { return m.setEnableLanding(false); },
       [](const AcDbMLeader& m) { EXPECT_FALSE(m.enableLanding()); }},
      {"dogleg", [](AcDbMLeader& m) { return m.setEnableDogleg(false); },
       [](const AcDbMLeader& m) { EXPECT_FALSE(m.enableDogleg()); }},
      {"dogleg length", [](AcDbMLeader& m) { return m.setDoglegLength(1.25); },
       [](const AcDbMLeader& m) { EXPECT_DOUBLE_EQ(m.doglegLength(), 1.25); }},
      {"first leader's dogleg", [](AcDbMLeader& m) { return m.setDoglegLength(0, 0.75); },
       [](const AcDbMLeader& m) {
         // The length of one leader is kept apart from the multileader's own: this case sets 0.75
         // for leader 0, while the case before it still expects 1.25. No leader line has been
         // added here, yet index 0 is accepted and index 1 is not.
         double length = 0;
         EXPECT_EQ(m.doglegLength(0, length), Acad::eOk);
         EXPECT_DOUBLE_EQ(length, 0.75);
         EXPECT_EQ(m.doglegLength(1, length), Acad::eInvalidIndex);
       }},
      {"arrow size", [](AcDbMLeader& m) { return m.setArrowSize(0.4); },
       [](const AcDbMLeader& m) { EXPECT_DOUBLE_EQ(m.arrowSize(), 0.4); }},
      {"multiline text", [](AcDbMLeader& m) {
         // The text is a local object that is gone when the lambda returns, long before the checks
         // run. The multileader must therefore take over its values and may not hold on to the
         // pointer.
         AcDbMText text;
         // The doubled backslash is C++ escaping; the contents hold \P, MText's code for a new
         // paragraph, so this is a text of two lines.
         text.setContents(L"NOTE\\PTWO");
         text.setLocation(AcGePoint3d(4, 5, 0));
         text.setWidth(12);
         text.setRotation(kPi / 6);
         text.setLineSpacingFactor(1.5);
         text.setLineSpacingStyle(2);
         text.setAttachment(AcDbMText::kMiddleLeft);
         text.setFlowDirection(AcDbMText::kTtoB);
         text.setBackgroundFill(true);
         return m.setMText(&text);
       },
       [](const AcDbMLeader& m) {
         EXPECT_EQ(m.contentType(), 2);
         // mtext() hands out a new object that the caller must delete, hence the unique_ptr. It
         // returns null when the content is a block.
         std::unique_ptr<AcDbMText> text(m.mtext());
         ASSERT_TRUE(text);
         EXPECT_EQ(text->contents(), L"NOTE\\PTWO");
         EXPECT_EQ(text->location().y, 5);
         EXPECT_DOUBLE_EQ(text->width(), 12);
         EXPECT_NEAR(text->rotation(), kPi / 6, 1e-12);
         EXPECT_DOUBLE_EQ(text->lineSpacingFactor(), 1.5);
         EXPECT_EQ(text->lineSpacingStyle(), 2);
         EXPECT_EQ(text->attachment(), AcDbMText::kMiddleLeft);
         EXPECT_EQ(text->flowDirection(), AcDbMText::kTtoB);
         EXPECT_TRUE(text->backgroundFillOn());
       }},
      {"text style", [standardText](AcDbMLeader& m) { return m.setTextStyleId(standardText); },
       [](const AcDbMLeader& m) { EXPECT_FALSE(m.textStyleId().isNull()); }},
      {"text height", [](AcDbMLeader& m) { return m.setTextHeight(3); },
       [](const AcDbMLeader& m) { EXPECT_DOUBLE_EQ(m.textHeight(), 3); }},
      {"attachment direction", [](AcDbMLeader& m) { return m.setTextAttachmentDirection(1); },
       [](const AcDbMLeader& m) { EXPECT_EQ(m.textAttachmentDirection(), 1); }},
      {"attachment sides",
       [](AcDbMLeader& m) {
         // The four sides get four different values, so a side stored or read in another's place
         // shows up. With the same value everywhere, such a mix-up would pass unseen.
         for (auto [type, side] : {std::pair{2, AcDbMLeader::kLeftLeader}, {3, AcDbMLeader::kRightLeader},
                                   {10, AcDbMLeader::kTopLeader}, {9, AcDbMLeader::kBottomLeader}})
           if (Acad::ErrorStatus s = m.setTextAttachmentType(type, side); s != Acad::eOk) return s;
         return Acad::eOk;
       },
       [](const AcDbMLeader& m) {
         EXPECT_EQ(m.textAttachmentType(AcDbMLeader::kLeftLeader), 2);
         EXPECT_EQ(m.textAttachmentType(AcDbMLeader::kRightLeader), 3);
         EXPECT_EQ(m.textAttachmentType(AcDbMLeader::kTopLeader), 10);
         EXPECT_EQ(m.textAttachmentType(AcDbMLeader::kBottomLeader), 9);
       }},
      {"alignment", [](AcDbMLeader& m) { return m.setTextAlignmentType(2); },
       [](const AcDbMLeader& m) { EXPECT_EQ(m.textAlignmentType(), 2); }},
      {"frame", [](AcDbMLeader& m) { return m.setEnableFrameText(true); },
       [](const AcDbMLeader& m) { EXPECT_TRUE(m.enableFrameText()); }},
      {"landing gap", [](AcDbMLeader& m) { return m.setLandingGap(0.2); },
       [](const AcDbMLeader& m) { EXPECT_DOUBLE_EQ(m.landingGap(), 0.2); }},
      {"scale", [](AcDbMLeader& m) { return m.setScale(50); }, [](const AcDbMLeader& m) { EXPECT_DOUBLE_EQ(m.scale(), 50); }},
  };
  // The scale of 50 is set last, yet the checks still expect an arrow size of 0.4, a text height
  // of 3 and a gap of 0.2. The scale is thus stored beside the sizes and not multiplied into them,
  // in this layer's reading and in ezdxf's.
  std::unique_ptr<AcDbDatabase> reloaded;
  const auto file = roundTrip(db, std::make_unique<AcDbMLeader>(), cases, dir, reloaded);
  EXPECT_EQ(ezdxfValues(dir, file,
                        "c = e.context\n"
                        "print(e.dxf.leader_type, e.dxf.dogleg_length, e.dxf.arrow_head_size, e.dxf.scale,"
                        " c.char_height, c.landing_gap_size, c.mtext.default_content)\n"),
            "2 1.25 0.4 50.0 3.0 0.2 NOTE\\PTWO\n");

  // Each call breaks one rule: the scale may not be zero, line type 3 is past the accepted 2, and
  // a null text is refused. The cast forms a leader direction of 0, which must be turned down even
  // though it comes with an attachment type.
  AcDbMLeader bad;
  EXPECT_EQ(bad.setScale(0), Acad::eInvalidInput);
  EXPECT_EQ(bad.setLeaderLineType(3), Acad::eInvalidInput);
  EXPECT_EQ(bad.setTextAttachmentType(1, static_cast<AcDbMLeader::LeaderDirection>(0)), Acad::eInvalidInput);
  EXPECT_EQ(bad.setMText(nullptr), Acad::eInvalidInput);
}

TEST(EntitySetters, LeaderAndMTextValuesReadBack) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  // A style made for this test is used instead of a default one, so that a reference lost in the
  // file cannot pass by falling back to the default.
  const AcDbObjectId style = addNamedRecord<AcDbDimStyleTable, AcDbDimStyleTableRecord>(db, L"LEADERS");
  auto leader = std::make_unique<AcDbLeader>();
  // The vertices are set up before the cases and not checked later; they give the leader the path
  // it needs to be saved.
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(5, 5, 0));
  const std::vector<Case<AcDbLeader>> cases = {
      {"dimension style", [style](AcDbLeader& l) { return l.setDimensionStyle(style); },
       [](const AcDbLeader& l) {
         AcDbDimStyleTableRecord* record = nullptr;
         ASSERT_EQ(acdbOpenObject(record, l.dimensionStyle(), AcDb::kForRead), Acad::eOk);
         EXPECT_EQ(record->name(), L"LEADERS");
         record->close();
       }},
      {"spline path", [](AcDbLeader& l) { return l.setToSplineLeader(); }, [](const AcDbLeader& l) { EXPECT_TRUE(l.isSplined()); }},
      {"no arrowhead", [](AcDbLeader& l) { return l.disableArrowHead(); },
       [](const AcDbLeader& l) { EXPECT_FALSE(l.hasArrowHead()); }},
  };
  std::unique_ptr<AcDbDatabase> reloaded;
  roundTrip(db, std::move(leader), cases, dir, reloaded);

  // The file can show only the last state, so switching back is tested in memory: splined to
  // straight, then arrowhead off to on.
  AcDbLeader other;
  EXPECT_EQ(other.setToSplineLeader(), Acad::eOk);
  EXPECT_EQ(other.setToStraightLeader(), Acad::eOk);
  EXPECT_FALSE(other.isSplined());
  EXPECT_EQ(other.disableArrowHead(), Acad::eOk);
  EXPECT_EQ(other.enableArrowHead(), Acad::eOk);
  EXPECT_TRUE(other.hasArrowHead());
  // A null style id gets its own status, eNullObjectId, unlike the refused values elsewhere, which
  // get eInvalidInput.
  EXPECT_EQ(other.setDimensionStyle(AcDbObjectId()), Acad::eNullObjectId);

  // roundTrip always writes entity.dxf, so the text gets its own directory, and its own database
  // keeps the leader out of the second file.
  AcDbDatabase textDb(true, true);
  nwtest::TempDir textDir;
  auto text = std::make_unique<AcDbMText>();
  text->setContents(L"A\\PB");
  const std::vector<Case<AcDbMText>> textCases = {
      {"line spacing factor", [](AcDbMText& t) { return t.setLineSpacingFactor(2.5); },
       [](const AcDbMText& t) { EXPECT_DOUBLE_EQ(t.lineSpacingFactor(), 2.5); }},
      {"line spacing style", [](AcDbMText& t) { return t.setLineSpacingStyle(2); },
       [](const AcDbMText& t) { EXPECT_EQ(t.lineSpacingStyle(), 2); }},
      {"background fill", [](AcDbMText& t) { return t.setBackgroundFill(true); },
       [](const AcDbMText& t) { EXPECT_TRUE(t.backgroundFillOn()); }},
  };
  roundTrip(textDb, std::move(text), textCases, textDir, reloaded);
  AcDbMText bad;
  // Line spacing factors of MText run from 0.25 to 4.0. These two lie just outside that range at
  // either end, while the 2.5 used above lies inside it.
  for (double factor : {0.2, 4.5}) EXPECT_EQ(bad.setLineSpacingFactor(factor), Acad::eInvalidInput) << factor;
  EXPECT_EQ(bad.setLineSpacingStyle(3), Acad::eInvalidInput);
  // The fill has to be turned on first, or the final check could pass on a setter that does
  // nothing when given false.
  EXPECT_EQ(bad.setBackgroundFill(true), Acad::eOk);
  EXPECT_EQ(bad.setBackgroundFill(false), Acad::eOk);
  EXPECT_FALSE(bad.backgroundFillOn());
}

// An MText's rotation group holds degrees in files AutoCAD and ezdxf write, whatever the DXF
// reference says; a turned text read back here and by ezdxf must agree.
TEST(EntitySetters, MTextRotationIsDegreesInTheFile) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  auto text = std::make_unique<AcDbMText>();
  text->setContents(L"Turned");
  const std::vector<Case<AcDbMText>> cases = {
      {"rotation", [](AcDbMText& t) { return t.setRotation(kPi / 6); },
       [](const AcDbMText& t) {
         // Angle and direction must describe the same turn: 30 degrees gives the direction (cos
         // 30, sin 30), about (0.866, 0.5).
         EXPECT_NEAR(t.rotation(), kPi / 6, 1e-12);
         EXPECT_NEAR(t.direction().x, std::cos(kPi / 6), 1e-12);
         EXPECT_NEAR(t.direction().y, 0.5, 1e-12);
       }},
  };
  std::unique_ptr<AcDbDatabase> reloaded;
  const auto file = roundTrip(db, std::move(text), cases, dir, reloaded);
  // The angle is set in radians as pi / 6 and must reach ezdxf as 30 degrees. Rounding to nine
  // places hides the tiny error of the conversion.
  EXPECT_EQ(ezdxfValues(dir, file, "print(round(e.get_rotation(), 9))\n"), "30.0\n");

  // The second half goes the other way, with a file ezdxf wrote. A layer that both wrote and read
  // the wrong unit would agree with itself in a round trip; only a file from elsewhere shows that
  // the reader is right.
  const std::filesystem::path made = dir / "ezdxf.dxf";
  const std::filesystem::path script = dir / "make.py";
  nwtest::writeText(script, "import sys, ezdxf\n"
                            "d = ezdxf.new('R2018')\n"
                            "d.modelspace().add_mtext('x').set_rotation(45)\n"
                            "d.saveas(sys.argv[1])\n");
  ASSERT_EQ(nwtest::runPython(script, {made.string()}).exitCode, 0);
  AcDbDatabase read(false, true);
  ASSERT_EQ(read.readDwgFile(made.wstring().c_str()), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, read.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  ASSERT_EQ(ids.size(), 1u);
  AcDbMText* mtext = nullptr;
  ASSERT_EQ(acdbOpenObject(mtext, ids.front(), AcDb::kForRead), Acad::eOk);
  // The 45 degrees written by ezdxf must arrive as pi / 4 radians.
  EXPECT_NEAR(mtext->rotation(), kPi / 4, 1e-12);
  mtext->close();
}

TEST(EntitySetters, MlineValuesReadBack) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  const AcDbObjectId standard = standardMlineStyle(db);
  // The segments come last, so the style, justification, scale and normal are already in place
  // when the vertices are added.
  const std::vector<Case<AcDbMline>> cases = {
      {"style", [standard](AcDbMline& m) { return m.setStyle(standard); },
       [](const AcDbMline& m) { EXPECT_FALSE(m.style().isNull()); }},
      {"justification", [](AcDbMline& m) { return m.setJustification(2); },
       [](const AcDbMline& m) { EXPECT_EQ(m.justification(), 2); }},
      {"scale", [](AcDbMline& m) { return m.setScale(4); }, [](const AcDbMline& m) { EXPECT_DOUBLE_EQ(m.scale(), 4); }},
      {"normal", [](AcDbMline& m) { return m.setNormal(AcGeVector3d(0, 0, -1)); },
       [](const AcDbMline& m) { EXPECT_EQ(m.normal().z, -1); }},
      {"segments",
       [](AcDbMline& m) {
         for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0), AcGePoint3d(10, 10, 0)})
           if (Acad::ErrorStatus s = m.appendSeg(p); s != Acad::eOk) return s;
         return Acad::eOk;
       },
       [](const AcDbMline& m) {
         // An ASSERT, because vertexAt(2) below needs the third vertex to exist.
         ASSERT_EQ(m.numVertices(), 3);
         EXPECT_EQ(m.vertexAt(2).y, 10);
       }},
  };
  std::unique_ptr<AcDbDatabase> reloaded;
  roundTrip(db, std::make_unique<AcDbMline>(), cases, dir, reloaded);
  AcDbMline bad;
  // A zero vector has no direction, so it cannot serve as a normal.
  EXPECT_EQ(bad.setNormal(AcGeVector3d(0, 0, 0)), Acad::eInvalidInput);
}

// Each kind made as drafting makes it, with its picture block, and read with its type, points
// and measurement. Not read back from the file: new dimensions are saved under the proxy name
// today (their classes carry no DXF name), which the class registry must mend.
TEST(EntitySetters, DimensionKindsWithPictureBlocksReadBack) {
  // One way of drafting a dimension and what must be read from it. A kind carries a function
  // instead of a finished object because the picture block has to be made in the same database the
  // dimension goes into, and each kind gets a fresh one.
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<AcDbDimension>(AcDbDatabase&)> make;
    int type;
    // A length for the linear kinds and an angle in radians for the angular ones, whatever unit
    // the text in the picture uses.
    double measurement;
    std::function<void(const AcDbDimension&)> check;
  };
  // Shared geometry: o is the corner, x and y lie 10 away from it along the axes, and arc lies
  // between them, inside the 90 degree angle they form.
  const AcGePoint3d o(0, 0, 0), x(10, 0, 0), y(0, 10, 0), arc(5, 5, 0);
  const std::vector<Kind> kinds = {
      {"rotated, as DIMLINEAR makes it",
       [&](AcDbDatabase& db) {
         auto d = std::make_unique<AcDbRotatedDimension>();
         d->setXLine1Point(o);
         d->setXLine2Point(x);
         d->setDimLinePoint(AcGePoint3d(10, 3, 0));
         // Only this kind is told its measurement; the others get theirs without such a call. The
         // value 10 is the distance between o and x along the dimension line.
         d->nwSetMeasurement(10);
         d->nwSetDimensionBlock(
             nw::cad::makeLinearDimensionBlock(db, db.dimstyle(), o, x, AcGePoint3d(0, 3, 0), AcGePoint3d(10, 3, 0), L"10"));
         return d;
       },
       0, 10, [](const AcDbDimension& d) { EXPECT_EQ(AcDbRotatedDimension::cast(&d)->xLine2Point().x, 10); }},
      {"two-line angular",
       [&](AcDbDatabase& db) {
         // The two lines are o to x and o to y, so they meet in o, which the picture maker takes
         // as the centre. The arc point (5, 5) lies between them, which makes the angle pi / 2. In
         // the text, %%d stands for the degree sign.
         auto d = std::make_unique<AcDb2LineAngularDimension>(o, x, o, y, arc);
         d->nwSetDimensionBlock(nw::cad::makeAngularDimensionBlock(db, db.dimstyle(), o, x, y, arc, L"90%%d"));
         return d;
       },
       2, kPi / 2,
       [](const AcDbDimension& d) {
         const auto& a = *AcDb2LineAngularDimension::cast(&d);
         EXPECT_EQ(a.xLine1End().x, 10);
         EXPECT_EQ(a.xLine2End().y, 10);
         EXPECT_EQ(a.arcPoint().x, 5);
       }},
      {"three-point angular, the reflex side",
       [&](AcDbDatabase& db) {
         // This point lies outside the 90 degree corner between x and y, so the dimension measures
         // the other way round: 360 - 90 = 270 degrees, or 3 * pi / 2.
         const AcGePoint3d reflex(-5, -5, 0);
         auto d = std::make_unique<AcDb3PointAngularDimension>(o, x, y, reflex, L"270");
         d->nwSetDimensionBlock(nw::cad::makeAngularDimensionBlock(db, db.dimstyle(), o, x, y, reflex, L"270"));
         return d;
       },
       5, 3 * kPi / 2,
       [](const AcDbDimension& d) {
         const auto& a = *AcDb3PointAngularDimension::cast(&d);
         EXPECT_EQ(a.xLine2Point().y, 10);
         EXPECT_EQ(a.arcPoint().x, -5);
         EXPECT_EQ(a.dimensionText(), L"270");
       }},
      {"radial",
       [&](AcDbDatabase& db) {
         // The measurement is the distance from the centre o to the chord point x, so 10. The
         // leader length of 2 is kept separately and does not add to it.
         auto d = std::make_unique<AcDbRadialDimension>(o, x, 2.0);
         d->nwSetDimensionBlock(nw::cad::makeRadialDimensionBlock(db, db.dimstyle(), o, x, false, L"R10"));
         return d;
       },
       4, 10,
       [](const AcDbDimension& d) {
         const auto& r = *AcDbRadialDimension::cast(&d);
         EXPECT_EQ(r.chordPoint().x, 10);
         EXPECT_DOUBLE_EQ(r.leaderLength(), 2);
       }},
      {"diametric",
       [&](AcDbDatabase& db) {
         const AcGePoint3d far(-10, 0, 0);
         // Mind the order: the constructor takes the near chord point first, while the picture
         // maker takes the far one first, in the place where the radial kind passes its centre.
         // The points (10, 0) and (-10, 0) are 20 apart, which is the diameter.
         auto d = std::make_unique<AcDbDiametricDimension>(x, far, 1.0);
         d->nwSetDimensionBlock(nw::cad::makeRadialDimensionBlock(db, db.dimstyle(), far, x, true, L"%%c20"));
         return d;
       },
       3, 20,
       [](const AcDbDimension& d) {
         const auto& r = *AcDbDiametricDimension::cast(&d);
         EXPECT_EQ(r.farChordPoint().x, -10);
         EXPECT_EQ(r.chordPoint().x, 10);
       }},
      {"ordinate along X",
       [&](AcDbDatabase& db) {
         // Measured along X, the value is the feature's X coordinate, 7; its Y of 3 plays no part.
         // The leader ends straight above the feature, at the same X.
         const AcGePoint3d feature(7, 3, 0), end(7, 9, 0);
         auto d = std::make_unique<AcDbOrdinateDimension>(true, feature, end);
         d->nwSetDimensionBlock(nw::cad::makeOrdinateDimensionBlock(db, db.dimstyle(), feature, end, L"7"));
         return d;
       },
       6, 7,
       [](const AcDbDimension& d) {
         const auto& r = *AcDbOrdinateDimension::cast(&d);
         EXPECT_TRUE(r.isUsingXAxis());
         EXPECT_EQ(r.definingPoint().y, 3);
         EXPECT_EQ(r.leaderEndPoint().y, 9);
       }},
  };
  // Every kind has its own database and directory. In a shared database roundTrip would stop at
  // the first dimension it finds and check the same one each time.
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    AcDbDatabase db(true, true);
    nwtest::TempDir dir;
    // The dimension is complete when make returns, so the single case has a setter that does
    // nothing and puts all the work in its check.
    const std::vector<Case<AcDbDimension>> cases = {
        {"kind", [](AcDbDimension&) { return Acad::eOk; },
         [&kind](const AcDbDimension& d) {
           EXPECT_EQ(d.dimensionType(), kind.type);
           EXPECT_NEAR(d.measurement(), kind.measurement, 1e-9);
           kind.check(d);
           // The picture must not only be referred to but also hold something: an id to an empty
           // block would leave the dimension invisible.
           AcDbBlockTableRecord* picture = nullptr;
           ASSERT_EQ(acdbOpenObject(picture, d.dimensionBlockId(), AcDb::kForRead), Acad::eOk);
           EXPECT_FALSE(picture->nwEntityIds().empty());
           picture->close();
         }},
    };
    std::unique_ptr<AcDbDatabase> reloaded;
    // The last argument makes roundTrip check the dimension in db itself, so reloaded stays null.
    roundTrip(db, kind.make(db), cases, dir, reloaded, false);
  }
}

TEST(EntitySetters, MLeaderBlockContentAndLeaderLinesReadBack) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  // The block may be empty here, since this test looks only at the reference to it and at its
  // position.
  const AcDbObjectId tagId = addTagBlock(db, false);

  const std::vector<Case<AcDbMLeader>> cases = {
      {"block content",
       [tagId](AcDbMLeader& m) {
         // The content has to come first: a multileader without block content refuses a block
         // position, as the end of this test shows.
         if (Acad::ErrorStatus s = m.setBlockContentId(tagId); s != Acad::eOk) return s;
         return m.setBlockPosition(AcGePoint3d(20, 10, 0));
       },
       [](const AcDbMLeader& m) {
         EXPECT_EQ(m.contentType(), 1);
         EXPECT_FALSE(m.blockContentId().isNull());
         EXPECT_EQ(m.blockPosition(), AcGePoint3d(20, 10, 0));
         EXPECT_EQ(m.mtext(), nullptr);
       }},
      {"two leader lines",
       [](AcDbMLeader& m) {
         // The start value of -1 is not a valid index, so a call that leaves it alone is noticed.
         // The last line of this setter turns unexpected indexes into a failed status, because a
         // setter can report trouble only that way.
         int first = -1, second = -1;
         if (Acad::ErrorStatus s = m.addLeaderLine(AcGePoint3d(0, 0, 0), first); s != Acad::eOk) return s;
         if (Acad::ErrorStatus s = m.addLastVertex(first, AcGePoint3d(5, 5, 0)); s != Acad::eOk) return s;
         if (Acad::ErrorStatus s = m.addLastVertex(first, AcGePoint3d(18, 10, 0)); s != Acad::eOk) return s;
         if (Acad::ErrorStatus s = m.addLeaderLine(AcGePoint3d(0, 20, 0), second); s != Acad::eOk) return s;
         return first == 0 && second == 1 ? Acad::eOk : Acad::eInvalidIndex;
       },
       [](const AcDbMLeader& m) {
         EXPECT_EQ(m.nwLeaderLineIndexes(), (std::vector<int>{0, 1}));
         int count = 0;
         ASSERT_EQ(m.numVertices(0, count), Acad::eOk);
         EXPECT_EQ(count, 3);
         AcGePoint3d p;
         EXPECT_EQ(m.getFirstVertex(0, p), Acad::eOk);
         EXPECT_EQ(p, AcGePoint3d(0, 0, 0));
         EXPECT_EQ(m.getVertex(0, 1, p), Acad::eOk);
         EXPECT_EQ(p, AcGePoint3d(5, 5, 0));
         EXPECT_EQ(m.getLastVertex(0, p), Acad::eOk);
         EXPECT_EQ(p, AcGePoint3d(18, 10, 0));
         // The second line ends where the leader's lines meet.
         EXPECT_EQ(m.getLastVertex(1, p), Acad::eOk);
         EXPECT_EQ(p, AcGePoint3d(18, 10, 0));
         EXPECT_EQ(m.getVertex(0, 3, p), Acad::eInvalidIndex);
         EXPECT_EQ(m.numVertices(7, count), Acad::eInvalidIndex);
       }},
  };
  std::unique_ptr<AcDbDatabase> reloaded;
  // The file stores the point where the lines meet once, as the leader's last point (18, 10, 0),
  // and not in the lines. The first line is therefore written with two vertices although it counts
  // three here, and the second with only its start (0, 20, 0).
  const auto file = roundTrip(db, std::make_unique<AcDbMLeader>(), cases, dir, reloaded);
  EXPECT_EQ(ezdxfValues(dir, file,
                        "c = e.context\n"
                        "print(e.dxf.content_type, e.doc.entitydb[c.block.block_record_handle].dxf.name,"
                        " c.block.insert, c.mtext is None)\n"
                        "for leader in c.leaders:\n"
                        "  print(leader.last_leader_point, [[v for v in l.vertices] for l in leader.lines])\n"),
            "1 TAG (20.0, 10.0, 0.0) True\n(18.0, 10.0, 0.0) [[Vec3(0.0, 0.0, 0.0), Vec3(5.0, 5.0, 0.0)], "
            "[Vec3(0.0, 20.0, 0.0)]]\n");

  AcDbMLeader text;
  EXPECT_EQ(text.setBlockContentId(AcDbObjectId()), Acad::eInvalidInput);
  EXPECT_EQ(text.setBlockPosition(AcGePoint3d()), Acad::eInvalidInput);
  EXPECT_EQ(text.addLastVertex(0, AcGePoint3d()), Acad::eInvalidIndex);
}

TEST(EntitySetters, SolidPrimitivesSaveAsEmptySolidsWithTheirExtents) {
  using Kind = AcDb3dSolid::NwPrimitiveKind;
  // A way to make a solid, with the kind and extents it must still report after the reload. One
  // corner is enough because the primitives are centred on the origin.
  struct Primitive {
    const char* name;
    std::function<Acad::ErrorStatus(AcDb3dSolid&)> make;
    Kind kind;
    AcGePoint3d max;  // the extents run from -max to max
  };
  // The corners follow from the sizes: a box of 100 by 100 by 80 reaches 50, 50 and 40 from its
  // centre. The torus reaches 50 + 25 = 75 in X and Y, but only its tube radius of 25 in Z. The
  // cone is a frustum whose top radius is 0.
  const Primitive primitives[] = {
      {"box", [](AcDb3dSolid& s) { return s.createBox(100, 100, 80); }, Kind::kBox, {50, 50, 40}},
      {"wedge", [](AcDb3dSolid& s) { return s.createWedge(100, 60, 100); }, Kind::kWedge, {50, 30, 50}},
      {"cone", [](AcDb3dSolid& s) { return s.createFrustum(100, 50, 50, 0); }, Kind::kFrustum, {50, 50, 50}},
      {"sphere", [](AcDb3dSolid& s) { return s.createSphere(50); }, Kind::kSphere, {50, 50, 50}},
      {"torus", [](AcDb3dSolid& s) { return s.createTorus(50, 25); }, Kind::kTorus, {75, 75, 25}},
  };
  for (const Primitive& p : primitives) {
    SCOPED_TRACE(p.name);
    AcDbDatabase db(true, true);
    nwtest::TempDir dir;
    const std::vector<Case<AcDb3dSolid>> cases = {
        {p.name, p.make, [&p](const AcDb3dSolid& s) {
           EXPECT_EQ(s.nwPrimitive().kind, p.kind);
           AcDbExtents extents;
           ASSERT_EQ(s.getGeomExtents(extents), Acad::eOk);
           EXPECT_EQ(extents.maxPoint(), p.max);
           // Mirrors max through the origin: the difference turns the point into a vector, which
           // is then taken away from the origin. For the box this gives (-50, -50, -40).
           EXPECT_EQ(extents.minPoint(), AcGePoint3d() - (p.max - AcGePoint3d()));
         }}};
    std::unique_ptr<AcDbDatabase> reloaded;
    const auto file = roundTrip(db, std::make_unique<AcDb3dSolid>(), cases, dir, reloaded);
    // Only the first eight characters, the type name and a space, are compared, as the data after
    // them differs by primitive. Printing that data still matters: the script fails if the solid
    // carries none under this name.
    EXPECT_EQ(ezdxfValues(dir, file, "print(e.dxftype(), e.get_xdata('NORMWRIGHT_SOLID')[0].value)\n").substr(0, 8),
              "3DSOLID ");
  }
  // One solid takes all the refused calls, so the last check also shows that none of them left a
  // primitive behind: it still has no extents. The torus is refused because its tube is thicker
  // than its ring.
  AcDb3dSolid solid;
  EXPECT_EQ(solid.createBox(0, 1, 1), Acad::eInvalidInput);
  EXPECT_EQ(solid.createFrustum(1, 1, 2, 1), Acad::eInvalidInput);
  EXPECT_EQ(solid.createTorus(1, 2), Acad::eInvalidInput);
  EXPECT_EQ(solid.createSphere(-1), Acad::eInvalidInput);
  AcDbExtents none;
  EXPECT_EQ(solid.getGeomExtents(none), Acad::eInvalidExtents);
}

// This test does not use roundTrip, since the vertices are objects of their own, appended to a
// polyline that is already in the database and still open.
TEST(EntitySetters, ThreeDPolylineKeepsItsVertices) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* polyline = new AcDb3dPolyline(false);
  ASSERT_EQ(space->appendAcDbEntity(polyline), Acad::eOk);
  space->close();
  const std::vector<AcGePoint3d> points = {{0, 0, 0}, {50, 0, 0}, {50, 0, 30}, {50, 70, 30}};
  for (const AcGePoint3d& p : points) {
    auto* vertex = new AcDb3dPolylineVertex(p);
    ASSERT_EQ(polyline->appendVertex(vertex), Acad::eOk);
    // Each vertex becomes a database object when appended and has to be closed by itself; closing
    // the polyline does not do it.
    vertex->close();
  }
  polyline->close();
  const auto file = dir / "poly3d.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  EXPECT_EQ(ezdxfValues(dir, file, "print(e.get_mode(), e.is_closed, [tuple(p) for p in e.points()])\n"),
            "AcDb3dPolyline False [(0.0, 0.0, 0.0), (50.0, 0.0, 0.0), (50.0, 0.0, 30.0), (50.0, 70.0, 30.0)]\n");

  AcDbDatabase again(false, true);
  ASSERT_EQ(again.readDwgFile(file.wstring().c_str()), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(space, again.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const AcDbObjectId id = space->nwEntityIds().front();
  space->close();
  AcDb3dPolyline* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, id, AcDb::kForRead), Acad::eOk);
  std::vector<AcGePoint3d> positions;
  for (AcDbObjectId v : read->nwVertexIds()) {
    AcDb3dPolylineVertex* vertex = nullptr;
    ASSERT_EQ(acdbOpenObject(vertex, v, AcDb::kForRead), Acad::eOk);
    positions.push_back(vertex->position());
    vertex->close();
  }
  read->close();
  // Comparing the whole lists also tests the number and the order of the vertices, which a
  // polyline's shape depends on.
  EXPECT_EQ(positions, points);
}

// The entity kinds made here (solid primitives, 3D polylines, multileaders with block content
// and lines, rays, xlines) together: the saved drawing passes the audit and LibreCAD converts it.
TEST(EntitySetters, NewEntityKindsConvertInLibreCad) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  // The block gets its circle here, so that there is something to draw when the drawing is
  // converted.
  const AcDbObjectId tagId = addTagBlock(db, true);

  auto* box = new AcDb3dSolid;
  ASSERT_EQ(box->createBox(10, 10, 10), Acad::eOk);
  auto* leader = new AcDbMLeader;
  int line = 0;
  // A line needs a start and an end to be drawn: the first point comes with the line, the second
  // is added to the index it returned.
  ASSERT_EQ(leader->addLeaderLine(AcGePoint3d(0, 0, 0), line), Acad::eOk);
  ASSERT_EQ(leader->addLastVertex(line, AcGePoint3d(20, 20, 0)), Acad::eOk);
  ASSERT_EQ(leader->setBlockContentId(tagId), Acad::eOk);
  auto* ray = new AcDbRay;
  auto* xline = new AcDbXline;
  ASSERT_EQ(xline->setUnitDir(AcGeVector3d(1, 1, 0)), Acad::eOk);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  // The list type is spelled out because the four pointers have different types, from which the
  // compiler could not work out a common one.
  for (AcDbEntity* entity : std::initializer_list<AcDbEntity*>{box, leader, ray, xline}) {
    ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
    entity->close();
  }
  // The polyline is kept out of the loop above, because it must stay open after being appended to
  // take its vertices. The argument true makes it a closed one.
  auto* polyline = new AcDb3dPolyline(true);
  ASSERT_EQ(space->appendAcDbEntity(polyline), Acad::eOk);
  space->close();
  for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 5), AcGePoint3d(5, 5, 10)}) {
    auto* vertex = new AcDb3dPolylineVertex(p);
    ASSERT_EQ(polyline->appendVertex(vertex), Acad::eOk);
    vertex->close();
  }
  polyline->close();

  const auto file = dir / "kinds.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const auto audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  const auto pdf = dir / "kinds.pdf";
  // LibreCAD is a program with windows, so xvfb-run gives it a virtual display; -a picks a free
  // display number, which lets several runs go on at once.
  const auto converted = nwtest::runProgram("/usr/bin/xvfb-run", {"-a", "librecad", "dxf2pdf", "-o", pdf.string(), file.string()});
  EXPECT_EQ(converted.exitCode, 0) << converted.out << converted.err;
  // The exit code is not relied on alone: the PDF has to be there as well.
  EXPECT_TRUE(std::filesystem::exists(pdf));
  // The script's own entity serves only to reach the document. The names are sorted, so the order
  // in which entities are saved does not matter.
  EXPECT_EQ(ezdxfValues(dir, file, "print(sorted(x.dxftype() for x in e.doc.modelspace()))\n"),
            "['3DSOLID', 'MULTILEADER', 'POLYLINE', 'RAY', 'XLINE']\n");
}

}  // namespace

namespace {

// A named plot style "Heavy" in the drawing's plot style name dictionary, beside the "Normal"
// entry every such dictionary holds.
AcDbObjectId addNamedPlotStyle(AcDbDatabase& db) {
  AcDbDictionary* named = nullptr;
  EXPECT_EQ(db.getNamedObjectsDictionary(named, AcDb::kForWrite), Acad::eOk);
  auto* names = new AcDbDictionary;
  AcDbObjectId namesId;
  // The dictionary is put in the drawing before it gets its entries. It stays open afterwards, so
  // the two styles can be added to it directly.
  EXPECT_EQ(named->setAt(L"ACAD_PLOTSTYLENAME", names, namesId), Acad::eOk);
  named->close();
  AcDbObjectId normalId, styleId;
  EXPECT_EQ(names->setAt(L"Normal", new AcDbXrecord, normalId), Acad::eOk);
  EXPECT_EQ(names->setAt(L"Heavy", new AcDbXrecord, styleId), Acad::eOk);
  names->close();
  // The id of "Heavy" is returned so that the test can compare its handle with the one written to
  // the file.
  return styleId;
}

}  // namespace

TEST(EntitySetters, PlotStyleNamesReadBackHereAndInEzdxf) {
  AcDbDatabase db(true, true);
  nwtest::TempDir dir;
  const AcDbObjectId heavy = addNamedPlotStyle(db);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  // The line joins the drawing before its plot style is set, because a name such as "Heavy" can be
  // found only through the dictionary of the drawing the line is in.
  ASSERT_EQ(space->appendAcDbEntity(line), Acad::eOk);
  space->close();
  // The names that follow the block or layer alternate with those from the dictionary, so each set
  // has to replace a value of the other sort. "Heavy" comes last because it is the one saved and
  // read back.
  for (const wchar_t* name : {L"ByBlock", L"Normal", L"ByLayer", L"Heavy"}) {
    EXPECT_EQ(line->setPlotStyleName(name), Acad::eOk);
    EXPECT_EQ(line->plotStyleName(), name);
  }
  // A name the dictionary does not hold is refused, and the style set before stays in force.
  EXPECT_EQ(line->setPlotStyleName(L"Missing"), Acad::eKeyNotFound);
  EXPECT_EQ(line->plotStyleName(), L"Heavy");
  line->close();

  const std::filesystem::path file = dir / "plotstyle.dxf";
  ASSERT_EQ(db.saveAs(file.wstring().c_str()), Acad::eOk);
  const nwtest::RunResult audit = nwtest::dxfAudit(file);
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  char handle[32];
  // DXF writes handles as upper-case hexadecimal without leading zeros, so the expected text is
  // made the same way. A 64-bit value takes at most 16 digits, which fits the buffer.
  std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(heavy.handle().value()));
  EXPECT_EQ(ezdxfValues(dir, file, "print(e.dxf.plotstyle_enum, e.dxf.plotstyle_handle)\n"),
            std::string("3 ") + handle + "\n");
  AcDbDatabase reloaded(false, true);
  ASSERT_EQ(reloaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  ASSERT_EQ(acdbOpenObject(space, reloaded.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> ids = space->nwEntityIds();
  space->close();
  ASSERT_FALSE(ids.empty());
  AcDbEntity* read = nullptr;
  ASSERT_EQ(acdbOpenObject(read, ids.front(), AcDb::kForRead), Acad::eOk);
  // The file holds the style's handle, so reading the name back also shows that the reloaded
  // drawing links that handle to its own dictionary entry.
  EXPECT_EQ(read->plotStyleName(), L"Heavy");
  read->close();
}

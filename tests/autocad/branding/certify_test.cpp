// Certifying a drawing: the conformance figures and summary, the numbered certification block,
// the privilege gates, silent and interactive certification and the completion of a positioning
// insert.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "autocad/branding/certblocknumber.h"
#include "autocad/branding/certbook.h"
#include "autocad/branding/certconformance.h"
#include "autocad/branding/certify.h"
#include "autocad/branding/drawingchecksums.h"
#include "autocad/branding/certprivileges.h"
#include "autocad/branding/kndbmarker.h"
#include "autocad/branding/kndbwatermark.h"
#include "autocad/branding/markeredit.h"
#include "autocad/branding/positioninginsert.h"
#include "autocad/branding/watermarkplacement.h"
#include "autocad/common/acadgfxblocks.h"
#include "autocad/common/scantypes.h"
#include "autocad/main/pluginstate.h"
#include "autocad/main/privileges.h"
#include "autocad/main/reactors.h"
#include "autocad/main/subsystemwiring.h"
#include "platform/cad/accmd.h"
#include "platform/cad/acdocman.h"
#include "platform/cad/dbapserv.h"
#include "platform/cad/dbents.h"
#include "platform/cad/edinput.h"
#include "platform/ui/scripteddriver.h"
#include "platform/win/codepage.h"
#include "tests/autocad/branding/certifieddrawing.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

using nw::plugin::Plugin;

// The profile library's "CERT" block imported into the drawing and numbered, as certification
// does it; the numbered name.
std::optional<CString> ImportNumberedCertBlock(AcDbDatabase* drawing) {
  if (!AcadGfxImportBlockFromFile(Plugin().profile.blockLibrary.c_str(), L"CERT", drawing)) return std::nullopt;
  // The first import into a drawing without numbered blocks gives CERT001, the next one CERT002 as
  // long as the first still exists.
  return NumberImportedCertificationBlock(drawing, L"CERT");
}

// A scripted driver that keeps the text of everything it answered.
class RecordingDriver : public nw::ui::ScriptedDriver {
 public:
  using ScriptedDriver::ScriptedDriver;
  // One entry for each situation, in the order shown, so tests can check the number of boxes as
  // well as their wording.
  std::vector<std::wstring> seen;

 protected:
  std::optional<nw::ui::Step> nextStep(const nw::ui::Situation& situation) override {
    // Recorded before the script is consulted, so a box that fits no step is in the list too.
    seen.push_back(situation());
    return ScriptedDriver::nextStep(situation);
  }
};

// Runs `action` with the message-box steps, which must all be used; what the boxes showed.
template <class Action>
std::vector<std::wstring> WithBoxes(std::initializer_list<std::string> steps, Action action) {
  // The driver is declared before the scope that installs it and therefore outlives the
  // installation. With an empty step list the action must show no box at all.
  RecordingDriver driver(steps);
  nw::ui::ScopedUiDriver installed(driver);
  action();
  driver.finish();
  return driver.seen;
}

// Writes the process-wide settings, so the fixtures that use it put the defaults back in TearDown.
// A threshold of 0 or less takes its category out of the figures.
void SetThresholds(int entities, int settings, int commands) {
  Plugin().settings.minWatermarkEntityConformance = entities;
  Plugin().settings.minWatermarkSettingsConformance = settings;
  Plugin().settings.minWatermarkCustomCommandsConformance = commands;
}

watermarkDataContainer Counts(int entitiesChecked, int entitiesFailed, int settingsChecked, int settingsFailed) {
  watermarkDataContainer record;
  record.entitiesChecked = entitiesChecked;
  record.entitiesFailed = entitiesFailed;
  record.settingsChecked = settingsChecked;
  record.settingsFailed = settingsFailed;
  // Four failures in four checks make the custom commands 0 % conforming. Should they be counted
  // while their threshold is 0, they would pull the averages down and the expected figures would
  // no longer match.
  record.commandsChecked = 4;
  record.commandsFailed = 4;
  return record;
}

class CertificationFigures : public ::testing::Test {
 protected:
  void TearDown() override { Plugin().settings = nw::plugin::PluginSettings{}; }
};

TEST_F(CertificationFigures, CategoriesCountOnlyWithAThresholdAboveZero) {
  // Both figures are plain averages over the counting categories. In the second row the
  // requirement is (80 + 60) / 2 = 70, and the achieved part is 7 of 10 entities and 3 of 4
  // settings, (70 + 75) / 2 = 72.5. In the fifth row the entities give 0 % and the settings 100 %,
  // hence 50.
  const struct {
    int entityThreshold, settingsThreshold;
    watermarkDataContainer record;
    double required, achieved;
  } cases[] = {
      {100, 100, Counts(10, 0, 5, 0), 100, 100},
      {80, 60, Counts(10, 3, 4, 1), 70, (70.0 + 75.0) / 2},
      {80, 0, Counts(10, 3, 4, 1), 80, 70},
      {0, -5, Counts(10, 3, 4, 1), 100, 100},  // nothing counts
      {90, 90, Counts(0, 2, 0, 0), 90, 50},     // errors without checks: 0 %; neither: 100 %
      {90, 90, Counts(2, 5, 3, 0), 90, 50},     // more errors than checks: 0 %
  };
  for (const auto& c : cases) {
    // The thresholds go in before either figure is asked for, because both read them from the
    // settings; the commands stay switched off in all rows.
    SetThresholds(c.entityThreshold, c.settingsThreshold, 0);
    EXPECT_DOUBLE_EQ(GetRequiredCertificationPercent(), c.required) << c.entityThreshold << "/" << c.settingsThreshold;
    EXPECT_DOUBLE_EQ(GetAchievedConformancePercent(c.record), c.achieved) << c.entityThreshold << "/" << c.settingsThreshold;
  }
}

TEST_F(CertificationFigures, SummaryListsCountingCategoriesAndFailsBelowAThreshold) {
  // Settings are switched off, so their four failures in four checks must leave no line in the
  // summary. Entities reach 70 of the 80 required and commands 0 of 50, and either one is enough
  // to fail.
  SetThresholds(80, 0, 50);
  watermarkDataContainer record = Counts(10, 3, 4, 4);
  record.datasource = L"Roads DSN";
  record.datatable = L"Roads v1.2";
  // Starts as the opposite of the expected result, so the false checked below must have been
  // written by the call.
  bool passed = true;
  // Percentages are padded to six characters, which explains the two spaces before 70.00 and the
  // three before 0.00.
  EXPECT_EQ(BuildCertificationSummary(record, passed),
            L"Certify Drawing Conformance :\r\nDatasource :'Roads DSN'\r\nConforming to tables :'Roads v1.2'\r\n\r\n"
            L"Entity conformance :  70.00% (required  80.00).\r\n"
            L"Custom commands conformance :   0.00% (required  50.00).\r\n\r\n"
            L"Certification requirements are not fullfilled.\r\n");
  EXPECT_FALSE(passed);

  SetThresholds(0, 0, 0);
  // With no category counting there are neither figures nor a closing verdict, and the flag, still
  // false from the first call, must be set back to true.
  EXPECT_EQ(BuildCertificationSummary(record, passed),
            L"Certify Drawing Conformance :\r\nDatasource :'Roads DSN'\r\nConforming to tables :'Roads v1.2'\r\n\r\n\r\n");
  EXPECT_TRUE(passed);
}

TEST(CertificationBlockNumber, NextNumberFollowsTheLargestIntegerSuffix) {
  // Suffixes compare as numbers, not as text: 001 counts as 1 and 7 is larger, so the first row
  // gives 8. In the third row CERT3 is the one name with the exact prefix, so the result is 4
  // although a 9 is present.
  const struct {
    std::vector<CString> names;
    int next;
  } cases[] = {
      {{L"CERT001", L"CERT7", L"CERTA", L"CERT"}, 8},
      {{L"*Model_Space", L"CERTA", L"CERT2B"}, 1},  // remainders that are no integer
      {{L"cert9", L"Cert5", L"CERT3"}, 4},          // the prefix compares case-sensitively
      {{}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckNameInList(c.names, L"CERT"), c.next) << c.names.size();
}

// The certification drawing with what these tests read back of blocks and watermarks.
class Certification : public certtest::CertifiedDrawing {
 protected:
  // A scan without errors whose conformance of 1.0 lies above the certification level of 0.9. The
  // 1.0 is what the block later shows as 100.00%.
  static watermarkDataContainer ScanResult() {
    watermarkDataContainer data;
    data.datatable = L"Roads v1.2";
    data.checked = 40;
    data.errors = 0;
    data.certlevel = 0.9;
    data.conformancelevel = 1.0;
    return data;
  }

  // The texts of the block's text entities, in drawing order.
  static std::vector<std::wstring> BlockTexts(AcDbDatabase& database, const wchar_t* blockName) {
    // Goes from the name to the block's id through the block table, closes the table, and then
    // walks the entities of the block.
    std::vector<std::wstring> texts;
    AcDbBlockTableRecord* block = nullptr;
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(database.getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbObjectId blockId;
    EXPECT_EQ(table->getAt(blockName, blockId), Acad::eOk);
    table->close();
    EXPECT_EQ(acdbOpenObject(block, blockId, AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : block->nwEntityIds()) {
      AcDbText* text = nullptr;
      // Opening an entity as AcDbText fails when it is of another class; this is how the frame
      // line of the certification block is passed over.
      if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) continue;
      texts.emplace_back(text->textString());
      text->close();
    }
    block->close();
    return texts;
  }

  static watermarkDataContainer RecordOf(AcDbObjectId watermarkId, AcGePoint3d* position = nullptr,
                                         AcGeScale3d* scale = nullptr, double* rotation = nullptr) {
    KnDbWatermark* watermark = nullptr;
    EXPECT_EQ(acdbOpenObject(watermark, watermarkId, AcDb::kForRead), Acad::eOk);
    // A failed expectation does not end the function, so this return keeps the code below from
    // using a null pointer. The empty record then fails the caller's comparisons.
    if (watermark == nullptr) return {};
    // Copied out before the watermark is closed, since the pointer must not be used afterwards.
    // Copying a record resets its scan counters, so tests look at `checked` here and not at
    // entitiesChecked.
    const watermarkDataContainer record = watermark->record();
    // Whoever reads a record through this helper also checks that the watermark was left protected
    // after it was placed.
    EXPECT_TRUE(watermark->isProtected());
    if (position) *position = watermark->position();
    if (scale) *scale = watermark->scaleFactors();
    if (rotation) *rotation = watermark->rotation();
    watermark->close();
    return record;
  }

  // Serves watermarks as well, because they are block references. The id has to be taken while the
  // reference still exists; an erased one can no longer be opened this way.
  static AcDbObjectId BlockOf(AcDbObjectId referenceId) {
    AcDbBlockReference* reference = nullptr;
    EXPECT_EQ(acdbOpenObject(reference, referenceId, AcDb::kForRead), Acad::eOk);
    if (reference == nullptr) return {};
    const AcDbObjectId blockId = reference->blockTableRecord();
    reference->close();
    return blockId;
  }

  static bool IsErased(AcDbObjectId id) {
    AcDbObject* object = nullptr;
    // The last argument lets erased objects be opened, so their state can be asked for. An id that
    // cannot be opened even so counts as erased.
    if (acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return true;
    const bool erased = object->isErased();
    object->close();
    return erased;
  }
};

TEST_F(Certification, GatesNeedALoginAndThePrivilege) {
  // Each gate is tried without a login, with the other gate's privilege and with its own. Holding
  // one of the two privileges therefore does not open the other gate, and a missing login is
  // reported even if the privilege is there.
  const struct {
    bool loggedIn;
    std::uint32_t privileges;
    bool marker;  // the marker gate, else the certify gate
    bool passes;
    const char* box;
  } cases[] = {
      {false, nw::plugin::kPrivCertify, false, false, "You must be logged in to use Normwright."},
      {true, nw::plugin::kPrivManageMarkers, false, false, "required 'Certify' privilege."},
      {true, nw::plugin::kPrivCertify, false, true, nullptr},
      {false, nw::plugin::kPrivManageMarkers, true, false, "You must be logged in to use Normwright."},
      {true, nw::plugin::kPrivCertify, true, false, "required 'Manage certification markers' privilege."},
      {true, nw::plugin::kPrivManageMarkers, true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box ? c.box : "passes");
    // SetUp has logged in a certifier; each row overwrites both the login and the privileges, so
    // no row depends on the one before.
    nw::plugin::SetLoggedIn(c.loggedIn);
    nw::plugin::SetPrivileges(c.privileges);
    auto gate = [&](bool show) { return c.marker ? CheckMarkerPrivilege(show) : CheckCertifyPrivilege(show); };
    EXPECT_EQ(gate(false), c.passes);  // no box without messages (an unscripted box throws)
    if (c.box) {
      // The step names part of the box text. WithBoxes fails if the box does not appear, so the
      // refusal has to be shown as well as returned.
      WithBoxes({"msgbox ok \"" + std::string(c.box) + "\""}, [&] { EXPECT_FALSE(gate(true)); });
    } else {
      EXPECT_TRUE(gate(true));
    }
    // A refusal shown to the user fails the command it stops, once; a silent one leaves that to the caller.
    const auto outcomes = nw::ed::commandProcessor().runQueued();
    ASSERT_EQ(outcomes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_FALSE(outcomes[0].succeeded);
      EXPECT_NE(nw::toUtf8(outcomes[0].message).find(c.box), std::string::npos) << nw::toUtf8(outcomes[0].message);
    }
  }
}

TEST_F(Certification, PassedCertifyGateChecksEveryEnabledScanType) {
  // One of three enabled types is checked beforehand. Passing the gate widens the selection to all
  // three, so a certification cannot rest on a partial scan.
  EnabledScanTypes() = {0, 3, 7};
  CheckedScanTypes() = {3};
  EXPECT_TRUE(CheckCertifyPrivilege(false));
  EXPECT_EQ(CheckedScanTypes(), (std::vector<int>{0, 3, 7}));
  // Both lists are process-wide and the fixture does not reset them, so the test empties them
  // itself.
  EnabledScanTypes().clear();
  CheckedScanTypes().clear();
}

TEST_F(Certification, SilentCertificationStampsTheMarkerPlaceAndSurvivesADxfRoundTrip) {
  // Names that steer the numbering: the largest number in use is 7, and CERTA has no number, so
  // the new block must become CERT008, padded to three digits.
  for (const wchar_t* name : {L"CERT001", L"CERT7", L"CERTA"}) drawingfixture::AddBlock(*drawing_, name);
  // Scale 2 and rotation 0.5 differ from the defaults, so the checks further down show that the
  // watermark takes over the marker's whole placement and not just its position.
  const AcDbObjectId markerId = PlaceMarkerAt(AcGePoint3d(60, 5, 0), 2, 0.5);

  testing::internal::CaptureStdout();
  const watermarkDataContainer data = ScanResult();
  ASSERT_TRUE(CertifyDrawingSilent(drawing_, drawing_->modelSpaceId(), &data));
  testing::internal::GetCapturedStdout();

  EXPECT_TRUE(IsErased(markerId)) << "the marker that received the watermark goes";
  const AcDbObjectId watermarkId = LastPlacedWatermarkId();
  ASSERT_FALSE(watermarkId.isNull());
  AcGePoint3d position;
  AcGeScale3d scale;
  double rotation = 0;
  const watermarkDataContainer record = RecordOf(watermarkId, &position, &scale, &rotation);
  EXPECT_EQ(position, AcGePoint3d(60, 5, 0));
  EXPECT_EQ(scale, AcGeScale3d(2));
  EXPECT_DOUBLE_EQ(rotation, 0.5);
  EXPECT_EQ(record.blockname, L"CERT008");
  EXPECT_EQ(record.username, L"ana");
  EXPECT_EQ(record.datasource, L"Roads DSN");
  EXPECT_EQ(record.datatable, L"Roads v1.2");
  EXPECT_EQ(record.layout, L"Model");
  EXPECT_EQ(record.checked, 40);
  // At the moment of certification the drawing is the certified one, so the recomputed and the
  // certified checksum agree; a difference between them is what later marks a changed drawing.
  EXPECT_EQ(record.checksum, record.filechecksum);
  EXPECT_NE(record.checksum, ChecksumWords{});
  EXPECT_EQ(record.checksumoldstyle, ChecksumWords{});
  // The fixture sets the percentage and the table placeholder, and the library block contains one
  // text for each.
  EXPECT_EQ(record.replaceTexts.size(), 2u);
  EXPECT_NE(record.certificationbook.Find(L"CERT008"), -1);

  // The drawing as certified gives the stored checksum again.
  watermarkDataContainer recomputed;
  recomputed.checksumexcludecriteria = L"useexistingconfig";
  // The result goes to filechecksum, the field for the current state of the drawing, and is
  // compared with the checksum stored at certification. The watermark already stands in the
  // drawing when this runs.
  ComputeChecksums(recomputed, drawing_->modelSpaceId());
  EXPECT_EQ(recomputed.filechecksum, record.checksum);

  const std::vector<std::wstring> texts = {L"Conformance 100.00%", L"Roads v1.2"};
  EXPECT_EQ(BlockTexts(*drawing_, L"CERT008"), texts);
  EXPECT_FALSE(AcadGfxBlockExists(drawing_, L"CERT")) << "the unnumbered name is not kept";

  const std::filesystem::path file = dir_ / "certified.dxf";
  ASSERT_EQ(drawing_->saveAs(file.wstring().c_str()), Acad::eOk);
  // The saved file is examined outside the plug-in by two scripts: the first must accept the file
  // as a whole, the second lists the certification entities it contains.
  nwtest::RunResult audit = nwtest::runPython(nwtest::sourceDir() / "tests/checks/dxf_audit.py", {file.string()});
  EXPECT_EQ(audit.exitCode, 0) << audit.out << audit.err;
  nwtest::RunResult read = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/branding/cert_entities.py", {file.string()});
  EXPECT_EQ(read.exitCode, 0) << read.err;
  // The space after the position belongs to the search, so a y value that merely begins with 5
  // would not match.
  EXPECT_NE(read.out.find("ZOROZARIDERADOR CERT008 60,5 "), std::string::npos) << read.out;
  EXPECT_EQ(read.out.find("\nZOVOZEDEDADA "), std::string::npos) << "no marker is left";

  // Reading a file needs a database built without the default drawing, hence the first argument
  // false.
  AcDbDatabase loaded(false, true);
  ASSERT_EQ(loaded.readDwgFile(file.wstring().c_str()), Acad::eOk);
  AcDbObjectId reloadedId;
  // Object ids are valid for the database they came from, while a handle is saved with the file;
  // the handle is what finds the same watermark in the loaded drawing.
  ASSERT_EQ(loaded.getAcDbObjectId(reloadedId, false, watermarkId.handle()), Acad::eOk);
  testing::internal::CaptureStdout();
  const watermarkDataContainer reloaded = RecordOf(reloadedId);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(reloaded.certificationbook, record.certificationbook);
  EXPECT_EQ(reloaded.blockname, L"CERT008");
  EXPECT_EQ(reloaded.checksum, record.checksum);
  EXPECT_EQ(reloaded.replaceTexts.size(), 2u);
  EXPECT_EQ(BlockTexts(loaded, L"CERT008"), texts);
}

TEST_F(Certification, SilentCertificationReplacesTheUsersOwnWatermarkAndRefusesWithoutAPlace) {
  // Certification takes the record through a pointer to const, so this one can serve all three
  // calls unchanged.
  const watermarkDataContainer data = ScanResult();
  // Refusing has to come without side effects: no numbered block may be left in the drawing.
  EXPECT_FALSE(CertifyDrawingSilent(drawing_, drawing_->modelSpaceId(), &data)) << "no marker, no watermark";
  EXPECT_FALSE(AcadGfxBlockExists(drawing_, L"CERT001"));

  PlaceMarkerAt(AcGePoint3d(30, 30, 0), 1.5, 0.25);
  testing::internal::CaptureStdout();
  // The first call uses up the marker. For the second there is no marker left, and the place comes
  // from the user's existing watermark.
  ASSERT_TRUE(CertifyDrawingSilent(drawing_, drawing_->modelSpaceId(), &data));
  const AcDbObjectId first = LastPlacedWatermarkId();
  // Has to be taken now, because the second certification erases the reference that leads to this
  // block.
  const AcDbObjectId firstBlock = BlockOf(first);
  ASSERT_TRUE(CertifyDrawingSilent(drawing_, drawing_->modelSpaceId(), &data));
  testing::internal::GetCapturedStdout();
  const AcDbObjectId second = LastPlacedWatermarkId();

  EXPECT_TRUE(IsErased(first));
  EXPECT_TRUE(IsErased(firstBlock)) << "the old numbered block went with its watermark";
  AcGePoint3d position;
  AcGeScale3d scale;
  double rotation = 0;
  const watermarkDataContainer record = RecordOf(second, &position, &scale, &rotation);
  EXPECT_TRUE(AcadGfxBlockExists(drawing_, record.blockname));
  // The placement set on the marker reaches the second watermark by way of the first, so repeating
  // a certification does not move it.
  EXPECT_EQ(position, AcGePoint3d(30, 30, 0));
  EXPECT_EQ(scale, AcGeScale3d(1.5));
  EXPECT_DOUBLE_EQ(rotation, 0.25);
}

TEST_F(Certification, InteractiveCertificationRefusesANonConformingDrawing) {
  PlaceMarkerAt(AcGePoint3d(30, 30, 0), 1, 0);
  // Stands in for the scan and fills in just the counts the figures need: 3 failures in 10
  // entities give 70 %, and 5 settings without a failure give 100 %. The drawing itself is not
  // examined.
  GetCertifyServices().runQuickCheck = [](watermarkDataContainer& record, double threshold) {
    EXPECT_DOUBLE_EQ(threshold, 1.0);
    record.datasource = L"Roads DSN";
    record.datatable = L"Roads v1.2";
    record.entitiesChecked = 10;
    record.entitiesFailed = 3;
    record.settingsChecked = 5;
    return true;
  };
  // One step, one box: the summary and the notice that the process stopped must come together in a
  // single message.
  const std::vector<std::wstring> boxes =
      WithBoxes({"msgbox ok \"Certification process stopped.\""}, [] { CertifyDrawing(true); });
  ASSERT_EQ(boxes.size(), 1u);
  // The driver shows the box's line breaks escaped.
  EXPECT_NE(boxes[0].find(LR"(Conforming to tables :'Roads v1.2'\r\n\r\n)"
                          LR"(Entity conformance :  70.00% (required 100.00).\r\n)"
                          LR"(Settings conformance : 100.00% (required 100.00).\r\n\r\n)"
                          LR"(Certification requirements are not fullfilled.\r\nCertification process stopped.\r\n")"),
            std::wstring::npos)
      << boxes[0];
  // The refusal comes before the library block is brought in, so neither a definition nor a
  // watermark may be found.
  EXPECT_FALSE(AcadGfxBlockExists(drawing_, L"CERT001"));
  EXPECT_TRUE(CollectWatermarkIds().empty());

  testing::internal::CaptureStdout();
  // Without the quick check there is just a printed line. No driver is installed here, so no box
  // may be shown on this path.
  CertifyDrawing(false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Watermark placement without quick check is not supported any more.\n");
}

// Without a marker the user inserts the numbered block; the end of that insert completes it.
class PositioningInsert : public Certification {
 protected:
  // The base must run first, as it resets the services and would wipe out the two set here. Its
  // TearDown resets them again, which matters because one of them holds a pointer to this fixture.
  void SetUp() override {
    Certification::SetUp();
    // A scan that passes without a failure. Its 8 entities and 2 settings later appear in the
    // record as 10 checks.
    GetCertifyServices().runQuickCheck = [](watermarkDataContainer& record, double) {
      record.username = L"Ana";
      record.entitiesChecked = 8;
      record.settingsChecked = 2;
      return true;
    };
    // Records the command line in place of running it. The return value tells the certification
    // whether the insert was accepted, so true lets it go on as if the user were now picking the
    // point.
    GetCertifyServices().sendCommand = [this](const CString& line) {
      sent_.push_back(line.GetString());
      return true;
    };
  }
  // Certifies interactively, answering the summary box unless told there is none.
  void Certify(bool summaryBox = true) {
    testing::internal::CaptureStdout();
    if (summaryBox) {
      // The step fits the passing summary. Tests that need other boxes or the outcome of a command
      // call CertifyDrawing themselves.
      WithBoxes({"msgbox ok \"Entity conformance : 100.00%\""}, [] { CertifyDrawing(true); });
    } else {
      WithBoxes({}, [] { CertifyDrawing(true); });
    }
    testing::internal::GetCapturedStdout();
  }
  // Plays the part of the user's insert: it appends a plain reference as the newest entity of the
  // drawing. The scale of 3 is there to be found again on the watermark or marker that takes the
  // reference's place.
  AcDbObjectId InsertReference(const wchar_t* blockName, const AcGePoint3d& at) {
    AcDbObjectId blockId;
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(drawing_->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(table->getAt(blockName, blockId), Acad::eOk);
    table->close();
    auto* reference = new AcDbBlockReference(at, blockId);
    reference->setScaleFactors(AcGeScale3d(3));
    return drawingfixture::Append(*drawing_, reference);
  }
  std::vector<std::wstring> sent_;
};

TEST_F(PositioningInsert, ExecutedInsertBecomesTheWatermark) {
  watermarkDataContainer record = ScanResult();
  record.layout = L"Model";
  record.blockname = L"CERT001";
  const auto numbered = ImportNumberedCertBlock(drawing_);
  testing::internal::CaptureStdout();
  // The book is the sole carrier of the certification across the insert, so layout and block name
  // have to be in the record before it is built.
  BuildCertificationBook(record, true);
  testing::internal::GetCapturedStdout();
  ASSERT_TRUE(numbered.has_value());

  const AcDbObjectId referenceId = InsertReference(numbered->GetString(), AcGePoint3d(40, 20, 0));
  // A fresh record with nothing but the book, as after a command that ran in between; block name,
  // layout and the rest must be recovered by parsing.
  watermarkDataContainer carried;
  carried.certificationbook = record.certificationbook;
  testing::internal::CaptureStdout();
  // The status is given in lower case here and in capitals in other tests, so its case must not
  // matter.
  WatermarkInsertDone(carried, L"executed");
  testing::internal::GetCapturedStdout();

  EXPECT_TRUE(IsErased(referenceId));
  AcGePoint3d position;
  AcGeScale3d scale;
  const watermarkDataContainer placed = RecordOf(LastPlacedWatermarkId(), &position, &scale);
  EXPECT_EQ(placed.blockname, *numbered);
  // Completing the insert files the book as it was built before; it is not written anew with other
  // contents.
  EXPECT_EQ(placed.certificationbook, record.certificationbook);
  EXPECT_EQ(position, AcGePoint3d(40, 20, 0));
  EXPECT_EQ(scale, AcGeScale3d(3));
}

TEST_F(PositioningInsert, CertificationWithoutAMarkerStartsTheInsert) {
  Certify();
  // The line names the block and gives no point, scale or rotation, which leaves the placement to
  // the user.
  EXPECT_EQ(sent_, std::vector<std::wstring>{L"-insert CERT001 \n"});
  EXPECT_TRUE(AcadGfxBlockExists(drawing_, L"CERT001"));
  EXPECT_TRUE(CollectWatermarkIds().empty());
}

// A certification by hand that cannot place its watermark ends its command as failed, with the
// reason, and leaves the marker cell; one that starts the insert succeeds.
TEST_F(PositioningInsert, ACertificationThatCannotPlaceTheWatermarkFailsItsCommand) {
  // Static so that the service below can read it while capturing nothing but the fixture. Each
  // case sets it before running.
  static bool insertAccepted = true;
  // Certification runs as a registered command because success, failure and reason are reported in
  // the outcome of a command.
  ASSERT_EQ(acedRegCmds->addCommand(L"CERTTEST", L"CERTIFYNOW", L"CERTIFYNOW", ACRX_CMD::kMODAL,
                                    [] { CertifyDrawing(true); }),
            Acad::eOk);
  GetCertifyServices().sendCommand = [this](const CString& line) {
    sent_.push_back(line.GetString());
    return insertAccepted;
  };
  AcDbDatabase oddLibrary(true, true);
  // In the -insert command an equals sign separates a block name from a file to load, so this name
  // would be read as something else. It has to be refused before any line is sent.
  drawingfixture::AddBlock(oddLibrary, L"C=RT");
  const std::wstring oddLibraryPath = (dir_ / "odd.dxf").wstring();
  ASSERT_EQ(oddLibrary.saveAs(oddLibraryPath.c_str()), Acad::eOk);
  const std::wstring library = Plugin().profile.blockLibrary;
  const std::string summary = "msgbox ok \"Entity conformance : 100.00%\"\n";
  // Two steps in one string, separated by a line break; the summary box comes first, as the import
  // is tried after the drawing has passed.
  const std::string cannotImport = summary + "msgbox ok \"Can not import certification block.\"";

  // The cases with a marker cell come last: the first of them places it, and it stays.
  const struct {
    const char* name;
    bool marker;
    std::wstring library;
    const wchar_t* block;
    bool insertAccepted;
    std::string boxes;
    std::wstring failure;  // empty: the command succeeds
    std::size_t insertsSent;
  } cases[] = {
      {"the block name would change the command line", false, oddLibraryPath, L"C=RT", true, summary,
       L"Certification block name can not be inserted.", 0},
      {"the insert is not accepted", false, library, L"CERT", false, summary, L"Can not start the watermark insert.",
       1},
      {"the insert starts", false, library, L"CERT", true, summary, L"", 1},
      {"the library cannot be read", true, (dir_ / "missing.dxf").wstring(), L"CERT", true, cannotImport,
       L"Can not import certification block.", 0},
      {"the block is not in the library", true, library, L"NOSUCH", true, cannotImport,
       L"Can not import certification block.", 0},
  };
  AcDbObjectId markerId;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Placed for the first case that wants it and then shared. This also proves that a failed
    // certification leaves the marker usable for the next one.
    if (c.marker && markerId.isNull()) markerId = PlaceMarkerAt(AcGePoint3d(12, 6, 0));
    Plugin().profile.blockLibrary = c.library;
    Plugin().profile.watermarkBlock = c.block;
    insertAccepted = c.insertAccepted;
    // The recorded lines are counted for each case, so those of the case before have to go.
    sent_.clear();
    std::vector<nw::ed::CommandOutcome> outcomes;
    testing::internal::CaptureStdout();
    WithBoxes({c.boxes}, [&] { outcomes = nw::ed::commandProcessor().execute(L"CERTIFYNOW\n"); });
    const std::string printed = testing::internal::GetCapturedStdout();

    // Refused gates of earlier tests, noted outside a command, come out with it as "(idle)".
    const auto outcome = std::find_if(outcomes.begin(), outcomes.end(),
                                      [](const nw::ed::CommandOutcome& o) { return o.command == L"CERTIFYNOW"; });
    ASSERT_NE(outcome, outcomes.end());
    EXPECT_EQ(outcome->succeeded, c.failure.empty()) << printed;
    EXPECT_EQ(outcome->message, c.failure);
    EXPECT_EQ(sent_.size(), c.insertsSent);
    EXPECT_TRUE(CollectWatermarkIds().empty());
    if (c.marker) {
      EXPECT_FALSE(IsErased(markerId)) << "the marker cell stays for a later certification";
    }
  }
  // The registration is process-wide and would otherwise outlast this test.
  acedRegCmds->removeGroup(L"CERTTEST");
}

// A watermark insert that cannot start leaves no watch behind: the drafter's own insert of the
// block afterwards stays a block reference instead of becoming the watermark. The insert is
// watched as the plug-in watches it.
TEST_F(PositioningInsert, AnInsertThatCannotStartLeavesTheDraftersNextInsertAlone) {
  // Kept and put back after connecting the subsystems, so that the quick check of this fixture is
  // the one that runs.
  const auto quickCheck = GetCertifyServices().runQuickCheck;
  nw::plugin::ConnectSubsystems(Plugin().settings);
  nw::plugin::RegisterEditorReactor();
  GetCertifyServices().runQuickCheck = quickCheck;
  // Every line is refused, so the certification gets as far as having the numbered block and then
  // cannot start the insert.
  GetCertifyServices().sendCommand = [](const CString&) { return false; };
  ASSERT_EQ(acedRegCmds->addCommand(L"CERTTEST", L"CERTIFYNOW", L"CERTIFYNOW", ACRX_CMD::kMODAL,
                                    [] { CertifyDrawing(true); }),
            Acad::eOk);
  std::vector<nw::ed::CommandOutcome> certifying, inserting;
  testing::internal::CaptureStdout();
  WithBoxes({"msgbox ok \"Entity conformance : 100.00%\""},
            [&] { certifying = nw::ed::commandProcessor().execute(L"CERTIFYNOW\n"); });
  // The three empty lines accept the defaults for both scale factors and the rotation. It is the
  // same block the certification wanted to insert, which makes it the insert a forgotten watch
  // would pick up.
  inserting = nw::ed::commandProcessor().execute(L"-insert\nCERT001\n40,20\n\n\n\n");
  testing::internal::GetCapturedStdout();
  // Command, reactors and connections are taken down before the assertions, because a failing
  // ASSERT leaves the test at once and would let them reach into later ones.
  acedRegCmds->removeGroup(L"CERTTEST");
  nw::plugin::RemoveReactors();
  nw::plugin::DisconnectSubsystems();

  ASSERT_EQ(certifying.size(), 1u);
  EXPECT_EQ(certifying.front().message, L"Can not start the watermark insert.");
  ASSERT_EQ(inserting.size(), 1u);
  EXPECT_TRUE(inserting.front().succeeded) << nw::toUtf8(inserting.front().message);
  EXPECT_TRUE(CollectWatermarkIds().empty());
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, drawing_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  int references = 0;
  for (AcDbObjectId id : space->nwEntityIds()) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, id, AcDb::kForRead) != Acad::eOk) continue;
    // A watermark opens as a block reference too, so the cast is needed to tell them apart; what
    // is counted is references that have stayed plain.
    references += KnDbWatermark::cast(reference) == nullptr ? 1 : 0;
    reference->close();
  }
  space->close();
  EXPECT_EQ(references, 1) << "the drafter's insert";
}

TEST_F(PositioningInsert, RefusedOrCancelledInsertsPlaceNothing) {
  ASSERT_TRUE(ImportNumberedCertBlock(drawing_));
  watermarkDataContainer record = ScanResult();
  record.blockname = L"CERT001";
  // One condition is broken in each row: the layout, the kind of the last entity, its block and
  // finally the status. The last row has a fitting reference and still places nothing, without a
  // message.
  const struct {
    const wchar_t* layout;
    const wchar_t* inserted;  // the block of the last entity; null: a line
    const wchar_t* status;
    const char* printed;
  } cases[] = {
      {L"Layout1", L"CERT001", L"EXECUTED", "Layout mismatch , canceling certification.\n"},
      {L"Model", nullptr, L"EXECUTED", "Last inserted element is not block reference, canceling certification.\n"},
      {L"Model", L"MARK", L"EXECUTED",
       "Last inserted element is block reference, block name mismatch , canceling certification.\n"},
      {L"Model", L"CERT001", L"FAILED", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    record.layout = c.layout;
    testing::internal::CaptureStdout();
    // Rebuilt for each row, because the layout is compared as the book carries it and not as the
    // record holds it.
    BuildCertificationBook(record, false);
    testing::internal::GetCapturedStdout();
    const AcDbObjectId last = c.inserted ? InsertReference(c.inserted, AcGePoint3d(1, 1, 0))
                                         : drawingfixture::Append(*drawing_, new AcDbLine());
    watermarkDataContainer carried;
    carried.certificationbook = record.certificationbook;
    testing::internal::CaptureStdout();
    WatermarkInsertDone(carried, c.status);
    const std::string printed = testing::internal::GetCapturedStdout();
    // The book's parse prints its own line first.
    const std::size_t message = printed.find("canceling") == std::string::npos ? std::string::npos
                                                                                : printed.rfind('\n', printed.size() - 2);
    EXPECT_EQ(message == std::string::npos ? std::string() : printed.substr(message + 1), c.printed) << printed;
    // A refused completion must leave the user's last entity alone, whatever it is.
    EXPECT_FALSE(IsErased(last));
    EXPECT_TRUE(CollectWatermarkIds().empty());
  }

  // A cancelled insert takes the loaded definition away, unless references still use it.
  record.layout = L"Model";
  testing::internal::CaptureStdout();
  BuildCertificationBook(record, false);
  testing::internal::GetCapturedStdout();
  watermarkDataContainer carried;
  carried.certificationbook = record.certificationbook;
  testing::internal::CaptureStdout();
  WatermarkInsertDone(carried, L"cancel");
  testing::internal::GetCapturedStdout();
  // The first and the fourth row each inserted CERT001, and those references were kept; taking the
  // definition away would leave them without their block.
  EXPECT_TRUE(AcadGfxBlockExists(drawing_, L"CERT001")) << "two references of the failed cases use it";

  ASSERT_TRUE(ImportNumberedCertBlock(drawing_));
  // CERT001 still exists, so the second import is numbered 002. No reference to it is ever made,
  // which is why cancelling can remove it.
  record.blockname = L"CERT002";
  testing::internal::CaptureStdout();
  BuildCertificationBook(record, false);
  testing::internal::GetCapturedStdout();
  carried.certificationbook = record.certificationbook;
  testing::internal::CaptureStdout();
  WatermarkInsertDone(carried, L"CANCEL");
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(AcadGfxBlockExists(drawing_, L"CERT002"));
}

TEST_F(PositioningInsert, AddedMarkerCellReplacesTheInsertedReference) {
  Plugin().profile.markerBlock = L"CELL";
  // Replaces the certify privilege from SetUp; adding a marker has to work with the marker
  // privilege alone.
  nw::plugin::SetPrivileges(nw::plugin::kPrivManageMarkers);
  AddMarkerCell();
  // The marker block keeps its library name. Unlike the certification block it gets no number, so
  // placed markers can share one definition.
  EXPECT_EQ(sent_, std::vector<std::wstring>{L"-insert CELL \n"});
  EXPECT_TRUE(AcadGfxIsBlockUniformlyScaled(drawing_, L"CELL"));

  const AcDbObjectId referenceId = InsertReference(L"CELL", AcGePoint3d(7, 8, 0));
  // The block name is handed over in lower case although the block is called CELL; the comparison
  // must accept it.
  MarkerInsertDone(L"cell", L"EXECUTED");
  EXPECT_TRUE(IsErased(referenceId));
  AcDbObjectId markerId;
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, drawing_->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  for (AcDbObjectId id : space->nwEntityIds()) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (KnDbMarker* marker = KnDbMarker::cast(entity)) {
      // The id is kept so that the check after the loop can prove a marker was found; without one,
      // the expectations in here would not run at all.
      markerId = id;
      EXPECT_TRUE(marker->isProtected());
      EXPECT_EQ(marker->position(), AcGePoint3d(7, 8, 0));
      EXPECT_EQ(marker->scaleFactors(), AcGeScale3d(3));
    }
    entity->close();
  }
  space->close();
  ASSERT_FALSE(markerId.isNull());

  // A cancelled second insert leaves the block the placed marker uses.
  MarkerInsertDone(L"CELL", L"CANCEL");
  EXPECT_TRUE(AcadGfxBlockExists(drawing_, L"CELL"));
}

TEST_F(PositioningInsert, InteractiveCertificationUsesTheOneMarkerThenReplacesTheOwnWatermark) {
  const AcDbObjectId markerId = PlaceMarkerAt(AcGePoint3d(12, 6, 0), 2, 0);
  Certify();
  EXPECT_TRUE(IsErased(markerId));
  // With a marker at hand the watermark goes straight to its place, and no insert is handed to the
  // user.
  EXPECT_TRUE(sent_.empty());
  const AcDbObjectId watermarkId = LastPlacedWatermarkId();
  const watermarkDataContainer first = RecordOf(watermarkId);
  EXPECT_EQ(first.blockname, L"CERT001");
  EXPECT_EQ(first.watermarklocked, 1);
  EXPECT_EQ(first.checked, 10);

  // With the question switched off the user's watermark is rewritten where it stands.
  Plugin().settings.watermarkPromptBeforeReplace = false;
  // The step list is empty for this run, so the summary box must stay away as well as the question
  // about replacing.
  Certify(false);
  EXPECT_TRUE(sent_.empty());
  // The same object with new contents. Silent certification, in contrast, erases the old watermark
  // and places another one.
  EXPECT_EQ(LastPlacedWatermarkId(), watermarkId);
  AcGePoint3d position;
  AcGeScale3d scale;
  // The new block is numbered while CERT001 is still in the drawing, which gives 002; the old
  // definition is removed afterwards, once the watermark shows the new one.
  EXPECT_EQ(RecordOf(watermarkId, &position, &scale).blockname, L"CERT002");
  EXPECT_EQ(position, AcGePoint3d(12, 6, 0));
  EXPECT_EQ(scale, AcGeScale3d(2));
  EXPECT_FALSE(AcadGfxBlockExists(drawing_, L"CERT001")) << "the old numbered block, shown no more, goes";
  EXPECT_EQ(CollectWatermarkIds().size(), 1u);
}

}  // namespace

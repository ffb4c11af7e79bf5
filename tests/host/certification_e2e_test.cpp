// Certification in the default set-up as the administrator runs it: the administrator's record
// names the set-up's certification block library, so the User Manager saves it (with a new
// password, which the next login takes); the watermark command certifies a conforming drawing
// with the library's block, at a marker cell or where the administrator points; the saved
// drawing verifies after a reload, another program's re-save (ezdxf) keeps it valid, an entity
// moved in the plan or in Z does not; the certification history names the logged-in user and
// nobody when nobody logged in; a certification that cannot import the block fails and keeps the
// marker cell, one refused for a drawing that does not conform fails, one whose quick check
// cannot run fails, and the user's Cancel ends one quietly; a verification of a drawing without a
// watermark fails, and so do a Delete marker or Remove watermark whose pick is none, a Lock
// refused for a changed drawing and a re-certification of a drawing below its certification
// level; a second space certified leaves the first space's certificate valid; a certificate
// covers a title block's attributes and the later vertices of polylines and meshes, while one
// stored by an earlier build verifies by what it covered. Saved drawings are read with ezdxf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/certifieddrawing.h"
#include "tests/host/demoreport.h"
#include "tests/support/checkscripts.h"
#include "tests/support/defaultsetup.h"

namespace {

namespace fs = std::filesystem;
using nwtest::CertifiedDrawing;
using nwtest::WatermarkHandle;

constexpr char kVerified[] = "Watermark Cheksum OK.";
constexpr char kModified[] = "Watermark Cheksum failed.";

// The fields of a user's line in the users file (";"-separated).
std::vector<std::string> UserFields(const nwtest::DefaultSetup& setup, const std::string& login) {
  std::istringstream lines(nwtest::readText(setup / "server/users/normwright.pwl"));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, ';');) fields.push_back(field);
    if (!fields.empty() && fields[0] == login) return fields;
  }
  ADD_FAILURE() << "no user " << login;
  return {};
}

std::string Watermarks(const fs::path& drawing) {
  const auto listed = nwtest::dxfWatermarks(drawing);
  EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
  return listed.out;
}

// The handle of the drawing's first LINE, as ezdxf reads it.
std::string FirstLineHandle(const fs::path& drawing) {
  std::istringstream lines(nwtest::dxfEntities(drawing).out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" LINE ") != std::string::npos) return line.substr(0, line.find(' '));
  ADD_FAILURE() << "no line in " << drawing;
  return {};
}

TEST(CertificationE2E, TheAdministratorsRecordSavesInTheUserManager) {
  const nwtest::DefaultSetup setup;
  // A key pressed in a box moves the focus there as a click does, so leaving the box before
  // is handled before the next one is typed into.
  const std::string answers = setup.loginAnswers("admin") +
                              "window 4002\n"
                              "select 4014 \"admin\"\n"
                              "select 4091 3\n"
                              "show\n"
                              "set 4088 \"Site Administrator\"\n"
                              "set 4089 \"N3w-secret\"\n"
                              "set 4090 \"N3w-secret\"\n"
                              "click 4008\n" +
                              nwtest::DefaultSetup::loginAnswers("admin", "N3w-secret");
  const auto run = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"}, answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The Certifying page lists the blocks of the library the record names.
  for (const char* shown : {"4106 Edit \"Certification\"", "4153 ComboBox \"CERTIFIED\" (2 items)",
                            "4632 ComboBox \"MARKER\" (2 items)"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  EXPECT_EQ(run.out.find("does not have the watermarking block library defined"), std::string::npos) << run.out;

  const auto admin = UserFields(setup, "admin");
  ASSERT_GE(admin.size(), 13u);
  EXPECT_EQ(admin[2], "Site Administrator");
  EXPECT_EQ(admin[5], "10") << "the new password's length";
  EXPECT_EQ(admin[9], "MARKER");
  EXPECT_EQ(admin[10], "CERTIFIED");
  EXPECT_EQ(admin[12], "Certification");
  const auto others = fs::perms::group_all | fs::perms::others_all;
  EXPECT_EQ(fs::status(setup / "server/users/normwright.pwl").permissions() & others, fs::perms::none);
}

TEST(CertificationE2E, ACertifiedDrawingVerifiesAfterAReloadAndFailsOnceAnEntityMoves) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup);
  const std::string watermarks = Watermarks(certified);
  for (const char* expected : {"watermark block=CERTIFIED001 insert=150,10 scale=1 rotation=0 user=admin "
                               "tables=Demo v1.0 ",
                               "text CERTIFIED\n", "text LOCKED\n", "text By Administrator on 20",
                               "text Conformance 100.00% (required 100.00%)\n",
                               "text Feature tables:\\PDemo v1.0\n"})
    EXPECT_NE(watermarks.find(expected), std::string::npos) << expected << "in:\n" << watermarks;

  const auto reloaded = setup.host({certified.string(), "-c", "_watermark VErify"});
  EXPECT_EQ(reloaded.exitCode, 0) << reloaded.out << reloaded.err;
  EXPECT_NE(reloaded.out.find(kVerified), std::string::npos) << reloaded.out;
  EXPECT_EQ(reloaded.out.find(kModified), std::string::npos) << reloaded.out;

  // Across the plan and out of it: a move in Z alone changes the drawing as much.
  for (const char* to : {"5,5,0", "0,0,5"}) {
    SCOPED_TRACE(to);
    const auto moved = setup.host({certified.string(), "-c", "MOVE", "-c", "_watermark VErify"},
                                  "pick " + FirstLineHandle(certified) + "\nprompt \"0,0,0\"\nprompt \"" + to + "\"\n");
    EXPECT_EQ(moved.exitCode, 1) << moved.out << moved.err;
    EXPECT_NE(moved.out.find(kModified), std::string::npos) << moved.out;
    EXPECT_NE(moved.err.find("command \"_watermark\" in "), std::string::npos) << moved.err;
  }
}

// An R12 drawing, which holds no layout objects, is read as the CAD program opens it, with a
// model space and a paper layout: it is certified, verifies after a reload and fails once its
// line moves, where the layout checksum could not be made ("file checksum is not calculated")
// and the command still ended as done.
TEST(CertificationE2E, AnR12DrawingIsCertifiedAndVerified) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/old.dxf";
  fs::create_directories(drawing.parent_path());
  const auto made = nwtest::runProgram(
      "/usr/bin/python3", {"-c", "import sys, ezdxf\nd = ezdxf.new('R12')\nd.modelspace().add_line((0, 0), (10, 0))\n"
                           "d.saveas(sys.argv[1])", drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                               (setup / "out/certified").string()},
                              setup.loginAnswers("admin") +
                                  "window 4003\nclick IDOK\nmsgbox ok \"Settings conformance\"\n"
                                  "prompt \"150,10\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out.find("checksum is not calculated"), std::string::npos) << run.out;
  const fs::path certified = setup / "out/certified/old.dxf";
  const auto reloaded = setup.host({certified.string(), "-c", "_watermark VErify"});
  EXPECT_EQ(reloaded.exitCode, 0) << reloaded.out << reloaded.err;
  EXPECT_NE(reloaded.out.find(kVerified), std::string::npos) << reloaded.out;
  const auto moved = setup.host({certified.string(), "-c", "MOVE", "-c", "_watermark VErify"},
                                "pick " + FirstLineHandle(certified) + "\nprompt \"0,0,0\"\nprompt \"1,1\"\n");
  EXPECT_EQ(moved.exitCode, 1) << moved.out << moved.err;
  EXPECT_NE(moved.out.find(kModified), std::string::npos) << moved.out;
}

// Verifying a drawing that holds no watermark, one never certified or one whose watermark another
// program took out (ezdxf), verifies nothing: the command says so and fails, so a script does not
// take the drawing for certified.
TEST(CertificationE2E, VerifyingADrawingWithoutAWatermarkFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup), stripped = setup / "in/stripped.dxf";
  const auto strip = setup.python("strip.py",
                                  "import sys, ezdxf\n"
                                  "d = ezdxf.readfile(sys.argv[1])\n"
                                  "for e in [e for e in d.modelspace() if e.dxftype() == 'ZOROZARIDERADOR']:\n"
                                  "    d.modelspace().delete_entity(e)\n"
                                  "d.saveas(sys.argv[2])\n",
                                  {certified.string(), stripped.string()});
  ASSERT_EQ(strip.exitCode, 0) << strip.out << strip.err;
  ASSERT_EQ(Watermarks(stripped).find("watermark "), std::string::npos);
  for (const auto& [drawing, command] : {std::pair{stripped, "_watermark VErify"},
                                         std::pair{setup.newDrawing("plain.dxf"), "_watermark RCertify"}}) {
    SCOPED_TRACE(command);
    const auto run = setup.host({drawing.string(), "-c", command});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"_watermark\" in " + drawing.filename().string() + ": Watermark not found."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find(kVerified), std::string::npos) << run.out;
  }
}

// Unlock and Lock in the Watermark Status window, and a re-certification of the unlocked
// watermark after a change, rewrite the certification block's texts from their originals with
// every placeholder replaced (the user and the date share one text, the achieved and the
// required level another; the user by the name the configuration shows for the login, as the
// certification wrote it), and the certificate still verifies after a reload.
TEST(CertificationE2E, UnlockLockAndRecertifyReplaceEveryPlaceholderAndStillVerify) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup);
  const std::string statusWindow = "pick " + WatermarkHandle(certified) + "\nwindow 221\nclick 5312\n";
  // Runs the commands as the administrator over a drawing and saves it into out/<name>/.
  auto changed = [&](const fs::path& drawing, const std::string& name, const std::vector<std::string>& commands,
                     const std::string& answers) {
    std::vector<std::string> args{drawing.string(), "-c", "QVSDBCONNECT"};
    for (const std::string& command : commands) args.insert(args.end(), {"-c", command});
    args.insert(args.end(), {"--save-as", (setup / "out" / name).string()});
    const auto run = setup.host(args, setup.loginAnswers("admin") + answers);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    return setup / "out" / name / drawing.filename();
  };
  const fs::path unlocked = changed(certified, "unlocked", {"_watermark VIew"},
                                    statusWindow + "msgbox yes \"unlock\"\nclick IDOK\n");
  const fs::path relocked = changed(unlocked, "relocked", {"_watermark VIew"}, statusWindow + "msgbox yes\nclick IDOK\n");
  const fs::path recertified =
      changed(unlocked, "recertified", {"LINE 0,5 10,5", "_watermark RCertify"}, "prompt \"\"\n");
  for (const auto& [drawing, lockText] : {std::pair{unlocked, "text \n"}, std::pair{relocked, "text LOCKED\n"},
                                          std::pair{recertified, "text \n"}}) {
    SCOPED_TRACE(drawing.string());
    const std::string watermarks = Watermarks(drawing);
    for (const char* expected : {lockText, "text By Administrator on 20", "text Conformance 100.00% (required 100.00%)\n",
                                 "text Feature tables:\\PDemo v1.0\n"})
      EXPECT_NE(watermarks.find(expected), std::string::npos) << expected << "in:\n" << watermarks;
    EXPECT_EQ(watermarks.find('#'), std::string::npos) << "a placeholder is left:\n" << watermarks;
    const auto verified = setup.host({drawing.string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    EXPECT_NE(verified.out.find(kVerified), std::string::npos) << verified.out;
    EXPECT_EQ(verified.out.find(kModified), std::string::npos) << verified.out;
  }
}

// The answers that open the Watermark Status window on the drawing's watermark and press its
// Lock (or Unlock) button.
std::string LockButton(const fs::path& drawing) {
  return "pick " + WatermarkHandle(drawing) + "\nwindow 221\nclick 5312\n";
}

// CertifiedDrawing unlocked in the Watermark Status window, saved as out/unlocked/plan.dxf.
fs::path UnlockedDrawing(const nwtest::DefaultSetup& setup) {
  const fs::path certified = CertifiedDrawing(setup);
  const auto unlocking = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "_watermark VIew", "--save-as",
                                     (setup / "out/unlocked").string()},
                                    setup.loginAnswers("admin") + LockButton(certified) +
                                        "msgbox yes \"unlock\"\nclick IDOK\n");
  EXPECT_EQ(unlocking.exitCode, 0) << unlocking.out << unlocking.err;
  return setup / "out/unlocked/plan.dxf";
}

// Lock in the Watermark Status window is refused for an unlocked watermark whose drawing changed
// since it was certified: the box says why and the run fails, so a script does not take the
// watermark for locked, and nothing is saved.
TEST(CertificationE2E, ALockRefusedForAChangedDrawingFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path unlocked = UnlockedDrawing(setup);
  const auto locking = setup.host({unlocked.string(), "-c", "QVSDBCONNECT", "-c", "MOVE", "-c", "_watermark VIew",
                                   "--save-as", (setup / "out/locked").string()},
                                  setup.loginAnswers("admin") + "pick " + FirstLineHandle(unlocked) +
                                      "\nprompt \"0,0,0\"\nprompt \"5,5,0\"\n" + LockButton(unlocked) +
                                      "msgbox ok \"You can lock watermark only if it's status is 'ok'.\"\nclose\n");
  EXPECT_EQ(locking.exitCode, 1) << locking.out << locking.err;
  EXPECT_NE(locking.err.find("command \"(idle)\" in plan.dxf: You can lock watermark only if it's status is 'ok'."),
            std::string::npos)
      << locking.err;
  EXPECT_FALSE(fs::exists(setup / "out/locked/plan.dxf"));
}

// A re-certification of an unlocked watermark whose drawing another program changed so that it
// no longer meets the certification level (a line on a layer the standard does not know: 50 %
// of 100 % required) certifies nothing: the watermark stays modified, the command fails and
// nothing is saved.
TEST(CertificationE2E, ARecertificationBelowTheCertificationLevelFails) {
  const nwtest::DefaultSetup setup;
  const fs::path unlocked = UnlockedDrawing(setup), changed = setup / "in/changed.dxf";
  const auto change = setup.python("change.py",
                                   "import sys, ezdxf\n"
                                   "d = ezdxf.readfile(sys.argv[1])\nd.layers.add('RED', color=1)\n"
                                   "d.modelspace().add_line((0, 20), (10, 20), dxfattribs={'layer': 'RED'})\n"
                                   "d.saveas(sys.argv[2])\n",
                                   {unlocked.string(), changed.string()});
  ASSERT_EQ(change.exitCode, 0) << change.out << change.err;
  const auto run = setup.host({changed.string(), "-c", "QVSDBCONNECT", "-c", "_watermark RCertify", "--save-as",
                               (setup / "out/recertified").string()},
                              setup.loginAnswers("admin"));
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("Dynamic watermark : drawing does not meet the certification level."), std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("command \"_watermark\" in changed.dxf: Watermark Cheksum failed."), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(setup / "out/recertified/changed.dxf"));
}

// The Watermark Status window is modeless, so its watermark may be removed while it is open: a
// button that needs the watermark then says it is gone and fails the run, instead of doing
// nothing as if it had verified, unlocked or shown it. Nothing is saved.
TEST(CertificationE2E, AWatermarkStatusButtonOverARemovedWatermarkFailsTheRun) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup), out = setup / "out/removed";
  const std::string watermark = WatermarkHandle(certified);
  for (const char* button : {"5311", "5312", "5309", "5310", "4904"}) {
    SCOPED_TRACE(button);
    const auto run = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "_watermark VIew", "-c",
                                 "_watermark Remove", "--save-as", out.string()},
                                setup.loginAnswers("admin") + "pick " + watermark + "\npick " + watermark +
                                    "\nmsgbox yes \"You are about to remove watermark\"\nwindow 221\nclick " + button +
                                    "\nclose\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"(idle)\" in plan.dxf: Watermark not found."), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out / "plan.dxf"));
  }
}

// A re-certification of an unlocked watermark while logged in to another data source checks the
// drawing against the standard it was certified with: the session is switched to that data
// source, and the command line says so, as when a branded drawing takes its own. The session
// stays there (the login dialog shows it), and the re-certified drawing verifies after a reload.
TEST(CertificationE2E, ARecertificationThatSwitchesTheDataSourceSaysSo) {
  const nwtest::DefaultSetup setup;
  const fs::path unlocked = UnlockedDrawing(setup);
  fs::copy_file(setup / "server/standards.db", setup / "server/other.db");
  nwtest::writeText(setup / "server/dsn/Other.dsn",
                    "[ODBC]\nDRIVER=SQLite3\nDATABASE=" + (setup / "server/other.db").string() + "\n");
  std::string otherLogin = setup.loginAnswers("admin");
  otherLogin.replace(otherLogin.find("\"Standards\""), 11, "\"Other\"");
  const auto run = setup.host({unlocked.string(), "-c", "QVSDBCONNECT", "-c", "LINE 0,5 10,5", "-c",
                               "_watermark RCertify", "-c", "QVSDBCONNECT", "--save-as", (setup / "out/other").string()},
                              otherLogin + "prompt \"\"\nwindow 4000\nshow\nclick IDRETRY\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("Normwright current database changed to 'Standards'"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("4006 ComboBox \"Standards\""), std::string::npos) << run.out;
  const auto verified = setup.host({(setup / "out/other/plan.dxf").string(), "-c", "_watermark VErify"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find(kVerified), std::string::npos) << verified.out;
}

// A marker cell the administrator placed (watermark Add: the library's MARKER block, inserted
// where pointed, at its scale and rotation) is where certification puts the watermark, without a
// prompt; the marker goes.
TEST(CertificationE2E, AMarkerCellGivesTheWatermarkItsPlaceScaleAndRotation) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("sheet.dxf");
  const std::string answers = setup.loginAnswers("admin") +
                              "prompt \"Add\"\nprompt \"200,20\"\nprompt \"2\"\nprompt \"\"\nprompt \"30\"\n"
                              "prompt \"Create\"\nwindow 4003\nclick IDOK\nmsgbox ok\n";
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark", "-c", "_watermark",
                               "--save-as", (setup / "out").string()},
                              answers);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(Watermarks(setup / "out/sheet.dxf").find("watermark block=CERTIFIED001 insert=200,20 scale=2 rotation=30 "),
            std::string::npos)
      << Watermarks(setup / "out/sheet.dxf");
  const auto entities = nwtest::dxfEntities(setup / "out/sheet.dxf");
  EXPECT_EQ(entities.out.find("ZOVOZEDEDADA"), std::string::npos) << "the marker is erased\n" << entities.out;
}

// Certifying by hand while the certification block library cannot be read: the command says it
// cannot import the block and fails, so nothing is saved, and the drawing keeps its marker cell
// for a later certification.
TEST(CertificationE2E, ACertificationThatCannotImportTheBlockKeepsTheMarkerCell) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("sheet.dxf");
  const auto marking = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Add", "--save-as",
                                   (setup / "in").string()},
                                  setup.loginAnswers("admin") + "prompt \"200,20\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  ASSERT_EQ(marking.exitCode, 0) << marking.out << marking.err;
  ASSERT_NE(nwtest::dxfEntities(drawing).out.find(" ZOVOZEDEDADA "), std::string::npos);
  const std::string marked = nwtest::readText(drawing);
  fs::rename(setup / "server/blocks/Certification.dxf", setup / "server/Certification.dxf");
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                               (setup / "out").string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\nmsgbox ok\n"
                                                            "msgbox ok \"Can not import certification block.\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"_watermark\" in sheet.dxf: Can not import certification block."),
            std::string::npos)
      << run.err;
  EXPECT_EQ(nwtest::readText(drawing), marked) << "the marker cell is kept";
  EXPECT_FALSE(fs::exists(setup / "out/sheet.dxf"));
}

// Adding a marker cell while the block library cannot be read: the command says it cannot import
// the marker block and fails, so a script does not go on as if the cell were placed, and nothing
// is saved.
TEST(CertificationE2E, AMarkerCellWhoseBlockCannotBeImportedFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("sheet.dxf");
  fs::rename(setup / "server/blocks/Certification.dxf", setup / "server/Certification.dxf");
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Add", "--save-as",
                               (setup / "out").string()},
                              setup.loginAnswers("admin"));
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"_watermark\" in sheet.dxf: Can not import marker block!"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(setup / "out/sheet.dxf"));
}

// Certifying by hand a drawing with two free marker cells asks which one; a pick of something
// else (the drawing's line) certifies nothing: the command says why and fails, so a script does
// not take the drawing for certified, and nothing is saved.
TEST(CertificationE2E, APickOfNoMarkerCellFailsTheCertification) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("sheet.dxf");
  const auto marking = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "LINE 0,0 10,0", "-c",
                                   "_watermark Add", "-c", "_watermark Add", "--save-as", (setup / "in").string()},
                                  setup.loginAnswers("admin") + "prompt \"\"\n" +
                                      "prompt \"100,100\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n"
                                      "prompt \"200,100\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  ASSERT_EQ(marking.exitCode, 0) << marking.out << marking.err;
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                               (setup / "out").string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\npick " +
                                  FirstLineHandle(drawing) + "\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"_watermark\" in sheet.dxf: Marker not selected."), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(setup / "out/sheet.dxf"));
}

// At "Delete marker", "Remove watermark" and "VIew watermark" a pick of an entity that is none
// (the drawing's line; for Delete also its watermark) removes or shows nothing: the command says
// why and fails, so a script does not go on as if it were gone or shown, and nothing is saved.
// The user's cancel of the pick only cancels.
TEST(CertificationE2E, APickOfTheWrongEntityAtDeleteRemoveOrViewFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup), out = setup / "out/picked";
  const struct {
    const char* command;
    std::string pick;
    const char* line;
  } cases[] = {
      {"_watermark Delete", FirstLineHandle(certified), "Marker not selected."},
      {"_watermark Delete", WatermarkHandle(certified), "Marker not selected."},
      {"_watermark Remove", FirstLineHandle(certified), "Watermark not selected."},
      {"_watermark VIew", FirstLineHandle(certified), "Watermark not selected."},
      {"_watermark Delete", "cancel", "cancelled"},
      {"_watermark Remove", "cancel", "cancelled"},
      {"_watermark VIew", "cancel", "cancelled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " pick " + c.pick);
    fs::remove_all(out);
    const auto run = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", c.command, "--save-as", out.string()},
                                setup.loginAnswers("admin") + "pick " + c.pick + "\n");
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(std::string("command \"_watermark\" in plan.dxf: ") + c.line), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out / "plan.dxf"));
  }
}

// Certifying by hand a drawing one element short of the entity threshold of 100 (20,000 of
// 20,001 conforming): its summary shows the conformance reached cut to two decimals, 99.99 %,
// not 100.00 % beside the required 100.00 it refuses.
TEST(CertificationE2E, TheSummaryOfARefusedCertificationShowsTheLevelReachedNotTheLevelRequired) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = demoreport::OneElementShortDrawing(setup);
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create"},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\n"
                                                            "msgbox ok \"Entity conformance :  99.99% (required 100.00).\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"_watermark\" in plan.dxf: Certification process stopped: the drawing does not "
                         "meet the certification requirements."),
            std::string::npos)
      << run.err;
}

// Certifying by hand with a custom-command threshold: the drawing's custom commands are
// evaluated as a report run evaluates them, and one of two failing (a LISP check answering nil)
// gives 50 % against the 100 required, so the certification stops, where the commands were not
// run and the summary claimed 100 % of them.
TEST(CertificationE2E, CertifyingByHandCountsTheCustomCommandsAgainstTheirThreshold) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.newDrawing("plan.dxf"), lisp = setup / "in/checks.lsp";
  const auto made = setup.host({drawing.string(), "-c", "LINE 0,0 10,0", "--save-as", (setup / "in").string()},
                               "prompt \"\"\n");
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  nwtest::writeText(lisp, "(defun nwlines () (> (sslength (ssget \"X\")) 0))\n(defun nwtitle () (tblsearch \"BLOCK\" \"TITLE\"))\n");
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) +
                                "_NORMWRIGHT_REPORT_CUSTOM_COMMANDS=Lines,nwlines,0;Title,nwtitle,0\n"
                                "_NORMWRIGHT_REPORT_CUSTOM_FILE=" + lisp.string() +
                                "\n_NORMWRIGHT_MIN_WM_CUSTCOMMANDS_CONFORMANCE=100\n");
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create"},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\n"
                                                            "msgbox ok \"Custom commands conformance :  50.00% (required 100.00).\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"_watermark\" in plan.dxf: Certification process stopped: the drawing does not "
                         "meet the certification requirements."),
            std::string::npos)
      << run.err;
}

// Certifying by hand a drawing that does not conform: the summary box says the certification
// stopped, and the command fails, so a script does not take the drawing for certified; nothing
// is saved.
TEST(CertificationE2E, ACertificationRefusedForANonConformingDrawingFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup.corpusCopy("colors.dxf");
  const std::string before = nwtest::readText(drawing);
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                               (setup / "out").string()},
                              setup.loginAnswers("admin") + "window 4003\nclick IDOK\n"
                                                            "msgbox ok \"Certification requirements are not fullfilled.\"\n");
  EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("command \"_watermark\" in colors.dxf: Certification process stopped: the drawing does "
                         "not meet the certification requirements."),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(setup / "out/colors.dxf"));
  EXPECT_EQ(nwtest::readText(drawing), before);
}

// Certifying by hand where the quick check cannot check the drawing: no drawing is open, or
// another program holds the standards database past the data source's wait, so the check cannot
// make the table's style tables (which a new set-up has yet to make) and its figures would leave
// them out. The command says so and fails; nothing is saved.
TEST(CertificationE2E, ACertificationWhoseCheckCannotRunFailsTheCommand) {
  const nwtest::DefaultSetup setup;
  {
    std::ofstream dsn(setup / "server/dsn/Standards.dsn", std::ios::app);
    dsn << "TIMEOUT=1000\n";
  }
  setup.standardsSql("DROP TABLE IF EXISTS Dimstyles_Demo; DROP TABLE IF EXISTS Mleaderstyles_Demo;");
  const fs::path drawing = setup.newDrawing("plan.dxf"), out = setup / "out";
  struct Case {
    const char* name;
    bool withDrawing, busy;
    std::string answers;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"no drawing", false, false, "msgbox ok \"There is no active drawing.\"\n",
       "command \"_watermark\": There is no active drawing."},
      {"busy standards", true, true,
       "prompt \"\"\nwindow 4003\nclick IDOK\nmsgbox ok \"The standards database 'Standards' is busy\"\n",
       "command \"_watermark\" in plan.dxf: The standards database 'Standards' is busy: another program is writing "
       "to it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    std::vector<std::string> args = {"-c", "QVSDBCONNECT"};
    if (c.withDrawing) args.insert(args.end(), {"-c", "LINE 0,0 10,0", drawing.string()});
    args.insert(args.end(), {"-c", "_watermark Create", "--save-as", out.string()});
    std::optional<nwtest::StandardsWriteHolder> holder;
    if (c.busy) holder.emplace(setup);
    const auto run = setup.host(args, setup.loginAnswers("admin") + c.answers);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out / "plan.dxf"));
  }
}

// The user's Cancel of a certification by hand, of the table choice or of the question whether
// to replace the drawing's watermark, is the user's choice: the run passes and the watermark
// stays as it was.
TEST(CertificationE2E, ACertificationTheUserCancelsEndsQuietlyAndKeepsTheWatermark) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup), out = setup / "out/again";
  const std::string before = Watermarks(certified);
  const std::string watermark = before.substr(0, before.find('\n'));
  ASSERT_NE(watermark.find("watermark block=CERTIFIED001 "), std::string::npos) << before;
  struct Case {
    const char* name;
    std::string answers;
  };
  const std::vector<Case> cases = {
      {"the table choice", "window 4003\nclick IDCANCEL\n"},
      {"the replace question", "window 4003\nclick IDOK\nmsgbox cancel \"Choosing Cancel will not insert watermark.\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    const auto run = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                                 out.string()},
                                setup.loginAnswers("admin") + c.answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string after = Watermarks(out / "plan.dxf");
    EXPECT_EQ(after.substr(0, after.find('\n')), watermark) << after;
    EXPECT_EQ(after.find("watermark ", 1), std::string::npos) << "one watermark\n" << after;
  }
}

// Certifying again by hand over the user's own watermark rewrites that watermark with a newly
// numbered certification block, where it stood (Yes to the replace question) or where the user
// points (No); the block it showed before, which nothing shows any more, goes with its old texts,
// the drawing keeps one watermark, and it verifies after a reload.
TEST(CertificationE2E, ACertificationReplacingTheWatermarkLeavesNoEarlierBlock) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup);
  struct Case {
    const char* name;
    std::string answers;  // from the replace question
    const char* placed;
  };
  const std::vector<Case> cases = {
      {"Yes", "msgbox yes \"Choosing Yes will replace existing watermark.\"\n", "insert=150,10 "},
      {"No", "msgbox no \"Choosing No will cause NWX to prompt\"\nprompt \"150,40\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n",
       "insert=150,40 "},
  };
  nwtest::writeText(setup / "blocks.py", "import sys, ezdxf\n"
                                         "print(' '.join(b.name for b in ezdxf.readfile(sys.argv[1]).blocks "
                                         "if b.name.startswith('CERTIFIED')))\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = setup / "out/again" / c.name, again = out / "plan.dxf";
    const auto run = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                                 out.string()},
                                setup.loginAnswers("admin") + "window 4003\nclick IDOK\n" + c.answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string watermarks = Watermarks(again);
    EXPECT_NE(watermarks.find(std::string("watermark block=CERTIFIED002 ") + c.placed), std::string::npos)
        << watermarks;
    EXPECT_EQ(watermarks.find("watermark ", 1), std::string::npos) << "one watermark\n" << watermarks;
    const auto listed = nwtest::runPython(setup / "blocks.py", {again.string()});
    EXPECT_EQ(listed.out, "CERTIFIED002\n") << listed.out << listed.err;
    const auto verified = setup.host({again.string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    EXPECT_NE(verified.out.find(kVerified), std::string::npos) << verified.out;
  }
}

// The certification block or the marker cell cancelled at its insertion point: the command it
// was inserted for is cancelled with it, so the script stops there (the line after it is not
// drawn) and nothing is saved.
TEST(CertificationE2E, AnInsertCancelledAtItsPointCancelsTheCommandAndStopsTheScript) {
  const nwtest::DefaultSetup setup;
  struct Case {
    const char* command;
    std::string answers;  // up to the insertion point
  };
  const std::vector<Case> cases = {
      {"_watermark Create",
       "window 4003\nclick IDOK\nmsgbox ok \"Settings conformance : 100.00% (required 100.00).\"\n"},
      {"_watermark Add", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const fs::path drawing = setup.newDrawing("plan.dxf");
    const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "LINE 0,0 10,0", "-c", c.command, "-c",
                                 "LINE 0,5 10,5", "--save-as", (setup / "out").string()},
                                setup.loginAnswers("admin") + "prompt \"\"\n" + c.answers + "prompt cancel\n"
                                                              "prompt \"\"\n");  // would end the second line
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_NE(run.err.find("command \"_watermark\" in plan.dxf: cancelled"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(setup / "out/plan.dxf"));
  }
}

// Verification writes an entry into the history: the one a login precedes names the user, the
// one at loading (before any login) and every one of a run without a login names nobody.
TEST(CertificationE2E, TheHistoryNamesTheLoggedInUserAndNobodyWithoutALogin) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup);
  EXPECT_NE(Watermarks(certified).find("\nhistory user=admin\ntext "), std::string::npos) << "the certification";

  const auto asAdmin = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "_watermark VErify", "--save-as",
                                   (setup / "out/admin").string()},
                                  setup.loginAnswers("admin"));
  ASSERT_EQ(asAdmin.exitCode, 0) << asAdmin.out << asAdmin.err;
  const std::string asAdminHistory = Watermarks(setup / "out/admin/plan.dxf");
  EXPECT_NE(asAdminHistory.find("\nhistory user=admin\nhistory user=\nhistory user=admin\ntext "), std::string::npos)
      << asAdminHistory;

  const auto nobody = setup.host({certified.string(), "--save-as", (setup / "out/nobody").string()});
  ASSERT_EQ(nobody.exitCode, 0) << nobody.out << nobody.err;
  const std::string history = Watermarks(setup / "out/nobody/plan.dxf");
  EXPECT_NE(history.find("\nhistory user=\nhistory user=admin\ntext "), std::string::npos) << history;
  EXPECT_EQ(history.find("user=demo"), std::string::npos) << "the users file's first user never logged in\n" << history;
}

// ezdxf writes the certified drawing its own way (optional groups at their defaults left out,
// its own group order and number forms). It also adds records of its own that the drawing
// lacks, a "Defpoints" layer and a "Standard" multileader style, which the checksum of the
// style tables covers as it covers every record: they are left out of the re-save.
TEST(CertificationE2E, AnEzdxfResaveOfACertifiedDrawingVerifies) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup);
  const fs::path resaved = setup / "in/resaved.dxf";
  const auto resave = nwtest::runPython(nwtest::sourceDir() / "tests/autocad/corpus/ezdxf_resave.py",
                                        {"--without-own-records", certified.string(), resaved.string()});
  ASSERT_EQ(resave.exitCode, 0) << resave.out << resave.err;
  EXPECT_NE(Watermarks(resaved).find("watermark block=CERTIFIED001 insert=150,10 scale=1 rotation=0 user=admin "),
            std::string::npos);

  const auto verified = setup.host({resaved.string(), "-c", "_watermark VErify"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find(kVerified), std::string::npos) << verified.out;
  EXPECT_EQ(verified.out.find(kModified), std::string::npos) << verified.out;
}

// The certificate of a drawing with an xref covers the xref's file, whether or not that drawing is
// open in the editor: certified while the xref is open, the drawing verifies once it is closed.
TEST(CertificationE2E, AnXrefOpenWhileItsHostIsCertifiedIsCoveredAsWhenClosed) {
  const nwtest::DefaultSetup setup;
  const fs::path in = setup / "in";
  const auto made = setup.python("make_xref.py",
                                 "import sys, ezdxf\n"
                                 "part = ezdxf.new('R2018')\npart.modelspace().add_line((0, 0), (10, 0))\n"
                                 "part.saveas(sys.argv[1] + '/part.dxf')\n"
                                 "host = ezdxf.new('R2018')\nhost.add_xref_def(sys.argv[1] + '/part.dxf', 'PART')\n"
                                 "host.modelspace().add_blockref('PART', (0, 0))\n"
                                 "host.modelspace().add_line((0, 5), (10, 5))\nhost.saveas(sys.argv[1] + '/host.dxf')\n",
                                 {in.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  // The drawing opened last is the current one.
  const auto certify = setup.host({(in / "part.dxf").string(), (in / "host.dxf").string(), "-c", "QVSDBCONNECT", "-c",
                                   "_watermark Create", "--save-as", (setup / "out").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick IDOK\n"
                                  "msgbox ok \"Settings conformance : 100.00%\"\n"
                                  "prompt \"150,10\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  ASSERT_EQ(certify.exitCode, 0) << certify.out << certify.err;
  const auto verified = setup.host({(setup / "out/host.dxf").string(), "-c", "_watermark VErify"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find(kVerified), std::string::npos) << verified.out;
  EXPECT_EQ(verified.out.find(kModified), std::string::npos) << verified.out;
}

// The Watermark Status window is modeless, so the user may go to another space while it is open:
// its Verify Status checks the shown watermark's own layout, so a paper layout's certificate
// reads unmodified (and stays valid) after a switch to the model space, whose entities it does
// not certify.
TEST(CertificationE2E, VerifyStatusChecksTheWatermarksOwnLayoutWhicheverSpaceIsCurrent) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = setup / "in/sheet.dxf";
  const auto made = setup.python("make_sheet.py",
                                 "import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (10, 0))\n"
                                 "d.layouts.get('Layout1').add_line((0, 0), (5, 0))\n"
                                 "d.layouts.set_active_layout('Layout1')\nd.header['$TILEMODE'] = 0\n"
                                 "d.saveas(sys.argv[1])\n",
                                 {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto certify = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                                   (setup / "out/sheet").string()},
                                  setup.loginAnswers("admin") + "window 4003\nclick IDOK\n"
                                  "msgbox ok \"Settings conformance : 100.00%\"\n"
                                  "prompt \"150,10\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  ASSERT_EQ(certify.exitCode, 0) << certify.out << certify.err;
  const fs::path certified = setup / "out/sheet/sheet.dxf";

  const auto status = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "_watermark VIew", "-c", "SETVAR"},
                                 setup.loginAnswers("admin") + "pick " + WatermarkHandle(certified) +
                                 "\nwindow 221\nshow\nprompt \"TILEMODE\"\nprompt \"1\"\n"
                                 "window 221\nclick 5311\nmsgbox ok \"File is unmodified since last certification\"\n"
                                 "show\nclose\n");
  EXPECT_EQ(status.exitCode, 0) << status.out << status.err;
  EXPECT_NE(status.out.find("5299 Static \"sheet.dxf(Layout1)\""), std::string::npos) << status.out;
  EXPECT_EQ(status.out.find("5306 Static \"File modified\""), std::string::npos) << status.out;
}

// Verify Status computes the checksums again by the certificate's own method, whatever its
// version: a line moved in the session since the drawing was opened reads as modified.
TEST(CertificationE2E, VerifyStatusSeesAChangeMadeSinceTheDrawingWasOpened) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup);
  const auto status = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "MOVE", "-c", "_watermark VIew"},
                                 setup.loginAnswers("admin") + "pick " + FirstLineHandle(certified) +
                                     "\nprompt \"0,0,0\"\nprompt \"5,5,0\"\npick " + WatermarkHandle(certified) +
                                     "\nwindow 221\nclick 5311\n"
                                     "msgbox ok \"File is modified since last certification\"\nclose\n");
  EXPECT_EQ(status.exitCode, 0) << status.out << status.err;
}

// The verdicts of the last verification of a run over a drawing of two watermarks, in the order
// it verifies them (the model space's first, then the layout's): "OK failed" and the like. The
// drawing's load verifies too, so only the last two lines count.
std::string LastTwoVerdicts(const std::string& out) {
  std::vector<std::string> verdicts;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line == kVerified || line == kModified) verdicts.push_back(line == kVerified ? "OK" : "failed");
  return verdicts.size() < 2 ? out : verdicts[verdicts.size() - 2] + " " + verdicts.back();
}

// The answers to a certification by hand of a conforming drawing without a marker cell: the
// table, the summary, the certification block at 150,10 at its default scale and rotation.
constexpr char kCertifyAt150_10[] = "window 4003\nclick IDOK\nmsgbox ok \"Settings conformance : 100.00%\"\n"
                                    "prompt \"150,10\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n";

// A drawing of a line in the model space and one in Layout1, certified by the administrator in
// the space of `tilemode` (1 the model space, 0 Layout1) and then in the other one, saved as
// out/<tilemode>.dxf (the other space current).
fs::path TwoSpacesCertified(const nwtest::DefaultSetup& setup, int tilemode) {
  const fs::path drawing = setup / "in" / (std::to_string(tilemode) + ".dxf");
  const auto made = setup.python("make_sheet.py",
                                 "import sys, ezdxf\n"
                                 "d = ezdxf.new('R2018')\nd.modelspace().add_line((0, 0), (10, 0))\n"
                                 "d.layouts.get('Layout1').add_line((0, 0), (5, 0))\n"
                                 "d.layouts.set_active_layout('Layout1')\nd.header['$TILEMODE'] = int(sys.argv[2])\n"
                                 "d.saveas(sys.argv[1])\n",
                                 {drawing.string(), std::to_string(tilemode)});
  EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "-c", "SETVAR", "-c",
                               "_watermark Create", "--save-as", (setup / "out").string()},
                              setup.loginAnswers("admin") + kCertifyAt150_10 + "prompt \"TILEMODE\"\nprompt \"" +
                                  std::to_string(1 - tilemode) + "\"\n" + kCertifyAt150_10);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string watermarks = Watermarks(setup / "out" / drawing.filename());
  EXPECT_NE(watermarks.find("watermark block=CERTIFIED002 "), std::string::npos) << watermarks;
  return setup / "out" / drawing.filename();
}

// Certifying a second space of a drawing (Layout1 after the model space, or the model space
// after Layout1) leaves the first space's certificate valid, after a reload too: the second
// certification's block is no part of the first certificate. A drawing certified so before,
// whose first certificate read as modified at once, verifies in both spaces. A change still
// breaks every certificate that covers it: a line moved in Layout1 breaks the layout's alone,
// one moved in the model space both (a layout's certificate covers the model space too).
TEST(CertificationE2E, CertifyingASecondSpaceLeavesTheFirstCertificateValid) {
  const nwtest::DefaultSetup setup;
  std::vector<fs::path> drawings = {TwoSpacesCertified(setup, 1), TwoSpacesCertified(setup, 0)};
  const fs::path stored = setup / "in/stored.dxf";
  fs::copy_file(nwtest::sourceDir() / "tests/host/data/two-spaces-certified.dxf", stored);
  drawings.push_back(stored);

  nwtest::writeText(setup / "lines.py", "import sys, ezdxf\nd = ezdxf.readfile(sys.argv[1])\n"
                                        "print(d.modelspace().query('LINE')[0].dxf.handle, "
                                        "d.layouts.get('Layout1').query('LINE')[0].dxf.handle)\n");
  for (const fs::path& drawing : drawings) {
    SCOPED_TRACE(drawing.string());
    const auto verified = setup.host({drawing.string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    EXPECT_EQ(LastTwoVerdicts(verified.out), "OK OK");
    std::istringstream handles(nwtest::runPython(setup / "lines.py", {drawing.string()}).out);
    std::string modelLine, layoutLine;
    handles >> modelLine >> layoutLine;
    for (const auto& [line, expected] : {std::pair{layoutLine, "OK failed"}, std::pair{modelLine, "failed failed"}}) {
      const auto moved = setup.host({drawing.string(), "-c", "MOVE", "-c", "_watermark VErify"},
                                    "pick " + line + "\nprompt \"0,0,0\"\nprompt \"5,5,0\"\n");
      EXPECT_EQ(LastTwoVerdicts(moved.out), expected) << "after moving " << line;
      EXPECT_EQ(moved.exitCode, 1);
    }
  }
}

// What one space's watermark goes through leaves the other space's certificate valid: its
// certification block's texts rewritten at an unlock, or the watermark replaced by a new
// certification of its space (Yes to the replace question), of the model space or of Layout1.
TEST(CertificationE2E, ReworkingOneSpacesWatermarkLeavesTheOtherCertificateValid) {
  const nwtest::DefaultSetup setup;
  const fs::path drawing = TwoSpacesCertified(setup, 1);
  const std::string replace = "msgbox yes \"Choosing Yes will replace existing watermark.\"\n";
  struct Case {
    const char* name;
    std::vector<std::string> commands;
    std::string answers;
  };
  const std::vector<Case> cases = {
      {"unlock the model space's", {"_watermark VIew"},
       "pick " + WatermarkHandle(drawing) + "\nwindow 221\nclick 5312\nmsgbox yes \"unlock\"\nclick IDOK\n"},
      {"certify the model space again", {"SETVAR", "_watermark Create"},
       "prompt \"TILEMODE\"\nprompt \"1\"\nwindow 4003\nclick IDOK\n" + replace},
      {"certify Layout1 again", {"_watermark Create"}, "window 4003\nclick IDOK\n" + replace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = setup / "out/reworked" / c.name;
    std::vector<std::string> args = {drawing.string(), "-c", "QVSDBCONNECT"};
    for (const std::string& command : c.commands) args.insert(args.end(), {"-c", command});
    args.insert(args.end(), {"--save-as", out.string()});
    const auto run = setup.host(args, setup.loginAnswers("admin") + c.answers);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto verified = setup.host({(out / drawing.filename()).string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    EXPECT_EQ(LastTwoVerdicts(verified.out), "OK OK");
  }
}

// A second user's certificate of the same space, placed beside the first user's (the demo user,
// given the right to certify with the set-up's library in the User Manager), leaves the first
// valid: the drawing verifies with both.
TEST(CertificationE2E, ASecondUsersCertificateBesideTheFirstLeavesItValid) {
  const nwtest::DefaultSetup setup;
  const fs::path certified = CertifiedDrawing(setup), out = setup / "out/second";
  const auto granted = setup.host({"-c", "QVSDBCONNECT", "-c", "QVSDBUSERS"},
                                  setup.loginAnswers("admin") +
                                      "window 4002\nselect 4014 \"demo\"\nselect 4091 3\nwindow 4032\ncheck 4099\n"
                                      "check 4100\nset 4106 \"Certification\"\nselect 4153 \"CERTIFIED\"\n"
                                      "select 4632 \"MARKER\"\nwindow 4002\nclick 4008\n" +
                                      setup.loginAnswers("admin"));
  ASSERT_EQ(granted.exitCode, 0) << granted.out << granted.err;
  const auto run = setup.host({certified.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                               out.string()},
                              setup.loginAnswers("demo") + "window 4003\nclick IDOK\n"
                              "msgbox ok \"Settings conformance : 100.00%\"\n"
                              "prompt \"150,60\"\nprompt \"\"\nprompt \"\"\nprompt \"\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string watermarks = Watermarks(out / "plan.dxf");
  EXPECT_NE(watermarks.find("watermark block=CERTIFIED002 insert=150,60 scale=1 rotation=0 user=demo "),
            std::string::npos)
      << watermarks;
  const auto verified = setup.host({(out / "plan.dxf").string(), "-c", "_watermark VErify"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  EXPECT_EQ(LastTwoVerdicts(verified.out), "OK OK");
}


// A drawing of a line, a title block whose NUMBER attribute reads A-101, 2D and 3D polylines
// of three vertices, a polyface mesh of one face, a 2 x 2 polygon mesh and a block SHEET that
// holds a title block numbered S-1. Block references are no feature of the demo standard, so
// certifying it needs an entity conformance below 100 %.
constexpr char kTitledDrawing[] =
    "import sys, ezdxf\n"
    "d = ezdxf.new('R2018')\n"
    "title = d.blocks.new('TITLE')\ntitle.add_line((0, 0), (40, 0))\ntitle.add_attdef('NUMBER', (1, 1))\n"
    "msp = d.modelspace()\nmsp.add_line((0, 0), (10, 0))\n"
    "msp.add_blockref('TITLE', (0, 20)).add_attrib('NUMBER', 'A-101', (1, 21))\n"
    "msp.add_polyline2d([(0, 40), (10, 40), (10, 45)])\n"
    "msp.add_polyline3d([(20, 40, 0), (30, 40, 0), (30, 45, 0)])\n"
    "msp.add_polyface().append_face([(0, 60, 0), (5, 60, 0), (5, 65, 0)])\n"
    "mesh = msp.add_polymesh((2, 2))\n"
    "for m in range(2):\n"
    "    for n in range(2):\n"
    "        mesh.set_mesh_vertex((m, n), (20 + 5 * m, 60 + 5 * n, 0))\n"
    "sheet = d.blocks.new('SHEET')\n"
    "sheet.add_blockref('TITLE', (0, 0)).add_attrib('NUMBER', 'S-1', (1, 1))\n"
    "msp.add_blockref('SHEET', (50, 0))\n"
    "d.saveas(sys.argv[1])\n";

// Another program's change of such a drawing: change.py IN OUT WHAT, WHAT one of "nothing",
// "attribute" (the number), "vertex2d", "vertex3d", "polyface", "polymesh" (each the last
// vertex moved), "nested" (the number of the title block in SHEET) and "line" (its end moved);
// "version3" gives every certificate version 3.
constexpr char kChangeTitledDrawing[] =
    "import sys, ezdxf\n"
    "d = ezdxf.readfile(sys.argv[1])\nmsp = d.modelspace()\nwhat = sys.argv[3]\n"
    "polylines = list(msp.query('POLYLINE'))\n"
    "if what == 'attribute': msp.query('INSERT[name==\"TITLE\"]')[0].attribs[0].dxf.text = 'A-102'\n"
    "if what == 'vertex2d': polylines[0].vertices[2].dxf.location = (10, 47)\n"
    "if what == 'vertex3d': polylines[1].vertices[2].dxf.location = (30, 47, 0)\n"
    "if what == 'polyface': polylines[2].vertices[2].dxf.location = (5, 67, 0)\n"
    "if what == 'polymesh': polylines[3].vertices[3].dxf.location = (25, 67, 0)\n"
    "if what == 'nested': d.blocks.get('SHEET').query('INSERT')[0].attribs[0].dxf.text = 'S-2'\n"
    "if what == 'line': msp.query('LINE')[0].dxf.end = (10, 1)\n"
    "d.saveas(sys.argv[2])\n"
    "if what == 'version3':\n"
    "    text = open(sys.argv[2], encoding='utf-8').read()\n"
    "    open(sys.argv[2], 'w', encoding='utf-8').write(text.replace("
    "'<watermarkversion>2</watermarkversion>', '<watermarkversion>3</watermarkversion>'))\n";

// A certificate covers a block reference's attributes and the vertices of polylines and meshes:
// the title block's number changed, in the drawing or in a block it inserts, or one later vertex
// moved, reads as modified. The record
// says it was taken so (version 3). A certificate stored by an earlier build (version 2, the
// fixture) covered none of them: it still verifies, by what it covered alone, so a changed
// number leaves it valid and a moved line breaks it. Each version is verified by its own
// method only: the stored certificate made version 3 no longer verifies.
TEST(CertificationE2E, ACertificateCoversAttributesAndLaterVerticesAndAStoredOneVerifiesAsTaken) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE=50\n");
  const fs::path drawing = setup / "in/titled.dxf", stored = setup / "in/stored.dxf";
  const auto made = setup.python("make_titled.py", kTitledDrawing, {drawing.string()});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  const auto run = setup.host({drawing.string(), "-c", "QVSDBCONNECT", "-c", "_watermark Create", "--save-as",
                               (setup / "out").string()},
                              setup.loginAnswers("admin") + kCertifyAt150_10);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const fs::path certified = setup / "out/titled.dxf";
  fs::copy_file(nwtest::sourceDir() / "tests/host/data/title-block-certified.dxf", stored);
  EXPECT_NE(Watermarks(certified).find(" version=3\n"), std::string::npos) << Watermarks(certified);
  EXPECT_NE(Watermarks(stored).find(" version=2\n"), std::string::npos) << Watermarks(stored);

  nwtest::writeText(setup / "change.py", kChangeTitledDrawing);
  const struct {
    const fs::path& drawing;
    const char* change;
    bool verifies;
  } cases[] = {
      {certified, "nothing", true},   {certified, "attribute", false}, {certified, "vertex2d", false},
      {certified, "vertex3d", false}, {certified, "polyface", false},  {certified, "polymesh", false},
      {certified, "nested", false},   {certified, "line", false},      {stored, "nothing", true},
      {stored, "attribute", true},    {stored, "line", false},         {stored, "version3", false},
  };
  for (const auto& c : cases) {
    const fs::path changed = setup / "in" / (c.drawing.stem().string() + "-" + c.change + ".dxf");
    SCOPED_TRACE(changed.filename().string());
    const auto change = nwtest::runPython(setup / "change.py", {c.drawing.string(), changed.string(), c.change});
    ASSERT_EQ(change.exitCode, 0) << change.out << change.err;
    const auto verified = setup.host({changed.string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, c.verifies ? 0 : 1) << verified.out << verified.err;
    EXPECT_NE(verified.out.find(c.verifies ? kVerified : kModified), std::string::npos) << verified.out;
    EXPECT_EQ(verified.out.find(kModified) == std::string::npos, c.verifies) << verified.out;
  }
}


// A re-certification takes the certificate anew by the newest method: the stored certificate of
// the fixture, unlocked, changed and re-certified, is version 3 and covers the title block's
// number from then on.
TEST(CertificationE2E, ARecertifiedStoredCertificateCoversAttributesFromThenOn) {
  const nwtest::DefaultSetup setup;
  const auto config = setup / "server/config/AutoCAD.cfg";
  nwtest::writeText(config, nwtest::readText(config) + "_NORMWRIGHT_MIN_WM_ENTITY_CONFORMANCE=50\n");
  const fs::path stored = setup / "in/stored.dxf";
  fs::copy_file(nwtest::sourceDir() / "tests/host/data/title-block-certified.dxf", stored);
  const auto unlocking = setup.host({stored.string(), "-c", "QVSDBCONNECT", "-c", "_watermark VIew", "--save-as",
                                     (setup / "out/unlocked").string()},
                                    setup.loginAnswers("admin") + LockButton(stored) +
                                        "msgbox yes \"unlock\"\nclick IDOK\n");
  ASSERT_EQ(unlocking.exitCode, 0) << unlocking.out << unlocking.err;
  const auto recertifying = setup.host({(setup / "out/unlocked/stored.dxf").string(), "-c", "QVSDBCONNECT", "-c",
                                        "LINE 0,5 10,5", "-c", "_watermark RCertify", "--save-as",
                                        (setup / "out/recertified").string()},
                                       setup.loginAnswers("admin") + "prompt \"\"\n");
  ASSERT_EQ(recertifying.exitCode, 0) << recertifying.out << recertifying.err;
  const fs::path recertified = setup / "out/recertified/stored.dxf";
  EXPECT_NE(Watermarks(recertified).find(" version=3\n"), std::string::npos) << Watermarks(recertified);

  nwtest::writeText(setup / "change.py", kChangeTitledDrawing);
  for (const auto& [change, verifies] : {std::pair{"nothing", true}, std::pair{"attribute", false}}) {
    SCOPED_TRACE(change);
    const fs::path changed = setup / "in" / (std::string(change) + ".dxf");
    const auto changing = nwtest::runPython(setup / "change.py", {recertified.string(), changed.string(), change});
    ASSERT_EQ(changing.exitCode, 0) << changing.out << changing.err;
    const auto verified = setup.host({changed.string(), "-c", "_watermark VErify"});
    EXPECT_EQ(verified.exitCode, verifies ? 0 : 1) << verified.out << verified.err;
    EXPECT_EQ(verified.out.find(kModified) == std::string::npos, verifies) << verified.out;
  }
}


// The number of certification history entries of the drawing's watermarks, as ezdxf reads them.
std::size_t HistoryEntries(const fs::path& drawing) {
  const std::string listed = Watermarks(drawing);
  std::size_t count = 0;
  for (std::size_t at = listed.find("history user="); at != std::string::npos; at = listed.find("history user=", at + 1))
    ++count;
  return count;
}

// Every verification of a drawing adds an entry to its certificate's history, so a drawing
// verified and saved often holds a certificate longer than one DXF group may: it is saved so
// that it opens again with its whole history and still verifies, after a second save too. The
// fixture's history is made 48 entries long, just below what one group holds; each run adds two
// (the verification at loading and the VErify).
TEST(CertificationE2E, ADrawingWhoseCertificateOutgrowsOneDxfGroupOpensAgainWithItsHistory) {
  const nwtest::DefaultSetup setup;
  fs::path drawing = setup / "in/grown.dxf";
  const auto grown = setup.python("grow.py",
                                  "import sys\n"
                                  "text = open(sys.argv[1], encoding='utf-8').read()\n"
                                  "start = text.index('<certhistoryelement>')\n"
                                  "end = text.index('</certhistoryelement>', start) + len('</certhistoryelement>')\n"
                                  "text = text[:start] + text[start:end] * 48 + text[end:]\n"
                                  "open(sys.argv[2], 'w', encoding='utf-8').write(text)\n",
                                  {(nwtest::sourceDir() / "tests/host/data/title-block-certified.dxf").string(),
                                   drawing.string()});
  ASSERT_EQ(grown.exitCode, 0) << grown.out << grown.err;
  ASSERT_EQ(HistoryEntries(drawing), 48u);
  for (std::size_t save = 1; save <= 2; ++save) {
    SCOPED_TRACE(save);
    const fs::path out = setup / "out" / std::to_string(save);
    const auto run = setup.host({drawing.string(), "-c", "_watermark VErify", "--save-as", out.string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(kVerified), std::string::npos) << run.out;
    drawing = out / "grown.dxf";
    EXPECT_EQ(HistoryEntries(drawing), 48 + 2 * save);
  }
  const auto verified = setup.host({drawing.string(), "-c", "_watermark VErify"});
  EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find(kVerified), std::string::npos) << verified.out;
  EXPECT_EQ(verified.out.find(kModified), std::string::npos) << verified.out;
}

}  // namespace

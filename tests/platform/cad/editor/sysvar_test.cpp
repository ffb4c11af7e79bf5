/*
 * Checks the system variables through both the typed nw::ed functions and the resbuf calls,
 * starting with defaults and refused settings. Later tests tell the scopes apart by closing the
 * document and looking at what is left: some values come back with the saved drawing, some from
 * the profile, and some are gone. Two further tests cover the support path used for finding files
 * and the command line log, which is steered through variables as well.
 */
#include <gtest/gtest.h>

#include "platform/cad/acedads.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edsysvar.h"
#include "tests/platform/cad/editor/editorfixture.h"
#include "tests/support/testenv.h"

namespace {

using nw::ed::VarValue;

class SystemVariables : public nwtest::EditorTest {};

TEST_F(SystemVariables, DefaultsTypesAndRefusals) {
  // The expected values are written in the type the variable should hold, so TILEMODE is the
  // integer 1 and CANNOSCALEVALUE the real 1.0.
  struct Case {
    const wchar_t* name;
    VarValue expected;
  } defaults[] = {
      {L"CLAYER", std::wstring(L"0")},  {L"CECOLOR", std::wstring(L"BYLAYER")}, {L"CELWEIGHT", -1},
      {L"LWDEFAULT", 25},               {L"CANNOSCALE", std::wstring(L"1:1")},  {L"CANNOSCALEVALUE", 1.0},
      {L"TILEMODE", 1},                 {L"USERS1", std::wstring()},            {L"DBMOD", 0},
      {L"CMDACTIVE", 0},                {L"UNDOMARKS", 0},                      {L"CPROFILE", std::wstring(L"<<Unnamed Profile>>")},
      {L"WSCURRENT", std::wstring(L"Drafting & Annotation")},
  };
  for (const auto& c : defaults) EXPECT_EQ(nw::ed::getSysVar(c.name), c.expected) << std::wstring(c.name).size();

  // One integer buffer serves the refusals below, so each of them fails for its own reason and not
  // because of a badly filled value.
  resbuf value;
  value.restype = RTSHORT;
  value.resval.rint = 1;
  EXPECT_EQ(acedSetVar(L"DBMOD", &value), RTERROR);      // read-only
  EXPECT_EQ(acedSetVar(L"NOSUCHVAR", &value), RTERROR);  // unknown
  EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &value), RTERROR);
  EXPECT_EQ(acedSetVar(L"CLAYER", &value), RTERROR);     // wrong type
  value.resval.rint = 7;
  EXPECT_EQ(acedSetVar(L"CELWEIGHT", &value), RTERROR);  // not a lineweight
  // The current layer must be one that exists in the drawing.
  EXPECT_EQ(nw::ed::setSysVar(L"CLAYER", std::wstring(L"MISSING")), RTERROR);
  // Setting the scale by name also moves its value: 1:50 gives 1 / 50 = 0.02.
  EXPECT_EQ(nw::ed::setSysVar(L"CANNOSCALE", std::wstring(L"1:50")), RTNORM);
  EXPECT_DOUBLE_EQ(nw::ed::sysVarReal(L"CANNOSCALEVALUE"), 0.02);
  // The variable keeps its own type. The integer 3 is stored as a real, and the read changes the
  // buffer's type from RTSHORT to RTREAL.
  EXPECT_EQ(nw::ed::setSysVar(L"DIMTXT", 3), RTNORM);  // an integer for a real
  ASSERT_EQ(acedGetVar(L"DIMTXT", &value), RTNORM);
  EXPECT_EQ(value.restype, RTREAL);
  EXPECT_EQ(value.resval.rreal, 3.0);
}

// Look-ups in turn, each of another variable or spelling, each answered for its own variable;
// a name's prefix names nothing.
TEST_F(SystemVariables, NamesAreMatchedWithoutCase) {
  ASSERT_EQ(nw::ed::setSysVar(L"users1", std::wstring(L"first")), RTNORM);
  ASSERT_EQ(nw::ed::setSysVar(L"USERS2", std::wstring(L"second")), RTNORM);
  // Two variables are read by turns, so an answer remembered from the previous look-up would show
  // up as the wrong text.
  for (const wchar_t* name : {L"USERS1", L"users1", L"Users1", L"USERS1"}) {
    EXPECT_EQ(nw::ed::sysVarText(name), L"first") << name;
    EXPECT_EQ(nw::ed::sysVarText(L"uSeRs2"), L"second") << "after " << name;
  }
  ASSERT_NE(nw::ed::findSysVar(L"CLAYER"), nullptr);
  EXPECT_EQ(nw::ed::findSysVar(L"clayer"), nw::ed::findSysVar(L"CLAYER"));
  // One name is a letter short of USERS1 and the other a digit too long, so a match on part of a
  // name would be caught in both directions.
  EXPECT_EQ(nw::ed::findSysVar(L"USERS"), nullptr);
  EXPECT_EQ(nw::ed::findSysVar(L"USERS12"), nullptr);
}

TEST_F(SystemVariables, DrawingScopeIsSavedDocumentScopeIsNot) {
  nwtest::TempDir folder;
  const std::wstring file = (folder / "vars.dxf").wstring();
  {
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db().getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(L"WALLS");
    ASSERT_EQ(layers->add(layer), Acad::eOk);
    layer->close();
    layers->close();
  }
  // Set in lower case but read back below as "WALLS", the spelling of the layer itself.
  EXPECT_EQ(nw::ed::setSysVar(L"CLAYER", std::wstring(L"walls")), RTNORM);
  EXPECT_EQ(nw::ed::setSysVar(L"CECOLOR", std::wstring(L"3")), RTNORM);
  EXPECT_EQ(nw::ed::setSysVar(L"USERI1", 12), RTNORM);
  EXPECT_EQ(nw::ed::setSysVar(L"LUPREC", 2), RTNORM);
  EXPECT_EQ(nw::ed::setSysVar(L"USERS1", std::wstring(L"session only")), RTNORM);
  // The changes above have marked the drawing as modified; the default of DBMOD was 0.
  EXPECT_EQ(nw::ed::sysVarInt(L"DBMOD"), 1);
  ASSERT_EQ(db().saveAs(file.c_str()), Acad::eOk);
  // The document is closed before the file is opened, so the values read next come from the file
  // and not from the session that set them.
  acDocManager->closeAll();
  ASSERT_EQ(acDocManager->appContextOpenDocument(file.c_str()), Acad::eOk);
  EXPECT_EQ(nw::ed::sysVarText(L"CLAYER"), L"WALLS");
  EXPECT_EQ(nw::ed::sysVarText(L"CECOLOR"), L"3");
  EXPECT_EQ(nw::ed::sysVarInt(L"USERI1"), 12);
  EXPECT_EQ(nw::ed::sysVarInt(L"LUPREC"), 2);
  // The text set before saving is gone, and the variable is back at its empty default.
  EXPECT_EQ(nw::ed::sysVarText(L"USERS1"), L"");
}

TEST_F(SystemVariables, ProfileScopeLivesInTheRegistry) {
  EXPECT_EQ(nw::ed::setSysVar(L"TRUSTEDPATHS", std::wstring(L"/opt/checks/samples")), RTNORM);
  // With no document open, what can still be read must be kept outside the drawing.
  acDocManager->closeAll();
  EXPECT_EQ(nw::ed::sysVarText(L"TRUSTEDPATHS"), L"/opt/checks/samples");  // no document needed
  // The log's name cannot be set directly; the log test further down moves it through LOGFILEPATH.
  EXPECT_EQ(nw::ed::setSysVar(L"LOGFILENAME", std::wstring(L"x")), RTERROR);
  EXPECT_FALSE(nw::ed::getSysVar(L"CLAYER"));  // drawing variables need a drawing
}

}  // namespace

namespace {

TEST_F(SystemVariables, FilesAreFoundOnTheSupportPath) {
  nwtest::TempDir first, second;
  // The file is put into the second folder, so the search has to go on after the first one has
  // nothing.
  nwtest::writeText(second / "Shapes.PAT", "*X, x\n0, 0,0, 0,1\n");
  const std::wstring path = first.path().wstring() + L";" + second.path().wstring();
  ASSERT_EQ(acedSetEnv(L"ACAD", path.c_str()), RTNORM);
  ACHAR found[512];
  ASSERT_EQ(acedFindFile(L"shapes.pat", found, 512), RTNORM);  // matched without case
  // The answer carries the file's spelling on disk, not the one asked for.
  EXPECT_EQ(std::filesystem::path(found), second / "Shapes.PAT");
  EXPECT_EQ(acedFindFile(L"missing.pat", found, 512), RTERROR);
  ASSERT_EQ(acedGetEnv(L"ACAD", found, 512), RTNORM);
  EXPECT_EQ(std::wstring(found), path);
}

}  // namespace

namespace {

TEST_F(SystemVariables, CommandLineLogWhileLogFileModeIsOn) {
  nwtest::TempDir folder;
  // The path is set before the name is read, because the name is derived from it. The test does
  // not create the logs folder itself.
  ASSERT_EQ(nw::ed::setSysVar(L"LOGFILEPATH", folder.path().wstring() + L"/logs/"), RTNORM);
  const std::wstring log = nw::ed::sysVarText(L"LOGFILENAME");
  EXPECT_EQ(std::filesystem::path(log).parent_path(), folder / "logs");
  EXPECT_EQ(std::filesystem::path(log).extension(), ".log");
  acutPrintf(L"\nbefore");
  // The mode brackets the output that is logged. Text printed before it is switched on or after it
  // is switched off must be absent, so the file holds exactly the one formatted line, "\nlogged
  // 7".
  ASSERT_EQ(nw::ed::setSysVar(L"LOGFILEMODE", 1), RTNORM);
  acutPrintf(L"\n%s %d", L"logged", 7);
  ASSERT_EQ(nw::ed::setSysVar(L"LOGFILEMODE", 0), RTNORM);
  acutPrintf(L"\nafter");
  EXPECT_EQ(nwtest::readText(log), "\nlogged 7");
  // The mode is a switch and takes 0 or 1; 2 is out of range.
  EXPECT_EQ(nw::ed::setSysVar(L"LOGFILEMODE", 2), RTERROR);
}

}  // namespace

/*
 * Checks the editor's prompt functions by feeding them answers from two sources and looking at the
 * status and value that come back. Typed text goes into the command processor's input queue, which
 * the prompts drain first, and a ScriptedDriver installed for the length of a test answers once
 * the queue is empty. File dialogs take their answers from the same script. The last test turns
 * from prompts to the current UCS and checks how points and displacements are carried between it
 * and the world.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/cad/acedads.h"
#include "platform/cad/gegeom.h"
#include "platform/cad/edinput.h"
#include "platform/win/codepage.h"
#include "platform/ui/scripteddriver.h"
#include "tests/platform/cad/editor/editorfixture.h"
#include "tests/support/testenv.h"

namespace {

using nwtest::EditorTest;

class Prompts : public EditorTest {
 protected:
  // Queues text as if typed, without running a command. The separators count: a space or newline
  // ends an answer, so a string without one at its end may leave its last token open.
  void type(const std::wstring& text) { nw::ed::commandProcessor().input().push(text); }
};

TEST_F(Prompts, TokensFirstThenTheDriver) {
  // The script is used up in order, one line per prompt that finds no token: the second real, then
  // the point, then the cancelled integer.
  nw::ui::ScriptedDriver driver({"prompt \"2.5\"", "prompt \"4,5\"", "prompt cancel"});
  nw::ui::ScopedUiDriver installed(driver);
  type(L"1.5 ");
  double real = 0;
  EXPECT_EQ(acedGetReal(L"Value:", &real), RTNORM);
  EXPECT_EQ(real, 1.5);
  EXPECT_EQ(acedGetReal(L"Value:", &real), RTNORM);  // no token left: the driver answers
  EXPECT_EQ(real, 2.5);
  ads_point point;
  EXPECT_EQ(acedGetPoint(nullptr, L"Point:", point), RTNORM);
  EXPECT_EQ(point[0], 4);
  EXPECT_EQ(point[1], 5);
  int integer = 0;
  EXPECT_EQ(acedGetInt(L"Count:", &integer), RTCAN);
  driver.finish();
}

TEST_F(Prompts, AnswersByKind) {
  struct Case {
    const wchar_t* typed;
    int flags;
    const wchar_t* keywords;
    int status;
    double value;  // the real read, when RTNORM
    const wchar_t* keyword;
  } cases[] = {
      {L"3 ", 0, nullptr, RTNORM, 3, L""},
      {L"\n", 0, nullptr, RTNONE, 0, L""},
      {L"\n7 ", RSG_NONULL, nullptr, RTNORM, 7, L""},  // Enter refused: asked again
      {L"-1 2 ", RSG_NONEG, nullptr, RTNORM, 2, L""},
      {L"0 x 5 ", RSG_NOZERO, nullptr, RTNORM, 5, L""},  // zero and text refused
      {L"^C", 0, nullptr, RTCAN, 0, L""},
      {L"d ", 0, L"Diameter", RTKWORD, 0, L"Diameter"},
      {L"_x ", 0, L"Fin _eXit", RTKWORD, 0, L"eXit"},
      {L"dia ", 0, L"Diameter", RTKWORD, 0, L"Diameter"},
      {L"abc ", RSG_OTHER, nullptr, RTKWORD, 0, L"abc"},
  };
  // A refused token is not returned to the caller. The prompt goes on to the next one within the
  // same call, so "-1 2 " under RSG_NONEG yields 2 from a single acedGetReal.
  for (const auto& c : cases) {
    // Tokens left over from one row would otherwise answer the prompt of the next.
    nw::ed::commandProcessor().input().clear();
    type(c.typed);
    // The flags and keywords hold for the next prompt alone, so they are set again for each row,
    // even when they are 0 and null.
    acedInitGet(c.flags, c.keywords);
    double value = 0;
    EXPECT_EQ(acedGetReal(L"Value:", &value), c.status) << nw::toUtf8(c.typed);
    if (c.status == RTNORM) {
      EXPECT_EQ(value, c.value) << nw::toUtf8(c.typed);
    }
    // RTKWORD leaves the real unset; the matched word is fetched separately. Keywords come back in
    // the list's spelling without the underscore, so "_x" gives "eXit", found by its capital X.
    if (c.status == RTKWORD) {
      ACHAR keyword[64];
      acedGetInput(keyword, 64);
      EXPECT_STREQ(keyword, c.keyword) << nw::toUtf8(c.typed);
    }
  }
}

TEST_F(Prompts, StringsPointsAndDistances) {
  // One queue serves all the calls below, so their order must follow the text. The newline ends
  // "two words", because the first call allows spaces within its answer; the other answers end at
  // a space.
  type(L"two words\nword rest 3,4 @1,1 @2<90 10 ");
  ACHAR text[64];
  EXPECT_EQ(acedGetString(1, L"Text:", text, 64), RTNORM);
  EXPECT_STREQ(text, L"two words");
  EXPECT_EQ(acedGetString(0, L"Word:", text, 64), RTNORM);
  EXPECT_STREQ(text, L"word");
  // A size of 3 leaves room for two characters and the terminator. Cutting the answer is no error,
  // and the rest of "rest" is not left for the next prompt.
  EXPECT_EQ(acedGetString(0, L"Word:", text, 3), RTNORM);
  EXPECT_STREQ(text, L"re");  // cut to the buffer
  ads_point p;
  ASSERT_EQ(acedGetPoint(nullptr, L"Point:", p), RTNORM);
  EXPECT_EQ(p[0], 3);
  ASSERT_EQ(acedGetPoint(nullptr, L"Point:", p), RTNORM);  // relative to LASTPOINT
  EXPECT_EQ(p[0], 4);
  EXPECT_EQ(p[1], 5);
  // A given base takes the place of LASTPOINT for relative input. "@2<90" means 2 units at 90
  // degrees, so from (0,0) it gives (0,2); from the last point (4,5) it would give (4,7).
  ads_point base = {0, 0, 0};
  ASSERT_EQ(acedGetPoint(base, L"Point:", p), RTNORM);
  EXPECT_NEAR(p[0], 0, 1e-12);
  EXPECT_NEAR(p[1], 2, 1e-12);
  double distance = 0;
  ASSERT_EQ(acedGetDist(base, L"Distance:", &distance), RTNORM);
  EXPECT_EQ(distance, 10);
}

TEST_F(Prompts, KeywordPromptAndFileDialog) {
  nw::ui::ScriptedDriver driver({"file \"/tmp/plan.dxf\"", "file cancel"});
  nw::ui::ScopedUiDriver installed(driver);
  type(L"Y ");
  // The capitals mark the shortest accepted form, so the typed "Y" is enough for "Yes", and the
  // full word is what lands in the buffer.
  acedInitGet(0, L"Yes No");
  ACHAR keyword[16];
  EXPECT_EQ(acedGetKword(L"Sure? [Yes/No]:", keyword, 16), RTNORM);
  EXPECT_STREQ(keyword, L"Yes");
  resbuf* chosen = nullptr;
  ASSERT_EQ(acedGetFileNavDialog(L"Save", L"plan", L"dxf", L"", NW_FILED_SAVE, &chosen), RTNORM);
  EXPECT_STREQ(chosen->resval.rstring, L"/tmp/plan.dxf");
  // The dialog hands its result over as a resbuf chain that the caller releases.
  acutRelRb(chosen);
  resbuf single;
  EXPECT_EQ(acedGetFileD(L"Open", L"", L"dxf", 0, &single), RTCAN);
  driver.finish();
}

// A save dialog asks before it takes an existing file, unless the caller's flags say not to warn
// (the files list's Add File(s) dialog, flags 4385, takes drawings that exist).
TEST_F(Prompts, ASaveDialogAsksBeforeReplacingUnlessToldNotToWarn) {
  const nwtest::TempDir folder;
  const std::string existing = (folder / "plan.dxf").string();
  nwtest::writeText(folder / "plan.dxf", "0\nEOF\n");
  const std::string answer = "file \"" + existing + "\"";
  // Three answers serve two dialogs. The first pass takes the file and the message box, the second
  // takes the last file line without a question.
  nw::ui::ScriptedDriver driver({answer, "msgbox yes \"plan.dxf already exists.\"", answer});
  nw::ui::ScopedUiDriver installed(driver);
  // The flags differ in the warning bit and the multiple bit. The same existing file must come
  // back from both passes.
  for (const int flags : {NW_FILED_SAVE, NW_FILED_SAVE | NW_FILED_NO_OVERWRITE_WARNING | NW_FILED_MULTIPLE}) {
    resbuf* chosen = nullptr;
    ASSERT_EQ(acedGetFileNavDialog(L"Files", L"", L"dwg", L"", flags, &chosen), RTNORM) << flags;
    EXPECT_EQ(nw::toUtf8(chosen->resval.rstring), existing);
    acutRelRb(chosen);
  }
  driver.finish();
}

// A dialog answers full paths, as the user's folder gives them to a relative answer.
TEST_F(Prompts, AFileDialogAnswersAFullPath) {
  nw::ui::ScriptedDriver driver({"file \"drawings/../plan\""});
  nw::ui::ScopedUiDriver installed(driver);
  resbuf* chosen = nullptr;
  ASSERT_EQ(acedGetFileNavDialog(L"Save", L"", L"dxf", L"", NW_FILED_SAVE, &chosen), RTNORM);
  // Path comparison works on the text of the paths, so this holds when the dialog has folded
  // "drawings/.." away, added the dxf extension and put the current folder in front.
  EXPECT_EQ(std::filesystem::path(nw::toUtf8(chosen->resval.rstring)), std::filesystem::current_path() / "plan.dxf");
  acutRelRb(chosen);
  driver.finish();
}

TEST_F(Prompts, UcsTransformsAndTypedPoints) {
  // The UCS: origin (10,0,0), X along world Y.
  AcGeMatrix3d ucs = AcGeMatrix3d::translation({10, 0, 0}) * AcGeMatrix3d::rotation(1.5707963267948966, {0, 0, 1});
  ASSERT_EQ(acedSetCurrentUCS(ucs), Acad::eOk);
  AcGeMatrix3d back;
  ASSERT_EQ(acedGetCurrentUCS(back), Acad::eOk);
  // Column 0 holds the X axis of the UCS, so a 1 in its second row says that X runs along world Y.
  EXPECT_NEAR(back(1, 0), 1, 1e-12);
  resbuf ucsCode, worldCode;
  ucsCode.restype = worldCode.restype = RTSHORT;
  ucsCode.resval.rint = 1;
  worldCode.resval.rint = 0;
  // In the UCS the point is (1,2). The quarter turn makes it (-2,1), and the origin at x = 10
  // moves it to (8,1) in the world. As a displacement it stays (-2,1).
  const ads_point p = {1, 2, 0};
  ads_point world, again;
  ASSERT_EQ(acedTrans(p, &ucsCode, &worldCode, 0, world), RTNORM);
  EXPECT_NEAR(world[0], 8, 1e-12);
  EXPECT_NEAR(world[1], 1, 1e-12);
  ASSERT_EQ(acedTrans(world, &worldCode, &ucsCode, 0, again), RTNORM);
  EXPECT_NEAR(again[0], 1, 1e-12);
  EXPECT_NEAR(again[1], 2, 1e-12);
  ASSERT_EQ(acedTrans(p, &ucsCode, &worldCode, 1, world), RTNORM);  // a displacement: no origin
  EXPECT_NEAR(world[0], -2, 1e-12);
  // A COLORREF keeps red in its lowest byte, so pure red is 0x0000FF and not 0xFF0000.
  EXPECT_EQ(acedGetRGB(1), 0x0000FFu);  // red as COLORREF
}

}  // namespace

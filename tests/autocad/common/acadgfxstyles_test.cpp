/*
 * Checks linetype and text style lookups, the fonts that styles and formatted text refer to, and
 * the list of fonts on offer. A helper adds text styles to a new in-memory drawing, with a shape
 * font file alone or with a typeface as well, and the tests read them back through the host layer
 * or from the record itself. Strings returned as raw buffers are host memory that the caller
 * frees. The font list also depends on the host's support path, which its test replaces for a
 * moment and then restores.
 */
#include "autocad/common/acadgfxstyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "platform/cad/acedads.h"
#include "platform/win/casefold.h"
#include "tests/autocad/common/drawingfixture.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// Without a typeface the style is left with its font file only. With one it is italic but not
// bold, and has character set 0 and a pitch and family of 34, values that later tests expect to
// find again.
AcDbObjectId AddTextStyle(AcDbDatabase& database, const wchar_t* name, const wchar_t* file, const wchar_t* typeface) {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(database.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(name);
  style->setFileName(file);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, style), Acad::eOk);
  if (typeface) style->setFont(typeface, false, true, 0, 34);
  // The table has taken over the record, so it is closed and not deleted.
  style->close();
  table->close();
  return id;
}

TEST(AcadGfxStyles, LinetypeAndStyleNames) {
  AcDbDatabase database(true);
  const AcDbObjectId continuous = AcadGfxGetLinetypeId(L"CONTINUOUS", &database);
  ASSERT_FALSE(continuous.isNull());
  EXPECT_EQ(AcadGfxGetLinetypeName(&database, continuous).CompareNoCase(L"Continuous"), 0);
  EXPECT_EQ(AcadGfxFindLinetypeName(continuous, &database), AcadGfxGetLinetypeName(&database, continuous));
  EXPECT_TRUE(AcadGfxFindLinetypeName(continuous, nullptr).IsEmpty());  // no working database
  EXPECT_TRUE(AcadGfxGetLinetypeId(L"missing", &database).isNull());
  // A null id gives an empty name and not an error.
  EXPECT_TRUE(AcadGfxGetSymbolRecordName(AcDbObjectId::kNull).IsEmpty());
  const AcDbObjectId standard = AcadGfxGetTextStyleId(L"standard", &database);
  EXPECT_EQ(AcadGfxGetSymbolRecordName(standard), L"Standard");
  const AcDbObjectId notes = AddTextStyle(database, L"Notes", L"romans", nullptr);
  // The names follow the order of the table: Standard exists in a new database and the added style
  // comes after it.
  EXPECT_EQ(AcadGfxGetTextStyleNames(&database), (std::vector<CString>{L"Standard", L"Notes"}));
  EXPECT_EQ(AcadGfxGetTextStyleList(&database).back(), (std::pair<AcDbObjectId, CString>(notes, L"Notes")));
}

TEST(AcadGfxStyles, TextStyleFonts) {
  AcDbDatabase database(true);
  struct Case {
    const wchar_t* file;
    const wchar_t* typeface;
    const wchar_t* font;
  };
  // A style with a typeface is named by it and not by its file. One without is named by its file,
  // to which .shx is added when missing, so romans gives romans.shx.
  const Case cases[] = {
      {L"romans", nullptr, L"romans.shx"},
      {L"romans.shx", nullptr, L"romans.shx"},  // ".shx" is not added twice
      {L"arial.ttf", L"Arial", L"Arial"},
  };
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives S0, S1 and S2, because names in the style table must be unique.
    const AcDbObjectId style = AddTextStyle(database, (L"S" + std::to_wstring(n++)).c_str(), c.file, c.typeface);
    EXPECT_EQ(AcadGfxGetTextStyleFontFile(style), c.font) << c.file;
  }
  const AcDbObjectId style = AddTextStyle(database, L"Set", L"txt", nullptr);
  // The ending decides how the font is set: a name with .shx becomes the font file, while DejaVu
  // Sans below becomes a typeface.
  ASSERT_TRUE(AcadGfxSetTextStyleFont(style, L"simplex.shx"));
  EXPECT_EQ(AcadGfxGetTextStyleFontFile(style), L"simplex.shx");
  ASSERT_TRUE(AcadGfxSetTextStyleFont(style, L"DejaVu Sans"));
  EXPECT_EQ(AcadGfxGetTextStyleFontFile(style), L"DejaVu Sans");
  AcDbTextStyleTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, style, AcDb::kForRead), Acad::eOk);
  std::wstring typeface;
  // Both start as true, so reading false shows that they were written. This style had no typeface
  // before, so the new one comes out plain.
  bool bold = true, italic = true;
  int charset = 0, pitch = 0;
  record->font(typeface, bold, italic, charset, pitch);
  record->close();
  EXPECT_FALSE(bold);
  EXPECT_FALSE(italic);
}

TEST(AcadGfxStyles, FontStringsAreHostStrings) {
  AcDbDatabase database(true);
  const AcDbObjectId id = AddTextStyle(database, L"Title", L"arial.ttf", L"Arial");
  AcDbTextStyleTableRecord* style = nullptr;
  ASSERT_EQ(acdbOpenObject(style, id, AcDb::kForRead), Acad::eOk);
  ACHAR* file = nullptr;
  ASSERT_EQ(GetTextStyleFileNameString(style, file), Acad::eOk);
  EXPECT_STREQ(file, L"arial.ttf");
  // The buffer was allocated by the host, so it goes back through acutDelBuffer, which also sets
  // the pointer to null.
  acutDelBuffer(file);
  EXPECT_EQ(file, nullptr);
  ACHAR* typeface = nullptr;
  bool bold = true, italic = false;
  // The starting values of -1 cannot be mistaken for results, which matters for the character set,
  // where 0 is expected.
  int charset = -1, pitch = -1, family = -1;
  ASSERT_EQ(GetTextStyleFontString(style, typeface, bold, italic, charset, pitch, family), Acad::eOk);
  style->close();
  EXPECT_STREQ(typeface, L"Arial");
  acutDelBuffer(typeface);
  EXPECT_FALSE(bold);
  EXPECT_TRUE(italic);
  EXPECT_EQ(charset, 0);
  EXPECT_EQ(pitch, 2);  // 34 = variable pitch (2) | swiss family (32)
  EXPECT_EQ(family, 32);
  // A null style is answered with an error code, and the output pointer stays null, so there is
  // nothing to free.
  EXPECT_EQ(GetTextStyleFileNameString(nullptr, file), Acad::eNullObjectPointer);
  EXPECT_EQ(file, nullptr);

  // A new typeface keeps the style's italic, character set, pitch and family.
  ASSERT_TRUE(AcadGfxSetTextStyleFont(id, L"DejaVu Sans"));
  ASSERT_EQ(acdbOpenObject(style, id, AcDb::kForRead), Acad::eOk);
  std::wstring face;
  int pitchAndFamily = 0;
  style->font(face, bold, italic, charset, pitchAndFamily);
  style->close();
  EXPECT_EQ(face, L"DejaVu Sans");
  EXPECT_TRUE(italic);
  EXPECT_EQ(pitchAndFamily, 34);
}

TEST(AcadGfxStyles, FontNamesListTheFamiliesAndEveryShapeFontOfTheSupportPath) {
  nwtest::TempDir dir;
  fs::create_directories(dir / "one");
  fs::create_directories(dir / "two");
  // The files cover the cases: romans.shx exists in both folders, TXT.SHX has its ending in
  // capitals, and notes.txt is no shape font.
  for (const char* file : {"one/romans.shx", "one/TXT.SHX", "one/notes.txt", "two/romans.shx", "two/Bold.shx"})
    nwtest::writeText(dir / file, "");
  ACHAR previous[4096] = {};
  acedGetEnv(L"ACAD", previous, 4096);
  // The path also holds a folder that does not exist and an empty entry between two semicolons.
  // Both have to be passed over without ending the search, as Bold.shx is in the folder after
  // them.
  const std::wstring path = (dir / "one").wstring() + L";" + (dir / "missing").wstring() + L";;" + (dir / "two").wstring();
  ASSERT_EQ(acedSetEnv(L"ACAD", path.c_str()), RTNORM);
  const std::vector<CString> names = AcadGfxGetFontNames();
  // Put back before the checks, because the setting is shared by the whole process and would
  // otherwise reach later tests.
  acedSetEnv(L"ACAD", previous);
  std::vector<CString> shapeFonts;
  // The installed font families depend on the machine, so only the shape fonts are compared as a
  // complete list.
  std::copy_if(names.begin(), names.end(), std::back_inserter(shapeFonts),
               [](const CString& name) { return nw::equalsNoCase(name.Right(4).str(), L".shx"); });
  // The second romans.shx is kept: shape fonts are listed once per folder that has them, unlike
  // families.
  EXPECT_EQ(shapeFonts, (std::vector<CString>{L"Bold.shx", L"romans.shx", L"romans.shx", L"TXT.SHX"}));
  EXPECT_EQ(std::count(names.begin(), names.end(), CString(L"DejaVu Sans")), 1) << "each family once";
  // Case is folded for the order. In plain character order TXT.SHX would come before romans.shx,
  // as capitals sort first.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const CString& a, const CString& b) {
    return nw::foldCase(a.str()) < nw::foldCase(b.str());
  }));
}

TEST(AcadGfxStyles, MTextFontNames) {
  struct Case {
    const wchar_t* contents;
    std::vector<CString> fonts;
  };
  // Both \f with a typeface and \F with a file name a font, which ends at the first bar or
  // semicolon. Arial and arial count as one font, listed in the spelling met first. A code that is
  // never closed by a semicolon gives no name.
  const Case cases[] = {
      {L"plain text", {}},
      {L"{\\fArial|b1|i0|c0|p34;Bold}\\P{\\Fromans.shx;x}", {L"Arial", L"romans.shx"}},
      {L"{\\fArial|b0;a}{\\farial|b1;b}", {L"Arial"}},
      {L"\\fArial no end", {}},
  };
  for (const Case& c : cases) {
    std::vector<CString> fonts;
    GetMTextFontNames(c.contents, fonts);
    EXPECT_EQ(fonts, c.fonts) << c.contents;
  }
  EXPECT_DOUBLE_EQ(DegreesToRadians(180), 3.141592653589793);
}

}  // namespace

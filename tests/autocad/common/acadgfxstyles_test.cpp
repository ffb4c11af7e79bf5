#include "autocad/common/acadgfxstyles.h"

#include <gtest/gtest.h>

#include "tests/autocad/common/drawingfixture.h"

namespace {

AcDbObjectId AddTextStyle(AcDbDatabase& database, const wchar_t* name, const wchar_t* file, const wchar_t* typeface) {
  AcDbTextStyleTable* table = nullptr;
  EXPECT_EQ(database.getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(name);
  style->setFileName(file);
  AcDbObjectId id;
  EXPECT_EQ(table->add(id, style), Acad::eOk);
  if (typeface) style->setFont(typeface, false, true, 0, 34);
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
  EXPECT_TRUE(AcadGfxGetSymbolRecordName(AcDbObjectId::kNull).IsEmpty());
  const AcDbObjectId standard = AcadGfxGetTextStyleId(L"standard", &database);
  EXPECT_EQ(AcadGfxGetSymbolRecordName(standard), L"Standard");
  const AcDbObjectId notes = AddTextStyle(database, L"Notes", L"romans", nullptr);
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
  const Case cases[] = {
      {L"romans", nullptr, L"romans.shx"},
      {L"romans.shx", nullptr, L"romans.shx"},  // ".shx" is not added twice
      {L"arial.ttf", L"Arial", L"Arial"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const AcDbObjectId style = AddTextStyle(database, (L"S" + std::to_wstring(n++)).c_str(), c.file, c.typeface);
    EXPECT_EQ(AcadGfxGetTextStyleFontFile(style), c.font) << c.file;
  }
  const AcDbObjectId style = AddTextStyle(database, L"Set", L"txt", nullptr);
  ASSERT_TRUE(AcadGfxSetTextStyleFont(style, L"simplex.shx"));
  EXPECT_EQ(AcadGfxGetTextStyleFontFile(style), L"simplex.shx");
  ASSERT_TRUE(AcadGfxSetTextStyleFont(style, L"DejaVu Sans"));
  EXPECT_EQ(AcadGfxGetTextStyleFontFile(style), L"DejaVu Sans");
  AcDbTextStyleTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, style, AcDb::kForRead), Acad::eOk);
  std::wstring typeface;
  bool bold = true, italic = true;
  int charset = 0, pitch = 0;
  record->font(typeface, bold, italic, charset, pitch);
  record->close();
  EXPECT_FALSE(bold);
  EXPECT_FALSE(italic);
}

TEST(AcadGfxStyles, MTextFontNames) {
  struct Case {
    const wchar_t* contents;
    std::vector<CString> fonts;
  };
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

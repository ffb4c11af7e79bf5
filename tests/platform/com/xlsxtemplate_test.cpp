// A workbook opened from a template file and saved: what the model holds lands in the template's
// sheets, and what the template held (other cells, their styles, column ranges) stays; read
// back with openpyxl.
#include "platform/com/workbookmodule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/com/excelapp.h"
#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// A template: sheets "Front" and "Back"; Front has a bold "Title" in A1, "old" in B2 and one
// column range A:C of width 20.
constexpr const char* kMakeTemplate =
    "import sys, openpyxl\n"
    "from openpyxl.styles import Font\n"
    "book = openpyxl.Workbook(); front = book.active; front.title = 'Front'; book.create_sheet('Back')\n"
    "front['A1'] = 'Title'; front['A1'].font = Font(bold=True); front['B2'] = 'old'\n"
    "front.column_dimensions.group('A', 'C', hidden=False); front.column_dimensions['A'].width = 20\n"
    "book.save(sys.argv[1])\n";

constexpr const char* kRead =
    "import sys, openpyxl\n"
    "book = openpyxl.load_workbook(sys.argv[1])\n"
    "print(book.sheetnames)\n"
    "front = book['Front']\n"
    "for ref in ('A1', 'B2', 'C3', 'D1'): print(ref, repr(front[ref].value), front[ref].font.b,"
    " front[ref].fill.fgColor.rgb if front[ref].fill.fill_type else None)\n"
    "print('merged', [str(r) for r in front.merged_cells.ranges])\n"
    "print('comment', front['A1'].comment.text if front['A1'].comment else None)\n"
    "print('widths', [(c, front.column_dimensions[c].width) for c in 'ABC'])\n"
    "print('back', book['Back']['A1'].value)\n";

TEST(XlsxTemplate, TheModelFillsTheTemplatesSheetsAndKeepsWhatItHeld) {
  const nwtest::TempDir dir;
  const fs::path source = dir / "template.xlsx", target = dir / "filled.xlsx";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", kMakeTemplate, source.string()}).exitCode, 0);
  nw::com::ExcelApplication excel;
  nw::com::ExcelWorkbook& book = excel.OpenWorkbook(source.wstring());
  ASSERT_EQ(book.WorksheetCount(), 2);
  EXPECT_EQ(book.Worksheet(1).Name(), L"Front");
  nw::com::ExcelWorksheet& front = book.Worksheet(1);
  front.Range(L"B2").SetValue({{std::wstring(L"=new")}});
  front.Range(L"C3").SetValue({{2.5}});
  front.Range(L"C3").SetInteriorColor(255);  // red
  front.Range(L"D1", L"E1").Merge();
  front.Range(L"A1").AddComment(L"made here");
  front.Range(L"B1").SetColumnWidth(30);
  book.Worksheet(2).Range(L"A1").SetValue({{std::wstring(L"back")}});
  ASSERT_TRUE(front.SaveAs(target.wstring()));

  const nwtest::RunResult read = nwtest::runProgram("/usr/bin/python3", {"-c", kRead, target.string()});
  ASSERT_EQ(read.exitCode, 0) << read.err;
  EXPECT_EQ(read.out,
            "['Front', 'Back']\n"
            "A1 'Title' True None\n"
            "B2 '=new' False None\n"
            "C3 2.5 False FFFF0000\n"
            "D1 None False None\n"
            "merged ['D1:E1']\n"
            "comment made here\n"
            "widths [('A', 20.0), ('B', 30.0), ('C', 20.0)]\n"
            "back back\n");
  // The template itself is left as it was.
  const nwtest::RunResult original = nwtest::runProgram("/usr/bin/python3", {"-c", kRead, source.string()});
  EXPECT_NE(original.out.find("B2 'old'"), std::string::npos) << original.out;
}

// A text given with an apostrophe before it is, as in Excel, the text after it, in a cell with the
// text number format so that an edit keeps it text; the cell keeps its other styling, and a later
// value without the apostrophe is an ordinary cell again. Alike in a new workbook and a template.
TEST(XlsxTemplate, ATextGivenWithAnApostropheIsTheTextAfterItAndStaysText) {
  const nwtest::TempDir dir;
  const fs::path source = dir / "template.xlsx", filled = dir / "filled.xlsx", fresh = dir / "new.xlsx";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", kMakeTemplate, source.string()}).exitCode, 0);
  const auto fill = [](nw::com::ExcelWorksheet& sheet) {
    sheet.Range(L"A1").SetValue({{std::wstring(L"'=1+1")}});
    sheet.Range(L"B2").SetValue({{std::wstring(L"'-")}});
    sheet.Range(L"B2").SetValue({{std::wstring(L"plain")}});
    sheet.Range(L"C3").SetValue({{std::wstring(L"'-")}});
  };
  nw::com::ExcelApplication excel;
  nw::com::ExcelWorksheet& front = excel.OpenWorkbook(source.wstring()).Worksheet(1);
  fill(front);
  ASSERT_TRUE(front.SaveAs(filled.wstring()));
  nw::com::ExcelWorksheet& sheet = excel.AddWorkbook().Worksheet(1);
  sheet.Range(L"A1").SetFontBold(true);
  fill(sheet);
  ASSERT_TRUE(sheet.SaveAs(fresh.wstring()));
  constexpr const char* kReadTexts =
      "import sys, openpyxl\n"
      "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "for ref in ('A1', 'B2', 'C3'): print(ref, repr(sheet[ref].value), sheet[ref].data_type, sheet[ref].number_format,"
      " sheet[ref].font.b)\n";
  for (const fs::path& file : {filled, fresh}) {
    const nwtest::RunResult read = nwtest::runProgram("/usr/bin/python3", {"-c", kReadTexts, file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out,
              "A1 '=1+1' s @ True\n"
              "B2 'plain' s General False\n"
              "C3 '-' s @ False\n")
        << file;
  }
}

TEST(XlsxTemplate, AFileThatIsNoWorkbookDoesNotOpenAndWritesNothing) {
  const nwtest::TempDir dir;
  nwtest::writeText(dir / "template.xlsm", "not a package");
  nw::com::ExcelApplication excel;
  EXPECT_THROW(excel.OpenWorkbook((dir / "template.xlsm").wstring()), nw::com::ExcelError);
  EXPECT_FALSE(nw::com::workbookModule().fillWorkbookFile((dir / "template.xlsm").wstring(), (dir / "out.xlsm").wstring(), {}));
  EXPECT_FALSE(fs::exists(dir / "out.xlsm"));
}

// A text longer than a cell holds keeps its first 32,767 UTF-16 units, in a new workbook and a
// template alike; a character outside the basic plane counts two and is never split.
TEST(XlsxTemplate, ATextLongerThanACellHoldsKeepsItsBeginningWhole) {
  const nwtest::TempDir dir;
  const fs::path source = dir / "template.xlsx", filled = dir / "filled.xlsx", fresh = dir / "new.xlsx";
  ASSERT_EQ(nwtest::runProgram("/usr/bin/python3", {"-c", kMakeTemplate, source.string()}).exitCode, 0);
  const auto fill = [](nw::com::ExcelWorksheet& sheet) {
    sheet.Range(L"A1", L"B1").SetValue({{std::wstring(40000, L'x'), std::wstring(32766, L'y') + L"\U0001F600z"}});
    sheet.Range(L"C1").SetValue({{L"'" + std::wstring(32767, L'=')}});
  };
  nw::com::ExcelApplication excel;
  nw::com::ExcelWorksheet& front = excel.OpenWorkbook(source.wstring()).Worksheet(1);
  fill(front);
  ASSERT_TRUE(front.SaveAs(filled.wstring()));
  nw::com::ExcelWorksheet& sheet = excel.AddWorkbook().Worksheet(1);
  fill(sheet);
  ASSERT_TRUE(sheet.SaveAs(fresh.wstring()));
  constexpr const char* kReadLengths =
      "import sys, openpyxl\n"
      "sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "for ref in ('A1', 'B1', 'C1'): print(ref, len(sheet[ref].value), sheet[ref].value[-1], sheet[ref].data_type)\n";
  for (const fs::path& file : {filled, fresh}) {
    const nwtest::RunResult read = nwtest::runProgram("/usr/bin/python3", {"-c", kReadLengths, file.string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, "A1 32767 x s\nB1 32766 y s\nC1 32767 = s\n") << file;
  }
}

}  // namespace

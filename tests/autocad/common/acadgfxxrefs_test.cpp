/*
 * Checks the records that describe external references, first as tagged text and then as the
 * result of walking a drawing. The text tests write a record and parse it back, with an empty name
 * as the sign that parsing failed. The walk test builds linked drawings with a Python script,
 * reads the host drawing, and compares names, resolved paths, status codes and block ids. A last
 * test runs the same walk functions on a drawing without references.
 */
#include "autocad/common/acadgfxxrefs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/testenv.h"

namespace {

namespace fs = std::filesystem;

// The checksum holds 0 and 4294967295, the largest 32-bit unsigned value, which would come out as
// -1 if it were printed as signed.
XrefInfo SampleRecord() {
  XrefInfo info;
  info.name = L"Site";
  info.path = L".\\xrefs\\site.dwg";
  info.fullPath = L"C:\\p\\xrefs\\site.dwg";
  info.status = 1;
  info.lastModTime = L"3/5/2021 9:7:3";
  info.checksum = {1u, 2u, 4294967295u, 0u, 77u};
  return info;
}

// Compares field by field, so a field added to XrefInfo has to be added here too, or its loss in a
// round trip would go unnoticed.
bool SameRecord(const XrefInfo& a, const XrefInfo& b) {
  return a.name == b.name && a.path == b.path && a.fullPath == b.fullPath && a.status == b.status &&
         a.lastModTime == b.lastModTime && a.checksum == b.checksum;
}

TEST(AcadGfxXrefs, TaggedTextIsByteExactForPlainValues) {
  // Pins the order of the elements and the CR LF after each one, so a change in layout shows here
  // even if the parser would accept it.
  EXPECT_EQ(SampleRecord().ToTaggedText(),
            L"<xRefNode><xRefName>Site</xRefName>\r\n"
            L"<xRefPath>.\\xrefs\\site.dwg</xRefPath>\r\n"
            L"<xRefFullPath>C:\\p\\xrefs\\site.dwg</xRefFullPath>\r\n"
            L"<xRefLastModTime>3/5/2021 9:7:3</xRefLastModTime>\r\n"
            L"<xRefStatus>1</xRefStatus>\r\n"
            L"<xRefChecksum>1,2,4294967295,0,77</xRefChecksum>\r\n"
            L"</xRefNode>\r\n");
  const XrefInfo empty;
  EXPECT_EQ(empty.status, -1);
  EXPECT_TRUE(ParseXrefInfo(empty.ToTaggedText()).name.IsEmpty());
}

TEST(AcadGfxXrefs, RecordsRoundTripAlsoWhenValuesHoldTags) {
  // These names would break a parser that searches raw text: the third looks like a path element
  // and the last like the end of the record. "&lt;kept&amp;" shows that the ampersand itself is
  // escaped; otherwise it would come back as "<kept&".
  const wchar_t* names[] = {L"Site", L"R&D", L"<xRefPath>evil</xRefPath>", L"a</xRefName>b", L"&lt;kept&amp;",
                            L"x<y>z", L"</xRefNode>"};
  for (const wchar_t* name : names) {
    XrefInfo info = SampleRecord();
    info.name = name;
    // The same text goes into a second field, so escaping is checked in a later element as well as
    // in the name.
    info.lastModTime = name;
    const XrefInfo back = ParseXrefInfo(info.ToTaggedText());
    EXPECT_TRUE(SameRecord(back, info)) << name << " came back as " << back.name.str();
  }
}

TEST(AcadGfxXrefs, ParsingChecksAndDefaults) {
  struct Case {
    const wchar_t* text;
    bool valid;
    int status;
  };
  // A missing status stays at -1, and negative numbers are accepted. A checksum needs exactly five
  // numbers: "1,2,3,4," lacks the fifth, and "1,2,3,4,5," fails for its trailing comma. One bad
  // field makes the whole record invalid.
  const Case cases[] = {
      {L"<xRefName>A</xRefName>\r\n", true, -1},
      {L"<xRefName>A</xRefName><xRefStatus>4</xRefStatus>", true, 4},
      {L"<xRefName>A</xRefName><xRefStatus>-2</xRefStatus>", true, -2},
      {L"<xRefName>A</xRefName><xRefChecksum>1,2,3,4,</xRefChecksum>", false, -1},
      {L"<xRefName>A</xRefName><xRefChecksum>1,2,3,4,5,</xRefChecksum>", false, -1},
      {L"<xRefName>A</xRefName><xRefChecksum>1,2,3,4,x</xRefChecksum>", false, -1},
      {L"<xRefName>A</xRefName><xRefStatus>one</xRefStatus>", false, -1},
  };
  for (const Case& c : cases) {
    XrefInfo info;
    // Bad input must not throw; the caller learns of it from the empty name.
    EXPECT_NO_THROW(info = ParseXrefInfo(c.text)) << c.text;
    EXPECT_EQ(!info.name.IsEmpty(), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(info.status, c.status) << c.text;
    }
  }
  // A negative part is taken modulo 2 to the power 32, so -1 becomes 4294967295.
  EXPECT_EQ(ParseXrefInfo(L"<xRefName>A</xRefName><xRefChecksum>-1,2,3,4,5</xRefChecksum>").checksum[0], 4294967295u);
}

TEST(AcadGfxXrefs, WalkResolvesPathsAgainstTheDrawingsFolder) {
  nwtest::TempDir dir;
  fs::create_directories(dir / "p" / "sub");
  // host.dxf: XA (./sub/x.dxf, two references), XB (missing), XC (no reference); x.dxf refers
  // to ./deep.dxf beside itself as XN, a nested xref.
  nwtest::writeText(dir / "make.py",
                    "import ezdxf, sys, os\n"
                    "p = sys.argv[1]\n"
                    "ezdxf.new('R2018').saveas(os.path.join(p, 'sub', 'deep.dxf'))\n"
                    "x = ezdxf.new('R2018')\n"
                    "x.add_xref_def('./deep.dxf', 'XN')\n"
                    "x.modelspace().add_blockref('XN', (0, 0))\n"
                    "x.saveas(os.path.join(p, 'sub', 'x.dxf'))\n"
                    "doc = ezdxf.new('R2018')\n"
                    "doc.add_xref_def('./sub/x.dxf', 'XA')\n"
                    "doc.add_xref_def('..\\\\up.dxf', 'XB')\n"
                    "doc.add_xref_def('/nowhere/c.dxf', 'XC')\n"
                    "msp = doc.modelspace()\n"
                    "msp.add_blockref('XA', (0, 0))\n"
                    "msp.add_blockref('XA', (5, 0))\n"
                    "msp.add_blockref('XB', (0, 5))\n"
                    "doc.saveas(os.path.join(p, 'host.dxf'))\n");
  const fs::path host = dir / "p" / "host.dxf";
  // Nothing below means anything without the drawings, so a failed script stops the test here.
  ASSERT_EQ(nwtest::runPython(dir / "make.py", {(dir / "p").string()}).exitCode, 0);
  const std::wstring folder = (dir / "p").wstring();

  AcDbDatabase database(false, true);
  ASSERT_EQ(database.readDwgFile(host.wstring().c_str()), Acad::eOk);
  const std::map<CString, XrefInfo> infos = AcadGfxGetXrefInfos(&database);
  // The count is by name: XA appears once despite its two insertions, and XN counts although the
  // host does not name it.
  ASSERT_EQ(infos.size(), 4u);
  EXPECT_EQ(infos.at(L"XA").fullPath, CString(folder + L"/sub/x.dxf"));
  EXPECT_EQ(infos.at(L"XA").status, 1);
  // The backslash is treated as a folder separator, and ".." leads from p up to the temporary
  // folder.
  EXPECT_EQ(infos.at(L"XB").fullPath, CString((dir.path().wstring()) + L"/up.dxf"));
  EXPECT_EQ(infos.at(L"XB").status, 4);
  EXPECT_EQ(infos.at(L"XC").fullPath, L"/nowhere/c.dxf");
  // The lack of a reference decides the status here: XC gets 3, not the 4 that XB gets for its
  // missing file.
  EXPECT_EQ(infos.at(L"XC").status, 3);
  EXPECT_EQ(infos.at(L"XN").path, L"./deep.dxf");
  // A nested path is resolved against the drawing that holds it. x.dxf lies in p/sub, so
  // ./deep.dxf means p/sub/deep.dxf and not p/deep.dxf.
  EXPECT_EQ(infos.at(L"XN").fullPath, CString(folder + L"/sub/deep.dxf"));
  EXPECT_EQ(infos.at(L"XN").status, 1);

  // The function adds to the caller's set without clearing it: one path kept plus four found makes
  // five.
  std::set<CString> paths = {L"/kept"};
  EXPECT_EQ(AcadGfxGetXrefPaths(&database, paths), 0);
  EXPECT_EQ(paths.size(), 5u);
  std::set<CString> filePaths;
  EXPECT_EQ(AcadGfxGetFileXrefPaths(host.wstring().c_str(), filePaths), 0);
  EXPECT_EQ(filePaths.size(), 4u);
  EXPECT_EQ(AcadGfxGetFileXrefPaths((dir / "missing.dxf").wstring().c_str(), filePaths), Acad::eFileNotFound);

  std::vector<AcDbObjectId> resolved, others;
  ASSERT_TRUE(AcadGfxGetXrefBlockIds(&database, resolved, others));
  // XA and XN are resolved; XB and XC go to the other list.
  EXPECT_EQ(resolved.size(), 2u);
  EXPECT_EQ(others.size(), 2u);
  AcDbObjectId found;
  // Paths are compared without case. The match is the first resolved id, so XA comes before the
  // nested XN in that list.
  EXPECT_TRUE(AcadGfxFindXrefByPath(&database, CString(folder + L"/SUB/X.DXF"), found));
  EXPECT_EQ(found, resolved[0]);
  EXPECT_FALSE(AcadGfxFindXrefByPath(&database, L"/other.dxf", found));
}

TEST(AcadGfxXrefs, DrawingWithoutXrefs) {
  AcDbDatabase database(true);
  EXPECT_TRUE(AcadGfxGetXrefInfos(&database).empty());
  std::set<CString> paths;
  EXPECT_EQ(AcadGfxGetXrefPaths(&database, paths), 0);
  EXPECT_TRUE(paths.empty());
  std::vector<AcDbObjectId> resolved, others;
  // Having no references counts as success with empty lists; only the search for a particular path
  // reports false.
  EXPECT_TRUE(AcadGfxGetXrefBlockIds(&database, resolved, others));
  EXPECT_TRUE(resolved.empty() && others.empty());
  AcDbObjectId found;
  EXPECT_FALSE(AcadGfxFindXrefByPath(&database, L"x.dwg", found));
}

}  // namespace
